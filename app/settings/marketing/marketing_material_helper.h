#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace settings {

// The file work of the poster downloads: names, the downloads folder, safe
// writes and the ZIP archive.
namespace MarketingMaterialHelper {

// A title made usable as a file name: the characters < > : " / \ | ? *
// removed, then blanks trimmed at both ends.
QString cleanFileName(const QString &text);

// The platform's downloads folder, created with its missing parents; none,
// with the reason, when it cannot be made.
std::optional<QString> getDownloadDirectory(QString *error);

// "name.suffix" in `folder`, or the first free "name_1.suffix",
// "name_2.suffix", ... when that is taken.
QString freePath(const QString &folder, const QString &name, const QString &suffix);

// Writes `bytes` as the file `path`, complete or not at all (a temporary file
// renamed when written); the reason when it failed.
std::optional<QString> saveFile(const QString &path, const QByteArray &bytes);

struct ZipEntry {
    QString name;
    QByteArray bytes;
};
// A ZIP archive of the entries, in their order; none, with the reason, when
// it cannot be built.
std::optional<QByteArray> encodeZip(const QList<ZipEntry> &entries, QString *error);

}   // namespace MarketingMaterialHelper

}   // namespace settings
