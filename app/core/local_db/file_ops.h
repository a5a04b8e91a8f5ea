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
bool syncHandle(int handle);
void closeHandle(int handle);
// Makes a rename or a new file in the folder durable (a no-op on Windows).
bool syncFolder(const QString &folder);
// Locks the open file for this process; false when another holds it.
bool lockExclusive(QFile &file);
// Renames `from` over `to`, replacing it atomically.
bool replaceFile(const QString &from, const QString &to, QString *error);

}   // namespace localdb::fileops
