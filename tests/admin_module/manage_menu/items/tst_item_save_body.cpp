// The item save body as the server reads it: keys in their order, flags as
// 1/0, amounts with a fraction, counts without, dates as yyyy-MM-dd, and
// which stock parts are written for each way of tracking stock.
#include "admin_module/manage_menu/items/model/save_item_inventory_request.h"
#include "core/utils/json_utils.h"

#include <QTest>

using namespace manageitem;

namespace {

// Builds one stock batch. The purchase time is 14:30 and not midnight, so the expected
// "2026-01-05" also proves that the time of day is dropped. Without an expiry the date stays unset
// and is written as null, while a missing cost is written as 0.0, as batch B2 shows.
InventoryBatch batch(const char *number, double quantity, QDate purchased, std::optional<QDate> expires,
                     std::optional<double> cost)
{
    InventoryBatch out;
    out.batchNumber = QString::fromLatin1(number);
    out.quantity = quantity;
    out.purchaseDate = QDateTime(purchased, QTime(14, 30));
    out.purchaseCost = cost;
    if (expires)
        out.expiryDate = QDateTime(*expires, QTime(0, 0));
    return out;
}

// Builds stock settings whose amounts are the same in each test; the id and the two units are what
// the caller chooses. In the expected bodies the id and units therefore tell one stock block from
// another.
InventoryStockRequest stock(int id, std::optional<ItemUnitModel> purchase, std::optional<ItemUnitModel> selling)
{
    InventoryStockRequest out;
    out.stockId = id;
    out.purchaseUnit = std::move(purchase);
    out.sellingUnit = std::move(selling);
    // Whole numbers on purpose: amounts have to keep a fraction in the body, so 12 is expected as
    // 12.0 and 240 as 240.0.
    out.conversionQty = 12;
    out.purchaseUnitPrice = 240;
    out.openingStock = 36;
    out.lowStockAlert = 6;
    out.sku = QStringLiteral("SKU-7");
    return out;
}

// Sets just the size, price and unit. What is left alone shows the defaults in the expected
// bodies: id 0, an empty barcode, no original price, not sold out and no stock. A test sets those
// fields itself when it needs them.
ItemVariantRequest variant(int sizeId, const char *name, double price)
{
    ItemVariantRequest out;
    out.sizeId = sizeId;
    out.sizeName = QString::fromLatin1(name);
    out.price = price;
    out.unit = QStringLiteral("pcs");
    return out;
}

// The starting item that the body tests change. It sets no original price, order limits, variants,
// choices or extras, so a test that leaves them alone also checks how their absence is written:
// original_price as null, the limits as 0 with their flags at 0.
SaveItemInventoryRequest baseItem()
{
    SaveItemInventoryRequest item;
    item.itemId = 31;
    item.categoryId = 4;
    item.itemName = QStringLiteral("Cola");
    item.description = QStringLiteral("Chilled");
    item.isVeg = true;
    item.unit = QStringLiteral("can");
    item.barcode = QStringLiteral("890123");
    item.price = 120;
    // Written as item_type 3 in each full body below.
    item.itemType = ItemType::purchaseAndSell;
    return item;
}

// Turns the request into text for shop 1001. Comparing text and not single keys makes the order of
// the keys and the form of the numbers part of the check. A picture argument left out is expected
// as an empty string, not as null.
QString body(const SaveItemInventoryRequest &item, const std::optional<QString> &image = std::nullopt,
             const std::optional<QString> &base64 = std::nullopt)
{
    return jsonutil::dump(item.toJson(1001, image, base64));
}

}   // namespace

// Each test builds its own request and shares nothing with the others, so they can run in any
// order or alone. The two kinds of check are full text for the stock cases and single keys where
// one rule is at stake.
class TestItemSaveBody : public QObject {
    Q_OBJECT

private slots:
    void trackingOff();
    void itemLevelStockWithBatches();
    void variantLevelStock();
    void choicesAndExtrasOnlyWhenGiven();
    void hasImage();
};

// Fills in stock, batches and a variant's deduct quantity while tracking is off, then expects
// those parts as null and the batch flags as 0. The point is that leftover settings do not reach
// the server.
void TestItemSaveBody::trackingOff()
{
    SaveItemInventoryRequest item = baseItem();
    item.originalPrice = 150;
    // A limit that is set turns its flag on: 5 gives is_max_order_qty 1 and max_order_qty 5. The
    // minimum is left unset and gives 0 for both.
    item.maxOrderQty = 5;
    item.soldOut = true;
    item.trackInventory = false;
    // Set but not in force: tracking is off.
    item.inventoryLevel = InventoryLevel::variant;
    // Both switches are on here but are expected as 0, since they count only while tracking is on.
    // The inventory level is different: it is still written, as 2.
    item.batchTracking = true;
    item.expiryTracking = true;
    item.itemStock = stock(3, std::nullopt, std::nullopt);
    item.itemBatches = QList<InventoryBatch>{batch("B1", 10, QDate(2026, 1, 5), std::nullopt, 2)};
    ItemVariantRequest small = variant(7, "Small", 80.5);
    // Expected as null although it is set: the deduct quantity belongs to stock tracked on the
    // item, and here nothing is tracked.
    small.deductQty = 1;
    small.stock = stock(0, std::nullopt, std::nullopt);
    item.variants = {small};

    // The picture's name and its base64 text are expected exactly as passed in. The single variant
    // is enough to turn is_size_available to 1.
    QCOMPARE(body(item, QStringLiteral("item20260105.jpg"), QStringLiteral("AAEC")),
             QStringLiteral(
                 R"({"item_id":31,"shop_id":1001,"cate_id":4,"item_name":"Cola","description":"Chilled",)"
                 R"("item_image":"item20260105.jpg","base64_image":"AAEC","is_veg":1,"sold_by":0,"barcode":"890123",)"
                 R"("price":120.0,"original_price":150.0,"open_price":0,"unit":"can","sold_out_flag":1,)"
                 R"("is_min_order_qty":0,"min_order_qty":0,"is_max_order_qty":1,"max_order_qty":5,"item_type":3,)"
                 R"("track_inventory":0,"inventory_level":2,"is_batch_expiry_enabled":0,"track_expiry_date":0,)"
                 R"("item_inventory":null,"item_batches":null,"is_size_available":1,"variants":[)"
                 R"({"id":0,"item_id":31,"size_id":7,"size_name":"Small","price":80.5,"original_price":null,)"
                 R"("barcode":"","unit":"pcs","deduct_qty":null,"sold_out_flag":0,"variant_inventory":null,)"
                 R"("batches":null}]})"));
}

// Stock is held once, on the item, and each variant says how much of it a sale takes. So
// item_inventory and item_batches are filled, the variant carries a deduct quantity, and its own
// stock parts stay null.
void TestItemSaveBody::itemLevelStockWithBatches()
{
    SaveItemInventoryRequest item = baseItem();
    // An item id of 0 has to be repeated in the stock, in each batch and in the variant, since
    // they all carry the item's id.
    item.itemId = 0;
    item.minOrderQty = 2;
    item.soldByWeight = true;
    item.isVeg = false;
    item.trackInventory = true;
    item.inventoryLevel = InventoryLevel::item;
    item.batchTracking = true;
    item.expiryTracking = true;
    // The selling unit has a name but no id, which is expected as a null id beside the name
    // "Piece". The short names "bx" and "pc" do not appear in the body.
    item.itemStock = stock(0, ItemUnitModel{9, QStringLiteral("Box"), QStringLiteral("bx")},
                           ItemUnitModel{std::nullopt, QStringLiteral("Piece"), QStringLiteral("pc")});
    // The second batch lacks both expiry and cost, to show the difference: the expiry becomes
    // null, the cost 0.0. Batches at item level are written with item_size_id 0.
    item.itemBatches = QList<InventoryBatch>{batch("B1", 24, QDate(2026, 1, 5), QDate(2026, 7, 1), 2.5),
                                             batch("B2", 12, QDate(2026, 2, 9), std::nullopt, std::nullopt)};
    ItemVariantRequest large = variant(8, "Large", 150);
    // Kept as 1.5 in the body, because stock is tracked on the item. In variantLevelStock the same
    // field is dropped.
    large.deductQty = 1.5;
    large.originalPrice = 180;
    large.soldOut = true;
    item.variants = {large};

    // The batch and expiry flags are expected twice, once on the item and once inside
    // item_inventory, and both places have to agree.
    QCOMPARE(
        body(item),
        QStringLiteral(
            R"({"item_id":0,"shop_id":1001,"cate_id":4,"item_name":"Cola","description":"Chilled",)"
            R"("item_image":"","base64_image":"","is_veg":0,"sold_by":1,"barcode":"890123",)"
            R"("price":120.0,"original_price":null,"open_price":0,"unit":"can","sold_out_flag":0,)"
            R"("is_min_order_qty":1,"min_order_qty":2,"is_max_order_qty":0,"max_order_qty":0,"item_type":3,)"
            R"("track_inventory":1,"inventory_level":1,"is_batch_expiry_enabled":1,"track_expiry_date":1,)"
            R"("item_inventory":{"id":0,"item_id":0,"purchase_unit_id":9,"purchase_unit_name":"Box",)"
            R"("selling_unit_id":null,"selling_unit_name":"Piece","conversion_qty":12.0,)"
            R"("purchase_unit_price":240.0,"opening_stock":36.0,"low_stock_alert":6.0,"sku":"SKU-7",)"
            R"("is_batch_expiry_enabled":1,"track_expiry_date":1},)"
            R"("item_batches":[{"id":0,"item_id":0,"item_size_id":0,"batch_number":"B1",)"
            R"("purchase_date":"2026-01-05","purchase_cost":2.5,"expiry_date":"2026-07-01","batch_stock_qty":24.0},)"
            R"({"id":0,"item_id":0,"item_size_id":0,"batch_number":"B2","purchase_date":"2026-02-09",)"
            R"("purchase_cost":0.0,"expiry_date":null,"batch_stock_qty":12.0}],)"
            R"("is_size_available":1,"variants":[{"id":0,"item_id":0,"size_id":8,"size_name":"Large",)"
            R"("price":150.0,"original_price":180.0,"barcode":"","unit":"pcs","deduct_qty":1.5,)"
            R"("sold_out_flag":1,"variant_inventory":null,"batches":null}]})"));

    // Expiry asked for without batches: neither is in force, no expiry dates.
    item.batchTracking = false;
    // The rest of the item is as above, with expiryTracking still true and both batches still in
    // the list. Keys are read one by one here because four values decide the case.
    const jsonutil::Json json = item.toJson(1001);
    QCOMPARE(json["is_batch_expiry_enabled"].get<int>(), 0);
    QCOMPARE(json["track_expiry_date"].get<int>(), 0);
    QVERIFY(json["item_batches"].is_null());
    // The nested copy of the flag must follow the flag in force too, not the raw expiryTracking
    // setting.
    QCOMPARE(json["item_inventory"]["track_expiry_date"].get<int>(), 0);
}

// Puts the three cases of stock per variant into one body: a variant that follows the item's batch
// flags, one that overrides them with its own, and one without stock settings.
void TestItemSaveBody::variantLevelStock()
{
    SaveItemInventoryRequest item = baseItem();
    item.trackInventory = true;
    item.inventoryLevel = InventoryLevel::variant;
    item.batchTracking = true;
    item.expiryTracking = true;
    // Item-level parts are not written at variant level.
    item.itemStock = stock(3, std::nullopt, std::nullopt);
    item.itemBatches = QList<InventoryBatch>{batch("I1", 1, QDate(2026, 1, 1), std::nullopt, 1)};

    ItemVariantRequest small = variant(7, "Small", 80);
    // Two ids are in play: 55 is written as the variant's own id, while the 12 given to its stock
    // below is written as the id inside variant_inventory. Mixing them up would show in the body.
    small.stockId = 55;
    // Expected as null: with stock on the variant itself there is no shared item stock to take a
    // share from.
    small.deductQty = 1;
    small.stock = stock(12, ItemUnitModel{9, QStringLiteral("Box"), QStringLiteral("bx")}, std::nullopt);
    // The batch itself holds no size. The item_size_id 7 in the body comes from the variant that
    // the batch belongs to.
    small.batches = QList<InventoryBatch>{batch("S1", 36, QDate(2026, 3, 2), QDate(2026, 9, 30), 20)};
    // Its own flags switch batches off: no batches although it holds some.
    ItemVariantRequest large = variant(8, "Large", 150);
    large.stock = stock(0, std::nullopt, std::nullopt);
    large.batches = QList<InventoryBatch>{batch("L1", 36, QDate(2026, 3, 2), std::nullopt, 20)};
    // Own flags win over the item's: the item has both switches on, yet this variant's stock is
    // written with both at 0 and its batches as null. The small variant sets none and gets the
    // item's 1 and 1.
    large.ownFlags = VariantTrackingFlags{false, false};
    // No stock settings: nothing of stock is written.
    ItemVariantRequest family = variant(9, "Family", 300);
    item.variants = {small, large, family};

    // A variant's stock block has two keys more than the item's: item_size_id and is_configured.
    // The latter is a JSON true, not the 1 used for the other flags.
    QCOMPARE(body(item),
             QStringLiteral(
                 R"({"item_id":31,"shop_id":1001,"cate_id":4,"item_name":"Cola","description":"Chilled",)"
                 R"("item_image":"","base64_image":"","is_veg":1,"sold_by":0,"barcode":"890123",)"
                 R"("price":120.0,"original_price":null,"open_price":0,"unit":"can","sold_out_flag":0,)"
                 R"("is_min_order_qty":0,"min_order_qty":0,"is_max_order_qty":0,"max_order_qty":0,"item_type":3,)"
                 R"("track_inventory":1,"inventory_level":2,"is_batch_expiry_enabled":1,"track_expiry_date":1,)"
                 R"("item_inventory":null,"item_batches":null,"is_size_available":1,"variants":[)"
                 R"({"id":55,"item_id":31,"size_id":7,"size_name":"Small","price":80.0,"original_price":null,)"
                 R"("barcode":"","unit":"pcs","deduct_qty":null,"sold_out_flag":0,"variant_inventory":)"
                 R"({"id":12,"item_id":31,"purchase_unit_id":9,"purchase_unit_name":"Box","selling_unit_id":null,)"
                 R"("selling_unit_name":null,"conversion_qty":12.0,"purchase_unit_price":240.0,"opening_stock":36.0,)"
                 R"("low_stock_alert":6.0,"sku":"SKU-7","is_batch_expiry_enabled":1,"track_expiry_date":1,)"
                 R"("item_size_id":7,"is_configured":true},"batches":[{"id":0,"item_id":31,"item_size_id":7,)"
                 R"("batch_number":"S1","purchase_date":"2026-03-02","purchase_cost":20.0,)"
                 R"("expiry_date":"2026-09-30","batch_stock_qty":36.0}]},)"
                 R"({"id":0,"item_id":31,"size_id":8,"size_name":"Large","price":150.0,"original_price":null,)"
                 R"("barcode":"","unit":"pcs","deduct_qty":null,"sold_out_flag":0,"variant_inventory":)"
                 R"({"id":0,"item_id":31,"purchase_unit_id":null,"purchase_unit_name":null,"selling_unit_id":null,)"
                 R"("selling_unit_name":null,"conversion_qty":12.0,"purchase_unit_price":240.0,"opening_stock":36.0,)"
                 R"("low_stock_alert":6.0,"sku":"SKU-7","is_batch_expiry_enabled":0,"track_expiry_date":0,)"
                 R"("item_size_id":8,"is_configured":true},"batches":null},)"
                 R"({"id":0,"item_id":31,"size_id":9,"size_name":"Family","price":300.0,"original_price":null,)"
                 R"("barcode":"","unit":"pcs","deduct_qty":null,"sold_out_flag":0,"variant_inventory":null,)"
                 R"("batches":null}]})"));
}

// Tells three states of choices and extras apart: not set, set to an empty list, and set with
// entries. The first leaves the keys out altogether, the second writes empty lists.
void TestItemSaveBody::choicesAndExtrasOnlyWhenGiven()
{
    SaveItemInventoryRequest item = baseItem();
    jsonutil::Json json = item.toJson(1001);
    // Variants behave differently from choices: without any, their two keys are still there, as 0
    // and null.
    QCOMPARE(json["is_size_available"].get<int>(), 0);
    QVERIFY(json["variants"].is_null());
    // The key is passed on as the failure message, so a failing run names the one that should have
    // been left out.
    for (const char *key : {"is_preference", "foodItemChoicesList", "is_custom", "foodItemExtraList"})
        QVERIFY2(!json.contains(key), key);

    // An empty list is a value of its own: the keys are written with flag 0 and []. Replacing it
    // with an unset optional would change the body.
    item.choices = QList<AssignedChoiceModel>{};
    item.extras = QList<AssignedExtraModel>{};
    json = item.toJson(1001);
    // Takes what follows the variants key, up to the end of the body. This also fixes the place of
    // the choices and extras: if variants were not null or came later, the cut would not match.
    QCOMPARE(jsonutil::dump(json).section(QStringLiteral(R"("variants":null,)"), 1),
             QStringLiteral(R"("is_preference":0,"foodItemChoicesList":[],"is_custom":0,"foodItemExtraList":[]})"));

    // The name "Sauce" is not written; the body has the id 5, the mandatory flag as 1, the limit
    // 2, and the item and shop ids filled in from the request.
    item.choices = QList<AssignedChoiceModel>{{5, QStringLiteral("Sauce"), true, 2}};
    // The ingredient ids are joined into one text, "12,15,40", not written as a list. The two
    // flags follow in order: false gives is_mandatory 0, true gives selection_type 1.
    item.extras = QList<AssignedExtraModel>{{6, QStringLiteral("Toppings"), {12, 15, 40}, false, true, 0, 3}};
    json = item.toJson(1001);
    QCOMPARE(
        jsonutil::dump(json).section(QStringLiteral(R"("variants":null,)"), 1),
        QStringLiteral(R"("is_preference":1,"foodItemChoicesList":[{"item_id":31,"preference_id":5,)"
                       R"("is_mandatory":1,"preference_max_list":2,"shop_id":1001}],"is_custom":1,)"
                       R"("foodItemExtraList":[{"item_id":31,"custom_cat_id":6,"ingredient_ids_assign":"12,15,40",)"
                       R"("is_mandatory":0,"selection_type":1,"min_value":0,"max_value":3}]})"));
}

void TestItemSaveBody::hasImage()
{
    SaveItemInventoryRequest item;
    QVERIFY(!item.hasImage());
    // A set optional that holds an empty path counts as no picture, just like one that was not
    // set.
    item.imagePath = QString();
    QVERIFY(!item.hasImage());
    item.imagePath = QStringLiteral("/tmp/pick.png");
    QVERIFY(item.hasImage());
}

// No application object is created, as these tests need neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestItemSaveBody)
#include "tst_item_save_body.moc"
