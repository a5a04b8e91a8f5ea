// Map forms, JSON forms and the upload body of the order records.

#include "core/utils/app_clock.h"
#include "order_test_support.h"

#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace orders;
using jsonutil::Json;

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// Keys are listed in the order the map gives them. The expected lists aren't alphabetical, so
// comparing with them checks the order in which fields are written as well as their names.
QStringList keysOf(const Json &map)
{
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.append(jsonutil::toQString(it.key()));
    return keys;
}

// Seventeen significant digits tell any two doubles apart, so no difference is rounded away. The
// price is that 0.1 would print as 0.10000000000000001, so the tables use values that binary holds
// exactly, such as 12.5.
QString num(double v)
{
    return QString::number(v, 'g', 17);
}

// Reads `map` with the record that `probe` names and gives one field as text.
QString probe(const QString &probe, const Json &map)
{
    // The part before the first dot picks the record and the rest picks the field:
    // "header.paidAmount" reads the map as an OrderDetailsModel and returns its paidAmount.
    const QString record = probe.section(QLatin1Char('.'), 0, 0);
    const QString field = probe.section(QLatin1Char('.'), 1);
    // A field not listed here falls through the remaining checks to qFatal, so a misspelt probe
    // stops the run instead of passing with an empty text. The order, item and deal records work
    // the same way.
    if (record == QLatin1String("header")) {
        const OrderDetailsModel h = OrderDetailsModel::fromMap(map);
        if (field == QLatin1String("paidAmount"))
            return num(h.paidAmount);
        if (field == QLatin1String("noOfPerson"))
            return QString::number(h.noOfPerson);
        if (field == QLatin1String("deliveryMethodId"))
            return QString::number(h.deliveryMethodId);
        if (field == QLatin1String("tableNo"))
            return h.tableNo;
    }
    if (record == QLatin1String("order")) {
        const ActiveOrderModel o = ActiveOrderModel::fromMap(map);
        if (field == QLatin1String("isSplit"))
            return o.isSplit ? QStringLiteral("true") : QStringLiteral("false");
        if (field == QLatin1String("total"))
            return num(o.orderTotalAmount);
        if (field == QLatin1String("captainName"))
            return o.captainName;
        if (field == QLatin1String("kots"))
            return QString::number(o.kotList.size());
        if (field == QLatin1String("taxes"))
            return QString::number(o.taxList.size());
        if (field == QLatin1String("userMobile"))
            return o.customerDetails.userMobile;
    }
    // With only two fields to show, a name other than taxType gives the amount, so a misspelling
    // isn't caught here. The dealItem and past records have the same kind of fallback.
    if (record == QLatin1String("itemTax")) {
        const OrderItemTaxModel t = OrderItemTaxModel::fromMap(map);
        return field == QLatin1String("taxType") ? t.taxType : num(t.taxAmount);
    }
    // Both values are given whatever the field part says, so "0/0" means that type and percentage
    // are both at their defaults.
    if (record == QLatin1String("dealTax")) {
        const OrderDealTaxModel t = OrderDealTaxModel::fromMap(map);
        return t.taxType + QLatin1Char('/') + num(t.taxPercentage);
    }
    if (record == QLatin1String("item")) {
        const OrderItemModel i = OrderItemModel::fromMap(map);
        if (field == QLatin1String("quantity"))
            return QString::number(i.quantity);
        if (field == QLatin1String("itemTax"))
            return QString::number(i.itemTax.size());
    }
    if (record == QLatin1String("deal")) {
        const OrderDealModel d = OrderDealModel::fromMap(map);
        if (field == QLatin1String("orderDealQty"))
            return QString::number(d.orderDealQty);
        if (field == QLatin1String("orderDealId"))
            return QString::number(d.orderDealId);
        if (field == QLatin1String("totalTaxPrice"))
            return d.totalTaxPrice;
    }
    if (record == QLatin1String("dealItem")) {
        const OrderDealItemModel d = OrderDealItemModel::fromMap(map);
        return field == QLatin1String("groupNo") ? QString::number(d.groupNo) : num(d.orderItemPrice);
    }
    // Gives the number of items and then the number of deals, so "0/0" is a kot with neither.
    if (record == QLatin1String("kot")) {
        const OrderKotModel k = OrderKotModel::fromMap(map);
        return QString::number(k.itemList.size()) + QLatin1Char('/') + QString::number(k.deals.size());
    }
    // Gives id, amount and method in one text. "4/12.5/" ends in a slash because the method is
    // empty.
    if (record == QLatin1String("split")) {
        const SplitPaymentModel s = SplitPaymentModel::fromMap(map);
        return QString::number(s.paymentId) + QLatin1Char('/') + num(s.amount) + QLatin1Char('/') + s.paymentMethod;
    }
    if (record == QLatin1String("past")) {
        const PastOrderObjectModel p = PastOrderObjectModel::fromMap(map);
        return field == QLatin1String("seatNo") ? QString::number(p.seatNo) : num(p.deliveryCharges);
    }
    // qFatal ends the program, which is why no return value follows.
    qFatal("unknown probe");
}

// Fills the fields that merging and the upload body depend on, with both quantities equal and both
// subtotals at price times quantity: a price of 50 and a quantity of 2 give 100. The weight is a
// text, as the record stores it.
OrderItemModel line(const char *name, double price, qint64 qty, const char *weight = "", const char *unit = "")
{
    OrderItemModel l;
    l.orderItemName = QString::fromUtf8(name);
    l.orderItemPrice = price;
    l.quantity = qty;
    l.orderItemQty = qty;
    l.subTotal = price * double(qty);
    l.itemCartSubTotal = l.subTotal;
    l.weight = QString::fromUtf8(weight);
    l.unit = QString::fromUtf8(unit);
    return l;
}

}   // namespace

class TstOrderMapForms : public QObject {
    Q_OBJECT

private slots:
    // Loading the preferences is a coroutine, and waitFor blocks until it is done, so they are
    // ready before the first test runs.
    void initTestCase() { QCoro::waitFor(AppPref::init()); }

    // Pins the names and the order of the keys at three levels: the order, its header and its
    // first kot. Spellings such as cutomer_details_map and splitByPersomAmt are part of the form,
    // so changing them in the writer alone would break reading.
    void activeOrderKeys()
    {
        const Json map = ordertest::sampleOrder().toMap();
        QCOMPARE(keysOf(map), QStringList({"orderId", "shopId", "kotId", "splitOrderId", "captainName", "captainUserId",
                                           "order_total_amount", "isSplit", "isOnlineOrder", "isOrderSettled",
                                           "cutomer_details_map", "order_tax_list", "kot_list", "order_details_map",
                                           "split_payment_details", "splitByPersomAmt", "is_bill_printed"}));
        QCOMPARE(keysOf(map["order_details_map"]), QStringList({"shop_id",
                                                                "currency",
                                                                "decimal_point",
                                                                "delivery_method",
                                                                "delivery_method_id",
                                                                "payment_method",
                                                                "payment_method_id",
                                                                "card_authorization_code",
                                                                "paid_amount",
                                                                "online_order_id",
                                                                "service_charge",
                                                                "subtotal_amount",
                                                                "total_amount",
                                                                "extra_charge_label",
                                                                "payment_charges",
                                                                "promo_code",
                                                                "couponcode",
                                                                "online_discounted_amount",
                                                                "discounted_amount",
                                                                "delivery_charges",
                                                                "driver_id",
                                                                "food_shop_address_id",
                                                                "device_id",
                                                                "device_token",
                                                                "device_type",
                                                                "table_no",
                                                                "floor_name",
                                                                "section_name",
                                                                "child_name",
                                                                "no_of_person",
                                                                "custom_menu_id",
                                                                "trans_status",
                                                                "delivery_datetime",
                                                                "order_menu_type",
                                                                "order_status_time",
                                                                "order_person_name",
                                                                "driver_name",
                                                                "seat_no",
                                                                "offer_id",
                                                                "offer_user_id"}));
        QCOMPARE(keysOf(map["kot_list"][0]),
                 QStringList({"kot_id", "status", "order_notes", "item_list", "deals", "kot_date_time"}));
        // Reals keep their fraction in the JSON text.
        QVERIFY(jsonutil::dump(map).contains(QLatin1String("\"order_total_amount\":12.5")));
        // A zero must be written as 0.0 and not as 0. Readers tell the two kinds apart: an integer
        // field given 3.0 falls back to its default.
        QVERIFY(jsonutil::dump(map).contains(QLatin1String("\"paid_amount\":0.0")));
    }

    void roundTripThroughJsonText()
    {
        // The split payments, the split by person and the number of persons are set on top of the
        // sample, so that these nested forms make the trip with values in them.
        ActiveOrderModel order = ordertest::sampleOrder();
        order.splitPaymentDetails = {SplitPaymentModel{50, 3, QStringLiteral("Card")}};
        order.splitByPersonAmount = {SplitPersonAmountModel{QStringLiteral("Bo"), 6.25}};
        order.orderDetails.noOfPerson = 4;
        // The map goes through text and back, not straight into fromMap, so a number that changed
        // its kind or lost digits on the way would show.
        const std::optional<Json> travelled = jsonutil::parse(jsonutil::dump(order.toMap()));
        // Checked first, because the parse gives an empty optional on failure and the next line
        // dereferences it.
        QVERIFY(travelled);
        QVERIFY(ActiveOrderModel::fromMap(*travelled) == order);
    }

    // An empty map is accepted by each record read here and gives usable defaults. These are fixed
    // values that other parts of the forms rely on, so a changed default shows up here first.
    void emptyMapDefaults()
    {
        const ActiveOrderModel order = ActiveOrderModel::fromMap(Json::object());
        QVERIFY(order.orderId.isEmpty() && order.kotList.isEmpty() && order.taxList.isEmpty());
        QCOMPARE(order.orderTotalAmount, 0.0);
        QVERIFY(order.customerDetails == OrderCustomerModel());
        QCOMPARE(order.customerDetails.userId, QStringLiteral("1234"));
        // Without a header in the map the order keeps a default header, whose status is "1".
        // Reading a header from an empty map gives "0" instead, as checked just below, so an
        // absent header and an empty one differ.
        QCOMPARE(order.orderDetails.transStatus, QStringLiteral("1"));

        const OrderDetailsModel header = OrderDetailsModel::fromMap(Json::object());
        QCOMPARE(header.transStatus, QStringLiteral("0"));
        QCOMPARE(header.deliveryMethodId, 1);
        QCOMPARE(header.paymentMethodId, 111);
        QCOMPARE(header.deviceToken, QStringLiteral("12345"));
        QCOMPARE(header.orderMenuType, QStringLiteral("POS"));
        QCOMPARE(header.orderStatusTime, QStringLiteral("now"));
        QCOMPARE(header.customMenuId, QStringLiteral("0"));

        const OrderDealModel deal = OrderDealModel::fromMap(Json::object());
        QCOMPARE(deal.orderDealQty, 1);
        QCOMPARE(deal.minDealQty, 1);
        // Both prices are texts, and their defaults are written differently: "0" here and "0.00"
        // for the tax. The upload body repeats them as they stand.
        QCOMPARE(deal.orderTotalDealPrice, QStringLiteral("0"));
        QCOMPARE(deal.totalTaxPrice, QStringLiteral("0.00"));
        QVERIFY(OrderItemModel::fromMap(Json::object()) == OrderItemModel());
        const OrderKotModel kot = OrderKotModel::fromMap(Json::object());
        QCOMPARE(kot.kotStatus, QStringLiteral("Cooking"));
        // The absent time is filled in with something, and the test asks no more than that it
        // isn't empty.
        QVERIFY(!kot.kotDateTime.isEmpty());
    }

    // The table draws the line between values that are forgiven and maps that are refused. A bad
    // scalar mostly becomes the field's own default, while a list or nested map of the wrong kind
    // mostly throws. The exceptions matter most: the order's total refuses a text although
    // paid_amount takes one, and an item_list holding a text counts as empty although a text under
    // deals throws.
    void leniency_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("expected");   // "throws" for a malformed map

        // One case a line: the field probed, the map it reads, and what it gives.
        struct Case {
            const char *name, *probe, *map, *expected;
        };
        // Defaults differ by field: an unreadable no_of_person gives 0, but an unreadable
        // delivery_method_id or group_no gives 1. Null and an empty text aren't the same either:
        // total_tax_price keeps "" but turns null into "0.00". Flags take the exact text "true",
        // while "True" and the number 1 are false.
        const Case cases[] = {
            // Numbers given as text, and text that is no number.
            {"real as text", "header.paidAmount", R"({"paid_amount":"12.50"})", "12.5"},
            {"real as integer", "header.paidAmount", R"({"paid_amount":12})", "12"},
            {"real unreadable", "header.paidAmount", R"({"paid_amount":"abc"})", "0"},
            {"integer as text", "header.noOfPerson", R"({"no_of_person":"3"})", "3"},
            {"item tax amount text", "itemTax.taxAmount", R"({"taxamount":"12.5"})", "12.5"},
            {"split id as text", "split.id", R"({"amount":"12.5","payment_details":{"id":"4"}})", "4/12.5/"},
            {"past seat as text", "past.seatNo", R"({"seat_no":"3"})", "3"},
            {"past delivery text", "past.deliveryCharges", R"({"delivery_charges":"12.5"})", "12.5"},
            // Reals where integers are expected give the fallback.
            {"integer given 3.0", "header.noOfPerson", R"({"no_of_person":3.0})", "0"},
            {"integer given '3.0'", "header.noOfPerson", R"({"no_of_person":"3.0"})", "0"},
            {"id given 2.0", "header.deliveryMethodId", R"({"delivery_method_id":2.0})", "1"},
            {"group_no '2.0'", "dealItem.groupNo", R"({"group_no":"2.0"})", "1"},
            {"past seat 3.0", "past.seatNo", R"({"seat_no":3.0})", "0"},
            {"deal qty letters", "deal.orderDealQty", R"({"order_deal_qty":"ab"})", "1"},
            {"deal id letters", "deal.orderDealId", R"({"order_dealid":"ab"})", "0"},
            // Texts given as numbers.
            {"mobile as number", "order.userMobile", R"({"cutomer_details_map":{"user_mobile":5551234}})", "5551234"},
            {"tax type as number", "itemTax.taxType", R"({"tax_type":0})", "0"},
            {"table as real", "header.tableNo", R"({"table_no":4.0})", "4.0"},
            // Absent keys and null.
            {"absent method id", "header.deliveryMethodId", "{}", "1"},
            {"null real", "header.paidAmount", R"({"paid_amount":null})", "0"},
            {"null total", "order.total", R"({"order_total_amount":null})", "0"},
            {"empty tax price stays", "deal.totalTaxPrice", R"({"total_tax_price":""})", ""},
            {"null tax price", "deal.totalTaxPrice", R"({"total_tax_price":null})", "0.00"},
            {"other keys ignored", "dealTax.type", R"({"tax_type":"1","taxpercentage":5})", "0/0"},
            {"deal item misspelt price", "dealItem.price", R"({"order_item_price":3})", "0"},
            {"captain fallback", "order.captainName", R"({"captain_name":"Bo"})", "Bo"},
            {"captain wins", "order.captainName", R"({"captainName":"Al","captain_name":"Bo"})", "Al"},
            // Flags.
            {"flag text true", "order.isSplit", R"({"isSplit":"true"})", "true"},
            {"flag True", "order.isSplit", R"({"isSplit":"True"})", "false"},
            {"flag 1", "order.isSplit", R"({"isSplit":1})", "false"},
            // Lists and nested maps.
            {"null list", "order.kots", R"({"kot_list":null})", "0"},
            {"list key holding text", "order.kots", R"({"kot_list":"abc"})", "throws"},
            {"element not a map", "order.taxes", R"({"order_tax_list":[1]})", "throws"},
            {"item tax holding text", "item.itemTax", R"({"item_tax":"x"})", "throws"},
            {"header not a map", "order.kots", R"({"order_details_map":[]})", "throws"},
            {"payment details text", "split.id", R"({"payment_details":"x"})", "throws"},
            {"total as text", "order.total", R"({"order_total_amount":"12"})", "throws"},
            {"kot deals text", "kot.counts", R"({"deals":"x"})", "throws"},
            {"kot items text", "kot.counts", R"({"item_list":"x"})", "0/0"},
            {"kot item not a map", "kot.counts", R"({"item_list":[3]})", "throws"},
        };
        // The case name becomes the row name, so a failure names the rule that broke.
        for (const Case &c : cases)
            QTest::newRow(c.name) << c.probe << c.map << c.expected;
    }

    void leniency()
    {
        QFETCH(QString, probe);
        QFETCH(QString, map);
        QFETCH(QString, expected);
        // Parsed outside the check for exceptions, so that a slip in a table literal isn't taken
        // for the expected refusal.
        const Json input = Json::parse(map.toStdString());
        if (expected == QLatin1String("throws")) {
            // The fetched column is also called probe and hides the function, which is why the
            // call needs the leading colons.
            QVERIFY_THROWS_EXCEPTION(textform::MapFormError, ::probe(probe, input));
            return;
        }
        QCOMPARE(::probe(probe, input), expected);
    }

    // Merged weighed lines report the weight of all of them.
    void aggregate()
    {
        // The two Rice lines differ in quantity and weight only, and the two Tea lines in price
        // only. That shows which differences keep lines apart: the result is Rice, Tea at 2 and
        // Tea at 2.5, in the order they first appear.
        const QList<OrderItemModel> merged = OrderItemModel::aggregate(
            {line("Rice", 4, 1, "0.5", "kg"), line("Tea", 2, 1), line("Rice", 4, 2, "0.25", "kg"), line("Tea", 2.5, 1)},
            false);
        QCOMPARE(merged.size(), 3);
        QCOMPARE(merged[0].orderItemName, QStringLiteral("Rice"));
        // Quantities 1 and 2 add up to 3, and subtotals 4 and 8 to 12.
        QCOMPARE(merged[0].quantity, 3);
        QCOMPARE(merged[0].orderItemQty, 3);
        QCOMPARE(merged[0].subTotal, 12.0);
        QCOMPARE(merged[0].itemCartSubTotal, 12.0);
        // The weights are added as they stand, 0.5 + 0.25. Multiplying by quantity first would
        // give 1.0.
        QCOMPARE(merged[0].weight, QStringLiteral("0.75"));
        QCOMPARE(merged[1].orderItemPrice, 2.0);
        QCOMPARE(merged[2].orderItemPrice, 2.5);

        OrderItemModel noted = line("Tea", 2, 1);
        noted.itemNotes = QStringLiteral("hot");
        // Notes don't keep lines apart: the tea marked "hot" and the plain one still become a
        // single line.
        QCOMPARE(OrderItemModel::aggregate({line("Tea", 2, 1), noted}, false).size(), 1);
        // With true, even equal lines stay separate.
        QCOMPARE(OrderItemModel::aggregate({line("Tea", 2, 1), line("Tea", 2, 1)}, true).size(), 2);
    }

    void formattedTexts()
    {
        OrderItemModel item;
        item.preferenceNames = QStringLiteral("Spice : hot, Side,");
        // The text is split at commas, and each part at its colon, with blanks trimmed: "Spice :
        // hot" becomes "Spice: hot". A part without a colon gets an empty value, and the empty
        // part after the last comma still gives ": ".
        QCOMPARE(item.formattedPreferences(), QStringList({"Spice: hot", "Side: ", ": "}));
        // An item without customizations gives an empty list, not a list with one blank entry.
        QVERIFY(item.formattedCustomizations().isEmpty());
    }

    // A cart becomes an order with a single kot marked DRAFT. Customer fields that the cart leaves
    // out come from the defaults, so the name is "Guest".
    void draftFromCart()
    {
        ActiveOrderModel::CartValues cart;
        cart.items = {line("Tea", 2, 1)};
        cart.orderType = QStringLiteral("Dine In");
        cart.orderTypeId = 2;
        cart.total = 2;
        cart.shopId = QStringLiteral("S1");
        const ActiveOrderModel draft = ActiveOrderModel::fromCart(cart);
        QCOMPARE(draft.kotList.size(), 1);
        QCOMPARE(draft.kotList[0].kotId, QStringLiteral("DRAFT"));
        QCOMPARE(draft.kotList[0].kotStatus, QStringLiteral("Cooking"));
        QCOMPARE(draft.customerDetails.userName, QStringLiteral("Guest"));
        // The cart's total goes into the header only. The order's own total stays 0, so code that
        // shows a draft has to read the header.
        QCOMPARE(draft.orderTotalAmount, 0.0);
        QCOMPARE(draft.orderDetails.totalAmount, 2.0);
        QCOMPARE(draft.orderDetails.transStatus, QStringLiteral("1"));
    }

    void copies()
    {
        const ActiveOrderModel order = ordertest::sampleOrder();
        ActiveOrderModel::Changes changes;
        // Only fields set in the changes are replaced, and an empty set of changes gives an equal
        // order.
        changes.isBillPrinted = true;
        const ActiveOrderModel printed = order.copyWith(changes);
        QVERIFY(printed.isBillPrinted);
        QVERIFY(printed.copyWith({}) == printed);
        // An argument of nullopt keeps the present value, so only the status changes and the kot's
        // time stays as it was.
        const OrderKotModel kot = order.kotList[0].copyWith(std::nullopt, QStringLiteral("Served"));
        QCOMPARE(kot.kotStatus, QStringLiteral("Served"));
        QCOMPARE(kot.kotDateTime, order.kotList[0].kotDateTime);
        QVERIFY(kot.itemList == order.kotList[0].itemList);
        // Equal lists would normally share their data in Qt. The copy is expected to have storage
        // of its own, so this check fails if copyWith merely assigns the list.
        QVERIFY(!kot.itemList.isSharedWith(order.kotList[0].itemList));
    }

    // Type "1" is labelled as included, and "0" and "2" as excluded. The rate normally has two
    // decimals, so 5 becomes 5.00%.
    void taxLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("label");
        QTest::newRow("included") << "VAT"
                                  << "1" << 5.0 << ""
                                  << ""
                                  << "VAT (5.00% Included)";
        QTest::newRow("type 2") << "Service"
                                << "2" << 12.5 << ""
                                << ""
                                << "Service (12.50% Excluded)";
        // A name that already says "Included" is left alone, so the label doesn't say it twice.
        QTest::newRow("says so") << "VAT Included"
                                 << "1" << 5.0 << ""
                                 << ""
                                 << "VAT Included";
        // The Polish wording drops needless decimals, giving 23% rather than 23.00%. The country
        // is matched loosely: blanks around it are ignored, and both "Polska" and "poland" count.
        QTest::newRow("polish") << "VAT"
                                << "1" << 23.0 << "polish"
                                << " Polska "
                                << "VAT (w tym 23%)";
        QTest::newRow("polish 8.5") << "VAT"
                                    << "1" << 8.5 << "polish"
                                    << "poland"
                                    << "VAT (w tym 8.5%)";
        // The script must be exactly "polish" in lower case. With a capital the ordinary label is
        // used, even though the country fits.
        QTest::newRow("Polish capital") << "VAT"
                                        << "1" << 23.0 << "Polish"
                                        << "poland"
                                        << "VAT (23.00% Included)";
        // The Polish wording is for included taxes only; an excluded tax keeps the ordinary label.
        QTest::newRow("polish excluded") << "VAT"
                                         << "0" << 23.0 << "polish"
                                         << "poland"
                                         << "VAT (23.00% Excluded)";
    }

    void taxLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(double, rate);
        QFETCH(QString, script);
        QFETCH(QString, country);
        QFETCH(QString, label);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((OrderTaxModel{name, 0, type, rate}.displayName(script, country)), label);
    }

    void serverDates_data()
    {
        QTest::addColumn<QString>("value");
        // Since -1 marks the current time, a row can't use that very millisecond as an expected
        // date.
        QTest::addColumn<qint64>("ms");   // -1: the current time
        QTest::newRow("plain") << R"("/Date(1700000000000)/")" << qint64(1700000000000);
        // The number already counts milliseconds from the epoch in UTC, so the offset after it is
        // read past and doesn't shift the result.
        QTest::newRow("with offset") << R"("/Date(1700000000000+0530)/")" << qint64(1700000000000);
        // The first minus belongs to the number and the second starts the offset. Cutting the text
        // at the first sign would lose the value.
        QTest::newRow("negative offset") << R"("/Date(-1000-0100)/")" << qint64(-1000);
        QTest::newRow("in a map") << R"({"Value":"/Date(0)/"})" << qint64(0);
        // This names the same instant as the first row, but only the /Date(...)/ form is
        // understood, so the current time is given instead.
        QTest::newRow("iso text") << R"("2023-11-14T22:13:20Z")" << qint64(-1);
        QTest::newRow("null") << "null" << qint64(-1);
        QTest::newRow("letters") << R"("/Date(12a)/")" << qint64(-1);
    }

    void serverDates()
    {
        QFETCH(QString, value);
        QFETCH(qint64, ms);
        // The fallback can't be compared exactly, so the clock is read before and after the call
        // and the result must lie between the two.
        const QDateTime before = appclock::now();
        const QDateTime got = PastOrderModel::parseMicrosoftDate(Json::parse(value.toStdString()));
        // The result is in local time in both cases, whether the date was read or replaced by the
        // current time.
        QCOMPARE(got.timeSpec(), Qt::LocalTime);
        if (ms != -1) {
            QCOMPARE(got.toMSecsSinceEpoch(), ms);
            return;
        }
        QVERIFY(got >= before && got <= appclock::now());
    }

    void pastOrderRows()
    {
        // The order object is a text that isn't JSON. One damaged object must not lose the whole
        // row, so it reads like an empty map while the ids and the status are kept.
        const Json row = parse(R"({"order_object":"not json","trans_date":"/Date(0)/","pos_order_id":"P1",)"
                               R"("order_id":"O1","order_status":"Refunded"})");
        const PastOrderModel past = PastOrderModel::fromMap(row);
        // The row has no sync flag, and an order read this way counts as synced.
        QVERIFY(past.isSync);
        QCOMPARE(past.posOrderId, QStringLiteral("P1"));
        QCOMPARE(past.orderStatus, QStringLiteral("Refunded"));
        QVERIFY(past.orderObject == PastOrderObjectModel::fromMap(Json::object()));
        // The order id is strict: a number is refused, unlike the customer's mobile number, which
        // is turned into text.
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, PastOrderModel::fromMap(parse(R"({"order_id":5})")));
    }

    void pastOrderFromActiveOrder()
    {
        // Three kots are built from the sample's one, so the test can see how their items, deals
        // and notes are brought together.
        ActiveOrderModel order = ordertest::sampleOrder();
        OrderKotModel second = order.kotList[0];
        second.orderNotes = QStringLiteral("  no ice ");
        second.itemList[0] = second.itemList[0].copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 4);
        OrderKotModel third = second;
        third.orderNotes = QStringLiteral("extra spoon");
        order.kotList = {order.kotList[0], second, third};
        const PastOrderObjectModel object = PastOrderObjectModel::fromActiveOrder(order);
        // Items from the three kots are put in one list without merging, although they are alike.
        // Equal lines are merged only when the object is written out, as bodyMergesItems shows.
        QCOMPARE(object.items.size(), 3);
        QCOMPARE(object.deals.size(), 3);
        // Cancelled quantities aren't carried over into the past order's items.
        for (const OrderItemModel &item : object.items)
            QCOMPARE(item.cancelQuantity, 0);
        // Notes are trimmed and joined with line breaks. The first kot adds no line, so the text
        // doesn't begin with an empty one.
        QCOMPARE(object.orderNotes, QStringLiteral("no ice\nextra spoon"));
        QVERIFY(!object.extraChargeLabel);
        // The number of persons is an integer in the active order and a text here, so an unset one
        // becomes "0" rather than an empty text.
        QCOMPARE(object.noOfPerson, QStringLiteral("0"));
    }

    // The upload body, byte for byte; the round-off covers the whole bill.
    void syncBody()
    {
        OrderItemModel soup = line("Soup", 50, 2);
        // One tax of type "0" comes on top of the price and one of type "1" is already in it. On a
        // subtotal of 100, only the first adds to the bill, by 5.
        soup.itemTax = {OrderItemTaxModel{QStringLiteral("Tax5"), 0, QStringLiteral("0"), 5},
                        OrderItemTaxModel{QStringLiteral("Tax10"), 0, QStringLiteral("1"), 10}};
        OrderDealModel box;
        box.orderDealName = QStringLiteral("Box");
        // The same pair for a deal, but with fixed amounts: the 1.25 of type "0" counts towards
        // the bill, and the 0.5 of type "1" is already included.
        box.dealTaxes = {OrderDealTaxModel{QStringLiteral("1"), 1.25, QStringLiteral("0"), QStringLiteral("GST"), 5},
                         OrderDealTaxModel{QStringLiteral("2"), 0.5, QStringLiteral("1"), QStringLiteral("VAT"), 10}};
        OrderKotModel kot;
        kot.kotId = QStringLiteral("K1");
        kot.itemList = {soup};
        kot.deals = {box};
        ActiveOrderModel order;
        order.orderId = QStringLiteral("O7");
        order.captainName = QStringLiteral("Ann");
        order.kotList = {kot};
        OrderDetailsModel &h = order.orderDetails;
        h.shopId = QStringLiteral("S1");
        h.currency = QStringLiteral("EUR");
        h.decimalPoint = QStringLiteral("2");
        h.deliveryMethod = QStringLiteral("Dine In");
        h.deliveryMethodId = 2;
        h.paymentMethodId = 3;
        h.paymentMethod = QStringLiteral("Card");
        h.paymentCharges = 2;
        h.onlineDiscountAmount = 3;
        h.deliveryCharges = 10;
        h.discountedAmount = 7;
        h.tableNo = QStringLiteral("T4");
        h.orderPersonName = QStringLiteral("Ann");
        h.paidAmount = 113;
        h.subtotalAmount = 100;
        h.totalAmount = 113;
        h.noOfPerson = 2;
        h.serviceCharge = 5;
        PastOrderModel past;
        past.orderObject = PastOrderObjectModel::fromActiveOrder(order);
        // Deliberately different from the order id O7, so that the body shows which of the two is
        // used where.
        past.orderObject.posOrderId = QStringLiteral("P-local");
        // The sum is 100 for the items, 5 for Tax5, 2 payment charges, 10 delivery and 5 service,
        // less the discounts of 3 and 7. The deal's own tax isn't in it, and neither is the
        // header's total of 113 used.
        QCOMPARE(past.orderObject.getTotalAmount(), 112.0);

        const char *item =
            R"({"order_itemCategory":"","item_category_id":0,"order_item_price_weight":0.0,"item_shop_id":"",)"
            R"("order_item_price":50.0,"order_item_cust_price":0.0,"subTotal":100.0,"itemCartSubTotal":100.0,)"
            R"("unit":"","weight":"","order_item_qty":2,"order_itemid":0,"order_itemname":"Soup","order_size":"",)"
            R"("item_notes":"","item_status":0,"quantity":2,"cancel_quantity":0,"order_item_subtype_id":"",)"
            R"("custom_ids":[],"custom_desc":[],"customization_details":"","preference_names":"","shop_id":"",)"
            R"("item_tax":[{"taxname":"Tax5","taxamount":0.0,"tax_type":"0","taxpercentage":5.0},)"
            R"({"taxname":"Tax10","taxamount":0.0,"tax_type":"1","taxpercentage":10.0}]})";
        const char *deal =
            R"({"applyDiscount":0,"deal_item_string":"","deal_taxes":[{"taxId":"1","taxamount":1.25,"taxType":"0",)"
            R"("taxname":"GST","tax_percentage":5.0},{"taxId":"2","taxamount":0.5,"taxType":"1","taxname":"VAT",)"
            R"("tax_percentage":10.0}],"min_deal_qty":1,"order_deal_discount_amount":"",)"
            R"("order_deal_discount_percent":"","order_deal_price":0.0,"order_deal_qty":1,"order_dealdesc":"",)"
            R"("order_dealid":0,"order_dealname":"Box","order_total_deal_price":"0","total_tax_price":"0.00",)"
            R"("with_customize_price":0.0,"subTotal":0.0,"items":[],"kot_no":"","cancel_quantity":0})";
        // Builds the part that the body and the stored order object have in common, with the deal,
        // the item and the id filled in. The closing brace is left out because the body goes on
        // with more keys. Passing the three texts to one arg call fills them in a single pass, so
        // a percent sign in one of them couldn't be taken for a place marker.
        auto object = [&](const char *posOrderId) {
            return QStringLiteral(
                       R"({"currency":"EUR","decimal_point":"2","delivery_method":"Dine In","delivery_method_id":2,)"
                       R"("payment_method_id":3,"custom_menu_id":"0","device_id":"12345","driver_id":"",)"
                       R"("device_token":"12345","device_type":"0","deals":[%1],"payment_charges":2.0,)"
                       R"("online_discounted_amount":3.0,"promo_code":"","couponcode":"","extra_charge_label":null,)"
                       R"("payment_method":"Card","split_payment_details":[],"delivery_charges":10.0,"shop_id":"S1",)"
                       R"("food_shop_address_id":"","discounted_amount":7.0,"table_no":"T4","seat_no":0,)"
                       R"("trans_status":"1","delivery_datetime":"","order_menu_type":"POS","order_status_time":"now",)"
                       R"("order_person_name":"Ann","card_authorization_code":"","paid_amount":113.0,)"
                       R"("subtotal_amount":100.0,"total_amount":105.0,"final_total_amount":113.0,"items":[%2],)"
                       R"("taxes":[],"splitByPersomAmt":[],"user_name":"Guest","user_id":"1234","user_mobile":"",)"
                       R"("user_country_code":"","user_email":"","user_type":"G","user_address":"",)"
                       R"("whatsapp_number":"","whatsapp_country_code":"","car_number":"","order_id":"O7",)"
                       R"("captain_name":"Ann","no_of_person":"2","floor_name":"","section_name":"","child_name":"",)"
                       R"("service_charge":5.0,"online_order_id":"","pos_order_id":"%3","order_notes":"",)"
                       R"("driver_name":"","offer_id":0,"offer_user_id":0)")
                .arg(QString::fromUtf8(deal), QString::fromUtf8(item), QString::fromUtf8(posOrderId));
        };
        // The order travels a second time as JSON text inside a JSON string, so its quotes have to
        // be escaped. Nothing else needs it, since the expected text holds no backslashes or
        // control characters.
        QString quoted = object("P-local") + QLatin1Char('}');
        quoted.replace(QLatin1String("\""), QLatin1String("\\\""));
        // The outer object carries the order id O7 as its pos_order_id, while the nested copy
        // keeps P-local. The round-off follows from the bill: 112 plus the deal tax of 1.25 is
        // 113.25, the nearest whole amount is 113, and the difference is -0.25.
        const QString expected = object("O7") + QStringLiteral(R"(,"pos_user_name":"Ann","pos_order_object":")")
                                 + quoted + QStringLiteral(R"(","small_id":"T2","round_off_amount":-0.25})");

        PastOrderModel::SyncContext context;
        context.roundOff = RoundOffRule{true, 6, QStringLiteral("±")};   // whole units, to the nearest
        context.userName = QStringLiteral("Ann");
        context.smallId = QStringLiteral("T2");
        const QString body = jsonutil::dump(past.toSyncPosOrderBody(context));
        // Both texts are printed whole and one under the other, because they are too long to find
        // the difference in the comparison's own report.
        if (body != expected) {
            qWarning().noquote() << "got     " << body;
            qWarning().noquote() << "expected" << expected;
        }
        QCOMPARE(body, expected);

        // With rounding switched off the key stays in the body with a value of 0.0. It must still
        // be a real number, as a plain 0 would change the kind that the receiver gets.
        context.roundOff.enabled = false;
        QCOMPARE(past.toSyncPosOrderBody(context)["round_off_amount"].get<double>(), 0.0);
        QVERIFY(past.toSyncPosOrderBody(context)["round_off_amount"].is_number_float());
        // Without a user name the key is sent as null rather than left out, so the set of keys
        // doesn't depend on the context.
        context.userName.reset();
        QVERIFY(past.toSyncPosOrderBody(context)["pos_user_name"].is_null());
    }

    // Equal lines merge in the body unless the shop keeps quantities apart.
    void bodyMergesItems()
    {
        PastOrderObjectModel object;
        object.items = {line("Tea", 2, 1), line("Tea", 2, 1)};
        // The expected size is written as std::size_t because QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(object.toJson(false)["items"].size(), std::size_t(1));
        // The merged line stands for both, so its quantity is 1 + 1.
        QCOMPARE(object.toJson(false)["items"][0]["quantity"].get<int>(), 2);
        QCOMPARE(object.toJson(true)["items"].size(), std::size_t(2));
        // Merging works on a copy made for the body. The object keeps its two lines, so writing it
        // once doesn't change what a later call with the other setting gives.
        QCOMPARE(object.items.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstOrderMapForms)
#include "tst_order_map_forms.moc"
