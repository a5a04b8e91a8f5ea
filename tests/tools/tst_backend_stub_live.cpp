// A day of trading on the back end's stand-in, with order bodies built by the
// program's own upload code: the end of day, today's sales, the tax summary,
// the payment split, the daily closing, the sales by POS user, the
// dashboard's figures and the customer's ledger agree to the cent with the
// orders placed; a void and a refund move all of them; the made-up year
// stays as it was on the days before.
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "local_database_source/models/order_method.h"
#include "local_database_source/models/past_order_model.h"
#include "stub_requests.h"

#include <QTest>

#include <cmath>
#include <map>

namespace {

using json = nlohmann::ordered_json;
using stubtest::send;
using Cents = long long;

// Begins with "&", so it can only follow an address that already has a query. A page of 100 holds
// the few rows of the test's day, so no second page is needed.
const QString kPage = QStringLiteral("&pageNumber=1&pageSize=100");

// Amounts are compared as whole cents, so binary fractions do not matter: 0.29 * 100 is a little
// under 29 as a double, and rounding gives 29 where cutting off would give 28.
Cents cents(double value)
{
    return Cents(std::llround(value * 100.0));
}

// The reports write amounts as numbers or as text; both come out alike, "12.50" as 1250. Anything
// else, such as the null passed for a missing key, gives -1, so a missing amount is not taken for
// zero.
Cents cents(const json &value)
{
    if (value.is_string())
        return cents(QString::fromStdString(value.get<std::string>()).toDouble());
    return value.is_number() ? cents(value.get<double>()) : -1;
}

struct Tax {
    const char *name;
    double percentage;
    // true: the tax is contained in the price. false: it is added on top and raises the order's
    // total.
    bool inclusive;
};

const Tax kSalesTax{"Sales Tax", 8, false};
// placed() tells the two taxes apart by this name when it writes the order's tax rows. A third tax
// would need a change there.
const Tax kVat{"VAT", 5, true};

// One line as the cart writes it: `price` per piece (extras in), or the price
// of the weighed amount.
orders::OrderItemModel line(qint64 id, const char *name, qint64 category, qint64 quantity, double price,
                            std::optional<Tax> tax = std::nullopt)
{
    orders::OrderItemModel item;
    item.orderItemId = id;
    item.orderItemName = QString::fromUtf8(name);
    item.itemCategoryId = category;
    item.orderItemQty = item.quantity = quantity;
    item.orderItemPrice = price;
    // Two pieces at 9.5 give 19.0. A weighed line has quantity 1 and a price that is already for
    // the whole amount.
    item.subTotal = item.itemCartSubTotal = price * double(quantity);
    if (tax) {
        orders::OrderItemTaxModel t;
        t.taxName = QString::fromUtf8(tax->name);
        t.taxPercentage = tax->percentage;
        // The model marks a contained tax as "1" and an added one as "0"; placed() reads the same
        // mark back.
        t.taxType = tax->inclusive ? QStringLiteral("1") : QStringLiteral("0");
        item.itemTax = {t};
    }
    return item;
}

// One order of the day and what it should add to each figure.
struct Placed {
    orders::PastOrderModel order;
    // More than one entry only for a split bill; the amounts have to add up to `total`.
    std::vector<std::pair<std::string, Cents>> payments;
    std::vector<std::pair<std::string, Cents>> taxes;
    Cents items = 0;   // what its lines sold for
    Cents total = 0;
    const char *method = "Take Away";   // as the end of day names it
};

// Builds the order to upload and, from the same lines, the cents it should add to each report.
// `payment` may be null: then neither a method nor a paid amount is set and the caller fills in
// the split itself. `extra` is a service charge; it and `discount` change the total but not the
// taxes or the items' sum.
Placed placed(const QString &id, orders::OrderMethod method, QList<orders::OrderItemModel> items, const char *payment,
              double extra = 0, double discount = 0)
{
    Placed p;
    orders::PastOrderModel &order = p.order;
    order.posOrderId = order.orderId = id;
    order.orderStatus = QStringLiteral("Settled");
    orders::PastOrderObjectModel &o = order.orderObject;
    o.orderId = o.posOrderId = id;
    o.shopId = QStringLiteral("1001");
    o.deliveryMethod = orders::deliveryMethodName(method);
    o.deliveryMethodId = orders::orderMethodId(method);
    o.items = items;
    std::map<std::string, double> taxes;
    double excluded = 0;
    for (const orders::OrderItemModel &item : items) {
        o.subtotalAmount += item.itemCartSubTotal;
        p.items += cents(item.itemCartSubTotal);
        for (const orders::OrderItemTaxModel &tax : item.itemTax) {
            const bool inclusive = tax.taxType == QLatin1String("1");
            // A contained tax is the part of the price above its net value: 5 percent in 20.00 is
            // 20 - 20 / 1.05, about 0.95. An added tax is a plain percentage: 8 percent on 19.00
            // is 1.52.
            const double amount = inclusive
                                      ? item.itemCartSubTotal - item.itemCartSubTotal / (1 + tax.taxPercentage / 100)
                                      : item.itemCartSubTotal * tax.taxPercentage / 100;
            // Summed per tax name at full precision and rounded to cents only once, after the last
            // line.
            taxes[tax.taxName.toStdString()] += amount;
            // A contained tax is already in the subtotal; adding it to the total would charge it
            // twice.
            if (!inclusive)
                excluded += amount;
        }
    }
    for (const auto &[name, amount] : taxes) {
        orders::OrderTaxModel tax;
        tax.taxName = QString::fromStdString(name);
        tax.taxAmount = amount;
        tax.taxType = name == kVat.name ? QStringLiteral("1") : QStringLiteral("0");
        tax.taxPercentage = name == kVat.name ? kVat.percentage : kSalesTax.percentage;
        o.taxes.append(tax);
        p.taxes.emplace_back(name, cents(amount));
    }
    o.serviceCharge = extra;
    o.discountedAmount = discount;
    // For the first order 19.00 + 1.52 = 20.52. For the split bill 33.00 + 2.64 - 2.00 = 33.64,
    // with the tax worked out before the discount.
    const double total = o.subtotalAmount + excluded + extra - discount;
    o.finalTotalAmount = total;
    p.total = cents(total);
    if (payment) {
        o.paymentMethod = QString::fromUtf8(payment);
        o.paidAmount = std::round(total * 100) / 100;
        p.payments.emplace_back(payment, p.total);
    }
    p.method = method == orders::OrderMethod::DineIn         ? "Dine In"
               : method == orders::OrderMethod::HomeDelivery ? "Delivery"
                                                             : "Take Away";
    return p;
}

// The day's orders: a cash take-away with a tax added on top, a card dine-in
// with one contained in the price, a split bill with a discount, a sale on
// account, a service charge, a weighed item and an extra on an item added
// to the menu today.
std::vector<Placed> theDay()
{
    // The tests rely on the order of this list: the fourth entry, index 3, is the sale on account,
    // and the first is the one that gets voided.
    std::vector<Placed> day;
    day.push_back(placed("1", orders::OrderMethod::TakeAway, {line(101, "Margherita", 1, 2, 9.5, kSalesTax)}, "Cash"));
    day.push_back(placed("2", orders::OrderMethod::DineIn,
                         {line(401, "Butter Chicken", 6, 1, 13.5, kVat), line(201, "Lemonade", 2, 2, 3.25, kVat)},
                         "Card"));
    Placed split =
        placed("3", orders::OrderMethod::DineIn, {line(102, "Funghi", 1, 3, 11.0, kSalesTax)}, nullptr, 0, 2.0);
    // Cash takes 10.00 and the card the rest of 33.64, which is 23.64. The expected payments below
    // are set to the same two parts, as placed() was given no method.
    split.order.orderObject.splitPaymentDetails = {
        orders::SplitPaymentModel{10.0, 1, QStringLiteral("Cash")},
        orders::SplitPaymentModel{double(split.total - 1000) / 100, 2, QStringLiteral("Card")}};
    split.payments = {{"Cash", 1000}, {"Card", split.total - 1000}};
    day.push_back(split);
    Placed account =
        placed("4", orders::OrderMethod::TakeAway, {line(302, "Cheese Burger", 4, 4, 9.25)}, "Credit Account");
    // Customer 7001 is the one whose ledger the account tests read.
    account.order.orderObject.userId = QStringLiteral("7001");
    account.order.orderObject.userName = QStringLiteral("Ravi Menon");
    account.order.orderObject.userMobile = QStringLiteral("9847012345");
    day.push_back(account);
    day.push_back(placed("5", orders::OrderMethod::DineIn, {line(406, "Steak Frites", 6, 1, 19.0, kVat)}, "Cash", 1.9));
    // Quantity 1, with the weight of 0.350 kept beside it; the price 18.0 * 0.35 = 6.30 is for the
    // amount weighed.
    orders::OrderItemModel olives = line(701, "Loose Olives", 10, 1, 18.0 * 0.35);
    olives.unit = QStringLiteral("KG");
    olives.weight = QStringLiteral("0.350");
    day.push_back(placed("6", orders::OrderMethod::TakeAway, {olives}, "Card"));
    orders::OrderItemModel special = line(990, "Truffle Pizza", 1, 1, 16.0 + 1.5, kSalesTax);
    // The extra is described in text only; its 1.50 is already in the line's price of 17.50.
    special.customDesc = {
        orders::OrderCustomDescModel{QStringLiteral("Toppings"), QStringLiteral("1 x Extra Cheese(+$1.50),")}};
    day.push_back(placed("7", orders::OrderMethod::TakeAway, {special}, "UPI"));
    day.back().items -= 150;   // the item reports count the pizza alone; the extra has a report of its own
    return day;
}

// The day's figures as the test works them out from what it placed.
struct Figures {
    int orders = 0;
    Cents total = 0;
    Cents items = 0;
    std::map<std::string, Cents> payments;
    std::map<std::string, Cents> taxes;
    std::map<std::string, Cents> methods;

    void add(const Placed &p)
    {
        ++orders;
        total += p.total;
        items += p.items;
        for (const auto &[name, amount] : p.payments)
            payments[name] += amount;
        for (const auto &[name, amount] : p.taxes)
            taxes[name] += amount;
        // Grouped by the name the end of day uses, so the daily closing's names have to be brought
        // to the same form in ask().
        methods[p.method] += p.total;
    }
};

// The same figures as the stand-in's routes give them.
struct Answers {
    Figures sales;      // today's sales
    Figures endOfDay;   // the open session's summary
    // The -1 here and below matches no real sum, so a figure that was never filled in shows as a
    // failure.
    Cents byCashier = -1;
    int cashierOrders = -1;
    Cents topSelling = -1;
    Cents categories = -1;
    Cents closingByMethod = -1;
};

// Adds up rows with the same name. A row without its amount counts as -1 cent, which upsets the
// sum and so shows up in the comparison.
std::map<std::string, Cents> sums(const json &rows, const char *key, const char *amount)
{
    std::map<std::string, Cents> out;
    for (const json &row : rows)
        out[row.value(key, std::string())] += cents(row.value(amount, json()));
    return out;
}

// Collects the same figures from each report of the day, in cents and under the same names, so
// that they can be set against Figures directly.
Answers ask(quint16 port, const QDate &day)
{
    const auto paged = [port](const QString &report) {
        return send(port, QStringLiteral("/api/SalesReports/") + report + kPage).body.value("data", json::object());
    };
    Answers a;
    const json sales = paged(QStringLiteral("TotalSalesByToday?shop_id=1001"));
    a.sales.orders = sales.value("TotalRecords", -1);
    a.sales.total = cents(sales.value("TotalAmount", json()));
    const json taxes = send(port, QStringLiteral("/api/SalesReportsWithoutPagination/TotalSalesTaxToday?shop_id=1001"))
                           .body.value("data", json::array());
    a.sales.taxes = sums(taxes, "tax_name", "total_tax_amount");
    const QString date = day.toString(Qt::ISODate);
    a.sales.payments = sums(paged("DailyclosingReportByPayment?shop_id=1001&find_date=" + date)["Items"],
                            "payment_method", "tota_amount_by_payment");
    const json closing = paged("DailyClosingReport?shop_id=1001&find_date=" + date);
    a.closingByMethod = cents(closing.value("TotalAmount", json()));
    // The daily closing says "Home Delivery" where the end of day says "Delivery".
    for (auto [name, amount] : sums(closing["Items"], "delivery_method_name", "total_amount"))
        a.sales.methods[name == "Home Delivery" ? "Delivery" : name] = amount;
    const json cashier = paged(QStringLiteral("SalesByPosUserByToday?shop_id=1001&pos_user_name=cashier"));
    a.byCashier = cents(cashier.value("TotalAmount", json()));
    a.cashierOrders = cashier.value("TotalRecords", -1);
    // The dashboard's item figures.
    a.topSelling = cents(paged(QStringLiteral("TopSellingItemsByToday?shop_id=1001")).value("TotalAmount", json()));
    a.categories = cents(paged(QStringLiteral("SalesByCategoryByToday?shop_id=1001")).value("TotalAmount", json()));

    const json summary =
        json::parse(send(port, QStringLiteral("/api/TablorixRMS/EndDayReportByPaymentMethodPOSUserNew?shop_id=1001"))
                        .body.value("data", std::string("{}")));
    for (const json &row : summary.value("payment_method_list", json::array())) {
        const std::string name = row.value("payment_method", std::string());
        // The grand total is a row among the payment methods; it is taken out here, or it would
        // count as a method of its own.
        if (name == "Grand Total") {
            a.endOfDay.total = cents(row["amount"]);
            a.endOfDay.orders = QString::fromStdString(row.value("total_orders", std::string())).toInt();
        } else if (cents(row["amount"]) != 0) {
            // Methods with nothing taken are left out, because the expected figures hold only
            // those that were used.
            a.endOfDay.payments[name] = cents(row["amount"]);
        }
    }
    a.endOfDay.taxes = sums(summary.value("tax_list", json::array()), "tax_name", "tax_amount");
    const json byMethod =
        json::parse(send(port, QStringLiteral("/api/TablorixRMS/EndDayReportByDeliveryMethodsPOSUser?shop_id=1001"))
                        .body.value("data", std::string("[]")));
    for (const json &record : byMethod) {
        // JSON text within JSON text: each order method carries its own list of payment rows as a
        // string. Only the Total_Amount row is needed.
        for (const json &row : json::parse(record.value("payment_method", std::string("[]"))))
            if (row.value("Payment_Method", std::string()) == "Total_Amount" && cents(row["Amount"]) != 0)
                a.endOfDay.methods[record.value("order_method", std::string())] = cents(row["Amount"]);
    }
    return a;
}

// A std::map is sorted by name, so equal figures give equal text, and a failed QCOMPARE prints
// both sides in full, such as "Card=4994 Cash=5142 ".
std::string shown(const std::map<std::string, Cents> &figures)
{
    std::string text;
    for (const auto &[name, amount] : figures)
        text += name + "=" + std::to_string(amount) + " ";
    return text;
}

}   // namespace

class TestBackendStubLive : public QObject {
    Q_OBJECT

private slots:
    void init();
    void aDayAddsUpEverywhere();
    void aSaleOnAccountIsOnTheLedger();
    void aPaymentReceivedNamesItsCashier();
    void aWebOrderCountsOnce();

private:
    bool upload(const orders::PastOrderModel &order);
    json ledgerOf(int customer);

    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
};

void TestBackendStubLive::init()
{
    json seed;
    QString error;
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error), qPrintable(error));
    m_stub = std::make_unique<BackendStub>(seed);
    m_port = m_stub->listen(0);
    QVERIFY(m_port != 0);
    // The end-of-day summary covers the open session, so one is opened before any order is placed.
    const stubtest::Reply opened =
        send(m_port, QStringLiteral("/api/TablorixWD/SavePosDeviceOpenSession"), json{{"opening_balance", 100}});
    QCOMPARE(opened.body.value("response_code", std::string()), std::string("1"));
}

// The orders go out under the user name "cashier", the same one ask() asks for, so that user's
// sales have to equal the whole day. Success is told by the message text; any other answer gives
// false.
bool TestBackendStubLive::upload(const orders::PastOrderModel &order)
{
    const orders::PastOrderModel::SyncContext context{true, RoundOffRule{}, QStringLiteral("cashier"),
                                                      QStringLiteral("T1")};
    const stubtest::Reply r =
        send(m_port, QStringLiteral("/api/TablorixWD/SyncPosOrder"), json(order.toSyncPosOrderBody(context)));
    return r.body.value("message", std::string()) == "Your order is being placed!";
}

json TestBackendStubLive::ledgerOf(int customer)
{
    return send(m_port, QStringLiteral("/api/POSCredit/GetCustomerLedger?shopId=1001&customerId=%1").arg(customer))
        .body.value("data", json::object());
}

void TestBackendStubLive::aDayAddsUpEverywhere()
{
    // Taken once and used for the addresses and the comparisons alike.
    const QDate today = appclock::today();
    // The made-up year stops before the first day of trading here.
    const QString before = QStringLiteral("/api/SalesReports/TotalSalesByDateWise?shop_id=1001&start_date=%1"
                                          "&end_date=%2")
                               .arg(today.addDays(-30).toString(Qt::ISODate), today.addDays(-1).toString(Qt::ISODate))
                           + kPage;
    const json history = send(m_port, before).body["data"];
    // Without a good number of past orders, the last check, that history is unchanged, would say
    // little.
    QVERIFY(history.value("TotalRecords", 0) > 100);
    // No sale today before the uploads, so every figure below comes from the test's own orders.
    QCOMPARE(ask(m_port, today).sales.orders, 0);

    const std::vector<Placed> day = theDay();
    Figures expected;
    for (const Placed &p : day) {
        QVERIFY2(upload(p.order), qPrintable(p.order.orderId));
        // The seven orders add up to 157.26, with 150.30 for the items, 5.56 of added tax and 1.85
        // of contained tax.
        expected.add(p);
    }
    // Asks for all reports anew and compares them with one set of figures, so the same check
    // serves before and after the void and the refund. Its QCOMPAREs leave only the lambda, hence
    // the check for failure after each call.
    const auto agree = [&](const Figures &want) {
        const Answers got = ask(m_port, today);
        QCOMPARE(got.sales.orders, want.orders);
        QCOMPARE(got.sales.total, want.total);
        QCOMPARE(got.endOfDay.orders, want.orders);
        QCOMPARE(got.endOfDay.total, want.total);
        QCOMPARE(shown(got.sales.taxes), shown(want.taxes));
        QCOMPARE(shown(got.endOfDay.taxes), shown(want.taxes));
        QCOMPARE(shown(got.sales.payments), shown(want.payments));
        QCOMPARE(shown(got.endOfDay.payments), shown(want.payments));
        QCOMPARE(shown(got.sales.methods), shown(want.methods));
        QCOMPARE(shown(got.endOfDay.methods), shown(want.methods));
        QCOMPARE(got.closingByMethod, want.total);
        QCOMPARE(got.byCashier, want.total);
        QCOMPARE(got.cashierOrders, want.orders);
        // The item reports are held against `items`, not `total`: they know no added tax, service
        // charge or discount.
        QCOMPARE(got.topSelling, want.items);
        QCOMPARE(got.categories, want.items);
    };
    agree(expected);
    if (QTest::currentTestFailed())
        return;
    // The weighed line and the new item's extra are reported as sold.
    const json items =
        send(m_port, QStringLiteral("/api/SalesReportsWithoutPagination/SalesByItemsByToday?shop_id=1001"))
            .body["data"];
    // Returns a copy, or an empty object for a name not found, so value() then gives its default
    // and the comparison fails.
    const auto row = [&items](const char *name) {
        for (const json &item : items)
            if (item.value("item_name", std::string()) == name)
                return item;
        return json::object();
    };
    QCOMPARE(row("Loose Olives").value("weight", 0.0), 0.35);
    QCOMPARE(row("Truffle Pizza").value("total_quantity", 0), 1);
    const json extras =
        send(m_port, QStringLiteral("/api/SalesReportsWithoutPagination/TotalSalesOfIngredientsByToday?shop_id=1001"))
            .body["data"];
    QCOMPARE(extras.size(), std::size_t(1));
    QCOMPARE(extras[0].value("item_name", std::string()), std::string("Extra Cheese"));
    // The same 150 cents that theDay() takes off the items' sum.
    QCOMPARE(cents(extras[0]["total_amount"]), 150);

    // A void of the cash take-away and a refund of the sale on account move every figure.
    QCOMPARE(send(m_port, QStringLiteral("/api/TablorixWD/OrderVoid?OrderID=1&Reason=Wrong%20table"))
                 .body.value("message", std::string()),
             std::string("Success"));
    QCOMPARE(send(m_port, QStringLiteral("/api/TablorixWD/OrderRefund?OrderID=4&Reason=Cold%20food"))
                 .body.value("success", false),
             true);
    // Worked out from the remaining orders and not subtracted: five orders, 157.26 - 20.52 - 37.00
    // = 99.74.
    Figures after;
    for (const Placed &p : day)
        if (p.order.orderId != QLatin1String("1") && p.order.orderId != QLatin1String("4"))
            after.add(p);
    agree(after);
    if (QTest::currentTestFailed())
        return;
    const json voids =
        send(m_port, QStringLiteral("/api/SalesReports/VoidOrdersByToday?shop_id=1001") + kPage).body["data"]["Items"];
    QCOMPARE(voids.size(), std::size_t(1));
    QCOMPARE(voids[0].value("reason", std::string()), std::string("Wrong table"));
    QCOMPARE(cents(voids[0]["total_amount"]), day[0].total);
    const json refunds = send(m_port, QStringLiteral("/api/SalesReports/RefundHistoryOfToday?shop_id=1001") + kPage)
                             .body["data"]["Items"];
    QCOMPARE(refunds.size(), std::size_t(1));
    QCOMPARE(refunds[0].value("reason", std::string()), std::string("Cold food"));
    // The voided order leaves the past board; the refunded one stays, marked.
    const json board =
        send(m_port, QStringLiteral("/api/TablorixWD/GetPosPastOrder?shop_id=1001&date=") + today.toString(Qt::ISODate))
            .body["data"];
    QCOMPARE(int(board.size()), int(day.size()) - 1);
    // The days before are as they were.
    QCOMPARE(send(m_port, before).body["data"].dump(), history.dump());
}

void TestBackendStubLive::aSaleOnAccountIsOnTheLedger()
{
    // The seed may already have the customer owing something, so the test checks the change. For a
    // missing value the default is -1.
    const double owedBefore = ledgerOf(7001).value("creditUsed", -1.0);
    const Placed account = theDay()[3];
    QVERIFY(upload(account.order));
    json ledger = ledgerOf(7001);
    // Four burgers at 9.25 without tax raise the debt by 37.00.
    QCOMPARE(cents(ledger["creditUsed"]), cents(owedBefore) + account.total);
    json last = ledger["ledger"].back();
    QCOMPARE(last.value("type", std::string()), std::string("Use Credit"));
    QCOMPARE(last.value("orderNumber", std::string()), std::string("4"));
    QCOMPARE(cents(last["debit"]), account.total);
    QCOMPARE(last.value("cashierName", std::string()), std::string("Casey Till"));
    QCOMPARE(last.value("cashierId", 0), 2);

    // Refunded, the sale is given back once; the balance is what it was.
    QVERIFY(
        send(m_port, QStringLiteral("/api/TablorixWD/OrderRefund?OrderID=4&Reason=x")).body.value("success", false));
    // Repeating the refund is accepted too, but must not give the money back twice; the checks
    // below show that.
    QVERIFY(
        send(m_port, QStringLiteral("/api/TablorixWD/OrderRefund?OrderID=4&Reason=x")).body.value("success", false));
    ledger = ledgerOf(7001);
    QCOMPARE(cents(ledger["creditUsed"]), cents(owedBefore));
    last = ledger["ledger"].back();
    QCOMPARE(last.value("type", std::string()), std::string("Sale Refunded"));
    // The refund stands as a negative debit, -3700 cents, which takes the balance back to where it
    // was.
    QCOMPARE(cents(last["debit"]), -account.total);
    QCOMPARE(cents(last["balance"]), cents(owedBefore));
    // The row before the last is still the sale itself, so the second refund wrote no row of its
    // own.
    QCOMPARE(ledger["ledger"][ledger["ledger"].size() - 2].value("type", std::string()), std::string("Use Credit"));
}

void TestBackendStubLive::aPaymentReceivedNamesItsCashier()
{
    // Puts 37.00 on the customer's account first, so there is something for the payment of 5.00 to
    // go against.
    QVERIFY(upload(theDay()[3].order));
    const json body = {{"shopId", "1001"}, {"tablorixCustomerId", 7001},
                       {"amount", 5.0},    {"paymentMethod", "Cash"},
                       {"remarks", ""},    {"cashierId", 2}};
    QCOMPARE(send(m_port, QStringLiteral("/api/POSCredit/PayOutstandingAmount"), body).body.value("success", false),
             true);
    // The newest ledger row is the last one; it is copied out of the temporary answer.
    const json last = ledgerOf(7001)["ledger"].back();
    QCOMPARE(last.value("type", std::string()), std::string("Payment Received"));
    QCOMPARE(last.value("cashierId", 0), 2);
    QCOMPARE(last.value("cashierName", std::string()), std::string("Casey Till"));
}

void TestBackendStubLive::aWebOrderCountsOnce()
{
    const QDate today = appclock::today();
    // Accepted with its payment, the web order is a sale of the day.
    const stubtest::Reply accepted =
        send(m_port, QStringLiteral("/api/TablorixRMS/Order_ApproveWDWithSettlement?OrderId=WEB-5101&ready_time=15"));
    QCOMPARE(accepted.body.value("success", false), true);
    const Answers web = ask(m_port, today);
    QCOMPARE(web.sales.orders, 1);
    QCOMPARE(web.endOfDay.orders, 1);
    // The web order's amount is not known to the test, so the two reports are compared with each
    // other and then with zero.
    QCOMPARE(web.endOfDay.total, web.sales.total);
    QVERIFY(web.sales.total > 0);
    // The counter takes it over: still one sale, the counter's.
    Placed taken = placed("8", orders::OrderMethod::TakeAway, {line(101, "Margherita", 1, 1, 9.5)}, "Card");
    // Names the web order this sale belongs to; the sale has its own id "8", so this is the field
    // that connects the two.
    taken.order.orderObject.onlineOrderId = QStringLiteral("WEB-5101");
    QVERIFY(upload(taken.order));
    const Answers counter = ask(m_port, today);
    QCOMPARE(counter.sales.orders, 1);
    // The amount is now the counter's 9.50 alone, not added to what the web order brought.
    QCOMPARE(counter.sales.total, taken.total);
    QCOMPARE(counter.endOfDay.orders, 1);
    QCOMPARE(counter.endOfDay.total, taken.total);
}

QTEST_GUILESS_MAIN(TestBackendStubLive)
#include "tst_backend_stub_live.moc"
