// The report routes of the back end's stand-in against the history they are
// made from: each period picks its orders, the paging figures and the
// unpaged twin agree with the whole, a month adds up to its days across
// reports, bad keys are refused, and an online refund must name the shop.
#include "backend_stub.h"
#include "report_seed.h"
#include "stub_requests.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

#include <cmath>
#include <set>

namespace {

using json = nlohmann::ordered_json;
using reportseed::Cents;
using reportseed::Order;
using reportseed::Status;
using stubtest::Reply;
using stubtest::send;

// A Wednesday, so that "this week" holds three days.
const QDate kToday(2026, 3, 18);

// Amounts arrive as decimal numbers and are compared as whole cents. Rounding matters: 0.29 times
// 100 is a little under 29 in a double, and cutting it off would give 28. A value that is missing
// or not a number gives -1, so it can't pass for a true zero.
Cents cents(const json &value)
{
    return value.is_number() ? Cents(std::llround(value.get<double>() * 100.0)) : -1;
}

// A row without the key adds -1 and is not skipped, so a missing amount shows up as a wrong sum.
Cents sumOf(const json &rows, const char *key)
{
    Cents sum = 0;
    for (const json &row : rows)
        sum += cents(row.value(key, json()));
    return sum;
}

// The default seed with its history pinned to the given day, so the dates in the tests hold
// whenever they run. A seed that can't be loaded ends the program through qFatal, since QVERIFY
// can't return from a function that yields a value.
json seedFor(const QDate &today)
{
    json seed;
    QString error;
    if (!BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error))
        qFatal("%s", qPrintable(error));
    seed["report_history"] = {{"today", today.toString(Qt::ISODate).toStdString()}};
    return seed;
}

// Which orders a report lists, as the test reads the history itself.
enum class Pick { Sold, Discounted, Voided, Refunded, PaidOnline, SoldByCashier, ItemsSold, Sessions };

// For the item and session picks the count is the number of distinct groups, otherwise the number
// of orders; the total is in cents.
struct Expected {
    int count = 0;
    Cents total = 0;
};

// Works out a report's count and total straight from the history, without asking the routes under
// test. The span is half open: an order at exactly from counts, one at exactly to does not, so
// neighbouring periods share no order and from equal to to gives nothing.
Expected expectedOf(const reportseed::History &h, Pick pick, const QDateTime &from, const QDateTime &to)
{
    Expected e;
    std::set<std::string> groups;   // items or sessions
    for (const Order &o : h.orders) {
        if (o.at < from || o.at >= to)
            continue;
        bool take = false;
        switch (pick) {
        case Pick::Sold:
        case Pick::ItemsSold:
        case Pick::Sessions:
            take = o.status == Status::Settled;
            break;
        // Narrower than Sold: a settled order whose discount is zero is left out.
        case Pick::Discounted:
            take = o.status == Status::Settled && o.discount > 0;
            break;
        case Pick::Voided:
            take = o.status == Status::Void;
            break;
        case Pick::Refunded:
            take = o.status == Status::Refunded;
            break;
        // The order's status isn't looked at here, just the payment's: a web order counts as soon
        // as its payment has moved on from "created", whatever became of the order.
        case Pick::PaidOnline:
            take = o.online && o.paymentStatus != "created";
            break;
        case Pick::SoldByCashier:
            // posUser is an index into the history's users and may be negative, so the range test
            // has to come before the lookup.
            take =
                o.status == Status::Settled && o.posUser >= 0 && h.users[std::size_t(o.posUser)].userName == "cashier";
            break;
        }
        if (!take)
            continue;
        // Items are counted by name but every line's amount is added. An order with two lines of
        // one item and one of another adds two names at most and three amounts.
        if (pick == Pick::ItemsSold) {
            for (const reportseed::Line &line : o.lines) {
                groups.insert(h.items[std::size_t(line.item)].name);
                e.total += line.amount;
            }
        } else if (pick == Pick::Sessions) {
            // The session depends on the time of day alone, so the same session on different days
            // falls into one group.
            groups.insert(reportseed::tradingSession(o.at.time()));
            e.total += o.total;
        } else {
            ++e.count;
            e.total += o.total;
        }
    }
    // The groups can be counted only once the whole span has been read, since a name may come back
    // in any later order.
    if (pick == Pick::ItemsSold || pick == Pick::Sessions)
        e.count = int(groups.size());
    return e;
}

QDateTime at(const QDate &day, int hour = 0, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

}   // namespace

// Lets Pick travel through the QVariant that Qt Test's columns and QFETCH use. It has to stand
// outside the unnamed namespace, after the enum and before its first use as a column.
Q_DECLARE_METATYPE(Pick)

class TestBackendStubReports : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once ahead of the test slots, and hands the rows of a slot ending in _data
    // to the slot of the same name without that ending.
    void initTestCase();
    void periodPicksItsRows_data();
    void periodPicksItsRows();
    void pagesAndTheUnpagedTwin();
    void aMonthIsTheSumOfItsDays();
    void badKeysAreRefused_data();
    void badKeysAreRefused();
    void refundIsRefusedForAnotherShop_data();
    void refundIsRefusedForAnotherShop();
    void refundAndSyncChangeTheReports();

private:
    // Shared by the tests that leave its orders as they are; the one that refunds an order builds
    // its own, so m_history keeps matching what this one serves.
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    reportseed::History m_history;
};

void TestBackendStubReports::initTestCase()
{
    m_stub = std::make_unique<BackendStub>(seedFor(kToday));
    // The stand-in's own seed: it writes the menu's copies of the extras anew.
    m_history = reportseed::generate(m_stub->seed(), kToday);
    // A history of real size keeps the comparisons that follow from passing on nothing.
    QVERIFY(m_history.orders.size() > 2000);
    m_port = m_stub->listen(0);
    QVERIFY(m_port != 0);
}

// A row pairs a request with the orders it should list and the half-open span they fall in. Rows
// meant to come back empty give the same moment for from and to.
void TestBackendStubReports::periodPicksItsRows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Pick>("pick");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");

    const QString paged = QStringLiteral("/api/SalesReports/");
    const QString page = QStringLiteral("&pageNumber=1&pageSize=50");
    // The first day of kToday's week: the week's span takes in the 16th, 17th and 18th and ends as
    // the 19th begins.
    const QDate monday(2026, 3, 16);
    QTest::newRow("sales today") << paged + "TotalSalesByToday?shop_id=1001" + page << Pick::Sold << at(kToday)
                                 << at(kToday.addDays(1));
    // The request names a payment method, yet the expected rows are all settled orders of the
    // week: the key doesn't narrow the report.
    QTest::newRow("sales this week") << paged + "TotalSalesByWeek?shop_id=1001&paymentMethod=cash" + page << Pick::Sold
                                     << at(monday) << at(kToday.addDays(1));
    QTest::newRow("sales of February") << paged + "TotalSalesByMonth?shop_id=1001&month=2&year=2026" + page
                                       << Pick::Sold << at(QDate(2026, 2, 1)) << at(QDate(2026, 3, 1));
    QTest::newRow("sales of last year") << paged + "TotalSalesByYear?shop_id=1001&year=2025" + page << Pick::Sold
                                        << at(QDate(2025, 1, 1)) << at(QDate(2026, 1, 1));
    // An end date at midnight stands for that whole day. The range ends on the 20th, so the
    // expected span runs up to the start of the 21st.
    QTest::newRow("sales of a picked range")
        << paged
               + "TotalSalesByDateWise?shop_id=1001&start_date=2026-01-10 00:00:00.000&end_date=2026-01-20 "
                 "00:00:00.000"
               + page
        << Pick::Sold << at(QDate(2026, 1, 10)) << at(QDate(2026, 1, 21));
    // With a time other than midnight the end is a moment, and its own second still counts:
    // 18:30:00 makes an open end of 18:30:01. The start also shows that a month written with one
    // digit is read.
    QTest::newRow("sales since the shift opened")
        << paged + "TotalSalesByDateWise?shop_id=1001&start_date=2026-3-18 12:00:00&end_date=2026-03-18 18:30:00" + page
        << Pick::Sold << at(kToday, 12) << at(kToday, 18, 30).addSecs(1);
    // A shop that isn't the seeded one gets a normal answer without rows, not a refusal.
    QTest::newRow("sales of another shop")
        << paged + "TotalSalesByToday?shop_id=999" + page << Pick::Sold << at(kToday) << at(kToday);
    // This report takes its month as "months", where the sales report takes "month"; the refusal
    // rows below hold the other half of that rule.
    QTest::newRow("discounts of January") << paged + "DiscountOrdersByMonth?shop_id=1001&months=1&year=2026" + page
                                          << Pick::Discounted << at(QDate(2026, 1, 1)) << at(QDate(2026, 2, 1));
    QTest::newRow("voids of this year") << paged + "VoidOrdersByYear?shop_id=1001&years=2026" + page << Pick::Voided
                                        << at(QDate(2026, 1, 1)) << at(QDate(2027, 1, 1));
    QTest::newRow("refunds today") << paged + "RefundHistoryOfToday?shop_id=1001" + page << Pick::Refunded << at(kToday)
                                   << at(kToday.addDays(1));
    QTest::newRow("payouts of a range by day")
        << paged + "RazorpayOrdersByDateWise?shop_id=1001&start_date=2026-03-01&end_date=2026-03-18" + page
        << Pick::PaidOnline << at(QDate(2026, 3, 1)) << at(kToday.addDays(1));
    QTest::newRow("one user's month")
        << paged + "SalesByPosUserByMonth?shop_id=1001&month=3&year=2026&pos_user_name=cashier" + page
        << Pick::SoldByCashier << at(QDate(2026, 3, 1)) << at(QDate(2026, 4, 1));
    QTest::newRow("items of one day") << paged + "SalesByItemsByDayWise?shop_id=1001&find_date=2026-03-02 00:00:00.000"
                                             + page
                                      << Pick::ItemsSold << at(QDate(2026, 3, 2)) << at(QDate(2026, 3, 3));
    // An empty find_date means that no day was picked yet and gives an empty list with status 200.
    QTest::newRow("items of a day not picked") << paged + "SalesByItemsByDayWise?shop_id=1001&find_date=" + page
                                               << Pick::ItemsSold << at(kToday) << at(kToday);
    const QString unpaged = QStringLiteral("/api/SalesReportsWithoutPagination/");
    // The server_time key takes the place of today, so the report covers the 10th although the
    // history's own day is the 18th.
    QTest::newRow("export of the sessions of a day meant as today")
        << unpaged + "SalesByTradingSessionByToday?shop_id=1001&server_time=2026-03-10" << Pick::Sessions
        << at(QDate(2026, 3, 10)) << at(QDate(2026, 3, 11));
    QTest::newRow("export of the voids of a month") << unpaged + "VoidOrdersByMonth?shop_id=1001&months=12&year=2025"
                                                    << Pick::Voided << at(QDate(2025, 12, 1)) << at(QDate(2026, 1, 1));
    // A leading zero changes nothing: "03" picks March just as "3" does.
    QTest::newRow("export of the items of a month, month in two digits")
        << unpaged + "SalesByItemsByMonth?shop_id=1001&month=03&year=2026" << Pick::ItemsSold << at(QDate(2026, 3, 1))
        << at(QDate(2026, 4, 1));
}

void TestBackendStubReports::periodPicksItsRows()
{
    QFETCH(QString, path);
    QFETCH(Pick, pick);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    const Expected expected = expectedOf(m_history, pick, from, to);
    // The history fills every period it is asked for; an empty span means no rows.
    QCOMPARE(expected.count > 0, from < to);
    const Reply r = send(m_port, path);
    QCOMPARE(r.status, 200);
    QVERIFY(r.body.is_object());
    const json data = r.body.value("data", json());
    // The unpaged routes answer with a bare array of rows, so the count and total have to be added
    // up here; the paged ones answer with an object that carries both figures.
    if (data.is_array()) {
        QCOMPARE(int(data.size()), expected.count);
        QCOMPARE(sumOf(data, "total_amount"), expected.total);
        return;
    }
    QVERIFY(data.is_object());
    QCOMPARE(data.value("TotalRecords", -1), expected.count);
    QCOMPARE(cents(data.value("TotalAmount", json())), expected.total);
    // The figures above cover the whole period, while the rows stop at the page size: 120 orders
    // give a TotalRecords of 120 but 50 items.
    QCOMPARE(int(data.value("Items", json::array()).size()), std::min(expected.count, 50));
    // Division rounded up: 100 orders give 149 / 50 = 2 pages, 101 give 150 / 50 = 3, and none
    // give 0.
    QCOMPARE(data.value("TotalPages", -1), (expected.count + 49) / 50);
}

void TestBackendStubReports::pagesAndTheUnpagedTwin()
{
    const QString query = QStringLiteral("TotalSalesByMonth?shop_id=1001&month=1&year=2026");
    const Reply all = send(m_port, QStringLiteral("/api/SalesReportsWithoutPagination/") + query);
    QCOMPARE(all.status, 200);
    const json rows = all.body.value("data", json());
    QVERIFY(rows.is_array());
    const Expected expected = expectedOf(m_history, Pick::Sold, at(QDate(2026, 1, 1)), at(QDate(2026, 2, 1)));
    QCOMPARE(int(rows.size()), expected.count);
    // More than 100 orders means at least three pages, so page 2 below is a full one and differs
    // from the last.
    QVERIFY(expected.count > 100);
    const int pages = (expected.count + 49) / 50;

    // A page in the middle, the last one, and one past the end, which must come back empty but
    // with the same overall figures.
    for (int page : {2, pages, pages + 1}) {
        const Reply r =
            send(m_port, QStringLiteral("/api/SalesReports/%1&pageNumber=%2&pageSize=50").arg(query).arg(page));
        QCOMPARE(r.status, 200);
        const json data = r.body["data"];
        QCOMPARE(data.value("TotalRecords", -1), expected.count);
        QCOMPARE(data.value("TotalPages", -1), pages);
        QCOMPARE(data.value("CurrentPage", -1), page);
        QCOMPARE(cents(data["TotalAmount"]), expected.total);
        const json items = data["Items"];
        const int first = (page - 1) * 50;
        // With 120 orders page 3 starts at 100 and holds 20. Page 4 would start at 150, which
        // leaves -30, raised to 0.
        QCOMPARE(int(items.size()), std::max(0, std::min(50, expected.count - first)));
        // Checks that a page is the matching slice of the unpaged list, in the same order. On the
        // page past the end the loop doesn't run, so rows isn't read beyond its last entry.
        for (std::size_t i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]["order_id"].dump(), rows[std::size_t(first) + i]["order_id"].dump());
    }

    // The customer search pages by ten and carries only its orders.
    const Reply search =
        send(m_port, QStringLiteral("/api/SalesReports/CustomerOrdersMonthly?shop_id=1001&search=555&month=1&year=2026"
                                    "&pageNumber=1&pageSize=10"));
    QCOMPARE(search.status, 200);
    // A full page also shows that the search text matches at least ten orders of that month.
    QCOMPARE(int(search.body["data"]["orders"].size()), 10);
    QVERIFY(!search.body["data"].contains("TotalRecords"));
}

void TestBackendStubReports::aMonthIsTheSumOfItsDays()
{
    // Gives a paged report's overall total, or -1 when the answer has no data object. The checks
    // that a total is above zero keep two failed requests from agreeing with each other.
    const auto total = [this](const QString &path) {
        const Reply r = send(m_port, path);
        const json data = r.body.value("data", json());
        return data.is_object() ? cents(data.value("TotalAmount", json())) : -1;
    };
    const QString reports = QStringLiteral("/api/SalesReports/");
    const QString page = QStringLiteral("&pageNumber=1&pageSize=50");
    const Cents month = total(reports + "TotalSalesByMonth?shop_id=1001&month=2&year=2026" + page);
    QVERIFY(month > 0);
    Cents days = 0;
    // The loop stops when 28 February turns into 1 March. Start and end are the same date each
    // time, which works because an end date counts as a whole day.
    for (QDate day(2026, 2, 1); day.month() == 2; day = day.addDays(1)) {
        const QString date = day.toString(Qt::ISODate);
        days += total(reports + "TotalSalesByDateWise?shop_id=1001&start_date=" + date + "&end_date=" + date + page);
    }
    QCOMPARE(days, month);
    // The other views of the same sales add up to the same total.
    QCOMPARE(total(reports + "SalesByTradingSessionByMonth?shop_id=1001&month=2&year=2026" + page), month);
    QCOMPARE(total(reports + "DailyClosingReportByMonth?shop_id=1001&month=2&year=2026" + page), month);
    QCOMPARE(total(reports + "DailyclosingReportByPaymentMonth?shop_id=1001&month=2&year=2026" + page), month);
    // The item views are held against one another and not against the month's sales: they add up
    // line amounts, whereas the sales add up order totals.
    const Cents items = total(reports + "SalesByItemsByMonth?shop_id=1001&month=2&year=2026" + page);
    QVERIFY(items > 0);
    QCOMPARE(total(reports + "SalesByCategoryByMonth?shop_id=1001&month=2&year=2026" + page), items);
    QCOMPARE(total(reports + "SalesByItemSizeMonthly?shop_id=1001&month=2&year=2026" + page), items);

    // The admin endpoint's week comparison and the fiscal month agree too.
    const Reply week = send(m_port, QStringLiteral("/api/TablorixRMS/WeekWiseComparision?shop_id=1001"));
    // This endpoint has its own envelope: the code is text, and data is a string holding JSON that
    // must be parsed a second time.
    QCOMPARE(week.body.value("response_code", ""), std::string("1"));
    const json lines = json::parse(week.body.value("data", std::string("[]")));
    // The first line's current week must equal the sales report's week, which ends with kToday.
    QCOMPARE(cents(lines.at(0)["current_week"]),
             total(reports + "TotalSalesByWeek?shop_id=1001&paymentMethod=cash" + page));
    const Reply daily = send(
        m_port, QStringLiteral("/api/FiscalReport/GetDailyReport?shopId=1001&fromDate=2026-02-01&toDate=2026-02-28"));
    const Reply monthly =
        send(m_port, QStringLiteral("/api/FiscalReport/GetMonthlyReport?shopId=1001&month=2&year=2026"));
    QCOMPARE(daily.status, 200);
    // Both ends of the range are included, so 1 to 28 February makes 28 daily reports.
    QCOMPARE(int(daily.body["dailyReports"].size()), 28);
    QCOMPARE(sumOf(daily.body["dailyReports"], "grossSales"), cents(monthly.body["totals"]["totalGrossSales"]));
    QCOMPARE(sumOf(daily.body["dailyReports"], "totalVat"), cents(monthly.body["totals"]["totalVat"]));
}

// Each path has one thing wrong or left out, so that a refusal can be put down to it.
void TestBackendStubReports::badKeysAreRefused_data()
{
    QTest::addColumn<QString>("path");
    // Month 1 is valid in itself, but this report reads "months", so the month counts as missing.
    QTest::newRow("month under the other key")
        << "/api/SalesReports/DiscountOrdersByMonth?shop_id=1001&month=1&year=2026&pageNumber=1&pageSize=50";
    QTest::newRow("month 13") << "/api/SalesReports/TotalSalesByMonth?shop_id=1001&month=13&year=2026&pageNumber=1"
                                 "&pageSize=50";
    QTest::newRow("a date that is none") << "/api/SalesReports/TotalSalesByDateWise?shop_id=1001&start_date=soon"
                                            "&end_date=2026-01-01&pageNumber=1&pageSize=50";
    QTest::newRow("no page") << "/api/SalesReports/TotalSalesByToday?shop_id=1001";
    QTest::newRow("page 0") << "/api/SalesReports/TotalSalesByToday?shop_id=1001&pageNumber=0&pageSize=50";
    // The unpaged route needs no paging keys, which leaves the shop as the one thing missing.
    QTest::newRow("no shop") << "/api/SalesReportsWithoutPagination/TotalSalesByToday";
    QTest::newRow("no user key") << "/api/SalesReports/SalesByPosUserByToday?shop_id=1001&pageNumber=1&pageSize=50";
    QTest::newRow("fiscal shop not a number") << "/api/FiscalReport/GetMonthlyReport?shopId=abc&month=2&year=2026";
}

void TestBackendStubReports::badKeysAreRefused()
{
    QFETCH(QString, path);
    const Reply r = send(m_port, path);
    QCOMPARE(r.status, 400);
    // The default is true, so an answer that leaves out the success field fails as well.
    QCOMPARE(r.body.value("success", true), false);
    QVERIFY(!r.body.contains("data"));
}

void TestBackendStubReports::refundIsRefusedForAnotherShop_data()
{
    // The body's shop, as JSON text; the order id is added.
    QTest::addColumn<QByteArray>("shop");
    QTest::addColumn<QString>("query");
    // Leaving the shop out is refused like naming a wrong one; the order id isn't enough to find
    // the order by.
    QTest::newRow("order id alone") << QByteArray("{}") << QString();
    QTest::newRow("an empty shop") << QByteArray(R"({"shop_id": ""})") << QString();
    QTest::newRow("another shop") << QByteArray(R"({"shop_id": "999"})") << QString();
    // The query is looked at too: here the body names no shop and the query names the wrong one.
    QTest::newRow("another shop in the query") << QByteArray("{}") << QStringLiteral("&shop_id=999");
}

void TestBackendStubReports::refundIsRefusedForAnotherShop()
{
    QFETCH(QByteArray, shop);
    QFETCH(QString, query);
    json body = json::parse(shop.toStdString());
    // A paid web order, so that only the shop stands in the way.
    const auto paid = std::find_if(m_history.orders.rbegin(), m_history.orders.rend(),
                                   [](const Order &o) { return o.online && o.paymentStatus == "paid"; });
    // Checked before the iterator is used, as rend() points at no order.
    QVERIFY(paid != m_history.orders.rend());
    body["tablorix_order_id"] = std::to_string(paid->id);
    const Reply r =
        send(m_port, QStringLiteral("/rzp/RefundOrderPaymentHandler.php?action=ProcessRefund") + query, body);
    QCOMPARE(r.status, 401);
    // Comparing the dumped text accepts the boolean false alone: a string "false" would keep its
    // quotes, and a missing field falls back to true.
    QCOMPARE(r.body.value("success", json(true)).dump(), std::string("false"));
    // Looks the order up again by its id within its own month, padded to two digits, to show that
    // the refused request left the payment as it was.
    const Reply search = send(m_port, QStringLiteral("/api/SalesReportsWithoutPagination/GetCustomerMonthlyOrders"
                                                     "?shop_id=1001&search=%1&month=%2&year=%3")
                                          .arg(paid->id)
                                          .arg(paid->at.date().month(), 2, 10, QLatin1Char('0'))
                                          .arg(paid->at.date().year()));
    QCOMPARE(search.body["data"].size(), std::size_t(1));
    QCOMPARE(search.body["data"][0].value("razorpay_status", std::string()), std::string("paid"));
}

void TestBackendStubReports::refundAndSyncChangeTheReports()
{
    // A stand-in of its own: what this test changes stays out of the others.
    const json seed = seedFor(kToday);
    // Built from the same seed and day as the shared one, so the order ids in m_history are valid
    // here too.
    BackendStub stub(seed);
    const quint16 port = stub.listen(0);
    QVERIFY(port != 0);

    // The seeded administrator's password passes the check; another does not.
    const auto check = [port](const char *password) {
        // A complete login request in which only the password varies; the helper returns the
        // answer's message, or empty text if there is none.
        const json body = {{"user_name", "Admin"}, {"password", password},   {"device_type", 0}, {"device_id", "d-1"},
                           {"device_token", ""},   {"device_model", "test"}, {"shop_id", "1001"}};
        return send(port, QStringLiteral("/api/UserMaster/LoginPOSUserWithTokenFromAdmin"), body)
            .body.value("message", std::string());
    };
    QCOMPARE(check("123456"), std::string("Success"));
    QVERIFY(check("1234567") != "Success");

    // The order has to be from kToday, because the reports compared before and after the refund
    // are today's.
    const auto paid = std::find_if(m_history.orders.rbegin(), m_history.orders.rend(), [](const Order &o) {
        return o.online && o.paymentStatus == "paid" && o.at.date() == kToday;
    });
    QVERIFY(paid != m_history.orders.rend());
    const QString page = QStringLiteral("&pageNumber=1&pageSize=50");
    // Returns count and total as a pair, so that one comparison covers both.
    const auto figures = [port, &page](const char *report) {
        const json data =
            send(port, QStringLiteral("/api/SalesReports/%1?shop_id=1001").arg(report) + page).body["data"];
        return std::make_pair(data.value("TotalRecords", -1), cents(data["TotalAmount"]));
    };
    // Both readings must be taken before the refund, as the checks after it are differences from
    // them.
    const auto salesBefore = figures("TotalSalesByToday");
    const auto refundsBefore = figures("RefundHistoryOfToday");

    const json body = {{"tablorix_order_id", std::to_string(paid->id)}, {"shop_id", "1001"}};
    const QString refund = QStringLiteral("/rzp/RefundOrderPaymentHandler.php?action=ProcessRefund");
    const Reply done = send(port, refund, body);
    QCOMPARE(done.status, 200);
    QCOMPARE(done.body.value("success", json(false)).dump(), std::string("true"));
    // A refund moves the order from one report to the other: sales lose one order and its total,
    // and refunds gain exactly the same.
    QCOMPARE(figures("TotalSalesByToday"), std::make_pair(salesBefore.first - 1, salesBefore.second - paid->total));
    QCOMPARE(figures("RefundHistoryOfToday"),
             std::make_pair(refundsBefore.first + 1, refundsBefore.second + paid->total));
    // The same request again must fail without a second refund. Its outcome is read from the body,
    // where the message begins with "Error: ".
    const Reply again = send(port, refund, body);
    QCOMPARE(again.body.value("success", json(true)).dump(), std::string("false"));
    // With 0 as the start position rfind tries the front of the text alone, which makes it a test
    // for a prefix.
    QVERIFY(again.body.value("message", std::string()).rfind("Error: ", 0) == 0);

    // Payments still waiting are taken by the first sync only.
    int waiting = 0;
    for (const Order &o : m_history.orders)
        waiting += o.online && o.paymentStatus == "created";
    // Without a waiting payment the two syncs would look alike and prove nothing.
    QVERIFY(waiting > 0);
    const Reply first = send(port, QStringLiteral("/rzp/sync_cron.php?shop_id=1001"));
    QCOMPARE(int(first.body["updated_orders"].size()), waiting);
    const Reply second = send(port, QStringLiteral("/rzp/sync_cron.php?shop_id=1001"));
    // The first sync has settled the waiting payments, so the second has nothing to update but
    // still answers with a message.
    QCOMPARE(second.body["updated_orders"].size(), std::size_t(0));
    QVERIFY(!second.body.value("message", std::string()).empty());
}

// Runs with a core application, which gives the network code its event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestBackendStubReports)
#include "tst_backend_stub_reports.moc"
