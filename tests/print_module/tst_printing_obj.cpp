// The print data of an order from each of its three sources, the web-store
// customisation and combo texts, and the bill's order block.
#include "core/prefs/app_pref.h"
#include "print_module/controller/printing_obj.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <stdexcept>

using orders::OrderCustomDescModel;
using Json = nlohmann::ordered_json;

namespace {

// Tests tell lines apart by name alone, so the other fields keep their defaults, except for a
// quantity of one.
orders::OrderItemModel item(const QString &name)
{
    orders::OrderItemModel line;
    line.orderItemName = name;
    line.quantity = 1;
    return line;
}

// The tickets differ in items and notes, and only the first has a deal, so each value in a result
// shows which ticket it came from. The status time makes it a pre-order.
orders::ActiveOrderModel twoTicketOrder()
{
    orders::ActiveOrderModel order;
    order.orderId = QStringLiteral("A7-0012");
    order.captainName = QStringLiteral("Rosa");
    order.orderDetails.tableNo = QStringLiteral("T4");
    order.orderDetails.noOfPerson = 3;
    order.orderDetails.orderStatusTime = QStringLiteral("Later");
    orders::OrderKotModel first;
    first.kotId = QStringLiteral("K1");
    first.orderNotes = QStringLiteral("no onions");
    first.itemList = {item(QStringLiteral("Soup")), item(QStringLiteral("Bread"))};
    orders::OrderDealModel deal;
    deal.orderDealName = QStringLiteral("Lunch deal");
    first.deals = {deal};
    orders::OrderKotModel second;
    second.kotId = QStringLiteral("K2");
    second.orderNotes = QStringLiteral("quickly");
    second.itemList = {item(QStringLiteral("Cake"))};
    order.kotList = {first, second};
    return order;
}

QStringList names(const QList<orders::OrderItemModel> &items)
{
    QStringList out;
    for (const auto &line : items)
        out.append(line.orderItemName);
    return out;
}

}   // namespace

// The conversions are static functions that take an order and return a finished PrintingObj, so
// the tests need no set-up between them; only orderInfoNumbersTheBill changes a saved setting.
class TestPrintingObj : public QObject {
    Q_OBJECT

private slots:
    // Preferences have to be ready before orderInfoNumbersTheBill writes and reads one.
    void initTestCase() { QCoro::waitFor(AppPref::init()); }

    void fromActiveOrderTakesAllTicketsOrOne()
    {
        const orders::ActiveOrderModel order = twoTicketOrder();
        // Without a ticket id the items and deals of all tickets are joined in ticket order, but
        // the notes come from the first ticket only: "quickly" from K2 does not appear. The kotId
        // stays empty, which marks the data as the whole order.
        const PrintingObj whole = PrintingObj::fromActiveOrder(order);
        QCOMPARE(names(whole.items), QStringList({"Soup", "Bread", "Cake"}));
        QCOMPARE(whole.deals.size(), 1);
        QCOMPARE(whole.orderNotes, QStringLiteral("no onions"));
        QCOMPARE(whole.orderId, order.orderId);
        QCOMPARE(whole.posOrderId, order.orderId);
        QCOMPARE(whole.noOfPerson, QStringLiteral("3"));
        QCOMPARE(whole.captainName, QStringLiteral("Rosa"));
        QVERIFY(whole.kotId.isEmpty());
        QVERIFY(whole.isPreOrder());

        // With a ticket id everything comes from that ticket, so the deal of K1 must be gone. The
        // last argument is the paid flag, passed through as given.
        const PrintingObj second = PrintingObj::fromActiveOrder(order, QStringLiteral("K2"), true);
        QCOMPARE(names(second.items), QStringList({"Cake"}));
        QVERIFY(second.deals.isEmpty());
        QCOMPARE(second.orderNotes, QStringLiteral("quickly"));
        QCOMPARE(second.kotId, QStringLiteral("K2"));
        QVERIFY(second.isPaid);

        // An unknown ticket is an error and not an empty print, so a wrong id cannot produce a
        // blank ticket unnoticed.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PrintingObj::fromActiveOrder(order, QStringLiteral("K9")));

        // An order without tickets is allowed as long as no ticket is asked for; it gives empty
        // items, deals and notes and does not throw.
        orders::ActiveOrderModel empty = order;
        empty.kotList.clear();
        const PrintingObj none = PrintingObj::fromActiveOrder(empty);
        QVERIFY(none.items.isEmpty() && none.deals.isEmpty() && none.orderNotes.isEmpty());

        // Only the items are replaced; the deals and notes are carried over from the original.
        const PrintingObj narrowed = whole.copyWith(QList<orders::OrderItemModel>{item(QStringLiteral("Tea"))});
        QCOMPARE(names(narrowed.items), QStringList({"Tea"}));
        QCOMPARE(narrowed.deals.size(), 1);
        QCOMPARE(narrowed.orderNotes, whole.orderNotes);
    }

    // The status time is trimmed and compared without regard to case, so " Later " counts as a
    // pre-order.
    void preOrder_data()
    {
        QTest::addColumn<QString>("statusTime");
        QTest::addColumn<bool>("preOrder");
        QTest::newRow("padded capital") << " Later " << true;
        QTest::newRow("now") << "now" << false;
        QTest::newRow("empty") << "" << false;
    }
    void preOrder()
    {
        QFETCH(QString, statusTime);
        PrintingObj data;
        data.orderStatusTime = statusTime;
        QTEST(data.isPreOrder(), "preOrder");
    }

    // A past order carries no paid flag here, yet the result is always paid. The total is the
    // stored 42.5 and not the subtotal of 40.
    void fromPastOrderIsPaidWithTheStoredTotal()
    {
        orders::PastOrderObjectModel past;
        past.orderId = QStringLiteral("A7-0001");
        past.posOrderId = QStringLiteral("P-1");
        past.finalTotalAmount = 42.5;
        past.subtotalAmount = 40;
        // Not a number on purpose: the count in orderDetails falls back to 0, while the text
        // itself is kept for printing.
        past.noOfPerson = QStringLiteral("two");
        past.userName = QStringLiteral("Mina");
        past.items = {item(QStringLiteral("Soup"))};
        const PrintingObj data = PrintingObj::fromPastOrder(past);
        QVERIFY(data.isPaid);
        QCOMPARE(data.orderDetails.totalAmount, 42.5);
        QCOMPARE(data.orderDetails.noOfPerson, qint64(0));
        QCOMPARE(data.noOfPerson, QStringLiteral("two"));
        QCOMPARE(data.posOrderId, QStringLiteral("P-1"));
        QCOMPARE(data.customer.userName, QStringLiteral("Mina"));
        QCOMPARE(names(data.items), QStringList({"Soup"}));
    }

    // A discounted amount other than zero replaces the total; zero or a missing field leaves the
    // total as it is. The last row also sends the total as text, which must be read as the number
    // 55.5.
    void fromOnlineOrderPaysTheDiscountedAmount_data()
    {
        QTest::addColumn<QByteArray>("amounts");
        QTest::addColumn<double>("expected");
        QTest::newRow("no discount") << QByteArray(R"("discounted_amount":0,"totalAmount":100)") << 100.0;
        QTest::newRow("discounted") << QByteArray(R"("discounted_amount":80,"totalAmount":100)") << 80.0;
        QTest::newRow("absent") << QByteArray(R"("totalAmount":"55.5")") << 55.5;
    }
    void fromOnlineOrderPaysTheDiscountedAmount()
    {
        QFETCH(QByteArray, amounts);
        QFETCH(double, expected);
        // The order is marked as paid online because paidAmount is filled only then.
        const Json order =
            Json::parse(R"({"order_paid_status":1,"Payment_method":"Online",)" + amounts.toStdString() + "}");
        const PrintingObj data = PrintingObj::fromOnlineOrder(order);
        QCOMPARE(data.orderDetails.totalAmount, expected);
        QCOMPARE(data.orderDetails.paidAmount, expected);
        // The total already includes the reduction, 80 in place of 100, so the separate discount
        // field stays at zero.
        QCOMPARE(data.orderDetails.discountedAmount, 0.0);
    }

    // Settled, and so showing what was paid, only when the web store took the payment.
    void fromOnlineOrderIsSettledOnlyWhenPaidOnline_data()
    {
        QTest::addColumn<QByteArray>("payment");
        QTest::addColumn<bool>("settled");
        QTest::newRow("paid online") << QByteArray(R"("order_paid_status":1,"Payment_method":"Online")") << true;
        QTest::newRow("marked paid, cash") << QByteArray(R"("order_paid_status":1,"Payment_method":"Cash")") << false;
        QTest::newRow("online, unpaid") << QByteArray(R"("order_paid_status":0,"Payment_method":"Online")") << false;
        QTest::newRow("no payment fields") << QByteArray(R"("Currency":"$")") << false;
    }
    void fromOnlineOrderIsSettledOnlyWhenPaidOnline()
    {
        QFETCH(QByteArray, payment);
        QFETCH(bool, settled);
        const Json order = Json::parse("{" + payment.toStdString() + R"(,"totalAmount":20})");
        const PrintingObj data = PrintingObj::fromOnlineOrder(order);
        QCOMPARE(data.isPaid, settled);
        QCOMPARE(data.orderDetails.totalAmount, 20.0);
        // An unsettled order still shows its total of 20, but nothing as paid.
        QCOMPARE(data.orderDetails.paidAmount, settled ? 20.0 : 0.0);
    }

    // The row mixes numbers, texts and unusable values the way loose JSON can, to pin down what
    // each field becomes: Utype 2 turns into the text "2", and the discount "x" counts as 0.
    void fromOnlineOrderMapsTheWebStoreRow()
    {
        const Json order = Json::parse(R"json({
            "OrderId": "W-88", "UserName": "Ada", "MobileNo": "44-7700", "Utype": 2, "shopId": 17,
            "Delivery_method": "Home Delivery", "Payment_method": "Online", "order_paid_status": 1,
            "tip_amount": 2.5, "discount": "x", "reason": "ring twice", "TableNo": "", "ready_time": "12:30",
            "order_delivery_time": "13:00", "deliveredTime": "",
            "OrderItemList": [{"itemId": 5, "itemName": "Pizza", "quantity": 2, "price": 9.5, "amount": 19,
                               "category_id": "abc", "customdetails": "Toppings: Cheese (1.50)",
                               "item_tax": [{"tax_name": "VAT Included", "tax_amount": 1.2, "taxpercentage": 5},
                                            {"tax_name": "City", "tax_amount": 0.5, "taxpercentage": 2}]}],
            "OrderDealList": [{"dealName": "Duo", "qty": 1, "totalTaxPrice": 12, "OrderItemList": [{"itemName": "Cola", "category_id": "7"}]}],
            "FoodTaxList": [{"taxName": "VAT", "taxAmount": 3, "taxType": 1, "taxPercentageStr": 5}]
        })json");
        // The ready time passed in wins over the order's own 12:30, which is used only when none
        // is passed, as checked further down.
        const PrintingObj data = PrintingObj::fromOnlineOrder(order, QStringLiteral("12:45"));
        QCOMPARE(data.orderId, QStringLiteral("W-88"));
        QCOMPARE(data.onlineOrderId, QStringLiteral("W-88"));
        QVERIFY(data.posOrderId.isEmpty());
        QVERIFY(data.isPaid);
        QCOMPARE(data.tipAmount, 2.5);
        QCOMPARE(data.readyTime, QStringLiteral("12:45"));
        // The delivery time is held in two places that are filled separately: 13:00 here, and an
        // empty text in orderDetails.
        QCOMPARE(data.deliveryDatetime, QStringLiteral("13:00"));
        QCOMPARE(data.orderDetails.deliveryDatetime, QString());   // present, though empty
        QCOMPARE(data.orderNotes, QStringLiteral("ring twice"));
        QCOMPARE(data.customer.userType, QStringLiteral("2"));
        QCOMPARE(data.orderDetails.shopId, QStringLiteral("17"));
        // The row has no such field, so this is the default.
        QCOMPARE(data.orderDetails.decimalPoint, QStringLiteral("0"));
        QCOMPARE(data.orderDetails.onlineDiscountAmount, 0.0);
        QCOMPARE(data.items.size(), 1);
        const orders::OrderItemModel &pizza = data.items.first();
        QCOMPARE(pizza.orderItemQty, qint64(2));
        QCOMPARE(pizza.quantity, qint64(2));
        QCOMPARE(pizza.itemCartSubTotal, 19.0);
        // The category is kept as text even when it is no number, while the numeric id beside it
        // falls back to 0.
        QCOMPARE(pizza.orderItemCategory, QStringLiteral("abc"));
        QCOMPARE(pizza.itemCategoryId, qint64(0));
        QCOMPARE(pizza.customDesc, QList<OrderCustomDescModel>({{"Toppings", "Cheese(+1.50),"}}));
        // An item's tax has no type of its own, so it is taken from the name: "VAT Included" gives
        // 1 and "City" gives 0. The order's own tax list does carry a type, which is used below.
        QCOMPARE(pizza.itemTax.at(0).taxType, QStringLiteral("1"));
        QCOMPARE(pizza.itemTax.at(1).taxType, QStringLiteral("0"));
        // The whole number 12 becomes text with one decimal, so a comparison with "12" would fail.
        QCOMPARE(data.deals.first().totalTaxPrice, QStringLiteral("12.0"));
        // Items inside a deal keep the category as a number, unlike the order's own items, where
        // it is text.
        QCOMPARE(data.deals.first().items.first().orderItemCategory, qint64(7));
        QCOMPARE(data.taxes.first().taxType, QStringLiteral("1"));
        QCOMPARE(data.taxes.first().taxPercentage, 5.0);

        const PrintingObj ownReady = PrintingObj::fromOnlineOrder(order);
        QCOMPARE(ownReady.readyTime, QStringLiteral("12:30"));
        Json tipped = order;
        // This field goes before tip_amount, which is still 2.5 in the copied order, and it may
        // come as text.
        tipped["tip_amountN"] = "4";
        QCOMPARE(PrintingObj::fromOnlineOrder(tipped).tipAmount, 4.0);
    }

    // The web store sends an item's options as the JSON text of a list; read
    // as the desk reads them, they are the bill's lines and, after the
    // customisation text, the choices the kitchen ticket and the labels print.
    void fromOnlineOrderKeepsTheOptions_data()
    {
        QTest::addColumn<bool>("asText");
        QTest::newRow("JSON text of the list") << true;
        QTest::newRow("list") << false;
    }
    void fromOnlineOrderKeepsTheOptions()
    {
        QFETCH(bool, asText);
        // The two entries use different field names for group and value, and stand in reverse
        // order: sequence_id 1 comes last, so Side has to move ahead of Dressing.
        const Json options =
            Json::parse(R"([{"item_cust_category": "Dressing", "item_cust_values": "Tahini", "sequence_id": 2},
                                             {"Name": "Fries", "FlistName": "Side", "sequence_id": 1}])");
        // dump() gives the list as text, and wrapping that in Json makes a JSON string of it
        // instead of a list.
        const Json combine = asText ? Json(options.dump()) : options;
        Json order = Json::parse(R"({"OrderId": "W-90",
            "OrderItemList": [{"itemName": "Falafel Bowl", "quantity": 2, "customdetails": "Extra: Egg"}],
            "OrderDealList": [{"dealName": "Duo", "qty": 1, "OrderItemList": [{"itemName": "Wrap"}]}]})");
        // The same options go into an item of the order and an item of a deal, since both kinds
        // must handle them alike.
        order["OrderItemList"][0]["combineList"] = combine;
        order["OrderDealList"][0]["OrderItemList"][0]["combineList"] = combine;
        const PrintingObj data = PrintingObj::fromOnlineOrder(order);
        const QStringList lines{"Side: Fries", "Dressing: Tahini"};
        const QList<OrderCustomDescModel> choices{{"Side", "Fries"}, {"Dressing", "Tahini"}};
        QCOMPARE(data.items.first().onlineCombineLines, lines);
        // Entries from the customisation text end in a comma and come first; the options follow
        // without one.
        QCOMPARE(data.items.first().customDesc, (QList<OrderCustomDescModel>{{"Extra", "Egg,"}} + choices));
        QCOMPARE(data.deals.first().items.first().onlineCombineLines, lines);
        QCOMPARE(data.deals.first().items.first().customDesc, choices);
    }

    // Groups are split at the bar, the name ends at the colon, and each value after a comma
    // becomes an entry of its own under the same name. A price in brackets gets a plus sign; a
    // group without a colon, such as Plain, is dropped.
    void customisationText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<OrderCustomDescModel>>("expected");
        QTest::newRow("prices, groups, no colon")
            << "Toppings: Cheese (1.50), Olives | Sauce: Mayo | Plain"
            << QList<OrderCustomDescModel>{{"Toppings", "Cheese(+1.50),"}, {"Toppings", "Olives,"}, {"Sauce", "Mayo,"}};
        // Only the first colon separates name and value, so 10:30 stays whole.
        QTest::newRow("colon in the value") << "Time: 10:30" << QList<OrderCustomDescModel>{{"Time", "10:30,"}};
        // Blank groups and values are skipped, a plus already there is not doubled, and blanks
        // around the price go: "Ham ( 1 )" becomes "Ham(+1),".
        QTest::newRow("signed price, empty parts")
            << " | Extra: Egg (+2), , Ham ( 1 ) |"
            << QList<OrderCustomDescModel>{{"Extra", "Egg(+2),"}, {"Extra", "Ham(+1),"}};
        QTest::newRow("empty") << "" << QList<OrderCustomDescModel>{};
    }
    void customisationText()
    {
        QFETCH(QString, text);
        QTEST(PrintingObj::parseCustomizationDetails(text), "expected");
    }

    // Lines are sorted by sequence_id, and an entry without one goes before 1, so Cola leads.
    // Dessert has an empty Name and is dropped, Burger has no group and stands alone, and Sauce
    // keeps its group though its values are missing.
    void comboLinesBySequence()
    {
        const Json combo = Json::parse(R"([
            {"Name": "Fries", "FlistName": "Side", "sequence_id": 2},
            {"item_cust_category": "Drink", "item_cust_values": "Cola"},
            {"Name": "Burger", "sequence_id": 1},
            {"Name": "", "FlistName": "Dessert", "sequence_id": 0},
            {"item_cust_category": "Sauce", "sequence_id": 3}
        ])");
        QCOMPARE(PrintingObj::buildCombineLines(combo),
                 QStringList({"Drink: Cola", "Burger", "Side: Fries", "Sauce: "}));
        // A null value, as for an item without options, gives no lines and no error.
        QVERIFY(PrintingObj::buildCombineLines(Json()).isEmpty());
        QCOMPARE(PrintingObj::buildCombineLines(Json(combo.dump())),
                 QStringList({"Drink: Cola", "Burger", "Side: Fries", "Sauce: "}));
    }

    // The ticket's id replaces the order's on the bill when the setting is on and the data belongs
    // to a single ticket.
    void orderInfoNumbersTheBill()
    {
        orders::ActiveOrderModel order = twoTicketOrder();
        order.orderDetails.deliveryMethod = QStringLiteral("Home Delivery");
        order.customerDetails.userMobile = QStringLiteral("91-98765-1");
        const PrintingObj ticket = PrintingObj::fromActiveOrder(order, QStringLiteral("K1"));
        QCoro::waitFor(AppPref::setIsKotIdInBill(false));
        QCOMPARE(OrderInfo::of(ticket, order.orderId, false).orderNumber, order.orderId);
        QCoro::waitFor(AppPref::setIsKotIdInBill(true));
        const OrderInfo info = OrderInfo::of(ticket, order.orderId, true);
        QCOMPARE(info.orderNumber, QStringLiteral("K1"));
        QCOMPARE(info.orderType, QStringLiteral("Delivery"));
        // Only the part between the two dashes is kept: 91-98765-1 gives 98765.
        QCOMPARE(info.customerMobile, QStringLiteral("98765"));
        // The setting is still on here, but data of the whole order has no kotId, so the number
        // falls back to the order's.
        QCOMPARE(OrderInfo::of(PrintingObj::fromActiveOrder(order), order.orderId, true).orderNumber, order.orderId);
        // Switched off again because the preference outlives this test.
        QCoro::waitFor(AppPref::setIsKotIdInBill(false));
    }
};

// A QCoreApplication is enough as long as no test here creates a widget.
QTEST_GUILESS_MAIN(TestPrintingObj)
#include "tst_printing_obj.moc"
