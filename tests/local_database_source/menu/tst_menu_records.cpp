// The menu records: their stored bytes, their JSON forms and the rules the
// ordering screens ask of items, extras and deals.

#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_store.h"

#include "core/local_db/codec.h"
#include "core/local_db/local_store.h"
#include "core/utils/text_form.h"

#include <QTemporaryDir>
#include <QTest>

using namespace menu;
using localdb::AdapterRegistry;
using localdb::ValueReader;
using localdb::ValueWriter;

namespace {

QByteArray hex(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    return QByteArray::fromHex(digits.toLatin1());
}

// Pairs "index 00" (the null value) for the indexes from..to.
QString nulls(int from, int to)
{
    QString out;
    for (int i = from; i <= to; ++i)
        out += QStringLiteral(" %1 00").arg(i, 2, 16, QLatin1Char('0'));
    return out;
}

template<typename T>
QByteArray encode(const AdapterRegistry &adapters, const T &value)
{
    QByteArray bytes;
    ValueWriter writer(bytes, adapters);
    localdb::Codec<T>::write(writer, value);
    return bytes;
}

template<typename T>
T decode(const AdapterRegistry &adapters, const QByteArray &bytes)
{
    ValueReader reader(bytes, adapters);
    const quint8 tag = reader.readByte();
    T value = localdb::Codec<T>::read(reader, tag);
    if (!reader.atEnd())
        throw std::runtime_error("bytes left over");
    return value;
}

Json parse(const char *text)
{
    return Json::parse(text);
}

// Values of the store's encoding.
const char *kInt1 = "01 000000000000f03f";
const char *kInt2 = "01 0000000000000040";

MenuItemSizeModel size(const char *id, std::optional<double> price, std::optional<int> soldOut)
{
    MenuItemSizeModel s;
    s.sizeId = QString::fromLatin1(id);
    s.sizeName = QString::fromLatin1(id);
    s.price = price;
    s.soldOutFlag = soldOut;
    return s;
}

// One record of each type with every field set, nested as in a menu.
MenuModel fullMenu()
{
    MenuItemTaxModel tax{{}, QStringLiteral("VAT"), 5.5, QStringLiteral("1"), 3, 0.25};
    MenuIngredientSubTypeModel subType{
        7, 8, QStringLiteral("Large"), 1.5, 250, QStringLiteral("g"), 1.0, QList<MenuItemTaxModel>{tax}, 4, 1, 0};
    MenuIngredientModel extra{
        11, QStringLiteral("Cheese"), 1, 0.5, QStringLiteral("7"), 1, 0, QList<MenuIngredientSubTypeModel>{subType}};
    MenuCustomizationModel group{1, 2, QStringLiteral("Toppings"), 0, 1, 1, 3, 1, QList<MenuIngredientModel>{extra}};
    MenuPreferenceOptionModel option{QStringLiteral("Mild"), 21, 1, 0, 22};
    MenuPreferenceModel choice{
        QStringLiteral("p1"), QStringLiteral("Spice"), 1, QList<MenuPreferenceOptionModel>{option}, 1, 1, 0, 1};
    MenuItemSizeModel small{QStringLiteral("s1"),
                            QStringLiteral("S"),
                            QStringLiteral("Small"),
                            4.0,
                            QStringLiteral("1"),
                            QStringLiteral("kg"),
                            4.0,
                            QList<MenuItemTaxModel>{tax},
                            9,
                            1,
                            0,
                            QStringLiteral("123")};
    MenuItemModel item;
    item.itemId = 100;
    item.menuItemId = 101;
    item.itemName = QStringLiteral("Pizza");
    item.itemImage = QStringLiteral("http://127.0.0.1/p.png");
    item.description = QStringLiteral("Thin");
    item.isSizeAvailable = 1;
    item.price = 9.5;
    item.basePrice = 9.0;
    item.sizeId = QStringLiteral("0");
    item.sizeListWidget = QList<MenuItemSizeModel>{small};
    item.isVeg = 1;
    item.nonVegType = 0;
    item.isAlcohol = 0;
    item.isBase = 0;
    item.isCustom = 1;
    item.isPreference = 1;
    item.isUpsell = 0;
    item.isNoteAvailable = 1;
    item.note = QStringLiteral("hot");
    item.weight = QStringLiteral("0.5");
    item.unit = QStringLiteral("");
    item.itemCode = QStringLiteral("PZ");
    item.itemPosition = 2;
    item.itemCategoryId = 5;
    item.foodItemCustomizationwidgetList = QList<MenuCustomizationModel>{group};
    item.fooditemprefrencewidgetList = QList<MenuPreferenceModel>{choice};
    item.itemTaxList = QList<MenuItemTaxModel>{tax};
    item.availableStock = 10;
    item.isManageStock = 0;
    item.status = 1;
    item.markSoldOut = 0;
    item.soldOutFlag = 0;
    item.barcode = QStringLiteral("999");
    item.openPrice = 0;
    MenuCategoryModel leaf{6, QStringLiteral("Leaf"), {}, 1, 1, 0, 5, {}, {}, {}};
    MenuCategoryModel sub{
        5, QStringLiteral("Sub"), {}, 1, 1, 1, 4, {}, std::vector<MenuCategoryModel>{leaf}, QList<MenuItemModel>{item}};
    MenuCategoryModel top{4,
                          QStringLiteral("Top"),
                          QStringLiteral("img"),
                          1,
                          1,
                          1,
                          0,
                          QStringLiteral("d"),
                          std::vector<MenuCategoryModel>{sub},
                          QList<MenuItemModel>{}};
    MenuDealTaxModel dealTax;
    dealTax.taxId = 1;
    dealTax.taxName = QStringLiteral("GST");
    dealTax.taxAmount = 0.6;
    dealTax.taxpercentage = 5.0;
    dealTax.taxType = 0;
    MenuDealGroupModel dealGroup{1, QList<MenuCategoryModel>{sub}};
    MenuDealModel deal{3,
                       QStringLiteral("Combo"),
                       QStringLiteral("Two"),
                       QStringLiteral("i"),
                       12.0,
                       1,
                       1,
                       2,
                       QList<MenuDealTaxModel>{dealTax},
                       1,
                       2,
                       42,
                       15.0,
                       1,
                       0.0,
                       QStringLiteral("1,2"),
                       QStringLiteral("Cash,Online"),
                       QList<MenuDealGroupModel>{dealGroup}};
    return MenuModel{QStringLiteral("0"), QStringLiteral("Main Menu"), QList<MenuCategoryModel>{top},
                     QList<MenuDealModel>{deal}};
}

}   // namespace

class TstMenuRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerMenuAdapters(m_adapters); }

    void adaptersCoverTheMenuTypes();
    void goldenItemWithTwoSizesAndAnExtra();
    void goldenDeal();
    void storedRecordsReadLeniently();
    void storeRoundTripOfAWholeMenu();

    void integerRule_data();
    void integerRule();
    void realRule_data();
    void realRule();
    void textRule_data();
    void textRule();
    void keyRules();
    void malformedListsFail_data();
    void malformedListsFail();
    void absentListsStayAbsent();
    void jsonRoundTripOfEveryRecord();
    void dealCategoryWritesItsJson();

    void itemRules_data();
    void itemRules();
    void extraPriceForSize_data();
    void extraPriceForSize();
    void copyWithKeepsOrReplacesTheWeight();
    void dealOrderMethods_data();
    void dealOrderMethods();

    void menuKeysAndReplacement();

private:
    AdapterRegistry m_adapters;
};

void TstMenuRecords::adaptersCoverTheMenuTypes()
{
    QVERIFY(m_adapters.errors().isEmpty());
    for (int id : {47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 74})
        QVERIFY2(m_adapters.isRegistered(id), qPrintable(QString::number(id)));
    QCOMPARE(m_adapters.count(), 14);
}

void TstMenuRecords::goldenItemWithTwoSizesAndAnExtra()
{
    MenuItemModel item;
    item.itemId = 1;
    item.itemName = QStringLiteral("a");
    item.isSizeAvailable = 1;
    item.sizeListWidget = QList<MenuItemSizeModel>{size("S", 1.5, std::nullopt), size("L", 2.0, 1)};
    MenuIngredientModel extra;
    extra.ingredientId = 2;
    extra.price = 1.5;
    MenuCustomizationModel group;
    group.ingredientwidgetList = QList<MenuIngredientModel>{extra};
    item.foodItemCustomizationwidgetList = QList<MenuCustomizationModel>{group};

    // Size: tag 32 + 50, 12 fields.
    auto sizeBytes = [](const char *id, const QString &price, const QString &soldOut) {
        return QStringLiteral(" 52 0c 00 04 01000000 %1").arg(QString::number(int(id[0]), 16)) + nulls(1, 1)
               + QStringLiteral(" 02 04 01000000 %1").arg(QString::number(int(id[0]), 16)) + QStringLiteral(" 03 ")
               + price + nulls(4, 9) + QStringLiteral(" 0a ") + soldOut + nulls(11, 11);
    };
    const QString fixture =
        // Item: tag 32 + 49, 34 fields.
        QStringLiteral("51 22 00 ") + kInt1 + nulls(1, 1) + QStringLiteral(" 02 04 01000000 61") + nulls(3, 4)
        + QStringLiteral(" 05 ") + kInt1 + nulls(6, 8) + QStringLiteral(" 09 0a 02000000")
        + sizeBytes("S", QStringLiteral("02 000000000000f83f"), QStringLiteral("00"))
        + sizeBytes("L", QStringLiteral("02 0000000000000040"), QString::fromLatin1(kInt1))
        + nulls(10, 23)
        // Customisation group: tag 32 + 51, 9 fields; its extra: tag 32 + 52, 8 fields.
        + QStringLiteral(" 18 0a 01000000 53 09") + nulls(0, 7) + QStringLiteral(" 08 0a 01000000 54 08 00 ") + kInt2
        + nulls(1, 2) + QStringLiteral(" 03 02 000000000000f83f") + nulls(4, 7) + nulls(25, 33);
    const QByteArray bytes = hex(fixture);
    QCOMPARE(encode(m_adapters, item).toHex(' '), bytes.toHex(' '));
    QCOMPARE(decode<MenuItemModel>(m_adapters, bytes), item);
}

void TstMenuRecords::goldenDeal()
{
    MenuDealModel deal;
    deal.dealId = 1;
    deal.dealStatus = 1;
    deal.orderMethod = QStringLiteral("2");
    MenuDealTaxModel tax;
    tax.taxpercentage = 1.5;
    deal.taxList = QList<MenuDealTaxModel>{tax};
    // Tag 32 + 55, 18 pairs; indexes 5 to 9 and 11 are never written.
    const QString fixture = QStringLiteral("57 12 00 ") + kInt1 + nulls(1, 4) + QStringLiteral(" 0a ") + kInt1
                            + nulls(12, 13) + QStringLiteral(" 0e 0a 01000000 6a 05") + nulls(0, 2)
                            + QStringLiteral(" 03 02 000000000000f83f") + nulls(4, 4) + nulls(15, 20)
                            + QStringLiteral(" 15 04 01000000 32") + nulls(22, 23);
    const QByteArray bytes = hex(fixture);
    QCOMPARE(encode(m_adapters, deal).toHex(' '), bytes.toHex(' '));
    QCOMPARE(decode<MenuDealModel>(m_adapters, bytes), deal);
}

void TstMenuRecords::storedRecordsReadLeniently()
{
    // Pairs out of order, index 0 twice, an unknown index, a real in an
    // integer field and an integer in a real field.
    const QByteArray bytes = hex(QStringLiteral("6a 05 04 01 0000000000000840 00 ") + kInt1
                                 + QStringLiteral(" 02 01 0000000000000840 00 02 3333333333330740 28 ") + kInt1);
    const MenuDealTaxModel tax = decode<MenuDealTaxModel>(m_adapters, bytes);
    QCOMPARE(tax.taxId, std::optional<int>(2));
    QCOMPARE(tax.taxAmount, std::optional<double>(3.0));
    QCOMPARE(tax.taxType, std::optional<int>(3));
    QVERIFY(!tax.taxName);

    // A deal stored with index 7 keeps no trace of it.
    const QByteArray withSeven = hex(QStringLiteral("57 02 00 ") + kInt1 + QStringLiteral(" 07 ") + kInt2);
    MenuDealModel expected;
    expected.dealId = 1;
    QCOMPARE(decode<MenuDealModel>(m_adapters, withSeven), expected);

    // A text where an integer is expected fails; cut bytes fail with the range error.
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError, decode<MenuDealTaxModel>(m_adapters, hex("6a 01 00 04 01000000 61")));
    try {
        decode<MenuDealTaxModel>(m_adapters, hex(QStringLiteral("6a 02 00 ") + kInt1));
        QFAIL("no error");
    } catch (const localdb::ReadError &error) {
        QCOMPARE(error.message(), QStringLiteral("Not enough bytes available."));
    }
}

void TstMenuRecords::storeRoundTripOfAWholeMenu()
{
    const MenuModel menu = fullMenu();
    QCOMPARE(decode<MenuModel>(m_adapters, encode(m_adapters, menu)), menu);
    QCOMPARE(decode<MenuModel>(m_adapters, encode(m_adapters, MenuModel{})), MenuModel{});
    MenuDealCategoryModel category{1, QStringLiteral("c"), 2, 3, 1, QList<MenuItemModel>{MenuItemModel{}}};
    QCOMPARE(decode<MenuDealCategoryModel>(m_adapters, encode(m_adapters, category)), category);
}

void TstMenuRecords::integerRule_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<int>>("expected");
    QTest::newRow("integer") << QByteArray("15") << std::optional<int>(15);
    QTest::newRow("real truncated") << QByteArray("2.7") << std::optional<int>(2);
    QTest::newRow("negative real toward zero") << QByteArray("-7.9") << std::optional<int>(-7);
    QTest::newRow("text") << QByteArray("\"15\"") << std::optional<int>(15);
    QTest::newRow("text with blanks and sign") << QByteArray("\" -3 \"") << std::optional<int>(-3);
    QTest::newRow("text with a decimal point") << QByteArray("\"7.0\"") << std::optional<int>();
    QTest::newRow("word") << QByteArray("\"active\"") << std::optional<int>();
    QTest::newRow("empty text") << QByteArray("\"\"") << std::optional<int>();
    QTest::newRow("flag") << QByteArray("true") << std::optional<int>();
    QTest::newRow("list") << QByteArray("[1]") << std::optional<int>();
    QTest::newRow("null") << QByteArray("null") << std::optional<int>();
    QTest::newRow("beyond int") << QByteArray("99999999999") << std::optional<int>();
}

void TstMenuRecords::integerRule()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<int>, expected);
    Json object = Json::object();
    object["DealStatus"] = Json::parse(json.toStdString());
    object["CategryId"] = object["DealStatus"];
    QCOMPARE(MenuDealModel::fromJson(object).dealStatus, expected);
    QCOMPARE(MenuCategoryModel::fromJson(object).categryId, expected);
    QCOMPARE(MenuDealModel::fromJson(Json::object()).dealStatus, std::optional<int>());
}

void TstMenuRecords::realRule_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<double>>("expected");
    QTest::newRow("real") << QByteArray("12.5") << std::optional<double>(12.5);
    QTest::newRow("integer") << QByteArray("99") << std::optional<double>(99.0);
    QTest::newRow("text") << QByteArray("\"120.50\"") << std::optional<double>(120.5);
    QTest::newRow("empty text") << QByteArray("\"\"") << std::optional<double>();
    QTest::newRow("word") << QByteArray("\"abc\"") << std::optional<double>();
    QTest::newRow("flag") << QByteArray("false") << std::optional<double>();
    QTest::newRow("map") << QByteArray("{}") << std::optional<double>();
}

void TstMenuRecords::realRule()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<double>, expected);
    Json object = Json::object();
    object["Price"] = Json::parse(json.toStdString());
    object["DealPrice"] = object["Price"];
    QCOMPARE(MenuItemModel::fromJson(object).price, expected);
    QCOMPARE(MenuDealModel::fromJson(object).dealPrice, expected);
}

void TstMenuRecords::textRule_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<QString>>("expected");
    QTest::newRow("text") << QByteArray("\"Pizza\"") << std::optional<QString>(QStringLiteral("Pizza"));
    QTest::newRow("integer") << QByteArray("123") << std::optional<QString>(QStringLiteral("123"));
    QTest::newRow("real") << QByteArray("5.5") << std::optional<QString>(QStringLiteral("5.5"));
    QTest::newRow("empty text") << QByteArray("\"\"") << std::optional<QString>(QString());
    QTest::newRow("null") << QByteArray("null") << std::optional<QString>();
}

void TstMenuRecords::textRule()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<QString>, expected);
    Json object = Json::object();
    object["ItemName"] = Json::parse(json.toStdString());
    object["DealName"] = object["ItemName"];
    QCOMPARE(MenuItemModel::fromJson(object).itemName.value_or(QStringLiteral("<none>")),
             expected.value_or(QStringLiteral("<none>")));
    QCOMPARE(MenuDealModel::fromJson(object).dealName.has_value(), expected.has_value());
}

void TstMenuRecords::keyRules()
{
    // A size's barcode: "barcode" wins, "Barcode" is the fallback, and it is written back as "barcode".
    const MenuItemSizeModel onlyUpper = MenuItemSizeModel::fromJson(parse(R"({"Barcode":"B1"})"));
    QCOMPARE(onlyUpper.barcode, std::optional<QString>(QStringLiteral("B1")));
    const Json written = onlyUpper.toJson();
    QVERIFY(written["barcode"] == Json("B1"));
    QVERIFY(!written.contains("Barcode"));
    QCOMPARE(MenuItemSizeModel::fromJson(parse(R"({"barcode":"b","Barcode":"B"})")).barcode,
             std::optional<QString>(QStringLiteral("b")));
    QCOMPARE(MenuItemSizeModel::fromJson(parse(R"({"barcode":null,"Barcode":"B"})")).barcode,
             std::optional<QString>(QStringLiteral("B")));

    // Keys are read letter for letter.
    QVERIFY(!MenuIngredientModel::fromJson(parse(R"({"IsSizeAvailable":1})")).isSizeAvalilable);
    QCOMPARE(MenuIngredientModel::fromJson(parse(R"({"IsSizeAvalilable":"1"})")).isSizeAvalilable,
             std::optional<int>(1));
    // The same key is an integer in a per-size price and a text in a size.
    const Json sized = parse(R"({"SizeId":"7","Weight":"250g"})");
    QCOMPARE(MenuIngredientSubTypeModel::fromJson(sized).sizeId, std::optional<int>(7));
    QVERIFY(!MenuIngredientSubTypeModel::fromJson(sized).weight);
    QCOMPARE(MenuItemSizeModel::fromJson(sized).weight, std::optional<QString>(QStringLiteral("250g")));

    // toJson writes every key in index order, absent ones as null.
    const Json tax = MenuDealTaxModel{}.toJson();
    QCOMPARE(QString::fromStdString(tax.dump()),
             QStringLiteral(R"({"taxId":null,"taxName":null,"taxAmount":null,"taxpercentage":null,"taxType":null})"));
    MenuItemTaxModel itemTax;
    itemTax.taxpercentage = 5.0;
    itemTax.subtaxId = 2;
    QCOMPARE(
        QString::fromStdString(itemTax.toJson().dump()),
        QStringLiteral(R"({"taxname":null,"taxpercentage":5.0,"tax_type":null,"SubtaxId":2,"subtaxAmount":null})"));
}

void TstMenuRecords::malformedListsFail_data()
{
    QTest::addColumn<QByteArray>("menu");
    QTest::newRow("items as a text") << QByteArray(R"({"CategoryList":[{"ItemListWidget":"x"}]})");
    QTest::newRow("sub-category element not a map") << QByteArray(R"({"CategoryList":[{"SubCategory":[1]}]})");
    QTest::newRow("deal taxes as a map") << QByteArray(R"({"DealList":[{"tax_list":{}}]})");
    QTest::newRow("deal taxes with a text element") << QByteArray(R"({"DealList":[{"tax_list":["a"]}]})");
    QTest::newRow("extras deep in an item") << QByteArray(
        R"({"CategoryList":[{"ItemListWidget":[{"FoodItemCustomizationwidgetList":[{"ingredientwidgetList":5}]}]}]})");
}

void TstMenuRecords::malformedListsFail()
{
    QFETCH(QByteArray, menu);
    QVERIFY_THROWS_EXCEPTION(textform::MapFormError, mainMenuFromReply(Json::parse(menu.toStdString())));
}

void TstMenuRecords::absentListsStayAbsent()
{
    const MenuItemModel item = MenuItemModel::fromJson(parse(R"({"SizeListWidget":null})"));
    QVERIFY(!item.sizeListWidget);
    QVERIFY(!MenuItemModel::fromJson(Json::object()).sizeListWidget);
    const MenuDealModel deal = MenuDealModel::fromJson(parse(R"({"DealId":7.9})"));
    QCOMPARE(deal.dealId, std::optional<int>(7));
    QVERIFY(!deal.itemGroupList);
    QVERIFY(deal.toJson()["ItemGroupList"].is_null());
    QCOMPARE(decode<MenuDealModel>(m_adapters, encode(m_adapters, deal)), deal);
    QVERIFY(MenuItemModel::fromJson(parse(R"({"SizeListWidget":[]})")).sizeListWidget->isEmpty());

    // Sub-categories to any depth.
    const MenuCategoryModel top = MenuCategoryModel::fromJson(
        parse(R"({"SubCategory":[{"SubCategory":[{"SubCategory":[{"CategryName":"deep"}]}]}]})"));
    QCOMPARE(top.subCategory->at(0).subCategory->at(0).subCategory->at(0).categryName,
             std::optional<QString>(QStringLiteral("deep")));

    // An additional menu without lists gets empty ones; the main menu keeps them absent.
    QVERIFY(additionalMenuFromReply(QStringLiteral("3"), QStringLiteral("Bar"), Json::object()).dealList->isEmpty());
    const MenuModel main = mainMenuFromReply(Json::object());
    QCOMPARE(main.menuId, std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(main.menuName, std::optional<QString>(QStringLiteral("Main Menu")));
    QVERIFY(!main.categoryList);
}

void TstMenuRecords::jsonRoundTripOfEveryRecord()
{
    const MenuModel menu = fullMenu();
    QCOMPARE(MenuModel::fromJson(menu.toJson()), menu);
    // Through the text on the wire as well: reals keep their kind.
    QCOMPARE(MenuModel::fromJson(Json::parse(menu.toJson().dump())), menu);
    QCOMPARE(MenuModel::fromJson(MenuModel{}.toJson()), MenuModel{});
    const MenuItemModel empty;
    QCOMPARE(MenuItemModel::fromJson(empty.toJson()), empty);
    QCOMPARE(int(empty.toJson().size()), 34);
    QCOMPARE(int(MenuDealModel{}.toJson().size()), 18);
}

void TstMenuRecords::dealCategoryWritesItsJson()
{
    MenuDealCategoryModel category{1, QStringLiteral("c"), 2, 3, 1, QList<MenuItemModel>{}};
    QCOMPARE(
        QString::fromStdString(category.toJson().dump()),
        QStringLiteral(
            R"({"deal_id":1,"deal_category_name":"c","deal_category_id":2,"max_selection":3,"min_selection":1,"sub_item_list":[]})"));
}

void TstMenuRecords::itemRules_data()
{
    QTest::addColumn<MenuItemModel>("item");
    QTest::addColumn<bool>("variants");
    QTest::addColumn<bool>("soldOut");
    QTest::addColumn<std::optional<QString>>("firstSize");
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("plain");

    MenuItemModel base;
    base.price = 7.0;
    base.isSizeAvailable = 1;
    auto with = [&](QList<MenuItemSizeModel> sizes, std::optional<int> flag = 1, std::optional<int> markSold = {}) {
        MenuItemModel item = base;
        item.isSizeAvailable = flag;
        item.sizeListWidget = sizes;
        item.markSoldOut = markSold;
        return item;
    };
    const auto A = size("A", 1.0, 1), B = size("B", 2.0, std::nullopt), C = size("C", 3.0, 0);
    const std::optional<QString> none;
    auto id = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };

    MenuItemModel noList = base;
    QTest::newRow("flag set, no list") << noList << false << false << none << 7.0 << true;
    QTest::newRow("flag set, empty list") << with({}) << false << false << none << 7.0 << true;
    QTest::newRow("empty list, marked sold out") << with({}, 1, 1) << false << true << none << 7.0 << true;
    QTest::newRow("flag 0, sizes ignored") << with({A, B, C}, 0) << false << false << none << 7.0 << true;
    QTest::newRow("flag 2, sizes ignored") << with({A, B, C}, 2) << false << false << none << 7.0 << true;
    QTest::newRow("A sold out, B first") << with({A, B, C}) << true << false << id("B") << 2.0 << false;
    QTest::newRow("all sold out") << with({A, size("B", 2.0, 1)}) << true << true << id("A") << 1.0 << false;
    QTest::newRow("marked sold out, sizes free") << with({B, C}, 1, 1) << true << true << id("B") << 2.0 << false;
    QTest::newRow("flag 0 and 2 count as free")
        << with({size("X", 4.0, 2), C}) << true << false << id("X") << 4.0 << false;
    QTest::newRow("chosen size without a price")
        << with({size("N", std::nullopt, 0)}) << true << false << id("N") << 0.0 << false;
    QTest::newRow("same id twice, first sold out")
        << with({size("D", 5.0, 1), size("D", 6.0, 0)}) << true << false << id("D") << 5.0 << false;
    MenuItemModel noPrice;
    QTest::newRow("no price, no sizes") << noPrice << false << false << none << 0.0 << true;
    MenuItemModel custom = base;
    custom.isCustom = 1;
    custom.foodItemCustomizationwidgetList = QList<MenuCustomizationModel>{MenuCustomizationModel{}};
    QTest::newRow("customisation groups") << custom << false << false << none << 7.0 << false;
    custom.isCustom = 0;
    QTest::newRow("groups without the flag") << custom << false << false << none << 7.0 << true;
    MenuItemModel choices = base;
    choices.isPreference = 1;
    choices.fooditemprefrencewidgetList = QList<MenuPreferenceModel>{MenuPreferenceModel{}};
    QTest::newRow("choice groups") << choices << false << false << none << 7.0 << false;
    choices.fooditemprefrencewidgetList = QList<MenuPreferenceModel>{};
    QTest::newRow("choice flag, empty list") << choices << false << false << none << 7.0 << true;
}

void TstMenuRecords::itemRules()
{
    QFETCH(MenuItemModel, item);
    QFETCH(bool, variants);
    QFETCH(bool, soldOut);
    QFETCH(std::optional<QString>, firstSize);
    QFETCH(double, price);
    QFETCH(bool, plain);
    QCOMPARE(item.isVariantAvailable(), variants);
    QCOMPARE(item.isSoldOut(), soldOut);
    QCOMPARE(item.getFirstAvailableSizeId(), firstSize);
    QCOMPARE(item.getEffectivePrice(), price);
    QCOMPARE(item.itemWithoutAnyCustomization(), plain);

    MenuItemModel weighed = item;
    QVERIFY(!weighed.isItemContainWeight());
    weighed.unit = QString();
    QVERIFY(!weighed.isItemContainWeight());
    weighed.unit = QStringLiteral(" ");
    QVERIFY(weighed.isItemContainWeight());
}

void TstMenuRecords::extraPriceForSize_data()
{
    QTest::addColumn<MenuIngredientModel>("extra");
    QTest::addColumn<std::optional<QString>>("sizeName");
    QTest::addColumn<bool>("available");
    QTest::addColumn<double>("price");

    MenuIngredientModel perSize;
    perSize.isSizeAvalilable = 1;
    perSize.price = 1.0;
    MenuIngredientSubTypeModel large, small, unnamed;
    large.sizeName = QStringLiteral("Large");
    large.price = 3.0;
    small.sizeName = QStringLiteral("small");
    small.price = 2.0;
    unnamed.price = 9.0;
    perSize.foodSubTypeList = QList<MenuIngredientSubTypeModel>{unnamed, large, small};
    auto name = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };

    QTest::newRow("LARGE matches Large") << perSize << name("LARGE") << true << 3.0;
    QTest::newRow("Small matches small") << perSize << name("Small") << true << 2.0;
    QTest::newRow("Medium has no price") << perSize << name("Medium") << false << 1.0;
    QTest::newRow("no chosen size") << perSize << std::optional<QString>() << true << 1.0;
    QTest::newRow("empty name matches no unnamed price") << perSize << name("") << false << 1.0;
    MenuIngredientModel noPriceForLarge = perSize;
    (*noPriceForLarge.foodSubTypeList)[1].price.reset();
    QTest::newRow("matched price without a value") << noPriceForLarge << name("Large") << true << 1.0;
    MenuIngredientModel flat = perSize;
    flat.isSizeAvalilable = 0;
    QTest::newRow("not priced per size") << flat << name("Large") << true << 1.0;
    MenuIngredientModel noList;
    noList.isSizeAvalilable = 1;
    QTest::newRow("per size without a list, no own price") << noList << name("Large") << false << 0.0;
}

void TstMenuRecords::extraPriceForSize()
{
    QFETCH(MenuIngredientModel, extra);
    QFETCH(std::optional<QString>, sizeName);
    QFETCH(bool, available);
    QFETCH(double, price);
    QCOMPARE(extra.isAvailableForSize(sizeName), available);
    QCOMPARE(extra.getEffectivePriceForSize(sizeName), price);
    if (sizeName)
        QCOMPARE(extra.getSubTypeForSize(*sizeName).has_value(), available && extra.isSizeAvalilable == 1);
}

void TstMenuRecords::copyWithKeepsOrReplacesTheWeight()
{
    MenuItemModel item;
    item.price = 10.0;
    item.weight = QStringLiteral("1");
    item.sizeListWidget = QList<MenuItemSizeModel>{size("A", 1.0, 0)};
    const MenuItemModel kept = item.copyWith(25.0, 10.0);
    QCOMPARE(kept.price, std::optional<double>(25.0));
    QCOMPARE(kept.basePrice, std::optional<double>(10.0));
    QCOMPARE(kept.weight, item.weight);
    QCOMPARE(kept.sizeListWidget, item.sizeListWidget);
    QCOMPARE(item.copyWith(5.0, 5.0, QStringLiteral("2.5")).weight, std::optional<QString>(QStringLiteral("2.5")));
    QCOMPARE(item.price, std::optional<double>(10.0));
}

void TstMenuRecords::dealOrderMethods_data()
{
    QTest::addColumn<std::optional<QString>>("methods");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("admitted");
    auto m = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };
    QTest::newRow("listed") << m("1,2,5") << QStringLiteral("2") << true;
    QTest::newRow("with blanks") << m(" 1 , 5 ") << QStringLiteral("5") << true;
    QTest::newRow("12 does not admit 1") << m("12") << QStringLiteral("1") << false;
    QTest::newRow("12 does not admit 2") << m("12,5") << QStringLiteral("2") << false;
    QTest::newRow("1 does not admit 12") << m("1,2") << QStringLiteral("12") << false;
    QTest::newRow("empty text") << m("") << QStringLiteral("1") << false;
    QTest::newRow("absent") << std::optional<QString>() << QStringLiteral("1") << false;
    QTest::newRow("empty current") << m("1,,2") << QString() << false;
}

void TstMenuRecords::dealOrderMethods()
{
    QFETCH(std::optional<QString>, methods);
    QFETCH(QString, current);
    QFETCH(bool, admitted);
    MenuDealModel deal;
    deal.orderMethod = methods;
    QCOMPARE(deal.isAvailableForOrderMethod(current), admitted);
}

void TstMenuRecords::menuKeysAndReplacement()
{
    QCOMPARE(menuBoxKey(QStringLiteral("Main Menu"), QStringLiteral("42")), QStringLiteral("main_menu_42"));
    QCOMPARE(menuBoxKey(QStringLiteral("Late  Bar"), QStringLiteral("7")), QStringLiteral("late__bar_7"));

    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerMenuAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(kMenuBox)).ok());
    auto box = store.box<MenuModel>(QString::fromLatin1(kMenuBox));

    MenuModel main = fullMenu();
    MenuModel bar = additionalMenuFromReply(QStringLiteral("3"), QStringLiteral("Late Bar"), Json::object());
    QVERIFY(replaceStoredMenus(box, {main, bar}, QStringLiteral("42")).ok());
    QCOMPARE(storedMenu(box, QStringLiteral("Main Menu"), QStringLiteral("42")), std::optional<MenuModel>(main));
    QVERIFY(!storedMenu(box, QStringLiteral("Main Menu"), QStringLiteral("43")));

    // A refresh whose download failed never reaches the box: what is there stays.
    // One that succeeded replaces the set, dropping menus no longer offered.
    QVERIFY(replaceStoredMenus(box, {main}, QStringLiteral("42")).ok());
    QCOMPARE(box.keys(), QList<localdb::BoxKey>{localdb::BoxKey(QStringLiteral("main_menu_42"))});
}

QTEST_GUILESS_MAIN(TstMenuRecords)
#include "tst_menu_records.moc"
