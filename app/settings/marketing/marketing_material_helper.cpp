/*
 * Prepares poster downloads for the disk: names, target folder, file writes and the ZIP archive.
 * Paths leave getDownloadDirectory and freePath with native separators, and saveFile turns them
 * back before opening. Failures come back as text instead of exceptions. The archive itself is
 * built by a plugin behind the slot of zipPlugin.
 */
#include "settings/marketing/marketing_material_helper.h"

#include "settings/marketing/zip_plugin.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

plugins::Slot<ZipPlugin> &zipPlugin()
{
    // Created on the first call and shared by later ones, so encodeZip reads the plugin and its
    // error from the same slot.
    static plugins::Slot<ZipPlugin> slot("archive.so", "tablorix_zip_plugin", kZipPluginAbiVersion, "ZIP",
                                         "Posters cannot be downloaded as one archive:", true);
    return slot;
}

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
    // With poster.png and poster_1.png taken, n = 1 fails, n = 2 is free and poster_2.png is
    // returned.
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
        // The reason is copied first, since cancelWriting replaces the error text with its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // Only commit renames the temporary file to `path`; a failure up to here leaves an older file
    // there unchanged.
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QByteArray> encodeZip(const QList<ZipEntry> &entries, QString *error)
{
    const ZipPlugin *plugin = zipPlugin().get();
    if (!plugin) {
        *error = zipPlugin().error();
        return std::nullopt;
    }
    QByteArray archive;
    if (!plugin->encode(entries, &archive, error))
        return std::nullopt;
    return archive;
}

}   // namespace settings::MarketingMaterialHelper
