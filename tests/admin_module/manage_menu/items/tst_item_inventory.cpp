// The stock settings of an item or a variant: the standard-unit table and
// the conversion it fills in and locks, the stock and alert units and the
// request for each unit scope, the stock and batch checks, the quantity
// texts, stored values that survive a form left untouched, and a snapshot
// seeded back.
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "localization/app_localizations.h"

#include <QSignalSpy>
#include <QTest>

using namespace manageitem;

// QTest keeps the cells of a data table by Qt meta type, so the two structs are declared here
// before the columns of type ItemUnitModel and QList<InventoryBatch> use them. The macro
// specialises a Qt template and has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ItemUnitModel)
Q_DECLARE_METATYPE(InventoryBatch)

namespace {

// Builds a unit from UTF-8 literals. Leaving out the id gives a unit without one, which the tables
// use to show that the standard-unit lookup works from the code alone.
ItemUnitModel unit(const char *name, const char *code, std::optional<int> id = std::nullopt)
{
    return ItemUnitModel{id, QString::fromUtf8(name), QString::fromUtf8(code)};
}

const ItemUnitModel kKilogram = unit("Kilogram", "kg", 1);
const ItemUnitModel kGram = unit("Gram", "g", 2);
// The box is the unit outside the standard table. Tests pair it with the gram or the kilogram
// whenever the conversion has to stay with the typed text instead of being filled in.
const ItemUnitModel kBox = unit("Box", "bx", 3);

// Makes a batch whose dates lie at midnight local time. The batch number comes from the quantity,
// so 4 gives B-4, and two batches of the same quantity would share a number. Without an expiry
// argument the batch's expiryDate is left as the struct makes it, which the expiry rows below
// count as missing.
InventoryBatch batch(double quantity, QDate purchased, std::optional<QDate> expires = std::nullopt)
{
    InventoryBatch made;
    made.batchNumber = QStringLiteral("B-%1").arg(quantity);
    made.quantity = quantity;
    made.purchaseDate = QDateTime(purchased, QTime(0, 0));
    if (expires)
        made.expiryDate = QDateTime(*expires, QTime(0, 0));
    return made;
}

// Turns an expected message key into the text the controller returns. Rows name keys and not
// sentences, so the checks hold whatever wording the localization gives. An empty key stays an
// empty string and matches value_or(QString()) on a check that found no error.
QString keyText(const QString &key)
{
    return key.isEmpty() ? QString() : l10n::tr(key);
}

}   // namespace

// QTest runs the private slots in the order declared and calls a slot once for each row of the
// slot with the same name plus _data. The class has no fields: every test that needs a controller
// builds its own, so no state passes from one test or row to the next.
class TestItemInventory : public QObject {
    Q_OBJECT

private slots:
    void fixedFactor_data();
    void fixedFactor();
    void conversionText_data();
    void conversionText();
    void conversionUnlocksOutsideTable();
    void unitScope_data();
    void unitScope();
    void stockError_data();
    void stockError();
    void batchError_data();
    void batchError();
    void formatQuantity_data();
    void formatQuantity();
    void parseNumber_data();
    void parseNumber();
    void storedValuesKeptUntilEdited();
    void snapshotSeedsBack();
    void trackingFlagsCouple();
    void batchesAndStockData();
};

void TestItemInventory::fixedFactor_data()
{
    QTest::addColumn<ItemUnitModel>("purchase");
    QTest::addColumn<ItemUnitModel>("selling");
    // A factor cannot be negative, so -1 is free to mark rows where fixedFactor has to return no
    // value. The test reads the sign first and compares the number only when a factor was found.
    QTest::addColumn<double>("factor");   // -1 for none
    QTest::addColumn<bool>("cross");
    // The factor says how many selling units one purchase unit holds: 1 kg is 1000 g, so buying in
    // kg and selling in g gives 1000, and the pair turned round gives 0.001.
    QTest::newRow("kg to g") << kKilogram << kGram << 1000.0 << false;
    QTest::newRow("g to kg") << kGram << kKilogram << 0.001 << false;
    QTest::newRow("code in capitals") << unit("Kilo", "KG") << kGram << 1000.0 << false;
    // Different spellings of one unit share a size, so gm to g, ltr to l and pcs to pc each come
    // out as 1, even though the two units are not equal as records.
    QTest::newRow("gm to g") << unit("Gram", "gm") << kGram << 1.0 << false;
    QTest::newRow("l to ml") << unit("Litre", "l") << unit("Millilitre", "ml") << 1000.0 << false;
    QTest::newRow("ltr to l") << unit("Litre", "ltr") << unit("L", "l") << 1.0 << false;
    QTest::newRow("pcs to pc") << unit("Pieces", "pcs") << unit("Piece", "pc") << 1.0 << false;
    QTest::newRow("mg to kg") << unit("Milligram", "mg") << kKilogram << 0.000001 << false;
    // The lookup goes by the code. A unit named kg but coded kilo is outside the table and gets no
    // factor.
    QTest::newRow("named kg, coded otherwise") << unit("kg", "kilo") << kGram << -1.0 << false;
    // Equal units give 1 even when the table knows neither. Equality takes in the id, so in the
    // next row a box with id 4 and the same name and code is not the box with id 3, and no factor
    // follows.
    QTest::newRow("equal units outside the table") << kBox << kBox << 1.0 << false;
    QTest::newRow("same code, other id") << unit("Box", "bx", 4) << kBox << -1.0 << false;
    // Two units from the table that measure different things have no factor and count as
    // cross-dimensional. That needs both units to be known: the box against the gram in the last
    // row has no factor either, but is not reported as crossing.
    QTest::newRow("mass and volume") << kKilogram << unit("Millilitre", "ml") << -1.0 << true;
    QTest::newRow("count and mass") << unit("Pieces", "PCS") << kGram << -1.0 << true;
    QTest::newRow("one unit outside the table") << kBox << kGram << -1.0 << false;
}

void TestItemInventory::fixedFactor()
{
    QFETCH(ItemUnitModel, purchase);
    QFETCH(ItemUnitModel, selling);
    QFETCH(double, factor);
    QFETCH(bool, cross);
    const std::optional<double> found = InventoryUnitConversion::fixedFactor(purchase, selling);
    QCOMPARE(found.has_value(), factor >= 0);
    // The factors run from 0.000001 to 1000, and qFuzzyCompare compares relative to their size, so
    // the smallest is checked as strictly as the largest.
    if (found)
        QVERIFY(qFuzzyCompare(*found, factor));
    QCOMPARE(InventoryUnitConversion::isCrossDimension(purchase, selling), cross);
    // A side not chosen yet gives neither a factor nor a dimension clash. Both functions take
    // optionals, so a half-filled form can ask without checking first.
    QVERIFY(!InventoryUnitConversion::fixedFactor(purchase, std::nullopt));
    QVERIFY(!InventoryUnitConversion::isCrossDimension(std::nullopt, selling));
}

void TestItemInventory::conversionText_data()
{
    QTest::addColumn<bool>("purchaseApplies");
    QTest::addColumn<bool>("sellingApplies");
    QTest::addColumn<ItemUnitModel>("purchase");
    QTest::addColumn<ItemUnitModel>("selling");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("locked");
    // The user typed 12 before choosing the units.
    QTest::newRow("kg and g") << true << true << kKilogram << kGram << "1000" << true;
    QTest::newRow("g and kg") << true << true << kGram << kKilogram << "0.001" << true;
    QTest::newRow("box and g keep the typed text") << true << true << kBox << kGram << "12" << false;
    QTest::newRow("box on both sides") << true << true << kBox << kBox << "1" << true;
    // A pair is fixed only while both sides apply. With one side switched off the kilogram and the
    // gram are still set, yet the 12 stays and the field stays open.
    QTest::newRow("sell-only: nothing fixed") << false << true << kKilogram << kGram << "12" << false;
    QTest::newRow("purchase-only: nothing fixed") << true << false << kKilogram << kGram << "12" << false;
    // Three decimals would show 0 and lock the pair out of a save.
    QTest::newRow("mg and kg keep their digits")
        << true << true << unit("Milligram", "mg") << kKilogram << "0.000001" << true;
}

void TestItemInventory::conversionText()
{
    QFETCH(bool, purchaseApplies);
    QFETCH(bool, sellingApplies);
    QFETCH(ItemUnitModel, purchase);
    QFETCH(ItemUnitModel, selling);
    QFETCH(QString, text);
    QFETCH(bool, locked);
    ItemInventoryController stock;
    // The order copies a user who types first: scope, then text, then units. Setting the text
    // after the units would replace the filled-in factor and the row would no longer test the
    // filling.
    stock.setUnitScope(purchaseApplies, sellingApplies);
    stock.conversionText().setText(QStringLiteral("12"));
    stock.setPurchaseUnit(purchase);
    stock.setSellingUnit(selling);
    QCOMPARE(stock.conversionText().text(), text);
    QCOMPARE(stock.isConversionLocked(), locked);
    if (locked) {
        // A locked field cannot be corrected by hand, so the value behind it has to be above 0 and
        // pass the form's own check. For mg to kg the value is 0.000001.
        QVERIFY(stock.conversion().value() > 0);
        QVERIFY(stock.hasValidConversion());
    }
}

void TestItemInventory::conversionUnlocksOutsideTable()
{
    ItemInventoryController stock;
    QSignalSpy changed(&stock, &ItemInventoryController::changed);
    stock.setPurchaseUnit(kKilogram);
    stock.setSellingUnit(kGram);
    QCOMPARE(stock.conversionText().text(), QStringLiteral("1000"));
    QVERIFY(stock.isConversionLocked());
    // Each unit set gives one signal. Filling in 1000 along with the second unit adds no further
    // one.
    QCOMPARE(changed.count(), 2);

    // An equal unit changes nothing and stays silent.
    stock.setSellingUnit(unit("Gram", "g", 2));
    QCOMPARE(changed.count(), 2);

    // Leaving the table unlocks the field but does not clear it: the 1000 stays as a starting text
    // the user may now edit.
    stock.setSellingUnit(kBox);
    QCOMPARE(stock.conversionText().text(), QStringLiteral("1000"));
    QVERIFY(!stock.isConversionLocked());

    // The scope switched off and on again fills the fixed pair in anew.
    stock.setSellingUnit(kGram);
    // Writing the text directly gets past the lock, which makes the next steps visible. Switching
    // the purchase side off keeps the 7, so leaving the scope does not touch the text, while
    // switching it on again replaces the 7 with 1000.
    stock.conversionText().setText(QStringLiteral("7"));
    stock.setUnitScope(false, true);
    QCOMPARE(stock.conversionText().text(), QStringLiteral("7"));
    QVERIFY(!stock.isConversionLocked());
    // The count is taken after the first switch, so the repeated call with the same scope has to
    // add nothing to it.
    const int before = changed.count();
    stock.setUnitScope(false, true);
    QCOMPARE(changed.count(), before);
    stock.setUnitScope(true, true);
    QCOMPARE(stock.conversionText().text(), QStringLiteral("1000"));

    // Seeding and copying take the text as given.
    ItemInventorySettings settings;
    settings.purchaseUnit = kKilogram;
    settings.sellingUnit = kGram;
    settings.conversion = 12;
    // The pair kg and g would be filled with 1000 if the units were chosen by hand. A seed carries
    // a stored record, so its 12 has to survive; otherwise opening the form would alter saved
    // data.
    stock.seed(settings);
    QCOMPARE(stock.conversionText().text(), QStringLiteral("12"));
    ItemInventoryController copy;
    // The copy carries the 12 over as well, although its target receives both units of a fixed
    // pair.
    copy.copyStockFrom(stock);
    QCOMPARE(copy.purchaseUnit(), kKilogram);
    QCOMPARE(copy.sellingUnit(), kGram);
    QCOMPARE(copy.conversionText().text(), QStringLiteral("12"));
}

void TestItemInventory::unitScope_data()
{
    QTest::addColumn<bool>("purchaseApplies");
    QTest::addColumn<bool>("sellingApplies");
    QTest::addColumn<bool>("hasPurchaseUnit");
    QTest::addColumn<bool>("hasSellingUnit");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("stockUnit");
    QTest::addColumn<QString>("alertUnit");
    QTest::addColumn<bool>("sendsPurchaseUnit");
    QTest::addColumn<bool>("sendsSellingUnit");
    QTest::addColumn<double>("conversion");
    QTest::addColumn<double>("sentPrice");
    // Cells are streamed in the order of the addColumn calls and must match the column types,
    // hence 1000.0 and not 1000. A plain literal is stored as a QString. With both sides applying,
    // stock is counted in the purchase unit and the alert in the selling unit.
    QTest::newRow("bought and sold") << true << true << true << true << "50"
                                     << "kg"
                                     << "g" << true << true << 1000.0 << 50.0;
    QTest::newRow("sell-only needs no purchase side") << false << true << false << true << ""
                                                      << "g"
                                                      << "g" << false << true << 1.0 << 0.0;
    // Kilogram, gram and a price of 50 are all still in the form, but the purchase side no longer
    // applies. The request leaves the purchase unit out, sends price 0 and falls back to
    // conversion 1 instead of the 1000 the pair had filled in.
    QTest::newRow("sell-only drops a purchase unit left over") << false << true << true << true << "50"
                                                               << "g"
                                                               << "g" << false << true << 1.0 << 0.0;
    // With no selling side both stock and alert are counted in the purchase unit. The price of 50
    // is still sent, since it belongs to the side that applies.
    QTest::newRow("purchase-only") << true << false << true << false << "50"
                                   << "kg"
                                   << "kg" << true << false << 1.0 << 50.0;
}

void TestItemInventory::unitScope()
{
    QFETCH(bool, purchaseApplies);
    QFETCH(bool, sellingApplies);
    QFETCH(bool, hasPurchaseUnit);
    QFETCH(bool, hasSellingUnit);
    QFETCH(QString, price);
    QFETCH(QString, stockUnit);
    QFETCH(QString, alertUnit);
    QFETCH(bool, sendsPurchaseUnit);
    QFETCH(bool, sendsSellingUnit);
    QFETCH(double, conversion);
    QFETCH(double, sentPrice);
    ItemInventoryController stock;
    if (hasPurchaseUnit)
        stock.setPurchaseUnit(kKilogram);
    if (hasSellingUnit)
        stock.setSellingUnit(kGram);
    // The scope is set after the units, so units chosen while both sides applied are still held
    // when one side is switched off. This is what leaves a purchase unit over in the sell-only
    // row.
    stock.setUnitScope(purchaseApplies, sellingApplies);
    stock.purchasePriceText().setText(price);
    stock.openingStockText().setText(QStringLiteral("5"));
    stock.lowStockText().setText(QStringLiteral("1"));
    // The request trims the code and writes it in capitals, so this becomes AB-1. The field itself
    // keeps what was typed, as the snapshot test shows.
    stock.skuText().setText(QStringLiteral("  ab-1 "));

    QCOMPARE(ItemInventoryController::shortLabel(stock.stockUnit()), stockUnit);
    QCOMPARE(ItemInventoryController::shortLabel(stock.alertUnit()), alertUnit);
    QCOMPARE(stock.stockError(), std::nullopt);
    const InventoryStockRequest request = stock.stockRequest();
    QCOMPARE(request.purchaseUnit.has_value(), sendsPurchaseUnit);
    QCOMPARE(request.sellingUnit.has_value(), sendsSellingUnit);
    QCOMPARE(request.conversionQty, conversion);
    QCOMPARE(request.purchaseUnitPrice, sentPrice);
    QCOMPARE(request.openingStock, 5.0);
    QCOMPARE(request.lowStockAlert, 1.0);
    QCOMPARE(request.sku, QStringLiteral("AB-1"));
}

void TestItemInventory::stockError_data()
{
    QTest::addColumn<bool>("purchaseApplies");
    QTest::addColumn<bool>("sellingApplies");
    QTest::addColumn<bool>("hasPurchaseUnit");
    QTest::addColumn<bool>("hasSellingUnit");
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<bool>("savedStock");
    // The key names the first rule that fails, as stockError returns one message and not a list.
    QTest::addColumn<QString>("key");   // empty when every rule passes
    const QString purchaseUnit = QStringLiteral("managemenu_please_select_purchase_unit");
    const QString sellingUnit = QStringLiteral("managemenu_please_select_selling_unit");
    const QString conversion = QStringLiteral("managemenu_please_enter_conversion_quantity");
    const QString price = QStringLiteral("managemenu_please_enter_purchase_unit_price");
    const QString opening = QStringLiteral("managemenu_please_enter_opening_stock");
    const QString alert = QStringLiteral("managemenu_please_enter_low_stock_alert");
    // Starts a row with both sides applying and both units chosen, and returns the row so that the
    // caller can stream the cells from the conversion onwards. Rows that change one of the four
    // flags call newRow themselves.
    const auto row = [](const char *name) -> QTestData & {
        return QTest::newRow(name) << true << true << true << true;
    };
    row("all filled") << "12"
                      << "50"
                      << "5"
                      << "1" << false << "";
    // Price, opening stock and alert accept 0; only a blank, unreadable or negative text fails
    // them. The conversion is stricter and has to be above 0, as its own rows show.
    row("0 is a value") << "12"
                        << "0"
                        << "0"
                        << "0" << false << "";
    QTest::newRow("no purchase unit") << true << true << false << true << "12"
                                      << "50"
                                      << "5"
                                      << "1" << false << purchaseUnit;
    // The purchase unit and the alert are both missing here, and the message is the one for the
    // unit, which is checked earlier.
    QTest::newRow("first rule wins") << true << true << false << true << "12"
                                     << "50"
                                     << "5"
                                     << "" << false << purchaseUnit;
    QTest::newRow("no selling unit") << true << true << true << false << "12"
                                     << "50"
                                     << "5"
                                     << "1" << false << sellingUnit;
    row("blank conversion") << ""
                            << "50"
                            << "5"
                            << "1" << false << conversion;
    row("conversion 0") << "0"
                        << "50"
                        << "5"
                        << "1" << false << conversion;
    row("conversion not a number") << "x"
                                   << "50"
                                   << "5"
                                   << "1" << false << conversion;
    row("blank price") << "12"
                       << " "
                       << "5"
                       << "1" << false << price;
    row("negative price") << "12"
                          << "-1"
                          << "5"
                          << "1" << false << price;
    row("price not a number") << "12"
                              << "abc"
                              << "5"
                              << "1" << false << price;
    row("blank opening stock") << "12"
                               << "50"
                               << ""
                               << "1" << false << opening;
    row("negative opening stock") << "12"
                                  << "50"
                                  << "-2"
                                  << "1" << false << opening;
    // The opening stock of an item with saved stock is not asked for, so the blank field passes,
    // and the test below expects the request to send 0 for it.
    row("saved stock needs no opening stock") << "12"
                                              << "50"
                                              << ""
                                              << "1" << true << "";
    row("blank alert") << "12"
                       << "50"
                       << "5"
                       << "" << false << alert;
    row("negative alert") << "12"
                          << "50"
                          << "5"
                          << "-1" << false << alert;
    // A side that does not apply drops its rules: selling only, neither the blank conversion nor
    // the blank price counts. Buying only still needs the price, but no conversion.
    QTest::newRow("sell-only") << false << true << false << true << ""
                               << ""
                               << "5"
                               << "1" << false << "";
    QTest::newRow("purchase-only") << true << false << true << false << ""
                                   << "50"
                                   << "5"
                                   << "1" << false << "";
    QTest::newRow("purchase-only needs the price") << true << false << true << false << ""
                                                   << ""
                                                   << "5"
                                                   << "1" << false << price;
}

void TestItemInventory::stockError()
{
    QFETCH(bool, purchaseApplies);
    QFETCH(bool, sellingApplies);
    QFETCH(bool, hasPurchaseUnit);
    QFETCH(bool, hasSellingUnit);
    QFETCH(QString, conversion);
    QFETCH(QString, price);
    QFETCH(QString, opening);
    QFETCH(QString, alert);
    QFETCH(bool, savedStock);
    QFETCH(QString, key);
    ItemInventoryController stock;
    ItemInventorySettings settings;
    settings.hasSavedStock = savedStock;
    // The seed comes first because it replaces the form's contents; run later it would wipe the
    // units and texts set below.
    stock.seed(settings);
    stock.setUnitScope(purchaseApplies, sellingApplies);
    if (hasPurchaseUnit)
        stock.setPurchaseUnit(kKilogram);
    if (hasSellingUnit)
        stock.setSellingUnit(kBox);
    // Kilogram and box have no fixed factor, so the conversion rests on this text alone. It is
    // written after the units, so nothing they do can replace it.
    stock.conversionText().setText(conversion);
    stock.purchasePriceText().setText(price);
    stock.openingStockText().setText(opening);
    stock.lowStockText().setText(alert);
    QCOMPARE(stock.stockError().value_or(QString()), keyText(key));
    if (savedStock)
        QCOMPARE(stock.stockRequest().openingStock, 0.0);
}

void TestItemInventory::batchError_data()
{
    const QDate day(2026, 3, 1);
    QTest::addColumn<QList<InventoryBatch>>("batches");
    QTest::addColumn<bool>("savedStock");
    QTest::addColumn<bool>("expiryTracked");
    QTest::addColumn<QString>("key");
    const QString mismatch = QStringLiteral("managemenu_batches_dont_match_stock");
    const QString missing = QStringLiteral("managemenu_batch_expiry_missing");
    const QString quantity = QStringLiteral("managemenu_quantity_must_be_above_zero");
    const QString order = QStringLiteral("managemenu_expiry_must_be_after_purchase");
    const QDate later = day.addDays(30);
    // The opening stock is 10.
    QTest::newRow("no batches") << QList<InventoryBatch>{} << false << true << "";
    QTest::newRow("adding up") << QList{batch(4, day, later), batch(6, day, later)} << false << true << "";
    // The sum is compared with a tolerance, since decimal quantities rarely add up exactly as
    // doubles. 10.0000005 is off by 0.0000005 and passes; 10.001 does not.
    QTest::newRow("within a millionth") << QList{batch(10.0000005, day)} << false << false << "";
    QTest::newRow("a thousandth off") << QList{batch(10.001, day)} << false << false << mismatch;
    QTest::newRow("saved stock is not checked") << QList{batch(3, day)} << true << true << "";
    QTest::newRow("expiry missing") << QList{batch(4, day, later), batch(6, day)} << false << true << missing;
    QTest::newRow("expiry not tracked") << QList{batch(4, day), batch(6, day)} << false << false << "";
    QTest::newRow("a batch of 0") << QList{batch(10, day), batch(0, day)} << false << false << quantity;
    // 12 and -2 add up to 10, so the sum alone would accept them. The check on each quantity has
    // to catch the negative one, just as it catches the 0 next to a full 10.
    QTest::newRow("a negative batch evens the sum")
        << QList{batch(12, day), batch(-2, day)} << false << false << quantity;
    QTest::newRow("expiry before purchase") << QList{batch(10, day, day.addDays(-1))} << false << true << order;
    // The expiry has to be later than the purchase; the same day fails too. The next row has a
    // worse date but passes, because dates are left alone when expiry is not tracked.
    QTest::newRow("expiry on the purchase date") << QList{batch(10, day, day)} << false << true << order;
    QTest::newRow("dates not tracked") << QList{batch(10, day, day.addDays(-1))} << false << false << "";
}

void TestItemInventory::batchError()
{
    QFETCH(QList<InventoryBatch>, batches);
    QFETCH(bool, savedStock);
    QFETCH(bool, expiryTracked);
    QFETCH(QString, key);
    ItemInventoryController stock;
    ItemInventorySettings settings;
    settings.hasSavedStock = savedStock;
    settings.openingStock = 10;
    settings.batches = batches;
    stock.seed(settings);
    QCOMPARE(stock.batchError(expiryTracked).value_or(QString()), keyText(key));
}

void TestItemInventory::formatQuantity_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 2.5 << "2.5";
    QTest::newRow("whole") << 3.0 << "3";
    // Zeros are cut only behind the decimal point. Cutting them from any text would turn 1000000
    // into 1.
    QTest::newRow("zeros before the point stay") << 1000000.0 << "1000000";
    QTest::newRow("tens") << 10.10 << "10.1";
    QTest::newRow("three decimals") << 0.125 << "0.125";
    QTest::newRow("rounded to three") << 1.23456 << "1.235";
    QTest::newRow("below half a thousandth") << 0.0004 << "0";
    QTest::newRow("negative") << -2.0 << "-2";
    // Rounding -0.0004 to three decimals leaves a zero with a minus sign, which has to be shown as
    // a plain 0.
    QTest::newRow("no negative zero") << -0.0004 << "0";
}

void TestItemInventory::formatQuantity()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ItemInventoryController::formatQuantity(value), text);
}

void TestItemInventory::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");   // NaN for none
    // NaN marks the rows with no number. It does not equal itself, so the test asks qIsNaN and
    // never compares with it.
    const double none = qQNaN();
    QTest::newRow("blanks around") << " 12.5 " << 12.5;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("blank") << "  " << none;
    QTest::newRow("not a number") << "12a" << none;
    // The decimal sign is the point only: a comma makes the text unreadable and is neither dropped
    // nor taken as a point.
    QTest::newRow("comma") << "1,5" << none;
    // Qt's own text conversion accepts inf as a number, so an infinite result has to be refused
    // separately.
    QTest::newRow("endless") << "inf" << none;
}

void TestItemInventory::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const std::optional<double> parsed = ItemInventoryController::parseNumber(text);
    QCOMPARE(parsed.has_value(), !qIsNaN(value));
    if (parsed)
        QCOMPARE(*parsed, value);
}

void TestItemInventory::storedValuesKeptUntilEdited()
{
    ItemInventoryController stock;
    ItemInventorySettings settings;
    settings.isTracking = true;
    settings.purchaseUnit = kBox;
    settings.sellingUnit = kGram;
    // The display rounds 0.0001 to 0, a conversion that would fail the stock check if it were read
    // back from the text. The box and the gram have no fixed factor, so nothing but the stored
    // value can supply it.
    settings.conversion = 0.0001;
    settings.purchasePrice = 1.23456;
    settings.openingStock = 2.0004;
    settings.lowStock = 0.5;
    stock.seed(settings);
    // Shown with 3 decimals, sent as stored.
    QCOMPARE(stock.conversionText().text(), QStringLiteral("0"));
    QCOMPARE(stock.purchasePriceText().text(), QStringLiteral("1.235"));
    // The check uses the stored 0.0001 and not the shown 0, otherwise an untouched form could not
    // be saved.
    QCOMPARE(stock.stockError(), std::nullopt);
    InventoryStockRequest request = stock.stockRequest();
    QCOMPARE(request.conversionQty, 0.0001);
    QCOMPARE(request.purchaseUnitPrice, 1.23456);
    QCOMPARE(request.openingStock, 2.0004);
    QCOMPARE(request.lowStockAlert, 0.5);

    // Editing a field makes its text count from then on. Each field is tracked by itself: the
    // opening stock was not edited and still goes out as 2.0004, not as the 2 it shows.
    stock.purchasePriceText().setText(QStringLiteral("1.5"));
    stock.conversionText().setText(QStringLiteral("0.25"));
    request = stock.stockRequest();
    QCOMPARE(request.purchaseUnitPrice, 1.5);
    QCOMPARE(request.conversionQty, 0.25);
    QCOMPARE(request.openingStock, 2.0004);

    // A copied conversion keeps the value behind its text.
    stock.seed(settings);
    ItemInventoryController variant;
    variant.copyStockFrom(stock);
    QCOMPARE(variant.conversion(), 0.0001);
}

void TestItemInventory::snapshotSeedsBack()
{
    ItemInventoryController stock;
    stock.setTracking(true);
    stock.setLevel(InventoryLevel::variant);
    stock.setPurchaseUnit(kBox);
    stock.setSellingUnit(kGram);
    stock.conversionText().setText(QStringLiteral("12.5"));
    stock.purchasePriceText().setText(QStringLiteral("40"));
    stock.openingStockText().setText(QStringLiteral("10"));
    stock.lowStockText().setText(QStringLiteral("low"));
    stock.skuText().setText(QStringLiteral(" sk-9 "));
    // Turning expiry on turns batch tracking on with it, which is why batch tracking is never set
    // here and is still expected after the seed.
    stock.setExpiryTracking(true);
    stock.setBatches({batch(10, QDate(2026, 3, 1), QDate(2026, 4, 1))});
    const ItemInventorySettings before = stock.snapshot();
    QCOMPARE(before.conversion, 12.5);
    // A snapshot holds numbers and not raw texts, so low is lost and comes back as a blank field.
    // The sku is text and keeps its blanks and small letters, unlike in a request.
    QCOMPARE(before.lowStock, std::nullopt);
    QCOMPARE(before.sku, QStringLiteral(" sk-9 "));

    // Everything changed, then the snapshot seeded back.
    stock.setTracking(false);
    stock.setLevel(InventoryLevel::item);
    stock.setPurchaseUnit(kKilogram);
    stock.openingStockText().setText(QStringLiteral("3"));
    stock.skuText().setText(QString());
    stock.setBatchTracking(false);
    stock.setBatches({});
    QSignalSpy changed(&stock, &ItemInventoryController::changed);
    stock.seed(before);
    // A seed replaces many fields but reports once, so listeners do not see a half-seeded form
    // through a signal for each field.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(stock.snapshot(), before);
    QCOMPARE(stock.conversionText().text(), QStringLiteral("12.5"));
    QCOMPARE(stock.openingStockText().text(), QStringLiteral("10"));
    QCOMPARE(stock.lowStockText().text(), QString());   // not a number: back blank
    QCOMPARE(stock.skuText().text(), QStringLiteral(" sk-9 "));
    QVERIFY(stock.isTracking() && stock.isBatchTracking() && stock.isExpiryTracking());
    QCOMPARE(stock.level(), InventoryLevel::variant);

    // A value that 3 decimals hide comes back whole.
    ItemInventorySettings tiny;
    tiny.conversion = 0.0001;
    stock.seed(tiny);
    // The field shows 0 after the first seed. A snapshot taken from the text would bring back 0,
    // so it has to take the value behind the text.
    stock.seed(stock.snapshot());
    QCOMPARE(stock.conversion(), 0.0001);

    // Expiry without batch tracking is not seeded.
    ItemInventorySettings loose;
    loose.isExpiryTracking = true;
    stock.seed(loose);
    QVERIFY(!stock.isExpiryTracking());
}

void TestItemInventory::trackingFlagsCouple()
{
    ItemInventoryController stock;
    QSignalSpy changed(&stock, &ItemInventoryController::changed);
    // Expiry needs batches, so this sets both flags and still gives one signal. Asking for batch
    // tracking afterwards changes nothing and stays silent.
    stock.setExpiryTracking(true);
    QVERIFY(stock.isBatchTracking() && stock.isExpiryTracking());
    stock.setBatchTracking(true);
    QCOMPARE(changed.count(), 1);
    // Turning batch tracking off takes expiry with it, again with one signal. The two repeated
    // calls that follow add none, which leaves the count at 2.
    stock.setBatchTracking(false);
    QVERIFY(!stock.isBatchTracking() && !stock.isExpiryTracking());
    stock.setBatchTracking(false);
    stock.setExpiryTracking(false);
    QCOMPARE(changed.count(), 2);
}

void TestItemInventory::batchesAndStockData()
{
    ItemInventoryController stock;
    QVERIFY(!stock.hasStockData());
    stock.conversionText().setText(QStringLiteral("5"));
    stock.skuText().setText(QStringLiteral("S"));
    stock.setSellingUnit(kGram);
    // Conversion, sku and units do not count as stock data. A number in the alert field does, even
    // a 0 between blanks.
    QVERIFY(!stock.hasStockData());
    stock.lowStockText().setText(QStringLiteral(" 0 "));
    QVERIFY(stock.hasStockData());

    // Batches need a stock unit, stock above 0 and, both sides applying, a
    // valid conversion.
    ItemInventoryController batches;
    batches.setUnitScope(false, true);
    batches.openingStockText().setText(QStringLiteral("4"));
    QVERIFY(!batches.canManageBatches());
    batches.setSellingUnit(kGram);
    QVERIFY(batches.canManageBatches());
    // Once the purchase side applies, the stock is counted in the purchase unit, which is not
    // chosen yet, so batches close again. Choosing the kilogram supplies that unit and, with the
    // gram, the fixed conversion of 1000.
    batches.setUnitScope(true, true);
    QVERIFY(!batches.canManageBatches());
    batches.setPurchaseUnit(kKilogram);
    QVERIFY(batches.canManageBatches());
    batches.openingStockText().setText(QStringLiteral("0"));
    QVERIFY(!batches.canManageBatches());
    // The spy is set up only now, so it sees just the two texts below. The opening stock gives the
    // signal and the sku does not.
    QSignalSpy typed(&batches, &ItemInventoryController::stockFieldsChanged);
    batches.openingStockText().setText(QStringLiteral("4"));
    batches.skuText().setText(QStringLiteral("X"));
    QCOMPARE(typed.count(), 1);
    ItemInventorySettings saved = batches.snapshot();
    // Saved stock closes the batches even though unit, stock of 4 and conversion would all allow
    // them.
    saved.hasSavedStock = true;
    batches.seed(saved);
    QVERIFY(!batches.canManageBatches());
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestItemInventory)
#include "tst_item_inventory.moc"
