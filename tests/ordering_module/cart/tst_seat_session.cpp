// The cart's seat buckets as a table of operations: start and restore, the
// move after a seat is placed, adding and removing seats, parking, adopting.

#include "ordering_module/cart/controller/seat_session.h"

#include <QStringList>
#include <QTest>

namespace {

// The table number is "4" whatever table the script opened, so an order handed to `adopt` names
// table 4 too.
orders::ActiveOrderModel placedOrder(int seat, bool settled, int method)
{
    orders::ActiveOrderModel order;
    order.orderDetails.seatNo = seat;
    order.orderDetails.deliveryMethodId = method;
    order.orderDetails.tableNo = QStringLiteral("4");
    order.isOrderSettled = settled;
    return order;
}

// "1,3s": seat 1 placed, seat 3 placed and settled; 0 is the whole table.
QList<orders::ActiveOrderModel> ordersOf(const QString &text)
{
    // Missing text gives an empty list, so `sync` with no argument passes no orders at all. Each
    // order made here has method 2.
    QList<orders::ActiveOrderModel> out;
    for (QString part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool settled = part.endsWith(QLatin1Char('s'));
        // The mark is cut off before `toInt`, which gives 0 for text such as "3s" and would turn
        // seat 3 into the whole table.
        if (settled)
            part.chop(1);
        out.append(placedOrder(part.toInt(), settled, 2));
    }
    return out;
}

// "-" means that no count is given, while "0" is passed on as a real 0; the first two rows of the
// table cover both.
std::optional<int> countOf(const QString &text)
{
    return text == QLatin1String("-") ? std::nullopt : std::optional<int>(text.toInt());
}

QString seatsText(const SeatSession &session)
{
    QStringList seats;
    for (int seat : session.seats())
        seats.append(QString::number(seat));
    return seats.join(QLatin1Char(','));
}

QString rangeText(int last)
{
    QStringList seats;
    for (int seat = 1; seat <= last; ++seat)
        seats.append(QString::number(seat));
    return seats.join(QLatin1Char(','));
}

// Runs "op args; op args; ..." and gives the result of the last operation
// that has one (addSeat, removeSeat, counts).
QString run(SeatSession &session, const QString &script)
{
    // Steps without a result leave this as it was, so a later `select` doesn't wipe the answer of
    // an earlier `add`. If no step sets it, the null string still compares equal to the "" of a
    // row.
    QString result;
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Trimming removes the space after each ";", which would otherwise make the operation's
        // name empty. Arguments must be one space apart, since a double space adds an empty
        // argument and shifts the rest.
        const QStringList a = step.trimmed().split(QLatin1Char(' '));
        const QString &op = a.at(0);
        if (op == QLatin1String("start")) {
            session.start(countOf(a.at(2)), a.at(1));
        } else if (op == QLatin1String("restore")) {
            // The script gives the table first and the count second, the reverse of the call:
            // "restore 4 2 1,3" is table 4, two seats, orders at seats 1 and 3.
            session.restore(countOf(a.at(2)), a.at(1), ordersOf(a.value(3)));
        } else if (op == QLatin1String("sync")) {
            session.syncOrders(ordersOf(a.value(1)));
        } else if (op == QLatin1String("select")) {
            session.selectSeat(a.at(1).toInt());
        } else if (op == QLatin1String("add")) {
            const std::optional<int> seat = session.addSeat();
            result = seat ? QString::number(*seat) : QStringLiteral("none");
        } else if (op == QLatin1String("remove")) {
            result = session.removeSeat(a.at(1).toInt()) ? QStringLiteral("true") : QStringLiteral("false");
        } else if (op == QLatin1String("park")) {
            session.park();
        } else if (op == QLatin1String("unpark")) {
            session.unpark();
        } else if (op == QLatin1String("line")) {
            // Lines and deals are read, extended and set back as whole lists, so each step adds
            // one blank entry to the bucket that is active at that moment.
            QList<CartItemModel> lines = session.items();
            lines.append(CartItemModel{});
            session.setItems(lines);
        } else if (op == QLatin1String("deal")) {
            QList<CartDealModel> deals = session.deals();
            deals.append(CartDealModel{});
            session.setDeals(deals);
        } else if (op == QLatin1String("adopt")) {
            // The arguments are the seat and the order method; the adopted order is never settled.
            session.adoptOrder(placedOrder(a.at(1).toInt(), false, a.at(2).toInt()));
        } else if (op == QLatin1String("counts")) {
            QStringList counts;
            // A key without a value is the whole table's bucket: two lines there and a deal at
            // seat 2 read "whole:2,2:1".
            for (const auto &[key, count] : session.unplacedCounts())
                counts.append((key ? QString::number(*key) : QStringLiteral("whole")) + QLatin1Char(':')
                              + QString::number(count));
            result = counts.join(QLatin1Char(','));
        } else {
            // Aborts the run, so a misspelt operation can't be skipped and leave a row passing for
            // the wrong reason.
            qFatal("unknown step %s", qPrintable(step));
        }
    }
    return result;
}

}   // namespace

class TestSeatSession : public QObject {
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
};

// Each row starts from a new session and states the seats, active seat, last result and content
// expected after its whole script.
void TestSeatSession::operations_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("seats");
    QTest::addColumn<int>("active");   // 0 the whole table, -1 parked
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("content");

    QTest::newRow("start without a count") << "start 4 -"
                                           << "1,2" << 0 << "" << false;
    QTest::newRow("a count of 0 is 2") << "start 4 0"
                                       << "1,2" << 0 << "" << false;
    // The second `start` names the same table, so its count of 6 is ignored and seat 2 stays
    // selected.
    QTest::newRow("the open table again changes nothing") << "start 4 -; select 2; start 4 6"
                                                          << "1,2" << 2 << "" << false;
    QTest::newRow("another table starts afresh") << "start 4 -; select 2; line; start 5 3"
                                                 << "1,2,3" << 0 << "" << false;
    // Seats 1 and 3 have orders, which leaves seat 2 as the free one to select. Content is true
    // without a line, because placed orders count as well.
    QTest::newRow("restore adds the seats of placed orders") << "restore 4 2 1,3"
                                                             << "1,2,3" << 2 << "" << true;
    QTest::newRow("restore of every seat settled picks the lowest") << "restore 4 2 1s,2s"
                                                                    << "1,2" << 1 << "" << true;
    // Seat 2 is free and nearer, but seat 3 holds an unsent line and wins over it.
    QTest::newRow("placed seat moves to a seat with lines") << "start 4 3; select 3; line; select 1; sync 1"
                                                            << "1,2,3" << 3 << "" << true;
    QTest::newRow("placed seat moves to the next free seat") << "start 4 3; select 1; sync 1"
                                                             << "1,2,3" << 2 << "" << true;
    QTest::newRow("every seat placed stays") << "start 4 3; select 1; sync 1,2,3"
                                             << "1,2,3" << 1 << "" << true;
    // Seat 1 is settled and the other two are placed, so no free seat is left; the choice is seat
    // 2, the lowest one not settled.
    QTest::newRow("settled seat falls back to the default") << "start 4 3; select 1; sync 1s,2,3"
                                                            << "1,2,3" << 2 << "" << true;
    // The first sync moves from seat 1 to 2, and the script goes back to 1. The second sync newly
    // places only seat 2, so the active seat 1 has no reason to move.
    QTest::newRow("a seat placed before the sync stays") << "start 4 3; select 1; sync 1; select 1; sync 1,2"
                                                         << "1,2,3" << 1 << "" << true;
    QTest::newRow("sync keeps the whole table") << "start 4 3; sync 1"
                                                << "1,2,3" << 0 << "" << true;
    QTest::newRow("at most 50 seats") << "start 4 50; add" << rangeText(50) << 0 << "none" << false;
    // The two adds give seats 3 and 4. Removing 3 leaves a gap that the last `add` fills instead
    // of giving 5, and the new seat becomes active.
    QTest::newRow("add fills the gap") << "start 4 2; add; add; remove 3; add"
                                       << "1,2,3,4" << 3 << "3" << false;
    QTest::newRow("a permanent seat stays") << "start 4 2; remove 2"
                                            << "1,2" << 0 << "false" << false;
    QTest::newRow("an added seat with a line stays") << "start 4 2; add; line; remove 3"
                                                     << "1,2,3" << 3 << "false" << true;
    QTest::newRow("removing the active seat selects the one below") << "start 4 2; add; add; add; remove 5"
                                                                    << "1,2,3,4" << 4 << "true" << false;
    // The second `park` must not overwrite the remembered seat 2 with a later one.
    QTest::newRow("parking twice keeps the first seat") << "start 4 2; select 2; park; select 1; park; unpark"
                                                        << "1,2" << 2 << "" << false;
    QTest::newRow("unparking drops the parked lines") << "start 4 2; park; line; unpark"
                                                      << "1,2" << 0 << "" << false;
    QTest::newRow("no parking without a table") << "park; line"
                                                << "" << 0 << "" << true;
    QTest::newRow("unplaced counts") << "start 4 2; line; line; select 2; deal; counts"
                                     << "1,2" << 2 << "whole:2,2:1" << true;
    QTest::newRow("adopting a seated dine-in order unparks") << "start 4 2; park; adopt 3 2"
                                                             << "1,2,3" << 3 << "" << true;
    // The table's seats survive while the order is held in the parked bucket, hence -1 with seats
    // 1 and 2 still listed.
    QTest::newRow("adopting a take-away order parks") << "start 4 2; adopt 0 1"
                                                      << "1,2" << -1 << "" << true;
    QTest::newRow("without a table the order is the whole table's") << "adopt 2 2"
                                                                    << "" << 0 << "" << true;
}

void TestSeatSession::operations()
{
    QFETCH(QString, script);
    SeatSession session;
    // The script must run first, as the checks below read the state it leaves behind.
    QTEST(run(session, script), "result");
    QTEST(seatsText(session), "seats");
    // No active seat means the whole table, which the rows write as 0.
    QTEST(session.activeSeat().value_or(0), "active");
    QTEST(session.hasAnyContent(), "content");
}

QTEST_GUILESS_MAIN(TestSeatSession)
#include "tst_seat_session.moc"
