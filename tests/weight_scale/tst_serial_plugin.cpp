// Qt Serial Port comes from the scale's plug-in, loaded when ports are first
// listed or opened. A missing or foreign file must leave the program running
// with the scale off: no ports, a connection that fails with the reason.
#include "support/log_capture.h"
#include "support/plugin_rows.h"
#include "support/manual_timers.h"
#include "weight_scale/service/scale_readings.h"
#include "weight_scale/service/serial_plugin.h"
#include "weight_scale/service/weight_machine_service.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pty.h>
#include <unistd.h>

using namespace weightscale;

class TestSerialPlugin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Before anything asks for the plug-in; the rows below load the
        // program's own file uncached.
        serialPlugin().setFile(QStringLiteral("/nonexistent/scale.so"));
    }

    void loading_data()
    {
        testsupport::addPluginLoadingRows(QStringLiteral("scale.so"), QStringLiteral("serial port"),
                                          QStringLiteral("media.so"), m_dir.path());
    }

    void loading()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        const plugins::Loaded<SerialPlugin> result = serialPlugin().load(file);
        if (!error.isEmpty()) {
            QVERIFY(!result.table);
            QVERIFY2(result.error.contains(error), qPrintable(result.error));
            return;
        }
        QVERIFY2(result.table, qPrintable(result.error));
        QString why;
        QVERIFY(!result.table->openLine(QStringLiteral("/dev/no-such-scale"), &why));
        QVERIFY(!why.isEmpty());

        // A pseudo-terminal stands in for the scale.
        int master = -1;
        int slave = -1;
        char name[256] = {};
        QCOMPARE(openpty(&master, &slave, name, nullptr, nullptr), 0);
        SerialLine *line = result.table->openLine(QString::fromLocal8Bit(name), &why);
        QVERIFY2(line, qPrintable(why));
        QByteArray received;
        line->onReadyRead = [&] {
            received += line->readAll();
            if (received.endsWith('\n'))
                line->dispose();   // from inside its own callback
        };
        QCOMPARE(::write(master, "1.250\n", 6), 6);
        QTRY_COMPARE(received, QByteArray("1.250\n"));
        ::close(master);
        ::close(slave);
    }

    void withoutThePluginTheScaleIsOff()
    {
        testsupport::LogCapture log;
        testsupport::ManualTimers timers;
        WeightMachineService service(
            {}, [&] { return timers.now(); }, timers.factory());
        QVERIFY(QCoro::waitFor(service.listPorts()).isEmpty());
        auto connecting = service.connect(QStringLiteral("/dev/ttyUSB0"));
        timers.advance(WeightMachineService::kSettle);
        QVERIFY(QTest::qWaitFor([&] { return connecting.isReady(); }));
        QVERIFY(!QCoro::waitFor(std::move(connecting)));
        QVERIFY(!service.isOpen());
        QVERIFY2(!log.lineWithAnyOf({QStringLiteral("connect error: the serial port plug-in did not load")}).isEmpty(),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCoro::waitFor(service.disconnect());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSerialPlugin)
#include "tst_serial_plugin.moc"
