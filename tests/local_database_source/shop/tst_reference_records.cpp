// Payment methods, address fields, void reasons and the unused records.

#include "local_database_source/models/shop/reference_models.h"

#include "core/local_db/local_store.h"
#include "core/local_db/codec.h"
#include "local_database_source/record_bytes.h"
#include "core/utils/text_form.h"

#include <QTemporaryDir>
#include <QTest>

using namespace shop;
using jsonutil::Json;

using recordbytes::decode;
using recordbytes::encode;
using recordbytes::hex;

namespace {

}   // namespace

// Checks how the small shop records are stored and read back. The byte tests compare a record
// encoded through the shared registry with fixed hex, or decode hand-written hex that lacks a
// field. The address test sends rows of JSON through fromJson and then through the codec. The last
// test fills a real store, which has its own registry, and runs the list helpers.
class TstReferenceRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReferenceAdapters(m_adapters); }
    void goldenPaymentMethod();
    void defaultsAndRequiredFields();
    void addressFields_data();
    void addressFields();
    void listsAndHelpers();

private:
    localdb::AdapterRegistry m_adapters;
};

// The last case cuts the bytes just before 04 12, where the date starts, and lowers the count in
// byte 1 from 5 to 4. The record is then well formed and fails only for the missing date.
void TstReferenceRecords::goldenPaymentMethod()
{
    OfflinePaymentMethodDataModel method;
    method.id = 3;
    method.shopId = 2;
    method.paymentMethodName = QStringLiteral("a");
    method.status = 1;
    method.createdDate = QDateTime::fromMSecsSinceEpoch(1704164645006, Qt::UTC);
    const QByteArray bytes = hex("2b 05 00 01 0000000000000840 01 01 0000000000000040 02 04 01000000 61"
                                 " 03 01 000000000000f03f 04 12 00e0880d82cc7842 01");
    QCOMPARE(encode(m_adapters, method).toHex(' '), bytes.toHex(' '));
    QCOMPARE(decode<OfflinePaymentMethodDataModel>(m_adapters, bytes), method);
    // An id stored as the real number 3.0 reads as 3.
    QByteArray real = bytes;
    // Both number forms carry the same eight bytes, so changing the type byte from 01 to 02 is
    // enough. The leading 00 is the field index and ties the match to the id.
    real.replace(hex("00 01 0000000000000840"), hex("00 02 0000000000000840"));
    QCOMPARE(decode<OfflinePaymentMethodDataModel>(m_adapters, real).id, 3);
    // Without its creation date it cannot be read.
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError,
                             decode<OfflinePaymentMethodDataModel>(
                                 m_adapters, bytes.left(bytes.indexOf(hex("04 12"))).replace(1, 1, hex("04"))));
}

void TstReferenceRecords::defaultsAndRequiredFields()
{
    // Tag 32 + 22 without field 4 reads 0 there.
    const auto dropdown = decode<OfflineVoidReasonDropdownDataModel>(
        m_adapters, hex("36 04 00 01 000000000000f03f 01 01 0000000000000040 02 04 00000000 03 01 000000000000f03f"));
    QCOMPARE(dropdown.field4, 0);
    QCOMPARE(dropdown.field1, 2);
    // Tag 32 + 90 without field 4 reads no id.
    const auto notification =
        decode<NotificationModel>(m_adapters, hex("7a 04 00 04 01000000 6e 01 04 00000000 02 03 01 03 04 00000000"));
    QCOMPARE(notification.name, QStringLiteral("n"));
    QVERIFY(notification.field2);
    // The id is optional, so a missing one stays apart from a stored 0, unlike field4 above.
    QVERIFY(!notification.id);

    // Three fields are set here and one in the list below, yet both records start with a count of
    // 08: unset fields are written too.
    OfflineVoidKotItemListModel kot;
    kot.field0 = localdb::Map{{localdb::Value("k"), localdb::Value(1)}};
    kot.field1 = true;
    kot.field2 = QStringLiteral("x");
    QCOMPARE(decode<OfflineVoidKotItemListModel>(m_adapters, encode(m_adapters, kot)), kot);
    QCOMPARE(encode(m_adapters, kot).left(2), hex("4d 08"));
    OfflineVoidKotListModel list;
    list.field7 = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QCOMPARE(decode<OfflineVoidKotListModel>(m_adapters, encode(m_adapters, list)), list);
    QCOMPARE(encode(m_adapters, list).left(2), hex("37 08"));
    const OfflineMasterReasonDataModel master{{}, 4, QStringLiteral("Void")};
    QCOMPARE(encode(m_adapters, master).left(2), hex("35 02"));
    QCOMPARE(decode<OfflineMasterReasonDataModel>(m_adapters, encode(m_adapters, master)), master);
}

// A missing number reads as 0 and a null label as an empty string, but a value of the wrong type
// throws. Even 1.0 is refused as an id here, while a stored payment method accepts 3.0. Failing
// rows never use their expected column.
void TstReferenceRecords::addressFields_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<OfflineAddressCustomizationModel>("expected");
    QTest::newRow("full") << QByteArray(
        R"({"id":1,"address_master_id":2,"custom_label":"Flat","display_position":3,"is_visible":1})")
                          << false << OfflineAddressCustomizationModel{1, 2, QStringLiteral("Flat"), 3, 1};
    QTest::newRow("no is_visible, null label") << QByteArray(R"({"id":1,"custom_label":null})") << false
                                               << OfflineAddressCustomizationModel{1, 0, QString(), 0, 0};
    QTest::newRow("position as text") << QByteArray(R"({"display_position":"2"})") << true
                                      << OfflineAddressCustomizationModel{};
    QTest::newRow("id as real") << QByteArray(R"({"id":1.0})") << true << OfflineAddressCustomizationModel{};
}

void TstReferenceRecords::addressFields()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(OfflineAddressCustomizationModel, expected);
    const Json parsed = Json::parse(json.toStdString());
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, OfflineAddressCustomizationModel::fromJson(parsed));
        return;
    }
    const OfflineAddressCustomizationModel field = OfflineAddressCustomizationModel::fromJson(parsed);
    QCOMPARE(field, expected);
    QCOMPARE(decode<OfflineAddressCustomizationModel>(m_adapters, encode(m_adapters, field)), field);
}

void TstReferenceRecords::listsAndHelpers()
{
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerReferenceAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(kShopVoidReasonBox)).ok());
    auto box = store.box<OfflineShopVoidReasonDataModel>(QString::fromLatin1(kShopVoidReasonBox));
    // Shop 42 owns a and c, shop 7 owns b. The filter takes the shop as text yet matches the
    // number 42, and c (5) comes out before a (9) although a went in first.
    const OfflineShopVoidReasonDataModel a{{}, 9, 42, QStringLiteral("late"), 1, 1};
    const OfflineShopVoidReasonDataModel b{{}, 2, 7, QStringLiteral("other shop"), 1, 1};
    const OfflineShopVoidReasonDataModel c{{}, 5, 42, QString(), 1, 2};
    QVERIFY(replaceById(box, QList<OfflineShopVoidReasonDataModel>{a, b, c}).ok());
    QCOMPARE(voidReasonsOfShop(box.values(), QStringLiteral("42")), (QList<OfflineShopVoidReasonDataModel>{c, a}));

    // The entry at position 1 moves to the front although it is passed second, and its is_visible
    // of 0 does not remove it.
    const QList<OfflineAddressCustomizationModel> ordered =
        addressFieldsInOrder({{1, 0, QStringLiteral("b"), 2, 1}, {2, 0, QStringLiteral("a"), 1, 0}});
    QCOMPARE(ordered.at(0).customLabel, QStringLiteral("a"));

    // The credit account is appended only when the flag is true, so one method becomes two. If the
    // list already has a method of that name, even in other letter case, nothing is added and the
    // size stays 1.
    QList<OfflinePaymentMethodDataModel> methods{OfflinePaymentMethodDataModel::split()};
    QCOMPARE(settlementMethods(methods, true, 42).last(), OfflinePaymentMethodDataModel::creditAccount(42));
    QCOMPARE(settlementMethods(methods, false, 42).size(), 1);
    methods.first().paymentMethodName = QStringLiteral("credit ACCOUNT");
    QCOMPARE(settlementMethods(methods, true, 42).size(), 1);
}

QTEST_GUILESS_MAIN(TstReferenceRecords)
#include "tst_reference_records.moc"
