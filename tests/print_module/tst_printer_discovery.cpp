// Finding printers: the /24 sweep over an injected interface list (a
// stand-in on loopback is found, no real network is touched), the Bluetooth
// LE signal filter, the plug-in's discovery, and Star discovery with its
// USB fallback and the test receipt.
#include "print_test_support.h"
#include "core/prefs/app_pref.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/star_printer_helper.h"
#include "print_module/helper/print_logger.h"
#include "print_module/helper/scan_network_printer_helper.h"
#include "print_module/helper/thermal_printer_helper.h"
#include "print_module/service/print_page.h"
#include "printer_fakes.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using print::FoundPrinter;
using print::StarDevice;
using print::StarInterface;
using Address = ScanNetworkPrinterHelper::InterfaceAddress;
using namespace std::chrono_literals;

// Most tests build a fakes::Rig, whose provider talks to fake devices and whose timers move only
// when the test advances them. The sweep on loopback and the Star error test use a plain
// PrinterProvider instead, so real connections or the real lack of an SDK come into play. Helpers
// take the provider by reference and report through it: devices found, the scanning flag and the
// form's selection are read back from there. Toasts are shared between tests.
class TestPrinterDiscovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected toast messages below are English sentences, so the texts must be loaded
        // before a helper shows one.
        QVERIFY(tablorix_test::loadEnglishTexts());
        startPrintTests(m_dir, m_window);
    }
    // Toasts outlive the test that raised them. One left open would appear in the next list that
    // toastTexts() returns and break an exact comparison.
    void init() { CustomToast::closeAll(); }

    void sweepFindsAStandInOnLoopback()
    {
        PrinterStub stub(m_dir.filePath(QStringLiteral("sweep")));
        // Port 0 lets the system pick a free port, so the test does not clash with another
        // listener. The chosen number is read back with stub.port() for the sweep and for the
        // expected name.
        QVERIFY(stub.start(QHostAddress::LocalHost, 0));
        PrinterProvider provider;   // real pauses and real connections, on loopback only
        provider.setSelectedPrinterType(QStringLiteral("WIFI/LAN"));
        ThermalPrinterHelper helper(provider);
        QStringList probed;
        // The flag is false although the address is on loopback, because an address flagged true
        // is passed over, as the first row of sweepCoversTheFirstIpv4Network_data shows. The last
        // number, 9, differs from the stub's 1, so the stub must be found by sweeping.
        helper.networkScan().setAddressSource([] {
            return QList<Address>{{QHostAddress(QStringLiteral("127.0.0.9")), false}};
        });
        helper.networkScan().setPorts({stub.port()});
        // Wraps the real connection attempt and only notes the host, so the sweep can be counted
        // without changing what it finds.
        helper.networkScan().setProbe([&probed](QString host, quint16 port, std::chrono::milliseconds timeout) {
            probed.append(host);
            return ScanNetworkPrinterHelper::tcpProbe(host, port, timeout);
        });
        QCoro::waitFor(helper.startScan());
        // Waiting for startScan covers the start, not the sweep: the flag is still set here, and
        // its clearing is what marks the end.
        QVERIFY(provider.isScanning());
        // Within the sweep's own 20-second limit.
        QTRY_VERIFY_WITH_TIMEOUT(!provider.isScanning(), 20000);
        const QString expected = QStringLiteral("Network Printer (127.0.0.1:%1)").arg(stub.port());
        QCOMPARE(provider.availableDevices(), (QList<FoundPrinter>{{expected, QStringLiteral("127.0.0.1")}}));
        // The range runs from .1 to .254, which makes 254 probes on one port. The machine's own
        // address is not left out.
        QCOMPARE(probed.size(), 254);
        QVERIFY(std::all_of(probed.cbegin(), probed.cend(),
                            [](const QString &h) { return h.startsWith(QLatin1String("127.0.0.")); }));
        helper.dispose();
    }

    void sweepCoversTheFirstIpv4Network_data()
    {
        QTest::addColumn<QList<Address>>("addresses");
        QTest::addColumn<QString>("network");
        QTest::newRow("first IPv4 after IPv6 and loopback")
            << QList<Address>{{QHostAddress(QStringLiteral("fe80::1")), false},
                              {QHostAddress(QStringLiteral("127.0.0.1")), true},
                              {QHostAddress(QStringLiteral("10.0.5.7")), false},
                              {QHostAddress(QStringLiteral("192.168.1.37")), false}}
            << "10.0.5.";
        QTest::newRow("no IPv4 address") << QList<Address>{{QHostAddress(QStringLiteral("2001:db8::5")), false}} << "";
    }
    void sweepCoversTheFirstIpv4Network()
    {
        QFETCH(QList<Address>, addresses);
        QFETCH(QString, network);
        fakes::Rig rig;
        ScanNetworkPrinterHelper sweep(rig.provider);
        QList<QPair<QString, quint16>> probed;
        sweep.setAddressSource([addresses] { return addresses; });
        // Answers for host 50 alone, so one device is expected whatever the network is, and its
        // name and address can be built from the prefix.
        sweep.setProbe([&probed, network](QString host, quint16 port, std::chrono::milliseconds) -> QCoro::Task<bool> {
            probed.append({host, port});
            co_return host == network + QLatin1String("50");
        });
        // scanNetwork is called directly and not through startScan, so the test sets the flag
        // itself. The check after the wait then proves that the sweep clears it, also when there
        // was nothing to probe.
        rig.provider.setIsScanning(true);
        QCoro::waitFor(sweep.scanNetwork());
        QVERIFY(!rig.provider.isScanning());
        if (network.isEmpty()) {
            QVERIFY(probed.isEmpty());
            QVERIFY(rig.provider.availableDevices().isEmpty());
            return;
        }
        QCOMPARE(probed.size(), 254);
        // No ports were set here, so 9100 is the sweep's own default. Hosts are taken in rising
        // order, starting at 1 and not at 0.
        QCOMPARE(probed.first(), qMakePair(network + QLatin1String("1"), quint16(9100)));
        QCOMPARE(probed.last(), qMakePair(network + QLatin1String("254"), quint16(9100)));
        QCOMPARE(rig.provider.availableDevices(),
                 (QList<FoundPrinter>{{QStringLiteral("Network Printer (") + network + QStringLiteral("50:9100)"),
                                       network + QLatin1String("50")}}));
    }

    void sweepStopsAtItsTimeLimit()
    {
        fakes::Rig rig;
        ScanNetworkPrinterHelper sweep(rig.provider);
        sweep.setAddressSource([] { return QList<Address>{{QHostAddress(QStringLiteral("10.1.1.2")), false}}; });
        // Stays incomplete until the last line of the test, so a probe that waits on it remains
        // suspended for the whole sweep.
        asyncutil::CompletionToken never;
        int probes = 0;
        sweep.setProbe([&probes, never](QString, quint16, std::chrono::milliseconds) -> QCoro::Task<bool> {
            ++probes;
            // Copied into a local because a coroutine lambda's captures belong to the lambda
            // object, not to the coroutine's frame. The local stays alive while the probe is
            // suspended.
            const asyncutil::CompletionToken wait = never;
            co_await wait;
            co_return false;
        });
        // Probes that never answer: at most 50 are in flight, the sweep
        // waits for them, and its 20-second timer ends it.
        // Pauses that yield to the event loop, so the test can move the clock.
        rig.provider.setPause([](std::chrono::milliseconds) -> QCoro::Task<> { co_await QCoro::sleepFor(0ms); });
        rig.provider.setIsScanning(true);
        // Kept without waiting, since the sweep cannot end by itself here: the test has to move
        // the clock first.
        auto sweeping = sweep.scanNetwork();
        QTRY_COMPARE(probes, 50);
        QVERIFY(sweep.isSweeping());
        // Fires the limit at once on the rig's clock. Both flags must be down directly after,
        // before the event loop runs again.
        rig.timers.advance(20s);
        QVERIFY(!sweep.isSweeping());
        QVERIFY(!rig.provider.isScanning());
        // Completes while the 50 probes are still suspended, so a sweep that was stopped does not
        // wait for its open connections. The count stays at 50, meaning no further hosts were
        // tried.
        QCoro::waitFor(std::move(sweeping));
        QCOMPARE(probes, 50);
        // Lets the suspended probes run to their end instead of leaving them waiting when the test
        // returns.
        never.complete();
    }

    void bleSignalFilter()
    {
        fakes::Rig rig;
        rig.provider.setSelectedPrinterType(QStringLiteral("Bluetooth"));
        ThermalPrinterHelper helper(rig.provider);
        QCoro::waitFor(helper.startScan());
        QVERIFY(!rig.provider.isScanning());   // complete once the scan has started
        // A report holds id, name, advertised name and signal strength. The limit is inclusive:
        // -80 passes and -81 does not. An entry without an id, or without either name, is dropped;
        // AA:04 has only an advertised name and is listed under it. The second AA:01 is a repeat,
        // so the first name stays even though the later signal is stronger.
        rig.ble->report({{"AA:01", "At limit", "", -80},
                         {"AA:02", "Too weak", "", -81},
                         {"AA:03", "", "", -40},
                         {"", "No id", "", -40},
                         {"AA:04", "", "Advertised", -50},
                         {"AA:01", "At limit again", "", -60}});
        QCOMPARE(rig.provider.availableDevices(),
                 (QList<FoundPrinter>{{"At limit", QStringLiteral("AA:01")}, {"Advertised", QStringLiteral("AA:04")}}));
        helper.dispose();
    }

    // With the adapter off the start ends in a toast, the scanning flag is down again and no scan
    // reaches the adapter.
    void bleAdapterOff()
    {
        fakes::Rig rig;
        rig.ble->adapterOn = false;
        rig.provider.setSelectedPrinterType(QStringLiteral("Bluetooth"));
        ThermalPrinterHelper helper(rig.provider);
        QCoro::waitFor(helper.startScan());
        QVERIFY(!rig.provider.isScanning());
        QCOMPARE(toastTexts(),
                 QStringList{QStringLiteral("Bluetooth is turned off. Please turn it on and try again.")});
        QCOMPARE(rig.ble->scansStarted, 0);
    }

    void pluginDiscovery()
    {
        fakes::Rig rig;
        rig.provider.setSelectedPrinterType(QStringLiteral("USB"));
        ThermalPrinterHelper helper(rig.provider);
        QCoro::waitFor(helper.startScan());
        // Unlike the Bluetooth LE scan above, this one is still running when startScan returns.
        // The plug-in reports printers later through its signal.
        QVERIFY(rig.provider.isScanning());
        QCOMPARE(rig.plugin->discoveries.size(), 1);
        // Start while scanning does nothing.
        QCoro::waitFor(helper.startScan());
        QCOMPARE(rig.plugin->discoveries.size(), 1);
        emit rig.plugin->printerFound({QStringLiteral("POS-80"), std::nullopt});
        // The same name again without an address is a repeat, so three signals leave two devices.
        emit rig.plugin->printerFound({QStringLiteral("POS-80"), std::nullopt});
        emit rig.plugin->printerFound({QStringLiteral("Label-58"), std::nullopt});
        QCOMPARE(rig.provider.availableDevices().size(), 2);
        // The safety timer ends the scan for the dialog.
        rig.timers.advance(60s);
        QVERIFY(!rig.provider.isScanning());

        helper.selectPrinter(rig.provider.availableDevices().first());
        QCOMPARE(rig.provider.printerForm().selectedPrinterName, QStringLiteral("POS-80"));
        // The plug-in gave no address for this printer, and the form then holds empty text.
        QCOMPARE(rig.provider.printerForm().selectedPrinterAddress, QString());

        // The timer has already ended the scan, so the flag is raised by hand to give stopScan
        // something to clear.
        rig.provider.setIsScanning(true);
        QCoro::waitFor(helper.stopScan());
        QVERIFY(!rig.provider.isScanning());
    }

    void starInterfacesByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<StarInterface>>("interfaces");
        QTest::newRow("USB") << "USB" << QList<StarInterface>{StarInterface::Usb};
        QTest::newRow("Bluetooth") << "Bluetooth" << QList<StarInterface>{StarInterface::Bluetooth};
        QTest::newRow("WIFI/LAN") << "WIFI/LAN" << QList<StarInterface>{StarInterface::Lan};
        // The built-in type is the one that searches two interfaces. Their order is part of the
        // comparison, Bluetooth first.
        QTest::newRow("Inbuilt Bluetooth")
            << "Inbuilt Bluetooth" << QList<StarInterface>{StarInterface::Bluetooth, StarInterface::Usb};
    }
    void starInterfacesByType()
    {
        QFETCH(QString, type);
        QFETCH(QList<StarInterface>, interfaces);
        QCOMPARE(StarPrinterHelper::interfacesFor(type), interfaces);
    }

    // Follows one search from a failed start to the selected printer. Bluetooth and USB are asked
    // for together, that request fails, and a second one for USB alone carries on, so the user
    // gets a notice and the scan stays active.
    void starDiscovery()
    {
        fakes::Rig rig;
        rig.provider.setSelectedPrinterType(QStringLiteral("Inbuilt Bluetooth"));
        rig.star->discoveryError = print::StarSdkError(QStringLiteral("bluetoothUnavailable"), QString());
        StarPrinterHelper helper(rig.provider);
        QCoro::waitFor(helper.startScan());
        QCOMPARE(rig.star->discoveryRequests.size(), 2);
        QCOMPARE(rig.star->discoveryRequests.last(), QList<StarInterface>{StarInterface::Usb});
        QCOMPARE(toastTexts(), QStringList{QStringLiteral("Bluetooth unavailable. Running USB discovery only.")});
        QVERIFY(rig.provider.isScanning());

        rig.star->onDeviceFound({QStringLiteral("usb-1"), StarInterface::Usb, QStringLiteral("TSP100")});
        rig.star->onDeviceFound({QStringLiteral("usb-1"), StarInterface::Usb, QStringLiteral("TSP100")});
        // A device is a repeat only when identifier and interface both match. The same identifier
        // over Bluetooth is a second entry, so three reports leave two devices.
        rig.star->onDeviceFound({QStringLiteral("usb-1"), StarInterface::Bluetooth, std::nullopt});
        QCOMPARE(rig.provider.availableStarDevices().size(), 2);
        rig.star->onDiscoveryDone();
        QVERIFY(!rig.provider.isScanning());

        helper.selectPrinter(rig.provider.availableStarDevices().last());
        // The selected entry has no model, and its identifier fills both the name and the address
        // of the form.
        QCOMPARE(rig.provider.printerForm().selectedPrinterName, QStringLiteral("usb-1"));
        QCOMPARE(rig.provider.printerForm().selectedPrinterAddress, QStringLiteral("usb-1"));
    }

    // No fake is set, so the search fails for lack of the SDK. That error is shown as it is, in a
    // single toast, and the scanning flag must not stay up.
    void starDiscoveryErrorWithoutTheSdk()
    {
        PrinterProvider provider;
        StarPrinterHelper helper(provider);
        QCoro::waitFor(helper.startScan());
        QVERIFY(!provider.isScanning());
        QCOMPARE(toastTexts(),
                 QStringList{QStringLiteral("Discovery error: ") + QLatin1String(print::kStarSdkUnavailable)});
    }

    // The flag passed to printTestReceipt means 58 mm paper, so true selects the narrower print
    // width of 384 and false 576.
    void starTestReceiptWidth_data()
    {
        QTest::addColumn<bool>("is58mm");
        QTest::addColumn<int>("width");
        QTest::newRow("58 mm") << true << 384;
        QTest::newRow("80 mm") << false << 576;
    }
    void starTestReceiptWidth()
    {
        QFETCH(bool, is58mm);
        QFETCH(int, width);
        fakes::Rig rig;
        StarPrinterHelper helper(rig.provider);
        QVERIFY(QCoro::waitFor(
            helper.printTestReceipt({QStringLiteral("id-9"), StarInterface::Lan, std::nullopt}, is58mm)));
        QCOMPARE(rig.star->printWidths, QList<int>{width});
        // A successful test receipt leaves the printer recorded as connected in the provider.
        // Disposing the helper must clear that, or the provider would still name a printer that no
        // helper serves.
        QCOMPARE(rig.provider.connectedStarIdentifier(), std::optional<QString>(QStringLiteral("id-9")));
        helper.dispose();
        QVERIFY(!rig.provider.connectedStarIdentifier());
    }

    void testReceiptPage()
    {
        // The time is passed in, so the page does not depend on the clock of the machine that runs
        // the test.
        const QByteArray pdf = StarPrinterHelper::testReceiptPdf(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        QCOMPARE(printpage::pdfPageCount(pdf), 1);
        QVERIFY(pdf.startsWith("%PDF"));
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

// The application object must exist before the test object, because m_window is a QWidget and is
// built together with it.
QTEST_MAIN(TestPrinterDiscovery)
#include "tst_printer_discovery.moc"
