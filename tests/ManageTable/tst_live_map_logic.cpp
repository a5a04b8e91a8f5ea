// The live map's pure parts: table status from orders and groups, the
// sections of a floor, the automatic layout and the table shape geometry.
#include "ManageTable/live_map/read_only_floor_data.h"
#include "ManageTable/live_map/table_layout_calculator.h"
#include "ManageTable/live_map/table_shape_widget.h"

#include "support/english_texts.h"

#include <QTest>

using namespace managetable;
using orders::ActiveOrderModel;
using shop::TableChild;

// Makes the list of rectangles known to Qt's meta types, so that layout_data can use it as a
// column and layout can fetch it.
Q_DECLARE_METATYPE(QList<QRectF>)

namespace {

// Builds an order with one ticket for each status in kots. Texts are stored as given, blanks
// included, because several tests depend on the code under test trimming them. Seat 0, the
// default, means the order is not tied to a seat.
ActiveOrderModel order(const QString &id, const QString &tableNo, const QStringList &kots, qint64 seat = 0,
                       const QString &taker = {}, double total = 0)
{
    ActiveOrderModel o;
    o.orderId = id;
    o.orderDetails.tableNo = tableNo;
    o.orderDetails.seatNo = seat;
    o.orderDetails.orderPersonName = taker;
    o.orderTotalAmount = total;
    for (const QString &status : kots) {
        orders::OrderKotModel kot;
        kot.kotStatus = status;
        o.kotList.append(kot);
    }
    return o;
}

// Without a floor of its own a table is shown with its service, as tables 3 to 5 are on floor 1
// below. Position and size are left unset, so the layout tests see such a table as one that still
// needs a place.
TableChild table(const QString &id, const QString &number, const QString &status = QStringLiteral("Available"),
                 std::optional<QString> floor = std::nullopt)
{
    TableChild t(id, shop::ServiceShape::square, number);
    t.status = status;
    t.floor = std::move(floor);
    return t;
}

shop::ServiceModel service(const QString &id, const QString &name, QList<TableChild> tables)
{
    shop::ServiceModel s;
    s.serviceId = id;
    s.childName = name;
    s.tables = std::move(tables);
    return s;
}

// A table with a stored position and size; the id also serves as its number. The values go in
// unchecked, so a row can pass a negative position or a zero width on purpose.
TableChild placed(const QString &id, double x, double y, double w, double h)
{
    TableChild t = table(id, id);
    t.positionX = x;
    t.positionY = y;
    t.width = w;
    t.height = h;
    return t;
}

// Searches all sections and returns null when no tile has the number, which is how tests show that
// a table is hidden. The pointer leads into the caller's list, so that list must outlive it and
// stay unchanged.
const TableTileData *tileOf(const QList<TableSectionData> &sections, const QString &number)
{
    for (const TableSectionData &section : sections)
        for (const TableTileData &tile : section.tiles)
            if (tile.table.tableNumber == number)
                return &tile;
    return nullptr;
}

}   // namespace

// The tests build plain records with the helpers above, pass them to the live map's functions and
// compare what comes back. There is no server and no event loop to wait for, and apart from the
// loaded texts nothing is shared, so the tests do not depend on their order.
class TestLiveMapLogic : public QObject {
    Q_OBJECT

private slots:
    // The table's state lines are shipped texts.
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }

    // Each row gives the status stored in the table's record, the active orders, and the status
    // its tile must show.
    void tableStatus_data()
    {
        QTest::addColumn<QString>("recordStatus");
        QTest::addColumn<QList<ActiveOrderModel>>("orders");
        QTest::addColumn<QString>("expected");
        const QString a = QStringLiteral("Available");
        QTest::newRow("free table") << a << QList<ActiveOrderModel>{} << a;
        // The blanks before and after the ticket texts must not matter: both count as ready, and
        // so the table is ready.
        QTest::newRow("open order, all ready")
            << a << QList{order("o1", "5", {"Ready to Serve ", " Ready to Serve"})} << tablestatus::readyToServed;
        // A single ticket that is still cooking keeps the whole table from being ready.
        QTest::newRow("open order, one cooking")
            << a << QList{order("o1", "5", {"Ready to Serve", "Cooking"})} << tablestatus::cooking;
        // An open order without tickets counts as cooking, so an empty ticket list may not pass
        // for "all ready".
        QTest::newRow("open order, no tickets") << a << QList{order("o1", "5", {})} << tablestatus::cooking;
        QTest::newRow("other ticket word counts as served")
            << a << QList{order("o1", "5", {"DRAFT"})} << tablestatus::served;
        // The ticket alone would give cooking, but a record already marked served keeps its
        // status.
        QTest::newRow("served record not overridden")
            << tablestatus::served << QList{order("o1", "5", {"Cooking"})} << tablestatus::served;
        // With orders on seats 1 and 2 the stored hold is ignored. One seat is served and the
        // other ready, and ready wins.
        QTest::newRow("seat orders win over the record")
            << tablestatus::hold << QList{order("s1", "5", {"Served"}, 1), order("s2", "5", {"Ready to Serve"}, 2)}
            << tablestatus::readyToServed;
        // The table text is split at the comma and trimmed, so "2,  5" also belongs to table 5.
        QTest::newRow("table text with blanks")
            << a << QList{order("o1", "2,  5", {"Cooking"})} << tablestatus::cooking;
    }

    void tableStatus()
    {
        QFETCH(QString, recordStatus);
        QFETCH(QList<ActiveOrderModel>, orders);
        QFETCH(QString, expected);
        // The empty arguments leave out the combined order and both kinds of group, so the status
        // comes from the record and the orders alone.
        const auto sections = ReadOnlyFloorData::build(orders, {}, {}, {}, QStringLiteral("1"),
                                                       {service("1", "Hall", {table("t5", "5", recordStatus)})});
        const TableTileData *tile = tileOf(sections, QStringLiteral("5"));
        QVERIFY(tile);
        QCOMPARE(tile->status, expected);
    }

    // The statuses are those of a group's tables in order, head first. Hold and cooking win from
    // any place in these rows; without them the first table that is not available decides.
    void groupStatus_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("expected");
        const QString a = tablestatus::available, s = tablestatus::served, r = tablestatus::readyToServed;
        // This row and the next hold the same three statuses. Swapping the first two changes the
        // result from served to ready, which shows that order counts.
        QTest::newRow("first not available") << QStringList{s, r, a} << s;
        QTest::newRow("first not available, ready") << QStringList{r, s, a} << r;
        // Hold stands last here and still beats the cooking table at the head.
        QTest::newRow("hold beats all") << QStringList{tablestatus::cooking, r, tablestatus::hold} << tablestatus::hold;
        QTest::newRow("cooking beats ready") << QStringList{r, tablestatus::cooking} << tablestatus::cooking;
        QTest::newRow("all ready") << QStringList{r, r} << r;
        QTest::newRow("all free") << QStringList{a, a} << a;
    }

    void groupStatus()
    {
        QFETCH(QStringList, statuses);
        QFETCH(QString, expected);
        QHash<QString, TableChild> byNumber;
        QStringList group;
        for (int i = 0; i < statuses.size(); ++i) {
            // Numbers start at 3, so the first status belongs to table "3", the one passed as the
            // head below.
            const QString number = QString::number(i + 3);
            byNumber.insert(number, table(number, number, statuses[i]));
            group.append(number);
        }
        QCOMPARE(getOverallStatus(byNumber.value("3"), group, byNumber), expected);
        // With an empty group the table's own status is the answer, even though table 9 is not in
        // the map.
        QCOMPARE(getOverallStatus(table("x", "9", tablestatus::hold), {}, byNumber), tablestatus::hold);
        // The group names just the unknown table 77, so there is nothing to combine and the
        // table's own status stands.
        QCOMPARE(getOverallStatus(table("x", "9", tablestatus::served), {"77"}, byNumber), tablestatus::served);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<std::optional<QString>>("label");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "1" << std::optional<QString>() << "1";
        // Of five numbers the first two are shown and the other 5 - 2 = 3 are counted, giving "12,
        // 13 +3".
        QTest::newRow("long list shortened") << "1" << std::optional<QString>("12, 13, 14, 15, 16") << "1 - 12, 13 +3";
        QTest::newRow("short list whole") << "1" << std::optional<QString>("2, 3, 4") << "1 - 2, 3, 4";
        // The numbers are joined with dashes instead of commas, so this label is not shortened
        // although it also names five tables.
        QTest::newRow("merge label whole")
            << "3" << std::optional<QString>("4 - 5 - 6 - 7 - 8") << "3 - 4 - 5 - 6 - 7 - 8";
        // An empty label is not the same as none: it still adds the dash. mergedGroupsAndFloors
        // relies on this for table 8.
        QTest::newRow("empty merge label") << "7" << std::optional<QString>("") << "7 - ";
    }

    void labels()
    {
        QFETCH(QString, number);
        QFETCH(std::optional<QString>, label);
        QFETCH(QString, expected);
        QCOMPARE(getTableDisplayLabel(number, label), expected);
    }

    void seatedTakersAndTotal()
    {
        // " Ann" and "Ann " are one person once trimmed, and the empty name is dropped, which
        // leaves "Ann, Bob" in the order first met. The total is 10.5 + 2 + 1 + 0.25 = 13.75.
        const QList<ActiveOrderModel> orders{order("a", "1", {}, 1, " Ann", 10.5), order("b", "1", {}, 2, "Bob", 2),
                                             order("c", "1", {}, 3, "Ann ", 1), order("d", "1", {}, 4, "", 0.25)};
        QCOMPARE(getSeatedOrderTakers(orders), std::optional<QString>("Ann, Bob"));
        // No name to show gives no value at all, not an empty text.
        QCOMPARE(getSeatedOrderTakers({order("e", "1", {})}), std::nullopt);
        QCOMPARE(getSeatedTableTotal(orders), 13.75);
        QCOMPARE(getSeatedTableTotal({}), 0.0);
        // Seat 0 is left out and the rest are sorted by seat: 3, 0, 1 becomes 1, 3, so order z
        // comes first.
        const auto seats = getSeatOrders({order("x", "1", {}, 3), order("y", "1", {}, 0), order("z", "1", {}, 1)});
        QCOMPARE(seats.size(), 2);
        QCOMPARE(seats[0].orderId, QString("z"));
    }

    void orderIndex()
    {
        // Order o1 appears twice with different tables, o2 has no table, and o3 names table 4
        // twice.
        const OrderIndex index(
            {order("o1", "2,  3", {}), order("o1", "4", {}), order("o2", "", {}), order("o3", "4, 4", {})});
        QCOMPARE(index.byTable.value("3").size(), 1);
        QCOMPARE(index.byTable.value("4").size(), 2);
        // An order without a table must not create an entry under the empty number.
        QVERIFY(!index.byTable.contains(""));
        // For a repeated id the first record stays, and its table text is kept as it came, double
        // blank included.
        QCOMPARE(index.byId.value("o1").orderDetails.tableNo, QString("2,  3"));
    }

    void mergedGroupsAndFloors()
    {
        // Table 6 belongs to the service on floor 1 but carries floor 2 itself. Its own floor
        // wins, so it is missing downstairs and shown upstairs.
        const QList<shop::ServiceModel> services{
            service("1", "Hall",
                    {table("t3", "3"), table("t4", "4"), table("t5", "5"), table("t6", "6", "Available", "2")}),
            service("2", "Roof", {table("t7", "7", "Available", "2")}),
            service("3", "Bar", {table("t8", "8"), table("t9", "9")})};
        int combinedAsked = 0;
        // Supplies the order for a merged group. It writes the numbers it was given into the
        // order, so the test can see what build passed, and it counts the calls.
        const auto combined = [&combinedAsked](const QStringList &numbers) -> std::optional<ActiveOrderModel> {
            ++combinedAsked;
            return order("c", numbers.join(", "), {"Cooking"});
        };
        // The two group lists are easily swapped. The first marks table 8 with a merge label but
        // leaves it unmerged; the second joins 3, 4 and 5 into one tile.
        const auto sections = ReadOnlyFloorData::build({}, combined, {{"8"}}, {{"3", "4", "5"}}, "1", services);
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections[0].key, QString("1|Hall||1"));
        // Hall has four tables but one tile: 4 and 5 are folded into head 3, and 6 is on the other
        // floor.
        QCOMPARE(sections[0].tiles.size(), 1);
        const TableTileData &head = sections[0].tiles[0];
        QCOMPARE(head.label, QString("3 - 4 - 5"));
        QVERIFY(head.isMerged);
        QCOMPARE(head.mergedTables, QStringList({"3", "4", "5"}));
        QCOMPARE(head.order->orderDetails.tableNo, QString("3, 4, 5"));
        // One call serves the whole group of three, and the group of table 8 causes none.
        QCOMPARE(combinedAsked, 1);
        QVERIFY(!tileOf(sections, "4") && !tileOf(sections, "6"));
        const TableTileData *pending = tileOf(sections, "8");
        // A group of one has no other numbers to list, so its label is empty and the dash stands
        // alone.
        QCOMPARE(pending->label, QString("8 - "));
        QVERIFY(pending->hasMergedLabel);
        QVERIFY(!tileOf(sections, "9")->hasMergedLabel);

        const auto upstairs = ReadOnlyFloorData::build({}, combined, {}, {}, "2", services);
        // Hall has a section here because of table 6; Bar has nothing on this floor and gets none.
        QCOMPARE(upstairs.size(), 2);
        QCOMPARE(upstairs[1].title, QString("Roof"));
        QVERIFY(tileOf(upstairs, "6") && !tileOf(upstairs, "3"));
    }

    // Table 4 is hidden because its group's head, table 3, is on floor 1. Its section must stay on
    // floor 2 all the same, without tiles, while Hall, which has no table on that floor, is left
    // out.
    void sectionOfHiddenTablesStays()
    {
        shop::ServiceModel roof = service("2", "Roof", {table("t4", "4", "Available", "2")});
        roof.sectionName = "Left";
        const QList<shop::ServiceModel> services{service("1", "Hall", {table("t3", "3", "Available", "1")}), roof};
        const auto sections = ReadOnlyFloorData::build({}, {}, {}, {{"3", "4"}}, "2", services);
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections[0].title, QString("Roof / Left"));
        QVERIFY(sections[0].tiles.isEmpty());
    }

    // Commas join the tables of a group, semicolons the groups, and a bar parts the two lists. The
    // separators matter: tables 1 and 2 as one group must not give the same text as 1 in the first
    // list and 2 in the second.
    void mergeSignature()
    {
        QCOMPARE(ReadOnlyFloorData::mergeSignature({{"1", "2"}, {"3"}}, {{"7"}}), QString("1,2;3|7"));
        QVERIFY(ReadOnlyFloorData::mergeSignature({{"1", "2"}}, {})
                != ReadOnlyFloorData::mergeSignature({{"1"}}, {{"2"}}));
    }

    void layout_data()
    {
        QTest::addColumn<QList<TableChild>>("tables");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<QRectF>>("rects");
        QTest::addColumn<QSizeF>("size");
        // Takes the four edges, left, top, right and bottom, and not a width and height, so the
        // gaps of 20 can be read straight from the numbers.
        const auto r = [](double l, double t, double rr, double b) { return QRectF(QPointF(l, t), QPointF(rr, b)); };
        // At width 1000 a default table is 120 wide. Each next one starts 20 after the last: 20 to
        // 140, then 160, then 300. The height is 140 + 20 = 160.
        QTest::newRow("three defaults in a row")
            << QList{table("a", "1"), table("b", "2"), table("c", "3")} << 1000.0
            << QList{r(20, 20, 140, 140), r(160, 20, 280, 140), r(300, 20, 420, 140)} << QSizeF(1000, 160);
        // The default side is 100 here. The second table does not fit beside the first and starts
        // at 120 + 20 = 140. The result is 20 + 100 + 20 = 140 wide, more than the 100 it was
        // given.
        QTest::newRow("narrow wraps") << QList{table("a", "1"), table("b", "2")} << 100.0
                                      << QList{r(20, 20, 120, 120), r(20, 140, 120, 240)} << QSizeF(140, 260);
        // The spot is taken by the first table and the next one to the right by the second, so the
        // third lands at 240 + 20 = 260.
        QTest::newRow("third stored over the first moves")
            << QList{placed("a", 20, 20, 100, 100), placed("b", 140, 20, 100, 100), placed("c", 20, 20, 100, 100)}
            << 500.0 << QList{r(20, 20, 120, 120), r(140, 20, 240, 120), r(260, 20, 360, 120)} << QSizeF(500, 140);
        QTest::newRow("duplicate moves right")
            << QList{placed("a", 20, 20, 100, 100), placed("b", 20, 20, 100, 100)} << 500.0
            << QList{r(20, 20, 120, 120), r(140, 20, 240, 120)} << QSizeF(500, 140);
        // The left edge -30 becomes 0 while the top stays at 40. A width of 0 counts as no size,
        // so the second table loses its stored place as well and gets a default square at 100 + 20
        // = 120.
        QTest::newRow("negative start raised, empty size is default")
            << QList{placed("a", -30, 40, 100, 60), placed("b", 300, 300, 0, 50)} << 1000.0
            << QList{r(0, 40, 100, 100), r(120, 20, 240, 140)} << QSizeF(1000, 160);
        // After the second table the next start would be 480 + 20 = 500, with no room for 200
        // more. The new row begins under the lowest table, not the last one: 320 + 20 = 340.
        QTest::newRow("full row goes below everything")
            << QList{placed("a", 20, 20, 200, 100), placed("b", 240, 20, 240, 300), placed("c", 20, 20, 200, 100)}
            << 500.0 << QList{r(20, 20, 220, 120), r(240, 20, 480, 320), r(20, 340, 220, 440)} << QSizeF(500, 460);
        // Even without tables the width is raised from 10 to 20, while the height is 0.
        QTest::newRow("empty") << QList<TableChild>{} << 10.0 << QList<QRectF>{} << QSizeF(20, 0);
    }

    void layout()
    {
        QFETCH(QList<TableChild>, tables);
        QFETCH(double, width);
        QFETCH(QList<QRectF>, rects);
        QFETCH(QSizeF, size);
        const TableLayoutResult result = TableLayoutCalculator::calculate(tables, width);
        QCOMPARE(result.rects, rects);
        QCOMPARE(QSizeF(result.width, result.height), size);
    }

    void defaultSideAndSignature()
    {
        // The side does not simply grow with the width: 300 gives 120, yet 480 gives 100 again.
        for (const auto &[w, side] :
             QList<std::pair<double, double>>{{140, 100}, {250, 100}, {300, 120}, {480, 100}, {1000, 120}})
            QCOMPARE(TableLayoutCalculator::defaultTableSize(w), side);
        const QList<TableChild> tables{placed("a", 20, 20, 100, 100)};
        const QString before = TableLayoutCalculator::signature(tables, 500);
        // The width comes first with one decimal, then the tables by id. Equal input must give
        // equal text, while moving a table by 20 or widening the area by 1 must change it.
        QVERIFY(before.startsWith("500.0|a:"));
        QCOMPARE(TableLayoutCalculator::signature(tables, 500), before);
        QVERIFY(TableLayoutCalculator::signature({placed("a", 20, 40, 100, 100)}, 500) != before);
        QVERIFY(TableLayoutCalculator::signature(tables, 501) != before);
    }

    void shapeGeometry()
    {
        const auto square = TableShapeGeometry::of(shop::ServiceShape::square, 120, 120);
        // The top 18 are kept free above the body, leaving 120 - 18 = 102. The square is centred
        // across, with (120 - 102) / 2 = 9 on each side.
        QCOMPARE(square.body, QRectF(9, 18, 102, 102));
        QCOMPARE(square.icon.top(), 0.0);
        QCOMPARE(TableShapeGeometry::of(shop::ServiceShape::rectangle, 200, 100).body.size(), QSizeF(200, 82));
        // 200 - 18 = 182 would be free, but a rectangle's height is also limited by its width. The
        // result is no round decimal, hence the tolerance.
        QVERIFY(qAbs(TableShapeGeometry::of(shop::ServiceShape::rectangle, 200, 200).body.height() - 113.5135) < 1e-3);
        // 10 - 18 is negative, so the height is held at 1 and the body never turns inside out.
        QCOMPARE(TableShapeGeometry::of(shop::ServiceShape::circle, 50, 10).body.height(), 1.0);
        QCOMPARE(TableShapeGeometry::of(shop::ServiceShape::square, 60, 78).badge.width(), 16.0);
        const auto big = TableShapeGeometry::of(shop::ServiceShape::square, 200, 218);
        // A fifth of the badge sticks out past the body's right edge and above its top: left is
        // 200 - 17.6 = 182.4 and top is 18 - 4.4 = 13.6.
        QCOMPARE(big.badge, QRectF(200 - 0.8 * 22, 18 - 0.2 * 22, 22, 22));
    }

    void shapeDetailLines()
    {
        TableShapeSpec spec;
        spec.seatCount = 4;
        spec.details = {QStringLiteral("$ 12.00"), QStringLiteral("Ann"), false, false};
        TableDetailLines lines = TableDetailLines::of(spec);
        QVERIFY(lines.seatInline && !lines.seatOwnLine);
        QCOMPARE(lines.details, QStringList({"$ 12.00", "#Ann"}));
        // The total and the order taker make two lines; the seat count shares a line with
        // something else and is not counted.
        QCOMPARE(lines.otherLines, 2);
        spec.hasMergedLabel = true;
        // With a merged label the seat count needs its own line. Dropping the order taker leaves
        // one detail, so the sum is 1 + 1 = 2 again.
        spec.details.orderTaker.reset();
        lines = TableDetailLines::of(spec);
        QVERIFY(lines.seatOwnLine);
        QCOMPARE(lines.otherLines, 2);
        spec.details = TableShapeDetails::held();
        QCOMPARE(TableDetailLines::of(spec).details, QStringList({"Hold Order"}));
        QVERIFY(TableShapeDetails::none().isEmpty() && !TableShapeDetails::held().isEmpty());
        const TableFontSizes sizes = tableFontSizes(1, 2, 90, 90);
        // One label line at 1.4 times the size plus two detail lines makes 3.4 lines, each 1.2
        // high. By height 86 / 4.08 is about 21.1, by width 90 / 5.4 is about 16.7, and the
        // smaller one counts.
        QCOMPARE(sizes.detail, std::min((90.0 - 4) / (3.4 * 1.2), 90 / 5.4));
        QCOMPARE(sizes.label, sizes.detail * 1.4);
        // A tiny table still gets a detail size of 10. At the other end a huge one stops at 18,
        // seen in the next line as 18 * 1.4 = 25.2.
        QCOMPARE(tableFontSizes(2, 0, 1, 1).detail, 10.0);
        QCOMPARE(tableFontSizes(1, 0, 1000, 1000).label, 25.2);
    }
};

QTEST_MAIN(TestLiveMapLogic)
#include "tst_live_map_logic.moc"
