// The stored form of the order records against hand-written bytes.

#include "order_test_support.h"

#include "core/local_db/local_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace orders;
using ordertest::Bytes;
using ordertest::sampleDeal;
using ordertest::sampleItem;
using ordertest::sampleOrder;
using ordertest::samplePastOrder;

namespace {

// Builds the expected form of sampleItem() by hand, so it doesn't depend on the writer under test.
// A record opens with its type id and field count, here 64 and 25, and the count has to match the
// pairs that follow, fields 0 to 24.
QByteArray sampleItemBytes()
{
    Bytes b;
    b.record(64, 25);
    b.field(0).text("").field(1).integer(3).field(2).real(0).field(3).text("");
    b.field(4).real(2.5).field(5).real(0).field(6).real(5).field(7).real(5);
    b.field(8).text("").field(9).text("").field(10).integer(2).field(11).integer(7);
    b.field(12).text("Tea").field(13).text("").field(14).text("").field(15).integer(1);
    b.field(16).integer(2).field(17).integer(0).field(18).text("");
    // Field numbers start again inside a nested record. Fields 0 to 3 here belong to record 66,
    // whose count of 4 is the only thing that marks its end, so the next field(20) is the item's
    // again.
    b.field(19).list(1).record(66, 4).field(0).text("1").field(1).text("Milk").field(2).text("4,").field(3).text(
        "1 x Oat");
    b.field(20).list(0).field(21).text("").field(22).text("").field(23).text("S1");
    b.field(24).list(1).record(65, 4).field(0).text("VAT").field(1).real(0).field(2).text("0").field(3).real(5);
    return b;
}

// The expected form of sampleDeal(), fields 0 to 17. sampleOrderBytes() puts the same bytes inside
// its nested record 63, so a change here alters both golden rows.
QByteArray sampleDealBytes()
{
    Bytes b;
    b.record(68, 18);
    b.field(0).integer(0).field(1).text("");
    // From record(69, 5) on, fields 0 to 4 are those of the nested entry. The field(3) after this
    // chain is the deal's own next field.
    b.field(2)
        .list(1)
        .record(69, 5)
        .field(0)
        .text("9")
        .field(1)
        .real(0.5)
        .field(2)
        .text("0")
        .field(3)
        .text("GST")
        .field(4)
        .real(5);
    b.field(3).integer(1).field(4).text("").field(5).text("").field(6).real(10).field(7).integer(1);
    b.field(8).text("Two items").field(9).integer(4).field(10).text("Combo").field(11).text("0");
    b.field(12).text("0.00").field(13).real(10).field(14).real(10).field(15).list(0).field(16).text("");
    b.field(17).integer(0);
    return b;
}

// Record 71 with fields 0 to 39, kept apart because it is stored whole as field 12 of the active
// order.
QByteArray headerBytes()
{
    Bytes b;
    b.record(71, 40);
    b.field(0).text("S1").field(1).text("EUR").field(2).text("2").field(3).text("Take Away");
    b.field(4).integer(1).field(5).text("").field(6).integer(111).field(7).text("");
    b.field(8).real(0).field(9).text("").field(10).real(0).field(11).real(12.5).field(12).real(12.5);
    b.field(13).text("").field(14).real(0).field(15).text("").field(16).text("").field(17).real(0);
    b.field(18).real(0).field(19).real(0).field(20).text("").field(21).text("").field(22).text("12345");
    b.field(23).text("12345").field(24).text("0").field(25).text("").field(26).text("").field(27).text("");
    b.field(28).text("").field(29).integer(0).field(30).text("0").field(31).text("1").field(32).text("");
    b.field(33).text("POS").field(34).text("now").field(35).text("Ann").field(36).text("");
    b.field(37).integer(0).field(38).integer(0).field(39).integer(0);
    return b;
}

// The expected form of sampleOrder(), with the item, deal and header bytes set in unchanged. A
// nested record is stored just as it would be alone, so no length or offset has to be adjusted
// around them.
QByteArray sampleOrderBytes()
{
    Bytes b;
    b.record(60, 17);
    b.field(0).text("O1").field(1).text("S1").field(2).text("K1").field(3).text("").field(4).text("Ann");
    b.field(5).real(12.5).field(6).flag(false).field(7).flag(false).field(8).flag(true);
    b.field(9).record(61, 10).field(0).text("1234").field(1).text("G").field(2).text("Guest");
    // Fills fields 3 to 9 of nested record 61, which together with the three texts above make up
    // its count of 10.
    for (int i = 3; i < 10; ++i)
        b.field(i).text("");
    b.field(10).list(1).record(62, 4).field(0).text("VAT").field(1).real(0.25).field(2).text("0").field(3).real(5);
    b.field(11).list(1).record(63, 6).field(0).text("K1").field(1).text("Cooking").field(2).text("");
    // These are fields 3, 4 and 5 of record 63, opened on the line before with a count of 6, and
    // not the order's own fields of those numbers. Field 12 then goes on with the order.
    b.field(3).list(1).raw(sampleItemBytes()).field(4).list(1).raw(sampleDealBytes());
    b.field(5).text("01 Jan 2026 10:00 AM");
    b.field(12).raw(headerBytes());
    b.field(13).list(0).field(14).list(0).field(15).flag(false).field(16).text("u1");
    return b;
}

// The expected form of samplePastOrder(): an outer record 80 with 6 fields, whose field 1 is the
// large record 81 with fields 0 to 58. Several rows further down are made by editing these bytes,
// so a change in a value here has to be repeated in the snippets they search for.
QByteArray samplePastOrderBytes()
{
    Bytes b;
    b.record(80, 6);
    // Field 0 is spelled out as a byte, a double and a closing byte instead of one typed call.
    b.field(0).byte(18).f64(1700000000000.0).byte(1);
    b.field(1).record(81, 59);
    b.field(0).text("EUR").field(1).text("2").field(2).text("Dine In").field(3).integer(2).field(4).integer(3);
    b.field(5).text("").field(6).text("").field(7).text("").field(8).text("").field(9).text("");
    b.field(10).list(0).field(11).real(0).field(12).real(0).field(13).text("").field(14).text("");
    b.field(15).null().field(16).text("Card");
    b.field(17).list(1).record(72, 3).field(0).real(20).field(1).integer(3).field(2).text("Card");
    b.field(18).real(0).field(19).text("S1").field(20).text("").field(21).real(0);
    for (int i = 22; i <= 28; ++i)
        b.field(i).text("");
    b.field(29).real(20).field(30).real(20).field(31).real(20).field(32).list(0).field(33).list(0);
    b.field(34).list(1).record(73, 2).field(0).text("A").field(1).real(20);
    b.field(35).text("Guest");
    for (int i = 36; i <= 44; ++i)
        b.field(i).text("");
    b.field(45).text("P1").field(46).text("").field(47).text("2").field(48).text("").field(49).text("");
    b.field(50).text("").field(51).real(0).field(52).text("").field(53).text("P1").field(54).text("no ice");
    b.field(55).text("").field(56).integer(1).field(57).integer(0).field(58).integer(0);
    // Record 81 has had its 59 fields by now, so these are fields 2 to 5 of the outer record.
    b.field(2).flag(false).field(3).text("P1").field(4).text("P1").field(5).text("");
    return b;
}

// The stored past order with its last fields as an older program wrote it:
// fields 54 to 58 of the order object, 2 and 5 of the order, absent.
QByteArray olderPastOrderBytes()
{
    // Starts from the full form and edits it. Each removal needs a matching change to a field
    // count, or the reader would look for pairs that are no longer there.
    QByteArray past = samplePastOrderBytes();
    const QByteArray tail =
        Bytes().field(54).text("no ice").field(55).text("").field(56).integer(1).field(57).integer(0).field(58).integer(
            0);
    // With an empty replacement this deletes the five pairs wherever they are found, and does
    // nothing if the snippet no longer matches the sample.
    past.replace(tail, QByteArray());
    // The count byte follows the type byte: 59 fields less 5 leaves 54. indexOf takes the first
    // byte of value 113, so no earlier byte may have that value.
    past[past.indexOf(char(32 + 81)) + 1] = char(54);
    // chop removes by length and doesn't look at the content, so these texts must be as long as
    // the ones in samplePastOrderBytes(). Field 2 lies before fields 3 to 5, so all four go and
    // fields 3 and 4 are put back below.
    past.chop(Bytes().field(5).text("").bytes().size());
    past.chop(Bytes().field(4).text("P1").bytes().size());
    past.chop(Bytes().field(3).text("P1").bytes().size());
    past.chop(Bytes().field(2).flag(false).bytes().size());
    past.append(Bytes().field(3).text("P1").field(4).text("P1"));
    // The outer record is left with fields 0, 1, 3 and 4.
    past[1] = char(4);
    return past;
}

// Swaps one snippet in a copy of the bytes. It aborts the run unless the snippet occurs exactly
// once, since otherwise a row could quietly test unedited bytes or change a second place too.
// Field counts are left for the caller to correct.
QByteArray replaced(QByteArray bytes, const QByteArray &before, const QByteArray &after)
{
    if (bytes.count(before) != 1)
        qFatal("the bytes to replace are not there once");
    return bytes.replace(before, after);
}

}   // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. The tests share m_adapters, which initTestCase() fills before any of
// them, or their data slots, use it.
class TstOrderStoreFormat : public QObject {
    Q_OBJECT
    localdb::AdapterRegistry m_adapters;

private slots:
    void initTestCase()
    {
        ordertest::registerOrderAdapters(m_adapters);
        // The 17 adapters correspond to the 17 rows of fieldCounts_data(). A new record type needs
        // both this number and a row there.
        QCOMPARE(m_adapters.count(), 17);
        QVERIFY(m_adapters.errors().isEmpty());
    }

    // The rows carry only a name, because the four samples are of different types and can't share
    // one column.
    void goldenBytes_data()
    {
        QTest::addColumn<QString>("record");
        QTest::newRow("active order") << "active";
        QTest::newRow("order item") << "item";
        QTest::newRow("order deal") << "deal";
        QTest::newRow("past order") << "past";
    }

    void goldenBytes()
    {
        QFETCH(QString, record);
        // Checks both directions against the same hand-written bytes. Decoding starts from
        // `expected` and not from `written`, so an error made alike by writer and reader can't
        // cancel itself out.
        auto check = [&](const auto &value, const QByteArray &expected) {
            using T = std::decay_t<decltype(value)>;
            const QByteArray written = ordertest::encode(m_adapters, value);
            // Prints both forms in full first, as the message of QCOMPARE shortens long byte
            // arrays.
            if (written != expected) {
                qWarning() << "written " << written.toHex(' ');
                qWarning() << "expected" << expected.toHex(' ');
            }
            QCOMPARE(written, expected);
            QVERIFY(ordertest::decode<T>(m_adapters, expected) == value);
        };
        if (record == QLatin1String("active"))
            check(sampleOrder(), sampleOrderBytes());
        else if (record == QLatin1String("item"))
            check(sampleItem(), sampleItemBytes());
        else if (record == QLatin1String("deal"))
            check(sampleDeal(), sampleDealBytes());
        else
            check(samplePastOrder(), samplePastOrderBytes());
    }

    // The writer puts the full field count first, for every record type.
    void fieldCounts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("count");
        const localdb::AdapterRegistry &a = m_adapters;
        using ordertest::encode;
        QTest::newRow("ActiveOrderModel") << encode(a, ActiveOrderModel()) << 60 << 17;
        QTest::newRow("OrderCustomerModel") << encode(a, OrderCustomerModel()) << 61 << 10;
        QTest::newRow("OrderTaxModel") << encode(a, OrderTaxModel()) << 62 << 4;
        QTest::newRow("OrderKotModel") << encode(a, OrderKotModel()) << 63 << 6;
        QTest::newRow("OrderItemModel") << encode(a, OrderItemModel()) << 64 << 25;
        QTest::newRow("OrderItemTaxModel") << encode(a, OrderItemTaxModel()) << 65 << 4;
        QTest::newRow("OrderCustomizationIdModel") << encode(a, OrderCustomizationIdModel()) << 66 << 4;
        QTest::newRow("OrderCustomDescModel") << encode(a, OrderCustomDescModel()) << 67 << 2;
        QTest::newRow("OrderDealModel") << encode(a, OrderDealModel()) << 68 << 18;
        QTest::newRow("OrderDealTaxModel") << encode(a, OrderDealTaxModel()) << 69 << 5;
        QTest::newRow("OrderDealItemModel") << encode(a, OrderDealItemModel()) << 70 << 19;
        QTest::newRow("OrderDetailsModel") << encode(a, OrderDetailsModel()) << 71 << 40;
        QTest::newRow("SplitPaymentModel") << encode(a, SplitPaymentModel()) << 72 << 3;
        QTest::newRow("SplitPersonAmountModel") << encode(a, SplitPersonAmountModel()) << 73 << 2;
        QTest::newRow("PastOrderModel") << encode(a, samplePastOrder()) << 80 << 6;
        QTest::newRow("PastOrderObjectModel") << encode(a, PastOrderObjectModel()) << 81 << 59;
        HoldOrderModel hold;
        // A fixed time, independent of the clock and the local time zone.
        hold.holdTime = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        QTest::newRow("HoldOrderModel") << encode(a, hold) << 85 << 8;
    }

    void fieldCounts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, typeId);
        QFETCH(int, count);
        // The type byte is the type id plus 32, so an ActiveOrderModel starts with 92 and then 17.
        // The cast through quint8 keeps values above 127 from turning negative where char is
        // signed.
        QCOMPARE(int(quint8(bytes.at(0))), 32 + typeId);
        QCOMPARE(int(quint8(bytes.at(1))), count);
    }

    // Older records without some fields read with the documented defaults.
    void missingFieldsTakeDefaults()
    {
        // Only field 1 is present. The nested customer and details records are absent as a whole,
        // yet must come out with their own defaults and not blank.
        const ActiveOrderModel order =
            ordertest::decode<ActiveOrderModel>(m_adapters, Bytes().record(60, 1).field(1).text("S1"));
        QCOMPARE(order.shopId, QStringLiteral("S1"));
        QCOMPARE(order.orderDetails.transStatus, QStringLiteral("1"));
        QCOMPARE(order.customerDetails.userName, QStringLiteral("Guest"));
        QVERIFY(!order.isBillPrinted);

        // A count of 0 is a valid record here, and every field then takes its default.
        const OrderDealModel deal = ordertest::decode<OrderDealModel>(m_adapters, Bytes().record(68, 0));
        QCOMPARE(deal.orderDealQty, 1);
        QCOMPARE(deal.totalTaxPrice, QStringLiteral("0.00"));
        const OrderDealItemModel dealItem = ordertest::decode<OrderDealItemModel>(m_adapters, Bytes().record(70, 0));
        QCOMPARE(dealItem.groupNo, 1);
        QCOMPARE(dealItem.orderItemQty, 1);

        // The full form has "no ice" among the stripped fields, so empty notes show that the
        // default was applied.
        const PastOrderModel read = ordertest::decode<PastOrderModel>(m_adapters, olderPastOrderBytes());
        QVERIFY(!read.isSync);
        QVERIFY(read.orderStatus.isEmpty());
        QVERIFY(read.orderObject.orderNotes.isEmpty());
        QCOMPARE(read.orderObject.seatNo, 0);

        // A held order keeps an absent table and guest count as empty and 0.
        HoldOrderModel hold;
        hold.holdTime = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        // Goes through the writer too, so this covers how unset values are stored as well as how
        // they are read.
        const HoldOrderModel held = ordertest::decode<HoldOrderModel>(m_adapters, ordertest::encode(m_adapters, hold));
        QCOMPARE(held.tableNo, QString());
        QCOMPARE(held.noOfPerson, 0);
        QVERIFY(!held.deals);
    }

    void wrongKindsFailTheRead()
    {
        // A text where the amount is, and a held order without its customer.
        QVERIFY_THROWS_EXCEPTION(
            localdb::ReadError, ordertest::decode<OrderTaxModel>(m_adapters, Bytes().record(62, 1).field(1).text("5")));
        QVERIFY_THROWS_EXCEPTION(localdb::ReadError,
                                 ordertest::decode<HoldOrderModel>(m_adapters, Bytes().record(85, 1).field(0).list(0)));
        // Unlike records 68 and 70 above, this type can't be read from an empty record.
        QVERIFY_THROWS_EXCEPTION(localdb::ReadError,
                                 ordertest::decode<PastOrderObjectModel>(m_adapters, Bytes().record(81, 0)));
    }

    // A past order read from its box file is checked and kept as its bytes
    // until it is looked at (`checked`), or read at once where the in-order
    // reading refuses it. Either way the box holds what the whole reading
    // gives, or reports the entry unreadable with the same error; its time
    // and sync flag read alone give the decoded record's.
    void pastOrdersDecodedOnFirstUse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("checked");
        const QByteArray golden = samplePastOrderBytes();
        // The last four pairs of the outer record, used as the anchor for edits at its end.
        const QByteArray orderTail =
            Bytes().field(2).flag(false).field(3).text("P1").field(4).text("P1").field(5).text("");
        PastOrderModel full = samplePastOrder();
        full.isSync = true;
        full.orderObject.items = {sampleItem(), sampleItem()};
        full.orderObject.deals = {sampleDeal()};
        full.orderObject.extraChargeLabel = QStringLiteral("Tip");
        QTest::newRow("as written") << golden << true;
        QTest::newRow("items, deals, optional text") << ordertest::encode(m_adapters, full) << true;
        QTest::newRow("older, without the last fields") << olderPastOrderBytes() << true;
        QByteArray unknown = replaced(golden, orderTail, orderTail + Bytes().field(90).text("later"));
        // One more pair than the six written. The extra field 90 has to be stepped over without
        // costing the record its late decoding.
        unknown[1] = char(7);
        QTest::newRow("a field of a later program") << unknown << true;
        QTest::newRow("order pairs out of order") << replaced(
            golden, orderTail, Bytes().field(3).text("P1").field(4).text("P1").field(5).text("").field(2).flag(true))
                                                  << false;
        // The repeated pair raises the count of record 81 from 59 to 60, so the duplicate is the
        // only irregularity.
        QByteArray twice = replaced(golden, Bytes().field(35).text("Guest"),
                                    Bytes().field(35).text("Guest").field(35).text("Walk-in"));
        twice[twice.indexOf(char(32 + 81)) + 1] = char(60);
        QTest::newRow("a nested field twice, the second kept") << twice << false;
        QByteArray noId =
            replaced(golden, orderTail, Bytes().field(2).flag(false).field(4).text("P1").field(5).text(""));
        // The count is lowered to 5 to agree with the pairs, which leaves the absent field 3 as
        // the only difference.
        noId[1] = char(5);
        QTest::newRow("required id absent") << noId << false;
        QTest::newRow("text where a payment's amount is")
            << replaced(golden, Bytes().record(72, 3).field(0).real(20), Bytes().record(72, 3).field(0).text("20"))
            << false;
        // The text is written out as its kind byte, a length of 5 and raw bytes. 0xFF can't occur
        // in UTF-8, and the length stays that of "Guest", so only the content is wrong.
        QTest::newRow("malformed UTF-8 in a nested text")
            << replaced(golden, Bytes().text("Guest"), Bytes().byte(4).u32(5).raw(QByteArray("\xffuest", 5))) << false;
        // The record ends with the empty text of field 5, so the cut falls inside that last value.
        QTest::newRow("cut short") << golden.chopped(3) << false;
        QTest::newRow("a byte after the record") << golden + QByteArray(1, '\0') << false;
    }

    void pastOrdersDecodedOnFirstUse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, checked);
        // The result of reading the whole record directly, which the box is measured against. It
        // stays empty if the reading throws or leaves bytes over.
        std::optional<PastOrderModel> whole;
        QString error;
        try {
            localdb::ValueReader reader(bytes, m_adapters);
            // The type byte is taken off first and handed to the codec, which reads on from the
            // field count.
            whole = localdb::Codec<PastOrderModel>::read(reader, reader.readByte());
            // Left-over bytes raise no exception, so `error` stays empty in this case and the
            // check on the report below allows for that.
            if (!reader.atEnd())
                whole.reset();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }

        QTemporaryDir dir;
        const QString name = QStringLiteral("past");
        {
            // The first store lives only in this block, so it is gone before a second one opens
            // the same directory and has to load the entry from disk.
            localdb::LocalStore store;
            store.init(dir.path());
            ordertest::registerOrderAdapters(store.adapters());
            QVERIFY(store.openBox(name).ok());
            // The row's bytes are handed over already encoded, which lets malformed ones reach the
            // box file as well.
            QVERIFY(store.box(name)->putEncoded(QStringLiteral("P1"), localdb::Value(), bytes));
        }
        localdb::LocalStore store;
        store.init(dir.path());
        ordertest::registerOrderAdapters(store.adapters());
        QStringList reports;
        // Set before openBox(), so that what is reported while the box loads is collected.
        store.setReporter([&](const QString &message) { reports.append(message); });
        QVERIFY(store.openBox(name).ok());
        const localdb::Value *value = store.box(name)->find(QStringLiteral("P1"));
        // An entry the whole reading refuses must be missing from the box, and one it accepts must
        // be there.
        QCOMPARE(value != nullptr, whole.has_value());
        if (!whole) {
            QCOMPARE(reports.size(), 1);
            // The single report must carry the direct reading's error text, if there was one.
            QVERIFY2(error.isEmpty() || reports.first().contains(error), qPrintable(reports.first()));
            return;
        }
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
        const localdb::RecordValue *record = value->record();
        QVERIFY(record);
        // undecoded() is non-null as long as the record is still held as bytes.
        QCOMPARE(record->undecoded() != nullptr, checked);
        QCOMPARE(PastOrderModel::storedTransDate(*record), whole->transDate);
        QCOMPARE(PastOrderModel::storedIsSync(*record), whole->isSync);
        // Asked again on purpose: fetching the time and the sync flag must not have triggered the
        // full decoding.
        QCOMPARE(record->undecoded() != nullptr, checked);
        // Copied before the first as<>() call, while the record may still be undecoded, for the
        // sharing check at the end.
        const localdb::Value copy = *value;
        QVERIFY(*record->as<PastOrderModel>() == *whole);
        // The first full access decodes the record and lets go of the bytes.
        QVERIFY(!record->undecoded());
        // as<>() gives a pointer, so this compares addresses: the copy must see the very object
        // decoded through the original, not a second decoding of its own.
        QCOMPARE(copy.record()->as<PastOrderModel>(), record->as<PastOrderModel>());
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstOrderStoreFormat)
#include "tst_order_store_format.moc"
