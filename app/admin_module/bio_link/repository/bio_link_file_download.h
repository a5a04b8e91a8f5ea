#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace biolink {

// Saving an applicant's file (résumé, cover letter) in the Downloads folder.

// The file name a download is saved under: the suggested name's last path
// part before any "?", with characters that file systems refuse replaced,
// else the link's last path segment, else "downloaded_file"; ".pdf" added
// when it has no extension. Never a path: no slash, no "." or ".." alone.
QString resolveDownloadFileName(const QString &suggested, const QString &link);

// `fileName` in `folder`, or the first of "name(1).ext", "name(2).ext", ...
// that does not exist yet.
QString uniqueFilePath(const QString &folder, const QString &fileName);

// "Downloads" in the home folder (USERPROFILE, else HOME), made when missing;
// `fallback` when neither names a folder. `environment` reads a variable:
// none when it is not set at all.
QString downloadDirectory(const std::function<std::optional<QString>(const char *)> &environment,
                          const QString &fallback);
// The same on the process environment, with the documents folder as fallback.
QString downloadDirectory();

// Whether a saved file may be handed to its default program: documents and
// pictures only (pdf, doc, docx, odt, rtf, txt, jpg, png), by its last
// extension, whatever its case.
bool opensWithDefaultProgram(const QString &fileName);

// Fetches `link` and writes it whole into a new file of `folder` named after
// `suggested` (resolveDownloadFileName, uniqueFilePath); gives the file's
// path. Throws std::runtime_error with the text to show ("Invalid URL",
// "Failed to download file (Status code: 404)", "Downloaded file is empty",
// or what the network or the disk said); a failed download leaves no file.
QCoro::Task<QString> downloadFile(QNetworkAccessManager &network, QString link, QString suggested, QString folder,
                                  std::chrono::milliseconds limit = std::chrono::minutes(2));

}   // namespace biolink
