// The holder of printing and its parts: each part's change reaches the
// holder's one notice, which the order screens follow through their narrow
// interface, and the registry serves the parts that other modules take.
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/print_module_setup.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names the part of the holder that a data row changes; the switch in eachPartNotifiesTheHolder
// turns it into one call on that part.
enum class Part { bill, ticket, label, saved, fonts, content, star };

}   // namespace

// Qt stores data columns as QVariant, which needs the type declared. The macro specializes a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Part)

class TestPrinterParts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachPartNotifiesTheHolder_data();
    void eachPartNotifiesTheHolder();
    void theBusyFlagsReadThroughTheOrderInterface();
    void theRegistryServesTheHoldersParts();

private:
    QTemporaryDir m_dir;
};

void TestPrinterParts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The store file is set before init(), so the preferences are read from and written to the
    // temporary folder and not the user's own file.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

void TestPrinterParts::eachPartNotifiesTheHolder_data()
{
    QTest::addColumn<Part>("part");
    QTest::newRow("bill job") << Part::bill;
    QTest::newRow("kitchen-ticket job") << Part::ticket;
    QTest::newRow("sticker job") << Part::label;
    QTest::newRow("saved printers") << Part::saved;
    QTest::newRow("fonts") << Part::fonts;
    QTest::newRow("content settings") << Part::content;
    QTest::newRow("Star printer state") << Part::star;
}

void TestPrinterParts::eachPartNotifiesTheHolder()
{
    QFETCH(Part, part);
    PrinterProvider printers;
    print::OrderPrinter &orders = printers;
    // Listens on the OrderPrinter reference, not on the part. The holder is new for each row, so
    // the count starts at zero and belongs to the one change made below.
    QSignalSpy changes(&orders, &print::OrderPrinter::changed);
    switch (part) {
    case Part::bill:
        printers.bills().setBillPrinting(true);
        break;
    case Part::ticket:
        printers.tickets().setKotPrinting(true);
        break;
    case Part::label:
        printers.labels().setLabelPrinting(true);
        break;
    case Part::saved:
        // Loading the list counts as a change by itself; no printers are saved in these tests.
        printers.fetchPrinterList();
        break;
    case Part::fonts:
        printers.fonts().setPrimaryPrintScript(QStringLiteral("latin"));
        break;
    case Part::content:
        printers.content().toggleTax(true);
        break;
    case Part::star:
        printers.star().setConnectedStarIdentifier(QStringLiteral("star-1"));
        break;
    }
    // Exactly one: zero would mean the part is not connected to the holder, and two that a change
    // is passed on twice, for example through a second connection.
    QCOMPARE(changes.count(), 1);
}

void TestPrinterParts::theBusyFlagsReadThroughTheOrderInterface()
{
    PrinterProvider printers;
    const print::OrderPrinter &orders = printers;
    QVERIFY(!orders.isBillPrinting() && !orders.isKotPrinting());
    printers.bills().setBillPrinting(true);
    QVERIFY(orders.isBillPrinting() && !orders.isKotPrinting());
    printers.tickets().setKotPrinting(true);
    // The two jobs overlap here. Ending the bill must lower its own flag and leave the kitchen
    // ticket's flag up.
    printers.bills().setBillPrinting(false);
    QVERIFY(!orders.isBillPrinting() && orders.isKotPrinting());
}

void TestPrinterParts::theRegistryServesTheHoldersParts()
{
    printmodule::setup();
    di::ServiceRegistry &services = getIt();
    // setup() only registers. The holder is built on first use, and asking whether it is built
    // must not build it.
    QVERIFY(!services.isBuilt<PrinterProvider>());
    // A part looked up first builds the one holder.
    print::OrderPrinter &orders = services.get<print::OrderPrinter>();
    QVERIFY(services.isBuilt<PrinterProvider>());
    PrinterProvider &printers = services.get<PrinterProvider>();
    // The holder is converted to the interface before comparing, since a base class may lie at a
    // different address inside the object. Equal pointers then prove that there is one holder
    // behind both lookups.
    QCOMPARE(&orders, static_cast<print::OrderPrinter *>(&printers));
    QCOMPARE(&services.get<print::DocumentPrinter>(), static_cast<print::DocumentPrinter *>(&printers));
    QCOMPARE(&services.get<PrinterStatus>(), static_cast<PrinterStatus *>(&printers));
    // Reports are served by a part that the holder hands out, so this compares with reports() and
    // not with the holder itself.
    QCOMPARE(&services.get<print::ReportPrinter>(), &printers.reports());
}

QTEST_MAIN(TestPrinterParts)
#include "tst_printer_parts.moc"
