/*
 * Holds the state behind the item photo tool and changes it in answer to calls from the views.
 * Item and category loads fill the raw lists, and the filter calls rebuild the shown list from the
 * full one without a request. A photo goes from pickImage() through processImage(), which stores
 * the enhanced picture's link, to updateItemImage(), which posts the composed file and starts an
 * item reload. The provider's coroutines check after a wait that the object still lives, and
 * sequence numbers drop late answers of overlapping item loads or photo work. Views learn of new
 * state through changed().
 */
#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"

#include "admin_module/ai_glintfold/repository/ai_glintfold_repository.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "core/utils/time_bound.h"
#include "engine/channel_names.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace aiglintfold {

namespace {

const char *const kTimedOut = "managemenu_request_timed_out_please_check_your_internet";
const char *const kProcessFailed = "managemenu_failed_to_process_image";
const char *const kNotAnImage = "managemenu_the_picked_file_is_not_an_image";
const char *const kUpdateFailed = "managemenu_failed_to_update_image";
const char *const kSaveFailed = "managemenu_error_saving_image";
const char *const kNoShop = "managemenu_no_shop_is_signed_in";

QString nowText()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The platform's open-file dialog, limited to pictures.
QCoro::Task<std::optional<QString>> pickPhotoWithPlatform()
{
    const platform::MethodChannel channel(QString::fromLatin1(engine::channels::kFileSelector));
    const QVariantMap images{{QStringLiteral("label"), QStringLiteral("Images")},
                             {QStringLiteral("extensions"),
                              QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                          QStringLiteral("bmp"), QStringLiteral("webp"), QStringLiteral("gif"),
                                          QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("apng")}}};
    // acceptedTypes is a list of groups, so the single group is wrapped in a list. It only narrows
    // what the dialog offers; uploadImage() still checks what the chosen file holds.
    const QVariant arguments(QVariantMap{{QStringLiteral("acceptedTypes"), QVariantList{images}}});
    const QString method = QStringLiteral("openFile");
    const engine::MethodResult reply = co_await channel.invokeMethod(method, arguments);
    if (!reply.isSuccess()) {
        qWarning().noquote() << "photo picker:" << reply.errorCode() << reply.errorMessage();
        co_return std::nullopt;
    }
    const QString path = reply.value().toString();
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

// The stored shop id, or none when the preferences are not open, hold no id or hold only blanks,
// so the caller needs a single test.
std::optional<QString> storedShop()
{
    std::optional<QString> shop = AppPref::isOpen() ? AppPref::getShopId() : std::nullopt;
    if (shop && shop->trimmed().isEmpty())
        return std::nullopt;
    return shop;
}

}   // namespace

AiGlintfoldProvider::AiGlintfoldProvider(AiGlintfoldRepository &repository, PhotoPicker picker,
                                         IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository),
      m_picker(picker ? std::move(picker) : PhotoPicker(pickPhotoWithPlatform)), m_timers(std::move(timers)),
      m_timestamp(nowText())
{
}

// Built once on first use. QColor(QRgb) ignores the alpha bits, so 0xFFFFFF is opaque white; its
// index 0 is the one _setLoadingState() selects.
const QList<QColor> &AiGlintfoldProvider::bgColors()
{
    static const QList<QColor> colors{QColor(QRgb(0xFFFFFF)), QColor(QRgb(0xFDF5E6)), QColor(QRgb(0xE8F5E9)),
                                      QColor(QRgb(0xFFCCBC)), QColor(QRgb(0xFFF9C4)), QColor(QRgb(0xE3F2FD)),
                                      QColor(QRgb(0x000000))};
    return colors;
}

// Flattens the categories' item lists in reply order. The list is taken by non-const reference
// because the category id is written into the items in place as well as into the copies returned.
// Entries that are no object, and categories without an item array, are skipped.
QList<Json> AiGlintfoldProvider::_categoryItemList(QList<Json> &categories)
{
    QList<Json> items;
    for (Json &category : categories) {
        if (!category.is_object())
            continue;
        const auto list = category.find("item_list");
        if (list == category.end() || !list->is_array())
            continue;
        const Json id = category.value("id", Json());
        for (Json &item : *list) {
            // An entry that is no map has no name to show or id to save under.
            if (!item.is_object())
                continue;
            item["item_Category_Id"] = id;
            items.append(item);
        }
    }
    return items;
}

QCoro::Task<> AiGlintfoldProvider::fetchItemData(QString shopId)
{
    const QPointer<AiGlintfoldProvider> self(this);
    const int load = m_itemLoads.start();
    m_isLoading = true;
    m_errorMessage.reset();
    emit changed();
    // Stays unset when the request fails, which tells a failure apart from an empty reply: the
    // first keeps the old items, the second replaces them with none.
    std::optional<QList<Json>> categories;
    // A failed load keeps the list shown; only the latest load clears the flag.
    Operation operation = loggedOperation(this, QStringLiteral("Error fetching item data: "), std::nullopt);
    // The lambda is a coroutine that reads its captures through the lambda object, so that object
    // and the captured locals must live until the await below ends.
    auto work = [this, &shopId, &categories]() -> QCoro::Task<> {
        auto loading = m_repository.getItemData(shopId);
        categories = co_await std::move(loading);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    // The object may be gone after the wait, so self is tested before a member is touched. With
    // loads 1 and 2 running, load 1 returns here and leaves the flag and lists to load 2.
    if (!self || !m_itemLoads.isCurrent(load))
        co_return;
    if (categories) {
        // The items must be taken out before the categories are moved away. Items 1 and 2 of one
        // category and 3 of the next come out as 1, 2, 3 and are shown as 3, 2, 1.
        QList<Json> items = _categoryItemList(*categories);
        std::reverse(items.begin(), items.end());
        m_categoryList = std::move(*categories);
        m_allItems = std::move(items);
        m_filteredItems = m_allItems;
    }
    m_isLoading = false;
    emit changed();
}

QCoro::Task<> AiGlintfoldProvider::fetchCategoryData(QString shopId)
{
    const QPointer<AiGlintfoldProvider> self(this);
    m_errorMessage.reset();
    emit changed();
    Operation operation = loggedOperation(this, QStringLiteral("Error fetching categories: "), std::nullopt);
    auto work = [this, self, &shopId]() -> QCoro::Task<> {
        auto loading = m_repository.getCategory(shopId);
        QList<Json> categories = co_await std::move(loading);
        if (self)
            m_categoryList = std::move(categories);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    if (self)
        emit changed();
}

// Starts from m_allItems each time, so items hidden by an earlier filter come back when it is
// loosened. Both tests must pass: with query "tea" and category "5", an "Iced Tea" of category "5"
// stays and one of category "6" goes. An empty query matches every name.
void AiGlintfoldProvider::_applyFilters()
{
    const QString query = m_searchQuery.toLower();
    QList<Json> shown;
    for (const Json &item : std::as_const(m_allItems)) {
        if (!textform::text(item, "item_Name").toLower().contains(query))
            continue;
        if (m_selectedCategoryId != QLatin1String("0")
            && textform::text(item, "item_Category_Id") != m_selectedCategoryId)
            continue;
        shown.append(item);
    }
    m_filteredItems = std::move(shown);
    emit changed();
}

void AiGlintfoldProvider::searchItem(const QString &query)
{
    m_searchQuery = query;
    _applyFilters();
}

void AiGlintfoldProvider::filterByCategory(const QString &categoryId)
{
    m_selectedCategoryId = categoryId;
    _applyFilters();
}

void AiGlintfoldProvider::resetFilters()
{
    m_searchQuery.clear();
    m_selectedCategoryId = QStringLiteral("0");
    _applyFilters();
}

QCoro::Task<bool> AiGlintfoldProvider::pickImage()
{
    const QPointer<AiGlintfoldProvider> self(this);
    m_selectedImage.reset();
    m_errorMessage.reset();
    std::optional<QString> picked;
    try {
        auto picking = m_picker();
        picked = co_await std::move(picking);
    } catch (const std::exception &error) {
        qDebug().noquote() << "photo picker failed:" << error.what();
    }
    if (!self || !picked)
        co_return false;
    m_selectedImage = picked;
    // The link belongs to the former photo and must not be shown with the new one.
    m_processedImageUrl.reset();
    m_state = GlintfoldState::idle;
    emit changed();
    co_return true;
}

void AiGlintfoldProvider::_setLoadingState()
{
    m_state = GlintfoldState::processing;
    m_errorMessage.reset();
    m_processedImageUrl.reset();
    m_selectedBgColor = Qt::white;
    m_selectedColorIndex = 0;
    emit changed();
}

// Sets the message and the error state but does not emit changed(); the caller does that once.
void AiGlintfoldProvider::_handleProcessingError(const std::exception_ptr &failure)
{
    QString message = l10n::tr(kProcessFailed);
    // Rethrowing lets the handlers sort the failure by type. NotAnImageError derives from
    // std::exception through std::runtime_error, so its handler has to stand before the general
    // one; other failures keep the message set above.
    try {
        std::rethrow_exception(failure);
    } catch (const asyncutil::TimeoutError &) {
        message = l10n::tr(kTimedOut);
    } catch (const NotAnImageError &) {
        message = l10n::tr(kNotAnImage);
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error processing image:" << error.what();
    } catch (...) {
    }
    m_errorMessage = message;
    m_state = GlintfoldState::error;
}

QCoro::Task<> AiGlintfoldProvider::processImage(QString path)
{
    const QPointer<AiGlintfoldProvider> self(this);
    const int work = m_photoWork.start();
    m_selectedImage = path;
    _setLoadingState();
    QString link;
    // The exception is held until after the checks below, so a failure of stale work or of a
    // destroyed provider changes nothing.
    std::exception_ptr failure;
    try {
        // A time-out only stops the wait: the upload runs on, and its answer is dropped.
        auto uploading = asyncutil::boundedBy(m_repository.uploadImage(path), kUploadLimit,
                                              QStringLiteral("the photo enhancement timed out"), m_timers);
        link = co_await std::move(uploading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !m_photoWork.isCurrent(work))
        co_return;
    if (failure) {
        _handleProcessingError(failure);
    } else {
        m_processedImageUrl = link;
        m_timestamp = nowText();
        m_state = GlintfoldState::success;
    }
    emit changed();
}

QCoro::Task<bool> AiGlintfoldProvider::updateItemImage(QString imagePath, QString itemId)
{
    const QPointer<AiGlintfoldProvider> self(this);
    // Saves share this sequence with processImage(), so a save started during an enhancement makes
    // that enhancement's answer stale, and the reverse.
    const int work = m_photoWork.start();
    m_state = GlintfoldState::processing;
    emit changed();

    const std::optional<QString> shop = storedShop();
    const QString item = itemId.trimmed();
    QByteArray bytes;
    QString refusal;
    if (!shop) {
        refusal = l10n::tr(kNoShop);
    } else if (item.isEmpty() || item == QLatin1String("null")) {
        refusal = l10n::tr(kSaveFailed);
    } else {
        // A file that cannot be opened and an empty one both leave bytes empty, and both are
        // refused before a request is made.
        QFile file(imagePath);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (bytes.isEmpty())
            refusal = l10n::tr(kSaveFailed);
    }
    if (!refusal.isEmpty()) {
        qDebug().noquote() << "item image not saved:" << refusal;
        m_errorMessage = refusal;
        m_state = GlintfoldState::error;
        emit changed();
        co_return false;
    }

    Json body = Json::object();
    // Plain Base64 with no data prefix: 300 bytes of picture become 400 characters.
    body["base64Image"] = std::string(bytes.toBase64().constData());
    body["shop_id"] = jsonutil::str(*shop);
    body["id"] = jsonutil::str(item);
    auto sending = m_repository.itemImageUpload(std::move(body));
    const bool saved = co_await std::move(sending);
    // The server's answer is returned even when newer work has started or the provider is gone;
    // only the state is left alone.
    if (!self || !m_photoWork.isCurrent(work))
        co_return saved;
    if (saved) {
        m_state = GlintfoldState::success;
        m_selectedImage.reset();
        m_processedImageUrl.reset();
        // A QCoro task starts at once and runs on when its handle is dropped, so the reload goes
        // ahead without delaying the save's result.
        auto reloading = fetchItemData(*shop);
        Q_UNUSED(reloading);
    } else {
        m_errorMessage = l10n::tr(kUpdateFailed);
        m_state = GlintfoldState::error;
    }
    emit changed();
    co_return saved;
}

// Colour and index are stored as given, without a check that they agree, so the caller passes both
// of one preset, such as black with 6.
void AiGlintfoldProvider::updateBgColor(const QColor &color, int index)
{
    m_selectedBgColor = color;
    m_selectedColorIndex = index;
    emit changed();
}

}   // namespace aiglintfold
