/*
 * Wraps the system calls for syncing, duplicating, locking and renaming files, with a branch per
 * platform; a failed call comes back as false or -1.
 */
#include "core/local_db/file_ops.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace localdb::fileops {

bool syncData(QFile &file)
{
    return syncHandle(file.handle());
}

int duplicateHandle(QFile &file)
{
#ifdef _WIN32
    return ::_dup(file.handle());
#else
    return ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
#endif
}

bool syncHandle(int handle)
{
    if (handle < 0)
        return false;
#ifdef _WIN32
    const HANDLE native = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    return native != INVALID_HANDLE_VALUE && FlushFileBuffers(native);
#elif defined(__APPLE__)
    return ::fsync(handle) == 0;
#else
    // A folder's entries are not its data: fdatasync need not write them.
    struct stat info {};
    // When fstat() fails, the handle is treated as a file's.
    if (::fstat(handle, &info) == 0 && S_ISDIR(info.st_mode))
        return ::fsync(handle) == 0;
    return ::fdatasync(handle) == 0;
#endif
}

void closeHandle(int handle)
{
    if (handle < 0)
        return;
#ifdef _WIN32
    ::_close(handle);
#else
    ::close(handle);
#endif
}

int folderHandle(const QString &folder)
{
#ifdef _WIN32
    Q_UNUSED(folder);
    // syncHandle() answers false for -1, so consult kFoldersNeedSync before taking that as a
    // failure.
    return -1;
#else
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

bool lockExclusive(QFile &file)
{
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED overlapped = {};
    // Locks the single byte at offset 0, the zeroed OVERLAPPED giving the offset, and returns at
    // once if it is taken.
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped);
#else
    // The lock belongs to the open file description, so a descriptor from duplicateHandle() that
    // is still open keeps it after the QFile is closed.
    return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
#endif
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    std::error_code code;
    // The error_code overload reports a failed rename without throwing.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            code);
    if (code && error)
        *error = QString::fromStdString(code.message());
    return !code;
}

}   // namespace localdb::fileops
