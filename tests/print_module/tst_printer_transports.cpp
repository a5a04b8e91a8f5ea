// The printer transports and the cash drawer: LAN bytes arrive exactly,
// Bluetooth LE writes follow the chunk rule with their pauses on an injected
// clock, stalled Bluetooth and plug-in calls fail in time, the drawer kick
// reaches every bill printer and no label printer, and the Star path fails
// plainly without its SDK. The system print queue is reached through its
// own programs, stand-ins here.
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "print_test_support.h"
#include "printer_fakes.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using print::PrinterConfig;
using namespace std::chrono_literals;

namespace {

// The id doubles as the lable, so a printer is known by one name wherever it shows up. The port
// stays a string because LAN puts a port number there and Bluetooth an address.
PrinterConfig printerOf(const QString &type, const QString &id = QStringLiteral("Front"),
                        const QString &port = QString())
{
    PrinterConfig c;
    c.lable = id;
    c.type = type;
    c.id = id;
    c.port = port;
    return c;
}

// Builds one entry of the saved printer list as JSON text. The multi-argument arg() fills all five
// places in one pass, by number and not by position in the text: %5 is the type although it stands
// third. The values go in unescaped, so an id or brand must hold no quote or backslash.
QString savedPrinter(const QString &id, bool bill, bool label, const QString &brand = QString(),
                     const QString &type = QStringLiteral("USB"))
{
    return QStringLiteral(R"({"lable":"%1","id":"%1","type":"%5","port":"AA:BB","bill":%2,"label":%3,"brand":"%4"})")
        .arg(id, bill ? QStringLiteral("true") : QStringLiteral("false"),
             label ? QStringLiteral("true") : QStringLiteral("false"), brand, type);
}

// QVERIFY leaves only the function it stands in, so a failure here marks the test as failed but
// the caller still runs on to its next line.
void writeScript(const QString &path, const QString &body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArrayLiteral("#!/bin/sh\n") + body.toUtf8());
    file.close();
    // The owner's execute right is what lets the script be started as a program by name from PATH.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

}   // namespace

// A test that needs fakes builds its own fakes::Rig, so clocks, recorded writes and fake devices
// start fresh for each data row. Saved printers, toasts, the Marlowen plug-in and the in-memory
// logs live outside the rig, so they are reset around each test, set by the test itself, or
// searched for one line.
class TestPrinterTransports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The texts must be loaded before any test compares a toast with l10n::tr() or with an
        // English sentence.
        QVERIFY(tablorix_test::loadEnglishTexts());
        startPrintTests(m_dir, m_window);
    }
    // Qt Test runs this before every data row, not just once per test function. Toasts left by the
    // previous row would otherwise turn up in toastTexts(), and the row that switches the drawer
    // off could decide what later tests see.
    void init()
    {
        CustomToast::closeAll();
        QCoro::waitFor(AppPref::setCashDrawerSetting(true));
    }
    // Runs even after a check has failed and returned early, so a fake Marlowen plug-in set by one
    // test cannot serve the next.
    void cleanup() { useMarlowen(nullptr); }

    // The text is trimmed first and must then be a number that fits a port; anything else, zero
    // included, gives 9100.
    void lanPortFallsBackTo9100_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("letters") << "abc" << 9100;
        QTest::newRow("empty") << "" << 9100;
        QTest::newRow("number") << "9101" << 9101;
        QTest::newRow("blanks around") << " 18883 " << 18883;
        QTest::newRow("zero") << "0" << 9100;
        // Needs a range check before any narrowing: cut to 16 bits, 70000 would become port 4464,
        // and -1 in the row below would become 65535.
        QTest::newRow("too large") << "70000" << 9100;
        QTest::newRow("negative") << "-1" << 9100;
    }
    void lanPortFallsBackTo9100()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(int(print::lanPortOf(text)), port);
    }

    void lanBytesReachThePrinterExactly()
    {
        PrinterStub stub(m_dir.filePath(QStringLiteral("lan")));
        // Port 0 asks the system for a free port, which is read back through stub.port() below, so
        // the test does not depend on a fixed port being unused.
        QVERIFY(stub.start(QHostAddress::LocalHost, 0));
        // The spy must exist before the send, because the job may arrive while waitFor() is still
        // running the event loop.
        QSignalSpy received(&stub, &PrinterStub::jobReceived);
        QByteArray bytes;
        // 3000 bytes are eleven full rounds of 0 to 255 and 184 more, so a text conversion or a
        // stop at NUL anywhere on the way would change the result.
        for (int i = 0; i < 3000; ++i)
            bytes.append(char(i % 256));   // every byte value, NUL and ESC included
        PrinterProvider provider;
        const PrinterConfig printer =
            printerOf(QStringLiteral("LAN"), QStringLiteral("127.0.0.1"), QString::number(stub.port()));
        // failureOf() turns the outcome into text: the error's message, or an empty string when
        // the send succeeded.
        QCOMPARE(QCoro::waitFor(failureOf(provider.sendBytesToPrinter(printer, bytes))), QString());
        // The sender can be done before the stub has taken in the whole job, so the arrival is
        // waited for separately.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 30000);
        QCOMPARE(stub.jobs().at(0).bytes, bytes);
    }

    // A chunk is the MTU less 3 bytes, at least 20 and at most 512. A larger MTU is asked for only
    // when the current one is 23 or less, and the granted value then sets the size.
    void bleChunkRule_data()
    {
        QTest::addColumn<int>("mtu");
        QTest::addColumn<int>("granted");
        QTest::addColumn<bool>("withoutResponse");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<bool>("asksForMtu");
        // Gives n equal chunks and an optional rest: repeat(10, 97, {30}) stands for 970 + 30 =
        // 1000 bytes.
        const auto repeat = [](int n, int size, QList<int> tail = {}) {
            QList<int> l(n, size);
            return l + tail;
        };
        // The granted 185 counts, not the 23 at the start: 185 - 3 = 182, and 400 = 182 + 182 +
        // 36.
        QTest::newRow("mtu 23, larger granted") << 23 << 185 << true << 400 << QList<int>{182, 182, 36} << true;
        QTest::newRow("mtu 23, none granted") << 23 << 23 << true << 100 << repeat(5, 20) << true;
        // 20 - 3 would be 17, so this row shows the lower limit of 20 at work: 45 = 20 + 20 + 5.
        QTest::newRow("mtu below 23") << 20 << 20 << true << 45 << QList<int>{20, 20, 5} << true;
        // The data fills one chunk exactly, and no empty write may follow it.
        QTest::newRow("mtu 185") << 185 << 185 << true << 182 << QList<int>{182} << false;
        // 600 - 3 = 597 is over the limit, so chunks stop at 512: 1100 = 512 + 512 + 76.
        QTest::newRow("mtu 600 capped at 512") << 600 << 600 << true << 1100 << QList<int>{512, 512, 76} << false;
        QTest::newRow("mtu 100, 1000 bytes") << 100 << 100 << true << 1000 << repeat(10, 97, {30}) << false;
        QTest::newRow("with response, no pauses") << 100 << 100 << false << 200 << QList<int>{97, 97, 6} << false;
    }
    void bleChunkRule()
    {
        QFETCH(int, mtu);
        QFETCH(int, granted);
        QFETCH(bool, withoutResponse);
        QFETCH(int, size);
        QFETCH(QList<int>, chunks);
        QFETCH(bool, asksForMtu);
        fakes::Rig rig;
        fakes::BleDevice &device = *rig.ble->theDevice;
        device.currentMtu = mtu;
        // What the fake device answers when a larger MTU is requested; rows that start above 23
        // never come to use it.
        device.grantedMtu = granted;
        device.services[0].characteristics[0].canWriteWithoutResponse = withoutResponse;
        QByteArray bytes;
        // Neighbouring bytes differ and the pattern repeats only after 256 of them, so a byte lost
        // or doubled at a chunk's edge shows up when the joined writes are compared.
        for (int i = 0; i < size; ++i)
            bytes.append(char(i * 7));

        const PrinterConfig printer =
            printerOf(QStringLiteral("Bluetooth"), QStringLiteral("Printer"), QStringLiteral("AA:BB:CC"));
        QCOMPARE(QCoro::waitFor(failureOf(rig.provider.sendBytesToPrinter(printer, bytes))), QString());
        QList<int> sizes;
        QByteArray joined;
        for (const fakes::BleWrite &w : std::as_const(device.writes)) {
            sizes.append(int(w.chunk.size()));
            joined += w.chunk;
            QCOMPARE(w.withoutResponse, withoutResponse);
        }
        QCOMPARE(sizes, chunks);
        QCOMPARE(joined, bytes);
        // Only whether a request was made is checked, not how often.
        QCOMPARE(device.mtuRequests > 0, asksForMtu);
        // One 15 ms pause after each write without response, on the test's clock.
        QCOMPARE(rig.pauses, QList<std::chrono::milliseconds>(withoutResponse ? chunks.size() : 0, 15ms));
        // The clock must have moved by the pauses alone: 11 chunks without response make 165 ms,
        // and writes with response leave it at zero.
        QCOMPARE(rig.clock, std::chrono::milliseconds(withoutResponse ? 15 * chunks.size() : 0));
    }

    // The two flags of a characteristic are plain write and write without response, in that order.
    // One that can write without response is preferred; failing that, the last one with plain
    // write is taken.
    void bleCharacteristicChoice_data()
    {
        QTest::addColumn<QList<print::BleService>>("services");
        QTest::addColumn<QString>("chosen");
        using S = print::BleService;
        using C = print::BleCharacteristic;
        QTest::newRow("later write-without-response wins")
            << QList<S>{{"svc-a", {C{"c-write", true, false}, C{"c-nores", false, true}}}} << "c-nores";
        QTest::newRow("two write-only: the second")
            << QList<S>{{"svc-a", {C{"c-first", true, false}}}, {"svc-b", {C{"c-second", true, false}}}} << "c-second";
        // Both skipped entries offer write without response and would win over c-print if they
        // were not left out by their UUIDs. The second is written with a capital A, so letter case
        // must not matter to that filter.
        QTest::newRow("generic services and name characteristic skipped")
            << QList<S>{{"00001800-0000-1000-8000-00805f9b34fb", {C{"c-gap", true, true}}},
                        {"svc-a", {C{"00002A00-0000-1000-8000-00805f9b34fb", true, true}, C{"c-print", true, false}}}}
            << "c-print";
        QTest::newRow("nothing writable") << QList<S>{{"svc-a", {C{"c-read", false, false}}}} << "";
    }
    void bleCharacteristicChoice()
    {
        QFETCH(QList<print::BleService>, services);
        QFETCH(QString, chosen);
        const auto target = print::pickWritableCharacteristic(services);
        // An empty name in the data stands for no choice at all, since the function returns an
        // optional.
        QCOMPARE(target ? target->characteristic.uuid : QString(), chosen);
        // Only the row with nothing writable goes on, to see that the missing choice reaches the
        // caller of a real send as an error.
        if (!chosen.isEmpty())
            return;
        fakes::Rig rig;
        rig.ble->theDevice->services = services;
        const PrinterConfig printer = printerOf(QStringLiteral("Bluetooth"), QStringLiteral("P"), QStringLiteral("AA"));
        QCOMPARE(QCoro::waitFor(failureOf(rig.provider.sendBytesToPrinter(printer, "x"))),
                 QStringLiteral("No writable characteristic found"));
    }

    void bleFailures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("adapterOn");
        QTest::addColumn<QString>("error");
        QTest::newRow("no address") << "" << true << "Printer address is empty";
        // The card's test print looks for these words.
        QTest::newRow("adapter off") << "AA" << false << "Bluetooth is turned off. Please enable it and try again.";
    }
    // Both faults must be noticed before anything is written, hence the check on the device's
    // writes at the end.
    void bleFailures()
    {
        QFETCH(QString, address);
        QFETCH(bool, adapterOn);
        QFETCH(QString, error);
        fakes::Rig rig;
        rig.ble->adapterOn = adapterOn;
        const PrinterConfig printer = printerOf(QStringLiteral("Bluetooth"), QStringLiteral("P"), address);
        QCOMPARE(QCoro::waitFor(failureOf(rig.provider.sendBytesToPrinter(printer, "x"))), error);
        QVERIFY(rig.ble->theDevice->writes.isEmpty());
    }

    // A Bluetooth LE write or a plug-in call that never answered held the
    // one hardware lock for ever; it now fails like a stalled LAN write.
    void stalledBleWriteFailsInTime()
    {
        fakes::Rig rig;
        rig.ble->theDevice->hangWrites = true;
        const PrinterConfig printer = printerOf(QStringLiteral("Bluetooth"), QStringLiteral("P"), QStringLiteral("AA"));
        auto sending = failureOf(rig.provider.sendBytesToPrinter(printer, QByteArray(50, 'x')));
        // The limit is tested from both sides: at 299 ms the send is still waiting, and the one
        // millisecond more that makes 300 fails it. The rig's timers move only when advanced, so
        // no real time passes.
        rig.timers.advance(299ms);
        QVERIFY(!sending.isReady());
        rig.timers.advance(1ms);
        QCOMPARE(QCoro::waitFor(std::move(sending)),
                 QStringLiteral("Printer did not answer (Bluetooth write timed out after 0.3 s)"));
        // Gives the outstanding answer while the rig still exists, so nothing is left waiting on
        // an object about to be destroyed; an answer this late no longer changes the result.
        rig.ble->theDevice->never.complete();
    }

    void stalledPluginCallFailsInTime()
    {
        fakes::Rig rig;
        auto marlowen = std::make_unique<fakes::Marlowen>();
        // The reference is taken before the pointer is moved away. It stays usable until the
        // plug-in is replaced, which cleanup() does only after the test has ended.
        fakes::Marlowen &fake = *marlowen;
        fake.hangConnect = true;
        useMarlowen(std::move(marlowen));
        QCoro::waitFor(AppPref::setPrinterList({savedPrinter(
            QStringLiteral("Bar"), true, false, QStringLiteral("Marlowen Printer"), QStringLiteral("Bluetooth"))}));
        // drawerOpen() does not hand a printer's failure to its caller; it ends normally and the
        // failure appears as a toast, so that is what gets checked.
        auto kicking = rig.provider.drawerOpen();
        rig.timers.advance(300ms);
        QCoro::waitFor(std::move(kicking));
        QCOMPARE(toastTexts(), QStringList{QStringLiteral(
                                   "Drawer open failed: Printer did not answer (connection timed out after 0.3 s)")});
        QVERIFY(fake.printed.isEmpty());
        // Must come before cleanup() replaces the fake that owns this pending answer.
        fake.never.complete();
    }

    // Three sends to one printer: accepted, refused by the plug-in, and one for which the
    // connection is never reported.
    void inbuiltBluetoothPath()
    {
        fakes::Rig rig;
        const PrinterConfig printer =
            printerOf(QStringLiteral("Inbuilt Bluetooth"), QStringLiteral("Inner"), QStringLiteral("AA"));
        QCOMPARE(QCoro::waitFor(failureOf(rig.provider.sendBytesToPrinter(printer, "abc"))), QString());
        QCOMPARE(rig.plugin->bluetoothSends, QList<QByteArray>{"abc"});

        // A refused send is still recorded by the fake, so bluetoothSends grows to two here.
        rig.plugin->sendResult = false;
        QCOMPARE(QCoro::waitFor(failureOf(rig.provider.sendBytesToPrinter(printer, "abc"))),
                 QStringLiteral("Inbuilt Bluetooth send failed"));

        // Without the announcement the provider waits for the connection until 15 s are up on the
        // rig's timers. It must then give up without sending, so the count stays at the two sends
        // made before.
        rig.plugin->announceBluetooth = false;
        auto sending = failureOf(rig.provider.sendBytesToPrinter(printer, "abc"));
        rig.timers.advance(15s);
        QCOMPARE(QCoro::waitFor(std::move(sending)), QStringLiteral("Inbuilt Bluetooth connection timed out"));
        QCOMPARE(rig.plugin->bluetoothSends.size(), 2);
    }

    // The plug-in's false answer on USB used to pass as a print.
    void usbSendRefusedFails()
    {
        fakes::Rig rig;
        rig.plugin->sendResult = false;
        QCOMPARE(QCoro::waitFor(failureOf(rig.provider.sendBytesToPrinter(printerOf(QStringLiteral("USB")), "abc"))),
                 QStringLiteral("USB send failed"));
        const QStringList logs = PrintLogger::inMemoryLogs();
        // The log may hold lines from earlier tests too, so one matching line is searched for
        // instead of comparing the whole list.
        QVERIFY(std::any_of(logs.cbegin(), logs.cend(), [](const QString &l) {
            return l.contains(QLatin1String("ERROR in PrinterProvider.sendBytesToPrinter (USB): USB send failed"));
        }));
    }

    // A job goes to the queue's program on its standard input and counts as
    // sent by that program's exit code; the queues are the lister's lines.
    void systemPrintQueue_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("sent");
        QTest::newRow("taken") << 0 << true;
        QTest::newRow("refused") << 1 << false;
    }

    void systemPrintQueue()
    {
#ifndef Q_OS_UNIX
        QSKIP("the system queue is reached through lp and lpstat");
#endif
        QFETCH(int, exitCode);
        QFETCH(bool, sent);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString received = bin.filePath(QStringLiteral("received.bin"));
        writeScript(bin.filePath(QStringLiteral("lp")),
                    QStringLiteral("cat > '%1'\nexit %2\n").arg(received).arg(exitCode));
        // The doubled backslash leaves \n in the script, where printf turns it into a line break:
        // two lines, two queues.
        writeScript(bin.filePath(QStringLiteral("lpstat")), QStringLiteral("printf 'Kitchen\\nBar\\n'\n"));
        const QByteArray path = qgetenv("PATH");
        // The new directory goes in front so that these scripts are found before any real lp or
        // lpstat, while the old path stays behind it because the script still needs cat.
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        // Restores PATH on every way out, including the early return of a failed check; otherwise
        // later tests would look for programs in a deleted directory.
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });

        const std::unique_ptr<print::ThermalPrinterPlugin> plugin = print::makeSystemThermalPrinterPlugin();
        QCOMPARE(QCoro::waitFor(plugin->sendUsb(QStringLiteral("Bar"), QByteArrayLiteral("\x1b@job"))), sent);
        QFile job(received);
        QVERIFY(job.open(QIODevice::ReadOnly));
        QCOMPARE(job.readAll(), QByteArrayLiteral("\x1b@job"));
        QVERIFY(QCoro::waitFor(plugin->connectUsb(QStringLiteral("Bar"))));
        // Cellar is not among the lines lpstat prints, so connecting to it must fail, while Bar
        // above is found.
        QVERIFY(!QCoro::waitFor(plugin->connectUsb(QStringLiteral("Cellar"))));
    }

    // A kick goes to printers with the bill mark and without the label mark, in the order they
    // were saved. Kitchen has neither mark and is passed over; Labels has both and is left out
    // because of the second.
    void drawerKick_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("kicked");
        QTest::newRow("setting off sends nothing")
            << false << QStringList{savedPrinter("Front", true, false)} << QStringList{};
        QTest::newRow("two bill printers both kicked")
            << true
            << QStringList{savedPrinter("Front", true, false), savedPrinter("Kitchen", false, false),
                           savedPrinter("Bar", true, false)}
            << QStringList{"Front", "Bar"};
        QTest::newRow("bill and label printer never")
            << true << QStringList{savedPrinter("Labels", true, true)} << QStringList{};
    }
    void drawerKick()
    {
        QFETCH(bool, setting);
        QFETCH(QStringList, saved);
        QFETCH(QStringList, kicked);
        fakes::Rig rig;
        QCoro::waitFor(AppPref::setPrinterList(saved));
        rig.provider.toggleCashDrawer(setting);
        QCoro::waitFor(rig.provider.drawerOpen());
        QStringList names;
        // savedPrinter() makes USB printers unless told otherwise, so each kick of this test ends
        // up in usbSends, with the printer's name beside the bytes.
        for (const auto &[name, bytes] : std::as_const(rig.plugin->usbSends)) {
            names.append(name);
            QCOMPARE(bytes, QByteArray::fromHex("1b70303330"));
        }
        QCOMPARE(names, kicked);
        QCOMPARE(toastTexts(), QStringList());
    }

    // The two failing printers come first on purpose: if a failure ended the loop, Front would
    // never get its kick.
    void drawerGoesOnAfterAFailingPrinter()
    {
        fakes::Rig rig;
        auto marlowen = std::make_unique<fakes::Marlowen>();
        marlowen->connects = false;
        fakes::Marlowen &fake = *marlowen;
        useMarlowen(std::move(marlowen));
        QCoro::waitFor(AppPref::setPrinterList({savedPrinter("Bt", true, false, "Marlowen Printer", "Bluetooth"),
                                                savedPrinter("Star", true, false, "Star Printer"),
                                                savedPrinter("Front", true, false)}));
        rig.star->connectFails = true;
        QCoro::waitFor(rig.provider.drawerOpen());
        QVERIFY(fake.printed.isEmpty());
        QCOMPARE(rig.star->drawerOpens, 0);
        // The printer called Star is saved with type USB too, yet only one USB send is made: the
        // brand picks the path before the type does.
        QCOMPARE(rig.plugin->usbSends.size(), 1);
        // One toast for the Marlowen printer, then two for Star: one from the failed connection
        // and one from the drawer step that needed it. The extra parentheses keep the macro from
        // splitting the list at its commas.
        QCOMPARE(toastTexts(), (QStringList{l10n::tr("printer_setting_printer_connection_timed_out"),
                                            QStringLiteral("Connection failed: printer not found"),
                                            QStringLiteral("Could not connect to Star printer for drawer")}));
    }

    void starPathWithoutTheSdkFails()
    {
        PrinterProvider provider;   // the platform's own SDK: there is none
        // Returns at once in place of the real pause, so the wait around a Star connection costs
        // the test no time.
        provider.setPause([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        PrinterConfig printer = printerOf(QStringLiteral("LAN"), QStringLiteral("Star front"));
        printer.brand = QStringLiteral("Star Printer");
        printer.identifier = QStringLiteral("00:11:62:AA");
        QVERIFY(!QCoro::waitFor(provider.dispatchToHardware(samplePage(1), printer, {})));
        QCOMPARE(toastTexts(),
                 (QStringList{QStringLiteral("Connection failed: ") + QLatin1String(print::kStarSdkUnavailable),
                              QStringLiteral("Could not connect to Star printer")}));
        const QStringList logs = PrintLogger::inMemoryLogs();
        QVERIFY(std::any_of(logs.cbegin(), logs.cend(), [](const QString &l) {
            return l.contains(QLatin1String("_dispatchToHardware: Print failed for copy 1."));
        }));
        // A failed connection must not leave an identifier behind, since the provider would then
        // take the printer for connected.
        QVERIFY(!provider.connectedStarIdentifier());
    }

    void starPrintsAtThePaperWidth_data()
    {
        QTest::addColumn<bool>("is80mm");
        QTest::addColumn<int>("width");
        QTest::newRow("58 mm") << false << 384;
        QTest::newRow("80 mm") << true << 576;
    }
    void starPrintsAtThePaperWidth()
    {
        QFETCH(bool, is80mm);
        QFETCH(int, width);
        fakes::Rig rig;
        // The type is left empty: the brand alone leads to the Star path.
        PrinterConfig printer = printerOf(QString(), QStringLiteral("Star"));
        printer.brand = QStringLiteral("Star Printer");
        printer.identifier = QStringLiteral("id-1");
        printer.is80MM = is80mm;
        // Two copies make two prints, so the width is expected twice and must not change between
        // them.
        printer.noCopies = 2;
        QVERIFY(QCoro::waitFor(rig.provider.dispatchToHardware(samplePage(1), printer, {})));
        QCOMPARE(rig.star->printWidths, (QList<int>{width, width}));
        QCOMPARE(rig.provider.connectedStarIdentifier(), std::optional<QString>(QStringLiteral("id-1")));
        // The first value says online, the second out of paper.
        QCOMPARE(rig.provider.starStatus(), std::optional<print::StarStatus>(print::StarStatus{true, false}));
        // Each copy reconnects, waiting a second after dropping the last link.
        QCOMPARE(rig.pauses, (QList<std::chrono::milliseconds>{1000ms, 1000ms}));
    }

    void starDeviceInterface_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("USB") << "USB" << int(print::StarInterface::Usb);
        QTest::newRow("Bluetooth") << "Bluetooth" << int(print::StarInterface::Bluetooth);
        QTest::newRow("LAN") << "LAN" << int(print::StarInterface::Lan);
        QTest::newRow("empty") << "" << int(print::StarInterface::Lan);
    }
    // The kinds are compared as int because the data column holds them so; an empty type counts as
    // LAN.
    void starDeviceInterface()
    {
        QFETCH(QString, type);
        QFETCH(int, kind);
        QCOMPARE(int(PrinterProvider::buildStarDevice(printerOf(type)).interfaceType), kind);
    }

    void starStatusToastsOnChangesOnly()
    {
        fakes::Rig rig;
        // Set directly, without a connection, so that the reports below are the first status the
        // provider sees.
        rig.provider.setConnectedStarIdentifier(QStringLiteral("id-1"));
        // Called the way the SDK would report a status. The first report makes a toast; the same
        // one again must make none.
        rig.star->onStatusChanged({false, false});
        rig.star->onStatusChanged({false, false});
        QCOMPARE(toastTexts(), QStringList{QStringLiteral("Star printer went offline")});
        // Two values change at once, but only the missing paper is announced: the count goes from
        // one to two, and coming back online adds no toast of its own.
        rig.star->onStatusChanged({true, true});
        rig.star->onStatusChanged({true, true});
        QCOMPARE(toastTexts().size(), 2);
        QCOMPARE(toastTexts().last(), QStringLiteral("Star printer is out of paper"));
        QCOMPARE(rig.provider.starStatus(), std::optional<print::StarStatus>(print::StarStatus{true, true}));

        // A lost connection clears the identifier and the status together, so an old status cannot
        // be read as that of a connected printer.
        rig.star->onConnectionComplete(false);
        QVERIFY(!rig.provider.connectedStarIdentifier());
        QVERIFY(!rig.provider.starStatus());
        QCOMPARE(toastTexts().last(), QStringLiteral("Star printer connection lost"));

        // No Star printer connected: nothing is asked of the SDK.
        const int reads = rig.star->statusReads;
        QVERIFY(!QCoro::waitFor(rig.provider.refreshStarPrinterStatus()));
        QCOMPARE(rig.star->statusReads, reads);
    }

private:
    QTemporaryDir m_dir;
    // A widget may only be created once a QApplication exists; QTEST_MAIN creates the application
    // before it constructs this object.
    QWidget m_window;
};

QTEST_MAIN(TestPrinterTransports)
#include "tst_printer_transports.moc"
