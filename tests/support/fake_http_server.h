#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <memory>

class QHttpServer;

namespace testsupport {

// A canned reply of the fake back end.
struct CannedReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    // Hold the reply this long (0: at once); `never` keeps the request open
    // until the server goes, for time-out tests.
    std::chrono::milliseconds delay{0};
    bool never = false;
    // Held until releaseHeld(): a back end that answers when the test says.
    bool held = false;

    static CannedReply json(const QByteArray &body, int status = 200) { return CannedReply{status, body}; }
};

// What the fake received.
struct RecordedRequest {
    QByteArray method;   // "GET", "POST", ...
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;   // names in lower case
    QByteArray body;
};

// An HTTP server on a free 127.0.0.1 port answering canned replies by method
// and path, and recording every request. Unknown routes answer 404.
class FakeHttpServer : public QObject {
    Q_OBJECT

public:
    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    // False when no port could be had.
    bool start();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    // The address of a port that was just free and is closed again: a
    // request there finds no server (a terminal without a connection).
    static QString closedBaseUrl();

    // Replies in order for repeated calls; the last one stays.
    void reply(const QByteArray &method, const QString &path, CannedReply canned);
    void replySequence(const QByteArray &method, const QString &path, QList<CannedReply> replies);

    // Sends every held reply, oldest first; gives how many there were.
    int releaseHeld();
    int heldCount() const { return int(m_held.size()); }

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const QString &path);

private:
    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QMap<QString, QList<CannedReply>> m_routes;   // "METHOD path"
    QList<RecordedRequest> m_requests;
    // Holds replies that are not sent yet, so their connections stay open.
    QObject m_pending;
    struct Held;
    QList<std::shared_ptr<Held>> m_held;
};

}   // namespace testsupport
