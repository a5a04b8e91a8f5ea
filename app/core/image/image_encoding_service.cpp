/*
 * Checks a picture file's size and readability, then encodes its bytes as they are, without
 * decoding the picture; each refusal but that of an empty path shows its reason.
 */
#include "core/image/image_encoding_service.h"

#include "core/image/app_image_config.h"
#include "core/image/picture_refusal.h"
#include "localization/app_localizations.h"

#include <QFile>
#include <QFileInfo>

std::optional<QString> ImageEncodingService::filePathToBase64(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const qint64 limit = AppImageConfig{}.maxFileBytes;
    const QFileInfo info(path);
    // A missing file skips this test and ends in the invalid-file branch.
    if (info.exists() && info.size() > limit) {
        showPictureRefusal(l10n::tr("managemenu_image_should_not_be_more_than_3MB"));
        return std::nullopt;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        showPictureRefusal(l10n::tr("managemenu_invalid_image_file"));
        return std::nullopt;
    }
    // One byte more than the limit of 3145728 shows a file that grew since its size was taken;
    // exactly 3145728 still passes.
    const QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit) {
        showPictureRefusal(l10n::tr("managemenu_image_should_not_be_more_than_3MB"));
        return std::nullopt;
    }
    return QString::fromLatin1(bytes.toBase64());
}
