// The print queue, the hardware lock and the dispatch of a page to its
// printer, with the transports faked.
#include "core/prefs/app_pref.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "support/test_print_log.h"
#include "print_test_support.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using print::CompletionToken;
using print::PrinterConfig;

// Runs print jobs, printer lines and whole dispatches through a real PrinterProvider and checks
// order, copy counts, results and toasts. Its tasks run at once up to their first wait, so a test
// starts several, compares the recorded events while a CompletionToken holds one open, then
// completes the token and waits for the rest. Dispatch tests replace the transports with fakes
// that record what they are handed. The page, the log folder and the toast host are set up once
// and shared, and toasts are closed before each test so that the newest one belongs to it.
Q_DECLARE_METATYPE(PrinterConfig)

namespace {

// Records every send; the copy numbered failAt (counted over the test) fails.
class FakeTransportProvider : public PrinterProvider {
public:
    // Holds the failing send too, because the bytes are stored before the failure is thrown.
    QList<QByteArray> sent;
    // Counts from 1; 0 matches no send, since the list has at least one entry when it is compared.
    int failAt = 0;
    // Answers in call order; a call beyond the end of the list succeeds.
    QList<bool> starResults;
    int starCalls = 0;

    // The parameters are taken by value, so they live in the coroutine frame for as long as the
    // task does.
    QCoro::Task<> sendBytesToPrinter(PrinterConfig, QByteArray bytes) override
    {
        // Stored before the check below, so with failAt 2 the second send makes the size 2,
        // throws, and still counts as a send.
        sent.append(bytes);
        if (int(sent.size()) == failAt)
            throw std::runtime_error("Connection reset by peer");
        co_return;
    }
    QCoro::Task<bool> sendPdfToStarPrinter(PrinterConfig, QByteArray) override
    {
        // Raised first, so the first call reads index 0 of starResults.
        ++starCalls;
        co_return starResults.value(starCalls - 1, true);
    }
};

// Stands in for the Marlowen plug-in once handed to useMarlowen. The test keeps a raw pointer to
// it, so it can change the answers between two dispatches.
class FakeMarlowen : public MarlowenPrinterPlatform {
public:
    bool connects = false;
    bool takes = true;
    // Not owned. It must be set before the first print, as printRawBytes uses it without a check.
    QList<QByteArray> *printed = nullptr;
    QCoro::Task<bool> connect(QString) override { co_return connects; }
    QCoro::Task<bool> printRawBytes(QByteArray bytes) override
    {
        // Refused bytes are recorded as well, which lets a test count the attempts and not just
        // the successes.
        printed->append(bytes);
        co_return takes;
    }
    QCoro::Task<std::optional<QString>> resolveAddress(QString) override { co_return std::nullopt; }
    QCoro::Task<> disconnect() override { co_return; }
};

// Leaves the address fields (id, port, identifier) at their defaults; tests that depend on the
// device fill them in afterwards.
PrinterConfig printer(const QString &brand, const QString &type, int copies)
{
    PrinterConfig c;
    c.lable = QStringLiteral("Counter");
    c.brand = brand;
    c.type = type;
    c.noCopies = copies;
    c.is80MM = true;
    return c;
}

PrinterConfig lanPrinter(const QString &host, const QString &port)
{
    PrinterConfig c = printer("", "LAN", 1);
    c.id = host;
    c.port = port;
    return c;
}

}   // namespace

class TestPrintQueue : public QObject {
    Q_OBJECT

private slots:
    // Preferences are loaded before any provider exists, and the toast host is set before a
    // dispatch can report an error. The page is laid out once, since the dispatch tests only read
    // it.
    void initTestCase()
    {
        QVERIFY(tablorix_test::loadEnglishTexts());
        QCoro::waitFor(AppPref::init());
        testsupport::printLog().folder = m_logs.path();
        CustomToast::setHost(&m_window);
        m_page = samplePage();
    }
    // Qt Test calls this before each data row as well, so a successful row of copies() can demand
    // an empty toast list even right after a failing row.
    void init() { CustomToast::closeAll(); }

    // A is held open at the gate while B and C are queued, so the order seen cannot come from jobs
    // that merely finish quickly.
    void jobsRunOneAfterAnother()
    {
        PrinterProvider provider;
        QStringList events;
        CompletionToken gate;
        // The coroutine reads its captures through the lambda object, which is a temporary here.
        // The test therefore relies on enqueuePrint keeping the callable until the job has ended.
        auto first = provider.enqueuePrint([&]() -> QCoro::Task<> {
            events << "A starts";
            co_await gate;
            events << "A ends";
        });
        auto second = provider.enqueuePrint([&]() -> QCoro::Task<> {
            events << "B";
            co_return;
        });
        auto third = provider.enqueuePrint([&]() -> QCoro::Task<> {
            events << "C";
            co_return;
        });
        // No event loop has run yet: A got this far inside enqueuePrint itself, and B and C have
        // not been entered.
        QCOMPARE(events, QStringList{"A starts"});
        QVERIFY(provider.isQueueRunning());
        gate.complete();
        QCoro::waitFor(first);
        QCoro::waitFor(second);
        QCoro::waitFor(third);
        QCOMPARE(events, (QStringList{"A starts", "A ends", "B", "C"}));
        QVERIFY(!provider.isQueueRunning());
    }

    // An exception must reach the caller who queued the job and must not block the queue for the
    // job behind it.
    void failingJobFailsOnlyItsOwnResult()
    {
        PrinterProvider provider;
        bool laterRan = false;
        auto failing = provider.enqueuePrint([]() -> QCoro::Task<> {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine.
            // Without it the exception would leave the call itself instead of being stored in the
            // task.
            throw std::runtime_error("paper jam");
            co_return;
        });
        auto later = provider.enqueuePrint([&]() -> QCoro::Task<> {
            laterRan = true;
            co_return;
        });
        QCOMPARE(QCoro::waitFor(failureOf(std::move(failing))), QStringLiteral("paper jam"));
        QCoro::waitFor(later);
        QVERIFY(laterRan);
    }

    // A job that has handed its pages over passes its turn: the next job
    // starts while it still waits for its printers.
    void aJobThatPassesItsTurnLetsTheNextStart()
    {
        PrinterProvider provider;
        QStringList events;
        CompletionToken gate;
        // Typed as PrintJob because this job takes the turn as an argument; the other jobs are
        // plain callables without one.
        const PrinterProvider::PrintJob handing = [&](print::PrintQueue::Turn turn) -> QCoro::Task<> {
            events << "A hands over";
            turn.pass();
            turn.pass();   // a second pass frees no other job's turn
            co_await gate;
            events << "A ends";
        };
        // Keeps B in its turn. If B ended at once, C would start anyway and a wrongly freed turn
        // would go unnoticed.
        CompletionToken secondGate;
        auto first = provider.enqueuePrint(handing);
        auto second = provider.enqueuePrint([&]() -> QCoro::Task<> {
            events << "B starts";
            co_await secondGate;
            events << "B ends";
        });
        auto third = provider.enqueuePrint([&]() -> QCoro::Task<> {
            events << "C";
            co_return;
        });
        // C is missing although A passed twice: the first pass let B in, and the second did not
        // release B's turn.
        QCOMPARE(events, (QStringList{"A hands over", "B starts"}));
        gate.complete();
        QCoro::waitFor(first);
        // A's end must not release a turn either, as A gave its own away earlier; C still waits
        // for B.
        QCOMPARE(events, (QStringList{"A hands over", "B starts", "A ends"}));
        secondGate.complete();
        QCoro::waitFor(second);
        QCoro::waitFor(third);
        QCOMPARE(events, (QStringList{"A hands over", "B starts", "A ends", "B ends", "C"}));
        QVERIFY(!provider.isQueueRunning());
    }

    // One printer's line serves one action at a time, and a failed one still
    // frees it; another printer's line does not wait for it.
    void eachPrinterHasItsOwnLine()
    {
        PrinterProvider provider;
        QStringList events;
        CompletionToken gate;
        const PrinterConfig kitchen = lanPrinter(QStringLiteral("10.0.0.5"), QStringLiteral("9100"));
        const PrinterConfig bar = lanPrinter(QStringLiteral("10.0.0.6"), QStringLiteral("9100"));
        // Throws only after the gate opens, when the second kitchen action is already waiting, so
        // the failure has to hand the line on.
        auto first = provider.runOnLine(kitchen, [&]() -> QCoro::Task<> {
            events << "kitchen 1";
            co_await gate;
            throw std::runtime_error("printer off");
        });
        auto second = provider.runOnLine(kitchen, [&]() -> QCoro::Task<> {
            events << "kitchen 2";
            co_return;
        });
        auto other = provider.runOnLine(bar, [&]() -> QCoro::Task<> {
            events << "bar";
            co_return;
        });
        // The bar's action ran inside its own call, ahead of the kitchen action that was queued
        // before it.
        QCOMPARE(events, (QStringList{"kitchen 1", "bar"}));
        gate.complete();
        QCOMPARE(QCoro::waitFor(failureOf(std::move(first))), QStringLiteral("printer off"));
        QCoro::waitFor(second);
        QCoro::waitFor(other);
        QCOMPARE(events, (QStringList{"kitchen 1", "bar", "kitchen 2"}));
    }

    // Saved printers that reach one device wait in one line; a connection
    // that holds one device at a time is one line for all its printers.
    void printersShareALineOnlyOnOneDevice_data()
    {
        // Columns of this type, and the QFETCH of them, need the metatype declaration at the top.
        QTest::addColumn<PrinterConfig>("a");
        QTest::addColumn<PrinterConfig>("b");
        QTest::addColumn<bool>("shared");
        const PrinterConfig lan = lanPrinter(QStringLiteral("10.0.0.5"), QStringLiteral("9100"));
        // Same host as the first printer, but with an older type text, another label and a port
        // that is no number. The row expects one shared line, so such a port has to count as 9100
        // and the label must not matter.
        PrinterConfig legacy = lanPrinter(QStringLiteral("10.0.0.5"), QStringLiteral("abc"));
        legacy.type = QStringLiteral("WIFI/LAN");
        legacy.lable = QStringLiteral("Bill");
        QTest::newRow("one LAN printer saved twice") << lan << legacy << true;
        QTest::newRow("another port") << lan << lanPrinter(QStringLiteral("10.0.0.5"), QStringLiteral("9101")) << false;
        QTest::newRow("another host") << lan << lanPrinter(QStringLiteral("10.0.0.7"), QStringLiteral("9100")) << false;
        // Neither the connection type nor the identifier separates Star printers: LAN with A and
        // USB with B still wait for each other.
        PrinterConfig starA = printer("Star Printer", "LAN", 1);
        starA.identifier = QStringLiteral("A");
        PrinterConfig starB = printer("Star Printer", "USB", 1);
        starB.identifier = QStringLiteral("B");
        QTest::newRow("two Star printers: one SDK connection") << starA << starB << true;
        PrinterConfig marlowenA = printer("Marlowen Printer", "Bluetooth", 1);
        marlowenA.port = QStringLiteral("AA:01");
        PrinterConfig marlowenB = marlowenA;
        marlowenB.port = QStringLiteral("AA:02");
        QTest::newRow("two Marlowen printers: one plug-in connection") << marlowenA << marlowenB << true;
        // Without a brand the address in port tells the devices apart, whatever its letter case:
        // aa:01 and AA:01 are one device, aa:01 and AA:02 are two.
        PrinterConfig bleA = printer("", "Bluetooth", 1);
        bleA.port = QStringLiteral("aa:01");
        PrinterConfig bleB = bleA;
        bleB.port = QStringLiteral("AA:02");
        PrinterConfig bleSame = bleA;
        bleSame.port = QStringLiteral("AA:01");
        QTest::newRow("two Bluetooth LE printers") << bleA << bleB << false;
        QTest::newRow("one Bluetooth LE printer saved twice") << bleA << bleSame << true;
    }
    void printersShareALineOnlyOnOneDevice()
    {
        QFETCH(PrinterConfig, a);
        QFETCH(PrinterConfig, b);
        QFETCH(bool, shared);
        PrinterProvider provider;
        CompletionToken gate;
        bool bRan = false;
        // The token is captured by value, yet completing the original below releases this task:
        // copies of a token share one state.
        auto holding = provider.runOnLine(a, [gate]() -> QCoro::Task<> { co_await gate; });
        auto next = provider.runOnLine(b, [&]() -> QCoro::Task<> {
            bRan = true;
            co_return;
        });
        // With separate lines b's action has already run inside runOnLine; with a shared line it
        // cannot have started while a's action waits at the gate.
        QCOMPARE(bRan, !shared);
        gate.complete();
        QCoro::waitFor(holding);
        QCoro::waitFor(next);
        QVERIFY(bRan);
    }

    // failAt and sends count over all copies of the one dispatch in a row; a row with failAt 0
    // expects no failure.
    void copies_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("noCopies");
        QTest::addColumn<int>("override");   // -1: none
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("sends");
        QTest::addColumn<bool>("result");
        QTest::newRow("copies of the printer") << "Thermal Printer"
                                               << "LAN" << 2 << -1 << 0 << 2 << true;
        // The override replaces the printer's own count instead of adding to it: 3 copies saved, 1
        // asked for, 1 sent.
        QTest::newRow("override one of three") << "Thermal Printer"
                                               << "LAN" << 3 << 1 << 0 << 1 << true;
        // Zero is not raised to one copy, and sending nothing still counts as success.
        QTest::newRow("no copies sends nothing") << ""
                                                 << "LAN" << 0 << -1 << 0 << 0 << true;
        // The failed second copy ends the run: 2 sends are recorded, the third is not tried and
        // the dispatch returns false.
        QTest::newRow("second of three fails") << "Thermal Printer"
                                               << "LAN" << 3 << -1 << 2 << 2 << false;
        // The brand alone does not choose the plug-in; over USB the page goes through
        // sendBytesToPrinter.
        QTest::newRow("marlowen over usb is standard") << "Marlowen Printer"
                                                       << "USB" << 1 << -1 << 0 << 1 << true;
    }
    void copies()
    {
        QFETCH(QString, brand);
        QFETCH(QString, type);
        QFETCH(int, noCopies);
        QFETCH(int, override);
        QFETCH(int, failAt);
        FakeTransportProvider provider;
        provider.failAt = failAt;
        PrinterProvider::DispatchOptions options;
        // For -1 the option stays unset, so the printer's noCopies decides. An override of 0 would
        // be passed on.
        if (override >= 0)
            options.copiesOverride = override;
        const bool result =
            QCoro::waitFor(provider.dispatchToHardware(m_page, printer(brand, type, noCopies), options));
        QTEST(int(provider.sent.size()), "sends");
        QTEST(result, "result");
        // The first two bytes are ESC @, the ESC/POS command that resets the printer, so each copy
        // starts from a known state.
        if (!provider.sent.isEmpty()) {
            // Every copy is the same rasterised page.
            QVERIFY(provider.sent.first().startsWith(QByteArray("\x1b\x40", 2)));
            QCOMPARE(provider.sent.last(), provider.sent.first());
        }
        if (failAt)
            QCOMPARE(testsupport::newestToast(), QStringLiteral("Print hardware error: Connection reset by peer"));
        else
            QVERIFY(CustomToast::shown().isEmpty());
    }

    // Unlike the byte transport, a failed Star copy does not stop the next one. The answers are
    // false, then true: both calls are made, and the one failure makes the whole result false.
    void starCopiesAreAllTried()
    {
        FakeTransportProvider provider;
        provider.starResults = {false, true};
        PrinterProvider::DispatchOptions labelMode;
        labelMode.isLabelMode = true;
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(m_page, printer("Star Printer", "LAN", 2), labelMode)));
        QCOMPARE(provider.starCalls, 2);
        QVERIFY(provider.sent.isEmpty());
    }

    void marlowenBluetooth()
    {
        QList<QByteArray> printed;
        auto fake = std::make_unique<FakeMarlowen>();
        // Taken before the move below, which leaves the unique_ptr empty.
        FakeMarlowen *marlowen = fake.get();
        marlowen->printed = &printed;
        useMarlowen(std::move(fake));
        FakeTransportProvider provider;
        // The fake refuses the connection, so the dispatch must fail with its own toast before any
        // bytes are handed over.
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(m_page, printer("Marlowen Printer", "Bluetooth", 2), {})));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Printer connection timed out"));
        QVERIFY(printed.isEmpty());
        marlowen->connects = true;
        QVERIFY(QCoro::waitFor(provider.dispatchToHardware(m_page, printer("Marlowen Printer", "Bluetooth", 2), {})));
        QCOMPARE(printed.size(), 2);
        QVERIFY(provider.sent.isEmpty());
        // A copy the plug-in refuses fails the print and stops the copies.
        marlowen->takes = false;
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(m_page, printer("Marlowen Printer", "Bluetooth", 2), {})));
        // Two copies from the good print plus one refused attempt make 3; trying the second copy
        // as well would have made 4.
        QCOMPARE(printed.size(), 3);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Print hardware error: the printer did not take copy 1"));
        // Withdraws the fake, which points to a list local to this test.
        useMarlowen(nullptr);
    }

    // Rendering comes before sending, so a page that cannot be read must leave the transport
    // untouched.
    void unreadablePageFailsTheDispatch()
    {
        FakeTransportProvider provider;
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(QByteArray("not a pdf"), printer("", "LAN", 1), {})));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Print hardware error: Failed to render PDF page"));
        QVERIFY(provider.sent.isEmpty());
        // The failure is in the print log.
        QVERIFY(PrintLogger::inMemoryLogs().last().contains(
            QLatin1String("ERROR in PrinterProvider._dispatchToHardware: Failed to render PDF page")));
    }

private:
    QTemporaryDir m_logs;
    QWidget m_window;
    QByteArray m_page;
};

// The macro creates the application object before the test object, which the QWidget member needs.
QTEST_MAIN(TestPrintQueue)
#include "tst_print_queue.moc"
