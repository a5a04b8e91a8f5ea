/*
 * Answers HTTP requests on the loopback from a table of prepared replies and keeps a record of
 * each request. Tests fill the table through reply() or replySequence(); the handler set in
 * start() records the request, announces it, looks up its route and then writes the reply at once,
 * after a delay, on releaseHeld(), or not at all. Unsent replies live in m_held or under
 * m_pending, which keeps their connections open.
 */
#include "support/fake_http_server.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTimer>

#include <utility>

namespace testsupport {

namespace {
QString routeKey(const QByteArray &method, const QString &path)
{
    // The method is upper-cased but the path is matched exactly: "get" with "/orders" gives "GET
    // /orders".
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}
}   // namespace

struct FakeHttpServer::Held {
    std::shared_ptr<QHttpServerResponder> responder;
    CannedReply reply;
};

int FakeHttpServer::releaseHeld()
{
    // The list is emptied before anything is written, so no reply goes out twice and a second call
    // returns 0.
    const QList<std::shared_ptr<Held>> held = std::exchange(m_held, {});
    for (const std::shared_ptr<Held> &h : held)
        h->responder->write(h->reply.body, h->reply.contentType,
                            static_cast<QHttpServerResponder::StatusCode>(h->reply.status));
    return int(held.size());
}

FakeHttpServer::FakeHttpServer(QObject *parent) : QObject(parent), m_server(std::make_unique<QHttpServer>()) {}

// Defined here because destroying the unique_ptr needs the full QHttpServer type, which the header
// only declares.
FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::start()
{
    // No route is registered with QHttpServer itself, so every request ends up in this handler.
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        RecordedRequest recorded;
        recorded.method = methodName(request.method());
        recorded.path = request.url().path();
        recorded.query = request.query();
        for (const auto &header : request.headers())
            recorded.headers.insert(header.first.toLower(), header.second);
        recorded.body = request.body();
        m_requests.append(recorded);
        // Emitted before the route lookup, so a directly connected slot can still set the reply to
        // this very request.
        emit requestReceived(recorded.path);

        auto route = m_routes.find(routeKey(recorded.method, recorded.path));
        if (route == m_routes.end() || route->isEmpty()) {
            responder.write(QByteArray(R"({"message":"no such route"})"), "application/json",
                            QHttpServerResponder::StatusCode::NotFound);
            return;
        }
        // With replies A and B, the first call takes A off the list; B then stays and answers all
        // later calls.
        const CannedReply canned = route->size() > 1 ? route->takeFirst() : route->first();
        auto status = static_cast<QHttpServerResponder::StatusCode>(canned.status);
        if (!canned.never && !canned.held && canned.delay.count() == 0) {
            responder.write(canned.body, canned.contentType, status);
            return;
        }
        // Keep the responder (and its connection) until the delay is over.
        auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
        // `held` wins over `never`, and both win over `delay`.
        if (canned.held) {
            m_held.append(std::make_shared<Held>(Held{held, canned}));
            return;
        }
        if (canned.never) {
            // The connection's lambda owns the responder, so it lives until m_pending deletes the
            // keeper.
            auto *keeper = new QObject(&m_pending);
            connect(keeper, &QObject::destroyed, [held] {});
            return;
        }
        // With m_pending as context, the timer does not fire once the server object is gone.
        QTimer::singleShot(canned.delay, &m_pending,
                           [held, canned, status] { held->write(canned.body, canned.contentType, status); });
    });
    // Port 0 lets the system pick a free one.
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString FakeHttpServer::closedBaseUrl()
{
    // `gone` closes its port on return, after the address has been built.
    FakeHttpServer gone;
    return gone.start() ? gone.baseUrl() : QStringLiteral("http://127.0.0.1:9");
}

void FakeHttpServer::reply(const QByteArray &method, const QString &path, CannedReply canned)
{
    // Replaces whatever was left of an earlier reply or sequence for this route.
    m_routes[routeKey(method, path)] = {std::move(canned)};
}

void FakeHttpServer::replySequence(const QByteArray &method, const QString &path, QList<CannedReply> replies)
{
    m_routes[routeKey(method, path)] = std::move(replies);
}

QList<RecordedRequest> FakeHttpServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &r : m_requests) {
        if (r.path == path)
            matching.append(r);
    }
    return matching;
}

}   // namespace testsupport
