// The editor canvas's geometry: snapping, bounds, the default size, the
// 4-pixel placement tolerance, the free-position search, re-placement on a
// width change, and drag and resize steps of one table or a group.
#include "ManageTable/service_management/view/editor/table_layout_state.h"

#include <QTest>

using managetable::CanvasTable;
using managetable::TableLayoutState;

namespace {

// The four numbers fill optional fields, so a table built here counts as having a stored place,
// which ensureRects may still change when it collides.
CanvasTable placed(const char *id, double x, double y, double w, double h)
{
    return CanvasTable{QString::fromLatin1(id), x, y, w, h};
}

// Leaves position and size unset, so both the place and the default side have to come from
// ensureRects.
CanvasTable unplaced(const char *id)
{
    return CanvasTable{QString::fromLatin1(id), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

}   // namespace

// Qt Test finds the private slots through the class's meta-object. A slot whose name ends in _data
// runs before the slot it is named after, and that slot then runs once per row. No state is shared
// between slots: each test builds its own TableLayoutState, so the order of the tests does not
// matter.
class TestTableCanvasGeometry : public QObject {
    Q_OBJECT

private slots:
    // The rows fix a grid of 20 with halves rounded away from zero: 10 / 20 is 0.5 and becomes 1,
    // giving 20, while -10 becomes -20. Rounding halves towards positive infinity would pass the
    // positive rows and fail the negative one.
    void snapping_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("snapped");
        QTest::newRow("half up") << 10.0 << 20.0;
        QTest::newRow("30") << 30.0 << 40.0;
        QTest::newRow("below half") << 9.99 << 0.0;
        QTest::newRow("negative half") << -10.0 << -20.0;
        QTest::newRow("box minimum 50") << 50.0 << 60.0;
        QTest::newRow("on grid") << 120.0 << 120.0;
    }
    void snapping()
    {
        QFETCH(double, value);
        QFETCH(double, snapped);
        QCOMPARE(TableLayoutState::snapToGrid(value), snapped);
    }

    // The rows 250 and 300 both hold two whole steps of 120 yet expect 100 and 120, so the side
    // depends on the width as well as on the count.
    void defaultSide_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("side");
        QTest::newRow("250") << 250.0 << 100.0;
        QTest::newRow("300") << 300.0 << 120.0;
        QTest::newRow("480") << 480.0 << 100.0;
        QTest::newRow("1000") << 1000.0 << 120.0;
    }
    void defaultSide()
    {
        QFETCH(double, width);
        QFETCH(double, side);
        // The first argument is the number of whole 120-pixel steps in the width, cut off by the
        // int conversion: 480 gives 4 and 1000 gives 8.
        QCOMPARE(TableLayoutState::calculateResponsiveSize(int(width / 120), width), side);
    }

    // On a 1000-pixel canvas a margin of 20 is kept. A table 120 wide can start at 1000 - 20 - 120
    // = 860 at most, so a stored left of 900 is pulled back to 860 with its size unchanged.
    void bounds_data()
    {
        QTest::addColumn<QRectF>("stored");
        QTest::addColumn<QRectF>("kept");
        QTest::newRow("beyond the right edge") << QRectF(900, 40, 120, 120) << QRectF(860, 40, 120, 120);
        QTest::newRow("top 5") << QRectF(100, 5, 80, 80) << QRectF(100, 20, 80, 80);
        QTest::newRow("left of the margin") << QRectF(0, 60, 80, 80) << QRectF(20, 60, 80, 80);
        QTest::newRow("inside") << QRectF(40, 40, 80, 80) << QRectF(40, 40, 80, 80);
    }
    void bounds()
    {
        QFETCH(QRectF, stored);
        QFETCH(QRectF, kept);
        QCOMPARE(TableLayoutState::ensureRectInBounds(stored, 1000), kept);
    }

    // Placement tolerates 4 pixels of shared width; a fifth moves the table.
    void placementTolerance_data()
    {
        // Table a covers 20 to 120 across. A second table at 116 shares 120 - 116 = 4 pixels with
        // it, and one at 115 shares 5.
        QTest::addColumn<double>("secondLeft");
        QTest::addColumn<bool>("stays");
        QTest::newRow("4 shared") << 116.0 << true;
        QTest::newRow("5 shared") << 115.0 << false;
    }
    void placementTolerance()
    {
        QFETCH(double, secondLeft);
        QFETCH(bool, stays);
        TableLayoutState state;
        state.ensureRects(QStringLiteral("1"), {placed("a", 20, 20, 100, 100), placed("b", secondLeft, 20, 100, 100)},
                          1000);
        // Checks just whether b kept its stored left; where a displaced table ends up is covered
        // by placement().
        QCOMPARE(state.rects().at(1).left() == secondLeft, stays);
    }

    void placement()
    {
        TableLayoutState state;
        // A 1000-pixel canvas has a default side of 120, so a starts at the margin and b follows
        // after a gap of 20: 20 + 120 + 20 = 160.
        state.ensureRects(QStringLiteral("1"), {unplaced("a"), unplaced("b")}, 1000);
        QCOMPARE(state.rects().at(0), QRectF(20, 20, 120, 120));
        QCOMPARE(state.rects().at(1), QRectF(160, 20, 120, 120));

        // The example of a 500-pixel canvas: the end of the first row.
        TableLayoutState row;
        row.ensureRects(QStringLiteral("1"),
                        {placed("a", 20, 20, 100, 100), placed("b", 140, 20, 100, 100), placed("c", 20, 20, 100, 100)},
                        500);
        // c is stored on top of a and has to move. The row ends at 240, so c goes to 260 and ends
        // at 360, inside the right limit of 480.
        QCOMPARE(row.rects().at(2), QRectF(260, 20, 100, 100));

        // No room in the row and no gap between rows: below everything.
        TableLayoutState full;
        full.ensureRects(QStringLiteral("1"),
                         {placed("a", 20, 20, 100, 100), placed("b", 140, 20, 100, 100), placed("c", 20, 20, 100, 100)},
                         360);
        // At a width of 360 the right limit is 340, and c placed at 260 would end at 360. It goes
        // under the lowest bottom instead, at 120 + 20 = 140.
        QCOMPARE(full.rects().at(2), QRectF(20, 140, 100, 100));

        // A gap between two rows that fits the table.
        TableLayoutState gap;
        gap.ensureRects(QStringLiteral("1"),
                        {placed("a", 20, 20, 300, 100), placed("b", 20, 260, 300, 100), placed("c", 20, 20, 100, 100)},
                        360);
        // The rows leave 260 - 120 = 140 pixels, exactly the table's 100 plus 20 above and below.
        // Placing it below everything would give a top of 380, so this result shows that the gap
        // was found.
        QCOMPARE(gap.rects().at(2), QRectF(20, 140, 100, 100));
    }

    // A floor without tables must give an empty list and a bottom of 0, not a position left at
    // some starting value.
    void emptyFloor()
    {
        TableLayoutState state;
        state.ensureRects(QStringLiteral("1"), {}, 800);
        QVERIFY(state.rects().isEmpty());
        QCOMPARE(state.getHighestBottomPosition(), 0.0);
    }

    void widthChange()
    {
        TableLayoutState state;
        const QList<CanvasTable> tables{placed("a", 20, 20, 100, 100), placed("b", 200, 20, 100, 100)};
        state.ensureRects(QStringLiteral("1"), tables, 800);
        // The move is left uncommitted on purpose: the list passed in below still holds the old
        // place of a, which shows whether the canvas kept its own rectangles or read the list
        // again.
        QVERIFY(state.applyTransformation(0, QRectF(40, 200, 100, 100), {QStringLiteral("a")}));
        // Returning false means the rectangles were left alone. Growing from 800 to 850 is too
        // little to place again, so the dragged position survives.
        QVERIFY(!state.ensureRects(QStringLiteral("1"), tables, 850));
        QCOMPARE(state.rects().at(0), QRectF(40, 200, 100, 100));
        // At 901 the tables are placed again from the list, so a returns to its stored 20, 20.
        QVERIFY(state.ensureRects(QStringLiteral("1"), tables, 901));
        QCOMPARE(state.rects().at(0), QRectF(20, 20, 100, 100));
        // Placing again also drops the pending move; otherwise a later commit would store a
        // rectangle that is no longer on the canvas.
        QVERIFY(state.takeMovedRects().isEmpty());
        // Another floor or another table list places again too.
        QVERIFY(state.ensureRects(QStringLiteral("2"), tables, 901));
    }

    // One of three selected tables dragged: all move by the same snapped
    // offset, the group is held off the left edge, and exactly the three
    // are waiting to be committed.
    void groupDrag()
    {
        TableLayoutState state;
        state.ensureRects(QStringLiteral("1"),
                          {placed("a", 100, 100, 80, 80), placed("b", 200, 100, 80, 80), placed("c", 100, 200, 80, 80),
                           placed("d", 600, 500, 80, 80)},
                          1000);
        // The order of the selection differs from the order of the tables on purpose. The index
        // passed to applyTransformation counts in the table list, where 1 is b.
        const QStringList selected{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
        // 233 snaps to 240 and 138 to 140, so b moves by 40 in both directions, and a and c take
        // over that same offset.
        QVERIFY(state.applyTransformation(1, QRectF(233, 138, 80, 80), selected));
        QCOMPARE(state.rects().at(0), QRectF(140, 140, 80, 80));
        QCOMPARE(state.rects().at(1), QRectF(240, 140, 80, 80));
        QCOMPARE(state.rects().at(2), QRectF(140, 240, 80, 80));
        QCOMPARE(state.rects().at(3), QRectF(600, 500, 80, 80));

        // Past the left edge: the leftmost table stops at 20, spacing kept.
        QVERIFY(state.applyTransformation(1, QRectF(60, 140, 80, 80), selected));
        // Moving b from 240 to 60 asks for an offset of -180, which would put a and c at -40. The
        // group's offset is cut to -120, so b ends at 120.
        QCOMPARE(state.rects().at(0).left(), 20.0);
        QCOMPARE(state.rects().at(1).left(), 120.0);
        QCOMPARE(state.rects().at(2).left(), 20.0);

        // Taking the moves also clears them, which the second call below relies on. The hash holds
        // the final rectangles, so b appears at 120 and not at its intermediate 240.
        const QHash<QString, QRectF> moved = state.takeMovedRects();
        // A QHash has no fixed order, so the keys are compared as a set.
        QCOMPARE(QSet<QString>(moved.keyBegin(), moved.keyEnd()),
                 (QSet<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(moved.value(QStringLiteral("b")), QRectF(120, 140, 80, 80));
        QVERIFY(state.takeMovedRects().isEmpty());
    }

    // Collisions with tables outside the selection: 10 pixels of shared
    // width are let through, more refuse the step.
    void collisions_data()
    {
        QTest::addColumn<QRectF>("step");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("clear of it") << QRectF(100, 300, 80, 80) << true;
        // The moved table spans 320 to 400 and x begins at 400, so they share an edge and no
        // width. At 340 the span reaches 420 and 20 pixels are shared.
        QTest::newRow("touching") << QRectF(320, 100, 80, 80) << true;
        QTest::newRow("20 shared") << QRectF(340, 100, 80, 80) << false;
    }
    void collisions()
    {
        QFETCH(QRectF, step);
        QFETCH(bool, accepted);
        TableLayoutState state;
        state.ensureRects(QStringLiteral("1"),
                          {placed("a", 100, 100, 80, 80), placed("x", 400, 100, 80, 80), placed("y", 400, 300, 5, 5)},
                          1000);
        QCOMPARE(state.applyTransformation(0, step, {QStringLiteral("a")}), accepted);
        // The steps lie on the grid already, so an accepted one is stored unchanged. A refused one
        // must leave the old rectangle and no pending move.
        QCOMPARE(state.rects().at(0), accepted ? step : QRectF(100, 100, 80, 80));
        QCOMPARE(state.hasMoves(), accepted);
    }

    void groupRefusedOnUnselected()
    {
        TableLayoutState state;
        state.ensureRects(QStringLiteral("1"),
                          {placed("a", 100, 100, 80, 80), placed("b", 200, 100, 80, 80), placed("x", 400, 100, 80, 80)},
                          1000);
        // Dragging a moves b onto x.
        QVERIFY(!state.applyTransformation(0, QRectF(240, 100, 80, 80), {QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(state.rects().at(1), QRectF(200, 100, 80, 80));
        QVERIFY(!state.hasMoves());
    }

    // The smallest sides a step can leave: 20 after snapping, 60 from the
    // box control's minimum of 50; in a group the others keep 20 at least.
    void smallestSides_data()
    {
        QTest::addColumn<QRectF>("step");
        QTest::addColumn<QRectF>("kept");
        // 50 / 20 is 2.5 and rounds up to 3 grid steps, hence 60. A side of 9 would snap to 0 and
        // is raised to 20.
        QTest::newRow("box minimum") << QRectF(100, 100, 50, 50) << QRectF(100, 100, 60, 60);
        QTest::newRow("below the grid") << QRectF(100, 100, 9, 9) << QRectF(100, 100, 20, 20);
        // The position snaps by the same rule as the size: 110 becomes 120 and 90 becomes 100.
        QTest::newRow("left 10") << QRectF(110, 90, 50, 50) << QRectF(120, 100, 60, 60);
    }
    void smallestSides()
    {
        QFETCH(QRectF, step);
        QFETCH(QRectF, kept);
        TableLayoutState state;
        state.ensureRects(QStringLiteral("1"), {placed("a", 100, 100, 120, 120)}, 1000);
        QVERIFY(state.applyTransformation(0, step, {QStringLiteral("a")}));
        QCOMPARE(state.rects().at(0), kept);
    }

    void groupResize()
    {
        TableLayoutState state;
        state.ensureRects(QStringLiteral("1"), {placed("a", 100, 100, 200, 200), placed("b", 400, 100, 40, 40)}, 1000);
        QVERIFY(state.applyTransformation(0, QRectF(100, 100, 20, 20), {QStringLiteral("a"), QStringLiteral("b")}));
        // b starts at 40 and cannot follow a from 200 down to 20, so it stops at the smallest
        // side.
        QCOMPARE(state.rects().at(1).size(), QSizeF(20, 20));
        QVERIFY(state.applyTransformation(0, QRectF(100, 100, 40, 40), {QStringLiteral("a"), QStringLiteral("b")}));
        // The second step starts from the sizes the first one left: a grows from 20 to 40, and b
        // grows from its 20 to 40 with it.
        QCOMPARE(state.rects().at(1).size(), QSizeF(40, 40));
    }
};

// No application object is created, which is enough for pure geometry. A test that builds widgets
// cannot be added under this main.
QTEST_APPLESS_MAIN(TestTableCanvasGeometry)
#include "tst_table_canvas_geometry.moc"
