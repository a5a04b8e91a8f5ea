// The printer stand-in: jobs numbered in the order their connections were
// accepted and on after the files already in the folder, and the byte
// stream read command by command, an unknown command refused.
#include "printer_stub.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// One raster command of `rows` rows, 8 dots wide, every dot black.
QByteArray raster(int rows)
{
    return hex("1d763000 0100") + char(rows & 0xff) + char(rows >> 8) + QByteArray(rows, char(0xff));
}

const QByteArray kKick = hex("1b7030 3330");

std::unique_ptr<QTcpSocket> connectTo(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    return socket->waitForConnected(10000) ? std::move(socket) : nullptr;
}

void sendOn(QTcpSocket &socket, const QByteArray &bytes)
{
    socket.write(bytes);
    socket.waitForBytesWritten(10000);
}

void close(QTcpSocket &socket)
{
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(10000);
}

// Starts the stand-in and sends it one job; true once it has the job.
bool printOne(PrinterStub &stub, const QByteArray &bytes)
{
    if (!stub.start(QHostAddress::LocalHost, 0))
        return false;
    QSignalSpy received(&stub, &PrinterStub::jobReceived);
    const auto socket = connectTo(stub.port());
    if (!socket)
        return false;
    sendOn(*socket, bytes);
    close(*socket);
    return received.wait(30000);
}

}   // namespace

class TestPrinterStub : public QObject {
    Q_OBJECT

private slots:
    // A drawer kick that closed before the bill sent ahead of it took the
    // lower number.
    void jobsAreNumberedInTheOrderTheyWereAccepted()
    {
        QTemporaryDir dir;
        PrinterStub stub(dir.path());
        QVERIFY(stub.start(QHostAddress::LocalHost, 0));
        QSignalSpy received(&stub, &PrinterStub::jobReceived);
        const auto bill = connectTo(stub.port());
        QVERIFY(bill);
        sendOn(*bill, hex("1b40") + raster(3));
        const auto kick = connectTo(stub.port());
        QVERIFY(kick);
        sendOn(*kick, kKick);
        close(*kick);
        sendOn(*bill, hex("1d5630"));
        close(*bill);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 30000);

        QCOMPARE(stub.jobs().at(0).number, 1);
        QCOMPARE(stub.jobs().at(0).bytes, hex("1b40") + raster(3) + hex("1d5630"));
        QCOMPARE(stub.jobs().at(1).number, 2);
        QCOMPARE(stub.jobs().at(1).bytes, kKick);
        QFile first(dir.filePath(QStringLiteral("job-0001.bin")));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), stub.jobs().at(0).bytes);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("job-0001.png"))));

        // A connection that only looks takes no number.
        const auto probe = connectTo(stub.port());
        QVERIFY(probe);
        close(*probe);
        const auto next = connectTo(stub.port());
        QVERIFY(next);
        sendOn(*next, kKick);
        close(*next);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, 30000);
        QCOMPARE(stub.jobs().at(2).number, 3);
    }

    // A restart began again at 1 and overwrote the jobs of the last run.
    void aRestartGoesOnAfterTheFolder()
    {
        QTemporaryDir dir;
        for (const char *name : {"job-0003.bin", "job-0007-2.png", "notes.txt"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        PrinterStub stub(dir.path());
        QVERIFY(printOne(stub, kKick));
        QCOMPARE(stub.jobs().at(0).number, 8);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("job-0008.bin"))));
        QFile earlier(dir.filePath(QStringLiteral("job-0003.bin")));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }

    // The stream was searched for the raster command, so anything around it
    // passed as a page.
    void streamIsReadCommandByCommand_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("pageHeights");
        QTest::addColumn<QString>("error");   // the start of it; empty: printed

        const QByteArray head = hex("1b40 1b6131 1b4500 1b2d00 1c2e");
        const QByteArray tail = hex("1b6402 0a0a0a0a0a 1d5630 1b420309");
        QTest::newRow("bill in bands") << head + raster(2048) + raster(100) + tail << QList<int>{2148} << QString();
        QTest::newRow("two pages") << raster(5) + hex("1d5630") + raster(6) << QList<int>{5, 6} << QString();
        QTest::newRow("drawer kick") << kKick << QList<int>{} << QString();
        QTest::newRow("test print") << hex("1b40 1b6100 1d2100 1b4501") + "Test Printing" + hex("1b4500 0a0a 1d5600")
                                    << QList<int>{} << QString();
        QTest::newRow("unknown command") << head + hex("1b9901") + raster(5) << QList<int>{}
                                         << QStringLiteral("unknown command at byte 13: 1B 99");
        QTest::newRow("noise before a raster")
            << hex("0102") + raster(5) << QList<int>{} << QStringLiteral("unknown command at byte 0: 01 02");
        QTest::newRow("raster too tall") << raster(2304) << QList<int>{}
                                         << QStringLiteral("raster command of 2304 rows at byte 0");
        QTest::newRow("raster cut short")
            << raster(5).left(10) << QList<int>{} << QStringLiteral("raster command cut short at byte 0");
        QTest::newRow("command cut short")
            << hex("1b40 1b70") << QList<int>{} << QStringLiteral("command cut short at byte 2");
    }
    void streamIsReadCommandByCommand()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, pageHeights);
        QFETCH(QString, error);
        QTemporaryDir dir;
        PrinterStub stub(dir.path());
        QVERIFY(printOne(stub, bytes));

        const PrinterStub::Job &job = stub.jobs().at(0);
        QCOMPARE(job.bytes, bytes);
        QVERIFY2(error.isEmpty() ? job.error.isEmpty() : job.error.startsWith(error), qPrintable(job.error));
        QList<int> heights;
        for (const QImage &page : job.images)
            heights << page.height();
        QCOMPARE(heights, pageHeights);
        // A refused job keeps its bytes and prints no picture.
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("job-0001.png"))), !pageHeights.isEmpty());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("job-0001.bin"))));
    }
};

QTEST_MAIN(TestPrinterStub)
#include "tst_printer_stub.moc"
