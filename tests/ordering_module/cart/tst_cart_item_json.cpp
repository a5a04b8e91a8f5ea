// The cart line's JSON form: the interchange format into the order line and
// the customer display.

#include "ordering_module/cart/cart_item_model.h"

#include "core/utils/text_form.h"
#include "local_database_source/models/order_item_model.h"

#include <QTest>

namespace {

// Every key in its fixed order; reals keep their fraction, counts do not.
const char kLineFixture[] =
    "{\"order_itemCategory\":\"7\",\"item_category_id\":7,\"order_item_price_weight\":0.0,"
    "\"item_shop_id\":\"12\",\"order_item_price\":12.0,\"order_item_cust_price\":0.0,"
    "\"subTotal\":24.0,\"itemCartSubTotal\":24.0,\"unit\":\"\",\"weight\":\"250g\","
    "\"order_item_qty\":2,\"order_itemid\":501,\"order_itemname\":\"Masala Dosa\","
    "\"order_size\":\"Large\",\"order_size_price\":2.5,\"item_notes\":\"no onion\","
    "\"item_status\":1,\"quantity\":2,\"cancel_quantity\":0,\"order_item_subtype_id\":\"33\","
    "\"custom_ids\":[{\"custom_cat_id\":\"4\",\"item_cust_category\":\"Extras\",\"custom_item_id\":\"9\","
    "\"item_cust_values\":\"Cheese\"}],"
    "\"custom_desc\":[{\"item_cust_category\":\"Extras\",\"item_cust_values\":\"Cheese (1.50)\"}],"
    "\"customization_details\":\"Extras:Cheese\",\"preference_names\":\"Spice:Mild\",\"shop_id\":\"12\","
    "\"item_tax\":[{\"taxname\":\"VAT\",\"taxamount\":1.2,\"tax_type\":\"0\",\"taxpercentage\":5.0}]}";

// Holds the same line as the JSON text above, so the two have to be changed together. Members left
// unset here rely on their defaults matching that text, for example cancel_quantity 0, unit "" and
// order_item_cust_price 0.0.
CartItemModel fixtureLine()
{
    CartItemModel c;
    c.orderItemCategory = QStringLiteral("7");
    c.itemCategoryId = 7;
    c.itemShopId = QStringLiteral("12");
    c.orderItemPrice = 12;
    c.subTotal = 24;
    c.itemCartSubTotal = 24;
    c.weight = QStringLiteral("250g");
    c.orderItemQty = 2;
    c.orderItemId = 501;
    c.orderItemName = QStringLiteral("Masala Dosa");
    c.orderSize = QStringLiteral("Large");
    c.orderSizePrice = 2.5;
    c.itemNotes = QStringLiteral("no onion");
    c.itemStatus = 1;
    c.quantity = 2;
    c.orderItemSubtypeId = QStringLiteral("33");
    // Filled by position in the order of the JSON keys: category id, category name, item id,
    // value. All four are strings, so a swapped pair would still compile and show up only in the
    // comparisons.
    c.customIds = {{QStringLiteral("4"), QStringLiteral("Extras"), QStringLiteral("9"), QStringLiteral("Cheese")}};
    c.customDesc = {{QStringLiteral("Extras"), QStringLiteral("Cheese (1.50)")}};
    c.customizationDetails = QStringLiteral("Extras:Cheese");
    c.preferenceNames = QStringLiteral("Spice:Mild");
    c.shopId = QStringLiteral("12");
    // Name, amount, type, percentage: 1.2 is 5 percent of the 24.0 subtotal.
    c.itemTax = {{QStringLiteral("VAT"), 1.2, QStringLiteral("0"), 5}};
    return c;
}

orders::Json parsed(const char *text)
{
    return orders::Json::parse(text);
}

}   // namespace

class TestCartItemJson : public QObject {
    Q_OBJECT

private slots:
    void writesTheFixture();
    void readsTheFixture();
    void orderLineReadsTheCartForm();
    void fromCartItemMatchesTheForm();
    void copyWithKeepsTheRest();
    void reads_data();
    void reads();
    void mistypedKeysFail_data();
    void mistypedKeysFail();
};

void TestCartItemJson::writesTheFixture()
{
    QCOMPARE(jsonutil::dump(fixtureLine().toJson()), QString::fromLatin1(kLineFixture));
}

void TestCartItemJson::readsTheFixture()
{
    QCOMPARE(CartItemModel::fromJson(parsed(kLineFixture)), fixtureLine());
}

// Feeds the cart's text straight to the order line, so a key renamed on one side only fails here.
void TestCartItemJson::orderLineReadsTheCartForm()
{
    const orders::OrderItemModel line = orders::OrderItemModel::fromMap(parsed(kLineFixture));
    QCOMPARE(line.orderItemName, QStringLiteral("Masala Dosa"));
    QCOMPARE(line.orderSize, QStringLiteral("Large"));
    QCOMPARE(line.itemCartSubTotal, 24.0);
    QCOMPARE(line.customDesc, fixtureLine().customDesc);
    QCOMPARE(line.itemTax, fixtureLine().itemTax);
    // The order line has no size price; its map form is the cart form without it.
    orders::Json withoutSizePrice = parsed(kLineFixture);
    // The comparison below is on text, so the remaining keys have to keep their order after the
    // erase.
    withoutSizePrice.erase("order_size_price");
    QCOMPARE(jsonutil::dump(line.toMap()), jsonutil::dump(withoutSizePrice));
}

void TestCartItemJson::fromCartItemMatchesTheForm()
{
    // Field by field gives what reading the cart form does; the size price stays behind.
    const CartItemModel cart = fixtureLine();
    // A member carried over by only one of the two paths makes the sides differ, provided the
    // fixture gives it a value other than its default.
    QCOMPARE(orders::OrderItemModel::fromCartItem(cart), orders::OrderItemModel::fromMap(cart.toJson()));
}

void TestCartItemJson::copyWithKeepsTheRest()
{
    const CartItemModel line = fixtureLine();
    CartItemModel::Changes changes;
    changes.quantity = 5;
    // A null string placed in the changes still counts as a change: it clears the note instead of
    // keeping "no onion".
    changes.itemNotes = QString();
    const CartItemModel copy = line.copyWith(changes);
    QCOMPARE(copy.quantity, qint64(5));
    QVERIFY(copy.itemNotes.isEmpty());
    CartItemModel expected = line;
    expected.quantity = 5;
    expected.itemNotes.clear();
    QCOMPARE(copy, expected);
    // With nothing set in the changes, the copy equals its source.
    QCOMPARE(line.copyWith({}), line);
}

void TestCartItemJson::reads_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<double>("sizePrice");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("taxes");

    QTest::newRow("empty object") << "{}" << qint64(0) << 0.0 << "" << 0;
    // An explicit null reads like a missing key, giving zero, empty text or an empty list.
    QTest::newRow("nulls") << "{\"quantity\":null,\"order_size_price\":null,\"order_itemname\":null,\"item_tax\":null}"
                           << qint64(0) << 0.0 << "" << 0;
    QTest::newRow("only a name") << "{\"order_itemname\":\"Tea\"}" << qint64(0) << 0.0 << "Tea" << 0;
    // Numbers cross over between the two kinds: 2.0 becomes the count 2, and the integer 4 becomes
    // the real 4.0.
    QTest::newRow("any number for a count")
        << "{\"quantity\":2.0,\"order_size_price\":4}" << qint64(2) << 4.0 << "" << 0;
    // The empty object still counts as a tax, hence two entries.
    QTest::newRow("tax list") << "{\"item_tax\":[{\"taxname\":\"VAT\"},{}]}" << qint64(0) << 0.0 << "" << 2;
}

void TestCartItemJson::reads()
{
    QFETCH(QString, json);
    const CartItemModel line = CartItemModel::fromJson(orders::Json::parse(jsonutil::toStd(json)));
    QTEST(line.quantity, "quantity");
    QTEST(line.orderSizePrice, "sizePrice");
    QTEST(line.orderItemName, "name");
    QTEST(int(line.itemTax.size()), "taxes");
    // No row sets item_status, so it has to stay 0, unlike the 1 that the fixture line carries.
    QCOMPARE(line.itemStatus, qint64(0));
}

void TestCartItemJson::mistypedKeysFail_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("count as text") << "{\"quantity\":\"3\"}";
    // Text that would convert cleanly to a number is refused as well; reading does not coerce
    // strings.
    QTest::newRow("price as text") << "{\"order_item_price\":\"12.5\"}";
    QTest::newRow("text as number") << "{\"order_itemname\":5}";
    QTest::newRow("flag for a text") << "{\"item_notes\":true}";
    QTest::newRow("list as text") << "{\"custom_ids\":\"none\"}";
    QTest::newRow("list element not a map") << "{\"item_tax\":[1]}";
    QTest::newRow("not a map") << "[]";
}

void TestCartItemJson::mistypedKeysFail()
{
    QFETCH(QString, json);
    // Each row is well-formed JSON, so the parse succeeds and the exception comes from reading the
    // form. An exception of an unrelated type fails the test.
    QVERIFY_THROWS_EXCEPTION(textform::MapFormError,
                             CartItemModel::fromJson(orders::Json::parse(jsonutil::toStd(json))));
}

// Runs with a core application only, so no display is needed. The moc include below belongs to it,
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCartItemJson)
#include "tst_cart_item_json.moc"
