// The tax records read from and written to the server's JSON: the save
// body's keys, order and defaults, the strict member kinds, and the few
// members read as text whatever their kind.
#include "admin_module/tax_module/model/tax_models.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QTest>

using namespace tax;
using Json = jsonutil::Json;

namespace {

Json parsed(const QByteArray &text)
{
    // Text that does not parse becomes a default Json and raises no failure here, so a slip in a
    // row's JSON shows up later, as a wrong result of the record read from it.
    return jsonutil::parse(text).value_or(Json());
}

// A store tax as one line, absent members as "-".
QString describe(const FoodShopTaxModel &tax)
{
    // One lambda serves members of different types, with the branch picked at compile time. Each
    // branch must yield a QString, as the lambda has one return type. The flag is handled before
    // the numbers because QString::number() would write it as 1 or 0.
    const auto part = [](const auto &value) {
        if (!value)
            return QStringLiteral("-");
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QString>)
            return *value;
        else if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, bool>)
            return QString::fromLatin1(*value ? "true" : "false");
        else
            return QString::number(*value);
    };
    // The order of the parts is the order in which the expected texts of storeTaxReads_data() are
    // written; moving one here means rewriting those rows. A real 8 prints as "8" and 12.5 as
    // "12.5".
    return QStringList{part(tax.foodShopTaxId), part(tax.foodCountryTaxId), part(tax.shopId), part(tax.taxName),
                       part(tax.taxPercentage), part(tax.isActive),         part(tax.taxType)}
        .join(QLatin1Char('|'));
}

}   // namespace

class TestTaxModels : public QObject {
    Q_OBJECT

private slots:
    void storeTaxReads_data();
    void storeTaxReads();
    void storeTaxSaveBody_data();
    void storeTaxSaveBody();
    void itemRecordKeepsItsTaxesAndWritesBackInOrder();
    void wrongKindsFailTheRecord_data();
    void wrongKindsFailTheRecord();
    void dealRecordDefaults();
    void registrationReadsAnyValueAsText_data();
    void registrationReadsAnyValueAsText();
};

void TestTaxModels::storeTaxReads_data()
{
    // The JSON is wrapped in QByteArray to match its column, while a bare literal streamed into a
    // row is stored as a QString and so fits the second column. A type that differs from its
    // column stops the test.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full") << QByteArray(R"({"food_shop_tax_id":4,"food_country_tax_id":"C1","shop_id":1001,
        "tax_name":"VAT","tax_percentage":12.5,"is_active":false,"tax_type":1})")
                          << "4|C1|1001|VAT|12.5|false|1";
    // An empty object is a valid record with seven absent members. The row after it shows that an
    // explicit null reads the same way as a missing key.
    QTest::newRow("nothing") << QByteArray("{}") << "-|-|-|-|-|-|-";
    QTest::newRow("nulls are absent") << QByteArray(R"({"food_shop_tax_id":null,"tax_name":null,"is_active":null})")
                                      << "-|-|-|-|-|-|-";
    // The percentage is a real, yet JSON may carry it as 8 with no decimals. That is accepted,
    // whereas the reverse, a real given for an integer member, is refused in
    // wrongKindsFailTheRecord_data().
    QTest::newRow("a whole percentage is a real") << QByteArray(R"({"tax_percentage":8})") << "-|-|-|-|8|-|-";
    // The country id is the exception among the store tax's members: 77 becomes "77" and true
    // becomes "true", where a number given as tax_name makes the whole record fail.
    QTest::newRow("country id of any kind as text") << QByteArray(R"({"food_country_tax_id":77})") << "-|77|-|-|-|-|-";
    QTest::newRow("country id as a flag") << QByteArray(R"({"food_country_tax_id":true})") << "-|true|-|-|-|-|-";
}

void TestTaxModels::storeTaxReads()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(describe(FoodShopTaxModel::fromJson(parsed(json))), expected);
}

void TestTaxModels::storeTaxSaveBody_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("body");
    // The save body spells its keys differently from the reply and orders them differently. Absent
    // members get defaults here: the country id goes out as "" and the active flag as true. The
    // percentage 10 is held as a real and is written as 10.0.
    QTest::newRow("an added tax") << QByteArray(R"({"food_shop_tax_id":0,"shop_id":1001,"tax_name":"Service",
        "tax_percentage":10,"tax_type":0})")
                                  << QByteArray(
                                         R"({"shop_Id":1001,"tax_Name":"Service","tax_type":0,)"
                                         R"("tax_Percentage":10.0,"food_Shop_Tax_Id":0,"food_Country_Tax_Id":"",)"
                                         R"("food_tax_name_lang":"ABC","is_Active":true})");
    // With the country id and the flag given, the values of the record replace the defaults:
    // "IN-9" and false. The language member stays "ABC" in all three rows, as it does not come
    // from the record.
    QTest::newRow("an edited, inactive tax")
        << QByteArray(R"({"food_shop_tax_id":3,"food_country_tax_id":"IN-9","shop_id":1001,"tax_name":"GST",
        "tax_percentage":5.25,"is_active":false,"tax_type":1})")
        << QByteArray(R"({"shop_Id":1001,"tax_Name":"GST","tax_type":1,"tax_Percentage":5.25,"food_Shop_Tax_Id":3,)"
                      R"("food_Country_Tax_Id":"IN-9","food_tax_name_lang":"ABC","is_Active":false})");
    // Members without a default are written as null and not left out, so the body has the same
    // eight keys whatever the record holds.
    QTest::newRow("nothing given") << QByteArray("{}")
                                   << QByteArray(
                                          R"({"shop_Id":null,"tax_Name":null,"tax_type":null,)"
                                          R"("tax_Percentage":null,"food_Shop_Tax_Id":null,)"
                                          R"("food_Country_Tax_Id":"","food_tax_name_lang":"ABC","is_Active":true})");
}

void TestTaxModels::storeTaxSaveBody()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, body);
    // The dumped bytes are compared, not parsed values, so the order of the keys and the form of a
    // number (10.0 against 10) are part of what is checked.
    QCOMPARE(jsonutil::dumpBytes(FoodShopTaxModel::fromJson(parsed(json)).toJson()), body);
}

void TestTaxModels::itemRecordKeepsItsTaxesAndWritesBackInOrder()
{
    // Keys out of order and one the record does not know.
    const QByteArray reply = R"({"tax_list":[{"tax_name":"Sales Tax","tax_amount":0.76,"extra":[1]},{"tax_amount":2}],
        "is_tax":true,"item_name":"Margherita","item_id":101,"item_price":9.5,"size_name":"","net_price":9.5,
        "final_amount":10.26,"is_diffrent_tax":false,"tax_type":0,"unknown":"x"})";
    const ItemTaxModel item = ItemTaxModel::fromJson(parsed(reply));
    // The reply has no item_size_id at all. The record reads it as absent, and toJson() below
    // still writes the key, with null.
    QVERIFY(!item.itemSizeId);
    QVERIFY(item.taxList.has_value());
    QCOMPARE(item.taxList->size(), 2);
    // The amount's text follows the number as the server wrote it: 0.76 stays "0.76" and the
    // integer 2 stays "2", without decimals added.
    QCOMPARE(item.taxList->at(0).amountText, QStringLiteral("0.76"));
    QCOMPARE(item.taxList->at(1).amountText, QStringLiteral("2"));
    // The entries of tax_list go back as they came, including the key "extra" that the record has
    // no member for. An unknown key of the item itself is dropped: "unknown" is in the reply but
    // not in the output.
    QCOMPARE(jsonutil::dumpBytes(item.toJson()),
             QByteArray(R"({"item_id":101,"item_name":"Margherita","item_price":9.5,"item_size_id":null,)"
                        R"("size_name":"","net_price":9.5,"final_amount":10.26,"is_tax":true,)"
                        R"("is_diffrent_tax":false,"tax_type":0,"tax_list":[{"tax_name":"Sales Tax",)"
                        R"("tax_amount":0.76,"extra":[1]},{"tax_amount":2}]})"));

    // A missing tax list stays apart from an empty one: it is absent in the record and is written
    // as null, not as [].
    const ItemTaxModel bare = ItemTaxModel::fromJson(parsed("{}"));
    QVERIFY(!bare.taxList);
    QCOMPARE(jsonutil::dumpBytes(bare.toJson()),
             QByteArray(R"({"item_id":null,"item_name":null,"item_price":null,"item_size_id":null,"size_name":null,)"
                        R"("net_price":null,"final_amount":null,"is_tax":null,"is_diffrent_tax":null,)"
                        R"("tax_type":null,"tax_list":null})"));
}

void TestTaxModels::wrongKindsFailTheRecord_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    // The rows pair a record with one member of the wrong kind. Kinds are not converted: "1" is no
    // integer, 1 is no flag and 1.0 is no integer either, even though its value is whole.
    QTest::newRow("tax id as text") << "store" << QByteArray(R"({"food_shop_tax_id":"1"})") << true;
    QTest::newRow("percentage as text") << "store" << QByteArray(R"({"tax_percentage":"8"})") << true;
    QTest::newRow("active as a number") << "store" << QByteArray(R"({"is_active":1})") << true;
    QTest::newRow("type as a real") << "store" << QByteArray(R"({"tax_type":1.0})") << true;
    QTest::newRow("name as a number") << "store" << QByteArray(R"({"tax_name":5})") << true;
    QTest::newRow("item id as text") << "item" << QByteArray(R"({"item_id":"101"})") << true;
    QTest::newRow("item tax flag as text") << "item" << QByteArray(R"({"is_tax":"true"})") << true;
    QTest::newRow("item tax list not a list") << "item" << QByteArray(R"({"tax_list":{"tax_amount":1}})") << true;
    QTest::newRow("item tax entry not a map") << "item" << QByteArray(R"({"tax_list":[1.5]})") << true;
    // An integer is welcome where a real is expected, so 9 is a valid price. This row and the last
    // one keep the strictness from being widened to whole prices and rates.
    QTest::newRow("item price as an integer") << "item" << QByteArray(R"({"item_price":9})") << false;
    QTest::newRow("deal price as text") << "deal" << QByteArray(R"({"deal_price":"16"})") << true;
    // The entries of a deal's tax list are checked as well: a type given as text fails the deal
    // that holds it, though the amount beside it is well formed.
    QTest::newRow("deal tax type as text")
        << "deal" << QByteArray(R"({"tax_list":[{"tax_amount":1.28,"tax_type":"0"}]})") << true;
    QTest::newRow("deal tax name as a number")
        << "deal" << QByteArray(R"({"tax_list":[{"tax_amount":1.28,"tax_name":8}]})") << true;
    QTest::newRow("deal tax rate as an integer")
        << "deal" << QByteArray(R"({"tax_list":[{"tax_amount":1,"tax_perc":8}]})") << false;
}

void TestTaxModels::wrongKindsFailTheRecord()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    // MapFormError is the one exception taken as the expected failure. Another kind would leave
    // the function and fail the test, so a record that breaks in some other way does not pass for
    // a strict one.
    bool thrown = false;
    try {
        const Json value = parsed(json);
        // The records returned are thrown away, since what counts is whether reading them throws.
        // A record name other than "store" or "item" is read as a deal.
        if (record == QLatin1String("store"))
            FoodShopTaxModel::fromJson(value);
        else if (record == QLatin1String("item"))
            ItemTaxModel::fromJson(value);
        else
            DealTaxModel::fromJson(value);
    } catch (const textform::MapFormError &) {
        thrown = true;
    }
    QCOMPARE(thrown, fails);
}

void TestTaxModels::dealRecordDefaults()
{
    const DealTaxModel bare = DealTaxModel::fromJson(parsed("{}"));
    // Id, name, price and the two flags have plain defaults here (0, empty, 0.0 and false), so an
    // absent deal id cannot be told from 0. In the item record the same members are optional. The
    // type, net price and tax list of a deal stay optional too.
    QCOMPARE(bare.dealId, 0);
    QCOMPARE(bare.dealName, QString());
    QCOMPARE(bare.dealPrice, 0.0);
    QVERIFY(!bare.isTax);
    QVERIFY(!bare.isDiffrentTax);
    QVERIFY(!bare.taxType);
    QVERIFY(!bare.netPrice);
    QVERIFY(!bare.taxList);

    const DealTaxModel deal = DealTaxModel::fromJson(parsed(R"({"deal_id":901,"deal_name":"Pizza Night",
        "deal_price":16.0,"is_tax":true,"tax_type":0,"net_price":16.0,"final_amount":17.28,
        "tax_list":[{"tax_name":"Sales Tax","tax_perc":8.0,"tax_type":0,"tax_amount":1.28},{}]})"));
    QCOMPARE(deal.dealId, 901);
    QVERIFY(deal.isTax);
    QCOMPARE(deal.finalAmount, std::optional<double>(17.28));
    // The empty second entry is kept as an entry without an amount, so the list is as long as the
    // server's. An absent amount does not turn into 0.
    QCOMPARE(deal.taxList, std::optional<QList<TaxList>>(QList<TaxList>{{1.28}, {std::nullopt}}));
}

void TestTaxModels::registrationReadsAnyValueAsText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("hasNumber");
    QTest::newRow("texts") << QByteArray(R"({"tax_label":"GST","tax_reg_no":"29ABC"})") << "GST"
                           << "29ABC" << true;
    // The number 12345 becomes the text "12345", where tax_name of a store tax would fail the
    // record for the same kind of value.
    QTest::newRow("a number") << QByteArray(R"({"tax_label":"VAT","tax_reg_no":12345})") << "VAT"
                              << "12345" << true;
    QTest::newRow("absent") << QByteArray("{}") << ""
                            << "" << false;
    QTest::newRow("null") << QByteArray(R"({"tax_label":null,"tax_reg_no":null})") << ""
                          << "" << false;
    // The blanks are kept in the text as they came, yet they do not count as a number.
    // hasRegistrationNo() therefore asks for more than a text that is not empty.
    QTest::newRow("blanks only") << QByteArray(R"({"tax_label":"TIN","tax_reg_no":"   "})") << "TIN"
                                 << "   " << false;
}

void TestTaxModels::registrationReadsAnyValueAsText()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, label);
    QFETCH(QString, number);
    QFETCH(bool, hasNumber);
    const TaxRegistrationModel registration = TaxRegistrationModel::fromJson(parsed(json));
    QCOMPARE(registration.taxLabel, label);
    QCOMPARE(registration.taxRegNo, number);
    QCOMPARE(registration.hasRegistrationNo(), hasNumber);
}

// Records are read and written here without windows or events, so the test runs with no
// application object.
QTEST_APPLESS_MAIN(TestTaxModels)
#include "tst_tax_models.moc"
