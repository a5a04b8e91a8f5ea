#pragma once

#include <QString>

#include <memory>

class QTemporaryFile;

namespace reports {

// `folder` joined with `baseName` + `extension`, or, while a file of that
// name exists, with "(1)", "(2)", ... between the two.
QString uniqueExportPath(const QString &folder, const QString &baseName, const QString &extension);

// `name` as a file name every file system takes: no folder separators, none
// of :*?"<>| or control characters (each becomes "-"), no blank or dot at
// its end; "Report" when nothing is left.
QString safeExportFileName(const QString &name);

// The file an export is written to before it is complete: a hidden file in
// the folder of its final name (created with missing parents), removed when
// the object goes unless setAutoRemove(false) kept it. Throws
// std::runtime_error when the folder or the file cannot be created.
std::unique_ptr<QTemporaryFile> openPartFile(const QString &folder, const QString &baseName, const QString &extension);

// Gives the complete file at `partPath` the first free name of `baseName`
// in `folder`, never replacing a file, and gives that path. Two exports
// that finish together cannot take one name, as both are named on the
// calling (user-interface) thread. On failure the part file is removed and
// std::runtime_error thrown.
QString commitPartFile(const QString &partPath, const QString &folder, const QString &baseName,
                       const QString &extension);

}   // namespace reports
