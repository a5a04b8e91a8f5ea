#include "core/media/media_plugin.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

QMutex &lock()
{
    static QMutex mutex;
    return mutex;
}

QString &explicitFile()
{
    static QString file;
    return file;
}

// The folder of the library this code is linked into: app.so in the program.
QString ownFolder()
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ownFolder), &module))
        return {};
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return {};
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&ownFolder), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
}

QString defaultFile()
{
    return explicitFile().isEmpty() ? QDir(ownFolder()).filePath(QStringLiteral("media.so")) : explicitFile();
}

} // namespace

namespace media {

LoadResult loadPlugin(const QString &file)
{
    QLibrary library(file);
    // The plug-in's code must outlive every object it made.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        return {nullptr, QStringLiteral("the media plug-in did not load: %1").arg(library.errorString())};
    const auto entry = reinterpret_cast<TablorixMediaPluginEntry>(library.resolve("tablorix_media_plugin"));
    const Plugin *plugin = entry ? entry() : nullptr;
    if (!plugin || plugin->abiVersion != kAbiVersion)
        return {nullptr, QStringLiteral("%1 is not a media plug-in of this program").arg(file)};
    return {plugin, {}};
}

const Plugin *plugin()
{
    QMutexLocker locker(&lock());
    static const Plugin *loaded = [] {
        const LoadResult result = loadPlugin(defaultFile());
        if (!result.plugin)
            qWarning().noquote() << "Sound and camera are off:" << result.error;
        return result.plugin;
    }();
    return loaded;
}

void setPluginFile(const QString &path)
{
    QMutexLocker locker(&lock());
    explicitFile() = path;
}

} // namespace media
