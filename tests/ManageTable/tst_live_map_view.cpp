// The live map's screens: the guest keypad, what a table tap sets, and the
// map redrawing only the tables that changed.
#include "ManageTable/live_map/new_table_home_page.h"
#include "ManageTable/live_map/select_person_dialog.h"
#include "ManageTable/live_map/table_order_choice_dialog.h"
#include "core/prefs/app_pref.h"
#include "ManageTable/live_map/table_shape_widget.h"
#include "ManageTable/live_map/table_tap.h"
#include "recording_table_tap.h"
#include "support/english_texts.h"
#include "support/program_looks.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace managetable;
using orders::ActiveOrderModel;

// tap_data() hands whole TableTileData values to the test as a column, and QTest keeps column
// values in Qt's meta-type system. The macro has to stand at global scope, so it comes before the
// unnamed namespace.
Q_DECLARE_METATYPE(managetable::TableTileData)

namespace {

// Every order built here has exactly one ticket, whose status is the kot argument, and a total of
// 24.5, so two orders on one table add up to 49. Seat 0 stands for an order of the whole table;
// the seat-wise tests pass 1 and up.
ActiveOrderModel openOrder(const QString &id, const QString &tableNo, const QString &kot, qint64 seat = 0)
{
    ActiveOrderModel order;
    order.orderId = id;
    order.orderDetails.tableNo = tableNo;
    order.orderDetails.seatNo = seat;
    order.orderDetails.deliveryMethodId = 2;
    order.orderDetails.orderPersonName = QStringLiteral("Ann");
    order.orderTotalAmount = 24.5;
    orders::OrderKotModel ticket;
    ticket.kotStatus = kot;
    order.kotList.append(ticket);
    return order;
}

// Status and order are set independently, so a test can build a "cooking" tile that carries no
// order. An empty seats value gives a table without a known seat count.
TableTileData tile(const QString &number, const QString &status, std::optional<ActiveOrderModel> order = {},
                   std::optional<int> seats = 6)
{
    TableTileData data;
    data.table = shop::TableChild(QStringLiteral("c") + number, shop::ServiceShape::square, number);
    // Here number is the count of seats, while the number argument above is the table's label:
    // tile("9", ...) is table c9, labelled 9, with 6 seats.
    data.table.number = seats;
    data.status = status;
    data.order = std::move(order);
    return data;
}

// Builds one floor with tables c1 to c<count>, labelled "1" to "<count>". The list starts at 0
// while ids start at 1, so c5 is tables[4].
shop::ServiceModel hall(int count)
{
    shop::ServiceModel service;
    service.serviceId = QStringLiteral("1");
    service.childName = QStringLiteral("Main Hall");
    service.icon = QStringLiteral("Resturant");
    const QList<shop::ServiceShape> shapes{shop::ServiceShape::square, shop::ServiceShape::circle,
                                           shop::ServiceShape::rectangle, shop::ServiceShape::hexagon};
    for (int i = 1; i <= count; ++i) {
        // The remainders only vary the picture: table 1 is a circle with 3 seats, table 4 a square
        // with 6, table 5 a circle with 2. Seats stay between 2 and 6.
        shop::TableChild table(QStringLiteral("c%1").arg(i), shapes[i % 4], QString::number(i));
        table.number = 2 + i % 5;
        service.tables.append(table);
    }
    return service;
}

}   // namespace

// The tests share no members: each one builds its own dialog, page or RecordingTap, so they can
// run alone or in any order. Tap tests compare the log a RecordingTap keeps of the calls made on
// it; map tests feed a NewTableHomePage through callbacks in LiveMapServices and read back its
// tile widgets.
class TestLiveMapView : public QObject {
    Q_OBJECT

private slots:
    // Later rows compare whole English sentences, so the texts must be loaded before any test
    // runs. If this check fails, QTest skips the remaining tests.
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }
    // Each row starts from a fresh dialog, which already shows 1. The rows pin down when a digit
    // replaces that 1, when it is appended, and which texts may be confirmed.
    void keypad_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("canStart");
        QTest::newRow("start at once") << QStringList{} << "1" << true;
        QTest::newRow("first digit replaces") << QStringList{"4", "2"} << "42" << true;
        QTest::newRow("backspace first empties") << QStringList{"backspace"} << "" << false;
        QTest::newRow("then zero ignored") << QStringList{"backspace", "0"} << "" << false;
        QTest::newRow("then five") << QStringList{"backspace", "0", "5"} << "5" << true;
        QTest::newRow("zero first keeps one") << QStringList{"0"} << "1" << true;
        // The first zero leaves the 1 standing but still counts as the first key, so the second
        // zero is appended to it: 1, 1, 10. A first digit other than zero would have replaced the
        // 1.
        QTest::newRow("second zero appends") << QStringList{"0", "0"} << "10" << true;
        QTest::newRow("clear") << QStringList{"clear"} << "" << false;
        // Twenty nines stay visible in the field, yet no int can hold them, so the start button
        // has to be disabled.
        QTest::newRow("too long for an integer") << QStringList(20, "9") << QString(20, '9') << false;
    }

    void keypad()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QFETCH(bool, canStart);
        SelectPersonDialog dialog(QStringLiteral("7"));
        for (const QString &key : keys)
            dialog.pressKey(key);
        QCOMPARE(dialog.field()->text(), text);
        QCOMPARE(dialog.startButton()->isEnabled(), canStart);
        // The answer is compared only for rows that may start; an empty or overlong text has no
        // number to compare with.
        if (canStart) {
            dialog.startButton()->click();
            QCOMPARE(dialog.answer(), std::optional<int>(text.toInt()));
        }
    }

    void closeAnswersNothing()
    {
        // Closing must give an empty answer rather than the 1 already in the field. What a tap
        // makes of an empty answer is covered by the "closed guest dialog gives one" row.
        SelectPersonDialog dialog(QStringLiteral("7"));
        dialog.findChild<QAbstractButton *>(QStringLiteral("close"))->click();
        QCOMPARE(dialog.answer(), std::nullopt);
    }

    // With the program's looks the close control shows its cross, not a dot.
    void closeShowsItsCross()
    {
        const testsupport::ProgramLooks looks;
        SelectPersonDialog dialog(QStringLiteral("7"));
        dialog.show();
        auto *close = dialog.findChild<QAbstractButton *>(QStringLiteral("close"));
        QVERIFY(close);
        const QImage picture = close->grab().toImage();
        // Grows into the box around every dark pixel; joining with the empty start box yields just
        // the pixel. Dark pixels at (4,4) and (11,11) give an 8x8 box.
        QRect ink;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 110)
                    ink |= QRect(x, y, 1, 1);
        // Both sides are checked, so a small dot or a flat line does not pass as a cross: a 10x1
        // box fails on its height.
        QVERIFY2(ink.width() >= 6 && ink.height() >= 6,
                 qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
        testshot::save(picture, QStringLiteral("guest-close"));
    }

    // The guests column is what the fake answers when asked for a guest count, calls is the exact
    // log in order, and leaves says whether the tap goes on to ordering.
    void tap_data()
    {
        QTest::addColumn<bool>("seatWise");
        QTest::addColumn<bool>("mergeMode");
        QTest::addColumn<TableTileData>("tile");
        QTest::addColumn<std::optional<int>>("guests");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("leaves");
        const auto cooking = openOrder("o9", "9", "Cooking");
        ActiveOrderModel settled = cooking;
        settled.isOrderSettled = true;
        // The cart is cleared before the guests are asked for, and the table and method are set
        // only after the answer.
        QTest::newRow("available asks guests")
            << false << false << tile("3", tablestatus::available) << std::optional<int>(4)
            << QStringList{"clear cart", "ask guests 3", "guests 4", "table 3", "method 2"} << true;
        QTest::newRow("closed guest dialog gives one")
            << false << false << tile("3", tablestatus::available) << std::optional<int>()
            << QStringList{"clear cart", "ask guests 3", "guests 1", "table 3", "method 2"} << true;
        // A held table stops the tap before anything is cleared or set. The next row shows that
        // the hold check also comes before the seat-wise "may open" question.
        QTest::newRow("hold stays") << false << false << tile("3", tablestatus::hold) << std::optional<int>(4)
                                    << QStringList{"fail: Please Recall Your Order From Hold Order"} << false;
        QTest::newRow("hold stays seat-wise") << true << false << tile("3", tablestatus::hold) << std::optional<int>(4)
                                              << QStringList{"fail: Please Recall Your Order From Hold Order"} << false;
        // Held on another device: the cashier is told where to recall it.
        QTest::newRow("held elsewhere") << false << false << tile("7", tablestatus::hold) << std::optional<int>(4)
                                        << QStringList{"fail: Table 7 is held on another device: recall its order "
                                                       "there."}
                                        << false;
        QTest::newRow("cooking adopts its order")
            << false << false << tile("9", tablestatus::cooking, cooking) << std::optional<int>(4)
            << QStringList{"adopt o9", "method 2", "table 9"} << true;
        // Ordering still opens, but without an order there is nothing to adopt, and neither table
        // nor method is set.
        QTest::newRow("cooking without an order sets nothing")
            << false << false << tile("9", tablestatus::cooking) << std::optional<int>(4) << QStringList{} << true;
        // The settled flag decides here: the log holds only the toast, with no adopt before it.
        QTest::newRow("settled stays") << false << false << tile("9", tablestatus::served, settled)
                                       << std::optional<int>(4) << QStringList{"toast: Order is already settled"}
                                       << false;
        QTest::newRow("merge mode only toggles") << false << true << tile("5", tablestatus::available)
                                                 << std::optional<int>(4) << QStringList{"toggle 5"} << false;
        // Merge mode is on as well, yet no toggle is logged: seat-wise mode takes precedence. The
        // restore entry reads seats, table, seated orders, so 6 6 0 is six seats at table 6 with
        // none taken. The guest count comes from the seats, not from the fake's 4.
        QTest::newRow("seat-wise six seats")
            << true << true << tile("6", tablestatus::available) << std::optional<int>(4)
            << QStringList{"may open 6", "method 2", "table 6", "restore 6 6 0", "guests 6"} << true;
        // An unknown seat count is passed on as -1 and the guest count falls back to 2.
        QTest::newRow("seat-wise without a seat count")
            << true << false << tile("6", tablestatus::available, {}, std::nullopt) << std::optional<int>(4)
            << QStringList{"may open 6", "method 2", "table 6", "restore -1 6 0", "guests 2"} << true;
        // An order for the whole table is adopted as one bill after the cart is reset, so no seats
        // are restored and no guest count is set.
        QTest::newRow("seat-wise whole-table order")
            << true << false << tile("9", tablestatus::cooking, cooking) << std::optional<int>(4)
            << QStringList{"may open 9", "reset cart", "adopt o9", "method 2", "table 9"} << true;
    }

    void tap()
    {
        QFETCH(bool, seatWise);
        QFETCH(bool, mergeMode);
        QFETCH(TableTileData, tile);
        QFETCH(std::optional<int>, guests);
        QFETCH(QStringList, calls);
        QFETCH(bool, leaves);
        auto fakes = std::make_shared<tabletest::RecordingTap>();
        fakes->seatWiseOn = seatWise;
        fakes->guests = guests;
        // Only table 7 counts as held on another device, so a new row must use that label just for
        // this case.
        fakes->heldHere = tile.table.tableNumber != QLatin1String("7");
        // The tap handler is a coroutine; waitFor runs the event loop until it has finished, so
        // the log is complete when it is compared.
        const TapOutcome outcome = QCoro::waitFor(handleTableTap(tile, mergeMode, fakes));
        // Comparing the whole list also catches a call too many or two calls in the wrong order.
        QCOMPARE(fakes->calls, calls);
        QCOMPARE(outcome == TapOutcome::OpenOrdering, leaves);
    }

    // The "may open" question has to come before any change. With the answer no, it is the only
    // entry in the log, so cart, table and guests are untouched.
    void declinedDiscardKeepsSession()
    {
        auto fakes = std::make_shared<tabletest::RecordingTap>();
        fakes->seatWiseOn = true;
        fakes->allowOpen = false;
        const TapOutcome outcome = QCoro::waitFor(handleTableTap(tile("4", tablestatus::available), false, fakes));
        QCOMPARE(fakes->calls, QStringList{"may open 4"});
        QVERIFY(outcome == TapOutcome::StayOnMap);
    }

    void seatedTableRestoresItsSeats()
    {
        auto fakes = std::make_shared<tabletest::RecordingTap>();
        fakes->seatWiseOn = true;
        // The seats are 1 and 3, so the 2 in "restore 6 8 2" is the number of seated orders and
        // not the highest seat.
        fakes->tableOrders = {openOrder("s1", "8", "Cooking", 1), openOrder("s2", "8", "Cooking", 3)};
        // The tile also carries the whole-table order o8. The seated orders win over it, which is
        // why "adopt o8" must be absent.
        QCoro::waitFor(handleTableTap(tile("8", tablestatus::cooking, openOrder("o8", "8", "Cooking")), false, fakes));
        QVERIFY(fakes->calls.contains("restore 6 8 2"));
        QVERIFY(!fakes->calls.contains("adopt o8"));
    }

    // Table 3 holds two bills (tickets a cut-off terminal kept apart): the
    // cashier sees both and opens the one chosen; a closed choice opens none.
    void tableWithTwoOrdersShowsBoth_data()
    {
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("the kept tickets chosen")
            << std::optional<QString>(QStringLiteral("T3-004"))
            << QStringList{"choose 3 T3-002,T3-004", "adopt T3-004", "method 2", "table 3"};
        QTest::newRow("choice closed") << std::optional<QString>() << QStringList{"choose 3 T3-002,T3-004"};
    }
    void tableWithTwoOrdersShowsBoth()
    {
        QFETCH(std::optional<QString>, chosen);
        QFETCH(QStringList, calls);
        auto fakes = std::make_shared<tabletest::RecordingTap>();
        fakes->chosen = chosen;
        // The tile carries only the first order, while the choice picks the second. Adopting
        // T3-004 therefore proves that the chosen order is used and not the tile's own.
        const ActiveOrderModel first = openOrder("T3-002", "3", "Ready to Serve");
        fakes->tableOrders = {first, openOrder("T3-004", "3", "Cooking")};
        const TapOutcome outcome = QCoro::waitFor(handleTableTap(tile("3", tablestatus::cooking, first), false, fakes));
        QCOMPARE(fakes->calls, calls);
        QCOMPARE(outcome == TapOutcome::OpenOrdering, chosen.has_value());
    }

    void orderChoiceListsEveryBill()
    {
        QTemporaryDir home;
        // The preferences get a file in a temporary folder before init() runs, so the test works
        // on a store of its own. The folder is removed when home goes out of scope.
        AppPref::setStoreFile(home.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        TableOrderChoiceDialog dialog(QStringLiteral("3"),
                                      {openOrder("T3-002", "3", "Cooking"), openOrder("T3-004", "3", "Cooking")});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Table 3 has 2 open orders"));
        QCOMPARE(dialog.orderButtons().size(), 2);
        QVERIFY(dialog.orderButtons().at(1)->text().startsWith(QLatin1String("T3-004")));
        // Two bills of 24.5 make 49. Only the digits are looked for, which leaves the currency
        // format open.
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("tableOrdersTotal"))->text().contains(QLatin1String("49")));
        dialog.orderButtons().at(1)->click();
        QCOMPARE(dialog.answer(), std::optional<QString>(QStringLiteral("T3-004")));
    }

    // The map's tile of such a table shows the money of both bills.
    void tileCountsEveryOpenBill()
    {
        shop::ServiceModel service = hall(3);
        const QList<ActiveOrderModel> active{openOrder("T3-002", "3", "Cooking"), openOrder("T3-004", "3", "Cooking")};
        // The "1" is the service id that hall() sets. The orders reach their tile through the
        // table label "3", not through the id c3.
        const QList<TableSectionData> sections =
            ReadOnlyFloorData::build(active, {}, {}, {}, QStringLiteral("1"), {service});
        QCOMPARE(sections.size(), 1);
        const auto tableThree = std::find_if(sections.first().tiles.cbegin(), sections.first().tiles.cend(),
                                             [](const TableTileData &t) { return t.table.tableNumber == "3"; });
        // Must hold before the iterator is dereferenced below.
        QVERIFY(tableThree != sections.first().tiles.cend());
        QCOMPARE(tableThree->openOrders, 2);
        QCOMPARE(tableThree->openTotal, 49.0);
    }

    void statusChangeRepaintsOneTable()
    {
        // The page reads this list through a callback that captures it by reference, so an order
        // appended later shows at the next rebuild(). It is declared before the page and so
        // outlives it.
        QList<ActiveOrderModel> active;
        LiveMapServices services;
        services.activeOrders = [&active] { return active; };
        services.currency = [](double amount) { return QStringLiteral("$ %1").arg(amount, 0, 'f', 2); };
        services.services = [] { return QList<shop::ServiceModel>{hall(200)}; };
        NewTableHomePage page(std::move(services));
        page.resize(1280, 720);
        page.rebuild();
        // Filling the map for the first time does not count as repainting, so the later count of 1
        // belongs to the status change alone.
        QCOMPARE(page.repaintedTiles(), 0);
        QVERIFY(page.tileWidget("c200"));
        // The pointers are kept to show that the second rebuild() reuses the widgets, both the
        // untouched and the changed one, instead of creating new ones.
        TableShapeWidget *first = page.tileWidget("c1");
        TableShapeWidget *changed = page.tileWidget("c17");
        QVERIFY(first && changed);
        active.append(openOrder("o17", "17", "Ready to Serve"));
        page.rebuild();
        QCOMPARE(page.repaintedTiles(), 1);
        QCOMPARE(page.tileWidget("c1"), first);
        QCOMPARE(page.tileWidget("c17"), changed);
        // hall() sets no status on table 17; the colour comes from the new order's ticket, "Ready
        // to Serve".
        QCOMPARE(changed->spec().fillColor, statusColor(tablestatus::readyToServed));
        QCOMPARE(changed->spec().details.amountText.has_value(), true);
    }

    // A map that was given no tap target leaves a tap alone.
    void tapWithoutTargetDoesNothing()
    {
        LiveMapServices services;
        services.activeOrders = [] { return QList<ActiveOrderModel>{}; };
        services.currency = [](double amount) { return QString::number(amount); };
        services.services = [] { return QList<shop::ServiceModel>{hall(3)}; };
        bool left = false;
        // The leave callback is set although the tap target is not, so a tap that wrongly went on
        // to ordering would be noticed.
        services.leave = [&left] { left = true; };
        NewTableHomePage page(std::move(services));
        page.rebuild();
        QVERIFY(page.tileWidget("c1"));
        page.tapTable("c1");
        // Gives work that the tap may have queued a chance to run before the check.
        QCoreApplication::processEvents();
        QVERIFY(!left);
    }

    void pictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << QSize(1280, 720) << false;
        QTest::newRow("phone") << QSize(390, 780) << true;
    }

    // A floor of a dozen tables in mixed states; the pictures are saved for
    // looking at when LIVE_MAP_PICTURES names a folder.
    void pictures()
    {
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        shop::ServiceModel service = hall(12);
        // List positions are one below the table ids: these lines hold c5, mark c10 as served, and
        // enlarge and move c3.
        service.tables[4].status = tablestatus::hold;
        service.tables[9].status = tablestatus::served;
        service.tables[2].width = service.tables[2].height = 160;
        service.tables[2].positionX = 700;
        service.tables[2].positionY = 20;
        // Table 12 gets two seated orders with different ticket statuses, so the floor also has a
        // table with more than one bill.
        const QList<ActiveOrderModel> active{openOrder("a", "2", "Cooking"), openOrder("b", "4", "Ready to Serve"),
                                             openOrder("c", "7", "Served"), openOrder("d", "12", "Cooking", 1),
                                             openOrder("e", "12", "Ready to Serve", 2)};
        LiveMapServices services;
        services.activeOrders = [active] { return active; };
        services.currency = [](double amount) { return QStringLiteral("$ %1").arg(amount, 0, 'f', 2); };
        services.services = [service] { return QList<shop::ServiceModel>{service}; };
        services.phone = phone;
        NewTableHomePage page(std::move(services));
        page.resize(size);
        page.show();
        // The window must be on screen and laid out before it is grabbed; the short wait after
        // rebuild() lets pending layout and painting finish.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.rebuild();
        QTest::qWait(50);
        // No order exists for table 5, so its colour can only come from the hold status stored on
        // the table itself.
        QCOMPARE(page.tileWidget("c5")->spec().fillColor, statusColor(tablestatus::hold));
        QCOMPARE(page.tileWidget("c12")->spec().details.amountText.has_value(), true);
        const QImage picture = page.grab().toImage();
        // The tables must not push the window beyond the requested size, which matters most at the
        // phone's 390 pixels.
        QCOMPARE(picture.size(), size);
        // The row name is part of the file name, giving live-map-desktop and live-map-phone, so
        // the rows do not overwrite each other.
        testshot::save(picture, QStringLiteral("live-map-%1").arg(QTest::currentDataTag()));
    }
};

// Creates the application object that the widgets and the waiting coroutines need, then runs the
// slots. The moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestLiveMapView)
#include "tst_live_map_view.moc"
