#pragma once

#include <QFile>
#include <QString>

// The few file operations of the box files that Qt does not offer: forcing
// data to the disk, an exclusive advisory lock, and replacing a file by
// another in one step.
namespace localdb::fileops {

// Waits until the file's data has reached the disk (fdatasync / FlushFileBuffers).
bool syncData(QFile &file);
// A second handle of the open file, for another thread to sync it by;
// -1 when none can be had. Closed with closeHandle().
int duplicateHandle(QFile &file);
// Syncs a file's data, or a folder's entries when the handle is a folder's.
bool syncHandle(int handle);
void closeHandle(int handle);
// Whether a rename or a new file is made durable by syncing its folder
// (not on Windows).
#ifdef _WIN32
inline constexpr bool kFoldersNeedSync = false;
#else
inline constexpr bool kFoldersNeedSync = true;
#endif
// A handle of the folder for syncHandle(); -1 when none can be had.
// Closed with closeHandle().
int folderHandle(const QString &folder);
// Locks the open file for this process; false when another holds it.
bool lockExclusive(QFile &file);
// Renames `from` over `to`, replacing it atomically.
bool replaceFile(const QString &from, const QString &to, QString *error);

}   // namespace localdb::fileops
