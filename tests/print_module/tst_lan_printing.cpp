// Printing over the network to the printer stand-in: a job arrives as the
// exact rasterised bytes, a printer that stops reading fails its job within
// the time-out and frees the line for the next one, a refused connection
// fails at once.
#include "core/prefs/app_pref.h"
#include "print_module/controller/kot_layout.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "support/test_print_log.h"
#include "print_module/labels/print_labels.h"
#include "print_module/service/pdf_rasterizer.h"
#include "print_test_support.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/program_process.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <optional>

#include <sys/socket.h>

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

// A kitchen ticket as the kitchen printer gets it, one line per item.
QByteArray kitchenTicket(int items)
{
    print::KotInputs in;
    in.is80mm = true;
    in.ticketNumber = QStringLiteral("KOT 58");
    in.primaryLabels = printlabels::labelsFor(QStringLiteral("en"));
    in.orderType = QStringLiteral("Dine In");
    in.table = QStringLiteral("T7");
    for (int i = 0; i < items; ++i) {
        orders::OrderItemModel item;
        item.orderItemId = i + 1;
        item.orderItemName = QStringLiteral("Lamb biryani %1").arg(i + 1);
        item.orderItemQty = 2;
        item.quantity = 2;
        item.itemNotes = i % 2 ? QStringLiteral("Mild, no coriander") : QString();
        in.items.append(item);
    }
    return print::buildKotPdf(in);
}

// The stored JSON text of a LAN printer on 127.0.0.1.
QString savedLanPrinter(const char *lable, quint16 port, bool bill, bool kot)
{
    return QStringLiteral(R"({"lable":"%1","type":"LAN","id":"127.0.0.1","port":"%2","noCopies":1,)"
                          R"("kot":%3,"bill":%4,"label":false,"80MM":true,"categories":[]})")
        .arg(QLatin1String(lable))
        .arg(port)
        .arg(kot ? "true" : "false", bill ? "true" : "false");
}

// An order of `items` lines.
PrintingObj orderOf(int items)
{
    PrintingObj data;
    data.orderId = QStringLiteral("501");
    data.tableNo = QStringLiteral("T4");
    data.orderDetails.deliveryMethod = QStringLiteral("Dine In");
    data.orderDetails.paymentMethod = QStringLiteral("Cash");
    for (int i = 0; i < items; ++i) {
        orders::OrderItemModel item;
        item.orderItemId = i + 1;
        item.orderItemName = QStringLiteral("Paneer Tikka %1").arg(i + 1);
        item.orderItemQty = 1;
        item.orderItemPrice = 55;
        item.itemCartSubTotal = 55;
        data.items.append(item);
    }
    data.orderDetails.subtotalAmount = 55.0 * items;
    data.orderDetails.totalAmount = 55.0 * items;
    return data;
}

// Starts the stand-in program in `mode` on a free port; 0 when it did not
// start. The port is one a listener just gave back.
quint16 startStandInProgram(QProcess &program, const QString &folder, const QString &mode)
{
    quint16 port = 0;
    {
        PrinterStub picker(folder + QStringLiteral("-picker"));
        if (!picker.start(QHostAddress::LocalHost, 0))
            return 0;
        port = picker.port();
    }
    program.setProgram(QDir(qEnvironmentVariable("TABLORIX_BUILD_DIR")).filePath(QStringLiteral("printer_stub")));
    program.setArguments({"--port", QString::number(port), "--output", folder, "--mode", mode});
    program.start();
    return testsupport::waitForLine(program, "printer stand-in listening on 127.0.0.1:") ? port : 0;
}

}   // namespace

class TestLanPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(tablorix_test::loadEnglishTexts());
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setIsBeepSound(true));
        testsupport::printLog().folder = m_dir.filePath(QStringLiteral("logs"));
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

        PrinterProvider provider(print::LanTimeouts{std::chrono::seconds(5), std::chrono::milliseconds(300)});
        // Far more than the socket buffers of both ends hold.
        const QByteArray longPage = samplePage(400);
        const QByteArray page = samplePage(2);
        bool first = true;
        bool second = false;
        auto stuck = provider.enqueuePrint([&]() -> QCoro::Task<> {
            auto dispatching = provider.dispatchToHardware(longPage, lanPrinter(silent.port(), QStringLiteral("Bar")),
                                                           PrinterProvider::DispatchOptions());
            first = co_await std::move(dispatching);
        });
        auto next = provider.enqueuePrint([&]() -> QCoro::Task<> {
            auto dispatching =
                provider.dispatchToHardware(page, lanPrinter(working.port()), PrinterProvider::DispatchOptions());
            second = co_await std::move(dispatching);
        });
        QCOMPARE(QCoro::waitFor(failureOf(std::move(stuck))), QString());
        QCOMPARE(QCoro::waitFor(failureOf(std::move(next))), QString());
        QVERIFY(!first);
        QVERIFY(second);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kLongWait);
        QVERIFY(silent.jobs().isEmpty());

        const QString toast = CustomToast::shown().isEmpty() ? QString() : CustomToast::shown().last().message;
        QCOMPARE(toast,
                 QStringLiteral("Print hardware error: Printer did not take the data (writing timed out after 0.3 s)"));
        const QStringList logs = PrintLogger::inMemoryLogs();
        QVERIFY(std::any_of(logs.cbegin(), logs.cend(), [](const QString &line) {
            return line.contains(
                QLatin1String("ERROR in PrinterProvider.sendBytesToPrinter (LAN): Printer did not take"));
        }));
    }

    // A refusal held the line for the whole connect time-out, so every bill,
    // ticket and drawer kick behind it waited: with a connect time-out of an
    // hour the refused copy must still fail well within the test's wait.
    // A silent printer took a whole kitchen ticket into the kernel's buffers
    // and the closed socket counted it as printed; a copy is printed only
    // once the printer has taken every byte.
    void silentPrinterFailsARealTicket_data()
    {
        QTest::addColumn<int>("items");
        QTest::newRow("short ticket") << 4;
        QTest::newRow("long ticket") << 14;
    }
    void silentPrinterFailsARealTicket()
    {
        QFETCH(int, items);
        const QByteArray ticket = kitchenTicket(items);
        const qsizetype size = QCoro::waitFor(print::PdfRasterizer::toEscPosBytes(ticket, false, false)).size();
        QVERIFY2(size >= 40 * 1024 && size <= 95 * 1024, qPrintable(QString::number(size)));

        PrinterStub silent(m_dir.filePath(QStringLiteral("silent-ticket")));
        QVERIFY(silent.start(QHostAddress::LocalHost, 0, PrinterStub::Mode::Silent));
        PrinterProvider provider(print::LanTimeouts{std::chrono::seconds(5), std::chrono::milliseconds(300)});
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(ticket, lanPrinter(silent.port()), {})));
        QCOMPARE(CustomToast::shown().value(0).message,
                 QStringLiteral("Print hardware error: Printer did not take the data (writing timed out after 0.3 s)"));

        // A printer that reads takes the same ticket.
        PrinterStub working(m_dir.filePath(QStringLiteral("working-ticket")));
        QVERIFY(working.start(QHostAddress::LocalHost, 0));
        QSignalSpy received(&working, &PrinterStub::jobReceived);
        // With the program's own time-outs.
        PrinterProvider usual;
        QVERIFY(QCoro::waitFor(usual.dispatchToHardware(ticket, lanPrinter(working.port()), {})));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kLongWait);
        QCOMPARE(working.jobs().at(0).bytes.size(), size);
        QCOMPARE(working.jobs().at(0).error, QString());
    }

    // A kitchen printer that took the connection and never read held the one
    // print line: the bill queued behind its ticket came out only once the
    // ticket had timed out. Each printer now has its own line; the bills
    // still reach their printer in the order they were queued.
    void silentPrinterHoldsOnlyItsOwnLine()
    {
        QProcess silent;
        const quint16 silentPort =
            startStandInProgram(silent, m_dir.filePath(QStringLiteral("silent-kitchen")), QStringLiteral("silent"));
        QVERIFY(silentPort != 0);
        PrinterStub counter(m_dir.filePath(QStringLiteral("counter")));
        QVERIFY(counter.start(QHostAddress::LocalHost, 0));
        QSignalSpy received(&counter, &PrinterStub::jobReceived);
        QCoro::waitFor(AppPref::setPrinterList({savedLanPrinter("Kitchen", silentPort, false, true),
                                                savedLanPrinter("Counter", counter.port(), true, false)}));
        testsupport::printLog().lines.clear();

        PrinterProvider provider(print::LanTimeouts{std::chrono::seconds(5), std::chrono::seconds(5)});
        auto ticket = provider.printKotNew(QStringLiteral("12"), orderOf(4), false);
        QElapsedTimer sent;
        sent.start();
        auto firstBill = provider.printBillNew(QStringLiteral("501"), orderOf(1), false);
        auto secondBill = provider.printBillNew(QStringLiteral("502"), orderOf(12), false);
        QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), 2000);
        QVERIFY2(sent.elapsed() < 2000, qPrintable(QString::number(sent.elapsed())));
        QVERIFY(provider.isKotPrinting());   // the ticket still waits for the kitchen
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, kLongWait);
        QCoro::waitFor(firstBill);
        QCoro::waitFor(secondBill);
        // The one-item bill first: a shorter page than the twelve-item one.
        QCOMPARE(counter.jobs().at(0).error, QString());
        QVERIFY(counter.jobs().at(0).images.value(0).height() < counter.jobs().at(1).images.value(0).height());

        // The kitchen's own ticket fails at the send time-out, and the user
        // is told which printer did not take it.
        QCoro::waitFor(ticket);
        QVERIFY(!provider.isKotPrinting());
        QCOMPARE(CustomToast::shown().value(0).message,
                 QStringLiteral("Print hardware error: Printer did not take the data (writing timed out after 5 s)"));
        const QStringList logs = PrintLogger::inMemoryLogs();
        QVERIFY(std::any_of(logs.cbegin(), logs.cend(), [silentPort](const QString &line) {
            return line.contains(QLatin1String("_dispatchToHardware: Dispatched to brand = , name = Kitchen,"))
                   && line.contains(QStringLiteral("port = %1,").arg(silentPort));
        }));
        QVERIFY(std::any_of(logs.cbegin(), logs.cend(), [](const QString &line) {
            return line.contains(QLatin1String("ERROR in PrinterProvider._dispatchToHardware: Printer did not take"));
        }));
        silent.kill();
        silent.waitForFinished();
        QCoro::waitFor(AppPref::setPrinterList({}));
    }

    void refusedConnectionFails()
    {
        PrinterStub refusing(m_dir.filePath(QStringLiteral("refusing")));
        QVERIFY(refusing.start(QHostAddress::LocalHost, 0, PrinterStub::Mode::Refuse));
        PrinterProvider provider(print::LanTimeouts{std::chrono::hours(1), std::chrono::seconds(20)});
        std::optional<bool> printed;
        // A named lambda: its captures must live as long as the coroutine.
        const auto send = [&]() -> QCoro::Task<> {
            auto dispatching = provider.dispatchToHardware(samplePage(1), lanPrinter(refusing.port()),
                                                           PrinterProvider::DispatchOptions());
            printed = co_await std::move(dispatching);
        };
        auto sending = send();
        Q_UNUSED(sending);
        QTRY_VERIFY_WITH_TIMEOUT(printed.has_value(), kLongWait);
        QVERIFY(!*printed);
        QVERIFY2(CustomToast::shown().value(0).message.contains(QLatin1String("refused")),
                 qPrintable(CustomToast::shown().value(0).message));
        // Told to print again, it takes jobs.
        refusing.setMode(PrinterStub::Mode::Print);
        QVERIFY(QCoro::waitFor(provider.dispatchToHardware(samplePage(1), lanPrinter(refusing.port()), {})));
    }

    // A job for a type no transport knows must not count as printed.
    // A printer that drops the connection with part of the job unread has not
    // printed it, though the kernel then holds nothing more to send.
    void droppedConnectionFailsTheCopy()
    {
        QTcpServer dropping;
        QVERIFY(dropping.listen(QHostAddress::LocalHost));
        const int small = 4096;
        ::setsockopt(int(dropping.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        connect(&dropping, &QTcpServer::newConnection, &dropping, [&dropping] {
            while (QTcpSocket *socket = dropping.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->abort(); });
        });
        PrinterProvider provider;
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(kitchenTicket(4), lanPrinter(dropping.serverPort()), {})));
        QVERIFY2(CustomToast::shown().value(0).message.startsWith(QLatin1String("Print hardware error: ")),
                 qPrintable(CustomToast::shown().value(0).message));
    }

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
        QProcess program;
        const quint16 port = startStandInProgram(program, folder, QStringLiteral("print"));
        QVERIFY(port != 0);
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
