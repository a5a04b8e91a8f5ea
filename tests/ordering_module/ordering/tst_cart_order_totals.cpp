// One tax rule in the cart and in the stored order: for a table of carts, the
// order made from the cart, stored and recomputed over its tickets, carries
// the totals and tax rows the cart panel showed.

#include "order_store_fixture.h"

#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/repository/charges_repository.h"
#include "ordering_module/ordering/service/order_service.h"

#include "core/prefs/app_pref.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

namespace {

// Stands in for the repository that supplies the charges: 10 % for method 2, the id the orders
// below carry for dine in, and nothing for the others. The expected totals so rest on fixed
// numbers.
class FixedCharges : public ChargesRepository {
public:
    QCoro::Task<double> getServiceChargePercentage(int methodId) override { co_return methodId == 2 ? 10.0 : 0.0; }
    QCoro::Task<QString> getServiceChargeLabel(int) override { co_return QStringLiteral("Service"); }
};

using CartScript = std::function<void(CartProvider &)>;

menu::MenuItemModel item(int id, double price, QList<menu::MenuItemTaxModel> taxes)
{
    menu::MenuItemModel m;
    m.itemId = id;
    m.price = price;
    m.itemTaxList = std::move(taxes);
    return m;
}

// The type is a text such as "0" or "1" here, while a deal's tax takes it as a number.
menu::MenuItemTaxModel itemTax(const char *name, double rate, const char *type)
{
    menu::MenuItemTaxModel t;
    t.taxname = QString::fromLatin1(name);
    t.taxpercentage = rate;
    t.taxType = QString::fromLatin1(type);
    return t;
}

// Makes a deal with a single chosen item, which carries the extra price. The deal's own price and
// the extra stay apart, since they are treated differently for tax.
CartDealModel deal(double price, int quantity, double extra, QList<std::tuple<const char *, double, int>> taxes)
{
    CartDealModel d;
    d.dealId = 3;
    d.dealPrice = price;
    d.quantity = quantity;
    CartDealItemModel chosen;
    chosen.extraPrice = extra;
    d.items = {chosen};
    for (const auto &[name, rate, type] : taxes) {
        menu::MenuDealTaxModel t;
        t.taxName = QString::fromLatin1(name);
        t.taxpercentage = rate;
        t.taxType = type;
        d.taxList.append(t);
    }
    return d;
}

// What the placement stores for the cart (one ticket, the cart's totals).
orders::ActiveOrderModel orderFromCart(const CartProvider &cart, double discount)
{
    // The totals are copied from the cart's getters, not worked out here, so any difference found
    // later comes from storing or recomputing the order.
    orders::ActiveOrderModel::CartValues values;
    for (const CartItemModel &line : cart.cartItems())
        values.items.append(orders::OrderItemModel::fromCartItem(line));
    for (const CartDealModel &d : cart.dealCartItems())
        values.deals.append(ordering::OrderService::mapCartDealToOrderDeal(d));
    values.orderType = QStringLiteral("Dine In");
    values.orderTypeId = 2;
    values.serviceCharge = cart.serviceCharge();
    // An order has one subtotal, while the cart keeps items and deals apart.
    values.subtotal = cart.subTotal() + cart.dealSubTotal();
    values.total = cart.total();
    values.taxList = cart.taxSummary();
    orders::ActiveOrderModel order = orders::ActiveOrderModel::fromCart(values);
    order.orderId = QStringLiteral("T1-001");
    // A discount at checkout moves the total only.
    orders::OrderDetailsModel::Changes changes;
    // The reduced total goes into both the details and the order itself, and the test checks the
    // two. Subtotal, service charge and tax rows keep the cart's values.
    changes.discountedAmount = discount;
    changes.totalAmount = cart.total() - discount;
    orders::ActiveOrderModel::Changes orderChanges;
    orderChanges.orderDetails = order.orderDetails.copyWith(changes);
    orderChanges.orderTotalAmount = cart.total() - discount;
    return order.copyWith(orderChanges);
}

// The stored deal tax rows merged by name, rate and type, as the cart shows them.
QList<orders::OrderTaxModel> storedDealTaxRows(const orders::ActiveOrderModel &order)
{
    // Rows stay in the order in which they first appear. VAT at 5 and VAT at 10 remain two rows,
    // while two deals with VAT at 5 of the same type end up in one with their amounts added.
    QList<orders::OrderTaxModel> rows;
    for (const orders::OrderKotModel &kot : order.kotList) {
        for (const orders::OrderDealModel &d : kot.deals) {
            for (const orders::OrderDealTaxModel &tax : d.dealTaxes) {
                auto it = std::find_if(rows.begin(), rows.end(), [&](const orders::OrderTaxModel &r) {
                    return r.taxName == tax.taxName && r.taxPercentage == tax.taxPercentage && r.taxType == tax.taxType;
                });
                if (it == rows.end())
                    rows.append({tax.taxName, tax.taxAmount, tax.taxType, tax.taxPercentage});
                else
                    it->taxAmount += tax.taxAmount;
            }
        }
    }
    return rows;
}

// Compares position by position, so the same rows in another order count as different.
bool sameRows(const QList<orders::OrderTaxModel> &a, const QList<orders::OrderTaxModel> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // qFuzzyCompare works relative to the values and is of no use when one of them is 0.
        // Adding 1 to the amounts lets a tax of 0 match one with a tiny rounding error.
        if (a[i].taxName != b[i].taxName || a[i].taxType != b[i].taxType
            || !qFuzzyCompare(a[i].taxPercentage, b[i].taxPercentage)
            || !qFuzzyCompare(1 + a[i].taxAmount, 1 + b[i].taxAmount))
            return false;
    }
    return true;
}

}   // namespace

// Lets a script travel through QVariant as a column of the test table. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(CartScript)

class TestCartOrderTotals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oneRule_data();
    void oneRule();

private:
    // The folder lasts as long as the test object, so the preferences file stays available to each
    // row.
    QTemporaryDir m_prefs;
};

// Qt Test runs this once before the first row, so the preferences are loaded before a cart is
// created.
void TestCartOrderTotals::initTestCase()
{
    QVERIFY(m_prefs.isValid());
    AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

// A row holds a script instead of a finished cart, so oneRule() can run it on a new cart with the
// fixed charges. The last column is the deal tax that is added on top.
void TestCartOrderTotals::oneRule_data()
{
    QTest::addColumn<CartScript>("script");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("dealTaxAmount");

    // There is no deal in this cart, so the expected deal tax is 0.
    QTest::newRow("items with both kinds of tax") << CartScript([](CartProvider &c) {
        c.addToCart(item(1, 100, {itemTax("VAT", 5, "0")}));
        c.addToCart(item(2, 50, {itemTax("VAT", 18, "1")}));
    }) << 0.0 << 0.0;
    // Included 5 % of 400 is 19.05; only the added 10 % enters the total.
    QTest::newRow("deal with included and added taxes") << CartScript([](CartProvider &c) {
        c.addDealToCart(deal(400, 1, 0, {{"VAT", 5, 1}, {"SC", 10, 0}}));
    }) << 0.0 << 40.0;
    QTest::newRow("service charge, extras and quantity") << CartScript([](CartProvider &c) {
        QCoro::waitFor(c.setSelectedMethod(orders::OrderMethod::DineIn));
        c.addToCart(item(1, 100, {itemTax("VAT", 5, "0")}));
        // The added 5 % applies to 2 x 200 = 400 and gives 20; the extra of 30 is not part of that
        // base, or it would be 23. The 12 % is included in the price and adds nothing.
        c.addDealToCart(deal(200, 2, 30, {{"VAT", 5, 0}, {"VAT", 12, 1}}));
    }) << 0.0 << 20.0;
    QTest::newRow("discount") << CartScript([](CartProvider &c) {
        QCoro::waitFor(c.setSelectedMethod(orders::OrderMethod::DineIn));
        c.addToCart(item(1, 80, {itemTax("GST", 12, "1")}));
        // 5 % of 150 is 7.5. Neither the extra of 10 nor the discount of 25 changes it.
        c.addDealToCart(deal(150, 1, 10, {{"GST", 5, 0}}));
    }) << 25.0 << 7.5;
    QTest::newRow("two rates of one name") << CartScript([](CartProvider &c) {
        c.addToCart(item(1, 100, {itemTax("VAT", 5, "0")}));
        c.addToCart(item(2, 100, {itemTax("VAT", 10, "0")}));
        // 5 and 10 on a price of 100 make 15. The two rates share a name but have to stay separate
        // rows.
        c.addDealToCart(deal(100, 1, 0, {{"VAT", 5, 0}, {"VAT", 10, 0}}));
    }) << 0.0 << 15.0;
}

void TestCartOrderTotals::oneRule()
{
    QFETCH(CartScript, script);
    QFETCH(double, discount);
    // Declared before the cart, which holds a pointer to it, so it outlives the cart.
    FixedCharges charges;
    CartProvider cart(nullptr, &charges);
    script(cart);
    // QTEST compares with the column of that name in the current row, here before anything is
    // stored.
    QTEST(cart.dealTaxAmount(), "dealTaxAmount");

    ordertest::OrderStoreFixture f;
    QVERIFY(f.orders().saveActiveOrder(orderFromCart(cart, discount)));
    // The id is the one orderFromCart() sets, and the save just above has succeeded, so the order
    // is there to be read.
    const orders::ActiveOrderModel stored = *f.orders().getActiveOrder(QStringLiteral("T1-001"));
    // The tickets are passed back unchanged, so recomputing has to arrive at the cart's own
    // figures, including the discount.
    const orders::ActiveOrderModel recomputed =
        ordering::OrderLocalDataSource::withRecomputedTotals(stored, stored.kotList);

    for (const orders::ActiveOrderModel &order : {stored, recomputed}) {
        QCOMPARE(order.orderTotalAmount, cart.total() - discount);
        QCOMPARE(order.orderDetails.totalAmount, cart.total() - discount);
        QCOMPARE(order.orderDetails.subtotalAmount, cart.subTotal() + cart.dealSubTotal());
        QCOMPARE(order.orderDetails.serviceCharge, cart.serviceCharge());
        // Items and deals keep their tax rows in different places: the order's own list for the
        // items, each deal on its ticket for the deals.
        QVERIFY(sameRows(order.taxList, cart.taxSummary()));
        QVERIFY(sameRows(storedDealTaxRows(order), cart.dealTaxSummary()));
    }
}

// No widget is used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCartOrderTotals)
#include "tst_cart_order_totals.moc"
