// Kitchen tickets: the layout read back from the PDF (choices without prices,
// removals with their group, Latin lines on a right-to-left ticket), routing
// to kitchen printers by their item filter, one ticket per line, and kitchen
// sections downloaded from the back-end stand-in (a failed download or a bad
// row still prints).
#include "ManageTable/service_management/controllers/merged_ticket_tables.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_sections.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "support/test_print_log.h"
#include "print_module/labels/print_labels.h"
#include "print_module/controller/kot_layout.h"
#include "pdf_capture.h"
#include "pdf_words.h"
#include "print_test_support.h"
#include "support/fake_http_server.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/stand_in.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using jsonutil::Json;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// cancelQty is the quantity the ticket shows as the old one: qty 2 with cancelQty 3 can print a "3
// X" line above the "2 X" line. The default 0 stands for an item without a change.
orders::OrderItemModel itemOf(qint64 id, const QString &name, qint64 qty, qint64 category, qint64 cancelQty = 0)
{
    orders::OrderItemModel item;
    item.orderItemId = id;
    item.orderItemName = name;
    item.orderItemQty = qty;
    item.itemCategoryId = category;
    item.cancelQuantity = cancelQty;
    return item;
}

orders::OrderDealModel dealOf(const QString &name)
{
    orders::OrderDealModel deal;
    deal.orderDealName = name;
    return deal;
}

// Three items with ids 11 to 13 in categories 1, 7 and 9. Printer filters in the tests select by
// item id and kitchen sections by category, so both numbers matter when this order is changed.
PrintingObj foodOrder()
{
    PrintingObj data;
    data.orderId = QStringLiteral("77");
    data.tableNo = QStringLiteral("T2");
    data.orderDetails.deliveryMethod = QStringLiteral("Dine In");
    data.items = {itemOf(11, QStringLiteral("Margherita"), 1, 1), itemOf(12, QStringLiteral("Fries"), 2, 7),
                  itemOf(13, QStringLiteral("Tiramisu"), 1, 9)};
    return data;
}

// Line breaks are kept, since titleAndStruckQuantity checks the first line by itself. Only the
// first page is read. The buffer comes before the document so that it is still there while the
// document reads from it.
QString pdfText(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    return doc.getAllText(0).text();
}

// A ticket with a single item for calling buildKotPdf directly, with English labels on wide paper.
// Tests add deals, group names or right-to-left labels to the result.
print::KotInputs ticketOf(const orders::OrderItemModel &item)
{
    print::KotInputs in;
    in.primaryLabels = printlabels::labelsFor(QStringLiteral("en"));
    in.orderType = QStringLiteral("Take Away");
    in.is80mm = true;
    in.items = {item};
    return in;
}

// Counts jobs, whatever they contain. The tests rely on one ticket arriving as one job.
int pagesOf(const PrinterStub &stub)
{
    return int(stub.jobs().size());
}

constexpr int kWait = 30000;

}   // namespace

// Some tests hand KotInputs straight to buildKotPdf, others send an order through printKotNew and
// look at the stub printers or the captured pages. The section store is shared by the whole class
// and init does not empty it, so the section tests store or download the rows they depend on.
class TestKotPrint : public QObject {
    Q_OBJECT

private slots:
    // The preferences are initialised before anything is stored in them, and the section adapters
    // are registered here, before a test opens the section box. The log folder lies in the
    // temporary directory and goes away with it.
    void initTestCase()
    {
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        testsupport::printLog().folder = m_dir.filePath(QStringLiteral("logs"));
        CustomToast::setHost(&m_window);
        m_store.init(m_dir.path());
        menu::registerSectionAdapters(m_store.adapters());
    }
    // Every test starts with no printers, one ticket per order, no sections and no struck
    // quantities; a test switches on what it needs.
    void init()
    {
        CustomToast::closeAll();
        QCoro::waitFor(AppPref::setPrinterList({}));
        QCoro::waitFor(AppPref::setIsSeparateKotForEachItem(false));
        QCoro::waitFor(AppPref::setSectionPrinter(false));
        QCoro::waitFor(AppPref::setIsStrikeReducedQtyOnKot(false));
    }

    void titleAndStruckQuantity_data()
    {
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<bool>("strike");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("struckLine");
        QTest::newRow("numbered, strike on") << "12" << true << "KOT-12" << true;
        QTest::newRow("null number, strike off") << "null" << false << "KOT" << false;
        QTest::newRow("empty number") << "" << true << "KOT" << true;
    }
    // An empty number and the text "null" both give the bare title "KOT". The title is compared as
    // a whole line, so "KOT-" or "KOT-null" would fail.
    void titleAndStruckQuantity()
    {
        QFETCH(QString, ticket);
        QFETCH(bool, strike);
        QFETCH(QString, title);
        QFETCH(bool, struckLine);
        print::KotInputs in;
        in.ticketNumber = ticket;
        in.strikeReducedQty = strike;
        in.primaryLabels = printlabels::labelsFor(QStringLiteral("en"));
        in.orderType = QStringLiteral("Dine In");
        // Naan went from 3 to 2 and Dal from 1 to 4. With striking on, the reduced Naan gets its
        // old quantity printed above the new one, while the increased Dal shows its new quantity
        // alone.
        in.items = {itemOf(1, QStringLiteral("Naan"), 2, 1, 3), itemOf(2, QStringLiteral("Dal"), 4, 1, 1)};
        const QString text = pdfText(print::buildKotPdf(in));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0).trimmed(), title);
        const qsizetype struck = text.indexOf(QLatin1String("3 X Naan"));
        const qsizetype now = text.indexOf(QLatin1String("2 X Naan"));
        QVERIFY2(now >= 0, qPrintable(text));
        // The old line must be there exactly when the row expects it, so the row with striking off
        // proves that it is left out.
        QCOMPARE(struck >= 0, struckLine);
        if (struckLine)
            QVERIFY(struck < now);
        // A quantity that grew has no old line.
        QVERIFY(!text.contains(QLatin1String("1 X Dal")));
    }

    // The kitchen reads the choices alone: no prices, no empty entries, on
    // item lines and on deal lines alike.
    void choicesWithoutPrices_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("prices and a doubled comma") << "Cheese(+1.50),, Olives," << QStringList{"Cheese", "Olives"};
        QTest::newRow("count and currency") << "1 x Garlic Mayo(+$ 0.50)," << QStringList{"1 x Garlic Mayo"};
        QTest::newRow("several counted") << "2 x Cheese($ 20.00),1 x Olives($ 10.00),"
                                         << QStringList{"2 x Cheese", "1 x Olives"};
        // The comma separates choices but also occurs inside this price. Cutting at every comma
        // would leave "Free - 1 x Salsa(+Rs 1" and "200.00)" as two choices.
        QTest::newRow("free, price with a thousands comma")
            << "Free - 1 x Salsa(+Rs 1,200.00)," << QStringList{"Free - 1 x Salsa"};
        // Brackets alone do not make a price: a size has to survive where "(+1.50)" and "($
        // 20.00)" are removed.
        QTest::newRow("a size in the name stays") << "1 x Coke (500ml)," << QStringList{"1 x Coke (500ml)"};
        QTest::newRow("commas only") << ", ,," << QStringList{};
    }
    // The same choices go on an item and on a deal's item because the two print differently: under
    // the item each choice has its own line, while the deal shows one line such as "Toppings:
    // Cheese, Olives".
    void choicesWithoutPrices()
    {
        QFETCH(QString, values);
        QFETCH(QStringList, choices);
        orders::OrderItemModel item = itemOf(1, QStringLiteral("Burger"), 1, 1);
        orders::OrderCustomDescModel desc;
        desc.itemCustCategory = QStringLiteral("Toppings");
        desc.itemCustValues = values;
        item.customDesc = {desc};
        print::KotInputs in = ticketOf(item);
        orders::OrderDealModel deal = dealOf(QStringLiteral("Combo"));
        orders::OrderDealItemModel dealItem;
        dealItem.orderItemName = QStringLiteral("Wrap");
        dealItem.customDesc = {desc};
        deal.items = {dealItem};
        in.deals = {deal};
        const QStringList lines = PdfWords(print::buildKotPdf(in)).lines();
        const qsizetype burger = lines.indexOf(QStringLiteral("1 X Burger"));
        QVERIFY2(burger >= 0, qPrintable(lines.join(u'|')));
        QCOMPARE(lines.mid(burger + 1, choices.size()), choices);
        // With no choices the comparison above is between two empty lists and proves nothing, so
        // this branch checks that the group name is not printed without choices either.
        if (choices.isEmpty())
            QVERIFY2(!lines.join(u'|').contains(QLatin1String("Toppings")), qPrintable(lines.join(u'|')));
        else
            QVERIFY2(lines.contains(QStringLiteral("Toppings: ") + choices.join(QStringLiteral(", "))),
                     qPrintable(lines.join(u'|')));
    }

    // "Remove: Onion" never prints as a bare "Onion"; other options print
    // bare unless group names are asked for.
    void removalsKeepTheirGroup_data() { addRemovalRows(); }
    // The item line is matched whole here, since a ticket line has no figures after the name. The
    // lines straight below it must be the expected ones, in order.
    void removalsKeepTheirGroup()
    {
        QFETCH(bool, groupNames);
        QFETCH(QStringList, printed);
        orders::OrderItemModel item = itemOf(1, QStringLiteral("Burger"), 1, 1);
        item.preferenceNames = QStringLiteral("Remove: Onion, Spice: Hot");
        print::KotInputs in = ticketOf(item);
        in.printGroupNames = groupNames;
        const QStringList lines = PdfWords(print::buildKotPdf(in)).lines();
        const qsizetype burger = lines.indexOf(QStringLiteral("1 X Burger"));
        QVERIFY2(burger >= 0, qPrintable(lines.join(u'|')));
        QCOMPARE(lines.mid(burger + 1, printed.size()), printed);
    }

    // On a right-to-left ticket a Latin line reads left to right.
    void latinLinesOnARightToLeftTicket_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("quantity before the name") << "2 X"
                                                  << "Paneer";
        QTest::newRow("weight before its unit") << "0.250"
                                                << "kg";
    }
    // A number has no strong direction, so in a right-to-left paragraph a leading one is placed to
    // the right of the Latin text after it: "0.250 kg" would show as "kg 0.250". The test compares
    // positions on the page because the order of extracted text need not show this.
    void latinLinesOnARightToLeftTicket()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        orders::OrderItemModel item = itemOf(1, QStringLiteral("Paneer Tikka"), 2, 1);
        item.weight = QStringLiteral("0.250");
        item.unit = QStringLiteral("kg");
        print::KotInputs in = ticketOf(item);
        in.primaryLabels = printlabels::labelsFor(QStringLiteral("arabic"));
        in.primaryRtl = true;
        const PdfWords words(print::buildKotPdf(in));
        const QRectF l = words.boxOf(left), r = words.boxOf(right);
        // Text that is not found gives a null box. Two null boxes lie at 0 and would pass the
        // position check below, so they are ruled out first.
        QVERIFY2(!l.isNull() && !r.isNull(), qPrintable(words.text()));
        QVERIFY2(l.right() <= r.left() + 0.5, qPrintable(QStringLiteral("%1 .. %2").arg(l.left()).arg(r.left())));
    }

    // A table merged with others prints as the whole group.
    void mergedTableLabel_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("table");
        QTest::newRow("merged") << R"([["T1","T9"],["T5","T2","T3"]])"
                                << "#T5, #T2, #T3";
        QTest::newRow("not merged") << R"([["T1","T9"]])"
                                    << "T2";
        QTest::newRow("unreadable groups") << "["
                                           << "T2";
    }
    // The order is for T2. It is in the second stored group, so all tables of that group print in
    // their stored order; without a group, or when the stored text does not parse, the ticket
    // shows "T2" alone.
    void mergedTableLabel()
    {
        QFETCH(QString, groups);
        QFETCH(QString, table);
        QCoro::waitFor(AppPref::setMergedTableGroups(groups));
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Kitchen"), true, false, true, false)}));
        // Keeps the pages it would print, so they can be read as PDF as soon as printKotNew has
        // finished, with no stub to wait for.
        PdfCapturingPrinter provider;
        const managetable::MergedTicketTables tables;
        provider.setTicketTables(&tables);
        QCoro::waitFor(provider.printKotNew(QStringLiteral("5"), foodOrder(), false));
        QCOMPARE(provider.pages.size(), 1);
        const QString text = pdfTextOf(provider.pages.first().pdf);
        // After the table only blanks may follow up to the line's end, so "T2" does not match a
        // longer list that begins with it.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Table Number - ") + QRegularExpression::escape(table)
                                                  + "\\s*\\n")),
                 qPrintable(text));
        // init does not reset this preference, so it is cleared here for the tests that follow.
        QCoro::waitFor(AppPref::setMergedTableGroups(QString()));
    }

    void filterAndSeparateTickets_data()
    {
        QTest::addColumn<QStringList>("itemIds");
        QTest::addColumn<bool>("withDeal");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<int>("tickets");
        QTest::newRow("all items, one ticket") << QStringList{} << false << false << 1;
        QTest::newRow("drinks printer, food only") << QStringList{"90"} << false << false << 0;
        // The filter lists id 90, which no item of the order has, yet one ticket is expected: a
        // deal goes to the printer whatever its item filter says. The row above, without a deal,
        // expects none.
        QTest::newRow("drinks printer, food and deal") << QStringList{"90"} << true << false << 1;
        // Three items and one deal, each on a ticket of its own, make 4.
        QTest::newRow("one per item and deal") << QStringList{} << true << true << 4;
        QTest::newRow("one per item, filtered") << QStringList{"11"} << false << true << 1;
    }
    void filterAndSeparateTickets()
    {
        QFETCH(QStringList, itemIds);
        QFETCH(bool, withDeal);
        QFETCH(bool, separate);
        QFETCH(int, tickets);
        QCoro::waitFor(AppPref::setIsSeparateKotForEachItem(separate));
        PrinterStub kitchen(m_dir.filePath(QStringLiteral("kitchen")));
        PrinterStub both(m_dir.filePath(QStringLiteral("both")));
        QVERIFY(kitchen.start(QHostAddress::LocalHost, 0));
        QVERIFY(both.start(QHostAddress::LocalHost, 0));
        // The first printer gets the row's filter. The second has none and would match every item,
        // so its flag as a label printer is all that keeps tickets away from it.
        QCoro::waitFor(AppPref::setPrinterList({lanPrinterJson(kitchen.port(), true, false, true, itemIds),
                                                lanPrinterJson(both.port(), true, false, true, {}, true)}));
        PrintingObj data = foodOrder();
        if (withDeal)
            data.deals = {dealOf(QStringLiteral("Family Box"))};
        PrinterProvider provider;
        QCoro::waitFor(provider.printKotNew(QStringLiteral("5"), data, false));
        QVERIFY(!provider.isKotPrinting());
        QTRY_COMPARE_WITH_TIMEOUT(pagesOf(kitchen), tickets, kWait);
        // The polling check passes as soon as the count fits, at once when 0 is expected. Counting
        // again a little later catches a surplus ticket that arrives after that.
        QTest::qWait(20);
        QCOMPARE(pagesOf(kitchen), tickets);
        QVERIFY2(both.jobs().isEmpty(), "a label printer gets no ticket");
    }

    void sectionsInRowOrder()
    {
        QCoro::waitFor(AppPref::setSectionPrinter(true));
        PrinterProvider provider;
        provider.setLocalStore(&m_store);
        // The box has to be open before box() can be asked for it.
        QVERIFY(m_store.openBox(QString::fromLatin1(menu::kMenuSectionBox)).ok());
        auto box = m_store.box<menu::MenuSection>(QString::fromLatin1(menu::kMenuSectionBox));
        QVERIFY(menu::storeSections(box, {Json::parse(R"({"section_id":"1","section_name":"Grill","cate_id":5})"),
                                          Json::parse(R"({"section_id":"2","section_name":"Bar","cate_id":7})")})
                    .ok());
        // The items come in the order Mojito, Cake, Kebab, but the result follows the stored rows:
        // category 5 gives Grill, then 7 gives Bar. Category 9 belongs to no row, so Cake lands in
        // "Others" at the end.
        const print::KotSections sections = provider.processSectionsForPrinting(
            {itemOf(1, QStringLiteral("Mojito"), 1, 7), itemOf(2, QStringLiteral("Cake"), 1, 9),
             itemOf(3, QStringLiteral("Kebab"), 1, 5)});
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections.at(0).first, QStringLiteral("Grill"));
        QCOMPARE(sections.at(0).second.value(0).orderItemName, QStringLiteral("Kebab"));
        QCOMPARE(sections.at(1).first, QStringLiteral("Bar"));
        QCOMPARE(sections.at(2).first, QStringLiteral("Others"));
        QCOMPARE(sections.at(2).second.value(0).orderItemName, QStringLiteral("Cake"));
    }

    // The download replaces the stored sections; a reply of "[]" keeps them;
    // an unreachable server is logged and the ticket still prints with them.
    void sectionDownload()
    {
        QCoro::waitFor(AppPref::setSectionPrinter(true));
        const auto seed = nlohmann::ordered_json::parse(
            R"({"shop":{"shop_id":"1001"},"menu":{"CategoryList":[{"CategryId":2,"CategryName":"Drinks"},{"CategryId":1,"CategryName":"Pizzas"}]}})");
        const standin::Local backend({.seed = &seed});
        QVERIFY2(backend.started(), qPrintable(backend.error));
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Admin, QUrl(backend.url()));
        ApiClient client(settings);
        PrinterProvider provider;
        provider.setLocalStore(&m_store);
        provider.setApiClient(&client);
        QCoro::waitFor(provider.fetchMenuSections());
        QCOMPARE(provider.downloadedSections().size(), 2);
        QVERIFY(provider.sectionRows().value(0).at("section_name") == Json("Bar"));

        // Port 1 on the local machine has no server, so the connection fails quickly. The same
        // client is given the new address, because the provider already points to it.
        settings.setBaseUrl(ApiEndpoint::Admin, QUrl(QStringLiteral("http://127.0.0.1:1")));
        client.setSettings(settings);
        PrinterStub kitchen(m_dir.filePath(QStringLiteral("sections")));
        QVERIFY(kitchen.start(QHostAddress::LocalHost, 0));
        QCoro::waitFor(AppPref::setPrinterList({lanPrinterJson(kitchen.port(), true, false, true)}));
        // Printing a ticket with sections on tries the download again by itself. That attempt
        // fails, yet one ticket must arrive and the two rows fetched before must still be there.
        QCoro::waitFor(provider.printKotNew(QStringLiteral("9"), foodOrder(), false));
        QTRY_COMPARE_WITH_TIMEOUT(pagesOf(kitchen), 1, kWait);
        QCOMPARE(provider.sectionRows().size(), 2);
        const QStringList logs = PrintLogger::inMemoryLogs();
        QVERIFY(std::any_of(logs.cbegin(), logs.cend(), [](const QString &line) {
            return line.contains(QLatin1String("ERROR in PrinterProvider.fetchMenuSections"));
        }));
    }

    // A downloaded row that cannot place items (a name that is no text, a
    // category id that is no whole number) is left out and logged; the
    // other rows are stored and the ticket prints by them.
    void badSectionRowsAreSkipped_data()
    {
        QTest::addColumn<QString>("badRow");
        QTest::newRow("name not a text") << R"({"section_id":"3","section_name":7,"cate_id":9})";
        QTest::newRow("category id not a whole number")
            << R"({"section_id":"3","section_name":"Pastry","cate_id":"9"})";
        QTest::newRow("category id a fraction") << R"({"section_id":"3","section_name":"Pastry","cate_id":9.5})";
        QTest::newRow("not an object") << R"("Pastry")";
    }
    // The bad row stands between two good ones, so the Bar row behind it also proves that reading
    // goes on after a row is left out.
    void badSectionRowsAreSkipped()
    {
        QFETCH(QString, badRow);
        QCoro::waitFor(AppPref::setSectionPrinter(true));
        const QString rows = QStringLiteral(R"([{"section_id":"1","section_name":"Grill","cate_id":5},%1,)"
                                            R"({"section_id":"2","section_name":"Bar","cate_id":7}])")
                                 .arg(badRow);
        // The rows travel as text inside the "data" field and not as a nested array, so the reply
        // is JSON that holds JSON in a string.
        const QByteArray reply = QByteArray::fromStdString(Json{{"data", rows.toStdString()}}.dump());
        FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/api/TablorixWD/GetCatListForkds"), CannedReply::json(reply));
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Admin, QUrl(server.baseUrl()));
        ApiClient client(settings);
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Kitchen"), true, false, true, false)}));
        PdfCapturingPrinter provider;
        provider.setLocalStore(&m_store);
        provider.setApiClient(&client);
        // The log is shared between data rows; without clearing it, a line from an earlier row
        // could satisfy the check at the end.
        testsupport::printLog().lines.clear();
        PrintingObj data = foodOrder();
        // Categories 7 and 5 belong to the two good rows, so both section headings must appear on
        // the ticket.
        data.items = {itemOf(1, QStringLiteral("Mojito"), 1, 7), itemOf(2, QStringLiteral("Kebab"), 1, 5)};
        QCoro::waitFor(provider.printKotNew(QStringLiteral("4"), data, false));
        QCOMPARE(provider.pages.size(), 1);
        const QString text = pdfTextOf(provider.pages.first().pdf);
        QVERIFY2(text.indexOf(QLatin1String("=== Grill ===")) >= 0 && text.indexOf(QLatin1String("=== Bar ===")) >= 0,
                 qPrintable(text));
        QCOMPARE(provider.sectionRows().size(), 2);
        const QStringList logs = PrintLogger::inMemoryLogs();
        // Rows are counted from 0, so the middle one is logged as row 1.
        QVERIFY2(std::any_of(
                     logs.cbegin(), logs.cend(),
                     [](const QString &line) { return line.contains(QLatin1String("kitchen section row 1 skipped")); }),
                 qPrintable(logs.join(u'\n')));
    }

    // With sections on, a drinks printer's ticket of a mixed order is the
    // ticket of its drinks alone: no food section leaks onto it.
    void sectionsFollowEachPrintersItems()
    {
        QCoro::waitFor(AppPref::setSectionPrinter(true));
        QVERIFY(m_store.openBox(QString::fromLatin1(menu::kMenuSectionBox)).ok());
        // Category 1 puts foodOrder's Margherita under "Kitchen", and its categories 7 and 9 have
        // no row here. A leak onto the drinks ticket would therefore show as an extra heading.
        QVERIFY(menu::storeSections(m_store.box<menu::MenuSection>(QString::fromLatin1(menu::kMenuSectionBox)),
                                    {Json::parse(R"({"section_id":"1","section_name":"Kitchen","cate_id":1})"),
                                     Json::parse(R"({"section_id":"2","section_name":"Bar","cate_id":2})")})
                    .ok());
        ApiSettings settings;
        // An address without a server makes the download fail, so the rows stored above stay in
        // use for both tickets.
        settings.setBaseUrl(ApiEndpoint::Admin, QUrl(QStringLiteral("http://127.0.0.1:1")));
        ApiClient client(settings);
        PrinterStub bar(m_dir.filePath(QStringLiteral("bar")));
        QVERIFY(bar.start(QHostAddress::LocalHost, 0));
        QCoro::waitFor(AppPref::setPrinterList({lanPrinterJson(bar.port(), true, false, true, {"21"})}));
        PrinterProvider provider;
        provider.setLocalStore(&m_store);
        provider.setApiClient(&client);
        PrintingObj mixed = foodOrder();
        mixed.items.append(itemOf(21, QStringLiteral("Cola"), 1, 2));
        PrintingObj drinksOnly = foodOrder();
        drinksOnly.items = {itemOf(21, QStringLiteral("Cola"), 1, 2)};
        // Both tickets have the same number and order data and differ in their items alone. The
        // first print is awaited before the second starts.
        QCoro::waitFor(provider.printKotNew(QStringLiteral("3"), mixed, false));
        QCoro::waitFor(provider.printKotNew(QStringLiteral("3"), drinksOnly, false));
        // Both jobs must be in before at(1) is used, which does not allow an index past the end.
        QTRY_COMPARE_WITH_TIMEOUT(pagesOf(bar), 2, kWait);
        // The filter keeps item 21 in both cases, so the printed bytes must be equal down to the
        // last one. Anything that varies from print to print on a ticket would break this
        // comparison.
        QCOMPARE(bar.jobs().at(0).bytes, bar.jobs().at(1).bytes);
    }

private:
    // Declared before the store, so it is destroyed after it: the store is gone before its folder
    // is removed.
    QTemporaryDir m_dir;
    QWidget m_window;
    localdb::LocalStore m_store;
};

QTEST_MAIN(TestKotPrint)
#include "tst_kot_print.moc"
