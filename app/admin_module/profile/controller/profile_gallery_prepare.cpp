/*
 * Takes the picked pictures one at a time through checks of extension, size and content, resizes
 * those of other dimensions and saves the result in the folder. The first check a picture fails
 * adds one line to the errors and ends its turn, so each picked path gives exactly one entry, in
 * one of the two lists.
 */
#include "admin_module/profile/controller/profile_gallery_prepare.h"

#include "admin_module/profile/model/profile_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace profile {

namespace {

constexpr qint64 kMaxPictureBytes = 3 * 1024 * 1024;
constexpr int kWidth = 600;
constexpr int kHeight = 400;

}   // namespace

GalleryPreparation prepareGalleryImages(const QStringList &picked, const QString &folder)
{
    GalleryPreparation out;
    for (const QString &path : picked) {
        const QString name = lastSegment(path);
        const QString extension = name.section(QLatin1Char('.'), -1).toLower();
        // Without a dot section() returns the whole name, so a file called just "png" would pass
        // the extension list.
        if (!name.contains(QLatin1Char('.'))
            || !QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif")}
                    .contains(extension)) {
            out.errors.append(name + QStringLiteral(": only JPG/PNG/GIF allowed"));
            continue;
        }
        QFile file(path);
        if (QFileInfo(path).size() > kMaxPictureBytes) {
            out.errors.append(name + QStringLiteral(": exceeds 3MB"));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            out.errors.append(name + QStringLiteral(": cannot be read"));
            continue;
        }
        QByteArray bytes = file.readAll();
        QImage image;
        if (!image.loadFromData(bytes)) {
            out.errors.append(name + QStringLiteral(": not a picture"));
            continue;
        }
        // A picture already 600 by 400 keeps its bytes as picked. Another is stretched without
        // regard to its proportions: 1200 by 1200 comes out flattened.
        if (image.width() != kWidth || image.height() != kHeight) {
            const QImage scaled = image.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            bytes.clear();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            scaled.save(&buffer, "PNG");
        }
        QSaveFile target(QDir(folder).filePath(name));
        // QSaveFile puts the file in place only at commit(), so a failed write leaves no
        // half-written picture.
        if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit()) {
            out.errors.append(name + QStringLiteral(": cannot be prepared"));
            continue;
        }
        out.prepared.append(target.fileName());
    }
    return out;
}

}   // namespace profile
