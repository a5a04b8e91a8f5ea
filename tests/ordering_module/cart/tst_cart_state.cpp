// The cart holder: totals with item and deal taxes and service charge, the
// order method with its charge, deal changes by index and clearing.

#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/repository/cart_repository.h"
#include "ordering_module/cart/repository/charges_repository.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"

#include "core/prefs/app_pref.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

namespace {

// Service charges come from a map that the test fills, keyed by the id of the order method. A
// method without an entry has a charge of 0 and an empty label. The map is read at the time of the
// call, so a changed entry takes effect with the next read.
class FakeCharges : public ChargesRepository {
public:
    std::map<int, std::pair<double, QString>> charges;
    QCoro::Task<double> getServiceChargePercentage(int methodId) override
    {
        const auto it = charges.find(methodId);
        co_return it == charges.end() ? 0.0 : it->second.first;
    }
    QCoro::Task<QString> getServiceChargeLabel(int methodId) override
    {
        const auto it = charges.find(methodId);
        co_return it == charges.end() ? QString() : it->second.second;
    }
};

// Each call a menu item of its own, so that adds never merge.
menu::MenuItemModel line(double amount, QList<menu::MenuItemTaxModel> taxes = {})
{
    // The counter is static and runs on across all tests, so an id depends on what ran before.
    // Tests must not expect a certain id; those that need a fixed one set it themselves.
    static int nextId = 1;
    menu::MenuItemModel item;
    item.itemId = nextId++;
    item.price = amount;
    item.itemTaxList = std::move(taxes);
    return item;
}

// The cart lines the line builder makes of the items.
QList<CartItemModel> linesOf(const QList<menu::MenuItemModel> &items)
{
    // Each call gets the lines built so far and returns the new list, so the last result holds all
    // items. Using the real builder gives recall() lines of the same make as an added item.
    CartRepository builder;
    QList<CartItemModel> lines;
    for (const menu::MenuItemModel &item : items)
        lines = builder.insertIntoCart(item, lines);
    return lines;
}

// The type is a text for items: "0" is added on top of the price, "1" is already contained in it.
// Deals use numbers for the same two cases.
menu::MenuItemTaxModel itemTax(const QString &name, double percentage, const QString &type)
{
    menu::MenuItemTaxModel t;
    t.taxname = name;
    t.taxpercentage = percentage;
    t.taxType = type;
    return t;
}

// The type may be absent here, which dealTaxes expects to count like 0, a tax added on top.
menu::MenuDealTaxModel dealTax(const QString &name, double percentage, std::optional<int> type)
{
    menu::MenuDealTaxModel t;
    t.taxName = name;
    t.taxpercentage = percentage;
    t.taxType = type;
    return t;
}

// The id is the same for all deals made here, so two of them staying apart in the cart is not owed
// to different ids. The extra price belongs to the one item inside and not to the deal price.
CartDealModel deal(double price, int quantity, double extra, QList<menu::MenuDealTaxModel> taxes)
{
    CartDealModel d;
    d.dealId = 4;
    d.dealName = QStringLiteral("Combo");
    d.dealPrice = price;
    d.quantity = quantity;
    CartDealItemModel item;
    item.extraPrice = extra;
    d.items = {item};
    d.taxList = std::move(taxes);
    return d;
}

using CartScript = std::function<void(CartProvider &)>;

// An order placed for a seat of table 4 (0: the whole table).
orders::ActiveOrderModel placedFor(int seat, bool settled = false, const QString &table = QStringLiteral("4"))
{
    orders::ActiveOrderModel order;
    order.orderId = QStringLiteral("A-%1").arg(seat);
    order.orderDetails.tableNo = table;
    order.orderDetails.seatNo = seat;
    order.orderDetails.deliveryMethodId = 2;
    order.isOrderSettled = settled;
    // One ticket with one item is enough to make the order count as one item for its seat, which
    // seatOperations checks.
    orders::OrderKotModel kot;
    kot.itemList = {orders::OrderItemModel{}};
    order.kotList = {kot};
    return order;
}

menu::MenuItemModel weighed(double price, const QString &weight)
{
    menu::MenuItemModel item;
    // The id is fixed, unlike in line(), so that two adds can meet on one line. Whether they do
    // then depends on the price and the weight.
    item.itemId = 900;
    item.price = price;
    item.unit = QStringLiteral("kg");
    item.weight = weight;
    return item;
}

}   // namespace

// QTest data columns store their values in a QVariant, which needs the type to be known to the
// meta-type system. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(CartScript)

class TestCartState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void itemTotals();
    void totalsTable_data();
    void totalsTable();
    void seatOperations();
    void seatSync();
    void dealTaxes_data();
    void dealTaxes();
    void addsRaiseTheCounter();
    void dealByIndex();
    void lineChangesByIndex();
    void methodChange();
    void defaultMethod_data();
    void defaultMethod();
    void placedOrderServiceCharge();
    void clearAndReset();
    void recall();

private:
    QTemporaryDir m_dir;
    // The carts get a pointer to this object. It is shared by all tests and emptied by init(), so
    // the charges of one test do not reach the next.
    FakeCharges m_charges;
};

void TestCartState::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // As the path is set before init(), the preferences are read from the temporary directory and
    // not from a file of the user.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

void TestCartState::init()
{
    // defaultMethod switches methods off in the store, and several tests add charges. Both are put
    // back before each test function and data row.
    m_charges.charges.clear();
    QVERIFY(QCoro::waitFor(AppPref::setIsTakeAway(true)));
    QVERIFY(QCoro::waitFor(AppPref::setIsDineIn(true)));
    QVERIFY(QCoro::waitFor(AppPref::setIsHomeDelivery(true)));
}

void TestCartState::itemTotals()
{
    m_charges.charges[1] = {10, QStringLiteral("Service")};
    CartProvider cart(nullptr, &m_charges);
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    cart.addToCart(line(100, {itemTax(QStringLiteral("VAT"), 5, QStringLiteral("0"))}));
    cart.addToCart(line(50, {itemTax(QStringLiteral("GST"), 18, QStringLiteral("1"))}));

    // The lines make 100 + 50 = 150. VAT adds 5, while the GST is part of the 50 and stays out of
    // taxAmount(). The charge is 10 % of 150 = 15, so the total is 150 + 5 + 15 = 170.
    QCOMPARE(cart.subTotal(), 150.0);
    QCOMPARE(cart.taxAmount(), 5.0);
    QCOMPARE(cart.serviceCharge(), 15.0);
    QCOMPARE(cart.serviceChargeLabel(), QStringLiteral("Service"));
    QCOMPARE(cart.total(), 170.0);
    const QList<orders::OrderTaxModel> summary = cart.taxSummary();
    QCOMPARE(summary.size(), qsizetype(2));
    QCOMPARE(summary.at(0).taxName, QStringLiteral("VAT"));
    QCOMPARE(summary.at(0).taxAmount, 5.0);
    QCOMPARE(summary.at(1).taxType, QStringLiteral("1"));
    // The summary lists the contained tax too, as the part of 50 above its net price: 50 - 50 /
    // 1.18, about 7.63. It informs about the price and is not added to the total.
    QCOMPARE(summary.at(1).taxAmount, 50 - 50 / 1.18);
}

// Each row brings a script that fills the cart and the figures expected afterwards. The last
// column counts the item lines; deals are kept apart, so a cart with just a deal has 0.
void TestCartState::totalsTable_data()
{
    QTest::addColumn<CartScript>("script");
    QTest::addColumn<double>("subTotal");
    QTest::addColumn<double>("taxAmount");
    QTest::addColumn<double>("dealSubTotal");
    QTest::addColumn<double>("dealTaxAmount");
    QTest::addColumn<double>("serviceCharge");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("lines");

    const auto vat = [](double rate, const char *type) {
        return itemTax(QStringLiteral("VAT"), rate, QString::fromLatin1(type));
    };
    QTest::newRow("added item tax") << CartScript([=](CartProvider &c) { c.addToCart(line(100, {vat(5, "0")})); })
                                    << 100.0 << 5.0 << 0.0 << 0.0 << 0.0 << 105.0 << 1;
    // The 5 % are inside the 105, so neither the tax amount nor the total rises. The row above
    // reaches the same total from 100 with the tax added.
    QTest::newRow("included item tax") << CartScript([=](CartProvider &c) { c.addToCart(line(105, {vat(5, "1")})); })
                                       << 105.0 << 0.0 << 0.0 << 0.0 << 0.0 << 105.0 << 1;
    // The contained VAT changes nothing, while the added 10 % of 400 gives 40, so the total is
    // 440.
    QTest::newRow("deal with included and added taxes") << CartScript([](CartProvider &c) {
        c.addDealToCart(deal(400, 1, 0, {dealTax(QStringLiteral("VAT"), 5, 1), dealTax(QStringLiteral("SC"), 10, 0)}));
    }) << 0.0 << 0.0 << 400.0 << 40.0 << 0.0 << 440.0 << 0;
    // The total is made of 150 for the goods, 5 of item tax and 30 of service charge: 185. Lines
    // and deals both count for the charge.
    QTest::newRow("service charge by method") << CartScript([=](CartProvider &c) {
        QCoro::waitFor(c.setSelectedMethod(orders::OrderMethod::HomeDelivery));
        c.addToCart(line(100, {vat(5, "0")}));
        c.addDealToCart(deal(50, 1, 0, {}));
    }) << 100.0 << 5.0 << 50.0 << 0.0 << 30.0 << 185.0
                                              << 1;   // 20 % of 150, taxes not in the base
    // The price of 8 is taken as it is and not multiplied by the weight: two adds give 16 on a
    // single line. With a price of 9 for the second add, the next row expects two lines and 17.
    QTest::newRow("weighed line merges by unit weight") << CartScript([](CartProvider &c) {
        c.addToCart(weighed(8, QStringLiteral("0.5")));
        c.addToCart(weighed(8, QStringLiteral("0.5")));
    }) << 16.0 << 0.0 << 0.0 << 0.0 << 0.0 << 16.0 << 1;
    QTest::newRow("changed price is a line of its own") << CartScript([](CartProvider &c) {
        c.addToCart(weighed(8, QStringLiteral("0.5")));
        c.addToCart(weighed(9, QStringLiteral("0.5")));
    }) << 17.0 << 0.0 << 0.0 << 0.0 << 0.0 << 17.0 << 2;
    // The 100 with its tax sits on seat 1 and is left out of every figure once seat 2 is active,
    // including the number of lines.
    QTest::newRow("only the active seat counts") << CartScript([=](CartProvider &c) {
        c.restoreSeatSession(3, QStringLiteral("4"), {});
        QVERIFY(c.selectSeat(1));
        c.addToCart(line(100, {vat(5, "0")}));
        QVERIFY(c.selectSeat(2));
        c.addToCart(line(40));
    }) << 40.0 << 0.0 << 0.0 << 0.0 << 0.0 << 40.0
                                                 << 1;
}

void TestCartState::totalsTable()
{
    QFETCH(CartScript, script);
    // The charge is stored for every row but belongs to home delivery. Rows that do not choose
    // this method must come out with a service charge of 0.
    m_charges.charges[5] = {20, QStringLiteral("Delivery service")};
    CartProvider cart(nullptr, &m_charges);
    script(cart);
    QTEST(cart.subTotal(), "subTotal");
    QTEST(cart.taxAmount(), "taxAmount");
    QTEST(cart.dealSubTotal(), "dealSubTotal");
    QTEST(cart.dealTaxAmount(), "dealTaxAmount");
    QTEST(cart.serviceCharge(), "serviceCharge");
    QTEST(cart.total(), "total");
    QTEST(int(cart.cartItems().size()), "lines");
}

void TestCartState::seatOperations()
{
    CartProvider cart(nullptr, &m_charges);
    QSignalSpy spy(&cart, &CartProvider::changed);
    // No number of seats is given, so the seats follow from the orders: the highest one is 3,
    // which makes 1, 2 and 3. Seat 1 has an order and seat 3 is settled, so seat 2 becomes active.
    cart.restoreSeatSession(std::nullopt, QStringLiteral("4"), {placedFor(1), placedFor(3, true)});
    QCOMPARE(cart.seats(), (QList<int>{1, 2, 3}));
    QCOMPARE(cart.activeSeat(), std::optional<int>(2));   // the lowest seat without an order
    QVERIFY(cart.isSeatPlaced(1));
    QVERIFY(cart.isSeatSettled(3));
    QCOMPARE(cart.seatTotalItemCount(1), 1);

    spy.clear();
    // A refused seat returns false and the seat already active returns true, but neither sends a
    // signal. Callers cannot take true to mean that something changed.
    QVERIFY(!cart.selectSeat(3));   // settled
    QVERIFY(cart.selectSeat(2));    // already active: no change
    QCOMPARE(spy.count(), 0);

    cart.addToCart(line(10));
    // Now seats 1 and 3 have orders and seat 2 has a line, so the order can go on by seat but the
    // table as a whole is no longer offered.
    QVERIFY(!cart.isFullTableOffered());
    QVERIFY(cart.areSeatsOffered());
    QCOMPARE(cart.activeSeatNoForOrder(), 2);

    // The new seat gets the next number and becomes active at once with an empty cart; the line of
    // seat 2 stays with seat 2.
    cart.addSeat();
    QCOMPARE(cart.activeSeat(), std::optional<int>(4));
    QVERIFY(cart.isCartItemsEmpty());
    QVERIFY(!cart.removeSeat(2));   // a permanent seat
    spy.clear();
    // Removing the active seat moves on to seat 3, although selectSeat() refuses that seat because
    // it is settled. The removal and the move together send one signal.
    QVERIFY(cart.removeSeat(4));
    QCOMPARE(cart.activeSeat(), std::optional<int>(3));
    QCOMPARE(spy.count(), 1);

    QVERIFY(cart.selectSeat(2));
    QCOMPARE(cart.subTotal(), 10.0);
    QVERIFY(cart.selectFullTable());
    // The whole table has a bucket of its own, which is empty, so the subtotal drops to 0. The
    // line of 10 is still kept for seat 2, the one entry among the unplaced seats.
    QVERIFY(cart.isFullTableSelected());
    QCOMPARE(cart.subTotal(), 0.0);
    QCOMPARE(cart.unplacedSeatCounts().size(), std::size_t(1));

    // Leaving dine in parks the table; coming back drops what was put aside.
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::DineIn));
    QVERIFY(cart.selectSeat(2));
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    QVERIFY(cart.isCartItemsEmpty());
    // This line belongs to the take away cart made after leaving the table. Going back to dine in
    // must bring back seat 2 with its 10 and not add the 99.
    cart.addToCart(line(99));
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::DineIn));
    QCOMPARE(cart.activeSeat(), std::optional<int>(2));
    QCOMPARE(cart.subTotal(), 10.0);

    cart.resetCart();
    QVERIFY(!cart.hasSeatSession());
    QVERIFY(cart.seats().isEmpty());
}

void TestCartState::seatSync()
{
    CartProvider cart(nullptr, &m_charges);
    // Without a seat session nothing is adopted.
    QSignalSpy spy(&cart, &CartProvider::changed);
    // Nothing may happen before a seat session exists: the order is not taken over and no signal
    // is sent.
    cart.syncSeatOrders({placedFor(1)});
    QCOMPARE(spy.count(), 0);
    QVERIFY(cart.isActiveOrderEmpty());

    cart.restoreSeatSession(3, QStringLiteral("4"), {});
    QVERIFY(cart.selectSeat(1));
    cart.addToCart(line(10));
    QVERIFY(cart.selectSeat(3));
    cart.addToCart(line(20));
    QVERIFY(cart.selectSeat(1));
    cart.clearCart();   // placed: the bucket empties, the store reloads
    // The order names two tables, "4, 5", and still belongs to the session of table 4. Seat 2
    // holds no lines, so the move from seat 1 skips it and ends at seat 3 with its 20.
    cart.syncSeatOrders({placedFor(1, false, QStringLiteral("4, 5"))});
    // The seat just placed moves on to the next seat holding lines.
    QCOMPARE(cart.activeSeat(), std::optional<int>(3));
    QCOMPARE(cart.subTotal(), 20.0);

    // An order of another table in the active bucket stops the sync.
    cart.setActiveOrderModel(placedFor(3, false, QStringLiteral("9")));
    spy.clear();
    // An empty list would otherwise say that no orders are left. As the active bucket holds an
    // order of table 9, that order stays and no signal is sent.
    cart.syncSeatOrders({});
    QCOMPARE(spy.count(), 0);
    QVERIFY(!cart.isActiveOrderEmpty());
}

void TestCartState::dealTaxes_data()
{
    // The amount column has only the taxes added on top, while the summary has a row for contained
    // ones as well. The two can differ, as in the "included" row with an amount of 0 and one
    // summary row.
    QTest::addColumn<QList<menu::MenuDealTaxModel>>("taxes");
    QTest::addColumn<double>("dealTaxAmount");
    QTest::addColumn<int>("summaryRows");
    QTest::addColumn<double>("firstRowAmount");
    QTest::addColumn<double>("firstRowPercentage");

    // Price 200 x 2 with 30 of extras: only the deal price is taxed.
    QTest::newRow("added on top") << QList<menu::MenuDealTaxModel>{dealTax(QStringLiteral("VAT"), 5, 0)} << 20.0 << 1
                                  << 20.0 << 5.0;
    QTest::newRow("absent type is added")
        << QList<menu::MenuDealTaxModel>{dealTax(QStringLiteral("VAT"), 5, std::nullopt)} << 20.0 << 1 << 20.0 << 5.0;
    // An included tax is the part of 400 above its net: 19.05, not 20.
    QTest::newRow("included") << QList<menu::MenuDealTaxModel>{dealTax(QStringLiteral("VAT"), 5, 1)} << 0.0 << 1
                              << 400 - 400 / 1.05 << 5.0;
    // 5 % and 10 % of 400 give 20 and 40. They add up to 60 but keep separate rows in spite of the
    // same name, with the first one first.
    QTest::newRow("rates keep their own rows")
        << QList<menu::MenuDealTaxModel>{dealTax(QStringLiteral("VAT"), 5, 0), dealTax(QStringLiteral("VAT"), 10, 0)}
        << 60.0 << 2 << 20.0 << 5.0;
    // An absent type and type 0 fall into one group, so the two amounts of 20 meet in a single row
    // of 40. The percentage shown stays 5 and is not added up.
    QTest::newRow("same name, rate and type share a row")
        << QList<menu::MenuDealTaxModel>{dealTax(QStringLiteral("VAT"), 5, 0),
                                         dealTax(QStringLiteral("VAT"), 5.0, std::nullopt)}
        << 40.0 << 1 << 40.0 << 5.0;
    // The contained tax of about 19.05 gets its own row but stays out of the amount, which is just
    // the 20 added on top.
    QTest::newRow("other type is its own row")
        << QList<menu::MenuDealTaxModel>{dealTax(QStringLiteral("VAT"), 5, 0), dealTax(QStringLiteral("VAT"), 5, 1)}
        << 20.0 << 2 << 20.0 << 5.0;
}

void TestCartState::dealTaxes()
{
    QFETCH(QList<menu::MenuDealTaxModel>, taxes);
    CartProvider cart(nullptr, &m_charges);
    cart.addDealToCart(deal(200, 2, 30, taxes));

    // The extra price counts for each deal: (200 + 30) x 2 = 460. Taxes on top are worked out from
    // the 400 without extras.
    QCOMPARE(cart.dealSubTotal(), 460.0);
    QTEST(cart.dealTaxAmount(), "dealTaxAmount");
    QCOMPARE(cart.total(), 460.0 + cart.dealTaxAmount());
    const QList<orders::OrderTaxModel> summary = cart.dealTaxSummary();
    QTEST(int(summary.size()), "summaryRows");
    QTEST(summary.first().taxAmount, "firstRowAmount");
    QTEST(summary.first().taxPercentage, "firstRowPercentage");
    // Taxes of deals have their own summary and must not turn up in the one for items.
    QVERIFY(cart.taxSummary().isEmpty());
}

void TestCartState::addsRaiseTheCounter()
{
    CartProvider cart(nullptr, &m_charges);
    QSignalSpy spy(&cart, &CartProvider::changed);
    // The id is fixed, so the second plain add raises the quantity of the first line to 2. The
    // customized add has extras and a price of 15 and becomes a line of its own.
    menu::MenuItemModel item;
    item.itemId = 5;
    item.price = 12;
    cart.addToCart(item);
    cart.addToCart(item);
    cart.addToCartWithCustomization({}, {}, QStringLiteral("Cheese"), item, QStringLiteral("1"), 15, 0, QString(),
                                    QString());
    cart.addDealToCart(deal(10, 1, 0, {}));
    cart.addDealToCart(deal(10, 1, 0, {}));
    // The counter follows the add calls, three for items and two for deals, and not the lines, of
    // which there are two. The subtotal is 2 x 12 + 15 = 39 without the deals.
    QCOMPARE(cart.itemAddedCount(), 5);
    QCOMPARE(cart.cartItems().size(), qsizetype(2));
    QCOMPARE(cart.dealCartItems().size(), qsizetype(2));   // deals never merge
    QCOMPARE(cart.subTotal(), 39.0);
    QCOMPARE(spy.count(), 5);
    cart.incrementItemByIndex(0);
    // Raising the quantity of a line is not an add, so the counter stays at 5.
    QCOMPARE(cart.itemAddedCount(), 5);
}

void TestCartState::dealByIndex()
{
    CartProvider cart(nullptr, &m_charges);
    cart.addDealToCart(deal(10, 1, 0, {}));
    QSignalSpy spy(&cart, &CartProvider::changed);
    // With one deal in the cart, -1 and 1 are just outside the range on both sides. Such calls are
    // ignored without a signal, unlike those for item lines in lineChangesByIndex.
    cart.decrementDealByIndex(-1);
    cart.incrementDealByIndex(1);
    cart.updateDealQuantityByIndex(1, 3);
    QCOMPARE(spy.count(), 0);

    cart.incrementDealByIndex(0);
    QCOMPARE(cart.dealCartItems().first().quantity, 2);
    QCOMPARE(cart.dealSubTotal(), 20.0);
    // Back at a quantity of 1, the decrement takes the deal out of the cart instead of leaving it
    // at 0. Setting the quantity to 0 directly, as below, has the same effect.
    cart.updateDealQuantityByIndex(0, 1);
    cart.decrementDealByIndex(0);
    QVERIFY(cart.dealCartItems().isEmpty());
    QVERIFY(cart.isCartItemsEmpty());
    QCOMPARE(cart.dealSubTotal(), 0.0);
    cart.addDealToCart(deal(10, 4, 0, {}));
    cart.updateDealQuantityByIndex(0, 0);
    QVERIFY(cart.dealCartItems().isEmpty());
}

void TestCartState::lineChangesByIndex()
{
    CartProvider cart(nullptr, &m_charges);
    cart.addToCart(line(10));
    QSignalSpy spy(&cart, &CartProvider::changed);
    // A bad line index changes nothing but still notifies.
    cart.incrementItemByIndex(3);
    QCOMPARE(spy.count(), 1);
    cart.updateItemQuantityByIndex(0, 4);
    QCOMPARE(cart.subTotal(), 40.0);
    cart.updateItemNoteByIndex(0, QStringLiteral("spicy"));
    QCOMPARE(cart.cartItems().first().itemNotes, QStringLiteral("spicy"));
    cart.decrementItemByIndex(0);
    QCOMPARE(cart.cartItems().first().quantity, qint64(3));
    // Setting a quantity of 0 removes the line, just as counting down to it would, and the total
    // returns to 0.
    cart.updateItemQuantityByIndex(0, 0);
    QVERIFY(cart.isCartItemsEmpty());
    QCOMPARE(cart.total(), 0.0);
}

void TestCartState::methodChange()
{
    m_charges.charges[2] = {10, QStringLiteral("Table service")};
    CartProvider cart(nullptr, &m_charges);
    // Take away has no entry in the map, so this first choice brings no charge and the later
    // change to dine in makes the difference visible.
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    cart.addToCart(line(100));
    orders::OrderCustomerModel customer;
    cart.setPendingCustomerDetails(customer, QStringLiteral("ring twice"));

    // The same method again removes nothing.
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    QVERIFY(cart.pendingCustomerDetails());
    QCOMPARE(cart.serviceCharge(), 0.0);

    // A real change of method drops the pending customer and the notes, but the lines stay. The
    // charge of the new method applies at once: 10 % of 100 is 10, so the total is 110.
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::DineIn));
    QCOMPARE(cart.selectedMethod(), std::optional(orders::OrderMethod::DineIn));
    QVERIFY(!cart.pendingCustomerDetails());
    QVERIFY(!cart.pendingOrderNotes());
    QCOMPARE(cart.cartItems().size(), qsizetype(1));
    QCOMPARE(cart.serviceCharge(), 10.0);
    QCOMPARE(cart.serviceChargeLabel(), QStringLiteral("Table service"));
    QCOMPARE(cart.total(), 110.0);

    // The first choice of a method is no change.
    CartProvider fresh(nullptr, &m_charges);
    fresh.setPendingCustomerDetails(customer);
    QCoro::waitFor(fresh.setSelectedMethod(orders::OrderMethod::HomeDelivery));
    QVERIFY(fresh.pendingCustomerDetails());

    // refreshCharges reads the stored charge again.
    m_charges.charges[2] = {20, QStringLiteral("Table service")};
    QCoro::waitFor(cart.refreshCharges());
    QCOMPARE(cart.serviceCharge(), 20.0);
}

void TestCartState::defaultMethod_data()
{
    QTest::addColumn<bool>("takeAway");
    QTest::addColumn<bool>("dineIn");
    QTest::addColumn<bool>("delivery");
    QTest::addColumn<int>("method");   // 0: none

    // The first method switched on wins, in the order take away, dine in, home delivery.
    QTest::newRow("all on") << true << true << true << 1;
    QTest::newRow("dine in first") << false << true << true << 2;
    QTest::newRow("delivery only") << false << false << true << 5;
    QTest::newRow("none") << false << false << false << 0;
}

void TestCartState::defaultMethod()
{
    QFETCH(bool, takeAway);
    QFETCH(bool, dineIn);
    QFETCH(bool, delivery);
    QFETCH(int, method);
    QVERIFY(QCoro::waitFor(AppPref::setIsTakeAway(takeAway)));
    QVERIFY(QCoro::waitFor(AppPref::setIsDineIn(dineIn)));
    QVERIFY(QCoro::waitFor(AppPref::setIsHomeDelivery(delivery)));
    // In the row without a method this stores a charge under id 0. It must not be applied, so the
    // expected 0 is not simply due to a missing entry.
    m_charges.charges[method] = {5, QStringLiteral("Charge")};

    CartProvider cart(nullptr, &m_charges);
    cart.addToCart(line(100));
    QCoro::waitFor(cart.loadDefaultOrderMethod());
    if (method == 0) {
        QVERIFY(!cart.selectedMethod());
        QCOMPARE(cart.serviceCharge(), 0.0);
    } else {
        QCOMPARE(cart.selectedMethod(), orders::orderMethodFromId(method));
        QCOMPARE(cart.serviceCharge(), 5.0);
    }
}

void TestCartState::placedOrderServiceCharge()
{
    m_charges.charges[2] = {10, QStringLiteral("Service")};
    CartProvider cart(nullptr, &m_charges);
    orders::ActiveOrderModel order;
    order.orderDetails.subtotalAmount = 200;
    order.orderDetails.deliveryCharges = 15;
    order.orderDetails.discountedAmount = 5;
    orders::OrderTaxModel added;
    added.taxAmount = 10;
    added.taxType = QStringLiteral("0");
    order.taxList = {added};
    // 200 + 10 of item tax + 12 of deal tax + 15 - 5, placed without a charge.
    order.orderDetails.totalAmount = 232;
    order.orderTotalAmount = 232;
    // The tax list names only the 10 of item tax; the 12 of deal tax exist just inside the total.
    // Adding up the parts again would lose them, so a new charge has to be worked into the stored
    // total.
    cart.setActiveOrderModel(order);
    QVERIFY(!cart.isActiveOrderEmpty());
    QVERIFY(cart.isCartItemsEmpty());

    // Only the service-charge term moves; the deal tax stays in the total.
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::DineIn));
    orders::ActiveOrderModel updated = *cart.activeOrderForCart();
    // The charge is 10 % of the subtotal of 200, which lifts the total from 232 to 252. Going back
    // to take away subtracts the same 20, and 232 must come out again.
    QCOMPARE(updated.orderDetails.serviceCharge, 20.0);
    QCOMPARE(updated.orderDetails.totalAmount, 252.0);
    QCOMPARE(updated.orderTotalAmount, 252.0);

    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    updated = *cart.activeOrderForCart();
    QCOMPARE(updated.orderDetails.serviceCharge, 0.0);
    QCOMPARE(updated.orderDetails.totalAmount, 232.0);
}

void TestCartState::clearAndReset()
{
    // The cart keeps a pointer to the checkout, which is therefore declared first and destroyed
    // last.
    CheckOutCustomerProvider checkout;
    checkout.setAddressFromString(QStringLiteral("x"));
    CartProvider cart(nullptr, &m_charges, &checkout);
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::HomeDelivery));
    cart.addToCart(line(10));
    orders::ActiveOrderModel order;
    cart.setActiveOrderModel(order);
    QVERIFY(cart.hasAnyCartContent());
    QSignalSpy cleared(&checkout, &CheckOutCustomerProvider::changed);

    cart.clearCart();
    QVERIFY(cart.isCartItemsEmpty());
    QVERIFY(cart.isActiveOrderEmpty());
    QVERIFY(!cart.hasAnyCartContent());
    QCOMPARE(cart.total(), 0.0);
    // Clearing the cart reaches the checkout data too, where an address was set before. One signal
    // is enough; how many are sent is left open.
    QVERIFY(cleared.count() >= 1);

    cart.addToCart(line(10));
    cart.resetCart();
    QVERIFY(!cart.hasAnyCartContent());
    // A reset empties the cart but keeps the chosen order method.
    QCOMPARE(cart.selectedMethod(), std::optional(orders::OrderMethod::HomeDelivery));

    // Clearing the pending customer notifies only when something was set.
    QSignalSpy spy(&cart, &CartProvider::changed);
    cart.clearPendingCustomerDetails();
    QCOMPARE(spy.count(), 0);
    cart.setPendingCustomerDetails(orders::OrderCustomerModel{}, QStringLiteral("n"));
    cart.clearPendingCustomerDetails();
    // Setting and clearing send one signal each. The call before them found nothing to clear and
    // sent none.
    QCOMPARE(spy.count(), 2);
    QVERIFY(!cart.pendingOrderNotes());
}

void TestCartState::recall()
{
    m_charges.charges[5] = {10, QStringLiteral("Delivery service")};
    CartProvider cart(nullptr, &m_charges);
    // An active order is set first, so that the recall has something to remove: a recalled order
    // starts as a new cart and not as an addition to a placed one.
    cart.setActiveOrderModel(orders::ActiveOrderModel{});
    QCoro::waitFor(cart.recallOrderToCart(orders::OrderCustomerModel{}, std::nullopt, linesOf({line(30), line(20)}),
                                          orders::OrderMethod::HomeDelivery, QStringLiteral("gate 2")));
    QVERIFY(cart.isActiveOrderEmpty());
    QVERIFY(cart.dealCartItems().isEmpty());
    QCOMPARE(cart.selectedMethod(), std::optional(orders::OrderMethod::HomeDelivery));
    QCOMPARE(cart.subTotal(), 50.0);
    // The recall also loads the charge of the method it is given: 10 % of 30 + 20 is 5.
    QCOMPARE(cart.serviceCharge(), 5.0);
    QCOMPARE(cart.pendingOrderNotes(), std::optional<QString>(QStringLiteral("gate 2")));
}

// The cart state needs no widgets, so a core application without a window system is enough.
QTEST_GUILESS_MAIN(TestCartState)
#include "tst_cart_state.moc"
