/*
 * Turns asset paths into files below one root folder and reads texts through a cache. A text load
 * resolves its path, looks in the cache, and only then yields to the event loop and reads the
 * disk. The cache is keyed by the resolved path, so after a change of root the same asset path
 * leads to a different entry.
 */
#include "localization/asset_loader.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QHash>

#include <chrono>

namespace assets {

namespace {

QString g_root;
QHash<QString, QByteArray> g_cache;

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    // No value means the file could not be opened; an empty file gives an empty array instead.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool isPicture(const QString &path)
{
    static const QStringList suffixes{QStringLiteral(".svg"),  QStringLiteral(".png"), QStringLiteral(".jpg"),
                                      QStringLiteral(".jpeg"), QStringLiteral(".gif"), QStringLiteral(".webp")};
    for (const QString &suffix : suffixes) {
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QMutex g_missingMutex;
QStringList g_missingPictures;

void noteMissingPicture(const QString &assetPath)
{
    QMutexLocker lock(&g_missingMutex);
    if (!g_missingPictures.contains(assetPath))
        g_missingPictures.append(assetPath);
}

}   // namespace

void setRoot(const QString &folder)
{
    g_root = folder;
}

QString root()
{
    if (!g_root.isEmpty())
        return g_root;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets"));
}

QString resolve(const QString &assetPath)
{
    QString relative = assetPath;
    // The root already stands for "assets/", so its seven characters go: "assets/lang/en/tax.json"
    // becomes "lang/en/tax.json".
    if (relative.startsWith(QLatin1String("assets/")))
        relative.remove(0, 7);
    const QString path = QDir(root()).filePath(relative);
    // Only pictures are noted here; a text that cannot be read reaches the caller of loadText as
    // no value.
    if (isPicture(relative) && !QFileInfo::exists(path))
        noteMissingPicture(assetPath);
    return path;
}

QCoro::Task<std::optional<QByteArray>> loadText(QString assetPath)
{
    const QString path = resolve(assetPath);
    // The iterator must not be used after the suspension below, since another load may insert into
    // the cache meanwhile.
    const auto cached = g_cache.constFind(path);
    if (cached != g_cache.constEnd())
        co_return *cached;
    // Reading is asynchronous for callers: other work may run in between.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    std::optional<QByteArray> bytes = readFile(path);
    if (bytes)
        g_cache.insert(path, *bytes);
    co_return bytes;
}

void clearCache()
{
    g_cache.clear();
}

QStringList missingPictures()
{
    QMutexLocker lock(&g_missingMutex);
    return g_missingPictures;
}

void clearMissingPictures()
{
    QMutexLocker lock(&g_missingMutex);
    g_missingPictures.clear();
}

}   // namespace assets
