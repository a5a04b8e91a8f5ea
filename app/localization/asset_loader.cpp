#include "localization/asset_loader.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QHash>

#include <chrono>

namespace assets {

namespace {

QString g_root;
QHash<QString, QByteArray> g_cache;

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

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
    if (relative.startsWith(QLatin1String("assets/")))
        relative.remove(0, 7);
    return QDir(root()).filePath(relative);
}

QCoro::Task<std::optional<QByteArray>> loadText(QString assetPath)
{
    const QString path = resolve(assetPath);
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

} // namespace assets
