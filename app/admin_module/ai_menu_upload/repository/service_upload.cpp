/*
 * Sends a multipart form to an outside HTTP service and waits for the answer in two separately
 * limited steps, first the reply's head, then the rest. Callers build the request, fill a form
 * with parts and hand both to the posting coroutine, which returns how the upload ended as a plain
 * value. Ownership runs in a chain: an opened file belongs to the form, the form to the reply, and
 * the reply is deleted once its result is read.
 */
#include "admin_module/ai_menu_upload/repository/service_upload.h"

#include "core/network/api_client.h"
#include "core/network/api_settings.h"
#include "core/network/form_body.h"
#include "core/utils/completion_token.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace serviceupload {

namespace {

enum class Stage { Head, Whole };

// A finished reply satisfies both stages, even one that failed before any status arrived, so a
// refused connection ends the head wait at once instead of at its limit.
bool stageReached(const QNetworkReply &reply, Stage stage)
{
    return reply.isFinished()
           || (stage == Stage::Head && reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
}

// Waits until the reply reaches `stage` or `limit` runs out; true when it
// reached it. Resumes from the event loop, never inside the reply's signal.
// A reply destroyed meanwhile (its manager gone) never resumes the caller.
QCoro::Task<bool> replyReached(QPointer<QNetworkReply> reply, Stage stage, std::chrono::milliseconds limit,
                               IntervalTimerFactory timers)
{
    if (!reply)
        co_return false;
    // The reply may have got this far before the signals below are connected, and they would not
    // fire again for it.
    if (stageReached(*reply, stage))
        co_return true;
    asyncutil::CompletionToken token;
    auto reached = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    // Receiver of every connection below; it dies with this coroutine's frame, which disconnects
    // them all.
    QObject context;
    // The first call wins: a timer firing just after the reply finished finds ended already set
    // and changes nothing.
    const auto end = [token, reached, ended, &context](bool came) {
        if (*ended)
            return;
        *ended = true;
        *reached = came;
        QTimer::singleShot(0, &context, [token]() mutable { token.complete(); });
    };
    const auto check = [reply, stage, end] {
        if (reply && stageReached(*reply, stage))
            end(true);
    };
    QObject::connect(reply, &QNetworkReply::finished, &context, check);
    if (stage == Stage::Head)
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &context, check);
    std::unique_ptr<IntervalTimer> timer;
    if (limit > std::chrono::milliseconds::zero()) {
        timer = timers ? timers() : makeIntervalTimer();
        QObject::connect(timer.get(), &IntervalTimer::fired, &context, [end] { end(false); });
        timer->start(limit, false);
    }
    QObject::connect(reply, &QObject::destroyed, &context, [ended, timer = timer.get()] {
        *ended = true;
        if (timer)
            timer->stop();
    });
    co_await token;
    co_return *reached;
}

// Only the number goes to the log: Qt's own error text can spell out the full URL with its query.
QString networkErrorText(QNetworkReply::NetworkError code)
{
    return QStringLiteral("network error %1").arg(int(code));
}

}   // namespace

QNetworkRequest serviceRequest(const ApiSettings &settings, const QString &service, const QString &path,
                               const QUrlQuery &query)
{
    const ApiSettings::Service found = settings.service(service);
    QUrl url = found.url;
    QString base = url.path();
    // A base path of "/v1/" and a path of "/upload-menu" join to "/v1/upload-menu", without a
    // double slash.
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    url.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded));
    QNetworkRequest request(url);
    if (!found.key.isEmpty())
        request.setRawHeader(QByteArrayLiteral("X-API-Key"), found.key.toUtf8());
    return request;
}

std::unique_ptr<QHttpMultiPart> newForm()
{
    return std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
}

void addTextPart(QHttpMultiPart &form, const QString &field, const QString &value)
{
    QHttpPart part;
    part.setRawHeader(QByteArrayLiteral("Content-Disposition"), "form-data; name=" + quotedFormName(field));
    part.setBody(value.toUtf8());
    form.append(part);
}

bool addFilePart(QHttpMultiPart &form, const QString &field, const QString &path, const QByteArray &contentType)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    QHttpPart part;
    part.setRawHeader(QByteArrayLiteral("Content-Disposition"),
                      "form-data; name=" + quotedFormName(field)
                          + "; filename=" + quotedFormName(QFileInfo(path).fileName()));
    part.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    part.setBodyDevice(file.get());
    // The part only borrows the device and Qt reads it while sending, so the file has to live as
    // long as the form.
    file.release()->setParent(&form);
    form.append(part);
    return true;
}

QCoro::Task<Reply> postForm(QNetworkAccessManager &manager, QNetworkRequest request,
                            std::unique_ptr<QHttpMultiPart> form, Limits limits, IntervalTimerFactory timers,
                            Progress progress)
{
    const QString subject = ApiClient::describe(QByteArrayLiteral("POST"), request.url());
    QPointer<QNetworkReply> reply = manager.post(request, form.get());
    // Qt reads the form during the transfer without owning it; as the reply's child it lives until
    // the reply goes.
    form.release()->setParent(reply);
    if (progress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, progress);

    auto heading = replyReached(reply, Stage::Head, limits.head, timers);
    bool reached = co_await std::move(heading);
    // A short answer may already be complete when its head is noticed. Otherwise the body gets a
    // fresh limit of its own, so limits of 360 s and 360 s allow up to 720 s in all.
    if (reached && reply && !reply->isFinished()) {
        auto reading = replyReached(reply, Stage::Whole, limits.body, timers);
        reached = co_await std::move(reading);
    }
    // The reply can still vanish between the end of a wait and this resumption; the default result
    // then says NoConnection.
    if (!reply)
        co_return Reply{};
    // Deletion waits for the event loop, so the reads below still find the reply alive.
    reply->deleteLater();
    if (!reached) {
        reply->abort();
        qDebug().noquote() << "upload: time-out:" << subject;
        co_return Reply{Reply::End::TimedOut, 0, {}};
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer arrived. An error status such as 500 is valid here and
    // counts as Answered, for the caller to judge.
    if (!status.isValid()) {
        const QNetworkReply::NetworkError code = reply->error();
        qDebug().noquote() << "upload:" << networkErrorText(code) << subject;
        const bool slow = code == QNetworkReply::TimeoutError || code == QNetworkReply::OperationCanceledError;
        co_return Reply{slow ? Reply::End::TimedOut : Reply::End::NoConnection, 0, {}};
    }
    co_return Reply{Reply::End::Answered, status.toInt(), reply->readAll()};
}

Content contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Content::Unreadable;
    // peek leaves the read position at zero, so the image reader below starts from the first byte.
    if (file.peek(5) == QByteArrayLiteral("%PDF-"))
        return Content::Pdf;
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return Content::Other;
    const QByteArray format = reader.format();
    if (format == "png")
        return Content::Png;
    if (format == "jpeg" || format == "jpg")
        return Content::Jpeg;
    return Content::OtherImage;
}

}   // namespace serviceupload
