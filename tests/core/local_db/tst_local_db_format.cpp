// The typed value encoding and the record layout, against bytes written by
// hand from the format's tables.

#include "core/utils/app_clock.h"
#include "test_records.h"

#include "core/local_db/codec.h"
#include "core/local_db/record_adapter.h"
#include "core/local_db/record_type_ids.h"

#include <QRandomGenerator>
#include <QTest>

#include <nlohmann/json.hpp>

#include <set>

using namespace localdb;
using namespace testrecords;

// Lets a Value travel as a column of goldenValues_data() and be fetched again by QFETCH.
Q_DECLARE_METATYPE(localdb::Value)

namespace {

// Gives the tag and the payload together, as they stand in a box: true becomes 03 01.
template<typename T>
QByteArray encode(const AdapterRegistry &adapters, const T &value)
{
    QByteArray bytes;
    ValueWriter writer(bytes, adapters);
    Codec<T>::write(writer, value);
    return bytes;
}

// The tag is taken off first and handed to the codec, which reads only the payload. Bytes left
// over raise a plain runtime_error, so a codec that stops too early fails the test even if its
// value looks right.
template<typename T>
T decode(const AdapterRegistry &adapters, const QByteArray &bytes)
{
    ValueReader reader(bytes, adapters);
    const quint8 tag = reader.readByte();
    T value = Codec<T>::read(reader, tag);
    if (!reader.atEnd())
        throw std::runtime_error("bytes left over");
    return value;
}

}   // namespace

// m_adapters is filled once in initTestCase() and only read afterwards. The test of refused
// registrations builds a registry of its own, so its errors do not reach the other tests.
class TstLocalDbFormat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerAll(m_adapters); }

    void goldenValues_data();
    void goldenValues();
    void goldenRecords();
    void recordRead_data();
    void recordRead();
    void writerPutsEveryFieldInOrder();
    void optionalAndListFields();
    void jsonMapsKeepOrderAndNumberKinds();
    void adapterIdentityAndRegistry();
    void recordTypeTable();
    void randomBytesNeverCrashTheDecoder();

private:
    AdapterRegistry m_adapters;
};

// Each row pairs a value with its bytes. The first byte is the tag; lengths and counts take four
// bytes and numbers eight, lowest byte first. The integer 5 is the double 0x4014000000000000 and
// so ends in 14 40.
void TstLocalDbFormat::goldenValues_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("null") << Value() << hex("00");
    QTest::newRow("text ab") << Value("ab") << hex("04 02000000 61 62");
    // The length counts UTF-8 bytes, not characters: one letter here gives a length of 2.
    QTest::newRow("text of two bytes per char") << Value(QString::fromUtf8("\xc3\xa9")) << hex("04 02000000 c3 a9");
    QTest::newRow("integer 5") << Value(5) << hex("01 0000000000001440");
    // Integers and reals share the eight-byte double, so only the tag, 01 or 02, tells which kind
    // comes back.
    QTest::newRow("real 1.5") << Value(1.5) << hex("02 000000000000f83f");
    QTest::newRow("real -2.25") << Value(-2.25) << hex("02 00000000000002c0");
    QTest::newRow("boolean true") << Value(true) << hex("03 01");
    QTest::newRow("boolean false") << Value(false) << hex("03 00");
    // The list's tag already names the element kind, so the elements carry no tag: each text is
    // just its length and its bytes.
    QTest::newRow("list of texts") << Value(QStringList{"a", "bc"}) << hex("09 02000000 01000000 61 02000000 62 63");
    QTest::newRow("list of integers") << Value(QList<qint64>{1, 5})
                                      << hex("06 02000000 000000000000f03f 0000000000001440");
    // Elements of mixed kinds each need their own tag. The null at the end is the single byte 00.
    QTest::newRow("list of any") << Value(ValueList{Value(1), Value("a"), Value()})
                                 << hex("0a 03000000 01 000000000000f03f 04 01000000 61 00");
    QTest::newRow("map") << Value(Map{{Value("k"), Value(1)}}) << hex("0b 01000000 04 01000000 6b 01 000000000000f03f");
    // 2024-01-02T03:04:05.006Z = 1704164645006 ms.
    QTest::newRow("date and time, UTC") << Value(DateTime{1704164645006000, true}) << hex("12 00e0880d82cc7842 01");
    // The eight bytes equal those of the UTC row; only the last byte differs, 01 for UTC and 00
    // for local. DateTime counts microseconds and the format milliseconds, so 1704164645006000 is
    // stored as 1704164645006.
    QTest::newRow("date and time, local") << Value(DateTime{1704164645006000, false}) << hex("12 00e0880d82cc7842 00");
    // Stored in milliseconds as a double, so the fraction survives: 1500 microseconds become 1.5.
    QTest::newRow("duration 1.5 ms") << Value(std::chrono::microseconds(1500)) << hex("14 000000000000f83f");
}

void TstLocalDbFormat::goldenValues()
{
    QFETCH(Value, value);
    QFETCH(QByteArray, bytes);
    // Comparing hex text makes a failure show the differing bytes. Writing and reading are each
    // held against the hand-written bytes, so an error made the same way in both cannot cancel
    // itself out.
    QCOMPARE(encode(m_adapters, value).toHex(' '), bytes.toHex(' '));
    QVERIFY(decode<Value>(m_adapters, bytes) == value);
}

void TstLocalDbFormat::goldenRecords()
{
    // An empty record: tag 32 + 3, field count 0.
    QCOMPARE(encode(m_adapters, Empty{}).toHex(' '), hex("23 00").toHex(' '));
    QVERIFY(decode<Empty>(m_adapters, hex("23 00")) == Empty{});

    // Three fields: tag 32 + 2, count 3, then index and typed value each.
    const QByteArray three = hex("22 03"
                                 " 00 04 02000000 61 62"
                                 " 01 01 0000000000001440"
                                 " 02 03 01");
    QCOMPARE(encode(m_adapters, Sample{"ab", 5, true}).toHex(' '), three.toHex(' '));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(decode<Sample>(m_adapters, three), (Sample{"ab", 5, true}));

    // The enumeration is its position in one byte, inside its record tag.
    QCOMPARE(encode(m_adapters, Shape::Circle).toHex(' '), hex("28 02").toHex(' '));
    // A record read back through the "any value" path keeps its type.
    const Value any = decode<Value>(m_adapters, three);
    // Tag 0x22 less 32 gives type id 2, which leads to the Sample adapter without the caller
    // naming the type.
    QVERIFY(any.record());
    QCOMPARE(any.record()->typeId(), kSampleId);
    QCOMPARE(*any.record()->as<Sample>(), (Sample{"ab", 5, true}));
}

// Malformed and unusual layouts of a Sample record. For a row that must fail, name, count and flag
// are fillers and error is a part of the expected message; for a row that succeeds, error is
// empty.
void TstLocalDbFormat::recordRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("error");

    // The pairs come as 2, 0, 1, yet each value lands in the field its index names.
    QTest::newRow("pairs out of order") << hex("22 03 02 03 01  00 04 01000000 78  01 01 0000000000001c40") << true
                                        << "x" << 7 << true << "";
    QTest::newRow("index 0 twice takes the second")
        << hex("22 02 00 04 01000000 61  00 04 01000000 62") << true << "b" << 0 << false << "";
    // Read in ascending order, a pair met after its index was read (or
    // found absent) sends the record through the eager reader.
    QTest::newRow("index 1 again after it was read")
        << hex("22 04 00 04 01000000 61  01 01 0000000000000840  02 03 01  01 01 0000000000001c40") << true << "a" << 7
        << true << "";
    // Index 1 was looked for and passed as absent by the time its pair turns up behind index 2;
    // its value 7 must not be lost.
    QTest::newRow("index 1 after index 2")
        << hex("22 03 00 04 01000000 61  02 03 01  01 01 0000000000001c40") << true << "a" << 7 << true << "";
    // Index 1 holds text where an integer belongs, and index 2 announces 5 bytes with only 1 left.
    // The expected message is the one about missing bytes, so the cut wins over the wrong kind.
    QTest::newRow("a later pair cut short fails before an earlier wrong kind")
        << hex("22 02 01 04 01000000 61  02 04 05000000 61") << false << "" << 0 << false
        << "Not enough bytes available.";
    // Index 40 belongs to no field. Its list must still be walked to its end, or the pair for
    // index 1 behind it could not be found.
    QTest::newRow("unknown index is ignored")
        << hex("22 02 28 09 01000000 01000000 7a  01 01 0000000000001c40") << true << "" << 7 << false << "";
    QTest::newRow("older record without fields") << hex("22 00") << true << "" << 0 << false << "";
    QTest::newRow("null takes the default") << hex("22 02 00 00 01 00") << true << "" << 0 << false << "";
    // The fraction is cut off, not rounded: 2.9 gives 2.
    QTest::newRow("integer field stored as 2.9")
        << hex("22 01 01 02 3333333333330740") << true << "" << 2 << false << "";
    // The stored double is 2^53, which the int field cannot hold. The read fails instead of
    // wrapping to some other number.
    QTest::newRow("integer beyond the field's range")
        << hex("22 01 01 01 0000000000004043") << false << "" << 0 << false << "out of the field's range";
    QTest::newRow("text where an integer is expected") << hex("22 01 01 04 01000000 61") << false << "" << 0 << false
                                                       << "field 1 of type id 2: expected integer, found text";
    // The count promises a second pair, but the bytes end after the first. The record is refused
    // and not returned half filled.
    QTest::newRow("count 2, one pair") << hex("22 02 00 04 01000000 61") << false << "" << 0 << false
                                       << "Not enough bytes available.";
    QTest::newRow("value cut short") << hex("22 01 00 04 05000000 61") << false << "" << 0 << false
                                     << "Not enough bytes available.";
    QTest::newRow("no count byte") << hex("22") << false << "" << 0 << false << "Not enough bytes available.";
    // The byte ff occurs nowhere in valid UTF-8.
    QTest::newRow("malformed UTF-8") << hex("22 01 00 04 01000000 ff") << false << "" << 0 << false
                                     << "not valid UTF-8";
    // Tag 0x23 stands for type id 3, so the bytes are a valid record of the wrong type.
    QTest::newRow("another record's tag") << hex("23 00") << false << "" << 0 << false << "expected a type id 2 record";
}

void TstLocalDbFormat::recordRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    // The ok column is checked on both ways out: an unexpected success stops at the first check in
    // the block, an unexpected ReadError in the handler. Other exceptions are not caught here and
    // fail the test.
    try {
        const Sample sample = decode<Sample>(m_adapters, bytes);
        QVERIFY2(ok, "the read should have failed");
        QTEST(sample.name, "name");
        QTEST(sample.count, "count");
        QTEST(sample.flag, "flag");
    } catch (const ReadError &e) {
        QVERIFY2(!ok, qPrintable(e.message()));
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
    }
}

void TstLocalDbFormat::writerPutsEveryFieldInOrder()
{
    // Every field is written, absent ones as null, in ascending index order.
    const QByteArray bytes = encode(m_adapters, Order{});
    // Nine pairs, index 00 to 08. Only absent optional fields become the null 00: a zero keeps its
    // number tag, an empty list its list tag with count 0, and the enumeration is written as its
    // first member, 28 00.
    QCOMPARE(bytes.toHex(' '), hex("25 09"
                                   " 00 01 0000000000000000"
                                   " 01 00"
                                   " 02 02 0000000000000000"
                                   " 03 0a 00000000"
                                   " 04 00"
                                   " 05 00"
                                   " 06 09 00000000"
                                   " 07 28 00"
                                   " 08 00")
                                   .toHex(' '));

    // A required field that is absent fails the read with a type error.
    try {
        decode<Order>(m_adapters, hex("25 00"));
        QFAIL("a record without its required field was read");
    } catch (const ReadError &e) {
        QCOMPARE(e.kind(), ReadError::Kind::Type);
        QVERIFY(e.message().contains("field 0 of type id 5 is required"));
    }
    // A real-number field takes a stored integer; an enumeration byte that
    // names no member reads as the first member.
    const Order read = decode<Order>(m_adapters, hex("25 03 00 01 0000000000001440 02 01 0000000000001c40 07 28 07"));
    // Field 0 and field 2 are both stored with the integer tag; the first stays the integer 5, the
    // second becomes the real 7.0.
    QCOMPARE(read.id, 5);
    QCOMPARE(read.amount, 7.0);
    // The stored byte is 07, beyond the last member, so the first one is taken and the record
    // still loads.
    QCOMPARE(read.shape, Shape::Square);
}

// Writes an order with all nine fields set and reads it back, so optional values, nested records
// and lists pass through both directions together.
void TstLocalDbFormat::optionalAndListFields()
{
    Order order;
    order.id = 9007199254740993LL;   // 2^53 + 1 loses its last bit
    order.note = QStringLiteral("no onion");
    order.amount = 12.5;
    order.lines = {{"tea", 1.25}, {"cake", 3.0}};
    order.at = QDateTime::fromMSecsSinceEpoch(1704164645006, Qt::UTC);
    order.extra = Value(Map{{Value("k"), Value(QStringList{"x"})}, {Value(3), Value(2.5)}});
    order.tags = {"a", "b"};
    order.shape = Shape::Rectangle;
    order.sample = Sample{"s", 1, true};

    const Order back = decode<Order>(m_adapters, encode(m_adapters, order));
    // Integers travel as doubles, which are exact only up to 2^53. 9007199254740993 lies halfway
    // between two doubles and is rounded to 9007199254740992.
    QCOMPARE(back.id, 9007199254740992LL);
    // Only the id may differ. The reals chosen here, such as 12.5 and 1.25, are exact in binary,
    // so a plain comparison holds.
    Order expected = order;
    expected.id = 9007199254740992LL;
    QVERIFY(back == expected);
    // QDateTime's own == compares instants, so a UTC time that came back as local would still be
    // equal; the kind needs a check of its own.
    QCOMPARE(back.at->timeSpec(), Qt::UTC);

    // A local time comes back local, the same instant.
    order.at = QDateTime::fromMSecsSinceEpoch(1704164645006, Qt::LocalTime);
    const Order local = decode<Order>(m_adapters, encode(m_adapters, order));
    QCOMPARE(local.at->timeSpec(), Qt::LocalTime);
    QCOMPARE(local.at->toMSecsSinceEpoch(), 1704164645006);

    // A list of records whose element is a record of another type fails.
    try {
        // One element with tag 0x23, an Empty record, where a Line is wanted.
        decode<QList<Line>>(m_adapters, hex("0a 01000000 23 00"));
        QFAIL("a foreign element was accepted");
    } catch (const ReadError &e) {
        QCOMPARE(e.kind(), ReadError::Kind::Type);
    }
    // A list of integers is read from a list of reals, truncated.
    QCOMPARE(decode<QList<int>>(m_adapters, hex("07 01000000 3333333333330740")), QList<int>{2});
}

void TstLocalDbFormat::jsonMapsKeepOrderAndNumberKinds()
{
    // ordered_json keeps keys as they were inserted: b, a, c. The plain json type would sort them
    // and hide a change of order.
    const auto json = nlohmann::ordered_json::parse(R"({"b":1,"a":[1.5,"x",true,null],"c":{"d":12.0}})");
    const QByteArray bytes = encode(m_adapters, json);
    // Tag 0b for a map, then the count of its top-level entries, 3.
    QCOMPARE(bytes.left(5).toHex(' '), hex("0b 03000000").toHex(' '));
    const auto back = decode<nlohmann::ordered_json>(m_adapters, bytes);
    // The text form shows both order and number kind: 1 must not come back as 1.0, nor 12.0 as 12.
    QCOMPARE(QString::fromStdString(back.dump()), QStringLiteral(R"({"b":1,"a":[1.5,"x",true,null],"c":{"d":12.0}})"));
}

void TstLocalDbFormat::adapterIdentityAndRegistry()
{
    const SampleAdapter a;
    const SampleAdapter b;
    const LineAdapter c;
    QVERIFY(a == b);
    // Equal objects must have equal hashes, or a hashed set or map could hold the same adapter
    // twice.
    QCOMPARE(std::hash<TypeAdapter>()(a), std::hash<TypeAdapter>()(b));
    QVERIFY(!(a == c));

    AdapterRegistry registry;
    QVERIFY(registry.registerAdapter<SampleAdapter>().ok());
    // A second adapter for one type id is refused; the first stays.
    const Status again = registry.registerAdapter<SampleAdapter>();
    QVERIFY(!again.ok());
    QVERIFY(again.error().contains("type id 2 already has an adapter"));
    QCOMPARE(registry.find(kSampleId)->valueType(), std::type_index(typeid(Sample)));

    // Id 14 is free, but Sample already has an adapter. With two of them it would be unclear which
    // id a Sample is written under, so the second is refused.
    class OtherSampleAdapter final : public RecordAdapter<Sample> {
    public:
        OtherSampleAdapter() : RecordAdapter(14) {}
        Sample read(FieldReader &) const override { return {}; }
        void write(FieldWriter &, const Sample &) const override {}
    };
    QVERIFY(!registry.registerAdapter<OtherSampleAdapter>().ok());
    QVERIFY(!registry.isRegistered(14));

    // The tag of a record is one byte holding 32 plus the id. 32 + 224 = 256 does not fit, so 223
    // is the highest id possible.
    class TooHighAdapter final : public RecordAdapter<Line> {
    public:
        TooHighAdapter() : RecordAdapter(224) {}
        Line read(FieldReader &) const override { return {}; }
        void write(FieldWriter &, const Line &) const override {}
    };
    QVERIFY(!registry.registerAdapter<TooHighAdapter>().ok());
    // The three refusals are the repeated Sample adapter, the second adapter for its type, and the
    // id too high for a tag.
    QCOMPARE(registry.errors().size(), 3);
}

void TstLocalDbFormat::recordTypeTable()
{
    // Changing the table must be a deliberate step: ids are part of the stored bytes, so the
    // number of entries and some of the ids are pinned here. A repeated id makes insert() report
    // false in the loop below.
    QCOMPARE(int(kRecordTypes.size()), 72);
    std::set<int> ids;
    for (const RecordTypeInfo &info : kRecordTypes)
        QVERIFY(ids.insert(info.typeId).second);
    // These tags correspond to the type ids 60 and 81, since 92 - 32 = 60 and 113 - 32 = 81.
    QCOMPARE(TypeIds::ActiveOrderModel + Tag::FirstRecord, 92);
    QCOMPARE(TypeIds::PastOrderObjectModel + Tag::FirstRecord, 113);
    QCOMPARE(recordTypeInfo(TypeIds::PastOrderObjectModel)->fieldCount, 59);
    QVERIFY(recordTypeInfo(TypeIds::DisplayMode)->isEnumeration);
    // Ids without an entry must be reported as unknown. Test records use some of them, such as 2,
    // 3 and 5, and so do not collide with an entry of this table.
    for (int freeId : {2, 3, 5, 7, 8, 9, 14, 17, 19, 31, 35, 75, 79, 82, 84, 88, 89, 93, 95})
        QVERIFY2(!recordTypeInfo(freeId), qPrintable(QString::number(freeId)));
}

void TstLocalDbFormat::randomBytesNeverCrashTheDecoder()
{
    // Whatever the bytes, decoding ends with a value or a ReadError.
    QRandomGenerator random(20240601);
    // A filled order gives the changed bytes nested lists, a date, an enumeration and a record to
    // fall into. The generator starts from a constant, so its sequence of draws repeats from run
    // to run.
    const QByteArray seed = encode(
        m_adapters,
        Order{1, "n", 2, {{"a", 1}}, appclock::nowUtc(), Value(ValueList{Value(1)}), {"t"}, Shape::Circle, Sample{}});
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = seed;
        // Each third round uses purely random bytes; the others damage a few bytes of the valid
        // record, which gets further into the decoder.
        if (round % 3 == 0) {
            // bounded(64) gives 0 to 63, so empty input can occur too.
            bytes.resize(random.bounded(64));
            for (char &c : bytes)
                c = char(random.bounded(256));
            // Among the random rounds, those with an even number get the tag of an Order, 32 + 5,
            // so that noise reaches the record reader instead of ending at an unknown tag.
            if (!bytes.isEmpty() && round % 2 == 0)
                bytes[0] = char(Tag::FirstRecord + kOrderId);
        } else {
            // One to three changes, as the upper bound 4 is excluded.
            for (int flips = random.bounded(1, 4); flips > 0; --flips)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        }
        // A ReadError comes from the decoder and a runtime_error from decode() for leftover bytes.
        // Anything else, such as a failed allocation for an absurd count, is not caught and fails
        // the test.
        try {
            decode<Value>(m_adapters, bytes);
        } catch (const ReadError &) {
        } catch (const std::runtime_error &) {
        }
    }
}

QTEST_GUILESS_MAIN(TstLocalDbFormat)
#include "tst_local_db_format.moc"
