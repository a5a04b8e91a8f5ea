// Coupons and service charges: stored bytes, which coupons checkout may
// offer, and when a download may rewrite the stored coupons.

#include "local_database_source/models/shop/coupon_models.h"

#include "core/local_db/local_store.h"

#include "core/local_db/codec.h"
#include "local_database_source/record_bytes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace shop;

using recordbytes::decode;
using recordbytes::encode;
using recordbytes::hex;

namespace {

// Fixed moment handed to the expiry checks instead of the system clock, so a row such as "expires
// now" gives the same answer on each run.
const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Builds a coupon that is offerable at kNow and suits order methods 1 and 2; the tests then change
// a field to see its effect. Fields not set here keep the model's defaults, so the "active" rows
// rely on those defaults too.
CouponModel coupon(int id)
{
    CouponModel c;
    c.id = id;
    c.couponCode = QStringLiteral("C%1").arg(id);
    c.expires = kNow.addDays(1);
    c.orderMethod = QStringLiteral("1, 2");
    return c;
}

}   // namespace

class TstCouponRecords : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test; without it m_adapters would still be empty
    // when the first record is encoded.
    void initTestCase() { registerCouponAdapters(m_adapters); }
    void goldenCoupon();
    void optionalAndRequiredFields();
    void offeredCoupons_data();
    void offeredCoupons();
    void downloadsRewriteOnlyAfterSuccess();
    void chargesPerOrderMethod();

private:
    localdb::AdapterRegistry m_adapters;
};

// Pins the layout in both directions: the encoder must give exactly these bytes, and the decoder
// must turn them back into an equal coupon. A field is an index byte, a value tag and, unless the
// value is null, a payload. Numbers under tag 1 are eight-byte doubles with the low byte first, so
// discountIn 1 reads 01 000000000000f03f.
void TstCouponRecords::goldenCoupon()
{
    CouponModel c;
    c.id = 1;
    c.shopId = QStringLiteral("s");
    c.type = QStringLiteral("t");
    c.couponCode = QStringLiteral("C");
    c.expires = QDateTime::fromMSecsSinceEpoch(1704164645006, Qt::UTC);
    c.discountIn = 1;
    c.discount = QStringLiteral("10");
    c.availability = 0;
    c.specificTo = 3;
    ItemList item;
    item.itemId = 7;
    item.itemName = QStringLiteral("b");
    CategoryList category;
    category.categoryId = 5;
    category.categoryName = QStringLiteral("a");
    category.itemList = {item};
    c.categoryList = QList<CategoryList>{category};
    c.orderMethod = QStringLiteral("1, 2");
    // Tag 32 + 24, 17 fields; the category tag 32 + 25 and its item 32 + 26.
    const QString text = QStringLiteral("38 11"
                                        " 00 01 000000000000f03f 01 04 01000000 73 02 04 01000000 74 03 04 00000000"
                                        " 04 01 0000000000000000 05 04 01000000 43 06 12 00e0880d82cc7842 01"
                                        " 07 01 000000000000f03f 08 04 02000000 31 30 09 01 0000000000000000"
                                        " 0a 01 0000000000000000 0b 04 00000000 0c 01 0000000000000000"
                                        " 0d 01 0000000000000840 0e 01 0000000000000000"
                                        " 0f 0a 01000000 39 03 00 01 0000000000001440 01 04 01000000 61"
                                        "   02 0a 01000000 3a 02 00 01 0000000000001c40 01 04 01000000 62"
                                        " 10 04 04000000 31 2c 20 32");
    const QByteArray bytes = hex(text.toLatin1().constData());
    QCOMPARE(encode(m_adapters, c).toHex(' '), bytes.toHex(' '));
    QCOMPARE(decode<CouponModel>(m_adapters, bytes), c);

    // Without a count of uses, field 9 holds null and reads back as none.
    c.availability.reset();
    // The null tag 00 replaces tag 01 and its eight zero bytes, while index 9 and the count of 17
    // fields stay. A stored 0 and a stored null must remain distinct, because 0 means used up and
    // null means no count is kept.
    const QByteArray noCount = hex(QString(text)
                                       .replace(QStringLiteral(" 09 01 0000000000000000"), QStringLiteral(" 09 00"))
                                       .toLatin1()
                                       .constData());
    QCOMPARE(encode(m_adapters, c).toHex(' '), noCount.toHex(' '));
    QCOMPARE(decode<CouponModel>(m_adapters, noCount), c);
}

void TstCouponRecords::optionalAndRequiredFields()
{
    QByteArray full = encode(m_adapters, coupon(4));
    CouponModel noLists = coupon(4);
    // With both fields empty the record ends in 0f 00 10 00, an index and a null tag for each,
    // which is why chopping four bytes removes exactly these two.
    noLists.categoryList.reset();
    noLists.orderMethod.reset();
    // The same record with a count of 15 ends before indexes 15 and 16.
    QByteArray cut = encode(m_adapters, noLists);
    // Byte 1 is the field count; it has to drop from 17 to 15 with the chopped fields, or it would
    // announce more fields than the bytes hold.
    cut[1] = char(15);
    cut.chop(4);
    QCOMPARE(decode<CouponModel>(m_adapters, cut), noLists);
    QVERIFY(full != cut);

    // A charge without its label cannot be read.
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError,
                             decode<ChargeModel>(m_adapters, hex("3b 02 01 02 000000000000f83f 02 04 01000000 61")));
}

// The suits column is the combined answer of isOfferable and suitsOrder, so it is false for a
// coupon that cannot be offered, whatever the total and order method. Each row keeps its own copy
// of c, which is set back to coupon(1) where an earlier change must not carry over.
void TstCouponRecords::offeredCoupons_data()
{
    QTest::addColumn<CouponModel>("coupon");
    QTest::addColumn<double>("itemTotal");
    QTest::addColumn<int>("orderMethod");
    QTest::addColumn<bool>("offerable");
    QTest::addColumn<bool>("suits");

    QTest::newRow("active, Take Away") << coupon(1) << 10.0 << 1 << true << true;
    QTest::newRow("Dine In after the blank") << coupon(1) << 10.0 << 2 << true << true;
    QTest::newRow("not Home Delivery") << coupon(1) << 10.0 << 5 << true << false;
    CouponModel c = coupon(1);
    // A plain substring search would find 1 inside "12"; the entries between the commas have to
    // match whole.
    c.orderMethod = QStringLiteral("12");
    QTest::newRow("12 is neither 1 nor 2") << c << 10.0 << 1 << true << false;
    c.orderMethod.reset();
    QTest::newRow("no order methods") << c << 10.0 << 1 << true << false;
    c = coupon(1);
    c.status = 1;
    QTest::newRow("inactive") << c << 10.0 << 1 << false << false;
    c = coupon(1);
    c.specificTo = 2;
    QTest::newRow("online only") << c << 10.0 << 1 << false << false;
    c.specificTo = 1;
    QTest::newRow("counter only") << c << 10.0 << 1 << true << true;
    c = coupon(1);
    c.expires = kNow.addSecs(-1);
    QTest::newRow("expired") << c << 10.0 << 1 << false << false;
    // The expiry must lie strictly after the given time, so an equal time is already too late.
    c.expires = kNow;
    QTest::newRow("expires now") << c << 10.0 << 1 << false << false;
    c = coupon(1);
    c.minOrderAmount = QStringLiteral("25.5");
    QTest::newRow("below the minimum") << c << 25.0 << 1 << true << false;
    QTest::newRow("at the minimum") << c << 25.5 << 1 << true << true;
    // A total of 0.0 still suits, so a minimum that is not a number sets no bar above zero.
    c.minOrderAmount = QStringLiteral("abc");
    QTest::newRow("unreadable minimum") << c << 0.0 << 1 << true << true;
    c = coupon(1);
    // An invalid QDateTime counts as no expiry, not as a date in the past.
    c.expires = QDateTime();
    QTest::newRow("no expiry") << c << 10.0 << 1 << true << true;
    c = coupon(1);
    c.availability = 0;
    QTest::newRow("used up") << c << 10.0 << 1 << false << false;
    c.availability = 3;
    QTest::newRow("uses left") << c << 10.0 << 1 << true << true;
    c.availability.reset();
    QTest::newRow("no count kept") << c << 10.0 << 1 << true << true;
}

void TstCouponRecords::offeredCoupons()
{
    QFETCH(CouponModel, coupon);
    QFETCH(double, itemTotal);
    QFETCH(int, orderMethod);
    QFETCH(bool, offerable);
    QFETCH(bool, suits);
    QCOMPARE(coupon.isOfferable(kNow), offerable);
    QCOMPARE(coupon.isOfferable(kNow) && coupon.suitsOrder(itemTotal, orderMethod), suits);
}

void TstCouponRecords::downloadsRewriteOnlyAfterSuccess()
{
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerCouponAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(kCouponBox)).ok());
    auto box = store.box<CouponModel>(QString::fromLatin1(kCouponBox));

    CouponModel expired = coupon(3);
    expired.expires = kNow.addDays(-1);
    // The expired coupon is stored like the other two; expiry is applied when offerableCoupons
    // reads the box, not when the download is saved.
    QVERIFY(storeCouponDownload(box, {true, QList<CouponModel>{coupon(1), coupon(2), expired}}).ok());
    QCOMPARE(box.size(), 3);

    // Both calls report ok and leave the three coupons alone: a failed download is ignored even
    // though it carries a list, and a successful one without a list has nothing to write. An empty
    // list from a successful download is different, and empties the box further down.
    QVERIFY(storeCouponDownload(box, {false, QList<CouponModel>{}}).ok());
    QVERIFY(storeCouponDownload(box, {true, std::nullopt}).ok());
    QCOMPARE(box.size(), 3);

    const QList<CouponModel> offered = offerableCoupons(box, kNow);
    QCOMPARE(offered.size(), 2);
    QCOMPARE(offered.at(0).id, 1);
    QCOMPARE(offered.at(1).id, 2);

    QVERIFY(storeCouponDownload(box, {true, QList<CouponModel>{coupon(9)}}).ok());
    QCOMPARE(box.values().size(), 1);
    QCOMPARE(box.values().at(0).id, 9);
    QVERIFY(storeCouponDownload(box, {true, QList<CouponModel>{}}).ok());
    QVERIFY(box.isEmpty());

    CouponModel percent = coupon(1);
    percent.discountIn = 1;
    percent.discount = QStringLiteral("10");
    // As a percentage, 10 takes 5.0 off 50.0; as a flat amount it takes 10.0.
    QCOMPARE(percent.discountFor(50.0), 5.0);
    percent.discountIn = 0;
    QCOMPARE(percent.discountFor(50.0), 10.0);
    percent.discountIn = 2;   // only 1 is a percentage
    QCOMPARE(percent.discountFor(50.0), 10.0);
    QCOMPARE(percent.discountFor(8.0), 8.0);   // never more than the items
}

void TstCouponRecords::chargesPerOrderMethod()
{
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerCouponAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(kChargeBox)).ok());
    auto box = store.box<ChargeModel>(QString::fromLatin1(kChargeBox));
    // Charges are stored under their order method number, so looking up 3 gives the Misc charge. A
    // number without a charge gives a default ChargeModel instead of an error, and replacing with
    // an empty set removes the earlier charges.
    QVERIFY(replaceCharges(box, {{2, {QStringLiteral("Service"), 10.0, orderMethodName(2)}},
                                 {3, {QStringLiteral("Misc"), 2.5, orderMethodName(3)}}})
                .ok());
    QCOMPARE(chargeFor(box, 3), (ChargeModel{QStringLiteral("Misc"), 2.5, QStringLiteral("Other")}));
    QCOMPARE(chargeFor(box, 2).orderMethodName, QStringLiteral("Dine In"));
    QCOMPARE(chargeFor(box, 1), ChargeModel{});
    QVERIFY(replaceCharges(box, {}).ok());
    QCOMPARE(chargeFor(box, 2), ChargeModel{});
}

QTEST_GUILESS_MAIN(TstCouponRecords)
#include "tst_coupon_records.moc"
