// The item records read from the server's loosely typed replies: the list
// row with its strict members, the detail with its variants, choices,
// extras and customisation order, the stored stock and the stock settings
// made from it, and the units.
#include "admin_module/manage_menu/items/model/item_detail_model.h"
#include "admin_module/manage_menu/items/model/manage_item_model.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QTest>

using namespace manageitem;
using Json = jsonutil::Json;

namespace {

// A text that does not parse gives a default Json and no error here, so a typo in a literal goes
// on into the reader under test. The table-driven tests call value() instead, which fails at once.
Json parsed(const char *text)
{
    return jsonutil::parse(text).value_or(Json());
}

// Flattens a row to one line so that a single comparison covers every field: id, name, image,
// category id and name, price, sold-out flag, status, barcode, then the sizes. A missing image
// shows as a dash, which keeps it apart from an empty name.
QString describe(const ManageItemModel &item)
{
    QStringList sizes;
    // A size becomes id:name:price:sold-out:barcode, so 3:Small:8.5:1:5 is size 3, Small, at 8.5,
    // sold out, with barcode 5.
    for (const AssignedVariantModel &variant : item.variants)
        sizes << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(variant.sizeId)
                     .arg(variant.sizeName, variant.price)
                     .arg(variant.soldOutFlag)
                     .arg(variant.barcode);
    return QStringList{QString::number(item.itemId),
                       item.itemName,
                       item.itemImage.value_or(QStringLiteral("-")),
                       QString::number(item.categoryId),
                       item.categoryName,
                       QString::number(item.price),
                       QString::number(item.soldOutFlag),
                       QString::number(item.status),
                       item.barcode,
                       sizes.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

// Writes the order as a letter and an id per entry, c for a choice and e for an extra: c5,e8 is
// choice 5 followed by extra 8. The names are left out.
QString describe(const QList<CustomizationSequenceModel> &order)
{
    QStringList out;
    for (const CustomizationSequenceModel &entry : order)
        out << QStringLiteral("%1%2").arg(entry.type == CustomizationType::choice ? "c" : "e").arg(entry.id);
    return out.join(QLatin1Char(','));
}

}   // namespace

// The tests share no state; each parses its own JSON. They set the strict list row, which throws
// on a wrong kind, against the forgiving detail and stock readers, which fall back to defaults.
class TestItemRecords : public QObject {
    Q_OBJECT

private slots:
    void listRowReads_data();
    void listRowReads();
    void listRowWrongKindFails_data();
    void listRowWrongKindFails();
    void listRowWritesBackAndCompares();
    void detailReads();
    void detailVariantsChoicesAndExtras();
    void customizationOrder();
    void customizationSequenceBody();
    void storedStockAndSettings();
    void unitMatch_data();
    void unitMatch();
    void unitLists();
    void itemTypeCodes();
};

void TestItemRecords::listRowReads_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // Even an empty object gives a usable row. The status defaults to 1 while the other numbers
    // default to 0.
    QTest::newRow("nothing: active, available") << QByteArray("{}") << "0||-|0||0|0|1||";
    // The item's barcode keeps its blanks, whereas a size's barcode and name are trimmed, as the
    // row with the size Small shows.
    QTest::newRow("full") << QByteArray(R"({"item_Id":12,"item_Name":"Tea","item_Image":"t.png","cate_Id":3,
        "cate_Name":"Drinks","Price":"12.5","mark_sold_out":1,"status":0,"Barcode":" 77 "})")
                          << "12|Tea|t.png|3|Drinks|12.5|1|0| 77 |";
    // A null under the first key does not end the search: item_id is null, so the id comes from
    // ItemId. A barcode sent as a number is turned into text.
    QTest::newRow("second keys") << QByteArray(R"({"item_id":null,"ItemId":9,"item_name":"Pie","category_id":2,
        "category_name":"Bakes","price":4,"barCode":123})")
                                 << "9|Pie|-|2|Bakes|4|0|1|123|";
    // An unreadable price sends the reader on to the sizes, where 8.5 is found. The size accepts
    // its id and sold-out flag as text, which the row itself would refuse.
    QTest::newRow("price from the first size") << QByteArray(R"({"Price":"n/a","foodItemSizeList":[
        {"net_price":"8.5","size_id":"3","size_name":" Small ","sold_out_flag":"1","barcode":" 5 "}]})")
                                               << "0||-|0||8.5|0|1||3:Small:8.5:1:5";
    // A price of 0 counts as not given, both on the item and on the size, so the search ends at
    // the item's own net_price. The size has neither id nor name and is dropped from the result.
    QTest::newRow("price from the item's net price") << QByteArray(R"({"Price":0,"SizeListWidget":[{"net_Price":0}],
        "net_price":"6"})") << "0||-|0||6|0|1||";
    QTest::newRow("no price anywhere") << QByteArray(R"({"Price":-3,"net_Price":"x"})") << "0||-|0||0|0|1||";
    // Only a size with neither id nor name is dropped; Half stays with id 0. The text entry junk
    // is skipped, 4.9 is cut to 4, and the price 7.50 loses its blanks but keeps its last zero.
    // The item's price stays 0 although Half has one.
    QTest::newRow("variants: unnamed size 0 dropped, named size 0 kept")
        << QByteArray(R"({"sizeListWidget":[{"Size_ID":0,"Size_Name":""},{"sizeId":0,"foodItemSize":"Half",
        "NetPrice":" 7.50 "},"junk",{"SizeId":4.9}]})")
        << "0||-|0||0|0|1||0:Half:7.50:0:,4:::0:";
    QTest::newRow("variants not a list") << QByteArray(R"({"foodItemSizeList":{"size_id":1}})") << "0||-|0||0|0|1||";
}

void TestItemRecords::listRowReads()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(describe(ManageItemModel::fromJson(jsonutil::parse(json).value())), expected);
}

void TestItemRecords::listRowWrongKindFails_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("id as text") << QByteArray(R"({"item_id":"12"})");
    // Even a whole number written as a real is refused for an id: 12.0 is not of the integer kind.
    QTest::newRow("id as real") << QByteArray(R"({"item_Id":12.0})");
    QTest::newRow("name as number") << QByteArray(R"({"item_Name":5})");
    QTest::newRow("image as flag") << QByteArray(R"({"item_Image":false})");
    QTest::newRow("category id as text") << QByteArray(R"({"cate_id":"3"})");
    QTest::newRow("category name as list") << QByteArray(R"({"cate_Name":[]})");
    QTest::newRow("sold out as text") << QByteArray(R"({"mark_sold_out":"1"})");
    QTest::newRow("status as flag") << QByteArray(R"({"status":true})");
}

void TestItemRecords::listRowWrongKindFails()
{
    QFETCH(QByteArray, json);
    // Just a MapFormError passes. A JSON text in the table that did not parse would make value()
    // throw something else and fail the row.
    QVERIFY_THROWS_EXCEPTION(textform::MapFormError, ManageItemModel::fromJson(jsonutil::parse(json).value()));
}

void TestItemRecords::listRowWritesBackAndCompares()
{
    const ManageItemModel item = ManageItemModel::fromJson(parsed(R"({"item_Id":12,"item_Name":"Tea","cate_Id":3,
        "cate_Name":"Drinks","Price":12,"mark_sold_out":1,"status":1,"barcode":"77",
        "foodItemSizeList":[{"size_id":1,"size_name":"Cup","net_price":"12"}]})"));
    // Writing back is not the reverse of reading. The sold-out flag was read from mark_sold_out
    // but leaves as sold_out_flag, the price 12 becomes the real 12.0, a missing image is written
    // as null, and barcode and sizes are left out.
    QCOMPARE(jsonutil::dump(item.toJson()),
             QStringLiteral(R"({"item_Id":12,"item_Name":"Tea","item_Image":null,"cate_Id":3,"cate_Name":"Drinks",)"
                            R"("price":12.0,"sold_out_flag":1,"status":1})"));
    QCOMPARE(item.id(), QStringLiteral("12"));
    QVERIFY(item.hasVariants());
    QVERIFY(item.hasPrintableBarcode());

    ManageItemModel other = item;
    // Category id and sizes take no part in equality. The hash has to leave them out as well, or
    // two equal items could land in different buckets of a QHash or QSet.
    other.categoryId = 99;
    other.variants.clear();
    QCOMPARE(other, item);
    QCOMPARE(qHash(other), qHash(item));
    QVERIFY(!other.hasPrintableBarcode() || !other.barcode.isEmpty());

    // copyWith takes the sold-out flag and then the status, and an empty optional keeps the old
    // value. The flag counts in equality, so the changed copy differs from the item.
    const ManageItemModel changed = item.copyWith(0, std::nullopt);
    QCOMPARE(changed.soldOutFlag, 0);
    QCOMPARE(changed.status, 1);
    QVERIFY(!(changed == item));
    QCOMPARE(item.copyWith(std::nullopt, 0).status, 0);

    ManageItemModel bare;
    QVERIFY(!bare.hasPrintableBarcode());
    // The item has no barcode of its own, so the 55 on its size is what makes it printable.
    bare.variants = {AssignedVariantModel{1, QStringLiteral("Cup"), {}, 0, QStringLiteral("55"), {}, {}}};
    QVERIFY(bare.hasPrintableBarcode());
}

void TestItemRecords::detailReads()
{
    // An item without is_veg counts as vegetarian, so the flag has to be sent as 0 to turn it off.
    const ItemDetailModel bare = ItemDetailModel::fromJson(parsed("{}"));
    QVERIFY(bare.isVeg);
    QVERIFY(!bare.hasImage());
    QCOMPARE(bare.price, 0.0);

    // The detail takes kinds the list row refuses: the id as text and the category id as a real.
    // Names are trimmed, the word null as a description counts as none, and the comma inside 1,000
    // g is removed.
    const ItemDetailModel item = ItemDetailModel::fromJson(parsed(R"({"item_id":"41","cate_id":7.0,
        "categoryName":" Mains ","item_Name":" Curry ","description":"null","item_image":"c.jpg","is_veg":"0",
        "unit":" 1,000 g ","Price":"99.5","open_price":"1","barcode":4711})"));
    QCOMPARE(item.itemId, 41);
    QCOMPARE(item.categoryId, 7);
    QCOMPARE(item.categoryName, QStringLiteral("Mains"));
    QCOMPARE(item.itemName, QStringLiteral("Curry"));
    QCOMPARE(item.description, QString());
    QVERIFY(item.hasImage());
    QVERIFY(!item.isVeg);
    QCOMPARE(item.unit, QStringLiteral("1000 g"));
    QCOMPARE(item.price, 99.5);
    QVERIFY(item.openPrice);
    QCOMPARE(item.barcode, QStringLiteral("4711"));

    // Members of the wrong kind give their defaults.
    const ItemDetailModel odd = ItemDetailModel::fromJson(parsed(R"({"item_Id":[1],"price":{},"is_veg":"yes",
        "foodItemSizeList":"none","foodItemChoicesList":7,"foodItemExtraList":{"a":1}})"));
    QCOMPARE(odd.itemId, 0);
    QCOMPARE(odd.price, 0.0);
    // An unreadable flag falls back to vegetarian.
    QVERIFY(odd.isVeg);
    QVERIFY(odd.variants.isEmpty() && odd.choices.isEmpty() && odd.extras.isEmpty());
}

void TestItemRecords::detailVariantsChoicesAndExtras()
{
    // Each list mixes good entries with ones to be dropped. Here a size with id 0 goes even though
    // it has a name, which the list row would have kept. The third choice stays without a name,
    // since only the id decides.
    const ItemDetailModel item = ItemDetailModel::fromJson(parsed(R"({
        "variants":[
          {"size_id":"3","size_name":"Small","net_Price":120.0,"sold_out_flag":1,"Barcode":"B3",
           "original_price":"150.00","deduct_qty":0.5},
          {"Size_ID":4,"Size_Name":"Large","price":"12.50","original_price":null},
          {"size_id":0,"size_name":"Dropped"}, 5],
        "foodItemChoicesList":[
          {"preference_id":5,"preference_name":"Sauce","is_mandatory":"1","preference_max_list":0},
          {"preference_id":"6","preference_name":"Side","is_mandatory":0,"preference_max_list":-2},
          {"preference_id":"7","preference_max_list":"3"},
          {"preference_id":0,"preference_name":"Dropped"}],
        "foodItemExtraList":[
          {"custom_cat_id":8,"custom_cat_name":"Toppings","ingredient_ids_assign":" 12, x,0 ,40 ",
           "is_mandatory":1,"selection_type":"1","min_value":"1","max_value":3},
          {"custom_cat_id":9,"extra_ingredient_list":[{"ingredient_id":"21"},{"ingredient_id":0},{"ingredient_id":22}]},
          {"custom_cat_id":10,"ingredient_ids_assign":""},
          {"custom_cat_id":0,"ingredient_ids_assign":"1"}]})"));

    QCOMPARE(item.variants.size(), 2);
    // Amounts end up as text without needless zeros: the number 120.0 gives 120 and the text
    // 150.00 gives 150. The list row differs here, as it keeps 7.50 as sent.
    QCOMPARE(item.variants[0],
             (AssignedVariantModel{3, QStringLiteral("Small"), QStringLiteral("120"), 1, QStringLiteral("B3"),
                                   QStringLiteral("150"), QStringLiteral("0.5")}));
    QCOMPARE(item.variants[1],
             (AssignedVariantModel{4, QStringLiteral("Large"), QStringLiteral("12.5"), 0, {}, {}, {}}));

    QCOMPARE(item.choices.size(), 3);
    // The largest number of picks is at least 1, so the 0 sent for Sauce and the -2 sent for Side
    // both become 1.
    QCOMPARE(item.choices[0], (AssignedChoiceModel{5, QStringLiteral("Sauce"), true, 1}));
    QCOMPARE(item.choices[1], (AssignedChoiceModel{6, QStringLiteral("Side"), false, 1}));
    QCOMPARE(item.choices[2], (AssignedChoiceModel{7, QString(), false, 3}));

    QCOMPARE(item.extras.size(), 2);
    // The id list is split at the commas and each part trimmed; x and 0 are skipped, which leaves
    // 12 and 40. When there is no such list, as for category 9, the ids come from the objects in
    // extra_ingredient_list.
    QCOMPARE(item.extras[0], (AssignedExtraModel{8, QStringLiteral("Toppings"), {12, 40}, true, true, 1, 3}));
    QCOMPARE(item.extras[1].extraItemIds, (QList<int>{21, 22}));
    // The extra category without extra items still takes its place in the order.
    QCOMPARE(describe(item.customizationOrder), QStringLiteral("c5,c6,c7,e8,e9,e10"));
}

void TestItemRecords::customizationOrder()
{
    const ItemDetailModel item = ItemDetailModel::fromJson(parsed(R"({
        "foodItemChoicesList":[{"preference_id":1,"sequence_id":2},{"preference_id":2,"sequence_id":0},
                               {"preference_id":3,"sequence_id":"1"},{"preference_id":0,"sequence_id":1}],
        "foodItemExtraList":[{"custom_cat_id":4},{"custom_cat_id":5,"sequence_id":2},
                             {"custom_cat_id":6,"sequence_id":-1}]})"));
    // Entries with a sequence above 0 come first, in rising order: c3 has 1, c1 and e5 both have
    // 2, and the choice goes before the extra on a tie. Those with 0, a negative or no sequence
    // follow, choices before extras, each in list order. The choice with id 0 is left out despite
    // its sequence of 1.
    QCOMPARE(describe(item.customizationOrder), QStringLiteral("c3,c1,e5,c2,e4,e6"));
}

void TestItemRecords::customizationSequenceBody()
{
    const CustomizationSequenceModel choice{CustomizationType::choice, 5, QStringLiteral("Sauce")};
    const CustomizationSequenceModel extra{CustomizationType::extra, 8, QStringLiteral("Toppings")};
    // The position is passed in and not held by the entry, and all numbers travel as text. The
    // Type words run across the enum names: a choice is sent as Extra and an extra as Choice.
    QCOMPARE(jsonutil::dump(choice.toJson(41, 1)),
             QStringLiteral(R"({"Type":"Extra","Id":"5","ItemId":"41","SequenceId":"1"})"));
    QCOMPARE(jsonutil::dump(extra.toJson(41, 2)),
             QStringLiteral(R"({"Type":"Choice","Id":"8","ItemId":"41","SequenceId":"2"})"));
}

void TestItemRecords::storedStockAndSettings()
{
    // The units the stored stock is matched against. Purchase unit id 1 finds the box directly;
    // selling unit id 77 is not in the list, so the name KG finds kg whatever its case.
    const QList<ItemUnitModel> units{{1, QStringLiteral("Box"), QStringLiteral("bx")},
                                     {2, QStringLiteral("kg"), QStringLiteral("kg")}};
    const StoreItemDetailModel item = StoreItemDetailModel::fromJson(parsed(R"({"item_id":41,
        "original_price":"150.00","sold_by":1,"item_type":"2","sold_out_flag":1,
        "is_max_order_qty":1,"max_order_qty":"9","is_min_order_qty":0,"min_order_qty":4,
        "track_inventory":1,"inventory_level":"1","is_batch_expiry_enabled":1,"track_expiry_date":1,
        "item_inventory":{"id":30,"purchase_unit_id":"1","purchase_unit_name":"Box","selling_unit_id":77,
          "selling_unit_name":"KG","conversion_qty":"12","purchase_unit_price":240,"opening_stock":"36",
          "low_stock_alert":6,"sku":" S7 "},
        "item_batches":[
          {"batch_number":"B1","batch_stock_qty":"24","purchase_date":"2026-01-05","purchase_cost":2.5,
           "expiry_date":"2026-07-01T00:00:00"},
          {"batch_number":"B2","batch_stock_qty":12,"purchase_date":"2026-02-09 10:15:00","expiry_date":"soon"},
          {"batch_number":"B3","purchase_date":"yesterday"}],
        "variants":[
          {"size_id":3,"id":50,"is_configured":true,"variant_inventory":{"id":60,"conversion_qty":0},"batches":[]},
          {"size_id":"4","id":51,"variant_inventory":{"id":61,"is_configured":true}},
          {"size_id":5,"id":52,"is_configured":true},
          {"size_id":0,"id":53},{"id":54},
          {"size_id":3,"id":55,"is_configured":true,"variant_inventory":{"id":62}}]})"));

    QCOMPARE(item.originalPrice, QStringLiteral("150"));
    QVERIFY(item.soldByWeight);
    QCOMPARE(item.itemType, ItemType::purchaseOnly);
    // A limit counts only when its flag is on: the 9 is kept, while the smallest quantity of 4 is
    // dropped because its flag is 0.
    QCOMPARE(item.orderLimits, (ItemOrderLimits{true, 9, std::nullopt}));
    QCOMPARE(item.inventoryLevel, InventoryLevel::item);
    QVERIFY(item.itemStock);
    // B3 has no quantity and an unreadable purchase date and is dropped. B2 stays: its unreadable
    // expiry only leaves the expiry empty. Dates are read alone, with a T or with a blank before
    // the time.
    QCOMPARE(item.itemStock->batches.size(), 2);
    QCOMPARE(item.itemStock->batches[0].expiryDate->date(), QDate(2026, 7, 1));
    QCOMPARE(item.itemStock->batches[1].purchaseDate, QDateTime(QDate(2026, 2, 9), QTime(10, 15)));
    QVERIFY(!item.itemStock->batches[1].expiryDate);

    // A repeated size id replaces the earlier stock in its place.
    QCOMPARE(item.variantStock.size(), 3);
    QCOMPARE(item.variantStock[0].first, 3);
    QCOMPARE(item.variantStock[0].second.stockId, 55);
    QCOMPARE(item.variantStock[1].first, 4);
    // The configured flag may sit on the variant or, as for size 4, inside its variant_inventory.
    // Size 5 is configured but has no stock record, so it is listed here and gets no settings
    // later.
    QVERIFY(item.variantStock[1].second.isConfigured);
    QVERIFY(!item.variantStock[2].second.stock);

    // Locked: tracked at item level with stored stock; opening stock and
    // batches are kept out, the stored opening stock is kept.
    const ItemInventorySettings settings = item.itemSettings(units);
    QVERIFY(settings.hasSavedStock);
    QCOMPARE(settings.purchaseUnit, units[0]);
    QCOMPARE(settings.sellingUnit, units[1]);
    QCOMPARE(settings.conversion, 12.0);
    QVERIFY(!settings.openingStock);
    QVERIFY(settings.batches.isEmpty());
    // The 36 is still available for display or reckoning, although the editable opening stock
    // above is empty.
    QCOMPARE(settings.storedStock, 36.0);
    QCOMPARE(settings.sku, QStringLiteral("S7"));
    QCOMPARE(settings.inventoryId, 30);
    QVERIFY(settings.isBatchTracking && settings.isExpiryTracking && settings.isTracking);

    // Not locked without tracking; the stored batches are offered.
    StoreItemDetailModel untracked = item;
    untracked.trackInventory = false;
    // Expiry tracking is still on in the record, but without batch tracking it does not reach the
    // settings.
    untracked.batchTracking = false;
    const ItemInventorySettings open = untracked.itemSettings(units);
    QVERIFY(!open.hasSavedStock);
    QCOMPARE(open.openingStock, 36.0);
    QCOMPARE(open.batches.size(), 2);
    QVERIFY(!open.isExpiryTracking);

    // Without stored stock: a default stock with conversion 1.
    untracked.itemStock.reset();
    const ItemInventorySettings fresh = untracked.itemSettings(units);
    QCOMPARE(fresh.conversion, 1.0);
    QVERIFY(!fresh.purchaseUnit && !fresh.sellingUnit);
    QCOMPARE(fresh.inventoryId, 0);
    QVERIFY(!fresh.purchasePrice && !fresh.openingStock && !fresh.lowStock);

    // Only configured variants with stock get settings; zero conversion is none.
    const auto variants = item.variantSettings(units);
    QCOMPARE(variants.size(), 2);
    QCOMPARE(variants[0].first, 3);
    // Inventory id 62 belongs to the later record for size 3, so the replacement holds here too.
    QCOMPARE(variants[0].second.inventoryId, 62);
    QCOMPARE(variants[1].first, 4);
    // The record for size 4 sends no conversion and none is made up, unlike the default stock
    // above, which starts from 1.
    QVERIFY(!variants[1].second.conversion);
    QCOMPARE(variants[1].second.level, InventoryLevel::variant);
    QVERIFY(variants[1].second.isTracking);
    // The item is tracked at item level, so stored stock on a variant does not lock the variant.
    QVERIFY(!variants[1].second.hasSavedStock);
}

void TestItemRecords::unitMatch_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QString>("unit");
    // The id goes before the name: id 2 gives kg although the name says Box. The name is tried
    // only when an id above 0 is not found, so id 0 or a missing id matches nothing even with a
    // good name.
    QTest::newRow("by id") << QByteArray(R"({"purchase_unit_id":2,"purchase_unit_name":"Box"})") << "kg";
    QTest::newRow("id 0 matches nothing") << QByteArray(R"({"purchase_unit_id":0,"purchase_unit_name":"kg"})") << "-";
    QTest::newRow("no id matches nothing") << QByteArray(R"({"purchase_unit_name":"kg"})") << "-";
    QTest::newRow("unknown id, by name in any case")
        << QByteArray(R"({"purchase_unit_id":9,"purchase_unit_name":"KG"})") << "kg";
    QTest::newRow("unknown id, no name") << QByteArray(R"({"purchase_unit_id":9})") << "-";
}

void TestItemRecords::unitMatch()
{
    QFETCH(QByteArray, stock);
    QFETCH(QString, unit);
    const QList<ItemUnitModel> units{{1, QStringLiteral("Box"), QStringLiteral("bx")},
                                     {2, QStringLiteral("kg"), QStringLiteral("kg")}};
    const ItemInventorySettings settings = StoredInventory::fromJson(jsonutil::parse(stock).value(), Json())
                                               .toSettings(units, false, false, false, true, InventoryLevel::item);
    QCOMPARE(settings.purchaseUnit ? settings.purchaseUnit->unitName : QStringLiteral("-"), unit);
}

void TestItemRecords::unitLists()
{
    // The two readers serve different replies. This one takes unit_symbol as the code and leaves
    // the id empty even though unit_id is sent; the inventory reader takes unit_code and the id,
    // also as text.
    QCOMPARE(ItemUnitModel::fromJson(parsed(R"({"unit_id":4,"unit_name":" Litre ","unit_symbol":"l"})")),
             (ItemUnitModel{std::nullopt, QStringLiteral("Litre"), QStringLiteral("l")}));
    QCOMPARE(ItemUnitModel::fromInventoryJson(parsed(R"({"unit_id":"4","unit_name":"Litre","unit_code":" l "})")),
             (ItemUnitModel{4, QStringLiteral("Litre"), QStringLiteral("l")}));
    // An id that is not a number gives no id and not 0, so the unit cannot pass for one with a
    // real id.
    QCOMPARE(ItemUnitModel::fromInventoryJson(parsed(R"({"unit_id":"four"})")).unitId, std::nullopt);
    QCOMPARE(ItemUnitModel::fromInventoryJson(parsed("{}")), ItemUnitModel{});
}

void TestItemRecords::itemTypeCodes()
{
    QCOMPARE(itemTypeFromApi(3), ItemType::purchaseAndSell);
    QCOMPARE(itemTypeFromApi(2), ItemType::purchaseOnly);
    // Codes other than 2 and 3 are read as sell-only, including 0 and negative ones, and so is a
    // reply without the field.
    for (const qint64 code : {0, 1, 4, -1})
        QCOMPARE(itemTypeFromApi(code), ItemType::sellOnly);
    QCOMPARE(StoreItemDetailModel::fromJson(parsed("{}")).itemType, ItemType::sellOnly);
}

// Runs the tests without creating an application object; nothing here waits for events or signals.
QTEST_APPLESS_MAIN(TestItemRecords)
#include "tst_item_records.moc"
