// Reading saved printers, the add form's record and its role rules, and
// changes to the saved list.
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/model/printer_config.h"
#include "print_module/print_module_setup.h"

#include <QCoro/QCoroTask>
#include <QTest>

using print::PrinterConfig;

namespace {

// The parse result is dereferenced without a check, so this helper is for literals that are valid
// JSON. Broken text goes through PrinterConfig::fromJsonText instead, which reports it by
// throwing, as readsTextsAndBrand checks.
PrinterConfig read(const char *json)
{
    return PrinterConfig::fromMap(*jsonutil::parse(json));
}

}   // namespace

// Qt Test calls the private slots in the order they stand and runs a slot once per row when a slot
// with the same name plus _data exists. What the tests share is the printer list kept by AppPref:
// a PrinterProvider is built fresh inside a test, yet it works on the list the test saved before.
// That is why the list is emptied between tests and why tests that need saved printers write them
// first.
class TestPrinterConfig : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the other slots. Waiting here makes sure the preferences are ready before
    // init() writes to them.
    void initTestCase() { QCoro::waitFor(AppPref::init()); }
    // Runs before each test function and before each data row, so printers saved by one test
    // cannot change the counts or positions another one compares.
    void init() { QCoro::waitFor(AppPref::setPrinterList({})); }

    // An integer, or text that reads as one, gives the number of copies; the other inputs fall
    // back to 1. For example "2" as text gives 2, while "two", null and a missing key give 1.
    void readsCopies_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("copies");
        QTest::newRow("integer") << R"({"noCopies":3})" << 3;
        QTest::newRow("text number") << R"({"noCopies":"2"})" << 2;
        QTest::newRow("text word") << R"({"noCopies":"two"})" << 1;
        // A real number is not converted, even when it has no fraction: 2.0 gives the fallback 1,
        // not 2.
        QTest::newRow("real 2.0") << R"({"noCopies":2.0})" << 1;
        QTest::newRow("missing") << R"({})" << 1;
        QTest::newRow("null") << R"({"noCopies":null})" << 1;
        // Zero is a given value and not a missing one, so it stays 0 and the fallback of 1 must
        // not replace it.
        QTest::newRow("zero") << R"({"noCopies":0})" << 0;
    }
    void readsCopies()
    {
        QFETCH(QString, json);
        QFETCH(int, copies);
        // The temporary byte array behind constData() lives until the end of this whole statement,
        // so the pointer stays valid while read() parses it.
        QCOMPARE(read(json.toUtf8().constData()).noCopies, copies);
    }

    // The roles have different defaults: kot and endDay are on when missing, bill, label and 80 mm
    // paper are off. A default changes only on a real JSON boolean, so the text "false" cannot
    // switch kot off and the text "true" cannot switch bill on.
    void readsRolesAndPaper_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("kot");
        QTest::addColumn<bool>("bill");
        QTest::addColumn<bool>("label");
        QTest::addColumn<bool>("endDay");
        QTest::addColumn<bool>("is80mm");
        QTest::newRow("all missing") << "{}" << true << false << false << true << false;
        QTest::newRow("kot only false when false") << R"({"kot":"false"})" << true << false << false << true << false;
        QTest::newRow("kot false") << R"({"kot":false})" << false << false << false << true << false;
        QTest::newRow("text true is not true")
            << R"({"bill":"true","label":"true","80MM":"true"})" << true << false << false << true << false;
        QTest::newRow("flags true") << R"({"bill":true,"label":true,"80MM":true})" << true << true << true << true
                                    << true;
        // Two keys carry the end-of-day role, and a false in either one switches it off. This row
        // and the two after it try the older key alone, then each key false while the other is
        // true.
        QTest::newRow("old end_day false") << R"({"end_day":false})" << true << false << false << false << false;
        QTest::newRow("end_day false wins over endDay true")
            << R"({"endDay":true,"end_day":false})" << true << false << false << false << false;
        QTest::newRow("endDay false") << R"({"endDay":false,"end_day":true})" << true << false << false << false
                                      << false;
        // If the paper width were worked out as the opposite of this key, false here would give 80
        // mm. The expected false shows that the 80MM key alone decides.
        QTest::newRow("58mm key is never read") << R"({"58MM/ 48MM":false})" << true << false << false << true << false;
    }
    void readsRolesAndPaper()
    {
        QFETCH(QString, json);
        const PrinterConfig c = read(json.toUtf8().constData());
        // QTEST compares with the column of that name in the current row, which is why only json
        // is fetched above.
        QTEST(c.kot, "kot");
        QTEST(c.bill, "bill");
        QTEST(c.label, "label");
        QTEST(c.endDay, "endDay");
        QTEST(c.is80MM, "is80mm");
    }

    void readsTextsAndBrand()
    {
        const PrinterConfig missing = read("{}");
        QCOMPARE(missing.lable, QStringLiteral("Printer"));
        QCOMPARE(missing.brand, QString());
        // A missing brand reads as empty text and matches neither brand check, so such a record is
        // handled as neither of the two.
        QVERIFY(!print::isStarPrinter(missing.brand) && !print::isMarlowenPrinter(missing.brand));

        // Mixed value types on purpose: the number 9100 must come out as the text "9100", and the
        // categories 12, "7" and null as "12", "7" and "". The null keeps its place in the list as
        // empty text and is not dropped.
        const PrinterConfig c =
            read(R"({"lable":"Bar","id":"10.0.0.5","port":9100,"categories":[12,"7",null],"brand":"Star Printer"})");
        QCOMPARE(c.lable, QStringLiteral("Bar"));
        QCOMPARE(c.port, QStringLiteral("9100"));
        QCOMPARE(c.categories, (QStringList{"12", "7", ""}));
        QVERIFY(print::isStarPrinter(c.brand));
        // The brand is matched with its exact capitals, so a record must store the same spelling
        // that the form writes.
        QVERIFY(!print::isStarPrinter(QStringLiteral("star printer")));
        // A categories value that is not an array gives an empty list; the text "12" is not taken
        // as a list of one.
        QCOMPARE(read(R"({"categories":"12"})").categories, QStringList());
        // Valid JSON is not enough: an array at the top level throws just as broken text does, so
        // callers of fromJsonText have to be ready for an exception.
        QVERIFY_THROWS_EXCEPTION(std::exception, PrinterConfig::fromJsonText(QStringLiteral("[1]")));
        QVERIFY_THROWS_EXCEPTION(std::exception, PrinterConfig::fromJsonText(QStringLiteral("{oops")));
    }

    // The whole text is compared, so the order of the keys and the type of each value count as
    // part of the record: noCopies is a number while port is text. Adding, renaming or moving a
    // key in the form's output fails here.
    void addFormWritesEighteenKeysInOrder()
    {
        PrinterProvider provider;
        provider.setSelectedPrinterType(QStringLiteral("WIFI/LAN"));
        provider.setSelectedPaperSize(QStringLiteral("58MM/ 48MM"));
        // The port is left empty, and the record below must then hold "9100". The form's
        // "WIFI/LAN" is likewise stored as "LAN".
        const QString text = QCoro::waitFor(provider.newPrinterJsonText("Kitchen", "192.168.1.40", ""));
        QCOMPARE(text,
                 QStringLiteral(R"({"lable":"Kitchen","id":"192.168.1.40","type":"LAN","port":"9100","product_id":"",)"
                                R"("vendor_id":"","noCopies":1,"kot":true,"bill":true,"label":false,"endDay":true,)"
                                R"("58MM/ 48MM":true,"80MM":false,"multiLanguage":false,"categories":[],)"
                                R"("brand":"Thermal Printer","identifier":"","model":"Select USB Printer"})"));
        // Read back, it is the printer the form described.
        const PrinterConfig c = PrinterConfig::fromJsonText(text);
        QCOMPARE(c.type, QStringLiteral("LAN"));
        QVERIFY(!c.is80MM);
    }

    // The source of id and port depends on the type. A network printer takes the typed address and
    // port; the other types take the selected printer's name as id and its address as port.
    void addFormTypes_data()
    {
        QTest::addColumn<QString>("formType");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("port");
        QTest::newRow("lan with port") << "WIFI/LAN"
                                       << "LAN"
                                       << "10.1.1.9"
                                       << "9101";
        QTest::newRow("usb") << "USB"
                             << "USB"
                             << "POS-80"
                             << "usb-addr";
        QTest::newRow("inbuilt") << "Inbuilt Bluetooth"
                                 << "Inbuilt Bluetooth"
                                 << "POS-80"
                                 << "usb-addr";
        // A form type outside the known ones is stored as "Bluetooth", so "BLE" comes out as that
        // and not as its own text.
        QTest::newRow("other is bluetooth") << "BLE"
                                            << "Bluetooth"
                                            << "POS-80"
                                            << "usb-addr";
    }
    void addFormTypes()
    {
        QFETCH(QString, formType);
        PrinterProvider provider;
        provider.setSelectedPrinterType(formType);
        provider.setSelectedPrinterName(QStringLiteral("POS-80"));
        provider.setSelectedPrinterAddress(QStringLiteral("usb-addr"));
        const auto json = *jsonutil::parse(QCoro::waitFor(provider.newPrinterJsonText("P", "10.1.1.9", "9101")));
        QTEST(QString::fromStdString(json["type"].get<std::string>()), "stored");
        QTEST(QString::fromStdString(json["id"].get<std::string>()), "id");
        QTEST(QString::fromStdString(json["port"].get<std::string>()), "port");
    }

    void demoPrinter()
    {
        const auto json = printmodule::demoPrinterJson(QStringLiteral("127.0.0.1:9101"));
        // QVERIFY leaves the function when it fails, so the result is not dereferenced below if it
        // is empty.
        QVERIFY(json);
        const PrinterConfig c = PrinterConfig::fromJsonText(*json);
        QCOMPARE(c.type, QStringLiteral("LAN"));
        QCOMPARE(c.id, QStringLiteral("127.0.0.1"));
        QCOMPARE(c.port, QStringLiteral("9101"));
        QVERIFY(c.bill && c.kot && !c.label && c.is80MM);
        QVERIFY(!printmodule::demoPrinterJson(QString()));
        QVERIFY(!printmodule::demoPrinterJson(QStringLiteral("9101")));
    }

    // The label role and the other three exclude each other. The steps build on one another, since
    // the same form is carried from check to check, so their order matters.
    void formRoleRules()
    {
        PrinterProvider provider;
        provider.setLabelPrint(true);
        // A reference into the provider's form, so the checks below see what the setters changed
        // without asking for the form again.
        const print::PrinterForm &f = provider.printerForm();
        QVERIFY(f.isLabelPrint && !f.isBillPrint && !f.isKotPrint && !f.isEndDayPrint);
        provider.setKotPrint(true);
        QVERIFY(f.isKotPrint && !f.isLabelPrint);
        provider.setLabelPrint(true);
        provider.setEndDayPrint(true);
        // Switching on end of day clears label but does not bring back bill, which label had
        // cleared earlier. Only the role that was set comes on.
        QVERIFY(f.isEndDayPrint && !f.isLabelPrint && !f.isBillPrint);
        provider.resetPrinterForm();
        QVERIFY(f.isBillPrint && f.isKotPrint && !f.isLabelPrint && f.isEndDayPrint);

        // Choosing this brand also changes the connection type to Bluetooth. Clearing the form
        // must undo that side effect along with the brand and the selected name.
        provider.setSelectPrinterBrand(QStringLiteral("Marlowen Printer"));
        QCOMPARE(f.selectedPrinterType, QStringLiteral("Bluetooth"));
        provider.clearPrinterForm();
        QCOMPARE(f.selectedPrinterType, QStringLiteral("USB"));
        QCOMPARE(f.selectedPrinterName, QStringLiteral("Select USB Printer"));
        QCOMPARE(f.selectedPrinterBrand, QStringLiteral("Thermal Printer"));
    }

    // Adding before the list was loaded once stored only the new printer.
    void changesBeforeLoadKeepSavedPrinters()
    {
        // The two printers are saved before a provider exists, so the provider below starts with
        // an empty list in memory while the store holds two entries.
        QCoro::waitFor(AppPref::setPrinterList({R"({"lable":"A"})", R"({"lable":"B"})"}));
        {
            PrinterProvider provider;
            QVERIFY(provider.printerList().isEmpty());
            // This must look past the empty list in memory: printers are saved although none are
            // loaded yet.
            QVERIFY(provider.hasAvailablePrinters());
            provider.addNewPrinter(R"({"lable":"C"})");
            // Nothing is waited for after addNewPrinter, so the new list must already be readable
            // from the preferences when that call returns.
            QCOMPARE(AppPref::getPrinterList(),
                     (QStringList{R"({"lable":"A"})", R"({"lable":"B"})", R"({"lable":"C"})"}));
            QCOMPARE(provider.printerList().size(), 3);
        }
        {
            // A new provider per block puts the list back to not loaded, so the update and the
            // removal are each tried as the first change a provider makes.
            PrinterProvider provider;
            provider.updatePrinterConfiguration(1, R"({"lable":"B2"})");
            QCOMPARE(AppPref::getPrinterList(),
                     (QStringList{R"({"lable":"A"})", R"({"lable":"B2"})", R"({"lable":"C"})"}));
        }
        {
            PrinterProvider provider;
            QCoro::waitFor(provider.removePrinter(0));
            QCOMPARE(AppPref::getPrinterList(), (QStringList{R"({"lable":"B2"})", R"({"lable":"C"})"}));
            QCOMPARE(provider.printerList(), AppPref::getPrinterList());
            // Out of range changes nothing.
            provider.updatePrinterConfiguration(5, R"({"lable":"X"})");
            // A negative index is refused like one past the end. Without that check, -1 and 5
            // would reach into a list of two.
            QCoro::waitFor(provider.removePrinter(-1));
            QCOMPARE(AppPref::getPrinterList().size(), 2);
        }
    }

    // Reading goes through a static method and needs no provider. The position in the result
    // matches the position in the saved list, which the index-based update and removal depend on.
    void savedPrintersParseInOrder()
    {
        QCoro::waitFor(AppPref::setPrinterList({R"({"lable":"A","bill":true})", R"({"lable":"B"})"}));
        const QList<PrinterConfig> printers = PrinterProvider::readSavedPrinters();
        QCOMPARE(printers.size(), 2);
        QVERIFY(printers.at(0).bill);
        QCOMPARE(printers.at(1).lable, QStringLiteral("B"));
        QCoro::waitFor(AppPref::setPrinterList({R"({"lable":"A"})", "not json"}));
        // One unreadable entry fails the whole read. It is not skipped, since skipping would shift
        // the positions of the entries after it.
        QVERIFY_THROWS_EXCEPTION(std::exception, PrinterProvider::readSavedPrinters());
    }
};

// QTEST_MAIN creates the application object before the test object. The moc file is included below
// because a Q_OBJECT class defined in a .cpp file has no header for moc to work from.
QTEST_MAIN(TestPrinterConfig)
#include "tst_printer_config.moc"
