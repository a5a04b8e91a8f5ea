// Group-discount exclusions and the shop catalogue: stored bytes, the strict
// JSON readers with their key precedence, and which items the exclusions
// leave out.

#include "local_database_source/models/shop/group_discount_models.h"

#include "core/local_db/codec.h"
#include "core/utils/text_form.h"
#include "local_database_source/record_bytes.h"

#include <QTest>

using namespace shop;
using jsonutil::Json;

using recordbytes::decode;
using recordbytes::encode;
using recordbytes::hex;

namespace {

// A category (tag 32 + 38) with one item (32 + 39) holding one size (32 + 40),
// one extra group (32 + 41) with one extra (32 + 42) and one choice group
// (32 + 43) with one option (32 + 44).
const char *kCategoryBytes =
    "46 0b"
    " 00 01 000000000000f03f 01 01 0000000000000040 02 04 01000000 43 03 04 00000000"
    " 04 01 0000000000000840 05 04 00000000 06 01 000000000000f03f 07 04 01000000 64 08 00"
    " 09 01 000000000000f03f"
    " 0a 0a 01000000"
    "  47 1a"
    "  00 01 0000000000001c40 01 01 000000000000f03f 02 04 01000000 49 03 04 01000000 43"
    "  04 04 00000000 05 04 00000000 06 01 000000000000f03f 07 01 0000000000000000"
    "  08 01 0000000000000000 09 01 0000000000000000 0a 01 0000000000000000 0b 01 0000000000000000"
    "  0c 04 00000000 0d 01 000000000000f03f 0e 01 0000000000000040 0f 02 0000000000002940"
    "  10 01 000000000000f03f"
    "  11 0a 01000000"
    "   48 0a"
    "   00 01 0000000000002040 01 01 0000000000001c40 02 01 0000000000002240 03 04 01000000 4c"
    "   04 02 0000000000001240 05 01 0000000000000000 06 01 0000000000000000 07 00"
    "   08 01 000000000000f03f 09 01 0000000000000000"
    "  12 0a 01000000"
    "   49 09"
    "   00 01 0000000000001c40 01 01 0000000000001440 02 01 0000000000000040 03 04 01000000 45"
    "   04 01 000000000000f03f 05 01 0000000000000040 06 01 0000000000000000 07 01 000000000000f03f"
    "   08 0a 01000000"
    "    4a 0c"
    "    00 01 0000000000001c40 01 01 0000000000002240 02 01 0000000000000040 03 04 01000000 4e"
    "    04 01 0000000000001440 05 01 0000000000000000 06 01 000000000000f03f 07 01 000000000000f03f"
    "    08 01 0000000000000000 09 00 0a 02 000000000000f03f 0b 01 0000000000000000"
    "  13 0a 01000000"
    "   4b 09"
    "   00 01 0000000000000840 01 01 0000000000000040 02 01 0000000000001c40 03 04 01000000 50"
    "   04 01 000000000000f03f 05 01 000000000000f03f 06 01 000000000000f03f 07 01 0000000000000000"
    "   08 0a 01000000"
    "    4c 05"
    "    00 01 0000000000002040 01 01 0000000000000840 02 04 01000000 4f 03 01 000000000000f03f"
    "    04 01 0000000000000000"
    "  14 01 0000000000000000 15 01 0000000000000000 16 04 00000000 17 01 0000000000000000"
    "  18 01 0000000000000000 19 01 0000000000000000";

// Builds the item held in kCategoryBytes, from the innermost records outwards. A value changed
// here must be changed in those bytes too, or goldenCategoryWithChildren fails. The children
// repeat the ids of their parents (item 7, shop 2, extra group 5, choice group 3) as plain values;
// adding a child to a list does not fill them in.
ShopItemModel sampleItem()
{
    // The unit is left unset, which shows up as the null field "07 00" in the bytes and as
    // "unit":null in the JSON.
    FoodItemSizeModel size;
    size.id = 8;
    size.itemId = 7;
    size.sizeId = 9;
    size.sizeName = QStringLiteral("L");
    // Prices are stored under tag 2 as real numbers, here 02 0000000000001240, while ids, counts
    // and flags go under tag 1. Both payloads are eight-byte doubles, so the tag alone tells them
    // apart.
    size.netPrice = 4.5;
    size.status = 1;

    // The size name stays unset and is stored as null in field 9, so the golden bytes also cover
    // an absent optional text two levels below the item.
    ExtraIngredientModel extra;
    extra.itemId = 7;
    extra.ingredientId = 9;
    extra.shopId = 2;
    extra.ingredientName = QStringLiteral("N");
    extra.ingredientCategoryId = 5;
    extra.isVeg = 1;
    extra.status = 1;
    extra.price = 1.0;

    FoodItemExtraModel group;
    group.itemId = 7;
    group.customCategoryId = 5;
    group.shopId = 2;
    group.customCategoryName = QStringLiteral("E");
    group.status = 1;
    group.maxValue = 2;
    group.selectionType = 1;
    group.extras = {extra};

    ChoiceOptionModel option;
    option.optionId = 8;
    option.choiceGroupId = 3;
    option.optionName = QStringLiteral("O");
    option.isActive = 1;

    FoodItemChoiceModel choice;
    choice.choiceGroupId = 3;
    choice.shopId = 2;
    choice.itemId = 7;
    choice.choiceGroupName = QStringLiteral("P");
    choice.isMandatory = 1;
    choice.maxOptions = 1;
    choice.isActive = 1;
    choice.options = {option};

    ShopItemModel item;
    item.itemId = 7;
    item.categoryId = 1;
    item.itemName = QStringLiteral("I");
    item.categoryName = QStringLiteral("C");
    item.isVeg = 1;
    item.status = 1;
    item.shopId = 2;
    item.price = 12.5;
    item.isSizeAvailable = 1;
    item.sizes = {size};
    item.extras = {group};
    item.choices = {choice};
    return item;
}

// Wraps sampleItem in the category that the golden bytes and the JSON tests share. The updated
// date stays unset, so field 8 is stored as null next to a created date that is present. The "d"
// shows that a date is kept as plain text and not parsed.
ShopCategoryModel sampleCategory()
{
    ShopCategoryModel category;
    category.id = 1;
    category.shopId = 2;
    category.categoryName = QStringLiteral("C");
    category.categoryPosition = 3;
    category.status = 1;
    category.createdDate = QStringLiteral("d");
    category.itemCount = 1;
    category.items = QList<ShopItemModel>{sampleItem()};
    return category;
}

Json parse(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

// Comparing dumped text instead of Json values also checks the order in which toJson writes its
// keys.
QString dumped(const Json &json)
{
    return QString::fromStdString(json.dump());
}

}   // namespace

// The golden tests compare whole records with hand-written bytes, and requiredAndOptionalFields
// cuts those same bytes to see which fields may be missing. The JSON tests go through fromJson and
// toJson without touching m_adapters. Functions ending in _data fill the rows for the test of the
// same name, which Qt Test then runs once for each row.
class TstGroupDiscountRecords : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the codecs find adapters for the category and for the records
    // nested in it.
    void initTestCase() { registerGroupDiscountAdapters(m_adapters); }
    void goldenExclusion();
    void goldenCategoryWithChildren();
    void requiredAndOptionalFields();
    void itemJson_data();
    void itemJson();
    void categoryJson_data();
    void categoryJson();
    void childRecordsJson();
    void jsonRoundTrips();
    void exclusions_data();
    void exclusions();

private:
    localdb::AdapterRegistry m_adapters;
};

void TstGroupDiscountRecords::goldenExclusion()
{
    GroupDiscountDataModel exclusion;
    exclusion.categoryId = 5;
    // The list is one value: tag 6, a four-byte count of 2, then 7 and 9 as bare doubles without a
    // tag of their own. Lists of records use tag 10 instead, where each element starts with its
    // own record tag.
    exclusion.itemId = {7, 9};
    // Tag 32 + 37, two fields; the ids as a list of integers (tag 6).
    const QByteArray bytes = hex("45 02 00 01 0000000000001440 01 06 02000000 0000000000001c40 0000000000002240");
    QCOMPARE(encode(m_adapters, exclusion).toHex(' '), bytes.toHex(' '));
    QCOMPARE(decode<GroupDiscountDataModel>(m_adapters, bytes), exclusion);

    // An empty list still writes its tag and a count of 0; it is not stored as null. The JSON
    // likewise keeps an empty array under its key.
    exclusion.itemId.clear();
    const QByteArray empty = hex("45 02 00 01 0000000000001440 01 06 00000000");
    QCOMPARE(encode(m_adapters, exclusion).toHex(' '), empty.toHex(' '));
    QCOMPARE(decode<GroupDiscountDataModel>(m_adapters, empty), exclusion);
    QCOMPARE(dumped(exclusion.toJson()), QStringLiteral(R"({"cate_id":5,"item_id":[]})"));
}

// One comparison covers the nesting from category to item, and from there to sizes, extra groups
// with extras, and choice groups with options. Decoding the same bytes separately matters: an
// index swapped in both writer and reader would survive a plain round trip but not this test.
void TstGroupDiscountRecords::goldenCategoryWithChildren()
{
    const ShopCategoryModel category = sampleCategory();
    const QByteArray bytes = hex(kCategoryBytes);
    QCOMPARE(encode(m_adapters, category).toHex(' '), bytes.toHex(' '));
    QCOMPARE(decode<ShopCategoryModel>(m_adapters, bytes), category);
}

void TstGroupDiscountRecords::requiredAndOptionalFields()
{
    // A category of one index fewer (no item list) reads with the items absent.
    const QByteArray full = hex(kCategoryBytes);
    // The pattern is field 10 holding a list of one record with the item tag 0x47. It starts at
    // the field's index byte, so what remains ends cleanly after field 9.
    QByteArray withoutItems = full.left(full.indexOf(hex("0a 0a 01000000 47")));
    // Byte 1 is the field count. It goes from 11 to 10 to match the cut, leaving indexes 0 to 9.
    withoutItems[1] = char(10);
    const ShopCategoryModel read = decode<ShopCategoryModel>(m_adapters, withoutItems);
    // A field missing from the record and a field stored as null end up the same: the items were
    // cut away, the updated date was stored as null, and both read as absent.
    QVERIFY(!read.items);
    QVERIFY(!read.updatedDate);
    QCOMPARE(read.createdDate, std::optional<QString>(QStringLiteral("d")));

    // Without its item count (index 9, not optional) it cannot be read.
    QByteArray withoutCount = withoutItems.left(withoutItems.indexOf(hex("09 01 000000000000f03f")));
    // Nine fields leave indexes 0 to 8. The count agrees with the bytes again, so the ReadError
    // comes from the missing item count and not from a record that ends too early.
    withoutCount[1] = char(9);
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError, decode<ShopCategoryModel>(m_adapters, withoutCount));

    // An option's name stored as null fails; a size's unit stored as null does not.
    QVERIFY_THROWS_EXCEPTION(
        localdb::ReadError,
        decode<ChoiceOptionModel>(m_adapters, hex("4c 05 00 01 0000000000002040 01 01 0000000000000840"
                                                  " 02 00 03 01 000000000000f03f 04 01 0000000000000000")));
    // A price stored as an integer reads as a real number, an id stored as 8.9 as 8.
    const ExtraIngredientModel extra = decode<ExtraIngredientModel>(
        m_adapters, hex("4a 0c 00 01 0000000000001c40 01 02 cdcccccccccc2140 02 01 0000000000000040 03 04 01000000 4e"
                        " 04 01 0000000000001440 05 01 0000000000000000 06 01 000000000000f03f 07 01 000000000000f03f"
                        " 08 01 0000000000000000 09 00 0a 01 0000000000000840 0b 01 0000000000000000"));
    // The fraction is cut off and not rounded, since rounding 8.9 would give 9.
    QCOMPARE(extra.ingredientId, 8);
    QCOMPARE(extra.price, 3.0);
}

void TstGroupDiscountRecords::itemJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<ShopItemModel>("expected");

    // Applies the change to a default item, so an expected row names just the fields its JSON
    // sets, and the comparison also checks that the others kept their defaults.
    auto item = [](auto change) {
        ShopItemModel r;
        change(r);
        return r;
    };
    // Several fields can be read from two keys. When both hold a value, the server's spelling is
    // taken: ItemId 3 beats item_Id 5.
    QTest::newRow("server key wins") << QByteArray(R"({"ItemId":3,"item_Id":5,"ItemName":"a","item_Name":"b"})")
                                     << false << item([](ShopItemModel &r) {
                                            r.itemId = 3;
                                            r.itemName = QStringLiteral("a");
                                        });
    // A null under the server key counts as missing, so the second key is tried for each field on
    // its own.
    QTest::newRow("null server key falls back")
        << QByteArray(R"({"ItemId":null,"item_Id":5,"Price":null,"price":2.5})") << false << item([](ShopItemModel &r) {
               r.itemId = 5;
               r.price = 2.5;
           });
    QTest::newRow("neither key") << QByteArray("{}") << false << ShopItemModel();
    // A whole number is accepted for a price and widened to a real one. The reverse is refused:
    // 3.0 is an error for an id, although it has no fraction.
    QTest::newRow("integer price") << QByteArray(R"({"Price":45})") << false
                                   << item([](ShopItemModel &r) { r.price = 45.0; });
    QTest::newRow("single keys") << QByteArray(R"({"cate_Name":"c","shop_Id":4,"open_price":1,"item_category_id":6})")
                                 << false << item([](ShopItemModel &r) {
                                        r.categoryName = QStringLiteral("c");
                                        r.shopId = 4;
                                        r.openPrice = 1;
                                        r.categoryId = 6;
                                    });
    // The fallback depends on null, not on emptiness: an empty server list is a real answer, so
    // the size under the second key is ignored and the item has none.
    QTest::newRow("empty server size list wins")
        << QByteArray(R"({"SizeListWidget":[],"foodItemSizeList":[{"id":1}]})") << false << ShopItemModel();
    QTest::newRow("written size list") << QByteArray(R"({"SizeListWidget":null,"foodItemSizeList":[{"id":1}]})")
                                       << false << item([](ShopItemModel &r) {
                                              FoodItemSizeModel size;
                                              size.id = 1;
                                              r.sizes = {size};
                                          });
    // Text is not converted, even where it spells a valid number. The expected column is not
    // looked at in failing rows, so a default item fills it.
    QTest::newRow("price as text") << QByteArray(R"({"Price":"45"})") << true << ShopItemModel();
    QTest::newRow("id as text") << QByteArray(R"({"ItemId":"3"})") << true << ShopItemModel();
    QTest::newRow("id as real") << QByteArray(R"({"ItemId":3.0})") << true << ShopItemModel();
    // Falling back does not soften the check: once item_Id is chosen, its text value fails just as
    // it would under ItemId.
    QTest::newRow("fallback of the wrong kind")
        << QByteArray(R"({"ItemId":null,"item_Id":"5"})") << true << ShopItemModel();
    QTest::newRow("name as number") << QByteArray(R"({"item_Name":5})") << true << ShopItemModel();
    // 4294967296 is 2 to the power 32, which would become 0 if it were simply cut down to a 32-bit
    // int; the reader reports it instead.
    QTest::newRow("id beyond int") << QByteArray(R"({"ItemId":4294967296})") << true << ShopItemModel();
    QTest::newRow("size list a map") << QByteArray(R"({"SizeListWidget":{}})") << true << ShopItemModel();
    QTest::newRow("extra not a map") << QByteArray(R"({"foodItemExtraList":[1]})") << true << ShopItemModel();
    // The wrong kind sits in an option, inside a choice, inside the item. The error passes through
    // both outer readers, so one bad option fails the whole item.
    QTest::newRow("bad nested option") << QByteArray(
        R"({"foodItemChoicesList":[{"choice_options":[{"option_name":1}]}]})")
                                       << true << ShopItemModel();
}

void TstGroupDiscountRecords::itemJson()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(ShopItemModel, expected);
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, ShopItemModel::fromJson(parse(json)));
        // Leaves before the comparison below, which would call fromJson again and throw outside
        // the expecting macro.
        return;
    }
    QCOMPARE(ShopItemModel::fromJson(parse(json)), expected);
}

void TstGroupDiscountRecords::categoryJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<ShopCategoryModel>("expected");

    // Items stay absent here, not empty. The first three rows share this value because a missing
    // list, a map and a text are treated alike.
    ShopCategoryModel named;
    named.id = 12;
    named.categoryName = QStringLiteral("Soups");
    named.itemCount = 2;
    QTest::newRow("items missing") << QByteArray(R"({"CategryId":12,"CategryName":"Soups","ItemCount":2})") << false
                                   << named;
    // An item list that is not a list is dropped without an error, and the rest of the category is
    // still read. Size lists inside an item are stricter, where a map throws.
    QTest::newRow("items a map") << QByteArray(
        R"({"CategryId":12,"CategryName":"Soups","ItemCount":2,"ItemListWidget":{}})")
                                 << false << named;
    QTest::newRow("items a text") << QByteArray(
        R"({"CategryId":12,"CategryName":"Soups","ItemCount":2,"ItemListWidget":"x"})")
                                  << false << named;
    ShopCategoryModel withItems;
    ShopItemModel item;
    item.itemId = 4;
    withItems.items = QList<ShopItemModel>{item};
    QTest::newRow("items listed") << QByteArray(R"({"ItemListWidget":[{"ItemId":4}]})") << false << withItems;
    // An empty list is present but holds nothing, which must stay distinct from the absent list in
    // the earlier rows.
    withItems.items = QList<ShopItemModel>{};
    QTest::newRow("items empty") << QByteArray(R"({"ItemListWidget":[]})") << false << withItems;
    ShopCategoryModel dated;
    dated.createdDate = QStringLiteral("20240101");
    dated.updatedDate = QStringLiteral("2024-01-02");
    // Dates accept a number as well as text: 20240101 becomes the text "20240101". Ids and names
    // get no such conversion, as the failing rows show.
    QTest::newRow("dates in text form") << QByteArray(R"({"created_date":20240101,"updated_date":"2024-01-02"})")
                                        << false << dated;
    QTest::newRow("id as text") << QByteArray(R"({"CategryId":"12"})") << true << ShopCategoryModel();
    QTest::newRow("name as number") << QByteArray(R"({"CategryName":1})") << true << ShopCategoryModel();
    // Leniency ends at the list itself. Once it is a list, an entry that is not a map, or an item
    // with a wrong field, fails the whole category.
    QTest::newRow("item not a map") << QByteArray(R"({"ItemListWidget":[1]})") << true << ShopCategoryModel();
    QTest::newRow("bad item") << QByteArray(R"({"ItemListWidget":[{"Price":"1"}]})") << true << ShopCategoryModel();
}

void TstGroupDiscountRecords::categoryJson()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(ShopCategoryModel, expected);
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, ShopCategoryModel::fromJson(parse(json)));
        return;
    }
    QCOMPARE(ShopCategoryModel::fromJson(parse(json)), expected);
}

void TstGroupDiscountRecords::childRecordsJson()
{
    // A size's unit keeps a number as text and is absent when missing.
    QCOMPARE(FoodItemSizeModel::fromJson(parse(R"({"unit":3})")).unit, std::optional<QString>(QStringLiteral("3")));
    // The fraction is kept as written, so 2.5 gives "2.5" and not "2" or a padded form.
    QCOMPARE(FoodItemSizeModel::fromJson(parse(R"({"unit":2.5})")).unit, std::optional<QString>(QStringLiteral("2.5")));
    QVERIFY(!FoodItemSizeModel::fromJson(parse(R"({"size_name":"L"})")).unit);
    QVERIFY_THROWS_EXCEPTION(textform::MapFormError, FoodItemSizeModel::fromJson(parse(R"({"net_Price":"4"})")));
    // The extra's size name goes through the same kind of conversion to text, here from a boolean.
    QCOMPARE(ExtraIngredientModel::fromJson(parse(R"({"size_name":true})")).sizeName,
             std::optional<QString>(QStringLiteral("true")));
    QVERIFY_THROWS_EXCEPTION(textform::MapFormError,
                             FoodItemExtraModel::fromJson(parse(R"({"extra_ingredient_list":"none"})")));

    const FoodItemExtraModel group = FoodItemExtraModel::fromJson(parse(
        R"({"item_id":7,"custom_cat_id":5,"custom_cat_name":"E","max_value":2,"extra_ingredient_list":[{"ingredient_id":9,"price":1}]})"));
    QCOMPARE(group.customCategoryName, QStringLiteral("E"));
    QCOMPARE(group.maxValue, 2);
    QCOMPARE(group.extras.size(), 1);
    QCOMPARE(group.extras.at(0).ingredientId, 9);
    // The price came in as the integer 1, so the widening to a real number holds in nested records
    // too.
    QCOMPARE(group.extras.at(0).price, 1.0);
    QVERIFY(!group.extras.at(0).sizeName);

    const FoodItemChoiceModel choice = FoodItemChoiceModel::fromJson(parse(
        R"({"preference_id":3,"preference_max_list":1,"choice_options":[{"preference_option_id":8,"option_name":"O"}]})"));
    QCOMPARE(choice.maxOptions, 1);
    QCOMPARE(choice.options.size(), 1);
    QCOMPARE(choice.options.at(0).optionName, QStringLiteral("O"));
}

void TstGroupDiscountRecords::jsonRoundTrips()
{
    const ShopItemModel item = sampleItem();
    // An item survives the trip because toJson writes keys that fromJson also reads as its second
    // choice, such as price and foodItemChoicesList. Renaming one on the writing side alone would
    // lose that field without an error.
    QCOMPARE(ShopItemModel::fromJson(item.toJson()), item);
    QCOMPARE(dumped(item.sizes.at(0).toJson()),
             QStringLiteral(R"({"id":8,"item_Id":7,"size_id":9,"size_name":"L","net_Price":4.5,)"
                            R"("is_manage_stock":0,"curr_stock":0,"unit":null,"status":1,"sold_out_flag":0})"));
    const Json itemJson = item.toJson();
    QCOMPARE(dumped(itemJson.at("price")), QStringLiteral("12.5"));
    QVERIFY(itemJson.at("foodItemChoicesList").at(0).at("choice_options").is_array());

    // A category's keys differ between reading and writing.
    const ShopCategoryModel category = sampleCategory();
    // Starts from the original and clears exactly the fields whose written keys the reader does
    // not look for: id is written where CategryId is read, and cate_name where CategryName is
    // read. The shop id and the created date use the same key both ways and survive.
    ShopCategoryModel back = category;
    back.id = 0;
    back.categoryName.clear();
    back.categoryPosition = 0;
    back.status = 0;
    back.itemCount = 0;
    back.items.reset();
    QCOMPARE(ShopCategoryModel::fromJson(category.toJson()), back);

    // Absent items are written as a null under item_list, not left out, just like the absent
    // updated date.
    ShopCategoryModel bare = category;
    bare.items.reset();
    QCOMPARE(dumped(bare.toJson()),
             QStringLiteral(R"({"id":1,"shop_id":2,"cate_name":"C","cate_image":"","cate_position":3,)"
                            R"("description":"","status":1,"created_date":"d","updated_date":null,"item_count":1,)"
                            R"("item_list":null})"));
    QVERIFY(category.toJson().at("item_list").at(0).at("item_Id") == Json(7));
}

void TstGroupDiscountRecords::exclusions_data()
{
    QTest::addColumn<qint64>("itemId");
    QTest::addColumn<QString>("categoryId");
    QTest::addColumn<bool>("excluded");
    QTest::newRow("listed in its category") << qint64(7) << QStringLiteral("5") << true;
    QTest::newRow("second record") << qint64(2) << QStringLiteral("6") << true;
    // Item 7 is listed, but in the record for category 5. Item and category have to match within
    // the same record.
    QTest::newRow("listed under another category") << qint64(7) << QStringLiteral("6") << false;
    QTest::newRow("not listed") << qint64(8) << QStringLiteral("5") << false;
    // "05" would parse to 5, so comparing numbers would leave the item out. The text must be the
    // plain decimal form of the category id.
    QTest::newRow("category text not a plain number") << qint64(7) << QStringLiteral("05") << false;
}

void TstGroupDiscountRecords::exclusions()
{
    QFETCH(qint64, itemId);
    QFETCH(QString, categoryId);
    QFETCH(bool, excluded);
    GroupDiscountDataModel first;
    first.categoryId = 5;
    first.itemId = {7, 9};
    GroupDiscountDataModel second;
    second.categoryId = 6;
    second.itemId = {2};
    QCOMPARE(isExcludedFromGroupDiscount({first, second}, itemId, categoryId), excluded);
    // Without records nothing is excluded, whatever the row asks for.
    QVERIFY(!isExcludedFromGroupDiscount({}, itemId, categoryId));
}

QTEST_GUILESS_MAIN(TstGroupDiscountRecords)
#include "tst_group_discount_records.moc"
