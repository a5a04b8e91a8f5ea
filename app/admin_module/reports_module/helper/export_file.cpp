#include "admin_module/reports_module/helper/export_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <stdexcept>

namespace reports {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

}   // namespace

QString safeExportFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe.append(c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c)
                        ? QLatin1Char('-')
                        : c);
    while (!safe.isEmpty() && (safe.back() == QLatin1Char('.') || safe.back().isSpace()))
        safe.chop(1);
    while (!safe.isEmpty() && safe.front().isSpace())
        safe.remove(0, 1);
    return safe.isEmpty() ? QStringLiteral("Report") : safe;
}

QString uniqueExportPath(const QString &folder, const QString &baseName, const QString &extension)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(baseName + extension);
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(baseName + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + extension);
    return candidate;
}

std::unique_ptr<QTemporaryFile> openPartFile(const QString &folder, const QString &baseName, const QString &extension)
{
    if (folder.isEmpty())
        fail(QStringLiteral("No documents folder is available"));
    // A name with folders in it is saved in them, as its path says.
    const QFileInfo target(QDir(folder).filePath(baseName + extension));
    const QString where = target.absolutePath();
    if (!QDir().mkpath(where))
        fail(QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(where));
    auto part = std::make_unique<QTemporaryFile>(QDir(where).filePath(QLatin1Char('.') + target.completeBaseName()
                                                                      + QStringLiteral("-XXXXXX") + extension
                                                                      + QStringLiteral(".part")));
    if (!part->open())
        fail(QStringLiteral("Cannot create a file in ") + QDir::toNativeSeparators(where) + QStringLiteral(": ")
             + part->errorString());
    // Names the file on disk (one opened unnamed would have no path to give).
    if (part->fileName().isEmpty())
        fail(QStringLiteral("Cannot create a file in ") + QDir::toNativeSeparators(where));
    return part;
}

QString commitPartFile(const QString &partPath, const QString &folder, const QString &baseName,
                       const QString &extension)
{
    QFile part(partPath);
    // The part file was made private to this user; the saved file reads like
    // any other document.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // A name taken between the look and the rename (by another program) is
    // passed over; QFile::rename never replaces a file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = uniqueExportPath(folder, baseName, extension);
        if (part.rename(target))
            return target;
        if (!QFileInfo::exists(target)) {
            const QString reason = part.errorString();
            QFile::remove(partPath);
            fail(QStringLiteral("Cannot save ") + QDir::toNativeSeparators(target) + QStringLiteral(": ") + reason);
        }
    }
    QFile::remove(partPath);
    fail(QStringLiteral("Cannot find a free name for ") + baseName + extension);
}

}   // namespace reports
