// What the printer setup screens rely on: the network check uses the address
// that is saved, test prints wait in the print queue and reach the printer
// as the one-line page, older "WIFI/LAN" records still print and unknown
// types fail, and the role and category edits write what printing reads.
#include "core/prefs/app_pref.h"
#include "marlowen_printer/marlowen_printer.h"
#include "core/utils/completion_token.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "print_module/model/printer_config.h"
#include "print_module/model/printer_setup_rules.h"
#include "print_test_support.h"
#include "printer_fakes.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using jsonutil::Json;
namespace cats = print::printercategories;

namespace {

// For literals that are valid JSON: the result is dereferenced without a check.
Json parsed(const char *text)
{
    return *jsonutil::parse(text);
}

// Fills type and port into a fixed record that points at loopback. The port is written as text, as
// the add form stores it, and 80MM is true, which decides the bytes expected from a test print.
Json lanRecord(const QString &type, quint16 port)
{
    Json j = parsed(R"({"lable":"Kitchen","id":"127.0.0.1","type":"","port":"","80MM":true})");
    j["type"] = jsonutil::str(type);
    j["port"] = jsonutil::str(QString::number(port));
    return j;
}

// A coroutine of its own: a lambda's captures would die with the lambda.
QCoro::Task<> runTestPrint(PrinterProvider &provider, Json record, bool *result, bool *done)
{
    *result = co_await provider.testPrint(std::move(record));
    *done = true;
}

}   // namespace

// The tests go from the setup rules, which work on plain values and JSON records, to test prints
// through a real PrinterProvider. Network prints end at a PrinterStub on loopback and vendor
// prints at a fake channel. Success is judged by the returned bool together with the toast, so
// toasts are closed before each test, and the vendor channel, which is shared, is put back after
// each test.
class TestPrinterSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(tablorix_test::loadEnglishTexts());
        startPrintTests(m_dir, m_window);
    }
    void init() { CustomToast::closeAll(); }
    // Runs after a failed test as well, so a fake channel set by one test is not still in place
    // for the next.
    void cleanup() { useMarlowen(nullptr); }

    // Ports 1 to 65535 are accepted, and the rows stand on both edges: 1 and 65535 pass, 0 and
    // 65536 are refused. An empty port is not an error but means 9100.
    void lanTargetIsChecked_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("expected");   // 0 when refused
        QTest::newRow("typed port") << "192.168.1.40"
                                    << "9101" << 9101;
        QTest::newRow("empty port is 9100") << "192.168.1.40"
                                            << "" << 9100;
        QTest::newRow("lowest") << "10.0.0.2"
                                << "1" << 1;
        QTest::newRow("highest") << "10.0.0.2"
                                 << "65535" << 65535;
        QTest::newRow("zero") << "10.0.0.2"
                              << "0" << 0;
        QTest::newRow("too large") << "10.0.0.2"
                                   << "65536" << 0;
        QTest::newRow("letters") << "10.0.0.2"
                                 << "91a" << 0;
        QTest::newRow("negative") << "10.0.0.2"
                                  << "-5" << 0;
        // An address of blanks counts as none and is refused even though the port is valid.
        QTest::newRow("no address") << "  "
                                    << "9100" << 0;
    }
    void lanTargetIsChecked()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(int, expected);
        const print::LanTarget t = print::lanTarget(ip, port);
        // The error text is the sign of refusal: it must be empty exactly when a port is expected.
        // For "65536" the expected value is 0, so an error has to be there and the port is not
        // looked at.
        QCOMPARE(t.error.isEmpty(), expected != 0);
        if (expected)
            QCOMPARE(int(t.port), expected);
    }

    // Both stubs share the address and differ in port alone. One answers and the other refuses, so
    // a check that ignored the given port could not pass both lines.
    void reachabilityUsesTheGivenPort()
    {
        PrinterStub stub(m_dir.filePath(QStringLiteral("reach")));
        QVERIFY(stub.start(QHostAddress::LocalHost, 0));
        PrinterStub refusing(m_dir.filePath(QStringLiteral("refuse")));
        QVERIFY(refusing.start(QHostAddress::LocalHost, 0, PrinterStub::Mode::Refuse));
        PrinterProvider provider;
        QVERIFY(QCoro::waitFor(provider.canReachLanPrinter(QStringLiteral("127.0.0.1"), stub.port())));
        QVERIFY(!QCoro::waitFor(provider.canReachLanPrinter(QStringLiteral("127.0.0.1"), refusing.port())));
    }

    void transportTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");   // empty: unknown
        QTest::newRow("legacy network") << "WIFI/LAN"
                                        << "LAN";
        QTest::newRow("lan") << "LAN"
                             << "LAN";
        QTest::newRow("usb") << "USB"
                             << "USB";
        QTest::newRow("bluetooth") << "Bluetooth"
                                   << "Bluetooth";
        QTest::newRow("inbuilt") << "Inbuilt Bluetooth"
                                 << "Inbuilt Bluetooth";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("other") << "Serial"
                               << "";
    }
    void transportTypes()
    {
        QFETCH(QString, type);
        QFETCH(QString, expected);
        // An unknown type comes back without a value, and value_or turns that into the empty text
        // used in the table. Empty input is unknown too, with no default type.
        QCOMPARE(print::transportType(type).value_or(QString()), expected);
    }

    // The test page waits for the job ahead of it, then reaches the printer
    // as its exact bytes, also for a record saved as "WIFI/LAN".
    void testPrintQueuesBehindAJob_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("LAN") << "LAN";
        QTest::newRow("legacy WIFI/LAN") << "WIFI/LAN";
    }
    void testPrintQueuesBehindAJob()
    {
        QFETCH(QString, type);
        // The first four letters are enough to tell the rows apart and leave out the slash of
        // "WIFI/LAN", which would otherwise split the folder name.
        PrinterStub stub(m_dir.filePath(QStringLiteral("queue_") + type.left(4)));
        QVERIFY(stub.start(QHostAddress::LocalHost, 0));
        QSignalSpy received(&stub, &PrinterStub::jobReceived);
        PrinterProvider provider;
        asyncutil::CompletionToken release;
        bool firstDone = false;
        // Occupies the printer's line until the test completes the token. The lambda is a named
        // local because its captures must outlive the coroutine, and the token is copied into the
        // coroutine before it waits.
        const PrinterProvider::LineAction hold = [&]() -> QCoro::Task<> {
            const asyncutil::CompletionToken wait = release;
            co_await wait;
            firstDone = true;
        };
        // Passes its turn at once and holds the printer's line.
        const PrinterProvider::PrintJob job = [&](print::PrintQueue::Turn turn) -> QCoro::Task<> {
            // Takes the line for the same printer record the test page will use. It has to start
            // before the turn is passed, or the test page could reach the line first.
            auto holding = provider.runOnLine(print::PrinterConfig::fromMap(lanRecord(type, stub.port())), hold);
            // From here the queue lets the next job start while this one still holds the line, so
            // what keeps the test page back is the printer's line and not the queue.
            turn.pass();
            co_await std::move(holding);
        };
        auto first = provider.enqueuePrint(job);
        bool testDone = false;
        bool testResult = false;
        auto test = runTestPrint(provider, lanRecord(type, stub.port()), &testResult, &testDone);
        // Gives the test print a chance to run as far as it can. Still being unfinished, with
        // nothing received, then shows that it waits and has not merely not begun.
        QCoreApplication::processEvents();
        QVERIFY(!testDone);
        QCOMPARE(received.size(), 0);
        // Frees the line. The holding job finishes first, then the test print can send its page.
        release.complete();
        QCoro::waitFor(first);
        QCoro::waitFor(test);
        QVERIFY(firstDone);
        QVERIFY2(testResult, qPrintable(CustomToast::shown().value(0).message));
        // The sender may finish before the stub has reported the job, so the arrival is waited for
        // separately.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 30000);
        // The argument true matches the 80MM value in lanRecord. The bytes are compared in full,
        // so nothing may be added before or after the page, whichever of the two types was saved.
        QCOMPARE(stub.jobs().at(0).bytes, print::testPrintBytes(true));
        QVERIFY(stub.jobs().at(0).bytes.contains("Test Printing"));
        QCOMPARE(CustomToast::shown().value(0).message, QStringLiteral("Test print sent to Kitchen"));
    }

    // An unknown type ends in a false result and a toast naming the cause; the error does not
    // leave testPrint as an exception.
    void testPrintOfAnUnknownTypeFails()
    {
        PrinterProvider provider;
        QVERIFY(!QCoro::waitFor(provider.testPrint(lanRecord(QStringLiteral("Serial"), 1))));
        QVERIFY2(CustomToast::shown().value(0).message.startsWith(
                     QLatin1String("Error printing test receipt: Unknown printer type")),
                 qPrintable(CustomToast::shown().value(0).message));
    }

    void vendorChannelTestPrintReadsTheAnswer_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("printed") << true;
        QTest::newRow("refused") << false;
    }
    void vendorChannelTestPrintReadsTheAnswer()
    {
        QFETCH(bool, answer);
        auto *channel = new fakes::Marlowen;
        channel->printAnswer = answer;
        // Ownership moves here, while the raw pointer is kept to read what was printed. It may be
        // used until cleanup() replaces the channel.
        useMarlowen(std::unique_ptr<MarlowenPrinterPlatform>(channel));
        PrinterProvider provider;
        // The type says Bluetooth, but the brand sends the job to the vendor channel.
        const Json record = parsed(R"({"lable":"Bar","type":"Bluetooth","port":"AA:BB","brand":"Marlowen Printer"})");
        QCOMPARE(QCoro::waitFor(provider.testPrint(record)), answer);
        // One attempt in both rows: a refusal is reported to the user and not tried again.
        QCOMPARE(channel->printed.size(), 1);
        const QString toast = CustomToast::shown().value(0).message;
        if (answer)
            QCOMPARE(toast, QStringLiteral("Test print sent to Bar"));
        else
            QVERIFY2(toast.startsWith(QLatin1String("Error printing test receipt: ")), qPrintable(toast));
    }

    // The dialog opens on what printing does with the record.
    void rolesOpenAsPrintingReadsThem_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("kot");
        QTest::addColumn<bool>("bill");
        QTest::addColumn<bool>("endDay");
        QTest::addColumn<bool>("is80");
        // A record without roles opens with kot and end of day on and bill off. If the dialog
        // showed other values, saving it unchanged would alter what gets printed.
        QTest::newRow("old record without roles") << R"({"lable":"A"})" << true << false << true << false;
        QTest::newRow("kot off") << R"({"kot":false,"bill":true,"80MM":true})" << false << true << true << true;
        QTest::newRow("legacy end_day off") << R"({"end_day":false})" << true << false << false << false;
    }
    void rolesOpenAsPrintingReadsThem()
    {
        QFETCH(QString, record);
        QFETCH(bool, kot);
        QFETCH(bool, bill);
        QFETCH(bool, endDay);
        QFETCH(bool, is80);
        const print::PrinterRoles r = print::PrinterRoles::fromMap(*jsonutil::parse(record));
        QCOMPARE(r.kot, kot);
        QCOMPARE(r.bill, bill);
        QCOMPARE(r.endDay, endDay);
        QCOMPARE(r.is80MM, is80);
    }

    // Reading treats a false under either end-of-day key as off. Writing endDay true beside an old
    // end_day false would therefore leave the role off, so applyTo has to remove the old key.
    void savingEndOfDayOverridesTheLegacyKey()
    {
        const Json stored = parsed(
            R"({"lable":" Front desk ","end_day":false,"noCopies":3,"categories":["7"],"brand":"Thermal Printer","type":"LAN","id":"10.0.0.5","port":"9100","extra":1})");
        print::PrinterRoles r = print::PrinterRoles::fromMap(stored);
        QVERIFY(!r.endDay);
        r.setEndDay(true);
        const Json saved = r.applyTo(stored);
        QVERIFY(!saved.contains("end_day"));
        QVERIFY(print::PrinterConfig::fromMap(saved).endDay);
        // The name is saved without the blanks around it, " Front desk " becoming "Front desk".
        QCOMPARE(QString::fromStdString(saved["lable"].get<std::string>()), QStringLiteral("Front desk"));
        // Editing roles must carry over what the dialog does not show, including a key it does not
        // know, such as "extra".
        for (const char *key : {"noCopies", "categories", "brand", "type", "id", "port", "extra"})
            QVERIFY2(saved[key] == stored.at(key), key);
        // The stored record names no paper size, which reads as not 80 mm, and saving then writes
        // the 58 mm key as true.
        QCOMPARE(saved["58MM/ 48MM"].get<bool>(), true);
    }

    // Label clears the other three roles, and setting one of those clears label without restoring
    // what label had cleared.
    void labelRoleExcludesTheOthers()
    {
        print::PrinterRoles r;
        r.setBill(true);
        r.setKot(true);
        r.setEndDay(true);
        r.setLabel(true);
        QVERIFY(r.label && !r.bill && !r.kot && !r.endDay);
        r.setKot(true);
        QVERIFY(r.kot && !r.label && !r.bill);
        r.setKot(false);
        // Switching off the last role leaves none on; no other role steps in.
        QVERIFY(!r.kot && !r.label && !r.bill && !r.endDay);
    }

    void categoryChoice_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("checkBefore");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("after");
        const QStringList three{"1", "2", "3"};
        // One of three is selected, so the state is some. Ticking keeps "2" where it is and
        // appends the missing ids in their given order: 2, 1, 3.
        QTest::newRow("one of three is some; tick adds the rest")
            << R"({"categories":["2"]})" << three << int(cats::Check::some) << true << QStringList{"2", "1", "3"};
        // Unticking removes the ids of this group and no others, so "9", which is not among the
        // three, stays. It also does not keep the state from being all.
        QTest::newRow("all clears") << R"({"categories":["1","2","3","9"]})" << three << int(cats::Check::all) << false
                                    << QStringList{"9"};
        // Ids stored as numbers match the text ids, both for the state and for removal. Otherwise
        // older numeric entries could not be unticked.
        QTest::newRow("numbers compare as text")
            << R"({"categories":[1,2,3]})" << three << int(cats::Check::all) << false << QStringList{};
        QTest::newRow("no array gets one")
            << R"({"lable":"K"})" << QStringList{"5"} << int(cats::Check::none) << true << QStringList{"5"};
        // The id "4" comes twice in the group. With "4" selected the state is some, because "6" is
        // missing, and ticking adds "6" without a second "4".
        QTest::newRow("an item counted twice") << R"({"categories":["4"]})" << QStringList{"4", "4", "6"}
                                               << int(cats::Check::some) << true << QStringList{"4", "6"};
    }
    void categoryChoice()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, ids);
        QFETCH(int, checkBefore);
        QFETCH(bool, on);
        QFETCH(QStringList, after);
        Json map = *jsonutil::parse(record);
        QCOMPARE(int(cats::checkOf(map, ids)), checkBefore);
        cats::choose(map, ids, on);
        // choose edits the record in place and leaves an array behind even when the key was
        // missing or nothing stays selected.
        QVERIFY(map["categories"].is_array());
        QCOMPARE(cats::selection(map), after);
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

QTEST_MAIN(TestPrinterSetup)
#include "tst_printer_setup.moc"
