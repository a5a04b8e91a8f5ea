// The single-instance mark and the hand-off to the running copy.
#include "startup/single_instance_guard.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

// Checks the guard from both sides inside one process: several guards with the same name compete
// for the mark, and a plain local server plays the running copy that receives the hand-off. Each
// test takes a fresh name, so the tests cannot disturb one another.
class TestSingleInstanceGuard : public QObject {
    Q_OBJECT

private slots:
    void onlyOneHolderAtATime();
    void handOffAnnouncesToTheRunningCopy();
    void handOffWithoutARunningCopyReportsFalse();
};

namespace {
QString uniqueName()
{
    // The Id128 form has no braces or dashes, so the name is "g" and eight hex digits.
    return QStringLiteral("g") + QUuid::createUuid().toString(QUuid::Id128).left(8);
}
}   // namespace

void TestSingleInstanceGuard::onlyOneHolderAtATime()
{
    const QString name = uniqueName();
    auto first = SingleInstanceGuard::create(name);
    QVERIFY(first->tryAcquireMutex());
    auto second = SingleInstanceGuard::create(name);
    QVERIFY(!second->tryAcquireMutex());
    // The second guard is still alive here, so its refused attempt must not keep the mark from the
    // third.
    first.reset();   // the process that held it is gone
    auto third = SingleInstanceGuard::create(name);
    QVERIFY(third->tryAcquireMutex());
}

void TestSingleInstanceGuard::handOffAnnouncesToTheRunningCopy()
{
    const QString name = uniqueName();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QLocalServer running;
    // The server has to listen on the very path the guard derives from its name.
    QVERIFY(running.listen(QDir(runtime).filePath(name + QStringLiteral(".instance"))));
    QByteArray announced;
    connect(&running, &QLocalServer::newConnection, this, [&] {
        QLocalSocket *socket = running.nextPendingConnection();
        connect(socket, &QLocalSocket::readyRead, this, [&announced, socket] { announced += socket->readAll(); });
    });

    auto guard = SingleInstanceGuard::create(name, {QStringLiteral("--table"), QStringLiteral("7")});
    QVERIFY(guard->bringExistingWindowToFront());
    // Polled because the bytes are read only when the event loop runs, possibly in several pieces.
    QTRY_COMPARE_WITH_TIMEOUT(announced, QByteArray("{\"arguments\":[\"--table\",\"7\"]}\n"), 10000);
}

void TestSingleInstanceGuard::handOffWithoutARunningCopyReportsFalse()
{
    auto guard = SingleInstanceGuard::create(uniqueName());
    QVERIFY(!guard->bringExistingWindowToFront());
}

QTEST_MAIN(TestSingleInstanceGuard)
#include "tst_single_instance_guard.moc"
