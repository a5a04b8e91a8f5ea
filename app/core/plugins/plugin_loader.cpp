/*
 * Works out which folder the plug-ins are in and resolves their entry functions. The folder is
 * shared by all threads under one mutex and is computed on first need unless setFolder() gave one.
 * resolveEntry() takes a full file path and writes to `error` unchecked, so that pointer must not
 * be null.
 */
#include "core/plugins/plugin_loader.h"

#include <QDebug>
#include <QFileInfo>
#include <QLibrary>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

QMutex &folderLock()
{
    static QMutex mutex;
    return mutex;
}

QString &explicitFolder()
{
    static QString folder;
    return folder;
}

// Asks the system which module holds this function's own address, so inside a shared library the
// answer is the library's folder and not the executable's.
QString ownFolder()
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ownFolder), &module))
        return {};
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A path too long for the buffer is cut and reported as the full buffer size, so a length of
    // MAX_PATH counts as a failure too.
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

}   // namespace

// The sanitizers' runtime refuses libraries that bind to their own symbols.
#if defined(__SANITIZE_ADDRESS__)
#define TABLORIX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABLORIX_SANITIZED 1
#endif
#endif
#ifndef TABLORIX_SANITIZED
#define TABLORIX_SANITIZED 0
#endif

namespace plugins {

QString folder()
{
    QMutexLocker locker(&folderLock());
    // Empty means not known yet: after setFolder() with an empty path, or a failed lookup, the
    // next call tries again.
    if (explicitFolder().isEmpty())
        explicitFolder() = ownFolder();
    return explicitFolder();
}

void setFolder(const QString &path)
{
    QMutexLocker locker(&folderLock());
    explicitFolder() = path;
}

EntryFunction resolveEntry(const QString &file, const char *entry, const QString &kind, QString *error, bool ownSymbols)
{
    QLibrary library(file);
    // The plug-in's code must outlive every object it made.
    QLibrary::LoadHints hints = QLibrary::PreventUnloadHint;
    if (ownSymbols) {
#if TABLORIX_SANITIZED
        // The sanitizers' runtime cannot load a library bound to itself.
        *error = QStringLiteral("the %1 plug-in cannot be loaded under the sanitizers").arg(kind);
        return nullptr;
#else
        hints |= QLibrary::DeepBindHint;
#endif
    }
    // Hints only count when set before load().
    library.setLoadHints(hints);
    if (!library.load()) {
        *error = QStringLiteral("the %1 plug-in did not load: %2").arg(kind, library.errorString());
        return nullptr;
    }
    // The QLibrary object ends with this function, but destroying it does not unload the library,
    // so the returned pointer stays callable.
    const EntryFunction function = library.resolve(entry);
    if (!function)
        *error = QStringLiteral("%1 is not a %2 plug-in of this program").arg(file, kind);
    return function;
}

void reportUnavailable(const char *consequence, const QString &error)
{
    qWarning().noquote() << consequence << error;
}

}   // namespace plugins
