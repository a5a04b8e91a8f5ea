/*
 * Fetches a file over the network and stores it under a cleaned, unused name. downloadFile drives
 * the work: it checks the link, waits for the reply within a limit, judges status and body, and
 * only then picks a name and writes. resolveDownloadFileName strips the suggestion down to a bare
 * file name before uniqueFilePath joins it to the folder, and that order keeps the result inside
 * the folder. Choosing the folder and deciding whether a file may be opened are separate steps for
 * the caller.
 */
#include "admin_module/bio_link/repository/bio_link_file_download.h"

#include "core/network/reply_wait.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace biolink {

namespace {

// Puts "_" for control characters and for those Windows refuses in names: "a:b.pdf" becomes
// "a_b.pdf". An empty result tells the caller to try its next source for a name.
QString replaceRefused(QString name)
{
    for (QChar &c : name)
        if (c < QChar(0x20) || QStringLiteral("<>:\"/\\|?*").contains(c))
            c = QLatin1Char('_');
    name = name.trimmed();
    // Dots alone name the folder itself or the one above.
    if (!name.isEmpty() && name.count(QLatin1Char('.')) == name.size())
        return QString();
    return name;
}

}   // namespace

QString resolveDownloadFileName(const QString &suggested, const QString &link)
{
    QString name = suggested.trimmed();
    // Both kinds of slash count on every platform, so "docs\cv.pdf" and "docs/cv.pdf" both leave
    // "cv.pdf".
    const qsizetype lastSeparator = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (lastSeparator >= 0)
        name = name.mid(lastSeparator + 1);
    if (const qsizetype question = name.indexOf(QLatin1Char('?')); question >= 0)
        name = name.left(question);
    name = replaceRefused(name);
    if (name.isEmpty()) {
        const QUrl url(link);
        if (url.isValid()) {
            // Taking the path alone leaves out the link's query. The segment is cleaned like the
            // suggestion, since it may hold refused characters as well.
            const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (!segments.isEmpty())
                name = replaceRefused(segments.last());
        }
    }
    if (name.isEmpty())
        name = QStringLiteral("downloaded_file");
    // Comes after the fallback name, so that one gets the extension too: "downloaded_file.pdf". A
    // name with a dot anywhere is left as it is.
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".pdf");
    return name;
}

QString uniqueFilePath(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(fileName);
    // The counter goes before the last dot: "cv.tar.gz" becomes "cv.tar(1).gz". Without a dot it
    // goes at the end.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= 0 ? fileName.left(dot) : fileName;
    const QString extension = dot >= 0 ? fileName.mid(dot) : QString();
    for (int counter = 1; QFileInfo::exists(candidate); ++counter)
        candidate = dir.filePath(stem + QLatin1Char('(') + QString::number(counter) + QLatin1Char(')') + extension);
    return candidate;
}

QString downloadDirectory(const std::function<std::optional<QString>(const char *)> &environment,
                          const QString &fallback)
{
    // HOME is asked only when USERPROFILE is not set at all; one that is set but empty leads
    // straight to the fallback.
    std::optional<QString> home = environment("USERPROFILE");
    if (!home)
        home = environment("HOME");
    if (!home || home->isEmpty())
        return fallback;
    const QString folder = QDir(*home).filePath(QStringLiteral("Downloads"));
    QDir().mkpath(folder);
    return folder;
}

QString downloadDirectory()
{
    return downloadDirectory(
        [](const char *name) -> std::optional<QString> {
            // qEnvironmentVariable gives an empty text for an unset variable too, so this check is
            // what keeps "not set" apart from "set to nothing".
            if (!qEnvironmentVariableIsSet(name))
                return std::nullopt;
            return qEnvironmentVariable(name);
        },
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

bool opensWithDefaultProgram(const QString &fileName)
{
    static const QStringList kOpenable = {QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"),
                                          QStringLiteral("odt"), QStringLiteral("rtf"), QStringLiteral("txt"),
                                          QStringLiteral("jpg"), QStringLiteral("png")};
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot must follow at least one character, so ".pdf" is refused. "cv.PDF" passes, while
    // "cv.pdf.exe" is judged by "exe" and refused.
    return dot > 0 && kOpenable.contains(name.mid(dot + 1).toLower());
}

// The texts are taken by value because the coroutine still needs them after it suspends. `network`
// is a reference and must outlive the task.
QCoro::Task<QString> downloadFile(QNetworkAccessManager &network, QString link, QString suggested, QString folder,
                                  std::chrono::milliseconds limit)
{
    const QUrl url(link, QUrl::StrictMode);
    // A relative link such as "files/cv.pdf" can be a valid QUrl, so a scheme is asked for as
    // well.
    if (!url.isValid() || url.scheme().isEmpty())
        throw std::runtime_error("Invalid URL");
    QNetworkRequest request(url);
    // The deleter hands the reply to the event loop, because Qt forbids deleting it directly while
    // its finished signal is being handled. It runs on the throwing paths as well.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(network.get(request),
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    auto waiting = replyFinished(reply.get(), limit);
    if (!co_await std::move(waiting)) {
        reply->abort();
        throw std::runtime_error("The download took too long");
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A status of 0 means no HTTP answer came, so the network's own error text is used. A 404 sets
    // error() as well, but its status is not 0, so it falls to the message with the code below.
    if (reply->error() != QNetworkReply::NoError && status == 0)
        throw std::runtime_error(reply->errorString().toStdString());
    if (status < 200 || status > 299)
        throw std::runtime_error("Failed to download file (Status code: " + std::to_string(status) + ")");
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty())
        throw std::runtime_error("Downloaded file is empty");
    QDir().mkpath(folder);
    // The name is chosen after the body has arrived, so a failed request leaves neither a folder
    // nor a file behind.
    const QString path = uniqueFilePath(folder, resolveDownloadFileName(suggested, link));
    // Written whole or not at all.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit. If a step fails, the
    // destructor drops the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
    co_return path;
}

}   // namespace biolink
