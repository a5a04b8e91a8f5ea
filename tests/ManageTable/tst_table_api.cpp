// The table-management client: what goes over the wire, how the services
// reply becomes stored records, the strict reply records, and the two
// CommonFunctions calls that change a stored service.
#include "ManageTable/models/table_api_models.h"
#include "ManageTable/utils/common_functions.h"
#include "core/utils/text_form.h"
#include "shared/operation/run_operation.h"
#include "table_test_world.h"

#include <QTest>

#include <functional>

using namespace tabletest;
using managetable::ApiRepository;
using managetable::CommonFunctions;

namespace {

// A record as one line: type|id|name|icon|section then its tables as
// id#number/persons/shape/floor/x,y,w,h ("-" for none).
QString describe(const QList<shop::ServiceModel> &records)
{
    // A missing value prints as "-" and zero as 0, so the expected texts can tell a position of 0
    // from no position.
    const auto real = [](const std::optional<double> &v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    QStringList lines;
    for (const shop::ServiceModel &s : records) {
        QStringList tables;
        for (const shop::TableChild &t : s.tables)
            tables.append(QStringLiteral("%1#%2/%3/%4/%5/%6,%7,%8,%9")
                              .arg(t.id, t.tableNumber, t.number ? QString::number(*t.number) : QStringLiteral("-"),
                                   shop::serverWord(t.shape), t.floor.value_or(QStringLiteral("-")), real(t.positionX),
                                   real(t.positionY), real(t.width), real(t.height)));
        // A record without tables would end in ": ", and no records at all give an empty text, so
        // an expected text also fixes how many records there are.
        lines.append(
            QStringList{s.serviceType, s.serviceId, s.childName, s.icon.value_or(QStringLiteral("-")), s.sectionName}
                .join(QLatin1Char('|'))
            + QStringLiteral(": ") + tables.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

// One client call together with the request it must produce. The rows are checked by
// requestShapes().
struct Call {
    const char *name;
    // Takes the client as an argument because the table of calls is built once, while each test
    // run has a client of its own.
    std::function<QCoro::Task<Json>(ApiRepository &)> run;
    QByteArray method;
    const char *path;
    // Decoded names and values, in the order in which they must be sent.
    QList<std::pair<QString, QString>> query;
    // Null means that the request must have no body at all.
    const char *body;
};

const QList<Call> &calls()
{
    using managetable::UpdateTablePositionRequest;
    // Built once and shared by requestShapes_data() and requestShapes(), so an index means the
    // same call in both.
    static const QList<Call> all = {
        {"service types",
         [](ApiRepository &a) { return a.getAllMainServices(); },
         "GET",
         "getAllServices",
         {},
         nullptr},
        {"services with tables",
         [](ApiRepository &a) { return a.getAllServiceWithChildList(QStringLiteral("42")); },
         "GET",
         "GetAllSeviceChildList",
         {{"shopId", "42"}},
         nullptr},
        {"floors",
         [](ApiRepository &a) { return a.getFloorsForService(QStringLiteral("42")); },
         "GET",
         "GetFloorForService",
         {{"shop_id", "42"}},
         nullptr},
        {"add floor",
         [](ApiRepository &a) { return a.addFloorForService(QStringLiteral("Roof & Bar%41"), QStringLiteral("42")); },
         "GET",
         "AddFloorForService",
         {{"name", "Roof & Bar%41"}, {"shop_id", "42"}},
         nullptr},
        {"rename floor",
         [](ApiRepository &a) { return a.updateFloorForService(3, QStringLiteral("Roof")); },
         "GET",
         "updateFloorForService",
         {{"floor_id", "3"}, {"name", "Roof"}},
         nullptr},
        {"delete floor",
         [](ApiRepository &a) { return a.deleteFloor(QStringLiteral("3")); },
         "GET",
         "DeleteFloor",
         {{"floor_id", "3"}, {"shop_id", "42"}},
         nullptr},
        {"add tables",
         [](ApiRepository &a) {
             // The argument order is not the order of the body: 2 is the floor, 4 the persons and
             // 1 the service. The empty text is sent as section_name, and the geometry, which is
             // not passed, goes out as 0.0.
             return a.addBulkChildForService({QStringLiteral("T1"), QStringLiteral("T2")}, 2, 4, QString(), 1,
                                             QStringLiteral("circle"), QStringLiteral("42"));
         },
         "POST",
         "addTablesInBulkForService",
         {},
         R"({"service_id":1,"floor_id":2,"child_number":["T1","T2"],"no_of_person":4,"shape":"circle","section_name":"","positionX":0.0,"positionY":0.0,"width":0.0,"height":0.0,"shop_id":"42"})"},
        {"edit table",
         [](ApiRepository &a) {
             // The height comes first among the sizes: 50, 10, 20.5, 40 are height, x, y and
             // width, as the expected body shows. All four are numbers, so a swapped pair would
             // still compile.
             return a.updateSingleChildService(11, QStringLiteral("7"), 2, 4, 1, QStringLiteral("hexagon"), 50, 10,
                                               20.5, 40, QStringLiteral("42"));
         },
         "POST",
         "updateChildService",
         {},
         R"({"child_id":11,"service_id":1,"floor_id":2,"child_number":"7","no_of_person":4,"shape":"hexagon","positionX":10.0,"positionY":20.5,"width":40.0,"height":50.0,"shop_id":"42"})"},
        {"place tables",
         [](ApiRepository &a) {
             UpdateTablePositionRequest first;
             first.childId = 11;
             first.floorId = 2;
             first.positionX = 10;
             first.shopId = QStringLiteral("42");
             // The copy keeps floor 2, x 10 and shop 42, so the second entry differs just in its
             // id and height. Fields that are never set are written as 0.0, not left out.
             UpdateTablePositionRequest second = first;
             second.childId = 12;
             second.height = 60;
             return a.updateTablePositions({first, second});
         },
         "POST",
         "updateChildServiceInBulk",
         {},
         R"({"child_list":[{"child_id":11,"floor_id":2,"positionX":10.0,"positionY":0.0,"width":0.0,"height":0.0,"shop_id":"42"},{"child_id":12,"floor_id":2,"positionX":10.0,"positionY":0.0,"width":0.0,"height":60.0,"shop_id":"42"}]})"},
        {"move tables",
         [](ApiRepository &a) {
             // The table ids come first, then the target floor.
             return a.updateFloorBulk({11, 12}, 3, QStringLiteral("42"));
         },
         "POST",
         "UpdateFloorOfChildInBulk",
         {},
         R"({"shop_id":"42","child_id":[11,12],"floor_id":3})"},
        {"delete tables",
         [](ApiRepository &a) { return a.deleteBulkChildService({11}, QStringLiteral("42")); },
         "POST",
         "DeleteChildServiceInBulk",
         {},
         R"({"shop_id":"42","child_id":[11]})"},
    };
    return all;
}

// The beginning of a service, left open after floor_list: a case appends the list and closes the
// object and the array around it.
const char kService[] =
    R"({"service_id":7,"service_type":"Stadium","child_name":"Stand","service_icon":"stadium icon","floor_list":)";

// Deletes table 11 of the service, the outcome left aside.
QCoro::Task<> deleteFirst(ApiRepository &api, localdb::LocalStore &store, shop::ServiceModel service)
{
    // Discarding the result gives a Task<> like that of updateTablePositions(), so one variable
    // can hold either call. The service is taken by value because the coroutine outlives the
    // statement that starts it; the client and the store are references and must live until the
    // task is done.
    auto deleting = CommonFunctions::deleteTablesInParallel(api, store, std::move(service), {QStringLiteral("11")});
    co_await std::move(deleting);
}

}   // namespace

class TstTableApi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void requestShapes_data();
    void requestShapes();
    void failedCallsThrow_data();
    void failedCallsThrow();
    void conversion_data();
    void conversion();
    void strictRecords_data();
    void strictRecords();
    void recordsWriteTheirKeysInOrder();
    void iconPng_data();
    void iconPng();
    void committingGeometry_data();
    void committingGeometry();
    void bulkDeleteOnlyOnConfirmation();
    void lateRepliesKeepWhatChangedMeanwhile_data();
    void lateRepliesKeepWhatChangedMeanwhile();
    void aMoveStoredAfterTheCallOutlivesItsReply();

private:
    // Server, store and client of the current test, replaced in init().
    std::unique_ptr<TableWorld> m_world;
};

void TstTableApi::initTestCase() {}

void TstTableApi::init()
{
    // A fresh world for each data row keeps recorded requests and stored services from leaking
    // into the next. The assignment has destroyed the previous world by the time start() runs.
    m_world = std::make_unique<TableWorld>();
    QVERIFY(m_world->start());
}

void TstTableApi::requestShapes_data()
{
    QTest::addColumn<int>("index");
    // The row carries an index, since a Call holds a function and is not a type that a data column
    // can take as it is.
    for (int i = 0; i < calls().size(); ++i)
        QTest::newRow(calls()[i].name) << i;
}

void TstTableApi::requestShapes()
{
    QFETCH(int, index);
    const Call &call = calls()[index];
    // The answer has to be in place before the call is made.
    m_world->reply(call.method.constData(), call.path, ok());
    const Json reply = QCoro::waitFor(call.run(*m_world->api));
    // The client hands the parsed reply on whole; it does not unwrap or shorten it.
    QVERIFY(reply == ok());
    const QList<testsupport::RecordedRequest> sent = m_world->requestsTo(call.path);
    // Exactly one request: a repeated one could add floors or tables twice.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].method, call.method);
    QList<std::pair<QString, QString>> query;
    // Decoding must give back "Roof & Bar%41" unchanged. Had the client left the & bare, the name
    // would break off there as a separate parameter; had it left the % bare, %41 would be read as
    // the letter A.
    for (const auto &[name, value] : sent[0].query.queryItems(QUrl::FullyDecoded))
        query.append({name, value});
    // The order counts too. For "delete floor" the caller passes just the floor id, so the shop_id
    // 42 expected here is added by the client itself.
    QCOMPARE(query, call.query);
    if (call.body) {
        // Compared byte for byte, so the order of the keys and the form of the numbers, 0.0 and
        // not 0, are part of what is checked.
        QCOMPARE(sent[0].body, QByteArray(call.body));
        QCOMPARE(sent[0].headers.value("content-type"), QByteArray("application/json"));
    } else {
        QVERIFY(sent[0].body.isEmpty());
    }
}

void TstTableApi::failedCallsThrow_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The body claims success, but the status 500 decides.
    QTest::newRow("server error") << 500 << QByteArray(R"({"success":true})");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    QTest::newRow("half a reply") << 200 << QByteArray(R"({"success":tr)");
    // Valid JSON is not enough: the reply has to be an object.
    QTest::newRow("a list, not a map") << 200 << QByteArray("[1,2]");
}

void TstTableApi::failedCallsThrow()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // Goes to the server directly because these rows need a raw body and a status of their own.
    m_world->server.reply("GET", kPrefix + QStringLiteral("GetFloorForService"),
                          testsupport::CannedReply::json(body, status));
    // Turns the outcome into a bool that can be awaited. An exception other than OperationFailure
    // is not caught here and so does not pass for the expected failure.
    const auto asking = [this]() -> QCoro::Task<bool> {
        try {
            auto asking = m_world->api->getFloorsForService(QStringLiteral("42"));
            co_await std::move(asking);
        } catch (const OperationFailure &) {
            co_return true;
        }
        co_return false;
    };
    QVERIFY(QCoro::waitFor(asking()));
}

void TstTableApi::conversion_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");   // "throws" for a failed conversion

    // North gets 70 from the first floor and 72 from the second, in one record. 71 names no
    // section and goes to "Default Section", which comes second because it appears second. Ids and
    // floors may be numbers or text: 70 and "72" both end up as text.
    QTest::newRow("one record per section, in order of appearance, over every floor")
        << (QByteArray("[") + kService
            + R"([{"floor_id":1,"service_list":[{"section_name":"North","child_id":70,"child_number":"A1"},{"child_id":71,"child_number":"B1"}]},
                 {"floor_id":"2","service_list":[{"section_name":"North","child_id":"72","child_number":"A2"}]}]}])")
        << QStringLiteral("Stadium|7|Stand|assets/table/images/stadium.svg|North: 70#A1/-/square/1/-,-,-,- "
                          "72#A2/-/square/2/-,-,-,-\n"
                          "Stadium|7|Stand|assets/table/images/stadium.svg|Default Section: 71#B1/-/square/1/-,-,-,-");
    // An empty section_name is kept as it is; the default name stands in for a missing key and not
    // for an empty one.
    QTest::newRow("an empty section name is a section of its own")
        << (QByteArray("[") + kService
            + R"([{"floor_id":1,"service_list":[{"section_name":"","child_id":1,"child_number":"1"},{"child_id":2,"child_number":"2"}]}]}])")
        << QStringLiteral("Stadium|7|Stand|assets/table/images/stadium.svg|: 1#1/-/square/1/-,-,-,-\n"
                          "Stadium|7|Stand|assets/table/images/stadium.svg|Default Section: 2#2/-/square/1/-,-,-,-");
    // Zero persons reads as unknown and prints "-", while 6 is kept. The word "oval" is not
    // refused but falls back to square.
    QTest::newRow("guests 0 give no count, an unknown shape is square")
        << (QByteArray("[") + kService
            + R"([{"floor_id":1,"service_list":[{"child_id":1,"child_number":"1","no_of_person":0,"shape":"oval"},{"child_id":2,"child_number":"2","no_of_person":6,"shape":"rectangle"}]}]}])")
        << QStringLiteral("Stadium|7|Stand|assets/table/images/stadium.svg|Default Section: 1#1/-/square/1/-,-,-,- "
                          "2#2/6/rectangle/1/-,-,-,-");
    // The text "0" gives 0.0, but the number 0 counts as not placed and gives no value. 40.5 is
    // kept, and the text "x" gives no value without failing the conversion.
    QTest::newRow("position \"0\" is 0.0, position 0 is none")
        << (QByteArray("[") + kService
            + R"([{"floor_id":1,"service_list":[{"child_id":1,"child_number":"1","positionX":"0","positionY":0,"width":40.5,"height":"x"}]}]}])")
        << QStringLiteral("Stadium|7|Stand|assets/table/images/stadium.svg|Default Section: 1#1/-/square/1/0,-,40.5,-");
    // Missing ids and numbers become empty texts and the table is kept, which prints as "#" with
    // nothing on either side.
    QTest::newRow("a table without an id or number")
        << (QByteArray("[") + kService + R"([{"floor_id":1,"service_list":[{"shape":"circle"}]}]}])")
        << QStringLiteral("Stadium|7|Stand|assets/table/images/stadium.svg|Default Section: #/-/circle/1/-,-,-,-");
    // Records come from sections that hold tables, so Rooms, with an empty list and a missing one,
    // and Suites, without any floor_list, give none. Bar stays, and its empty icon becomes no
    // icon.
    QTest::newRow("a service without tables, an unknown icon") << QByteArray(
        R"([{"service_id":1,"service_type":"Hotel","child_name":"Rooms","service_icon":"room icon","floor_list":[{"floor_id":1,"service_list":[]},{"floor_id":2}]},
                         {"service_id":2,"service_type":"Custom","child_name":"Bar","service_icon":"","floor_list":[{"floor_id":1,"service_list":[{"child_id":5,"child_number":"B5"}]}]},
                         {"service_id":3,"service_type":"Hotel","child_name":"Suites","service_icon":"x"}])")
                                                               << QStringLiteral("Custom|2|Bar|-|Default Section: "
                                                                                 "5#B5/-/square/1/-,-,-,-");
    // An icon may be empty or unknown, but the key must be there. It fails even though this
    // service has no tables and would give no record.
    QTest::newRow("a missing icon fails the conversion")
        << QByteArray(R"([{"service_id":1,"service_type":"Hotel","child_name":"Rooms","floor_list":[]}])")
        << QStringLiteral("throws");
    QTest::newRow("an icon that is no text fails the conversion")
        << QByteArray(R"([{"service_id":1,"service_type":"Hotel","child_name":"Rooms","service_icon":3}])")
        << QStringLiteral("throws");
    // "four" fails the whole conversion, where a width or height of "x" is merely left out.
    QTest::newRow("guests that are no integer fail the conversion")
        << (QByteArray("[") + kService + R"([{"floor_id":1,"service_list":[{"child_id":1,"no_of_person":"four"}]}]}])")
        << QStringLiteral("throws");
}

void TstTableApi::conversion()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    // Parsed before the check, so that a mistake in the test data cannot be taken for the expected
    // exception.
    const Json list = Json::parse(data.constData());
    if (expected == QLatin1String("throws")) {
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, CommonFunctions::convertJsonToServiceModels(list));
        return;
    }
    QCOMPARE(describe(CommonFunctions::convertJsonToServiceModels(list)), expected);
}

void TstTableApi::strictRecords_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("reads");
    // A well-formed floor; the rows further down that should fail each break one thing.
    const QByteArray floor = R"({"floor_id":1,"floor_name":"Default Layout","shop_id":42})";
    QTest::newRow("complete") << (R"({"success":true,"data":[)" + floor + R"(],"message":"ok","responseCode":1})")
                              << true;
    // A refusal still reads: the record checks the form of a reply, not whether the call
    // succeeded.
    QTest::newRow("empty data") << QByteArray(R"({"success":false,"data":[],"message":"none","responseCode":0})")
                                << true;
    // The message is required; an empty one would do, a missing one does not.
    QTest::newRow("no message") << (R"({"success":true,"data":[)" + floor + R"(],"responseCode":1})") << false;
    QTest::newRow("success as text") << QByteArray(R"({"success":"true","data":[],"message":"","responseCode":1})")
                                     << false;
    // An empty object is not accepted in place of an empty list.
    QTest::newRow("data not a list") << QByteArray(R"({"success":true,"data":{},"message":"","responseCode":1})")
                                     << false;
    QTest::newRow("data null") << QByteArray(R"({"success":true,"data":null,"message":"","responseCode":1})") << false;
    // No conversion from text here, although convertJsonToServiceModels() accepts ids in either
    // form.
    QTest::newRow("floor id as text") << QByteArray(
        R"({"success":true,"data":[{"floor_id":"1","floor_name":"A","shop_id":42}],"message":"","responseCode":1})")
                                      << false;
    QTest::newRow("floor without shop") << QByteArray(
        R"({"success":true,"data":[{"floor_id":1,"floor_name":"A"}],"message":"","responseCode":1})")
                                        << false;
    // The elements are checked as well: a list is not enough if it holds something that is no
    // floor.
    QTest::newRow("element not a map") << QByteArray(R"({"success":true,"data":[1],"message":"","responseCode":1})")
                                       << false;
}

void TstTableApi::strictRecords()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, reads);
    const Json json = Json::parse(reply.constData());
    using Floors = managetable::ApiResponse<managetable::FloorModel>;
    if (!reads) {
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, Floors::fromJson(json, &managetable::FloorModel::fromJson));
        return;
    }
    // Reading and writing back must give the same value, so no field may be lost or altered on the
    // way.
    QVERIFY(Floors::fromJson(json, &managetable::FloorModel::fromJson).toJson() == json);
}

void TstTableApi::recordsWriteTheirKeysInOrder()
{
    // Compared as text, so the order of the keys matters. The zeros must stay 0 here, while the
    // position request below writes 0.0.
    const char *created =
        R"({"service_id":1,"service_type":"Resturant","child_name":"Main Hall","section_name":"","icon":"table icon","child_id":31,"child_number":"T1","floor_id":2,"floor":"Terrace","shape":"circle","positionX":0,"positionY":0,"width":0,"height":0})";
    QCOMPARE(QByteArray::fromStdString(managetable::AddTable::fromJson(Json::parse(created)).toJson().dump()),
             QByteArray(created));
    const char *type = R"({"id":3,"service_type":"Stadium","child_name":"Stands","icon":"stadium icon"})";
    QCOMPARE(QByteArray::fromStdString(managetable::ServiceObject::fromJson(Json::parse(type)).toJson().dump()),
             QByteArray(type));
    // The integer 5 is written as 5.0. The null width and the missing positionY and height all
    // become 0.0, so the request is complete even when its source is not.
    const auto request = managetable::UpdateTablePositionRequest::fromJson(
        Json::parse(R"({"child_id":1,"floor_id":2,"positionX":5,"width":null,"shop_id":"42"})"));
    QCOMPARE(
        QByteArray::fromStdString(request.toJson().dump()),
        QByteArray(
            R"({"child_id":1,"floor_id":2,"positionX":5.0,"positionY":0.0,"width":0.0,"height":0.0,"shop_id":"42"})"));
}

void TstTableApi::iconPng_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("png");
    // Only the drawings are shipped.
    QTest::newRow("word with capitals and blanks")
        << QStringLiteral("  Table Icon ") << QStringLiteral("assets/table/images/restaurants.svg");
    // Words are mapped to drawings by a fixed choice, not by their spelling: "room icon" leads to
    // hotels.svg.
    QTest::newRow("room word") << QStringLiteral("room icon") << QStringLiteral("assets/table/images/hotels.svg");
    // A path that already names a drawing maps to itself, so a value that has been converted can
    // be passed in again.
    QTest::newRow("stadium path") << QStringLiteral("assets/table/images/stadium.svg")
                                  << QStringLiteral("assets/table/images/stadium.svg");
    // Case is ignored for paths as it is for words, and the result is in lower case.
    QTest::newRow("hotel path in capitals")
        << QStringLiteral("Assets/Table/Images/Hotels.svg") << QStringLiteral("assets/table/images/hotels.svg");
    // A word without a drawing gives no path; the column writes that as an empty text.
    QTest::newRow("other") << QStringLiteral("custom icon") << QString();
}

void TstTableApi::iconPng()
{
    QFETCH(QString, word);
    QFETCH(QString, png);
    // value_or() folds "no path" into the empty text of the column, so one comparison serves both
    // outcomes.
    QCOMPARE(CommonFunctions::iconPngFor(word).value_or(QString()), png);
    QVERIFY(!CommonFunctions::iconPngFor(std::nullopt));
}

void TstTableApi::committingGeometry_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("childId");
    QTest::addColumn<bool>("saved");
    // Without a success key the reply counts as done; the failures below have a key with another
    // value or a bad id.
    QTest::newRow("an empty reply object counts as done") << QByteArray("{}") << QStringLiteral("11") << true;
    QTest::newRow("success true") << QByteArray(R"({"success":true})") << QStringLiteral("11") << true;
    QTest::newRow("success false") << QByteArray(R"({"success":false})") << QStringLiteral("11") << false;
    // Just the boolean true counts, not the text "true".
    QTest::newRow("success as text") << QByteArray(R"({"success":"true"})") << QStringLiteral("11") << false;
    // The server would accept, but 99 is not in the Hall, so the call fails on the client's side.
    QTest::newRow("a table the service lacks") << QByteArray("{}") << QStringLiteral("99") << false;
    // The Hall does hold a table whose id is empty, so looking it up succeeds; what fails is
    // turning that id into the integer child_id.
    QTest::newRow("an id that is no integer") << QByteArray("{}") << QString() << false;
}

void TstTableApi::committingGeometry()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, childId);
    QFETCH(bool, saved);
    m_world->put(service("Resturant", "Hall", "", {table("11", "1", "2"), table("", "2")}));
    m_world->server.reply("POST", kPrefix + QStringLiteral("updateChildServiceInBulk"),
                          testsupport::CannedReply::json(reply));
    // A copy of the stored record. The moves below stay in the copy until updateTablePositions()
    // saves them.
    shop::ServiceModel hall = m_world->stored(QStringLiteral("Hall"));
    // Both tables are moved, but one id is passed on, so the request must leave the other table
    // out.
    for (shop::TableChild &t : hall.tables) {
        t.positionX = 40;
        t.width = 120;
    }
    // Turns an exception into its text, with an empty text for success, so that the test can look
    // at the store after a failure too.
    const auto committing = [&]() -> QCoro::Task<QString> {
        try {
            auto sending = CommonFunctions::updateTablePositions(*m_world->api, *m_world->store, hall, {childId});
            co_await std::move(sending);
        } catch (const std::exception &error) {
            co_return QString::fromUtf8(error.what());
        }
        co_return QString();
    };
    const QString failure = QCoro::waitFor(committing());
    QCOMPARE(failure.isEmpty(), saved);
    // Table 11 gets its new position in the store just when the call succeeded; after a failure it
    // still has none, also when the failing id was another table's.
    QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables.at(0).positionX,
             saved ? std::optional<double>(40) : std::nullopt);
    // True for the row with success false. The other failing rows are held to failing, not to this
    // wording.
    if (reply.contains("false"))
        QCOMPARE(failure, QStringLiteral("One or more table updates failed"));
    // y and height were never set and go out as 0.0; the floor 2 comes from the stored table.
    if (saved)
        QCOMPARE(
            m_world->requestsTo("updateChildServiceInBulk").at(0).body,
            QByteArray(
                R"({"child_list":[{"child_id":11,"floor_id":2,"positionX":40.0,"positionY":0.0,"width":120.0,"height":0.0,"shop_id":"42"}]})"));
}

void TstTableApi::bulkDeleteOnlyOnConfirmation()
{
    m_world->put(service("Resturant", "Hall", "", {table("11", "1"), table("12", "2"), table("13", "3")}));
    // The server answers but refuses, which must leave the stored service untouched.
    m_world->reply("POST", "DeleteChildServiceInBulk", refused("No"));
    const QStringList ids{QStringLiteral("11"), QStringLiteral("13")};
    std::optional<shop::ServiceModel> kept = QCoro::waitFor(CommonFunctions::deleteTablesInParallel(
        *m_world->api, *m_world->store, m_world->stored(QStringLiteral("Hall")), ids));
    // A refusal comes back as no value and not as an exception, unlike in updateTablePositions().
    QVERIFY(!kept);
    QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables.size(), 3);

    // From here on the same address answers with success, so the second attempt below goes
    // through.
    m_world->reply("POST", "DeleteChildServiceInBulk", ok());
    kept = QCoro::waitFor(CommonFunctions::deleteTablesInParallel(*m_world->api, *m_world->store,
                                                                  m_world->stored(QStringLiteral("Hall")), ids));
    QVERIFY(kept);
    QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables.size(), 1);
    // 11 and 13 are gone, so 12 has moved from index 1 to index 0.
    QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables.at(0).id, QStringLiteral("12"));
    // One request for each of the two attempts: the ids travel together, not one request per
    // table.
    QCOMPARE(m_world->requestsTo("DeleteChildServiceInBulk").size(), 2);
    QCOMPARE(m_world->requestsTo("DeleteChildServiceInBulk").at(1).body,
             QByteArray(R"({"shop_id":"42","child_id":[11,13]})"));
}

void TstTableApi::lateRepliesKeepWhatChangedMeanwhile_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("position save") << QStringLiteral("positions");
    QTest::newRow("deletion") << QStringLiteral("delete");
}

// While the call is out, an order holds table 2; the reply then changes only
// table 1, and table 2 stays held rather than free for a new order.
void TstTableApi::lateRepliesKeepWhatChangedMeanwhile()
{
    QFETCH(QString, call);
    m_world->put(service("Resturant", "Hall", "", {table("11", "1"), table("12", "2")}));
    m_world->reply("POST", "updateChildServiceInBulk", ok());
    m_world->reply("POST", "DeleteChildServiceInBulk", ok());
    shop::ServiceModel hall = m_world->stored(QStringLiteral("Hall"));
    // Changed in the local copy; the store does not know this position until the reply has come.
    hall.tables[0].positionX = 40;
    const bool positions = call == QLatin1String("positions");
    // A QCoro task starts at once and runs up to its first real wait, so the call is already under
    // way here. Keeping the task in a variable lets the test change the store before it waits for
    // the end.
    auto running =
        positions ? CommonFunctions::updateTablePositions(*m_world->api, *m_world->store, hall, {QStringLiteral("11")})
                  : deleteFirst(*m_world->api, *m_world->store, hall);
    // The call waits for the server; the event loop has not turned yet.
    const localdb::Result<bool> held = shop::setTableStatus(
        m_world->services(), QStringLiteral("2"), QStringLiteral("On Hold"), localdb::Value(QStringLiteral("o-7")));
    // Guards the test itself: if table 2 had not really been put on hold, the check of its status
    // further down would prove nothing.
    QVERIFY(held && held.value());
    // The event loop turns here, so the reply is handled after the hold was stored.
    QCoro::waitFor(std::move(running));

    const shop::ServiceModel stored = m_world->stored(QStringLiteral("Hall"));
    // Looked up by id because the index depends on the call: 12 is at 1 after a position save and
    // at 0 after the deletion of 11.
    const auto second = std::find_if(stored.tables.cbegin(), stored.tables.cend(),
                                     [](const shop::TableChild &t) { return t.id == QLatin1String("12"); });
    QVERIFY(second != stored.tables.cend());
    // The service passed to the call was read before the hold. Saving it whole when the reply
    // comes would put the old status back.
    QCOMPARE(second->status, QStringLiteral("On Hold"));
    if (positions) {
        // The call's own change must still arrive: keeping table 2 as it is must not mean dropping
        // the reply.
        QCOMPARE(stored.tables.at(0).positionX, std::optional<double>(40));
    } else {
        QCOMPARE(stored.tables.size(), 1);
    }
}

// Table 11 is sent at 40, then dragged on to 80 and stored before the reply
// comes: the reply leaves 80, which its own call will send.
void TstTableApi::aMoveStoredAfterTheCallOutlivesItsReply()
{
    shop::TableChild first = table("11", "1");
    // 40 is already in the store when the call starts, so the value sent and the value stored
    // agree at that moment.
    first.positionX = 40;
    m_world->put(service("Resturant", "Hall", "", {first, table("12", "2")}));
    m_world->reply("POST", "updateChildServiceInBulk", ok());
    auto sending = CommonFunctions::updateTablePositions(
        *m_world->api, *m_world->store, m_world->stored(QStringLiteral("Hall")), {QStringLiteral("11")});
    // A second, independent copy, as a later drag would work on.
    shop::ServiceModel dragged = m_world->stored(QStringLiteral("Hall"));
    dragged.tables[0].positionX = 80;
    // Stored while the call is still open, since the event loop has not run since it was started.
    QVERIFY(dragged.save().ok());
    QCoro::waitFor(std::move(sending));
    // The reply confirms 40, but the store has moved on to 80. Writing the sent value back would
    // make the table jump to its earlier place.
    QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables.at(0).positionX, std::optional<double>(80));
    // Shows that 40 was what went out; had the call sent 80, the check above would pass without
    // testing anything.
    QVERIFY(m_world->requestsTo("updateChildServiceInBulk").at(0).body.contains(R"("positionX":40.0)"));
}

QTEST_GUILESS_MAIN(TstTableApi)
#include "tst_table_api.moc"
