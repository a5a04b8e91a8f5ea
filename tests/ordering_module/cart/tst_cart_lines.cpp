// Building cart lines from menu items: merging, weights, taxes, changes by
// position, the display rows of a line and a deal's amounts, and the lines
// as the printer takes them.

#include "ordering_module/cart/cart_deal_model.h"
#include "ordering_module/cart/repository/cart_repository.h"

#include "core/prefs/app_pref.h"
#include "print_module/controller/print_line.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using menu::MenuItemModel;

namespace {

// Builds an item in category 3 without sizes, taxes or a note. Weight and unit stay absent unless
// given, which is a different case from empty text.
MenuItemModel plainItem(int id, double price, std::optional<QString> weight = std::nullopt,
                        std::optional<QString> unit = std::nullopt)
{
    MenuItemModel item;
    item.itemId = id;
    item.itemName = QStringLiteral("Item %1").arg(id);
    item.price = price;
    item.itemCategoryId = 3;
    item.weight = std::move(weight);
    item.unit = std::move(unit);
    return item;
}

// Leaves the tax amount unset; the tests look only at the percentage and the type.
menu::MenuItemTaxModel tax(const QString &name, double percentage, const QString &type)
{
    menu::MenuItemTaxModel t;
    t.taxname = name;
    t.taxpercentage = percentage;
    t.taxType = type;
    return t;
}

}   // namespace

// The repository object is shared by the tests, but each cart is a list passed in and handed back,
// so the tests build their own. What does carry over from one test to the next is the stored
// preferences, which is why init() resets the one that changes merging.
class TestCartLines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void plainMerge_data();
    void plainMerge();
    void newLineFields();
    void configuredMerge();
    void weightScaling();
    void sizeTaxes_data();
    void sizeTaxes();
    void byIndex();
    void displayExtras_data();
    void displayExtras();
    void displayPreferences_data();
    void displayPreferences();
    void printLines();
    void dealAmounts();

private:
    // Lives as long as the test object, so the preference file stays available through every test
    // and is removed with the directory afterwards.
    QTemporaryDir m_dir;
    CartRepository m_repo;
};

// The store file has to be chosen before AppPref::init(), so that the preferences are kept in the
// temporary directory. The shop id set here is the one newLineFields() expects on its line.
void TestCartLines::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
}

// Qt Test calls this before every test function and again before every data row. Without it, the
// "separate quantities" row would leave the flag on, and later tests that expect a merge would get
// two lines.
void TestCartLines::init()
{
    QVERIFY(QCoro::waitFor(AppPref::setIsSeperateQty(false)));
}

void TestCartLines::plainMerge_data()
{
    QTest::addColumn<bool>("separate");
    QTest::addColumn<double>("secondPrice");
    QTest::addColumn<QString>("noteOnFirst");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("firstQuantity");

    // Both adds cost 10, so they become one line with quantity 2 and a subtotal of 20. In the
    // other rows the first line stays at quantity 1 and 10.
    QTest::newRow("same item merges") << false << 10.0 << QString() << 1 << 2;
    QTest::newRow("separate quantities") << true << 10.0 << QString() << 2 << 1;
    QTest::newRow("price changed") << false << 12.0 << QString() << 2 << 1;
    QTest::newRow("note on the line") << false << 10.0 << QStringLiteral("no salt") << 2 << 1;
}

void TestCartLines::plainMerge()
{
    QFETCH(bool, separate);
    QFETCH(double, secondPrice);
    QFETCH(QString, noteOnFirst);
    // Set ahead of the first insert, so both adds run under the same setting.
    QVERIFY(QCoro::waitFor(AppPref::setIsSeperateQty(separate)));

    QList<CartItemModel> lines = m_repo.insertIntoCart(plainItem(7, 10), {});
    // Puts the note on an existing line; a note that arrives with the item itself is covered by
    // newLineFields().
    if (!noteOnFirst.isEmpty())
        lines = m_repo.updateItemNote(lines, 0, noteOnFirst);
    lines = m_repo.insertIntoCart(plainItem(7, secondPrice), lines);

    QFETCH(int, lineCount);
    QFETCH(int, firstQuantity);
    QCOMPARE(lines.size(), qsizetype(lineCount));
    QCOMPARE(lines.first().quantity, qint64(firstQuantity));
    // The line carries its count twice and its total twice, and a merge has to move all four
    // together.
    QCOMPARE(lines.first().orderItemQty, qint64(firstQuantity));
    QCOMPARE(lines.first().itemCartSubTotal, 10.0 * firstQuantity);
    QCOMPARE(lines.first().subTotal, 10.0 * firstQuantity);
}

void TestCartLines::newLineFields()
{
    MenuItemModel item = plainItem(7, 10);
    item.note = QStringLiteral("well done");
    const QList<CartItemModel> lines = m_repo.insertIntoCart(item, {});
    QCOMPARE(lines.size(), qsizetype(1));
    const CartItemModel &line = lines.first();
    // Absent size and weight are written "null" on both sides of the merge.
    QCOMPARE(line.orderItemSubtypeId, QStringLiteral("null"));
    QCOMPARE(line.weight, QStringLiteral("null"));
    QCOMPARE(line.orderItemCategory, QStringLiteral("3"));
    // Both shop fields come from the stored preference, since the item carries no shop id.
    QCOMPARE(line.itemShopId, QStringLiteral("1001"));
    QCOMPARE(line.shopId, QStringLiteral("1001"));
    QCOMPARE(line.itemStatus, qint64(1));
    QCOMPARE(line.itemNotes, QStringLiteral("well done"));
    // A line created with a note never takes a later add.
    QCOMPARE(m_repo.insertIntoCart(item, lines).size(), qsizetype(2));

    // An item without a price or an id never merges.
    MenuItemModel noPrice = plainItem(8, 0);
    // An absent price is not the same as a price of 0: the line still shows 0.0, but the second
    // add below starts a new line.
    noPrice.price.reset();
    QList<CartItemModel> priceless = m_repo.insertIntoCart(noPrice, {});
    QCOMPARE(priceless.first().orderItemPrice, 0.0);
    QCOMPARE(m_repo.insertIntoCart(noPrice, priceless).size(), qsizetype(2));
}

void TestCartLines::configuredMerge()
{
    const MenuItemModel item = plainItem(9, 100);
    const QList<orders::OrderCustomDescModel> desc{{QStringLiteral("Extras"), QStringLiteral("Cheese (20.00)")}};
    // Fixes the description, size price, size name and preferences, and leaves open the three
    // values the checks below vary: details, price and size id.
    auto add = [&](const QList<CartItemModel> &lines, const QString &details, double price, const QString &sizeId) {
        return m_repo.insertIntoCartWithExtras(item, lines, desc, {}, details, price, 5, sizeId,
                                               QStringLiteral("Large"), QStringLiteral("Spice:Hot"));
    };
    QList<CartItemModel> lines = add({}, QStringLiteral("Cheese"), 125, QStringLiteral("2"));
    QCOMPARE(lines.first().orderSize, QStringLiteral("Large"));
    QCOMPARE(lines.first().orderSizePrice, 5.0);
    // The line takes the price passed in, not the item's own 100. The size price of 5 is kept
    // beside it and not added on top, which would give 130.
    QCOMPARE(lines.first().orderItemPrice, 125.0);
    QCOMPARE(lines.first().customDesc, desc);

    lines = add(lines, QStringLiteral("Cheese"), 125, QStringLiteral("2"));
    QCOMPARE(lines.size(), qsizetype(1));
    QCOMPARE(lines.first().itemCartSubTotal, 250.0);
    // The results of these three calls are not stored, so each starts from the same single merged
    // line. A size of 2 therefore means that the one changed value alone was enough to prevent the
    // merge.
    QCOMPARE(add(lines, QStringLiteral("Olives"), 125, QStringLiteral("2")).size(), qsizetype(2));
    QCOMPARE(add(lines, QStringLiteral("Cheese"), 130, QStringLiteral("2")).size(), qsizetype(2));
    QCOMPARE(add(lines, QStringLiteral("Cheese"), 125, QStringLiteral("3")).size(), qsizetype(2));
}

void TestCartLines::weightScaling()
{
    const MenuItemModel half = plainItem(11, 40, QStringLiteral("0.5"), QStringLiteral("kg"));
    QList<CartItemModel> lines = m_repo.insertIntoCart(half, {});
    // The weight grows with the quantity: 0.5 times 3 is 1.5, and the subtotal is 40 times 3, or
    // 120.
    lines = m_repo.updateQuantityByIndex(lines, 0, 3);
    QCOMPARE(lines.first().weight, QStringLiteral("1.5"));
    QCOMPARE(lines.first().itemCartSubTotal, 120.0);
    // The base weight of 1.5 / 3 is 0.5, so the same item merges.
    lines = m_repo.insertIntoCart(half, lines);
    QCOMPARE(lines.size(), qsizetype(1));
    // The merge brings the quantity to 4, and 0.5 times 4 is written as "2", without a fraction.
    QCOMPARE(lines.first().weight, QStringLiteral("2"));

    QList<CartItemModel> odd =
        m_repo.insertIntoCart(plainItem(12, 40, QStringLiteral("heavy"), QStringLiteral("kg")), {});
    // "heavy" is not a number, so once the quantity changes the scaled weight is written as "0"
    // and the original text is gone.
    odd = m_repo.incrementQuantityByIndex(odd, 0);
    QCOMPARE(odd.first().weight, QStringLiteral("0"));

    // Items sold by count keep their weight text.
    QList<CartItemModel> counted = m_repo.insertIntoCart(plainItem(13, 40, QStringLiteral("250g")), {});
    counted = m_repo.incrementQuantityByIndex(counted, 0);
    QCOMPARE(counted.first().weight, QStringLiteral("250g"));
}

void TestCartLines::sizeTaxes_data()
{
    QTest::addColumn<QString>("sizeId");
    QTest::addColumn<double>("percentage");
    QTest::newRow("chosen size") << QStringLiteral("L") << 12.0;
    // The sizes are listed as S, then L. "X" matches neither, so the 5 percent of S applies
    // instead of no tax at all.
    QTest::newRow("unknown size takes the first") << QStringLiteral("X") << 5.0;
}

void TestCartLines::sizeTaxes()
{
    QFETCH(QString, sizeId);
    QFETCH(double, percentage);
    MenuItemModel item = plainItem(20, 50);
    menu::MenuItemSizeModel s;
    s.sizeId = QStringLiteral("S");
    s.itemTaxList = QList<menu::MenuItemTaxModel>{tax(QStringLiteral("GST"), 5, QStringLiteral("1"))};
    menu::MenuItemSizeModel l;
    l.sizeId = QStringLiteral("L");
    l.itemTaxList = QList<menu::MenuItemTaxModel>{tax(QStringLiteral("GST"), 12, QStringLiteral("1"))};
    item.sizeListWidget = QList<menu::MenuItemSizeModel>{s, l};
    // The item has no tax list of its own, so the single tax on the line can only come from a
    // size.
    const QList<CartItemModel> lines =
        m_repo.insertIntoCartWithExtras(item, {}, {}, {}, QString(), 50, 0, sizeId, QString(), QString());
    QCOMPARE(lines.first().itemTax.size(), qsizetype(1));
    QCOMPARE(lines.first().itemTax.first().taxPercentage, percentage);
    QCOMPARE(lines.first().itemTax.first().taxType, QStringLiteral("1"));

    // A menu tax without a type counts as added on top.
    MenuItemModel own = plainItem(21, 50);
    menu::MenuItemTaxModel untyped;
    untyped.taxname = QStringLiteral("VAT");
    untyped.taxpercentage = 5;
    own.itemTaxList = QList<menu::MenuItemTaxModel>{untyped};
    // This goes through the plain insert, which takes the item's own tax list because no size is
    // involved.
    QCOMPARE(m_repo.insertIntoCart(own, {}).first().itemTax.first().taxType, QStringLiteral("0"));
}

void TestCartLines::byIndex()
{
    QList<CartItemModel> lines = m_repo.insertIntoCart(plainItem(1, 10), {});
    lines = m_repo.insertIntoCart(plainItem(2, 20), lines);
    const QList<CartItemModel> original = lines;

    // The list has two lines, so 2 is one past the end. A position outside the list, including a
    // negative one, gives the list back unchanged instead of failing.
    QCOMPARE(m_repo.incrementQuantityByIndex(lines, 2), original);
    QCOMPARE(m_repo.decrementQuantityByIndex(lines, -1), original);
    QCOMPARE(m_repo.updateItemNote(lines, 2, QStringLiteral("x")), original);
    QCOMPARE(m_repo.updateQuantityByIndex(lines, 5, 3), original);

    // The line has quantity 1, so taking one away removes it rather than leaving a line with 0.
    // Item 2 then moves up to position 0, so positions held from before a removal no longer fit.
    const QList<CartItemModel> decremented = m_repo.decrementQuantityByIndex(lines, 0);
    QCOMPARE(decremented.size(), qsizetype(1));
    QCOMPARE(decremented.first().orderItemId, qint64(2));
    // Setting the quantity to 0 removes the line too.
    QCOMPARE(m_repo.updateQuantityByIndex(lines, 1, 0).size(), qsizetype(1));
    // Item 2 costs 20, so a quantity of 4 gives 80.
    QCOMPARE(m_repo.updateQuantityByIndex(lines, 1, 4).at(1).itemCartSubTotal, 80.0);
    // The list given is never changed.
    QCOMPARE(lines, original);
}

void TestCartLines::displayExtras_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("price");

    // The text before the parenthesis becomes the value, with its comma dropped, and the price
    // keeps its parentheses.
    QTest::newRow("price part") << QStringLiteral("Cheese, Olives (20.00)") << QStringLiteral("Cheese Olives")
                                << QStringLiteral("(20.00)");
    // The first parenthesised part is taken as the price even when it holds no number. The value
    // ends before it, and the later "(5)" appears in neither field.
    QTest::newRow("first of two") << QStringLiteral("Large (XL) (5)") << QStringLiteral("Large")
                                  << QStringLiteral("(XL)");
    // Surrounding spaces are trimmed. An empty price column stands for a price that is absent, not
    // one that is empty text.
    QTest::newRow("no price") << QStringLiteral(" Mint ") << QStringLiteral("Mint") << QString();
}

void TestCartLines::displayExtras()
{
    QFETCH(QString, values);
    CartItemModel line;
    line.customDesc = {{QStringLiteral("Toppings"), values}};
    const QList<DisplayExtra> rows = line.getDisplayExtras();
    QCOMPARE(rows.size(), qsizetype(1));
    QCOMPARE(rows.first().label, QStringLiteral("Toppings"));
    QTEST(rows.first().value, "value");
    QFETCH(QString, price);
    // Checked before the price is read, since the optional may only be dereferenced when it holds
    // a value.
    QCOMPARE(rows.first().price.has_value(), !price.isEmpty());
    if (!price.isEmpty())
        QCOMPARE(*rows.first().price, price);
}

void TestCartLines::displayPreferences_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("rows");   // label|value per row

    // Empty text gives no rows at all, unlike the empty piece after a trailing comma in the last
    // row.
    QTest::newRow("empty") << QString() << QStringList{};
    // Commas separate the rows, and only the first colon splits label from value, so
    // "Sauce:Mint:Extra" keeps "Mint:Extra" together.
    QTest::newRow("pairs") << QStringLiteral("Spice:Hot,Sauce:Mint:Extra")
                           << QStringList{QStringLiteral("Spice|Hot"), QStringLiteral("Sauce|Mint:Extra")};
    // A piece without a colon becomes the value, under the fixed label "Preference".
    QTest::newRow("no colon") << QStringLiteral("No onion") << QStringList{QStringLiteral("Preference|No onion")};
    // The comma leaves an empty last piece, which still produces a row with that label and no
    // value.
    QTest::newRow("trailing comma") << QStringLiteral("Spice:Hot,")
                                    << QStringList{QStringLiteral("Spice|Hot"), QStringLiteral("Preference|")};
}

void TestCartLines::displayPreferences()
{
    QFETCH(QString, names);
    QFETCH(QStringList, rows);
    CartItemModel line;
    line.preferenceNames = names;
    QStringList got;
    for (const DisplayExtra &row : line.getDisplayPreferences()) {
        // Preferences share the row type with extras but do not carry a price.
        QVERIFY(!row.price);
        got << row.label + QLatin1Char('|') + row.value;
    }
    QCOMPARE(got, rows);
}

void TestCartLines::dealAmounts()
{
    CartDealModel deal;
    deal.dealPrice = 100;
    deal.quantity = 2;
    CartDealItemModel a;
    a.extraPrice = 10;
    CartDealItemModel b;
    b.extraPrice = 5;
    deal.items = {a, b};
    // The extras of the items add up: 10 + 5 = 15.
    QCOMPARE(deal.extraPrice(), 15.0);
    QCOMPARE(deal.withCustomizePrice(), 115.0);
    // The extras are charged for each deal, not once per line: (100 + 15) times 2 is 230.
    QCOMPARE(deal.subTotal(), 230.0);
    // The argument replaces the quantity and the items are kept, so 115 times 3 gives 345.
    QCOMPARE(deal.copyWith(3).subTotal(), 345.0);
}

// Follows two cart lines into the printer's own line type, one with extras and a preference and
// one with neither.
void TestCartLines::printLines()
{
    CartItemModel soup;
    soup.orderItemName = QStringLiteral("Soup");
    soup.orderSize = QStringLiteral("Large");
    soup.orderItemQty = 2;
    soup.orderItemPrice = 4.5;
    soup.subTotal = 9.0;
    soup.itemNotes = QStringLiteral("hot");
    soup.customDesc = {{QStringLiteral("Toppings"), QStringLiteral("Croutons (1.00)")}};
    soup.preferenceNames = QStringLiteral("Spice:Mild");
    CartItemModel bread;
    bread.orderItemName = QStringLiteral("Bread");
    bread.orderItemQty = 1;

    // The cart's own list goes to the printer as it is.
    const print::PrintLines printed = QList<CartItemModel>{soup, bread};
    QCOMPARE(printed.lines().size(), qsizetype(2));
    const print::PrintLine &first = printed.lines().first();
    QCOMPARE(first.name, QStringLiteral("Soup"));
    QCOMPARE(first.size, QStringLiteral("Large"));
    QCOMPARE(first.quantity, qint64(2));
    QCOMPARE(first.unitPrice, 4.5);
    QCOMPARE(first.total, 9.0);
    QCOMPARE(first.notes, QStringLiteral("hot"));
    // The description is split as for the display: "Croutons (1.00)" becomes the value "Croutons"
    // and the price "(1.00)".
    const QList<print::PrintExtra> extras{
        {QStringLiteral("Toppings"), QStringLiteral("Croutons"), QStringLiteral("(1.00)")}};
    // "Spice:Mild" is split at its colon, and the price stays absent rather than empty.
    const QList<print::PrintExtra> preferences{{QStringLiteral("Spice"), QStringLiteral("Mild"), std::nullopt}};
    QVERIFY(first.extras == extras);
    QVERIFY(first.preferences == preferences);
    // The printed lines keep the order of the cart.
    QCOMPARE(printed.lines().at(1).name, QStringLiteral("Bread"));
    QVERIFY(printed.lines().at(1).extras.isEmpty());
}

// The test functions run in the order in which their slots are declared, not the order of their
// definitions, so printLines() comes before dealAmounts().
QTEST_GUILESS_MAIN(TestCartLines)
#include "tst_cart_lines.moc"
