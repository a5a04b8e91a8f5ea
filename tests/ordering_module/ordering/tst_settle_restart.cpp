// A counter killed right after a settlement returns: on restart the past
// order is there once, unsynced, and is uploaded once.

#include "support/fake_http_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::CannedReply;

namespace {

const QString kSync = QStringLiteral("/api/TablorixWD/SyncPosOrder");

QString workerPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("settle_worker"));
}

// The event loop keeps running, so the fake back end answers meanwhile.
QByteArray lineStartingWith(QProcess &process, const QByteArray &prefix)
{
    QByteArray found;
    // A time-out leaves `found` empty, which the caller checks.
    (void)QTest::qWaitFor(
        [&] {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                if (line.startsWith(prefix)) {
                    found = line;
                    return true;
                }
            }
            return process.state() == QProcess::NotRunning;
        },
        60000);
    return found;
}

}   // namespace

class TestSettleRestart : public QObject {
    Q_OBJECT

private slots:
    void killedAfterSettle();
};

void TestSettleRestart::killedAfterSettle()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    server.reply("POST", kSync, CannedReply::json("{\"message\":\"Your order is being placed!\"}"));
    QTemporaryDir dir;
    QProcess::ProcessChannelMode mode = QProcess::SeparateChannels;

    QProcess counter;
    counter.setProcessChannelMode(mode);
    // No back end during the settlement: the upload fails and the order stays unsynced.
    counter.start(workerPath(), {QStringLiteral("settle"), dir.path(), QStringLiteral("http://127.0.0.1:1")});
    QCOMPARE(lineStartingWith(counter, "SETTLED"), QByteArray("SETTLED T3-001"));
    counter.kill();   // SIGKILL
    QVERIFY(counter.waitForFinished(10000));
    QCOMPARE(counter.exitStatus(), QProcess::CrashExit);

    QProcess restarted;
    restarted.start(workerPath(), {QStringLiteral("sync"), dir.path(), server.baseUrl()});
    QCOMPARE(lineStartingWith(restarted, "UNSYNCED"), QByteArray("UNSYNCED 1"));
    QCOMPARE(lineStartingWith(restarted, "DONE"), QByteArray("DONE 0"));
    QTRY_COMPARE(restarted.state(), QProcess::NotRunning);
    QCOMPARE(server.requestsTo(kSync).size(), 1);
    QVERIFY(server.requestsTo(kSync).first().body.contains("T3-001"));

    QProcess again;
    again.start(workerPath(), {QStringLiteral("sync"), dir.path(), server.baseUrl()});
    QCOMPARE(lineStartingWith(again, "UNSYNCED"), QByteArray("UNSYNCED 0"));
    QTRY_COMPARE(again.state(), QProcess::NotRunning);
    QCOMPARE(server.requestsTo(kSync).size(), 1);
}

QTEST_MAIN(TestSettleRestart)
#include "tst_settle_restart.moc"
