// The ZIP writer of the poster archive, on QuaZip.
#include "settings/marketing/zip_plugin.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>

namespace {

using settings::MarketingMaterialHelper::ZipEntry;

// Writes the entries into a memory buffer and stops at the first failure, leaving `archive`
// possibly half filled, so callers must heed the result.
bool encode(const QList<ZipEntry> &entries, QByteArray *archive, QString *error)
{
    archive->clear();
    QBuffer buffer(archive);
    QuaZip zip(&buffer);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate)) {
        *error = QStringLiteral("cannot start the archive (%1)").arg(zip.getZipError());
        return false;
    }
    for (const ZipEntry &entry : entries) {
        // One file object per entry, closed before the next opens, because a ZIP is written one
        // entry at a time.
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name))) {
            *error = QStringLiteral("cannot add %1 (%2)").arg(entry.name).arg(file.getZipError());
            return false;
        }
        const qint64 written = file.write(entry.bytes);
        // Closing finishes the entry and can itself fail, so the error is read afterwards,
        // together with the check for a short write.
        file.close();
        if (written != entry.bytes.size() || file.getZipError() != 0) {
            *error = QStringLiteral("cannot write %1 (%2)").arg(entry.name).arg(file.getZipError());
            return false;
        }
    }
    // Closing writes the central directory, without which the archive cannot be read.
    zip.close();
    if (zip.getZipError() != 0) {
        *error = QStringLiteral("cannot finish the archive (%1)").arg(zip.getZipError());
        return false;
    }
    return true;
}

}   // namespace

extern "C" Q_DECL_EXPORT const ZipPlugin *tablorix_zip_plugin()
{
    // Static, so the returned pointer stays valid after the call.
    static const ZipPlugin plugin{kZipPluginAbiVersion, &encode};
    return &plugin;
}
