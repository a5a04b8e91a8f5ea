#pragma once

// The real Socket.IO server of the push tests (push_server.py, on Debian's
// python3-socketio), run as a child process on 127.0.0.1, with blocking
// helpers over its control API.

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace pushtest {

using Json = nlohmann::ordered_json;

class PushServer {
public:
    ~PushServer() { stop(); }

    // Starts the server (a free port when 0) and waits until it listens.
    bool start(quint16 port = 0)
    {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->start(QStringLiteral(TABLORIX_PYTHON3),
                         {QStringLiteral(PUSH_SERVER_SCRIPT), QStringLiteral("--port"), QString::number(port),
                          QStringLiteral("--ping-interval"), QStringLiteral("0.5")});
        if (!m_process->waitForStarted(10000)) {
            m_error = m_process->errorString();
            return false;
        }
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (!out.contains('\n') && waited.elapsed() < 30000) {
            if (!m_process->waitForReadyRead(500) && m_process->state() != QProcess::Running)
                break;
            out += m_process->readAllStandardOutput();
        }
        const QList<QByteArray> words = out.trimmed().split(' ');
        if (words.size() != 2 || words.first() != "listening") {
            m_error = QString::fromUtf8(out + m_process->readAllStandardError());
            return false;
        }
        m_port = quint16(words.last().toUInt());
        return m_port != 0;
    }

    void stop()
    {
        if (!m_process)
            return;
        m_process->kill();
        m_process->waitForFinished(10000);
        m_process.reset();
    }

    // Stops and starts again on the same port.
    bool restart()
    {
        const quint16 port = m_port;
        stop();
        return start(port);
    }

    quint16 port() const { return m_port; }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    QString error() const { return m_error; }

    // What the server has recorded: {"connections", "events", "disconnects"}.
    Json log() { return request("GET", QStringLiteral("/control/log"), Json()).value_or(Json::object()); }

    // Makes the server emit `event` with its arguments (a list) to every
    // client, or to those whose handshake query carried `shopId`.
    bool emitEvent(const QString &event, const Json &args, const QString &shopId = QString())
    {
        Json body = {{"event", event.toStdString()}, {"args", args}};
        if (!shopId.isEmpty())
            body["shopId"] = shopId.toStdString();
        return request("POST", QStringLiteral("/control/emit"), body).has_value();
    }
    // Sends a raw Socket.IO payload (an Engine.IO message "4" + data).
    bool sendRaw(const QString &data)
    {
        return request("POST", QStringLiteral("/control/raw"), Json{{"data", data.toStdString()}}).has_value();
    }
    bool kick() { return request("POST", QStringLiteral("/control/kick"), Json::object()).has_value(); }

    // The events named `name` that the server received.
    QList<Json> eventsNamed(const QString &name)
    {
        QList<Json> found;
        for (const Json &event : log().value("events", Json::array()))
            if (event.value("event", std::string()) == name.toStdString())
                found.append(event);
        return found;
    }
    int connectionCount() { return int(log().value("connections", Json::array()).size()); }

private:
    std::optional<Json> request(const QByteArray &method, const QString &path, const Json &body)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(url().toString() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *reply =
            method == "GET" ? manager.get(request) : manager.post(request, QByteArray::fromStdString(body.dump()));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray bytes = reply->isFinished() ? reply->readAll() : QByteArray();
        const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
        reply->abort();
        reply->deleteLater();
        if (!ok)
            return std::nullopt;
        Json parsed = Json::parse(bytes.toStdString(), nullptr, false);
        if (parsed.is_discarded())
            return std::nullopt;
        return parsed;
    }

    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
};

}   // namespace pushtest
