// The report rows read from the server's JSON: the kinds each row takes and
// the defaults it fills, the row date forms, the page figures sent as text or
// reals, and the values several screens derive from a row.
#include "admin_module/reports_module/model/paginated_response_model.h"
#include "admin_module/reports_module/model/report_closing_models.h"
#include "admin_module/reports_module/model/report_customer_models.h"
#include "admin_module/reports_module/model/report_item_models.h"
#include "admin_module/reports_module/model/report_sales_models.h"
#include "core/utils/app_clock.h"
#include "core/utils/json_utils.h"

#include <QTest>

#include <functional>

using namespace reports;
using Json = jsonutil::Json;

namespace {

// Reads one row and gives the field under test as text.
using FieldOf = std::function<QString(const Json &row)>;

// Turns a typed getter into a FieldOf, so rows of unrelated types can share one table column. Row
// is named by the caller and Field is deduced from the lambda. The getter is captured by copy,
// because the result outlives the _data function that builds it. Row::fromJson runs only when the
// result is called, so what it throws surfaces in kindsAndDefaults and not while the table is
// being filled.
template<typename Row, typename Field>
FieldOf field(Field read)
{
    return [read](const Json &row) { return read(Row::fromJson(row)); };
}

// QString::number writes at most six significant digits and drops trailing zeros: 12.50 gives
// "12.5" and 3.0 gives "3". Expected texts have to be written in that short form.
QString num(double value)
{
    return QString::number(value);
}

// Stands in the expected column for a read that throws. It must differ from every text a getter
// can return, or a failure could pass for a value.
const QString kFails = QStringLiteral("<fails>");

}   // namespace

// Lets a FieldOf travel through the test table, since addColumn and QFETCH need a type known to
// QMetaType. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(FieldOf)

class TestReportRows : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: the _data slot fills the rows, then the slot of
    // the same name runs once per row. Rename both together.
    void kindsAndDefaults_data();
    void kindsAndDefaults();
    void rowDates_data();
    void rowDates();
    void statusNames_data();
    void statusNames();
    void customerOrderItemsAndRefundState();
    void sessionTotalsAndExpectedCash();
    void pageFigures_data();
    void pageFigures();
    void sizeRowJsonForm();
};

// Each row holds a JSON text, a getter and the text it should give. Getters that check several
// fields join them with '|', so one comparison covers them all.
void TestReportRows::kindsAndDefaults_data()
{
    // Values are streamed into a row in the order of these columns and with exactly these types; a
    // plain string literal is stored as a QString.
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<FieldOf>("read");
    QTest::addColumn<QString>("expected");
    const auto userName = field<CustomerListModel>([](const CustomerListModel &r) { return r.userName; });
    // Null and the empty text are kept apart: null takes the default, while "" counts as a name
    // that was sent.
    QTest::newRow("customer without a name is a guest") << QByteArray(R"({"user_name":null})") << userName << "Guest";
    QTest::newRow("customer with an empty name keeps it") << QByteArray(R"({"user_name":""})") << userName << "";
    QTest::newRow("customer name as a number fails") << QByteArray(R"({"user_name":5})") << userName << kFails;
    QTest::newRow("customer without a mobile shows a dash")
        << QByteArray("{}") << field<CustomerListModel>([](const CustomerListModel &r) { return r.mobileNumber; })
        << "-";
    QTest::newRow("revenue customer default name") << QByteArray(
        R"({"total_amount":"12.5"})") << field<CustomerListByRevenueModel>([](const CustomerListByRevenueModel &r) {
        return r.name + '|' + r.mobileNo + '|' + num(r.totalAmount);
    }) << "Guest|-|12.5";

    // How strict an amount is depends on the row type: the same text "12.50" throws here and reads
    // as 12.5 in the top-selling row below.
    QTest::newRow("item amount sent as text fails")
        << QByteArray(R"({"total_amount":"12.50"})")
        << field<SalesByItemModel>([](const SalesByItemModel &r) { return num(r.totalAmount); }) << kFails;
    QTest::newRow("top-selling amount sent as text reads")
        << QByteArray(R"({"total_amount":"12.50"})")
        << field<SalesByTopSellingModel>([](const SalesByTopSellingModel &r) { return num(r.totalAmount); }) << "12.5";
    // The value is whole, but 3.0 is a real in JSON and this quantity takes integers only, so the
    // read throws instead of converting.
    QTest::newRow("category quantity 3.0 fails")
        << QByteArray(R"({"total_quantity":3.0})")
        << field<SalesByCategoryModel>([](const SalesByCategoryModel &r) { return num(r.totalQuantity); }) << kFails;
    const auto sessionQuantity =
        field<SalesBySessionModel>([](const SalesBySessionModel &r) { return QString::number(r.totalQuantity); });
    QTest::newRow("session quantity text 3") << QByteArray(R"({"total_quantity":"3"})") << sessionQuantity << "3";
    // A text that is not a whole number gives 0; it is not cut to 3. The reals in pageFigures_data
    // behave differently: there 2.9 becomes 2.
    QTest::newRow("session quantity text 3.5") << QByteArray(R"({"total_quantity":"3.5"})") << sessionQuantity << "0";
    // "n/a" is present but not readable as a number, so the amount is taken from total_price,
    // 4.25.
    QTest::newRow("ingredient amount falls back to the price")
        << QByteArray(R"({"total_amount":"n/a","total_price":"4.25"})")
        << field<SalesByIngredientsModel>([](const SalesByIngredientsModel &r) { return num(r.totalAmount); })
        << "4.25";

    const auto closingAmount = field<DailyClosingPayment>([](const DailyClosingPayment &r) { return num(r.amount); });
    // Both spellings are sent with different values to show which one wins: 120 comes from the
    // tota_ key. In the next row that key is null, so the 5 under the other key is used.
    QTest::newRow("closing payment under the server's spelling")
        << QByteArray(R"({"tota_amount_by_payment":"120","total_amount_by_payment":5})") << closingAmount << "120";
    QTest::newRow("closing payment under the other spelling")
        << QByteArray(R"({"tota_amount_by_payment":null,"total_amount_by_payment":5})") << closingAmount << "5";
    QTest::newRow("closing orders counted from text")
        << QByteArray(R"({"total_orders":"4"})")
        << field<DailyClosingOrder>([](const DailyClosingOrder &r) { return QString::number(r.totalOrders); }) << "4";
    QTest::newRow("expense without a category fails")
        << QByteArray(R"({"total_amount":3})")
        << field<ExpenseTransReportModel>([](const ExpenseTransReportModel &r) { return r.expCategoryName; }) << kFails;
    QTest::newRow("tax name as a number fails")
        << QByteArray(R"({"tax_name":5})") << field<TaxSummaryModel>([](const TaxSummaryModel &r) { return r.taxName; })
        << kFails;
    QTest::newRow("weighted average counts orders from text")
        << QByteArray(R"({"delivery_method_name":"Dine In","total_orders":"7","weighted_average_transaction":"2.5"})")
        << field<WeightedAverageTransactionModel>([](const WeightedAverageTransactionModel &r) {
               return QString::number(r.totalOrders) + '|' + num(r.weightedAverageTransaction);
           })
        << "7|2.5";

    // "2.5" is no whole number, so the previous-day figure is passed over and the previous-week
    // "4" is taken. The current side is found on its own, here under the month key.
    QTest::newRow("product comparison takes the first readable quantity")
        << QByteArray(R"({"item_name":"Tea","previous_day_quantity":"2.5","previous_week_quantity":"4",
                          "current_month_quantity":9})")
        << field<ComparisionProductModel>([](const ComparisionProductModel &r) {
               return QString::number(r.previousQuantity) + '|' + QString::number(r.currentQuantity);
           })
        << "4|9";
    QTest::newRow("product comparison without a name fails")
        << QByteArray(R"({"previous_day_quantity":1})")
        << field<ComparisionProductModel>([](const ComparisionProductModel &r) { return r.itemName; }) << kFails;
    // The two sides need not cover the same period: previous comes from the month key and current
    // from the year key.
    QTest::newRow("comparison line reads text figures")
        << QByteArray(R"({"data":"Sales","previous_month":"10.5","current_year":3})")
        << field<ComparisonModel>(
               [](const ComparisonModel &r) { return r.data + '|' + num(r.previous) + '|' + num(r.current); })
        << "Sales|10.5|3";

    QTest::newRow("reservation without a guest count fails")
        << QByteArray(R"({"TR_Accept":1})")
        << field<TableReservationModel>([](const TableReservationModel &r) { return QString::number(r.trNoGuest); })
        << kFails;
    // The null description leaves the optional empty, which prints as 0, and the mobile number
    // sent as a number is kept as the text "98".
    QTest::newRow("reservation without a description has none")
        << QByteArray(R"({"TR_No_Guest":2,"TR_Accept":0,"TR_Description":null,"TR_Mobile_Number":98})")
        << field<TableReservationModel>([](const TableReservationModel &r) {
               return QString::number(r.trDescription.has_value()) + '|' + r.trMobileNumber;
           })
        << "0|98";

    // The weight stays the text that was sent and is not turned into a number; a missing item_size
    // leaves the optional empty.
    QTest::newRow("size row: no size, weight kept as text") << QByteArray(
        R"({"item_id":4,"weight":"0.5"})") << field<SalesByVariantModel>([](const SalesByVariantModel &r) {
        return QString::number(r.itemSize.has_value()) + '|' + r.weight;
    }) << "0|0.5";
    QTest::newRow("size row: item id as text fails")
        << QByteArray(R"({"item_id":"4"})")
        << field<SalesByVariantModel>([](const SalesByVariantModel &r) { return QString::number(r.itemId); }) << kFails;

    // The number 12 becomes the text "12" here, while the shift sale below throws on the same
    // order_id. The null pos_order_id leaves its optional empty.
    QTest::newRow("total sales reads a number id as its text")
        << QByteArray(R"({"order_id":12,"total_amount":"9.5","pos_order_id":null})")
        << field<TotalSalesModel>([](const TotalSalesModel &r) {
               return r.orderId + '|' + num(r.totalAmount) + '|' + QString::number(r.posOrderId.has_value());
           })
        << "12|9.5|0";
    QTest::newRow("shift sale with a number id fails")
        << QByteArray(R"({"order_id":12})")
        << field<TodaySalesModel>([](const TodaySalesModel &r) { return r.orderId; }) << kFails;
    QTest::newRow("shift sale with a split payment list fails")
        << QByteArray(R"({"split_payment":[]})")
        << field<TodaySalesModel>([](const TodaySalesModel &r) { return r.orderId; }) << kFails;
    QTest::newRow("void order keeps its status")
        << QByteArray(R"({"order_id":"A1","status":"Void","total_amount":3})")
        << field<VoidOrderModel>([](const VoidOrderModel &r) { return r.orderId + '|' + r.status; }) << "A1|Void";
    QTest::newRow("POS user order with a number name fails")
        << QByteArray(R"({"name":1})")
        << field<SalesByPosUserModel>([](const SalesByPosUserModel &r) { return r.name; }) << kFails;

    // Only the business name is left out. rowDates adds it to the same two keys and the row reads,
    // so its absence is what makes this one throw.
    QTest::newRow("payout without the business name fails")
        << QByteArray(R"({"tablorix_order_id":"W1","customer_name":"Ann"})")
        << field<RazorpayPayoutModel>([](const RazorpayPayoutModel &r) { return r.webOrderId; }) << kFails;
    QTest::newRow("customer order symbol defaults") << QByteArray(R"({"order_id":7,"total_amount":"20"})")
                                                    << field<CustomerOrderModel>([](const CustomerOrderModel &r) {
                                                           return r.orderId + '|' + r.symbol + '|' + num(r.totalAmount);
                                                       })
                                                    << "7|Rs.|20";
    // The getter asks for id, which is valid, yet a shop_id of the wrong kind fails the whole row.
    // Leaving shop_id out is accepted, as the sessions in sessionTotalsAndExpectedCash show.
    QTest::newRow("session with a shop id as text fails")
        << QByteArray(R"({"id":1,"shop_id":"1001"})")
        << field<EndDayReportModel>([](const EndDayReportModel &r) { return QString::number(r.id); }) << kFails;
}

void TestReportRows::kindsAndDefaults()
{
    QFETCH(QByteArray, row);
    QFETCH(FieldOf, read);
    QFETCH(QString, expected);
    QString actual;
    // Parsing and reading share one try, so a throw from either gives kFails. A row meant to fail
    // must therefore hold valid JSON, or its result says nothing about the model.
    try {
        actual = read(Json::parse(row.toStdString()));
    } catch (const std::exception &) {
        actual = kFails;
    }
    QCOMPARE(actual, expected);
}

// The date sits under the neutral key d, and rowDates copies it to the key of the model that
// payoutRule picks. An invalid QDateTime in the expected column selects the check against the
// clock.
void TestReportRows::rowDates_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("payoutRule");
    // Empty: the time of parsing.
    QTest::addColumn<QDateTime>("expected");
    // QDateTime compares instants, so this value matches in whatever time zone the test runs.
    const QDateTime utcNoon = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC).toLocalTime();
    QTest::newRow("ISO with T and zone") << QByteArray(R"({"d":"2026-03-05T12:00:00Z"})") << false << utcNoon;
    // 17:30 at +05:30 is 12:00 UTC. The blank in place of the T is accepted too.
    QTest::newRow("ISO with an offset") << QByteArray(R"({"d":"2026-03-05 17:30:00+05:30"})") << false << utcNoon;
    // Without a zone the text is taken as local time, and the seven fraction digits come down to
    // 123 ms.
    QTest::newRow("ISO with a long fraction, local") << QByteArray(R"({"d":"2026-03-05 09:15:00.1234567"})") << false
                                                     << QDateTime(QDate(2026, 3, 5), QTime(9, 15, 0, 123));
    QTest::newRow("date only") << QByteArray(R"({"d":"2026-03-05"})") << false
                               << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    // 1772712000000 ms after the epoch is 2026-03-05 12:00 UTC.
    QTest::newRow("wrapped milliseconds")
        << QByteArray(R"({"d":{"Value":"/Date(1772712000000)/"}})") << false << utcNoon;
    // With a zone suffix the result is the epoch itself, neither the date in the text nor the time
    // of parsing that other unreadable forms give.
    QTest::newRow("wrapped milliseconds with a zone give the epoch")
        << QByteArray(R"({"d":{"Value":"/Date(1772712000000+0530)/"}})") << false
        << QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
    QTest::newRow("ISO under lower-case value")
        << QByteArray(R"({"d":{"value":"2026-03-05T12:00:00Z"}})") << false << utcNoon;
    // The part names are matched in either case, as Year and month show. The parts are local time,
    // and the missing seconds count as 0.
    QTest::newRow("built from parts") << QByteArray(R"({"d":{"Year":2026,"month":3,"Day":5,"Hour":9,"Minute":30}})")
                                      << false << QDateTime(QDate(2026, 3, 5), QTime(9, 30));
    QTest::newRow("unreadable text") << QByteArray(R"({"d":"5th of March"})") << false << QDateTime();
    // A bare number is not taken for a date, even when its digits look like one; it falls back as
    // unreadable text does.
    QTest::newRow("number") << QByteArray(R"({"d":20260305})") << false << QDateTime();
    QTest::newRow("payout: ISO under value")
        << QByteArray(R"({"d":{"value":"2026-03-05T12:00:00Z"}})") << true << utcNoon;
    // The text is valid ISO, yet the payout looks only under lower-case value and falls back to
    // the time of parsing. The sales rows above accept both spellings.
    QTest::newRow("payout: upper-case Value is not read")
        << QByteArray(R"({"d":{"Value":"2026-03-05T12:00:00Z"}})") << true << QDateTime();
}

void TestReportRows::rowDates()
{
    QFETCH(QByteArray, row);
    QFETCH(bool, payoutRule);
    QFETCH(QDateTime, expected);
    Json json = Json::parse(row.toStdString());
    // Taken before the model reads the row, with its partner taken after, so a fallback to the
    // current time must lie between the two.
    const QDateTime before = appclock::now();
    QDateTime read;
    if (payoutRule) {
        json["created_at"] = json["d"];
        // Fillers for names the payout row needs; without the business name, for one, fromJson
        // throws before the date can be checked. The sales branch below needs none.
        json["tablorix_order_id"] = "W";
        json["customer_name"] = "C";
        json["customer_facing_business_name"] = "B";
        read = RazorpayPayoutModel::fromJson(json).createdAt;
    } else {
        json["trans_date"] = json["d"];
        read = TotalSalesModel::fromJson(json).transDate;
    }
    const QDateTime after = appclock::now();
    // The window includes both ends, since the clock may not advance between the two readings.
    if (expected.isValid())
        QCOMPARE(read, expected);
    else
        QVERIFY2(read >= before && read <= after, qPrintable(read.toString(Qt::ISODateWithMs)));
}

// Each status goes through two models that look it up differently, so the table has an expected
// name for each.
void TestReportRows::statusNames_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("searchName");
    QTest::addColumn<QString>("payoutName");
    QTest::newRow("refunded") << "200"
                              << "Refunded"
                              << "Refunded";
    // Both lookups ignore blanks around the code, so " 7 " finds the same name as "7".
    QTest::newRow("declined with blanks") << " 7 "
                                          << "Declined"
                                          << "Declined";
    // The order lookup treats the code as a number, so "007" is 7 and gives "Declined". The payout
    // lookup does not match it and returns the text unchanged.
    QTest::newRow("leading zeros") << "007"
                                   << "Declined"
                                   << "007";
    // A code without a name is shown as it was sent, not as an empty text.
    QTest::newRow("no such status") << "9"
                                    << "9"
                                    << "9";
    QTest::newRow("not a number") << "Paid"
                                  << "Paid"
                                  << "Paid";
}

// Sets the status fields directly, without JSON, so only the name lookup is tested.
void TestReportRows::statusNames()
{
    QFETCH(QString, status);
    QFETCH(QString, searchName);
    QFETCH(QString, payoutName);
    CustomerOrderModel order;
    order.transStatus = status;
    QCOMPARE(order.statusName(), searchName);
    RazorpayPayoutModel payout;
    payout.orderStatusId = status;
    QCOMPARE(payout.tablorixOrderStatus(), payoutName);
}

void TestReportRows::customerOrderItemsAndRefundState()
{
    // The blanks and capitals are deliberate: isOnline and isRefundable must hold for " Online "
    // and "PAID " all the same. The items cover a quantity as text, a missing quantity and a
    // missing name.
    const CustomerOrderModel order = CustomerOrderModel::fromJson(Json::parse(
        R"({"payment_method":" Online ","razorpay_status":"PAID ",
            "OrderItems":[{"item_name":" Tea ","quantity":"2"},{"item_name":"Cake","quantity":1},{"quantity":3}]})"));
    // Names are trimmed, and the quantity part is left out when none was sent. An item without a
    // name still gets its entry, which then begins with a blank.
    QCOMPARE(order.orderItems, QStringList({"Tea (Qty: 2)", "Cake", " (Qty: 3)"}));
    QVERIFY(order.isOnline());
    QVERIFY(order.isRefundable());
    QCOMPARE(order.displayPaymentStatus(), QStringLiteral("Refund"));
    // The order is const, so copyWith gives a new order with the new payment state and the same
    // items. The label moves from "Refund", an order that can still be refunded, to "Refunded".
    const CustomerOrderModel refunded = order.copyWith(QStringLiteral("refunded"));
    QVERIFY(!refunded.isRefundable());
    QCOMPARE(refunded.displayPaymentStatus(), QStringLiteral("Refunded"));
    QCOMPARE(refunded.orderItems, order.orderItems);

    // An object in place of the list, or a text in place of an item, must throw; neither may pass
    // as an order without items.
    for (const char *broken : {R"({"OrderItems":{"item_name":"Tea"}})", R"({"OrderItems":["Tea"]})"})
        QVERIFY_THROWS_EXCEPTION(std::exception, CustomerOrderModel::fromJson(Json::parse(broken)));
}

void TestReportRows::sessionTotalsAndExpectedCash()
{
    const EndDayReportModel session = EndDayReportModel::fromJson(Json::parse(R"({"id":3,"closing_balance":"80",
        "end_object":[{"order_method":"Take Away","payment_method":[{"Payment_Method":"cash","Amount":100},
                                                                     {"Payment_Method":"card","Amount":"50"},
                                                                     {"Payment_Method":"upi","Amount":0}]},
                      {"order_method":"Dine In","expected_cash":"145.5",
                       "payment_method":[{"Payment_Method":"cash","Amount":20},
                                         {"Payment_Method":"Total_Amount","Amount":170}]}]})"));
    // Amounts are summed per method over all entries of end_object, in order of first appearance:
    // cash is 100 + 20 = 120 and card is the text "50". The upi entry with amount 0 and the
    // Total_Amount entry are left out.
    const QList<QPair<QString, double>> totals{{"cash", 120.0}, {"card", 50.0}};
    QCOMPARE(session.calculateTotalByPaymentMethod(), totals);
    // The expected_cash sent with the "Dine In" entry wins over both the closing balance of 80 and
    // the cash sum of 120.
    QCOMPARE(session.getExpectedCash(), 145.5);

    // The methods as JSON text read alike; a text that is no JSON keeps the
    // row without them, and the closing balance stands for the cash.
    const EndDayReportModel asText = EndDayReportModel::fromJson(
        Json::parse(R"({"end_object":"[{\"payment_method\":[{\"Payment_Method\":\"cash\",\"Amount\":5}]}]"})"));
    QCOMPARE(asText.calculateTotalByPaymentMethod(), (QList<QPair<QString, double>>{{"cash", 5.0}}));
    const EndDayReportModel broken =
        EndDayReportModel::fromJson(Json::parse(R"({"id":4,"closing_balance":80,"end_object":"{not json"})"));
    // A broken end_object costs the session only its methods, and the other fields are still read.
    // Compare the customer order, where broken OrderItems fail the whole row.
    QCOMPARE(broken.id, 4);
    QVERIFY(broken.endObject.isEmpty());
    QCOMPARE(broken.getExpectedCash(), 80.0);
}

void TestReportRows::pageFigures_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("totalPages");
    QTest::addColumn<int>("currentPage");
    QTest::addColumn<double>("totalAmount");
    // Each empty object counts as a row, because DailyClosingOrder can be read from {}.
    QTest::newRow("figures as text") << QByteArray(R"({"Items":[{},{}],"TotalPages":"3","CurrentPage":"2",
                                                      "TotalAmount":"12.5"})")
                                     << 2 << 3 << 2 << 12.5;
    QTest::newRow("reals cut toward zero")
        << QByteArray(R"({"items":[],"totalPages":3.0,"currentPage":2.9})") << 0 << 3 << 2 << 0.0;
    // Unreadable figures give 0 and do not throw, and so does the current page, which is not sent
    // at all. The rows are found under lower-case orders.
    QTest::newRow("unreadable texts give 0")
        << QByteArray(R"({"orders":[{}],"TotalPages":"three","TotalAmount":"n/a"})") << 1 << 0 << 0 << 0.0;
    // A null Items does not end the search; the rows are then taken from Orders.
    QTest::newRow("rows under Orders, figures in lower case")
        << QByteArray(R"({"Items":null,"Orders":[{}],"totalPages":1,"totalAmount":4})") << 1 << 1 << 0 << 4.0;
    // An object under Items gives an empty page without a throw, and the page figures are still
    // read.
    QTest::newRow("rows that are not a list")
        << QByteArray(R"({"Items":{"a":1},"TotalPages":1})") << 0 << 1 << 0 << 0.0;
}

void TestReportRows::pageFigures()
{
    QFETCH(QByteArray, page);
    QFETCH(int, rows);
    QFETCH(int, totalPages);
    QFETCH(int, currentPage);
    QFETCH(double, totalAmount);
    // The page model is given the function that reads a single row. DailyClosingOrder serves here
    // because it accepts empty objects, which keeps the table to page figures and row counts.
    const auto read = PaginatedResponseModel<DailyClosingOrder>::fromJson(Json::parse(page.toStdString()),
                                                                          &DailyClosingOrder::fromJson);
    QCOMPARE(read.items.size(), rows);
    QCOMPARE(read.totalPages, totalPages);
    QCOMPARE(read.currentPage, currentPage);
    QCOMPARE(read.totalAmount, totalAmount);
}

void TestReportRows::sizeRowJsonForm()
{
    const SalesByVariantModel size = SalesByVariantModel::fromJson(
        Json::parse(R"({"order_date":"2026-03-05T10:00:00","item_name":"Tea","item_id":4,"item_size":"Large",
                        "total_quantity":2,"total_amount":7,"unit":"kg","weight":"1"})"));
    // The whole text is compared, so the order of the keys counts as well. The date gains
    // milliseconds, and the amount, sent as 7, comes out as the real 7.0 while the quantity stays
    // an integer. The unit and weight that were read are not written back.
    QCOMPARE(jsonutil::dump(size.toJson()),
             QStringLiteral(R"({"order_date":"2026-03-05T10:00:00.000","item_name":"Tea","item_id":4,)"
                            R"("item_size":"Large","total_quantity":2,"total_amount":7.0})"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included at the
// end because the Q_OBJECT class is defined in this source file and must be complete before the
// generated code.
QTEST_GUILESS_MAIN(TestReportRows)
#include "tst_report_rows.moc"
