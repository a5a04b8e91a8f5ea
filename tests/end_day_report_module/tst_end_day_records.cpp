// The end-of-day records as the back end sends them and as the close writes
// them back: tolerant amounts and counts, the order method's total row, the
// cash total and the payment rows' entries of the closing.

#include "end_day_report_module/model/end_day_models.h"

#include "core/utils/json_utils.h"

#include <QTest>

using jsonutil::Json;

// The private slots section is what makes these functions tests. Each function ending in _data
// fills a table, and Qt Test runs the slot of the same name once per row of it, so the two must
// agree on column names and types.
class TestEndDayRecords : public QObject {
    Q_OBJECT

private slots:
    void orderMethodRow_data();
    void orderMethodRow();
    void orderMethodTotals_data();
    void orderMethodTotals();
    void closingEntry_data();
    void closingEntry();
    void cashTotalCountsCashRowsOnly();
    void paymentSummaryWritesItsForm();
};

namespace {

// A text that does not parse gives a default-constructed Json instead of an error, so a slip in
// one of the literals below shows up as zero amounts and missing rows, not as a parse failure.
Json parsed(const char *text)
{
    return jsonutil::parse(text).value_or(Json());
}

}   // namespace

void TestEndDayRecords::orderMethodRow_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<double>("amount");
    QTest::addColumn<qint64>("orders");
    QTest::newRow("texts") << QByteArray(R"({"Amount": "12.5", "total_orders": "12"})") << 12.5 << qint64(12);
    QTest::newRow("numbers") << QByteArray(R"({"Amount": 5, "total_orders": 3})") << 5.0 << qint64(3);
    // Neither text is a number, so both fields fall back to zero; one bad field must not cost the
    // whole row.
    QTest::newRow("unreadable") << QByteArray(R"({"Amount": "n/a", "total_orders": "abc"})") << 0.0 << qint64(0);
    // Covers two ways of having no value: the amount is there but null, the order count has no key
    // at all.
    QTest::newRow("null and missing") << QByteArray(R"({"Amount": null})") << 0.0 << qint64(0);
}

void TestEndDayRecords::orderMethodRow()
{
    QFETCH(QByteArray, row);
    const endday::PaymentMethod read = endday::PaymentMethod::fromJson(parsed(row.constData()));
    QTEST(read.amount, "amount");
    QTEST(read.totalOrders, "orders");
    // Written back as a number and an integer.
    QVERIFY(read.toJson()["Amount"].is_number_float());
    // Holds for the "texts" row too: a count that came in as "12" leaves as the integer 12, so
    // reading and writing are not mirror images here.
    QVERIFY(read.toJson()["total_orders"].is_number_integer());
}

void TestEndDayRecords::orderMethodTotals_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<double>("total");
    QTest::addColumn<qint64>("orders");
    QTest::addColumn<int>("rows");
    // The inner list is itself a JSON text, hence the escaped quotes. The totals come from the
    // Total_Amount row alone: adding both rows would give 40.00 and 4 orders, not 20.00 and 2.
    // That row still counts as one of the two rows read.
    QTest::newRow("rows as a JSON text") << QByteArray(
        R"({"order_method": "Dine In", "payment_method": "[{\"Payment_Method\": \"Cash\", )"
        R"(\"Amount\": \"20.00\", \"total_orders\": 2}, {\"Payment_Method\": \"Total_Amount\", )"
        R"(\"Amount\": \"20.00\", \"total_orders\": 2}]"})")
                                         << 20.0 << qint64(2) << 2;
    QTest::newRow("rows as a list") << QByteArray(
        R"({"order_method": "Take Away", "payment_method": [{"Payment_Method": "Total_Amount", )"
        R"("Amount": 7.5, "total_orders": "1"}]})")
                                    << 7.5 << qint64(1) << 1;
    // The Card row holds 9 and one order, yet both totals are zero: without a Total_Amount row
    // nothing is summed up in its place.
    QTest::newRow("no total row") << QByteArray(R"({"order_method": "Delivery", "payment_method": [{"Payment_Method": )"
                                                R"("Card", "Amount": 9, "total_orders": 1}]})")
                                  << 0.0 << qint64(0) << 1;
    // An absent list reads as an empty one, so the totals have no row to find and stay at zero.
    QTest::newRow("rows missing") << QByteArray(R"({"order_method": "Delivery"})") << 0.0 << qint64(0) << 0;
}

void TestEndDayRecords::orderMethodTotals()
{
    QFETCH(QByteArray, record);
    const endday::EndDayOrderModel read = endday::EndDayOrderModel::fromJson(parsed(record.constData()));
    QTEST(read.totalAmountForMethod(), "total");
    QTEST(read.totalOrdersCount(), "orders");
    // The cast matches the int column; QTEST needs the value and the column to have the same type.
    QTEST(int(read.paymentMethods.size()), "rows");
    // Its JSON form carries the rows as a text, which reads back the same.
    const Json written = read.toJson();
    QVERIFY(written["payment_method"].is_string());
    // Since the rows were just written as a text, this second read takes the JSON text path even
    // for the records that arrived with a plain list.
    const endday::EndDayOrderModel again = endday::EndDayOrderModel::fromJson(written);
    QCOMPARE(again.orderMethod, read.orderMethod);
    QCOMPARE(again.totalAmountForMethod(), read.totalAmountForMethod());
    QCOMPARE(again.paymentMethods.size(), read.paymentMethods.size());
}

// The key is the method's name in lower case, without spaces and underscores, followed by
// _payment: "Credit Card" gives creditcard_payment and "Online_Pay" gives onlinepay_payment.
void TestEndDayRecords::closingEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("Cash") << "Cash" << QByteArray(R"({"cash_payment":"40.00"})");
    QTest::newRow("Credit Card") << "Credit Card" << QByteArray(R"({"creditcard_payment":"40.00"})");
    QTest::newRow("Online_Pay") << "Online_Pay" << QByteArray(R"({"onlinepay_payment":"40.00"})");
    QTest::newRow("Grand Total") << "Grand Total" << QByteArray(R"({"grandtotal_payment":"40.00"})");
    // This name, in either spelling, yields a JSON null instead of an entry, while the shorter
    // "Grand Total" above still gets one.
    QTest::newRow("Grand Total Payment") << "Grand Total Payment" << QByteArray("null");
    QTest::newRow("grand_total_payment") << "grand_total_payment" << QByteArray("null");
}

void TestEndDayRecords::closingEntry()
{
    QFETCH(QString, name);
    // The members are filled in order, so the order count "4" comes last. It appears in none of
    // the expected entries: the closing carries the amount only.
    const endday::PaymentMethodData row{name, QStringLiteral("40.00"), QStringLiteral("4")};
    // The comparison is of the written bytes, so the amount has to stay the text "40.00", and a
    // row without an entry has to come out as the word null.
    QTEST(jsonutil::dumpBytes(row.toJsonForEndDayReport()), "entry");
}

// The method's name must be cash as a whole, in any case. 10.50 and 4 count and make 14.5; "Cash
// on Delivery" and "Grand Total" are left out, and the "cash" row with an unreadable amount adds
// zero.
void TestEndDayRecords::cashTotalCountsCashRowsOnly()
{
    const endday::EndDayPaymentModel model = endday::EndDayPaymentModel::fromJson(
        parsed(R"({"payment_method_list": [{"payment_method": "Cash", "amount": "10.50", "total_orders": "2"},)"
               R"( {"payment_method": "CASH", "amount": 4, "total_orders": "1"},)"
               R"( {"payment_method": "Cash on Delivery", "amount": "7.00", "total_orders": "1"},)"
               R"( {"payment_method": "cash", "amount": "unknown", "total_orders": "1"},)"
               R"( {"payment_method": "Grand Total", "amount": "21.50", "total_orders": "5"}]})"));
    // The row with the unreadable amount is kept in the list; it only adds nothing to the sum.
    QCOMPARE(model.paymentMethods.size(), 5);
    QCOMPARE(model.totalCashPayment(), 14.5);
    QCOMPARE(endday::EndDayPaymentModel{}.totalCashPayment(), 0.0);
}

void TestEndDayRecords::paymentSummaryWritesItsForm()
{
    // Keys in the back end's order; texts stay texts, the quantity a number.
    const QByteArray form = R"({"payment_method_list":[{"payment_method":"Cash","amount":"10.00","total_orders":"2"}],)"
                            R"("tax_list":[{"tax_name":"Sales Tax","tax_amount":"0.80"}],)"
                            R"("category_sales_list":[{"cate_name":"Pizzas","total_quantity":2.5}],)"
                            R"("total_discount":"1.00","total_expense_amount":"30.00"})";
    const endday::EndDayPaymentModel model = endday::EndDayPaymentModel::fromJson(parsed(form.constData()));
    // Comparing bytes catches what comparing values would miss: a changed key order, "10.00"
    // shortened to "10.0", or the quantity 2.5 turned into a text.
    QCOMPARE(jsonutil::dumpBytes(model.toJson()), form);
    // The tax amount is kept as the text "0.80" for writing back and turned into a number only for
    // this sum.
    QCOMPARE(model.totalTaxAmount(), 0.8);
    QCOMPARE(model.totalQuantity(), 2.5);
}

// No application object is created, which is enough while the tests handle plain records; one that
// needs widgets or an event loop would need another main macro.
QTEST_APPLESS_MAIN(TestEndDayRecords)
#include "tst_end_day_records.moc"
