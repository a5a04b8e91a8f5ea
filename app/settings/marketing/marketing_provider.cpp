/*
 * Loads the poster list and saves posters to disk, singly or packed into one ZIP. The public
 * download coroutines only raise a busy flag, emit changed(), await a private worker coroutine and
 * lower the flag again, so the workers can return early without leaving the flag up. The workers
 * fetch through the repository, write through the helper functions and turn each failure into a
 * toast and an empty result. Callers therefore learn of progress from changed() and of the outcome
 * from the returned path.
 */
#include "settings/marketing/marketing_provider.h"

#include "core/network/api_client.h"
#include "settings/marketing/marketing_material_helper.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <vector>

namespace settings {

namespace helper = MarketingMaterialHelper;

namespace {

// Carries the encoder's result from the worker thread back to the coroutine. When `bytes` is
// empty, `error` is what the user gets to see.
struct Archive {
    std::optional<QByteArray> bytes;
    QString error;
};

// One image of the archive, added when its download ends, so that the
// entries follow the order the downloads finished in.
QCoro::Task<> fetchEntry(MarketingRepository &repository, QString name, int position,
                         std::shared_ptr<QList<helper::ZipEntry>> entries)
{
    // The name and the list pointer were taken by value, so they live in this coroutine's frame
    // and outlast the loop that started it.
    auto fetching = repository.getImage(name);
    const ApiResult result = co_await std::move(fetching);
    if (result) {
        // The number is the place in the requested list, not in the archive: if the second of
        // three downloads fails, the archive holds image_1.jpg and image_3.jpg.
        entries->append({QStringLiteral("image_%1.jpg").arg(position), result.value().raw});
    } else if (result.error().kind != ApiErrorKind::ServerError) {
        // A failed image is left out and the others go on. Replies with an HTTP error are skipped
        // without a log line; other failures are logged.
        qDebug().noquote() << QStringLiteral("Failed to download %1 — %2").arg(name, result.error().message);
    }
}

}   // namespace

// An empty std::function tests false, so leaving out `folder` selects the helper's directory and
// m_folder can be called without a check.
MarketingProvider::MarketingProvider(ApiClient &client, Folder folder, QObject *parent)
    : QObject(parent), m_repository(client),
      m_folder(folder ? std::move(folder) : Folder(&helper::getDownloadDirectory))
{
}

QUrl MarketingProvider::imageUrlFor(const MarketingMaterial &material) const
{
    return material.hasImage() ? m_repository.imageUrl(material.materialImage) : QUrl();
}

QStringList MarketingProvider::downloadableImages() const
{
    QStringList names;
    // Names are not deduplicated: two posters sharing an image give two entries, and so two
    // downloads.
    for (const MarketingMaterial &material : m_materials)
        if (material.hasImage())
            names.append(material.materialImage);
    return names;
}

QCoro::Task<> MarketingProvider::fetchMarketingMaterials()
{
    m_isMarketingLoading = true;
    emit changed();
    auto sending = m_repository.getMarketingMaterials();
    const ApiResult result = co_await std::move(sending);
    // Cleared only after the reply is in, so the previous list stays readable during a reload.
    // From here on, a failed request or an unreadable body leaves the list empty.
    m_materials.clear();
    if (!result) {
        if (result.error().kind == ApiErrorKind::ServerError)
            qDebug().noquote() << "Failed to fetch materials: HTTP " + QString::number(result.error().status);
        else
            qDebug().noquote() << "Error fetching marketing materials: " + result.error().message;
    } else {
        QString error;
        if (std::optional<QList<MarketingMaterial>> read = readMarketingMaterials(result.value().raw, &error))
            m_materials = std::move(*read);
        else
            qDebug().noquote() << "Error fetching marketing materials: " + error;
    }
    m_isMarketingLoading = false;
    emit changed();
}

QCoro::Task<std::optional<QString>> MarketingProvider::downloadImage(QString imageName, QString title)
{
    m_isDownloadingImage = true;
    emit changed();
    // saveImage() has several exits; awaiting it here lets one place lower the flag for all of
    // them.
    auto saving = saveImage(std::move(imageName), std::move(title));
    std::optional<QString> path = co_await std::move(saving);
    m_isDownloadingImage = false;
    emit changed();
    co_return path;
}

QCoro::Task<std::optional<QString>> MarketingProvider::saveImage(QString imageName, QString title)
{
    auto fetching = m_repository.getImage(imageName);
    const ApiResult result = co_await std::move(fetching);
    QString failure;
    if (!result) {
        // An HTTP error shows its status, as in "Failed to download image: 404"; any other failure
        // shows its message.
        failure = QStringLiteral("Failed to download image: %1")
                      .arg(result.error().kind == ApiErrorKind::ServerError ? QString::number(result.error().status)
                                                                            : result.error().message);
    } else if (const std::optional<QString> folder = m_folder(&failure)) {
        const QString path = helper::freePath(*folder, helper::cleanFileName(title), QStringLiteral("jpg"));
        // saveFile() answers with the reason for a refusal, so a value here means failure and an
        // empty optional means the file was written.
        if (const std::optional<QString> refused = helper::saveFile(path, result.value().raw)) {
            failure = QStringLiteral("Failed to save image: %1").arg(*refused);
        } else {
            CustomToast::showCustomToast(l10n::fillTokens(l10n::tr("setting_image_downloaded_to"), {{"{path}", path}}));
            co_return path;
        }
    }
    // Reached by a failed download, a missing folder and a refused write alike; each has put its
    // reason in `failure`, and success has already returned.
    qDebug().noquote() << failure;
    CustomToast::showFailedCustomToast(
        l10n::fillTokens(l10n::tr("setting_image_not_downloaded"), {{"{reason}", failure}}));
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> MarketingProvider::downloadAllImagesAsZip(QStringList imageNames)
{
    m_isDownloadingAll = true;
    // Numbers this run so that its timer can recognise it. With a 20 s delay, if run 1 ends at 5 s
    // and run 2 starts at 10 s, the first timer fires at 20 s, finds 1 instead of 2 and stays
    // quiet.
    const int run = ++m_archiveRun;
    emit changed();
    // Having `this` as context drops the timer if the provider is destroyed first.
    QTimer::singleShot(m_slowNoticeDelay, this, [this, run] {
        if (m_isDownloadingAll && m_archiveRun == run)
            CustomToast::show(CustomToast::Kind::Information, l10n::tr("setting_please_wait_the_internet_is_slow"));
    });
    auto saving = saveArchive(std::move(imageNames));
    std::optional<QString> path = co_await std::move(saving);
    m_isDownloadingAll = false;
    emit changed();
    co_return path;
}

QCoro::Task<std::optional<QString>> MarketingProvider::saveArchive(QStringList imageNames)
{
    // Every image at once; the archive is made on a worker from what came.
    auto entries = std::make_shared<QList<helper::ZipEntry>>();
    // A QCoro task starts running when it is created, so filling the vector starts the downloads,
    // and the vector keeps their handles until they are awaited.
    std::vector<QCoro::Task<>> downloads;
    for (int index = 0; index < imageNames.size(); ++index)
        downloads.push_back(fetchEntry(m_repository, imageNames.at(index), index + 1, entries));
    // Awaiting one after another does not serialise the downloads; it only ends once the last is
    // done. After that nothing appends to `entries`, which lets the worker thread read it without
    // a lock.
    for (QCoro::Task<> &download : downloads)
        co_await std::move(download);
    // Failed downloads add nothing, so this covers both an empty request and one where every image
    // failed.
    if (entries->isEmpty()) {
        qDebug().noquote() << "No valid images to include in ZIP";
        CustomToast::showFailedCustomToast(l10n::tr("setting_no_valid_images_to_include_in_zip"));
        co_return std::nullopt;
    }
    // The lambda shares ownership of the entries and touches no member of the provider, so nothing
    // else crosses threads.
    QFuture<Archive> building = QtConcurrent::run([entries] {
        Archive archive;
        archive.bytes = helper::encodeZip(*entries, &archive.error);
        return archive;
    });
    const Archive archive = co_await building;
    // Starts as the encoder's reason; a folder or write failure further down replaces it, so the
    // toast names the step that failed.
    QString failure = archive.error;
    if (archive.bytes) {
        if (const std::optional<QString> folder = m_folder(&failure)) {
            const QString path = helper::freePath(*folder, helper::cleanFileName(QStringLiteral("Marketing_Materials")),
                                                  QStringLiteral("zip"));
            if (const std::optional<QString> refused = helper::saveFile(path, *archive.bytes)) {
                failure = *refused;
            } else {
                qDebug().noquote() << "ZIP file saved to: " + path;
                CustomToast::showCustomToast(
                    l10n::fillTokens(l10n::tr("setting_all_materials_downloaded_to"), {{"{path}", path}}));
                co_return path;
            }
        }
    }
    qDebug().noquote() << "ZIP creation error: " + failure;
    CustomToast::showFailedCustomToast(
        l10n::fillTokens(l10n::tr("setting_error_creating_zip"), {{"{error}", failure}}));
    co_return std::nullopt;
}

}   // namespace settings
