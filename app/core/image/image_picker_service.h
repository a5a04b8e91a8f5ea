#pragma once

#include "core/image/app_image_config.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// A picture file the user chose, read up to a size limit of the caller's.
struct PickedImageFile {
    QString path;
    // Empty when the file is larger than the limit asked for.
    QByteArray bytes;
    bool tooLarge = false;
};

// How the image services download and where they write.
struct ImagePickerOptions {
    // A stock picture that has not fully arrived by then is given up.
    std::chrono::milliseconds downloadTimeout{30000};
    // Where edited pictures and icons go; empty: pickedpictures::defaultFolder().
    QString outputFolder;
    // Milliseconds since 1970 for the file names; empty: the clock.
    std::function<qint64()> now;
};

// Turns a picture chosen by the user into a small local file: picks one from
// the computer, downloads a stock result, resizes an edited picture to
// 600 x 400 JPEG and writes cut icons. The files are the user's alone (0600)
// and are removed when the shared picture state lets go of them
// (pickedpictures::release). Every operation that reads, downloads or
// writes shows its own failure toast and gives nothing; none throws.
class ImagePickerService : public QObject {
    Q_OBJECT

public:
    using Options = ImagePickerOptions;

    explicit ImagePickerService(ImagePickerOptions options = ImagePickerOptions(), QObject *parent = nullptr);

    const AppImageConfig &config() const { return m_config; }

    // The open-file dialog of the host for pictures, then the whole file;
    // nothing on cancel or a refused file.
    QCoro::Task<std::optional<QByteArray>> pickRawImageFromGallery();
    // The same dialog for callers with a limit (and a message) of their own:
    // no toast; nothing on cancel or an unreadable file.
    QCoro::Task<std::optional<PickedImageFile>> pickImageFile(qint64 maxBytes);
    // Any decodable picture as a 600 x 400 JPEG file ("app_image_<ms>.jpg");
    // the decoding and encoding run on a worker thread.
    QCoro::Task<std::optional<QString>> saveResizedImage(QByteArray bytes);
    // Already-encoded PNG bytes as a new "icon_crop_<ms>.png".
    std::optional<QString> saveCroppedImage(const QByteArray &pngBytes);
    // One stock result picture: status 200 and at most 3 MiB, else nothing.
    QCoro::Task<std::optional<QByteArray>> fetchRawImageFromUrl(QString url);
    // The same download without toasts, for the thumbnails of the results.
    QCoro::Task<std::optional<QByteArray>> fetchPreviewImage(QString url);

    static QImage cropImageToAspectRatio(const QImage &image, double ratio, bool circular);
    static QImage createCircularImage(const QImage &image);
    static QImage convertToWhiteBackground(const QImage &image);

    // Whether `size` bytes are within the limit; shows the size toast when not.
    bool acceptsSize(qint64 size) const;

private:
    // The chosen file's path; empty on cancel or a failed call.
    QCoro::Task<QString> askForImagePath();
    QCoro::Task<std::optional<QByteArray>> download(QString url, bool toasts);
    QString newFilePath(const QString &prefix, const QString &suffix) const;
    std::optional<QString> writeFile(const QString &path, const QByteArray &bytes) const;

    Options m_options;
    AppImageConfig m_config;
    QNetworkAccessManager m_manager;
};
