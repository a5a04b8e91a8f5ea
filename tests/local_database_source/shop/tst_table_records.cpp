// Services, tables, shapes and floors in the store, and the table-state walks.

#include "local_database_source/models/shop/table_models.h"

#include "core/local_db/local_store.h"

#include "core/local_db/box_frame.h"
#include "core/local_db/codec.h"
#include "local_database_source/record_bytes.h"
#include "core/utils/text_form.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace shop;
using jsonutil::Json;

using recordbytes::decode;
using recordbytes::encode;
using recordbytes::hex;

namespace {

// A circle table "t1" numbered 5 with every live field at its default.
const char *kTableHead = "3d 20 00 04 02000000 7431 01 04 01000000 35 02 00 03 00 04 3c ";
// Holds fields 05 to 1f. With 00 to 04 in the head they make up the 32 (hex 20) that the head
// announces, so a further stored field needs an entry here and a higher count there.
const char *kTableTail = " 05 00 06 00 07 00 08 00"
                         " 09 04 09000000 417661696c61626c65 0a 04 00000000 0b 04 00000000 0c 04 00000000"
                         " 0d 04 00000000 0e 0a 00000000 0f 04 00000000 10 04 00000000 11 0a 00000000 12 03 00"
                         " 13 04 00000000 14 04 00000000 15 04 00000000 16 04 00000000 17 04 01000000 30"
                         " 18 04 00000000 19 04 05000000 66616c7365 1a 04 05000000 66616c7365 1b 04 00000000"
                         " 1c 04 00000000 1d 04 00000000 1e 04 00000000 1f 04 00000000";

// The head stops right after the shape's own tag 3c, so the argument is the one byte that picks
// the shape: "02" gives a circle, and "09" a number that no shape has.
QByteArray tableBytes(const char *shapeByte)
{
    return hex((QByteArray(kTableHead) + shapeByte + kTableTail).constData());
}

// Type and id are the same for every service built here, so only name and section tell two of them
// apart. Those two also make up the box key.
ServiceModel service(const char *name, const char *section, QList<TableChild> tables)
{
    ServiceModel s;
    s.serviceType = QStringLiteral("Resturant");
    s.serviceId = QStringLiteral("1");
    s.childName = QString::fromLatin1(name);
    s.sectionName = QString::fromLatin1(section);
    s.tables = std::move(tables);
    return s;
}

// The id is derived from the number, so table("1") in two services has the id "id-1" in both.
// Tests that need the id and the number to disagree go through withId.
TableChild table(const char *number, const char *status = "Available")
{
    TableChild t(QStringLiteral("id-") + QString::fromLatin1(number), ServiceShape::square,
                 QString::fromLatin1(number));
    t.status = QString::fromLatin1(status);
    return t;
}

// Works on its own copy, so the table passed in keeps its old id and can be used again in the same
// row.
TableChild withId(TableChild t, const char *id)
{
    t.id = QString::fromLatin1(id);
    return t;
}

TableChild onFloor(TableChild t, const char *floor)
{
    t.floor = QString::fromLatin1(floor);
    return t;
}

// A store in a fresh folder with the box "services" open.
struct ServiceStore {
    // Declared before the store, so it is destroyed after it and the folder outlives the open box.
    QTemporaryDir dir;
    localdb::LocalStore store;

    // Must succeed before services() is used. It reports failure as a bool because QVERIFY can
    // only return from a void function; the tests wrap the call in QVERIFY themselves. The
    // adapters go into the store's own registry before the box is opened.
    bool open()
    {
        store.init(dir.path());
        registerTableAdapters(store.adapters());
        return store.openBox(QString::fromLatin1(kServiceBox)).ok();
    }
    localdb::TypedBox<ServiceModel> services() { return store.box<ServiceModel>(QString::fromLatin1(kServiceBox)); }
};

}   // namespace

// Covers table and service records from single bytes up to a box on disk. The first tests pin the
// stored form and the defaults of absent fields. The walk tests open a fresh ServiceStore each and
// look tables up by number or change them. carryOver checks the merge of stored state into a
// server reply on plain lists, and the refresh tests run that merge through the box. The registry
// member serves the tests that need no store.
class TstTableRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerTableAdapters(m_adapters); }
    void goldenTableChild();
    void shapeOutOfRangeReadsAsSquare();
    void missingFieldsTakeTheirDefaults();
    void floorJson_data();
    void floorJson();
    void serviceKeysAndTableWalks();
    void tableChangeWritesTheAreaAsAWhole();
    void combinedStatus_data();
    void combinedStatus();
    void carryOver_data();
    void carryOver();
    void lookupsFindTheCarriedState();
    void refreshRewritesTheBox();

private:
    localdb::AdapterRegistry m_adapters;
};

void TstTableRecords::goldenTableChild()
{
    const TableChild t(QStringLiteral("t1"), ServiceShape::circle, QStringLiteral("5"));
    const QByteArray bytes = tableBytes("02");
    QCOMPARE(encode(m_adapters, t).toHex(' '), bytes.toHex(' '));
    QCOMPARE(decode<TableChild>(m_adapters, bytes), t);
}

// An unknown shape must not make the whole table unreadable, so 9 falls back to square, as does
// the unknown word "oval" from the server.
void TstTableRecords::shapeOutOfRangeReadsAsSquare()
{
    QCOMPARE(decode<ServiceShape>(m_adapters, hex("3c 09")), ServiceShape::square);
    QCOMPARE(decode<ServiceShape>(m_adapters, hex("3c 03")), ServiceShape::rectangle);
    const TableChild read = decode<TableChild>(m_adapters, tableBytes("09"));
    QCOMPARE(read.shape, ServiceShape::square);
    // The fallback is permanent once the record is saved: a table read with shape 9 is written
    // back with 00, and the 9 is gone.
    QCOMPARE(encode(m_adapters, read), tableBytes("00"));
    QCOMPARE(serviceShapeText(ServiceShape::hexagon), QStringLiteral("ServiceShape.hexagon"));
    QCOMPARE(shapeFromServerWord(QStringLiteral("circle")), ServiceShape::circle);
    QCOMPARE(shapeFromServerWord(QStringLiteral("oval")), ServiceShape::square);
}

// Fields are found by their index, not by their place in the bytes. The first record jumps from
// index 1 to 4 and still gets its shape, while the absent ones take the values a newly constructed
// table has. The shape has no such default, so a record without it throws.
void TstTableRecords::missingFieldsTakeTheirDefaults()
{
    // Only indexes 0, 1 and 4.
    const TableChild read = decode<TableChild>(m_adapters, hex("3d 03 00 04 02000000 7431 01 04 01000000 35 04 3c 01"));
    TableChild expected(QStringLiteral("t1"), ServiceShape::hexagon, QStringLiteral("5"));
    QCOMPARE(read, expected);
    QCOMPARE(read.status, QStringLiteral("Available"));
    QCOMPARE(read.splitAmt, QStringLiteral("0"));
    // The default is the text "false", not a boolean. Code that tests this value must cope with
    // both, since a table can also hold a real true here, as in the carry-over rows.
    QVERIFY(read.isSplit == localdb::Value(QStringLiteral("false")));
    QVERIFY(read.orderListWithKot.isEmpty() && read.reservationObj.isEmpty() && !read.isSync);
    // The shape is required.
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError,
                             decode<TableChild>(m_adapters, hex("3d 02 00 04 02000000 7431 01 04 01000000 35")));

    // A service without its tables and icon.
    const ServiceModel s = decode<ServiceModel>(
        m_adapters, hex("3e 04 00 04 01000000 48 01 04 01000000 31 03 04 01000000 41 05 04 00000000"));
    // The bytes hold indexes 0, 1, 3 and 5. Absent tables become an empty list and an absent icon
    // an empty optional, and the name is still taken from index 3 although it is the third entry.
    QVERIFY(s.tables.isEmpty());
    QVERIFY(!s.icon);
    QCOMPARE(s.childName, QStringLiteral("A"));

    // Two values are set, but the count byte is 18 (24 fields), so the unset ones are written as
    // well. The indexes used are away from 0, so a shift between array slots and field numbers
    // would show in the comparison.
    OfflineTableListModel flat;
    flat.texts[1] = QStringLiteral("T9");
    flat.any16[3] = localdb::Value(2);
    const QByteArray flatBytes = encode(m_adapters, flat);
    QCOMPARE(flatBytes.left(2), hex("24 18"));
    QCOMPARE(decode<OfflineTableListModel>(m_adapters, flatBytes), flat);
}

// Each field may come in snake case or camel case. The snake case key wins when both have a value,
// but a null there counts as absent: floor_id null with floorId 3 gives 3. A value of the wrong
// type is an error and is not converted, so "2" as an id throws.
void TstTableRecords::floorJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<OfflineFloorModel>("expected");
    // Sets only the three fields that the JSON carries. Rows that must fail pass a filler floor,
    // which floorJson() never compares.
    auto floor = [](int id, const char *name, int shop) {
        OfflineFloorModel f;
        f.floorId = id;
        f.floorName = QString::fromLatin1(name);
        f.shopId = shop;
        return f;
    };
    QTest::newRow("camel case only") << QByteArray(R"({"floorId":3,"floorName":"Up"})") << false << floor(3, "Up", 0);
    QTest::newRow("snake case wins") << QByteArray(R"({"floor_id":2,"floorId":3})") << false << floor(2, "", 0);
    QTest::newRow("null snake case") << QByteArray(R"({"floor_id":null,"floorId":3,"shop_id":4})") << false
                                     << floor(3, "", 4);
    QTest::newRow("nothing") << QByteArray("{}") << false << floor(0, "", 0);
    QTest::newRow("id as text") << QByteArray(R"({"floor_id":"2"})") << true << floor(0, "", 0);
    QTest::newRow("name as number") << QByteArray(R"({"floor_name":2})") << true << floor(0, "", 0);
}

void TstTableRecords::floorJson()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(OfflineFloorModel, expected);
    const Json parsed = Json::parse(json.toStdString());
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, OfflineFloorModel::fromJson(parsed));
        return;
    }
    const OfflineFloorModel floor = OfflineFloorModel::fromJson(parsed);
    QCOMPARE(floor, expected);
    // Writing uses snake case whatever the input had, so floorId 3 goes out as floor_id 3. The
    // expected text is built without JSON escaping, so floor names in the rows must stay free of
    // quotes, backslashes and percent markers.
    QCOMPARE(QString::fromStdString(floor.toJson().dump()),
             QStringLiteral(R"({"floor_id":%1,"floor_name":"%2","shop_id":%3})")
                 .arg(expected.floorId)
                 .arg(expected.floorName)
                 .arg(expected.shopId));
    QCOMPARE(OfflineFloorModel::fromJson(floor.toJson()), floor);
}

void TstTableRecords::serviceKeysAndTableWalks()
{
    // An empty section leaves the name alone as the key, with no separator. Two sections of one
    // hall therefore get separate entries in the box.
    QCOMPARE(service("Main Hall", "", {}).boxKey(), QStringLiteral("Main Hall"));
    QCOMPARE(service("Main Hall", "Balcony", {}).boxKey(), QStringLiteral("Main Hall / Balcony"));

    ServiceStore store;
    QVERIFY(store.open());
    auto box = store.services();
    // Number 2 exists in both services on purpose: on hold in the hall, available on the patio.
    // The hold list must therefore show it once, and a change by number has to settle on one of
    // them.
    const ServiceModel hall = service("Hall", "A", {table("1"), table("2", "Hold")});
    const ServiceModel patio = service("Patio", "", {table("2"), table("3", "Hold")});
    QVERIFY(box.put(hall.boxKey(), hall).ok());
    QVERIFY(box.put(patio.boxKey(), patio).ok());

    QCOMPARE(tablesOnHold(box), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    QVERIFY(!tableInfo(box, QStringLiteral("1"))->orderId);

    const localdb::Value order(QStringLiteral("ord-7"));
    // The returned value says whether a table was found and changed. An unknown number such as 99
    // gives false, and tableInfo gives an empty optional for it.
    QCOMPARE(setTableStatus(box, QStringLiteral("2"), QStringLiteral("Cooking"), order).value(), true);
    const TableInfo info = *tableInfo(box, QStringLiteral("2"));
    QCOMPARE(info.childName, QStringLiteral("Hall"));
    QCOMPARE(info.sectionName, QStringLiteral("A"));
    QCOMPARE(info.status, QStringLiteral("Cooking"));
    QCOMPARE(info.orderId, std::optional<QString>(QStringLiteral("ord-7")));
    // Only the first table with the number changed.
    QCOMPARE(box.get(patio.boxKey())->tables.at(0).status, QStringLiteral("Available"));
    QCOMPARE(setTableStatus(box, QStringLiteral("99"), QStringLiteral("Hold"), order).value(), false);
    QVERIFY(!tableInfo(box, QStringLiteral("99")));
}

// A table change writes only the bytes of the table it names, spliced into
// the area's bytes of the last write: what lands in the file must be the
// area as a whole encoding gives it, on the copy stored now.
void TstTableRecords::tableChangeWritesTheAreaAsAWhole()
{
    ServiceStore store;
    QVERIFY(store.open());
    auto box = store.services();
    // Thirty tables put the changes below at the start, near the start and at the very end of the
    // area's bytes. Table n sits at index n - 1, which the set helper relies on.
    QList<TableChild> tables;
    for (int t = 1; t <= 30; ++t)
        tables.append(table(QByteArray::number(t).constData()));
    // The last letter takes two bytes in UTF-8, so a splice that counted characters instead of
    // bytes would land in the wrong place. The nested list on the next line makes this table
    // longer than its neighbours too.
    tables[3].customerName = QStringLiteral("Zo\u00eb");
    tables[3].orderListWithKot = {localdb::Map{{localdb::Value(QStringLiteral("kot")), localdb::Value(qint64(4))}}};
    ServiceModel hall = service("Hall", "A", tables);
    QVERIFY(box.put(hall.boxKey(), hall).ok());

    // Reads the file itself, not the box's memory. The scan calls back for one frame after another
    // and each call overwrites the result, so the newest write remains. The bytes are copied
    // because the file buffer ends with this call. A file that cannot be opened gives an empty
    // array, which fails the comparison.
    const auto lastFrameValue = [&] {
        QFile file(box.untyped()->filePath());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray bytes = file.readAll();
        QByteArray last;
        localdb::frames::scan(
            bytes.constData(), bytes.size(),
            [&](const localdb::BoxKey &, bool, const char *value, qsizetype size) { last = QByteArray(value, size); });
        return last;
    };
    // Makes the same change in the box and in the local copy, then compares them twice: as decoded
    // records and as raw bytes in the file. The local copy must follow each change, or later calls
    // compare against old state. A failed check leaves only this helper, so the test runs on but
    // is reported as failed.
    const auto set = [&](int number, const char *status, localdb::Value order) {
        QVERIFY(setTableStatus(box, QString::number(number), QString::fromLatin1(status), order).value());
        hall.tables[number - 1].status = QString::fromLatin1(status);
        hall.tables[number - 1].activeOrderId = order;
        QCOMPARE(*box.get(hall.boxKey()), hall);
        QCOMPARE(lastFrameValue(), encode(store.store.adapters(), hall));
    };
    set(4, "Cooking", localdb::Value(QStringLiteral("ord-1")));
    set(1, "Ready to Served", localdb::Value(QStringLiteral("a-much-longer-order-id-than-before")));
    set(30, "Hold", localdb::Value(qint64(77)));
    set(4, "Available", localdb::Value(QString()));
    // Another writer changes the area: the next change applies to that copy.
    hall.tables[10].customerName = QStringLiteral("walk-in");
    // Table 1 is changed here and again by the last call below. Bytes kept from before this write
    // would bring back the old customer name of table 11 or splice at outdated positions.
    hall.tables[0].status = QStringLiteral("Served");
    QVERIFY(box.put(hall.boxKey(), hall).ok());
    set(2, "Cooking", localdb::Value(QStringLiteral("ord-2")));
    set(1, "Available", localdb::Value(QString()));

    // Closing and reopening makes the final comparison depend on what was stored. The old handle
    // is not used after this; services() fetches a new one.
    store.store.closeAll();
    QVERIFY(store.store.openBox(QString::fromLatin1(kServiceBox)).ok());
    QCOMPARE(*store.services().get(hall.boxKey()), hall);
}

void TstTableRecords::combinedStatus_data()
{
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("combined");
    // The rules are tried in order of urgency, not by position in the list: Hold wins over Cooking
    // although Cooking comes first in its row, and one Cooking table outweighs a ready one.
    const QString a = QStringLiteral("Available"), h = QStringLiteral("Hold"), c = QStringLiteral("Cooking"),
                  r = QStringLiteral("Ready to Served"), s = QStringLiteral("Served");
    QTest::newRow("any on hold") << QStringList{c, h, a} << h;
    QTest::newRow("any cooking") << QStringList{r, c} << c;
    QTest::newRow("all ready") << QStringList{r, r} << r;
    QTest::newRow("all served") << QStringList{s, s} << s;
    // With no table on hold or cooking and no common status, the first one that is not Available
    // decides: Available, Served, Ready to Served gives Served. An empty list counts as Available.
    QTest::newRow("first not available") << QStringList{a, s, r} << s;
    QTest::newRow("all available") << QStringList{a, a} << a;
    QTest::newRow("empty") << QStringList{} << a;
}

void TstTableRecords::combinedStatus()
{
    QFETCH(QStringList, statuses);
    QFETCH(QString, combined);
    // The qualifier is needed because the plain name would find this test method first.
    QCOMPARE(shop::combinedStatus(statuses), combined);
}

void TstTableRecords::carryOver_data()
{
    QTest::addColumn<QList<ServiceModel>>("stored");
    QTest::addColumn<QList<ServiceModel>>("fresh");
    QTest::addColumn<QList<ServiceModel>>("expected");

    // The layout follows the id. The table is renamed from 1 to 1b, keeps its id "a", and so keeps
    // 10, 20, 30 and 40 under the new number.
    TableChild placedA = withId(table("1"), "a");
    placedA.positionX = 10;
    placedA.positionY = 20;
    placedA.width = 30;
    placedA.height = 40;
    TableChild renamed = withId(table("1b"), "a");
    TableChild renamedPlaced = renamed;
    renamedPlaced.positionX = 10;
    renamedPlaced.positionY = 20;
    renamedPlaced.width = 30;
    renamedPlaced.height = 40;
    QTest::newRow("position kept by id") << QList{service("Hall", "", {placedA})}
                                         << QList{service("Hall", "", {renamed})}
                                         << QList{service("Hall", "", {renamedPlaced})};

    // Position and size are carried value by value. Only the stored x of 10 is copied, and the
    // width of 5 from the server survives because no width was stored.
    TableChild leftOnly = withId(table("1"), "a");
    leftOnly.positionX = 10;
    TableChild serverSized = withId(table("1"), "a");
    serverSized.width = 5;
    TableChild both = serverSized;
    both.positionX = 10;
    QTest::newRow("unset position leaves the server's")
        << QList{service("Hall", "", {leftOnly})} << QList{service("Hall", "", {serverSized})}
        << QList{service("Hall", "", {both})};

    TableChild busy = withId(table("1", "Cooking"), "a");
    busy.activeOrderId = localdb::Value(QStringLiteral("o1"));
    busy.customerName = QStringLiteral("Ann");
    busy.splitAmt = QStringLiteral("5");
    busy.isSync = true;
    busy.isSplit = localdb::Value(true);
    busy.orderPersonName = QStringLiteral("Bo");
    // The id differs, so the shared table number "1" is what links the two. Order, customer and
    // split data come from the stored table, while the id "z" and the number 4 stay as the server
    // sent them.
    TableChild relisted = withId(table("1"), "z");
    relisted.number = 4;
    TableChild relistedBusy = busy;
    relistedBusy.id = relisted.id;
    relistedBusy.number = 4;
    QTest::newRow("live state kept by number")
        << QList{service("Hall", "", {busy})} << QList{service("Hall", "", {relisted})}
        << QList{service("Hall", "", {relistedBusy})};
    QTest::newRow("live state follows the number to another service")
        << QList{service("Hall", "", {busy})} << QList{service("Patio", "", {relisted})}
        << QList{service("Patio", "", {relistedBusy})};

    // These three tables are all Available and show what counts as live. Orders or a customer name
    // are enough, and then the time or captain comes along. A split amount and a captain without
    // either are dropped as leftovers.
    TableChild ordered = table("1");
    ordered.orderListWithKot = {localdb::Map{{QStringLiteral("kot"), localdb::Value(1)}}};
    ordered.time = QStringLiteral("10:00");
    TableChild named = table("1");
    named.customerName = QStringLiteral("Ann");
    named.captainName = QStringLiteral("Cy");
    TableChild idle = table("1");
    idle.splitAmt = QStringLiteral("5");
    idle.captainName = QStringLiteral("Cy");
    QTest::newRow("orders alone keep the state")
        << QList{service("Hall", "", {ordered})} << QList{service("Hall", "", {table("1")})}
        << QList{service("Hall", "", {ordered})};
    QTest::newRow("a customer name alone keeps the state")
        << QList{service("Hall", "", {named})} << QList{service("Hall", "", {table("1")})}
        << QList{service("Hall", "", {named})};
    QTest::newRow("an idle table is not carried")
        << QList{service("Hall", "", {idle})} << QList{service("Hall", "", {table("1")})}
        << QList{service("Hall", "", {table("1")})};

    // The reply alone decides which tables exist. Table 2 and the whole service Old disappear even
    // though their tables are on hold, and table 3 starts with defaults.
    QTest::newRow("a table gone is dropped, a new one has defaults")
        << QList{service("Hall", "", {table("1"), withId(table("2", "Hold"), "b")}),
                 service("Old", "", {table("9", "Hold")})}
        << QList{service("Hall", "", {table("1"), table("3")})} << QList{service("Hall", "", {table("1"), table("3")})};

    // Two empty ids are not a match. Otherwise the stored x of 10 would spread to every table that
    // came without an id.
    TableChild noId = withId(table("1"), "");
    noId.positionX = 10;
    QTest::newRow("no id carries no position")
        << QList{service("Hall", "", {noId})}
        << QList{service("Hall", "", {withId(table("1"), ""), withId(table("2"), "")})}
        << QList{service("Hall", "", {withId(table("1"), ""), withId(table("2"), "")})};

    // Two floors with a table 1 each: the order stays on its own floor,
    // whatever order the reply lists them in.
    TableChild downstairs = onFloor(withId(table("1"), "d"), "1");
    TableChild upstairs = onFloor(withId(table("1"), "u"), "2");
    TableChild upstairsBusy = upstairs;
    upstairsBusy.status = QStringLiteral("Cooking");
    upstairsBusy.activeOrderId = localdb::Value(QStringLiteral("o7"));
    QTest::newRow("live state stays on its floor")
        << QList{service("Hall", "", {downstairs}), service("Terrace", "", {upstairsBusy})}
        << QList{service("Hall", "", {downstairs}), service("Terrace", "", {upstairs})}
        << QList{service("Hall", "", {downstairs}), service("Terrace", "", {upstairsBusy})};
    QTest::newRow("live state stays on its floor, reply in other order")
        << QList{service("Hall", "", {downstairs}), service("Terrace", "", {upstairsBusy})}
        << QList{service("Terrace", "", {upstairs}), service("Hall", "", {downstairs})}
        << QList{service("Terrace", "", {upstairsBusy}), service("Hall", "", {downstairs})};
    // No stored table lies on floor 3, yet the order is kept. The same floor is preferred when a
    // number occurs more than once, but it is not a condition.
    TableChild moved = onFloor(withId(table("1"), "u"), "3");
    TableChild movedBusy = moved;
    movedBusy.status = QStringLiteral("Cooking");
    movedBusy.activeOrderId = localdb::Value(QStringLiteral("o7"));
    QTest::newRow("a table moved to another floor keeps its state by number")
        << QList{service("Terrace", "", {upstairsBusy})} << QList{service("Terrace", "", {moved})}
        << QList{service("Terrace", "", {movedBusy})};

    // A stored state is used up by the first table that takes it. Without this, one running order
    // would show on two tables, in Hall and again on Patio.
    QTest::newRow("a number listed twice takes the state once")
        << QList{service("Hall", "", {table("1", "Cooking")})}
        << QList{service("Hall", "", {table("1")}), service("Patio", "", {table("1")})}
        << QList{service("Hall", "", {table("1", "Cooking")}), service("Patio", "", {table("1")})};
}

void TstTableRecords::carryOver()
{
    QFETCH(QList<ServiceModel>, stored);
    QFETCH(QList<ServiceModel>, fresh);
    QFETCH(QList<ServiceModel>, expected);
    QCOMPARE(carryOverTableState(stored, fresh), expected);
}

void TstTableRecords::refreshRewritesTheBox()
{
    ServiceStore store;
    QVERIFY(store.open());
    auto box = store.services();
    TableChild busy = table("1", "Cooking");
    busy.positionX = 5;
    const ServiceModel hall = service("Hall", "A", {busy});
    QVERIFY(box.put(hall.boxKey(), hall).ok());
    // The key is written by hand here and equals what boxKey() gives for a service without a
    // section.
    QVERIFY(box.put("Old", service("Old", "", {table("7", "Hold")})).ok());

    QVERIFY(refreshServices(box, {service("Hall", "A", {table("1"), table("2")}), service("Bar", "", {})}).ok());
    // Keys come back sorted, although Hall was passed first, and Old is gone because the reply
    // does not list it. Bar is kept although it has no tables.
    QCOMPARE(box.keys(), (QList<localdb::BoxKey>{QStringLiteral("Bar"), QStringLiteral("Hall / A")}));
    const ServiceModel read = *box.get(QStringLiteral("Hall / A"));
    QCOMPARE(read.tables.size(), 2);
    QCOMPARE(read.tables.at(0).status, QStringLiteral("Cooking"));
    QCOMPARE(read.tables.at(0).positionX, std::optional<double>(5));
    QCOMPARE(read.tables.at(1), table("2"));
    // The only table on hold was in the removed service, so nothing of it may turn up in the walk.
    QVERIFY(tablesOnHold(box).isEmpty());
}

void TstTableRecords::lookupsFindTheCarriedState()
{
    ServiceStore store;
    QVERIFY(store.open());
    auto box = store.services();
    // "Hall" comes first in the box, the cooking table lies on the terrace.
    TableChild upstairs = onFloor(withId(table("1", "Cooking"), "u"), "2");
    upstairs.activeOrderId = localdb::Value(QStringLiteral("o7"));
    QVERIFY(box.put("Hall", service("Hall", "", {onFloor(withId(table("1"), "d"), "1")})).ok());
    QVERIFY(box.put("Terrace", service("Terrace", "", {upstairs})).ok());

    // The reply lists the terrace first, but the box still walks Hall first. A lookup that took
    // the first table numbered 1 would return the idle one downstairs and lose sight of order o7.
    QVERIFY(refreshServices(box, {service("Terrace", "", {onFloor(withId(table("1"), "u"), "2")}),
                                  service("Hall", "", {onFloor(withId(table("1"), "d"), "1")})})
                .ok());
    const TableInfo info = *tableInfo(box, QStringLiteral("1"));
    QCOMPARE(info.floor, std::optional<QString>(QStringLiteral("2")));
    QCOMPARE(info.orderId, std::optional<QString>(QStringLiteral("o7")));

    // Settling frees the table that holds the order, not the idle one.
    QVERIFY(setTableStatus(box, QStringLiteral("1"), QStringLiteral("Available"), localdb::Value(QString())).value());
    QCOMPARE(box.get(QStringLiteral("Terrace"))->tables.at(0).status, QStringLiteral("Available"));
    QCOMPARE(box.get(QStringLiteral("Hall"))->tables.at(0).status, QStringLiteral("Available"));
    // The empty order id written above counts as no order, so neither table is preferred now. The
    // change goes to the first one in the box, which is Hall, and no longer to the terrace.
    QVERIFY(setTableStatus(box, QStringLiteral("1"), QStringLiteral("Cooking"), localdb::Value(QStringLiteral("o8")))
                .value());
    QCOMPARE(box.get(QStringLiteral("Hall"))->tables.at(0).status, QStringLiteral("Cooking"));
}

QTEST_GUILESS_MAIN(TstTableRecords)
#include "tst_table_records.moc"
