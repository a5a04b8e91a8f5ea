/*
 * Fetches the installer over HTTP and puts it under a free name in the chosen folder.
 * downloadUpdate() creates a temporary file there, lets drainInto() append bytes as they arrive,
 * and asks replyProblem() to judge the finished reply. Only a reply without a problem is flushed
 * and renamed by moveIntoPlace(). A Transfer shared by these steps counts the bytes, and each
 * failure comes back as text in the Result rather than as an exception.
 */
#include "core/update_checker/update_download_service.h"

#include "core/network/api_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <memory>

namespace {

// The progress of one body on its way into the temporary file.
struct Transfer {
    // Counts only bytes the file accepted, for comparison with the announced Content-Length.
    qint64 received = 0;
    // Empty until a write fails; once set, drainInto() writes nothing more.
    QString writeError;
};

QNetworkRequest installerRequest(const ApiClient &client)
{
    const ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/windows-pos/tablorix-pos.exe"));
    QNetworkRequest networkRequest(client.urlFor(request));
    // A redirect then arrives as a finished 3xx reply, which replyProblem() reports with its
    // status.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The body's length must be the length on the wire, so that a cut-off
    // transfer is told from a complete one.
    networkRequest.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    return networkRequest;
}

// QTemporaryFile replaces the XXXXXX with characters that make the name unique. The file lies in
// the target folder itself, so the final move is a rename within one folder.
QString partTemplate(const QString &folder)
{
    return folder + QStringLiteral("/.") + QLatin1String(UpdateDownloadService::kBaseName)
           + QStringLiteral("-XXXXXX.part");
}

// Gives the enum's own key, such as "ConnectionRefusedError"; a code without a key becomes
// "network error <number>".
QString networkErrorName(QNetworkReply::NetworkError code)
{
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
    return name ? QString::fromLatin1(name) : QStringLiteral("network error %1").arg(int(code));
}

// Moves what has arrived into the file; the first failed write ends the transfer.
void drainInto(QNetworkReply &source, QTemporaryFile &sink, Transfer &transfer)
{
    const QByteArray chunk = source.readAll();
    if (chunk.isEmpty() || !transfer.writeError.isEmpty())
        return;
    if (sink.write(chunk) != chunk.size()) {
        // The error must be recorded before abort(): aborting can emit signals that lead back into
        // this function, and the recorded error makes that inner call return at once.
        transfer.writeError = sink.errorString();
        source.abort();
        return;
    }
    transfer.received += chunk.size();
}

UpdateDownloadService::Result failure(const QString &why)
{
    return UpdateDownloadService::Result{std::nullopt, why};
}

// What is wrong with the finished reply, or an empty text when the whole
// body arrived and is in the file.
QString replyProblem(const QNetworkReply &reply, const Transfer &transfer, const QString &describedUrl)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer came, so only the network error can explain it. With a
    // status, the checks below name the status first: a 404 also sets a network error, but "status
    // 404" says more.
    if (reply.error() != QNetworkReply::NoError && !status.isValid())
        return networkErrorName(reply.error()) + QStringLiteral(": ") + describedUrl;
    const int code = status.toInt();
    if (code >= 300 && code < 400)
        return QStringLiteral("redirect (status %1) not followed: ").arg(code) + describedUrl;
    if (code != 200)
        return QStringLiteral("status %1: ").arg(code) + describedUrl;
    // Reached with status 200, when the connection failed after the headers had arrived.
    if (reply.error() != QNetworkReply::NoError)
        return networkErrorName(reply.error()) + QStringLiteral(": ") + describedUrl;
    if (!transfer.writeError.isEmpty())
        return QStringLiteral("cannot write the installer: ") + transfer.writeError;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    // With 1000 bytes announced and 600 written, the text reads "cut off after 600 of 1000 bytes".
    // A reply without a Content-Length skips this comparison.
    if (length.isValid() && length.toLongLong() != transfer.received)
        return QStringLiteral("cut off after %1 of %2 bytes: ").arg(transfer.received).arg(length.toLongLong())
               + describedUrl;
    return {};
}

// Moves the finished temporary file to the first free installer name. A name
// taken between the choice and the move is passed over for the next one.
std::optional<QString> moveIntoPlace(QTemporaryFile &part, const QString &folder, QString *error)
{
    const QString from = part.fileName();
    part.close();
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString target = UpdateDownloadService::freeInstallerPath(folder);
        // QFile::rename() does not overwrite an existing file, so a name taken in the meantime
        // makes it fail rather than destroy that file.
        if (QFile::rename(from, target))
            return target;
        // The target is still free, so the move failed for another reason, and trying another name
        // would not help.
        if (!QFileInfo::exists(target))
            break;
    }
    *error = QStringLiteral("cannot move the installer into place in ") + folder;
    return std::nullopt;
}

}   // namespace

UpdateDownloadService::UpdateDownloadService(ApiClient &client, QString folder)
    : m_client(client), m_folder(std::move(folder))
{
}

QString UpdateDownloadService::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString UpdateDownloadService::freeInstallerPath(const QString &folder)
{
    const QString base = QLatin1String(kBaseName);
    const QString extension = QLatin1String(kExtension);
    QString path = folder + QLatin1Char('/') + base + QLatin1Char('.') + extension;
    // If both tablorix-pos.exe and tablorix-pos(1).exe exist, the loop stops at
    // tablorix-pos(2).exe. The name is free only at this moment; nothing reserves it.
    for (int counter = 1; QFileInfo::exists(path); ++counter)
        path = folder + QLatin1Char('/') + base + QStringLiteral("(%1).").arg(counter) + extension;
    return path;
}

QCoro::Task<UpdateDownloadService::Result> UpdateDownloadService::downloadUpdate()
{
    // Cleared first, so that a failed call does not leave an earlier file in file().
    m_file.reset();
    const QString folder = m_folder.isEmpty() ? documentsFolder() : m_folder;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        co_return failure(QString::fromLatin1("no documents folder to save the installer in"));

    // Removed with this object unless it was moved into place.
    const auto part = std::make_unique<QTemporaryFile>(partTemplate(folder));
    if (!part->open())
        co_return failure(QString::fromLatin1("cannot create a file in ") + folder + QString::fromLatin1(": ")
                          + part->errorString());

    const QNetworkRequest request = installerRequest(m_client);
    const QString described = ApiClient::describe(QByteArrayLiteral("GET"), request.url());
    // The coroutine may resume from within the reply's own finished signal, where deleting the
    // reply directly is not allowed; deleteLater() waits for the event loop.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(m_manager.get(request),
                                                                          [](QNetworkReply *r) { r->deleteLater(); });
    const auto transfer = std::make_shared<Transfer>();
    QTemporaryFile *sink = part.get();
    QNetworkReply *source = reply.get();
    // The temporary file is the connection's context object, so destroying it also cuts the
    // connection. The reply outlives it until its deferred deletion, and a late readyRead must not
    // reach a dead file.
    QObject::connect(source, &QNetworkReply::readyRead, sink,
                     [source, sink, transfer] { drainInto(*source, *sink, *transfer); });

    auto waiting = qCoro(source).waitForFinished();
    co_await std::move(waiting);
    // Takes whatever is still buffered in the reply, so that the byte count is final before
    // replyProblem() compares it.
    drainInto(*source, *sink, *transfer);

    QString problem = replyProblem(*source, *transfer, described);
    // Writes are buffered, so a full disk may show only here; the flush has to succeed before the
    // file gets its final name.
    if (problem.isEmpty() && !part->flush())
        problem = QString::fromLatin1("cannot write the installer: ") + part->errorString();
    if (!problem.isEmpty())
        co_return failure(problem);

    std::optional<QString> saved = moveIntoPlace(*part, folder, &problem);
    if (!saved)
        co_return failure(problem);
    m_file = saved;
    co_return Result{saved, QString()};
}
