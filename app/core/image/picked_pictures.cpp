/*
 * Keeps a process-wide set of the picture files written for uploads, so that release() deletes
 * only those. A file has to be passed to remember() first; the set is not saved between runs.
 */
#include "core/image/picked_pictures.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

namespace pickedpictures {

namespace {

// Only the user-interface thread writes and releases pictures.
QSet<QString> &written()
{
    static QSet<QString> paths;
    return paths;
}

}   // namespace

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
}

bool prepareFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // Also applied to a folder that already existed.
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void remember(const QString &path)
{
    written().insert(path);
}

void release(const QString &path)
{
    // A second release of the same path stops here, as the first one removed the entry.
    if (!written().remove(path))
        return;
    if (QFile::exists(path) && !QFile::remove(path))
        qWarning().noquote() << "image: cannot remove" << path;
}

bool isRemembered(const QString &path)
{
    return written().contains(path);
}

}   // namespace pickedpictures
