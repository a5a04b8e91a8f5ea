#include "settings/marketing/marketing_material_helper.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace settings::MarketingMaterialHelper {

QString cleanFileName(const QString &text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        if (!QStringView(u"<>:\"/\\|?*").contains(c))
            cleaned.append(c);
    }
    return cleaned.trimmed();
}

std::optional<QString> getDownloadDirectory(QString *error)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral("Downloads"));
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
        return std::nullopt;
    }
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

QString freePath(const QString &folder, const QString &name, const QString &suffix)
{
    const QDir dir(folder);
    QString path = dir.filePath(name + QLatin1Char('.') + suffix);
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(name + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + suffix);
    return QDir::toNativeSeparators(path);
}

std::optional<QString> saveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(QDir::fromNativeSeparators(path));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QByteArray> encodeZip(const QList<ZipEntry> &entries, QString *error)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    QuaZip zip(&buffer);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate)) {
        *error = QStringLiteral("cannot start the archive (%1)").arg(zip.getZipError());
        return std::nullopt;
    }
    for (const ZipEntry &entry : entries) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name))) {
            *error = QStringLiteral("cannot add %1 (%2)").arg(entry.name).arg(file.getZipError());
            return std::nullopt;
        }
        const qint64 written = file.write(entry.bytes);
        file.close();
        if (written != entry.bytes.size() || file.getZipError() != 0) {
            *error = QStringLiteral("cannot write %1 (%2)").arg(entry.name).arg(file.getZipError());
            return std::nullopt;
        }
    }
    zip.close();
    if (zip.getZipError() != 0) {
        *error = QStringLiteral("cannot finish the archive (%1)").arg(zip.getZipError());
        return std::nullopt;
    }
    return archive;
}

}   // namespace settings::MarketingMaterialHelper
