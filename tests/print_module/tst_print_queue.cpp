// The print queue, the hardware lock and the dispatch of a page to its
// printer, with the transports faked.
#include "core/prefs/app_pref.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "print_test_support.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using print::CompletionToken;
using print::PrinterConfig;

namespace {

// Records every send; the copy numbered failAt (counted over the test) fails.
class FakeTransportProvider : public PrinterProvider {
public:
    QList<QByteArray> sent;
    int failAt = 0;
    QList<bool> starResults;
    int starCalls = 0;

    QCoro::Task<> sendBytesToPrinter(PrinterConfig, QByteArray bytes) override
    {
        sent.append(bytes);
        if (int(sent.size()) == failAt)
            throw std::runtime_error("Connection reset by peer");
        co_return;
    }
    QCoro::Task<bool> sendPdfToStarPrinter(PrinterConfig, QByteArray) override
    {
        ++starCalls;
        co_return starResults.value(starCalls - 1, true);
    }
};

class FakeMarlowen : public MarlowenPrinterPlatform {
public:
    bool connects = false;
    bool takes = true;
    QList<QByteArray> *printed = nullptr;
    QCoro::Task<bool> connect(QString) override { co_return connects; }
    QCoro::Task<bool> printRawBytes(QByteArray bytes) override
    {
        printed->append(bytes);
        co_return takes;
    }
    QCoro::Task<std::optional<QString>> resolveAddress(QString) override { co_return std::nullopt; }
    QCoro::Task<> disconnect() override { co_return; }
};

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

QString lastToast()
{
    return CustomToast::shown().isEmpty() ? QString() : CustomToast::shown().first().message;
}

}   // namespace

class TestPrintQueue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoro::waitFor(AppPref::init());
        PrintLogger::setFolderForTesting(m_logs.path());
        CustomToast::setHost(&m_window);
        m_page = samplePage();
    }
    void init() { CustomToast::closeAll(); }

    void jobsRunOneAfterAnother()
    {
        PrinterProvider provider;
        QStringList events;
        CompletionToken gate;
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
        QCOMPARE(events, QStringList{"A starts"});
        QVERIFY(provider.isQueueRunning());
        gate.complete();
        QCoro::waitFor(first);
        QCoro::waitFor(second);
        QCoro::waitFor(third);
        QCOMPARE(events, (QStringList{"A starts", "A ends", "B", "C"}));
        QVERIFY(!provider.isQueueRunning());
    }

    void failingJobFailsOnlyItsOwnResult()
    {
        PrinterProvider provider;
        bool laterRan = false;
        auto failing = provider.enqueuePrint([]() -> QCoro::Task<> {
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

    void lockIsHeldByOneActionAtATime()
    {
        PrinterProvider provider;
        QStringList events;
        CompletionToken gate;
        auto first = provider.runWithLock([&]() -> QCoro::Task<> {
            events << "first holds";
            co_await gate;
            throw std::runtime_error("printer off");
        });
        auto second = provider.runWithLock([&]() -> QCoro::Task<> {
            events << "second holds";
            co_return;
        });
        QCOMPARE(events, QStringList{"first holds"});
        gate.complete();
        QCOMPARE(QCoro::waitFor(failureOf(std::move(first))), QStringLiteral("printer off"));
        // A failed holder still releases the lock.
        QCoro::waitFor(second);
        QCOMPARE(events, (QStringList{"first holds", "second holds"}));
    }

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
        QTest::newRow("override one of three") << "Thermal Printer"
                                               << "LAN" << 3 << 1 << 0 << 1 << true;
        QTest::newRow("no copies sends nothing") << ""
                                                 << "LAN" << 0 << -1 << 0 << 0 << true;
        QTest::newRow("second of three fails") << "Thermal Printer"
                                               << "LAN" << 3 << -1 << 2 << 2 << false;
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
        if (override >= 0)
            options.copiesOverride = override;
        const bool result =
            QCoro::waitFor(provider.dispatchToHardware(m_page, printer(brand, type, noCopies), options));
        QTEST(int(provider.sent.size()), "sends");
        QTEST(result, "result");
        if (!provider.sent.isEmpty()) {
            // Every copy is the same rasterised page.
            QVERIFY(provider.sent.first().startsWith(QByteArray("\x1b\x40", 2)));
            QCOMPARE(provider.sent.last(), provider.sent.first());
        }
        if (failAt)
            QCOMPARE(lastToast(), QStringLiteral("Print hardware error: Connection reset by peer"));
        else
            QVERIFY(CustomToast::shown().isEmpty());
    }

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
        FakeMarlowen *marlowen = fake.get();
        marlowen->printed = &printed;
        MarlowenPrinter::setInstance(std::move(fake));
        FakeTransportProvider provider;
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(m_page, printer("Marlowen Printer", "Bluetooth", 2), {})));
        QCOMPARE(lastToast(), QStringLiteral("printer_setting_printer_connection_timed_out"));
        QVERIFY(printed.isEmpty());
        marlowen->connects = true;
        QVERIFY(QCoro::waitFor(provider.dispatchToHardware(m_page, printer("Marlowen Printer", "Bluetooth", 2), {})));
        QCOMPARE(printed.size(), 2);
        QVERIFY(provider.sent.isEmpty());
        // A copy the plug-in refuses fails the print and stops the copies.
        marlowen->takes = false;
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(m_page, printer("Marlowen Printer", "Bluetooth", 2), {})));
        QCOMPARE(printed.size(), 3);
        QCOMPARE(lastToast(), QStringLiteral("Print hardware error: the printer did not take copy 1"));
        MarlowenPrinter::setInstance(nullptr);
    }

    void unreadablePageFailsTheDispatch()
    {
        FakeTransportProvider provider;
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(QByteArray("not a pdf"), printer("", "LAN", 1), {})));
        QCOMPARE(lastToast(), QStringLiteral("Print hardware error: Failed to render PDF page"));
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

QTEST_MAIN(TestPrintQueue)
#include "tst_print_queue.moc"
