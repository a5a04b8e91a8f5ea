#pragma once

// Copies of the real program driven through their test command channel, and
// the network link between a terminal and its main device that a test can
// cut: for the tests and the bench that run the program as processes.
#include "core/utils/app_clock.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "support/program_process.h"
#include "support/socket_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

namespace testsupport {

using jsonutil::Json;

// Each wait for a condition; the program's start alone takes seconds on a
// loaded machine.
constexpr int kProgramLimitMs = 60000;
const QString kMainIp = QStringLiteral("127.0.0.1");
const QString kTerminalIp = QStringLiteral("127.0.0.2");
// Where the terminal reaches its main device through the link the test cuts.
const QString kRelayIp = QStringLiteral("127.0.0.3");

// The network between the terminal and its main device: the terminal
// connects to kRelayIp, and each connection is passed on to the main device
// from the terminal's own address. Cut, every connection drops at both ends
// and new ones are refused, while both programs run on; restored, the
// terminal gets through again.
class Link : public QObject {
public:
    bool open(quint16 port)
    {
        m_port = port;
        connect(&m_server, &QTcpServer::newConnection, this, &Link::passOn, Qt::UniqueConnection);
        return m_server.listen(QHostAddress(kRelayIp), m_port);
    }
    void cut()
    {
        m_server.close();
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets)) {
            if (socket) {
                socket->abort();
                socket->deleteLater();
            }
        }
        m_sockets.clear();
    }
    bool restore() { return m_server.listen(QHostAddress(kRelayIp), m_port); }
    // Silenced, nothing goes through and no new connection is taken, yet
    // both ends' connections stay open: a pulled cable, of which no reset
    // tells either end. What was written waits in the link and goes on once
    // it speaks again, as the peers' own resending would bring it.
    void silence()
    {
        m_server.close();
        m_silent = true;
    }
    bool speak()
    {
        m_silent = false;
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets))
            if (socket && socket->bytesAvailable() > 0)
                QMetaObject::invokeMethod(socket, &QTcpSocket::readyRead, Qt::QueuedConnection);
        return restore();
    }

private:
    void passOn()
    {
        while (QTcpSocket *inner = m_server.nextPendingConnection()) {
            inner->setParent(this);
            auto *outer = new QTcpSocket(this);
            outer->bind(QHostAddress(kTerminalIp));
            pipe(inner, outer);
            pipe(outer, inner);
            m_sockets << inner << outer;
            outer->connectToHost(QHostAddress(kMainIp), m_port);
        }
    }
    // Bytes go on once the far end is connected, unless the link is silent;
    // an end closed closes the other.
    void pipe(QTcpSocket *from, QTcpSocket *to)
    {
        const auto move = [this, from, to] {
            if (!m_silent && to->state() == QAbstractSocket::ConnectedState)
                to->write(from->readAll());
        };
        connect(from, &QTcpSocket::readyRead, to, move);
        connect(to, &QTcpSocket::connected, from, move);
        connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
        connect(from, &QTcpSocket::errorOccurred, to, [to] { to->abort(); });
    }

    QTcpServer m_server;
    quint16 m_port = 0;
    bool m_silent = false;
    QList<QPointer<QTcpSocket>> m_sockets;
};

// One copy of the program and its command channel; killed when it goes.
class Program {
public:
    Program(QString name, QString syncIp) : m_name(std::move(name)), m_syncIp(std::move(syncIp)) {}
    ~Program()
    {
        m_socket.abort();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // `printer` ("127.0.0.1:port"), when given, is the demo's bill and kitchen printer.
    bool start(quint16 syncPort, const QString &backEnd, const QString &push, const QString &printer = QString())
    {
        if (!m_home.isValid())
            return false;
        const QDir home(m_home.path());
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        if (!home.mkpath(QStringLiteral("runtime")) || !home.mkpath(QStringLiteral("Documents"))
            || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        m_controlPath = home.filePath(QStringLiteral("control"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.filePath(QStringLiteral("Documents")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("TABLORIX_PREFS_FILE"), home.filePath(QStringLiteral("prefs.json")));
        // The copy's clock starts where this process's reads now, a little
        // ahead (more than its own start takes), not at the fixed start it
        // would read at its own later
        // start: the stand-ins here stamp what they get with this clock, and
        // a report up to the program's "now" must not miss what was just
        // uploaded.
        env.insert(QStringLiteral("TABLORIX_CLOCK_START"),
                   appclock::now().addSecs(5).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        for (const char *name : {"TABLORIX_API_URL", "TABLORIX_ADMIN_URL", "TABLORIX_WEB_URL"})
            env.insert(QString::fromLatin1(name), backEnd);
        for (const char *name : {"TABLORIX_PUSH_ORDER_URL", "TABLORIX_PUSH_KDS_URL"})
            env.insert(QString::fromLatin1(name), push);
        env.remove(QStringLiteral("TABLORIX_DEMO_PRINTER"));
        if (!printer.isEmpty())
            env.insert(QStringLiteral("TABLORIX_DEMO_PRINTER"), printer);
        env.insert(QStringLiteral("TABLORIX_TEST_CONTROL"), m_controlPath);
        // A device of its own, as on a machine of its own.
        env.insert(QStringLiteral("TABLORIX_TEST_MACHINE_ID"),
                   QStringLiteral("test-") + m_name.simplified().replace(u' ', u'-'));
        env.insert(QStringLiteral("TABLORIX_TEST_SYNC"), m_syncIp + QLatin1Char(':') + QString::number(syncPort));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(home.filePath(QStringLiteral("output.txt")));
        m_process.start(testsupport::channelProgramPath(), {});
        // The channel opens early in the start; the socket is retried until then.
        return QTest::qWaitFor(
                   [this] {
                       if (m_process.state() == QProcess::NotRunning)
                           return true;
                       if (m_socket.state() == QLocalSocket::UnconnectedState)
                           m_socket.connectToServer(m_controlPath);
                       return m_socket.state() == QLocalSocket::ConnectedState;
                   },
                   kProgramLimitMs)
               && m_socket.state() == QLocalSocket::ConnectedState;
    }

    // The reply's body; none when the program did not answer in time or
    // refused (why is kept for the failure message).
    std::optional<Json> call(const QString &command, Json request = Json::object())
    {
        request["id"] = ++m_lastId;
        request["command"] = jsonutil::toStd(command);
        m_socket.write(jsonutil::dumpBytes(request) + '\n');
        std::optional<Json> reply;
        const bool answered = QTest::qWaitFor(
            [&] {
                while (!reply && m_socket.canReadLine()) {
                    const std::optional<Json> line = jsonutil::parse(m_socket.readLine());
                    if (line && line->is_object() && line->value("id", Json()) == Json(m_lastId))
                        reply = *line;
                }
                return reply.has_value() || m_socket.state() != QLocalSocket::ConnectedState;
            },
            kProgramLimitMs);
        if (!answered || !reply) {
            m_failure = command + QStringLiteral(": no answer");
            return std::nullopt;
        }
        if (!textform::flag(*reply, "ok")) {
            m_failure = command + QStringLiteral(": ") + textform::text(*reply, "error");
            return std::nullopt;
        }
        return reply;
    }

    bool ok(const QString &command, Json request = Json::object())
    {
        return call(command, std::move(request)).has_value();
    }

    // Asks again and again until the reply passes; the last reply is kept.
    bool until(const QString &command, const std::function<bool(const Json &)> &passes, Json request = Json::object())
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kProgramLimitMs) {
            const std::optional<Json> reply = call(command, request);
            if (!reply)
                return false;
            m_last = *reply;
            if (passes(*reply))
                return true;
            QTest::qWait(100);
        }
        m_failure = command + QStringLiteral(" never passed: ") + jsonutil::dump(m_last);
        return false;
    }

    const Json &last() const { return m_last; }
    qint64 pid() const { return m_process.processId(); }

    // What went wrong, with the end of the program's output.
    QByteArray why() const
    {
        QFile output(QDir(m_home.path()).filePath(QStringLiteral("output.txt")));
        QByteArray tail;
        if (output.open(QIODevice::ReadOnly))
            tail = output.readAll().right(3000);
        return (m_name + QStringLiteral(" ") + m_failure).toUtf8() + "\n--- output ---\n" + tail;
    }

private:
    QString m_name;
    QString m_syncIp;
    // Holds the runtime folder and the command channel's socket.
    QTemporaryDir m_home{testsupport::socketDirTemplate()};
    QString m_controlPath;
    QProcess m_process;
    QLocalSocket m_socket;
    qint64 m_lastId = 0;
    Json m_last;
    QString m_failure;
};

}   // namespace testsupport
