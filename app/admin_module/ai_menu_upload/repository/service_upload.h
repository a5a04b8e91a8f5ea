#pragma once

#include "core/utils/interval_timer.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>

class ApiSettings;
class QHttpMultiPart;
class QNetworkAccessManager;

// Multipart uploads to the outside services (the menu scanner, the photo
// enhancer), which the server client does not send: the form, the service's
// request and the time-limited wait for its reply.
namespace serviceupload {

// How an upload ended.
struct Reply {
    enum class End { Answered, NoConnection, TimedOut };
    End end = End::NoConnection;
    int status = 0;   // when answered
    QByteArray body;
};

// Waits of an upload; zero waits without a limit.
struct Limits {
    std::chrono::milliseconds head{0};   // sending the request and reading the reply's head
    std::chrono::milliseconds body{0};   // then reading the rest of the reply
};

// The request to `path` of the outside service `service` (its address from
// the settings), its key, when one is set, as the "X-API-Key" header.
QNetworkRequest serviceRequest(const ApiSettings &settings, const QString &service, const QString &path,
                               const QUrlQuery &query = {});

// A new form/data body.
std::unique_ptr<QHttpMultiPart> newForm();
void addTextPart(QHttpMultiPart &form, const QString &field, const QString &value);
// The file streamed from disk under the last segment of its path, as
// `contentType`; false when it cannot be opened.
bool addFilePart(QHttpMultiPart &form, const QString &field, const QString &path,
                 const QByteArray &contentType = QByteArrayLiteral("application/octet-stream"));

using Progress = std::function<void(qint64 sent, qint64 total)>;

// Posts the form and waits within `limits`; a wait that runs out aborts the
// request. Log lines name the method, host and path only, never the query
// or the key.
QCoro::Task<Reply> postForm(QNetworkAccessManager &manager, QNetworkRequest request,
                            std::unique_ptr<QHttpMultiPart> form, Limits limits, IntervalTimerFactory timers = {},
                            Progress progress = {});

// What a file holds, told by its content.
enum class Content { Png, Jpeg, Pdf, OtherImage, Other, Unreadable };
Content contentOf(const QString &path);

}   // namespace serviceupload
