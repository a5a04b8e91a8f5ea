// Printing over the network to the printer stand-in: a job arrives as the
// exact rasterised bytes, a printer that stops reading fails its job within
// the time-out and frees the line for the next one, a refused connection
// fails at once.
#include "core/prefs/app_pref.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "print_module/service/pdf_rasterizer.h"
#include "print_test_support.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/program_process.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using print::PrinterConfig;

namespace {

PrinterConfig lanPrinter(quint16 port, const QString &lable = QStringLiteral("Kitchen"))
{
    PrinterConfig c;
    c.lable = lable;
    c.type = QStringLiteral("LAN");
    c.id = QStringLiteral("127.0.0.1");
    c.port = QString::number(port);
    c.is80MM = true;
    return c;
}

constexpr int kLongWait = 30000;

} // namespace

class TestLanPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setIsBeepSound(true));
        PrintLogger::setFolderForTesting(m_dir.filePath(QStringLiteral("logs")));
        CustomToast::setHost(&m_window);
    }
    void init() { CustomToast::closeAll(); }

    void jobArrivesAsItsExactBytes()
    {
        PrinterStub stub(m_dir.filePath(QStringLiteral("printed")));
        QVERIFY(stub.start(QHostAddress::LocalHost, 0));
        QSignalSpy received(&stub, &PrinterStub::jobReceived);
        PrinterProvider provider;
        const QByteArray page = samplePage(5);
        PrinterConfig printer = lanPrinter(stub.port());
        printer.noCopies = 2;
        QVERIFY(QCoro::waitFor(provider.dispatchToHardware(page, printer, {})));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, kLongWait);

        const QByteArray expected = QCoro::waitFor(print::PdfRasterizer::toEscPosBytes(page, false, false));
        QCOMPARE(stub.jobs().at(0).bytes, expected);
        QCOMPARE(stub.jobs().at(1).bytes, expected);
        // The stand-in decoded the raster back into the page's picture.
        const QImage picture = stub.jobs().at(0).images.value(0);
        QCOMPARE(picture.width(), 576);
        QCOMPARE(picture.height(), printpage::renderPdfPage(page, 0, 576).height());
        QCOMPARE(stub.jobs().at(0).files.size(), 2);
        for (const QString &file : stub.jobs().at(0).files)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        QVERIFY(stub.jobs().at(0).files.last().endsWith(QLatin1String("job-0001.png")));
    }

    // A printer that took the connection and stopped reading held the one
    // hardware lock for ever, so every later bill and ticket waited.
    void silentPrinterFailsItsJobAndTheNextOnePrints()
    {
        PrinterStub silent(m_dir.filePath(QStringLiteral("silent")));
        QVERIFY(silent.start(QHostAddress::LocalHost, 0, PrinterStub::Mode::Silent));
        PrinterStub working(m_dir.filePath(QStringLiteral("working")));
        QVERIFY(working.start(QHostAddress::LocalHost, 0));
        QSignalSpy received(&working, &PrinterStub::jobReceived);

        PrinterProvider provider;
        provider.setLanTimeoutsForTesting(print::LanTimeouts{std::chrono::seconds(5), std::chrono::milliseconds(300)});
        // Far more than the socket buffers of both ends hold.
        const QByteArray longPage = samplePage(400);
        const QByteArray page = samplePage(2);
        bool first = true;
        bool second = false;
        auto stuck = provider.enqueuePrint([&]() -> QCoro::Task<> {
            first = co_await provider.dispatchToHardware(longPage, lanPrinter(silent.port(), QStringLiteral("Bar")), {});
        });
        auto next = provider.enqueuePrint([&]() -> QCoro::Task<> {
            second = co_await provider.dispatchToHardware(page, lanPrinter(working.port()), {});
        });
        QCOMPARE(QCoro::waitFor(failureOf(std::move(stuck))), QString());
        QCOMPARE(QCoro::waitFor(failureOf(std::move(next))), QString());
        QVERIFY(!first);
        QVERIFY(second);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kLongWait);
        QVERIFY(silent.jobs().isEmpty());

        const QString toast = CustomToast::shown().isEmpty() ? QString() : CustomToast::shown().last().message;
        QCOMPARE(toast, QStringLiteral("Print hardware error: Printer did not take the data (writing timed out after 0.3 s)"));
        const QStringList logs = PrintLogger::inMemoryLogs();
        QVERIFY(std::any_of(logs.cbegin(), logs.cend(), [](const QString &line) {
            return line.contains(QLatin1String("ERROR in PrinterProvider.sendBytesToPrinter (LAN): Printer did not take"));
        }));
    }

    void refusedConnectionFails()
    {
        PrinterStub refusing(m_dir.filePath(QStringLiteral("refusing")));
        QVERIFY(refusing.start(QHostAddress::LocalHost, 0, PrinterStub::Mode::Refuse));
        PrinterProvider provider;
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(samplePage(1), lanPrinter(refusing.port()), {})));
        QVERIFY2(CustomToast::shown().value(0).message.contains(QLatin1String("refused")),
                 qPrintable(CustomToast::shown().value(0).message));
        // Told to print again, it takes jobs.
        refusing.setMode(PrinterStub::Mode::Print);
        QVERIFY(QCoro::waitFor(provider.dispatchToHardware(samplePage(1), lanPrinter(refusing.port()), {})));
    }

    // A job for a type no transport knows must not count as printed.
    void unknownTypeIsAnError()
    {
        PrinterProvider provider;
        PrinterConfig printer = lanPrinter(1);
        printer.type = QStringLiteral("Serial");
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(samplePage(1), printer, {})));
        QVERIFY2(CustomToast::shown().value(0).message.contains(QLatin1String("Unknown printer type")),
                 qPrintable(CustomToast::shown().value(0).message));
    }

    void standInProgramKeepsJobs()
    {
        const QString folder = m_dir.filePath(QStringLiteral("program"));
        QTcpSocket probe;
        QProcess program;
        program.setProgram(QDir(qEnvironmentVariable("TABLORIX_BUILD_DIR")).filePath(QStringLiteral("printer_stub")));
        // A free port: the one a listener just gave back.
        quint16 port = 0;
        {
            PrinterStub picker(m_dir.filePath(QStringLiteral("picker")));
            QVERIFY(picker.start(QHostAddress::LocalHost, 0));
            port = picker.port();
        }
        program.setArguments({"--port", QString::number(port), "--output", folder});
        program.start();
        QVERIFY(testsupport::waitForLine(program, "printer stand-in listening on 127.0.0.1:"));
        PrinterProvider provider;
        QVERIFY(QCoro::waitFor(provider.dispatchToHardware(samplePage(2), lanPrinter(port), {})));
        QVERIFY(testsupport::waitForLine(program, "job 1:"));
        QVERIFY(QFile::exists(folder + QStringLiteral("/job-0001.bin")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/job-0001.png")));
        program.kill();
        program.waitForFinished();
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

QTEST_MAIN(TestLanPrinting)
#include "tst_lan_printing.moc"
