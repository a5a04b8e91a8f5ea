// A writer killed at random moments: its box always reopens with every write
// that had returned, and nothing reads back wrong. Every other writer runs an
// event loop, so that it is also killed while its compactions sync off its
// writing thread.

#include "crash_records.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace localdb;

class TstBoxCrash : public QObject {
    Q_OBJECT

private slots:
    void killedWriterLosesNoReturnedWrite();
};

void TstBoxCrash::killedWriterLosesNoReturnedWrite()
{
#ifndef Q_OS_UNIX
    QSKIP("needs SIGKILL");
#endif
    QTemporaryDir dir;
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo() << "seed" << seed;
    QRandomGenerator random(seed);
    std::map<QString, qint64> lastReturned;   // per key, the last write reported done
    qint64 next = 0;
    int rounds = 0;
    qint64 totalWrites = 0;

    for (; rounds < 30; ++rounds) {
        QProcess child;
        child.setProgram(QStringLiteral(CRASH_WRITER));
        QStringList arguments{dir.path(), QString::number(next)};
        if (rounds % 2 == 1)
            arguments.append(QStringLiteral("loop"));
        child.setArguments(arguments);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start();
        QVERIFY(child.waitForStarted(10000));
        if (rounds % 5 == 4) {
            // Now and then during the open itself (recovery, compaction file).
            QTest::qSleep(random.bounded(3));
        } else {
            QVERIFY2(child.waitForReadyRead(10000), child.readAllStandardError().constData());
            QTest::qSleep(random.bounded(1, 40));
        }
        child.kill();   // SIGKILL
        QVERIFY(child.waitForFinished(10000));
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAllStandardError().constData());
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(!errors.contains("failed"), errors.constData());

        qint64 highest = next - 1;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            bool ok = false;
            const qint64 n = line.toLongLong(&ok);
            QVERIFY2(ok, line.constData());
            lastReturned[crashtest::keyOf(n).toString()] = n;
            highest = qMax(highest, n);
            ++totalWrites;
        }

        LocalStore store;
        store.init(dir.path());
        testrecords::registerAll(store.adapters());
        QStringList reports;
        store.setReporter([&](const QString &message) { reports.append(message); });
        QVERIFY(store.openBox(crashtest::kBoxName).ok());
        TypedBox<testrecords::Order> box = store.box<testrecords::Order>(crashtest::kBoxName);
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join('\n')));
        // Every returned write is there, or a later write of the same key.
        for (const auto &[key, n] : lastReturned) {
            QVERIFY2(box.untyped()->find(crashtest::keyOf(n)), qPrintable(key));
            QVERIFY2(box.get(crashtest::keyOf(n))->id >= n, qPrintable(key));
        }
        // Nothing reads back wrong: each entry is exactly a record that was
        // written under its key, at most the one write that had not returned.
        for (const BoxKey &key : box.keys()) {
            const std::optional<testrecords::Order> order = box.get(key);
            QVERIFY2(order, qPrintable(key.toString()));
            QVERIFY(order->id <= highest + 1);
            QCOMPARE(crashtest::keyOf(order->id), key);
            QVERIFY(*order == crashtest::orderOf(order->id));
        }
        next = highest + 2;
    }
    QCOMPARE(rounds, 30);
    qInfo() << totalWrites << "returned writes over" << rounds << "kills";
    QVERIFY(totalWrites > 0);
}

QTEST_GUILESS_MAIN(TstBoxCrash)
#include "tst_box_crash.moc"
