/*
 * Holds the picture state that image dialogs and forms share, and announces changes through one
 * changed() signal without arguments, after which listeners read the getters again. The selected
 * picture is also a matter of ownership: a path that is replaced, or still selected at
 * destruction, goes to pickedpictures::release(). The stock search runs through runOperation(),
 * with m_isSearchingImages as its busy flag.
 */
#include "shared/image_dialogs/app_image_provider.h"

#include "core/image/picked_pictures.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"

#include <utility>

AppImageProvider::AppImageProvider(PixabayRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

AppImageProvider::~AppImageProvider()
{
    if (m_selectedImage)
        pickedpictures::release(*m_selectedImage);
}

namespace {

Operation searchOperation(AppImageProvider *owner, bool *busy)
{
    Operation operation;
    operation.name = QStringLiteral("getPixabayImages");
    operation.owner = owner;
    operation.busy = busy;
    operation.notify = [owner] { emit owner->changed(); };
    operation.reportFailures = false;
    operation.texts = OperationTexts{l10n::tr("managemenu_no_internet_connection"),
                                     l10n::tr("managemenu_timeout__please_check_your_internet_connection"),
                                     l10n::tr("managemenu_failed_to_get_pixabay_images")};
    return operation;
}

}   // namespace

QCoro::Task<> AppImageProvider::getPixabayImages(QString query)
{
    Operation operation = searchOperation(this, &m_isSearchingImages);
    auto work = [this, query]() -> QCoro::Task<> {
        // Emptied and announced before the request, so old results vanish at once and a failed
        // search leaves none.
        m_pixabayImages.clear();
        emit changed();
        auto searching = m_repository.getPixabayImages(query, m_searchTimeout);
        const QList<nlohmann::ordered_json> hits = co_await std::move(searching);
        QStringList addresses;
        for (const auto &hit : hits) {
            // An entry that is no object, or has no text under the key, is skipped;
            // get<std::string>() would throw on another type and lose the whole search.
            const auto found = hit.is_object() ? hit.find("webformatURL") : hit.end();
            if (found != hit.end() && found->is_string())
                addresses.append(jsonutil::toQString(found->get<std::string>()));
        }
        m_pixabayImages = addresses;
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
}

void AppImageProvider::resetPixabayImages()
{
    m_pixabayImages.clear();
    emit changed();
}

void AppImageProvider::setSelectedImage(std::optional<QString> value)
{
    // The new value is in place before the comparison, so selecting the same path again keeps its
    // file, while passing nullopt lets the old one go.
    const std::optional<QString> previous = std::exchange(m_selectedImage, std::move(value));
    // A picture written for the form that nothing shows or uploads any more.
    if (previous && previous != m_selectedImage)
        pickedpictures::release(*previous);
    emit changed();
}

void AppImageProvider::setProcessingImage(bool value)
{
    // Repeating a value wakes no listener.
    if (m_isProcessingImage == value)
        return;
    m_isProcessingImage = value;
    emit changed();
}

void AppImageProvider::setCropReady(bool value)
{
    if (m_isCropReady == value)
        return;
    m_isCropReady = value;
    emit changed();
}

void AppImageProvider::setFetchingImage(bool value)
{
    if (m_isFetchingImage == value)
        return;
    m_isFetchingImage = value;
    emit changed();
}

void AppImageProvider::resetImageEditorState()
{
    // Written directly rather than through the setters, so listeners get one signal and see both
    // flags down.
    m_isCropReady = false;
    m_isProcessingImage = false;
    emit changed();
}
