// Adding tables (one or a numbered run), the duplicate check across the
// restaurant, editing a table and storing pickup counters.
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/service_provider.h"
#include "support/english_texts.h"
#include "table_test_world.h"

#include <QTest>

using namespace tabletest;
using managetable::AddServiceProvider;

namespace {

// The reply to getAllServices: service 1 is the restaurant's hall and 3 the stand. Types, names
// and ids match the services that init stores, and 1 is the service_id the requests are expected
// to carry for Hall.
Json serviceTypes()
{
    return ok(
        Json::array({Json{{"id", 1}, {"service_type", "Resturant"}, {"child_name", "Hall"}, {"icon", "table icon"}},
                     Json{{"id", 3}, {"service_type", "Stadium"}, {"child_name", "Stand"}, {"icon", "stadium icon"}}}));
}

// Builds the server's answer to an add: one row per number, with child_id counting up from 100, so
// S1 and S2 get 100 and 101. Floor 2, the hexagon and the zero geometry are the same in each row
// whatever was sent, which lets a test tell values taken from the reply from values taken from the
// form.
Json created(const QStringList &numbers, const char *type = "Resturant", const char *name = "Hall",
             const char *section = "", int serviceId = 1)
{
    Json data = Json::array();
    int id = 100;
    for (const QString &number : numbers)
        data.push_back(Json{{"service_id", serviceId},
                            {"service_type", type},
                            {"child_name", name},
                            {"section_name", section},
                            {"icon", "table icon"},
                            {"child_id", id++},
                            {"child_number", number.toStdString()},
                            {"floor_id", 2},
                            {"floor", "Terrace"},
                            {"shape", "hexagon"},
                            {"positionX", 0},
                            {"positionY", 0},
                            {"width", 0},
                            {"height", 0}});
    return ok(data);
}

// Turns a task that reports failure by throwing into a bool, so that a test can compare the
// outcome. Only std::exception and its subclasses count as a failure; anything else thrown passes
// on to the caller.
QCoro::Task<bool> succeeds(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &) {
        co_return false;
    }
    co_return true;
}

// Keeps the stored order, so comparisons also check where a new table was put.
QStringList numbersOf(const shop::ServiceModel &service)
{
    QStringList numbers;
    for (const shop::TableChild &t : service.tables)
        numbers.append(t.tableNumber);
    return numbers;
}

}   // namespace

// Qt Test calls init and cleanup around each test function and each data row, so records changed
// by one row do not reach the next. A slot ending in _data fills the rows that the slot of the
// same name fetches.
class TstAddService : public QObject {
    Q_OBJECT

private slots:
    // The expected errors are written out in English, so the texts must be loaded before the first
    // test.
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }
    void init();
    void cleanup();

    void adding_data();
    void adding();
    void newTablesAreFiled();
    void serverRefusals_data();
    void serverRefusals();
    void editing_data();
    void editing();
    void refusedEditRestoresTheNumber_data();
    void refusedEditRestoresTheNumber();
    void pickupCounter();
    void movingTables_data();
    void movingTables();
    void changesKeepATableHeldMeanwhile_data();
    void changesKeepATableHeldMeanwhile();

private:
    std::unique_ptr<TableWorld> m_world;
    // Declared after m_world, so it is destroyed first if cleanup has not reset it; it was built
    // from that world's api and store.
    std::unique_ptr<AddServiceProvider> m_add;
};

// Stores three services: Hall with table 7 (id 11, floor 2) and T2 (id 12), Patio with T3 (id 13),
// and the North section of Stand with N1 (id 31). The tests below rely on these ids and numbers. A
// QVERIFY that fails here skips the test function.
void TstAddService::init()
{
    m_world = std::make_unique<TableWorld>();
    QVERIFY(m_world->start());
    shop::TableChild seven = table("11", "7", "2");
    // The circle, 40 and 80 reappear in the request that editing expects; positionY and height
    // stay unset and are expected there as 0.0.
    seven.shape = shop::ServiceShape::circle;
    seven.positionX = 40;
    seven.width = 80;
    m_world->put(service("Resturant", "Hall", "", {seven, table("12", "T2")}));
    m_world->put(service("Resturant", "Patio", "", {table("13", "T3")}));
    m_world->put(service("Stadium", "Stand", "North", {table("31", "N1")}, "3"));
    m_world->reply("GET", "getAllServices", serviceTypes());
    m_add = std::make_unique<AddServiceProvider>(*m_world->api, *m_world->store);
}

void TstAddService::cleanup()
{
    // The provider goes before the world it was built from, and the preferences are written while
    // the temporary folder still exists.
    m_add.reset();
    QCoro::waitFor(AppPref::flush());
    m_world.reset();
}

// Each row gives the form's texts, the numbers that should be sent and, for a refusal, the field
// and its message. An empty list of sent numbers marks a refusal, and adding then also expects
// that no request went out.
void TstAddService::adding_data()
{
    QTest::addColumn<QString>("serviceType");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("texts");   // table no, from, to, prefix, postfix, section
    QTest::addColumn<QStringList>("sent");    // numbers sent, none when refused
    QTest::addColumn<QString>("field");       // "table", "from" or "section"
    QTest::addColumn<QString>("error");

    const QString resturant = QStringLiteral("Resturant");
    const QString single = QStringLiteral("single");
    const QString multiple = QStringLiteral("multiple");
    const auto texts = [](const char *no, const char *from, const char *to, const char *prefix, const char *postfix,
                          const char *section) {
        return QStringList{QString::fromLatin1(no),     QString::fromLatin1(from),    QString::fromLatin1(to),
                           QString::fromLatin1(prefix), QString::fromLatin1(postfix), QString::fromLatin1(section)};
    };
    QTest::newRow("an existing number on another floor")
        << resturant << single << texts("7", "", "", "", "", "") << QStringList() << QStringLiteral("table")
        << QStringLiteral("child \"7\" already exists");
    QTest::newRow("a number with blanks is trimmed")
        << resturant << single << texts(" 8 ", "", "", "", "", "") << QStringList{QStringLiteral("8")}
        << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("no number") << resturant << single << texts("  ", "", "", "", "", "") << QStringList()
                               << QStringLiteral("table") << QStringLiteral("Table number is required");
    QTest::newRow("a run with a prefix") << resturant << multiple << texts("", "4", "6", "T", "", "")
                                         << QStringList{QStringLiteral("T4"), QStringLiteral("T5"),
                                                        QStringLiteral("T6")}
                                         << QStringLiteral("") << QStringLiteral("");
    // Both a prefix and a postfix are given, but adding picks "post" when there is a postfix, so
    // the T is expected to go unused: 1 to 3 gives 1A, 2A and 3A.
    QTest::newRow("a run with a postfix")
        << resturant << multiple << texts("", "1", "3", "T", "A", "")
        << QStringList{QStringLiteral("1A"), QStringLiteral("2A"), QStringLiteral("3A")} << QStringLiteral("")
        << QStringLiteral("");
    QTest::newRow("a run where one exists")
        << resturant << multiple << texts("", "1", "2", "T", "", "") << QStringList() << QStringLiteral("from")
        << QStringLiteral("child \"T2\" already exists");
    // T1 to T3 meets T2 in Hall and T3 in Patio, so the check is expected to look beyond one
    // service, and the message takes its plural form.
    QTest::newRow("a run where two exist") << resturant << multiple << texts("", "1", "3", "T", "", "") << QStringList()
                                           << QStringLiteral("from") << QStringLiteral("\"T2, T3\" already exist");
    QTest::newRow("a run without its end")
        << resturant << multiple << texts("", "1", "", "", "", "") << QStringList() << QStringLiteral("from")
        << QStringLiteral("From and To fields are required");
    // From 1 to 501 inclusive is 501 numbers, one more than the limit named in the message.
    QTest::newRow("a run of 501") << resturant << multiple << texts("", "1", "501", "", "", "") << QStringList()
                                  << QStringLiteral("from")
                                  << QStringLiteral("At most 500 tables can be added at once");
    // The end is larger than a 32-bit integer can hold, so this row also covers a value that does
    // not fit an int; the message expected is the same as for 501.
    QTest::newRow("a run of a trillion") << resturant << multiple << texts("", "1", "1000000000000", "", "", "")
                                         << QStringList() << QStringLiteral("from")
                                         << QStringLiteral("At most 500 tables can be added at once");
    QTest::newRow("a run backwards") << resturant << multiple << texts("", "9", "3", "", "", "") << QStringList()
                                     << QStringLiteral("from") << QStringLiteral("From can't be bigger than To");
    // A single blank counts as no section. The restaurant rows leave the section empty and are not
    // refused for it, so the rule depends on the service type.
    QTest::newRow("a stand without a section")
        << QStringLiteral("Stadium") << single << texts("S1", "", "", "", "", " ") << QStringList()
        << QStringLiteral("section") << QStringLiteral("Section name is required");
}

// Fills the whole form from the row, adds, and checks the outcome, the error in the named field,
// the number of requests and, after a success, the body sent and the emptied form.
void TstAddService::adding()
{
    QFETCH(QString, serviceType);
    QFETCH(QString, mode);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sent);
    QFETCH(QString, field);
    QFETCH(QString, error);
    m_add->selectService(serviceType);
    m_add->selectTableType(mode);
    m_add->setTableNo(texts[0]);
    m_add->setFrom(texts[1]);
    m_add->setTo(texts[2]);
    m_add->setPrefix(texts[3]);
    m_add->setPostfix(texts[4]);
    m_add->setSection(texts[5]);
    // A postfix given means the run puts it after the number.
    m_add->selectPreOrPost(texts[4].isEmpty() ? QStringLiteral("pre") : QStringLiteral("post"));
    m_world->reply("POST", "addTablesInBulkForService", created(sent));

    const bool added = QCoro::waitFor(succeeds(m_add->addTable(QStringLiteral("2"))));
    QCOMPARE(added, !sent.isEmpty());
    const QString shown = field == QLatin1String("table")     ? m_add->tableNoError().value_or(QString())
                          : field == QLatin1String("from")    ? m_add->fromNoError().value_or(QString())
                          : field == QLatin1String("section") ? m_add->sectionError().value_or(QString())
                                                              : QString();
    QCOMPARE(shown, error);
    const QList<testsupport::RecordedRequest> requests = m_world->requestsTo("addTablesInBulkForService");
    QCOMPARE(requests.size(), sent.isEmpty() ? 0 : 1);
    if (sent.isEmpty())
        return;
    const Json body = Json::parse(requests[0].body.toStdString());
    QStringList numbers;
    for (const Json &number : body["child_number"])
        numbers.append(QString::fromStdString(number.get<std::string>()));
    QCOMPARE(numbers, sent);
    // The floor was given as the text "2" and must arrive as the number 2.
    QVERIFY(body["floor_id"] == Json(2));
    QVERIFY(body["section_name"] == Json(""));
    // Success resets the form.
    QVERIFY(m_add->tableNo().isEmpty() && m_add->from().isEmpty() && !m_add->selectedService());
}

void TstAddService::newTablesAreFiled()
{
    // To the stored service of the same name and section.
    m_add->selectService(QStringLiteral("Resturant"));
    m_add->setTableNo(QStringLiteral("9"));
    m_add->setPersons(QStringLiteral("4"));
    m_add->selectDesignType(shop::ServiceShape::hexagon);
    m_world->reply("POST", "addTablesInBulkForService", created({QStringLiteral("9")}));
    // A floor that is no number is expected to be sent as floor_id 1. The stored table still ends
    // up on floor 2, since that is what the reply says.
    QVERIFY(QCoro::waitFor(succeeds(m_add->addTable(QStringLiteral("not a number")))));
    const Json body = Json::parse(m_world->requestsTo("addTablesInBulkForService").at(0).body.toStdString());
    // Compares the raw text, so the order of the keys and forms such as 0.0 count as well.
    QCOMPARE(
        QByteArray::fromStdString(body.dump()),
        QByteArray(
            R"({"service_id":1,"floor_id":1,"child_number":["9"],"no_of_person":4,"shape":"hexagon","section_name":"","positionX":0.0,"positionY":0.0,"width":0.0,"height":0.0,"shop_id":"42"})"));
    const shop::ServiceModel hall = m_world->stored(QStringLiteral("Hall"));
    QCOMPARE(numbersOf(hall), (QStringList{QStringLiteral("7"), QStringLiteral("T2"), QStringLiteral("9")}));
    const shop::TableChild &nine = hall.tables.last();
    QCOMPARE(nine.id, QStringLiteral("100"));
    QCOMPARE(nine.shape, shop::ServiceShape::hexagon);
    // The rows from created hold no person count, so the 4 can only come from the form.
    QCOMPARE(nine.number, std::optional<int>(4));
    QCOMPARE(nine.floor, std::optional<QString>(QStringLiteral("2")));
    // The reply's position of 0 is expected to be stored as no position.
    QVERIFY(!nine.positionX);

    // A new section of the stand becomes a record of its own.
    m_add->selectService(QStringLiteral("Stadium"));
    m_add->selectTableType(QStringLiteral("multiple"));
    m_add->setFrom(QStringLiteral("1"));
    m_add->setTo(QStringLiteral("2"));
    m_add->setPrefix(QStringLiteral("S"));
    m_add->setSection(QStringLiteral("South"));
    m_world->reply("POST", "addTablesInBulkForService",
                   created({QStringLiteral("S1"), QStringLiteral("S2")}, "Stadium", "Stand", "South", 3));
    QVERIFY(QCoro::waitFor(succeeds(m_add->addTable(QStringLiteral("2")))));
    QVERIFY(Json::parse(m_world->requestsTo("addTablesInBulkForService").at(1).body.toStdString())["section_name"]
            == Json("South"));
    const shop::ServiceModel south = m_world->stored(QStringLiteral("Stand / South"));
    QCOMPARE(numbersOf(south), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    QCOMPARE(south.serviceId, QStringLiteral("3"));
    // The reply's rows say "table icon", yet the record is expected to get the stadium picture.
    QCOMPARE(south.icon, std::optional<QString>(QStringLiteral("assets/table/images/stadium.svg")));
    QCOMPARE(numbersOf(m_world->stored(QStringLiteral("Stand / North"))), QStringList{QStringLiteral("N1")});
}

// Two ways for the server to say no: success false, or success true with an empty data list. Both
// are expected to fail the add and to show the server's message.
void TstAddService::serverRefusals_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("refused, single") << QStringLiteral(
        "single") << QByteArray(R"({"success":false,"data":[],"message":"Limit reached","responseCode":0})");
    QTest::newRow("no tables made, run") << QStringLiteral(
        "multiple") << QByteArray(R"({"success":true,"data":[],"message":"Limit reached","responseCode":1})");
}

void TstAddService::serverRefusals()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, reply);
    m_add->selectService(QStringLiteral("Resturant"));
    m_add->selectTableType(mode);
    // Fills the single and the run fields, so that one test body serves both modes; 9, 20 and 21
    // are free numbers, so the duplicate check does not stop the call.
    m_add->setTableNo(QStringLiteral("9"));
    m_add->setFrom(QStringLiteral("20"));
    m_add->setTo(QStringLiteral("21"));
    m_world->server.reply("POST", kPrefix + QStringLiteral("addTablesInBulkForService"),
                          testsupport::CannedReply::json(reply));
    QVERIFY(!QCoro::waitFor(succeeds(m_add->addTable(QStringLiteral("1")))));
    const std::optional<QString> error = mode == QLatin1String("single") ? m_add->tableNoError() : m_add->fromNoError();
    QCOMPARE(error, std::optional<QString>(QStringLiteral("Limit reached")));
    QCOMPARE(numbersOf(m_world->stored(QStringLiteral("Hall"))),
             (QStringList{QStringLiteral("7"), QStringLiteral("T2")}));
}

// Table 7 is edited in each row. Its own number is no duplicate of itself, with or without blanks,
// while T3 is refused although it belongs to Patio and not to Hall.
void TstAddService::editing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");   // empty: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("its own number") << QStringLiteral("7") << QStringLiteral("7") << QString();
    QTest::newRow("a new number with blanks") << QStringLiteral(" 70 ") << QStringLiteral("70") << QString();
    QTest::newRow("its own number with blanks") << QStringLiteral(" 7") << QStringLiteral("7") << QString();
    QTest::newRow("another table's number")
        << QStringLiteral("T3") << QString() << QStringLiteral("child \"T3\" already exists");
    QTest::newRow("blanks only") << QStringLiteral("  ") << QString() << QStringLiteral("Table number is required");
}

void TstAddService::editing()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QString, error);
    // The data list holds one object because an empty list means that nothing was updated, as
    // refusedEditRestoresTheNumber expects.
    m_world->reply("POST", "updateChildService", ok(Json::array({Json::object()})));
    m_add->selectService(QStringLiteral("Resturant"));
    // The shape picked for new tables is not the edited table's.
    m_add->selectDesignType(shop::ServiceShape::rectangle);
    m_add->setTableNo(typed);
    m_add->setPersons(QStringLiteral("6"));
    const bool done =
        QCoro::waitFor(succeeds(m_add->updateTable(QStringLiteral("11"), m_world->stored(QStringLiteral("Hall")))));
    QCOMPARE(done, !saved.isEmpty());
    QCOMPARE(m_add->tableNoError().value_or(QString()), error);
    const shop::TableChild stored = m_world->stored(QStringLiteral("Hall")).tables.at(0);
    QCOMPARE(stored.tableNumber, saved.isEmpty() ? QStringLiteral("7") : saved);
    if (saved.isEmpty()) {
        // The number is checked before the call, so a refusal here sends nothing.
        QVERIFY(m_world->requestsTo("updateChildService").isEmpty());
        return;
    }
    QCOMPARE(stored.number, std::optional<int>(6));
    // The number and the 6 persons come from the form; floor 2, the circle, 40 and 80 come from
    // the stored table, and the unset positionY and height go out as 0.0.
    const QByteArray expected =
        QByteArray(R"({"child_id":11,"service_id":1,"floor_id":2,"child_number":")") + saved.toLatin1()
        + R"(","no_of_person":6,"shape":"circle","positionX":40.0,"positionY":0.0,"width":80.0,"height":0.0,"shop_id":"42"})";
    QCOMPARE(m_world->requestsTo("updateChildService").at(0).body, expected);
}

// The number 70 is free, so the edit gets as far as the server, which turns it down by an empty
// list or by success false.
void TstAddService::refusedEditRestoresTheNumber_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("error");
    QTest::newRow("no table in the reply")
        << QByteArray(R"({"success":true,"data":[],"message":"Not updated"})") << QStringLiteral("Not updated");
    QTest::newRow("refused") << QByteArray(R"({"success":false,"data":null,"message":"Locked"})")
                             << QStringLiteral("Locked");
}

void TstAddService::refusedEditRestoresTheNumber()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, error);
    m_world->server.reply("POST", kPrefix + QStringLiteral("updateChildService"),
                          testsupport::CannedReply::json(reply));
    shop::ServiceModel hall = m_world->stored(QStringLiteral("Hall"));
    m_add->setTableNo(QStringLiteral("70"));
    QVERIFY(!QCoro::waitFor(succeeds(m_add->updateTable(QStringLiteral("11"), hall))));
    QCOMPARE(m_add->tableNoError(), std::optional<QString>(error));
    // Read from the box again, not from hall, which was taken before the edit.
    QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables.at(0).tableNumber, QStringLiteral("7"));
}

// Counters go into the local box only, with no request to the server. Unlike a table number the
// text is not trimmed: " Window 1" keeps its leading blank.
void TstAddService::pickupCounter()
{
    m_add->setPickupCounter(QStringLiteral(" Window 1"));
    QCoro::waitFor(m_add->addPickupCounter());
    m_add->setPickupCounter(QStringLiteral("Door"));
    QCoro::waitFor(m_add->addPickupCounter());
    QCOMPARE(m_world->store->box<QString>(QStringLiteral("pickup_counter")).values(),
             (QList<QString>{QStringLiteral(" Window 1"), QStringLiteral("Door")}));
    QVERIFY(m_add->pickupCounter().isEmpty());
    QVERIFY(m_world->server.requests().isEmpty());
}

// A move needs an explicit success of true: a reply without that key counts as a failure, and so
// does the empty row, which the test sends with status 500.
void TstAddService::movingTables_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("moved");
    QTest::newRow("confirmed") << QByteArray(R"({"success":true,"message":"ok"})") << true;
    QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Floor is full"})") << false;
    QTest::newRow("no verdict") << QByteArray(R"({"message":"?"})") << false;
    QTest::newRow("server error") << QByteArray() << false;
}

void TstAddService::movingTables()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, moved);
    managetable::ServiceProvider move(*m_world->api, *m_world->store);
    m_world->server.reply("POST", kPrefix + QStringLiteral("UpdateFloorOfChildInBulk"),
                          testsupport::CannedReply::json(reply, reply.isEmpty() ? 500 : 200));
    // Table 12 lies in Hall and 13 in Patio, so one call has to change two records, or neither
    // when it fails.
    const bool done = QCoro::waitFor(
        succeeds(move.moveTableToFloor({QStringLiteral("12"), QStringLiteral("13")}, QStringLiteral("5"))));
    QCOMPARE(done, moved);
    // Both services change, in one request.
    QCOMPARE(m_world->requestsTo("UpdateFloorOfChildInBulk").size(), 1);
    QCOMPARE(m_world->requestsTo("UpdateFloorOfChildInBulk").at(0).body,
             QByteArray(R"({"shop_id":"42","child_id":[12,13],"floor_id":5})"));
    const QString floor = moved ? QStringLiteral("5") : QStringLiteral("1");
    QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables.at(1).floor, std::optional<QString>(floor));
    QCOMPARE(m_world->stored(QStringLiteral("Patio")).tables.at(0).floor, std::optional<QString>(floor));
    // Table 7 is not in the list and must keep floor 2 in either case.
    QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables.at(0).floor, std::optional<QString>(QStringLiteral("2")));
    // The optional converts to true when it holds a message, so an error is expected exactly when
    // the move failed.
    QCOMPARE(bool(move.errorMessage()), !moved);
    QVERIFY(!move.isLoading());
}

void TstAddService::changesKeepATableHeldMeanwhile_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("edit from the form's copy") << QStringLiteral("edit");
    QTest::newRow("move to another floor") << QStringLiteral("move");
}

// An order takes table T2 while the form is open or the call is out: the
// confirmed change reaches table 7 only, and T2 stays held.
void TstAddService::changesKeepATableHeldMeanwhile()
{
    QFETCH(QString, change);
    m_world->reply("POST", "updateChildService", ok(Json::array({Json::object()})));
    m_world->reply("POST", "UpdateFloorOfChildInBulk", ok());
    managetable::ServiceProvider move(*m_world->api, *m_world->store);
    const bool edit = change == QLatin1String("edit");
    // Taken before hold runs, so in the edit case this copy lacks the hold on T2. Writing it back
    // whole after the edit would undo the hold, which the status check below would catch.
    const shop::ServiceModel formCopy = m_world->stored(QStringLiteral("Hall"));
    const auto hold = [this] {
        const localdb::Result<bool> held =
            shop::setTableStatus(m_world->services(), QStringLiteral("T2"), QStringLiteral("On Hold"),
                                 localdb::Value(QStringLiteral("o-9")));
        return held && held.value();
    };
    if (edit) {
        QVERIFY(hold());
        m_add->setTableNo(QStringLiteral("70"));
    }
    // A QCoro task runs at once up to its first suspension, so for the move the request is already
    // under way when hold changes T2; waitFor below lets the reply arrive.
    auto running = edit ? m_add->updateTable(QStringLiteral("11"), formCopy)
                        : move.moveTableToFloor({QStringLiteral("11")}, QStringLiteral("5"));
    if (!edit)
        QVERIFY(hold());   // the call is out, the event loop has not turned
    QVERIFY(QCoro::waitFor(succeeds(std::move(running))));

    const shop::ServiceModel hall = m_world->stored(QStringLiteral("Hall"));
    QCOMPARE(hall.tables.at(1).status, QStringLiteral("On Hold"));
    // Only the edit changes the number and only the move changes the floor: table 7 ends as 70 on
    // floor 2, or as 7 on floor 5.
    QCOMPARE(hall.tables.at(0).tableNumber, edit ? QStringLiteral("70") : QStringLiteral("7"));
    QCOMPARE(hall.tables.at(0).floor, std::optional<QString>(edit ? QStringLiteral("2") : QStringLiteral("5")));
}

QTEST_MAIN(TstAddService)
#include "tst_add_service.moc"
