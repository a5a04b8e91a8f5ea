/*
 * Brings pictures in from a file dialog or a web address and writes finished ones to disk. The
 * pick methods ask the platform for a path and read the file up to a size limit; the fetch methods
 * share download(), which stops early on a bad status or too many bytes. Both saving methods end
 * in newFilePath() and writeFile(). Work that waits runs as coroutines, and nullopt means there is
 * no result, whether by cancelling or by failure.
 */
#include "core/image/image_picker_service.h"

#include "core/image/image_processing.h"
#include "core/image/picked_pictures.h"
#include "core/image/picture_refusal.h"
#include "core/network/reply_wait.h"
#include "core/platform/method_channel.h"
#include "engine/channel_names.h"
#include "localization/app_localizations.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

namespace {

void invalidFileToast()
{
    showPictureRefusal(l10n::tr("managemenu_invalid_image_file"));
}

void tooLargeToast()
{
    showPictureRefusal(l10n::tr("managemenu_image_should_not_be_more_than_3MB"));
}

// The dialog takes a list of type groups, each a map with a label and its extensions; here it
// holds the single group of images.
QVariantMap pickerArguments()
{
    const QVariantMap images{{QStringLiteral("label"), QStringLiteral("Images")},
                             {QStringLiteral("extensions"),
                              QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                          QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")}}};
    return {{QStringLiteral("acceptedTypes"), QVariantList{images}}};
}

QString openFileMethod()
{
    return QStringLiteral("openFile");
}

QString pickerChannel()
{
    return QString::fromLatin1(engine::channels::kFileSelector);
}

// Only web addresses: a reply naming file:// or another scheme would make the
// download read something else than a picture on the web.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// Why a download stopped, shared by the handler that reads the data and the code that waits.
// Finished only means that nothing cut it short; the status and network error are still to be
// checked.
enum class DownloadEnd { Finished, TooLarge, BadStatus, TimedOut };

}   // namespace

ImagePickerService::ImagePickerService(ImagePickerOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
}

// The limit itself is accepted: with the default of 3 MiB, 3145728 bytes pass and 3145729 show the
// toast.
bool ImagePickerService::acceptsSize(qint64 size) const
{
    if (size <= m_config.maxFileBytes)
        return true;
    tooLargeToast();
    return false;
}

// A cancelled dialog and a failed channel call both give an empty path. Only the failure is
// logged, and callers treat the two alike.
QCoro::Task<QString> ImagePickerService::askForImagePath()
{
    const platform::MethodChannel channel(pickerChannel());
    const QString method = openFileMethod();
    const QVariant arguments(pickerArguments());
    const engine::MethodResult reply = co_await channel.invokeMethod(method, arguments);
    if (!reply.isSuccess()) {
        qWarning().noquote() << "image picker:" << reply.errorCode() << reply.errorMessage();
        co_return QString();
    }
    co_return reply.value().toString();
}

QCoro::Task<std::optional<QByteArray>> ImagePickerService::pickRawImageFromGallery()
{
    auto asking = askForImagePath();
    const QString path = co_await std::move(asking);
    if (path.isEmpty())
        co_return std::nullopt;   // cancelled
    QFile file(path);
    // A missing file has size 0 here, so it passes this test and gets the invalid-file toast when
    // opening fails.
    if (!acceptsSize(QFileInfo(path).size()))
        co_return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        invalidFileToast();
        co_return std::nullopt;
    }
    // The file may have grown since its size was taken.
    QByteArray bytes = file.read(m_config.maxFileBytes + 1);
    if (!acceptsSize(bytes.size()))
        co_return std::nullopt;
    co_return bytes;
}

// Unlike pickRawImageFromGallery() this shows no toast and takes its limit from the caller. A file
// over the limit comes back with its path, no bytes and the last member true, so that the caller
// can tell it from a cancelled or unreadable pick, which gives nullopt.
QCoro::Task<std::optional<PickedImageFile>> ImagePickerService::pickImageFile(qint64 maxBytes)
{
    auto asking = askForImagePath();
    const QString path = co_await std::move(asking);
    if (path.isEmpty())
        co_return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "image picker: cannot read" << path << file.errorString();
        co_return std::nullopt;
    }
    // One byte past the limit tells a file too large without reading it all.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        co_return PickedImageFile{path, {}, true};
    co_return PickedImageFile{path, std::move(bytes), false};
}

QCoro::Task<std::optional<QString>> ImagePickerService::saveResizedImage(QByteArray bytes)
{
    const int width = m_config.width;
    const int height = m_config.height;
    // Decoding and scaling run on a pool thread to keep the interface responsive. The worker gets
    // its own copies of the bytes and sizes and never touches this object, but this object must
    // still exist when the result arrives, as the path is made from its options.
    QFuture<QByteArray> work = QtConcurrent::run(&imageprocessing::resizeToJpeg, std::move(bytes), width, height);
    const QByteArray jpeg = co_await std::move(work);
    // An empty result is how a picture that could not be converted shows itself.
    if (jpeg.isEmpty()) {
        invalidFileToast();
        co_return std::nullopt;
    }
    const QString path = newFilePath(QString::fromLatin1("app_image_"), QString::fromLatin1(".jpg"));
    co_return writeFile(path, jpeg);
}

std::optional<QString> ImagePickerService::saveCroppedImage(const QByteArray &pngBytes)
{
    return writeFile(newFilePath(QStringLiteral("icon_crop_"), QStringLiteral(".png")), pngBytes);
}

QCoro::Task<std::optional<QByteArray>> ImagePickerService::fetchRawImageFromUrl(QString url)
{
    auto downloading = download(url, true);
    co_return co_await std::move(downloading);
}

// The same download as fetchRawImageFromUrl(), but silent: a preview that fails shows no toast.
QCoro::Task<std::optional<QByteArray>> ImagePickerService::fetchPreviewImage(QString url)
{
    auto downloading = download(url, false);
    co_return co_await std::move(downloading);
}

QCoro::Task<std::optional<QByteArray>> ImagePickerService::download(QString url, bool toasts)
{
    if (url.isEmpty())
        co_return std::nullopt;
    // These two shadow the free functions of the same names, so each exit below respects the
    // toasts flag. The leading :: reaches the free function; without it the name would mean the
    // lambda itself.
    const auto invalidFileToast = [toasts] {
        if (toasts)
            ::invalidFileToast();
    };
    const auto tooLargeToast = [toasts] {
        if (toasts)
            ::tooLargeToast();
    };
    // StrictMode rejects a malformed address instead of repairing it into another one.
    const QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(address)) {
        invalidFileToast();
        co_return std::nullopt;
    }
    QNetworkRequest request(address);
    // The pointer turns null if the reply is deleted while this coroutine is suspended, which is
    // tested after the wait.
    QPointer<QNetworkReply> reply = m_manager.get(request);
    QByteArray body;
    DownloadEnd end = DownloadEnd::Finished;
    // Copied so that neither the handler nor the code after the wait needs to reach a member of
    // this object.
    const qint64 limit = m_config.maxFileBytes;
    // Read as it arrives and stop as soon as the picture is known to be too
    // large, instead of holding the whole body first.
    connect(reply.data(), &QNetworkReply::readyRead, reply.data(), [&body, &end, limit, r = reply.data()] {
        const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() != 200) {
            // The reason is set before abort(), because abort() emits finished() and the code
            // after the wait reads it.
            end = DownloadEnd::BadStatus;
            r->abort();
            return;
        }
        // A missing length header reads as 0, so then only the bytes received count. An announced
        // length of 5000000 stops the download at the first chunk.
        const qint64 announced = r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        body += r->readAll();
        if (announced > limit || body.size() > limit) {
            end = DownloadEnd::TooLarge;
            r->abort();
        }
    });
    auto waiting = replyFinished(reply.data(), m_options.downloadTimeout);
    const bool finished = co_await std::move(waiting);
    if (!reply) {
        invalidFileToast();
        co_return std::nullopt;
    }
    // The handler holds references to body and end, which die with this coroutine. It must be cut
    // off before the abort below and before returning, or a late signal would write to freed
    // memory.
    reply->disconnect(reply.data(), nullptr, nullptr, nullptr);
    // Deletion waits for the event loop, and nothing below suspends, so the reply can still be
    // read to the end of this method.
    reply->deleteLater();
    if (!finished) {
        end = DownloadEnd::TimedOut;
        reply->abort();
    }
    // Only an undisturbed end goes on to the checks below; the early stops have already settled
    // which toast applies.
    switch (end) {
    case DownloadEnd::TooLarge:
        tooLargeToast();
        co_return std::nullopt;
    case DownloadEnd::BadStatus:
    case DownloadEnd::TimedOut:
        qWarning().noquote() << "image download ended:" << (end == DownloadEnd::TimedOut ? "time-out" : "bad status");
        invalidFileToast();
        co_return std::nullopt;
    case DownloadEnd::Finished:
        break;
    }
    // Checked again because a reply without a body may never have run the handler.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError || !status.isValid() || status.toInt() != 200) {
        invalidFileToast();
        co_return std::nullopt;
    }
    // Takes what arrived after the handler's last run, so the limit has to be tested once more.
    body += reply->readAll();
    if (body.size() > limit) {
        tooLargeToast();
        co_return std::nullopt;
    }
    // The bytes are not decoded here. A reply of status 200 with an empty body gives an empty
    // array, not nullopt.
    co_return body;
}

QImage ImagePickerService::cropImageToAspectRatio(const QImage &image, double ratio, bool circular)
{
    return imageprocessing::cropImageToAspectRatio(image, ratio, circular);
}

QImage ImagePickerService::createCircularImage(const QImage &image)
{
    return imageprocessing::createCircularImage(image);
}

QImage ImagePickerService::convertToWhiteBackground(const QImage &image)
{
    return imageprocessing::convertToWhiteBackground(image);
}

QString ImagePickerService::newFilePath(const QString &prefix, const QString &suffix) const
{
    const QString folder = m_options.outputFolder.isEmpty() ? pickedpictures::defaultFolder() : m_options.outputFolder;
    // The clock can be supplied through the options; otherwise it is the system time in
    // milliseconds.
    qint64 stamp = m_options.now ? m_options.now() : QDateTime::currentMSecsSinceEpoch();
    // Two pictures in one millisecond must not overwrite each other.
    QString path;
    // If app_image_1000.jpg exists, the next try is app_image_1001.jpg, and so on until a name is
    // free.
    do {
        path = folder + QLatin1Char('/') + prefix + QString::number(stamp) + suffix;
        ++stamp;
    } while (QFileInfo::exists(path));
    return path;
}

std::optional<QString> ImagePickerService::writeFile(const QString &path, const QByteArray &bytes) const
{
    // The picture may show a customer or the shop's unpublished menu: the
    // file is the user's alone from before its first byte.
    QSaveFile file(path);
    // The order matters: the folder must exist before opening, and the permissions are narrowed
    // before any data is written. QSaveFile writes to a temporary file that commit() renames, so a
    // failure at any step leaves no partial picture under the final name.
    const bool written = pickedpictures::prepareFolder(QFileInfo(path).absolutePath())
                         && file.open(QIODevice::WriteOnly)
                         && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        qWarning().noquote() << "image: cannot write" << path << file.errorString();
        invalidFileToast();
        return std::nullopt;
    }
    // Reached only after the commit, so a path that was never written is not recorded.
    pickedpictures::remember(path);
    return path;
}
