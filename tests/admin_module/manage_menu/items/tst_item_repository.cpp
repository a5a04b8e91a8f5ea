// The item repository against a fake back end on 127.0.0.1: the method,
// path, query and body of each request, the replies it reads as failures,
// the delete refusal that arrives with "success" true, and the item image:
// its unique name, its base64 body and the size limit checked before sending.
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/repository_calls.h"
#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace manageitem;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kMenu = QStringLiteral("/api/MenuMaster");
const QString kInventory = QStringLiteral("/api/ItemInventory");
const QString kAdmin = QStringLiteral("/api/TablorixWD/");

// Runs a call to its end; an escaped OperationFailure comes back in `failure`.
template<typename T>
std::optional<T> outcome(QCoro::Task<T> task, std::optional<OperationFailure> *failure = nullptr)
{
    // A coroutine, so the exception is caught where the task is awaited and never has to cross the
    // event loop that waitFor runs. The task and the pointer are parameters, which places both in
    // the coroutine frame for as long as the call is suspended. Exceptions of other types are not
    // caught here and reach the test as they are.
    auto guarded = [](QCoro::Task<T> running, std::optional<OperationFailure> *error) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await std::move(running);
        } catch (const OperationFailure &e) {
            // Callers that pass no pointer still get an empty optional, so an empty result means
            // the call threw, not that it returned a result with success false.
            if (error)
                error->emplace(e);
            co_return std::nullopt;
        }
    };
    return QCoro::waitFor(guarded(std::move(task), failure));
}

// Text that does not parse becomes a JSON null, which dumps as "null" and so differs from an
// expected object. Calling value() on that null throws, so the tests that read single keys need a
// body that is an object. The ordered type keeps the keys in the order they were sent.
nlohmann::ordered_json parsed(const QByteArray &text)
{
    return jsonutil::parse(text).value_or(nlohmann::ordered_json());
}

// The smallest request the tests save: no image path and no item id set here. Tests that need an
// image add imagePath to their own copy.
SaveItemInventoryRequest newItem()
{
    SaveItemInventoryRequest request;
    request.categoryId = 4;
    request.itemName = QStringLiteral("Masala Dosa");
    request.price = 120;
    return request;
}

// Returns the full path, or an empty string if the file could not be opened, which callers check
// with QVERIFY. The size must be at least 1, because the first byte is overwritten. An existing
// file of the same name is truncated, so data rows can reuse one name.
QString writeFile(const QTemporaryDir &dir, const char *name, qint64 size)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray bytes(size, 'x');
    // 0xff is not valid in UTF-8, so content passed through a text conversion on its way to base64
    // would come out changed.
    bytes[0] = '\xff';
    file.write(bytes);
    return path;
}

// Fits names made for shop 1001 only. The second part is "new" for an item without an id or the id
// itself, as in item1001_57_ followed by 13 digits, an underscore, 8 lower-case hex digits and
// .jpg. The anchors reject anything before or after.
const QRegularExpression kImageName(QStringLiteral("^item1001_(new|\\d+)_\\d{13}_[0-9a-f]{8}\\.jpg$"));

}   // namespace

using Call = std::function<QCoro::Task<>(ManageItemRepository &)>;
// The metatype declarations specialise a Qt template and have to stand at global scope, so the
// unnamed namespace is closed before them and opened again afterwards. They let the data tables
// carry a Call and a CannedReply as columns.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(testsupport::CannedReply)

namespace {

// Turns a task without a value into one that returns bool, because outcome() wraps its result in
// std::optional and that cannot hold void. The Call is taken by value so the function object stays
// in this frame until the request has finished; a lambda coroutine reads its captures from that
// object after each suspension.
QCoro::Task<bool> runCall(Call call, ManageItemRepository &repository)
{
    auto running = call(repository);
    co_await std::move(running);
    co_return true;
}

}   // namespace

// One server, client and repository serve all the tests. Each test sets the reply for a method and
// path, runs a repository call through outcome(), then checks the returned value, the thrown
// failure or the requests the server recorded.
class TestItemRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this before each test function and again before each data row, so counts such
    // as "exactly one request" or "no request" start from an empty log.
    void init() { m_server->clearRequests(); }

    void requests_data();
    void requests();
    void itemsList_data();
    void itemsList();
    void itemsListFailuresAreThrown_data();
    void itemsListFailuresAreThrown();
    void unitsReadLeniently();
    void saveReplies_data();
    void saveReplies();
    void saveAndEditFailures();
    void deleteReplies_data();
    void deleteReplies();
    void assignReplies_data();
    void assignReplies();
    void switchesAnswerByStatus_data();
    void switchesAnswerByStatus();
    void imageNamesAreUniqueAndDigitsOnly();
    void savedImageTravelsAsBase64();
    void imageSizeLimit_data();
    void imageSizeLimit();
    void missingImageIsRefusedUnsent();

private:
    // Valid only after initTestCase() has filled the pointer.
    ManageItemRepository &repository() { return *m_repository; }
    std::optional<OperationFailure> failureOfGetItems();

    // Holds the image files written by the tests and removes them with the directory when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so the repository goes first, then the client it was
    // built with, then the server. Keep this order when adding members.
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageItemRepository> m_repository;
};

// The order matters: the base URL is read from the server after it has started, and the repository
// is built on the client. A failed QVERIFY here makes Qt Test skip the test functions, so none of
// them meets an empty pointer.
void TestItemRepository::initTestCase()
{
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->start());
    m_client = menutest::clientOn(m_server->baseUrl());
    m_repository = std::make_unique<ManageItemRepository>(*m_client);
}

// One row for each request shape. GET rows describe the query and leave the body empty; POST rows
// describe the body and expect an empty query. An empty body column switches the body comparison
// off in requests().
void TestItemRepository::requests_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");   // expected JSON, compared as parsed

    const auto get = [](const char *name, QString path, Call call, const char *query) {
        QTest::newRow(name) << QByteArray("GET") << path << call << QString::fromLatin1(query) << QByteArray();
    };
    const auto post = [](const char *name, QString path, Call call, const char *body) {
        QTest::newRow(name) << QByteArray("POST") << path << call << QString() << QByteArray(body);
    };
    get("items", kMenu + "/GetItemDetailsByShopIdMasterWithSoldOUtNew",
        repocall::sends(&ManageItemRepository::getItems, QStringLiteral("1001")), "ShopId=1001");
    get("units", kAdmin + "GetAllUnitsOfItem", repocall::sends(&ManageItemRepository::getUnits), "");
    get("inventory units", kInventory + "/GetInventoryUnitsList",
        repocall::sends(&ManageItemRepository::getInventoryUnits), "");
    get("detail, shop text unchanged", kInventory + "/GetStoreItemWithInventoryDetails",
        repocall::sends(&ManageItemRepository::getItemDetail, 57, QStringLiteral("A&B")), "item_id=57&shop_id=A%26B");
    get("delete", kMenu + "/DeleteStoreItem",
        repocall::sends(&ManageItemRepository::deleteItem, 57, QStringLiteral("1001")), "ItemId=57&shop_id=1001");
    get("status", kMenu + "/ChangeStoreItemStatus", repocall::sends(&ManageItemRepository::updateItemStatus, 57, 0),
        "ItemId=57&status=0");
    get("sold out", kAdmin + "updateSoldOutItemOnly",
        repocall::sends(&ManageItemRepository::updateSoldOutStatus, 1, 57, QStringLiteral("1001")),
        "flag=1&item_id=57&shop_id=1001");
    get("variant sold out", kAdmin + "updateSoldOutFlagItemSize",
        repocall::sends(&ManageItemRepository::updateVariantSoldOut, 0, 57, 3), "flag=0&item_id=57&size_id=3");
    // Numbers travel as JSON strings here: item 57 is sent as "57" and size 3 as "3". The price
    // stays the caller's text, so "12.50" keeps its trailing zero.
    post("assign variant", kMenu + "/AssignVariantToItemWithBarcode",
         repocall::sends(&ManageItemRepository::assignVariantToItem, QStringLiteral("8901"), 57,
                         QStringLiteral("12.50"), 3),
         R"({"Item_Id":"57","Size_ID":"3","price":"12.50","barcode":"8901"})");
    // The true flag is sent as the string "1", and the last argument, 2, becomes
    // Preference_max_list.
    post("assign choice", kMenu + "/AssignChoicesToItem",
         repocall::sends(&ManageItemRepository::assignChoiceToItem, 9, true, 57, 2),
         R"({"preference_id":"9","is_mandatory":"1","item_id":"57","Preference_max_list":"2"})");
    // Here item_id is a JSON number while the other values are strings, and the comparison tells
    // 57 from "57". The call takes the maximum before the minimum: 3, 1 ends up as max_value "3"
    // and min_value "1". The two flags, false and true, become is_mandatory "0" and selection_type
    // "1".
    post("assign extra", kMenu + "/AssignExtraToItem",
         repocall::sends(&ManageItemRepository::assignExtraToItem, 6, QStringLiteral("11,12"), false, true, 57, 3, 1),
         R"({"item_id":57,"ingredient_category_id":"6","ingredient_ids_assign":"11,12","is_mandatory":"0",)"
         R"("selection_type":"1","min_value":"1","max_value":"3"})");
    post(
        "customisation order", "/api/FoodItem/UpdateCustomizationSequence",
        [](ManageItemRepository &r) -> QCoro::Task<> {
            // Sequence numbers come from the position in the list, counted from 1: ids 9, 6 and 4
            // get 1, 2 and 3. The list is a local of this coroutine, so it outlives the awaited
            // call.
            QList<CustomizationSequenceModel> order{{CustomizationType::choice, 9, QStringLiteral("Spice")},
                                                    {CustomizationType::extra, 6, QStringLiteral("Toppings")},
                                                    {CustomizationType::choice, 4, QStringLiteral("Size")}};
            auto running = r.updateCustomizationSequence(57, order);
            co_await std::move(running);
        },
        R"([{"Type":"Extra","Id":"9","ItemId":"57","SequenceId":"1"},)"
        R"({"Type":"Choice","Id":"6","ItemId":"57","SequenceId":"2"},)"
        R"({"Type":"Extra","Id":"4","ItemId":"57","SequenceId":"3"}])");
    // The body is left empty to skip the whole-body comparison; requests() checks three chosen
    // keys of this row instead.
    post("save, shop text not a number", kInventory + "/SaveStoreItemWithInventory",
         repocall::sends(&ManageItemRepository::saveItem, newItem(), QStringLiteral("shop-x")), "");
}

// Sends one call and inspects what arrived. The result is dropped on purpose: a single generic
// reply serves all rows, and whether a call can make sense of an empty list has no bearing on the
// request it sent.
void TestItemRepository::requests()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(Call, call);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    m_server->reply(method, path, CannedReply::json(R"({"success":true,"data":[]})"));
    outcome(runCall(call, repository()));
    const auto sent = m_server->requestsTo(path);
    // Also rules out a repeated request, not just a missing one.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.front().method, method);
    // Compared fully encoded, so the shop text "A&B" has to arrive as A%26B. Left unescaped, the
    // ampersand would split it into a second parameter.
    QCOMPARE(sent.front().query.toString(QUrl::FullyEncoded), query);
    // Both sides are parsed and dumped again, so spacing is ignored, while key order and value
    // types still count.
    if (!body.isEmpty())
        QCOMPARE(jsonutil::dump(parsed(sent.front().body)), jsonutil::dump(parsed(body)));
    // Of the rows in this table, only the delete row is checked for these two headers.
    if (path.endsWith(QLatin1String("DeleteStoreItem"))) {
        QCOMPARE(sent.front().headers.value("request_type"), QByteArray("api"));
        QCOMPARE(sent.front().headers.value("user-agent"), QByteArray("Android"));
    }
    if (method == "POST" || path.startsWith(kInventory))
        QCOMPARE(sent.front().headers.value("accept"), QByteArray("*/*"));
    if (path.endsWith(QLatin1String("SaveStoreItemWithInventory"))) {
        const auto sentBody = parsed(sent.front().body);
        // The defaults differ from the expected values, so a missing key fails instead of passing
        // by accident. The shop text "shop-x" is not a number and is sent as 0; an item without an
        // image sends an empty image name.
        QCOMPARE(sentBody.value("shop_id", -1), 0);
        QCOMPARE(sentBody.value("item_image", std::string("?")), std::string());
        QCOMPARE(sentBody.value("item_name", std::string()), std::string("Masala Dosa"));
    }
}

// The first row mixes usable groups with one that has no item_list and one that is plain text.
// Both are passed over without failing the call, and the ids stay in reply order, 9, 3, 12, rather
// than sorted. A "data" value that is an object gives an empty list.
void TestItemRepository::itemsList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::newRow("groups in order") << QByteArray(R"({"data":[
        {"cate_Name":"Starters","item_list":[{"item_Id":9,"item_Name":"Soup"},{"item_Id":3,"item_Name":"Salad"}]},
        {"cate_Name":"Empty"},
        "not a group",
        {"item_list":[{"item_Id":12,"item_Name":"Tea"}]}]})")
                                     << QList<qint64>{9, 3, 12};
    QTest::newRow("data not a list") << QByteArray(R"({"data":{"item_list":[]}})") << QList<qint64>{};
}

void TestItemRepository::itemsList()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<qint64>, ids);
    m_server->reply("GET", kMenu + "/GetItemDetailsByShopIdMasterWithSoldOUtNew", CannedReply::json(reply));
    const auto items = outcome(repository().getItems(QStringLiteral("1001")));
    QVERIFY(items);
    QList<qint64> got;
    for (const ManageItemModel &item : *items)
        got.append(item.itemId);
    QCOMPARE(got, ids);
}

// Cases where getItems() throws instead of returning an empty list. The first has a well-formed
// body, so status 500 alone must be enough; the last is valid JSON whose item name is an object
// rather than text.
void TestItemRepository::itemsListFailuresAreThrown_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::newRow("server error") << CannedReply::json(R"({"data":[]})", 500);
    QTest::newRow("not JSON") << CannedReply::json("<html>");
    QTest::newRow("not an object") << CannedReply::json("[]");
    QTest::newRow("name of the wrong kind") << CannedReply::json(R"({"data":[{"item_list":[{"item_Name":{}}]}]})");
}

// Set the reply before calling this. An empty result means the call succeeded, so the caller's
// QVERIFY on it fails when no exception was thrown.
std::optional<OperationFailure> TestItemRepository::failureOfGetItems()
{
    std::optional<OperationFailure> failure;
    const auto items = outcome(repository().getItems(QStringLiteral("1001")), &failure);
    if (items)
        return std::nullopt;
    return failure;
}

void TestItemRepository::itemsListFailuresAreThrown()
{
    QFETCH(CannedReply, reply);
    m_server->reply("GET", kMenu + "/GetItemDetailsByShopIdMasterWithSoldOUtNew", reply);
    const auto failure = failureOfGetItems();
    QVERIFY(failure);
    // Only the prefix is fixed; the rest depends on the cause and is printed if the check fails.
    QVERIFY2(failure->message().startsWith(QLatin1String("Failed to get items: ")), qPrintable(failure->message()));
}

void TestItemRepository::unitsReadLeniently()
{
    // The admin API's list arrives as JSON text; unnamed units are dropped.
    m_server->reply(
        "GET", kAdmin + "GetAllUnitsOfItem",
        CannedReply::json(R"({"data":"[{\"unit_name\":\"Kg\",\"unit_symbol\":\"kg\"},{\"unit_name\":\"\"}]"})"));
    // Here "data" is a string that has to be parsed a second time to reach the list. Of its two
    // units only "Kg" has a name, so one remains.
    const auto units = outcome(repository().getUnits());
    QVERIFY(units);
    QCOMPARE(units->size(), 1);
    QCOMPARE(units->front().unitName, QStringLiteral("Kg"));

    m_server->reply("GET", kInventory + "/GetInventoryUnitsList",
                    CannedReply::json(R"({"data":[{"unit_id":2,"unit_name":"Litre"},{"unit_name":"No id"}]})"));
    // This list is ordinary JSON, and the entry that must have gone is the one without a unit_id,
    // even though it has a name.
    const auto inventory = outcome(repository().getInventoryUnits());
    QVERIFY(inventory);
    QCOMPARE(inventory->size(), 1);
    QCOMPARE(inventory->front().unitId, std::optional<int>(2));

    m_server->reply("GET", kAdmin + "GetAllUnitsOfItem", CannedReply::json("oops", 500));
    // A failed unit request gives an empty list, not an exception, unlike getItems(). Comparing
    // with an optional that holds an empty list keeps the two apart, since a thrown failure would
    // make the optional itself empty.
    QCOMPARE(outcome(repository().getUnits()), std::optional<QList<ItemUnitModel>>(QList<ItemUnitModel>{}));
}

// Success needs a good status, a readable object, a truthy flag and a nonzero id. The id may be
// text in a map or a bare number, where 58.9 is cut to 58, and the flag may be true or 1. A
// message is trimmed, so "  Saved  " becomes "Saved". A refusal reports id 0 even if the reply
// names one, such as 5.
void TestItemRepository::saveReplies_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<qint64>("itemId");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    const QString failed = l10n::tr("managemenu_failed_to_add_item");
    QTest::newRow("id in a map as text") << CannedReply::json(R"({"success":true,"data":{"itemId":"57"}})")
                                         << qint64(57) << true << l10n::tr("managemenu_item_added_successfully");
    QTest::newRow("plain id, success 1, message")
        << CannedReply::json(R"({"success":1,"data":58.9,"message":"  Saved  "})") << qint64(58) << true
        << QStringLiteral("Saved");
    QTest::newRow("success without an id")
        << CannedReply::json(R"({"success":true,"data":0})") << qint64(0) << false << failed;
    QTest::newRow("refused with message")
        << CannedReply::json(R"({"success":false,"data":{"item_id":5},"message":"Name taken"})") << qint64(0) << false
        << QStringLiteral("Name taken");
    QTest::newRow("server error") << CannedReply::json(R"({"success":true,"data":5})", 500) << qint64(0) << false
                                  << failed;
    QTest::newRow("not JSON") << CannedReply::json("<html>") << qint64(0) << false << failed;
    QTest::newRow("not a map") << CannedReply::json("[5]") << qint64(0) << false << failed;
}

// Each bad reply must come back as a result with success false; the QVERIFY on the optional fails
// if saveItem() throws instead.
void TestItemRepository::saveReplies()
{
    QFETCH(CannedReply, reply);
    QFETCH(qint64, itemId);
    QFETCH(bool, success);
    QFETCH(QString, message);
    m_server->reply("POST", kInventory + "/SaveStoreItemWithInventory", reply);
    const auto result = outcome(repository().saveItem(newItem(), QStringLiteral("1001")));
    QVERIFY(result);
    QCOMPARE(result->itemId, itemId);
    QCOMPARE(result->success, success);
    QCOMPARE(result->message, message);
}

// Covers the edit replies, then a save with no server to answer. The first is reported inside the
// result and the second as a thrown failure, so callers have to handle both.
void TestItemRepository::saveAndEditFailures()
{
    m_server->reply("POST", kInventory + "/EditStoreItemWithInventory",
                    CannedReply::json(R"({"success":1,"message":""})"));
    auto edited = outcome(
        repository().editItem(newItem(), KeepItemImage{QStringLiteral("item_old.jpg")}, QStringLiteral("1001")));
    QVERIFY(edited);
    QVERIFY(edited->success);
    // An empty message in the reply is replaced by the translated default.
    QCOMPARE(edited->message, l10n::tr("managemenu_item_updated_successfully"));
    const auto sent = m_server->requestsTo(kInventory + "/EditStoreItemWithInventory");
    // Keeping the image sends the old file name back unchanged.
    QCOMPARE(parsed(sent.back().body).value("item_image", std::string()), std::string("item_old.jpg"));

    m_server->reply("POST", kInventory + "/EditStoreItemWithInventory", CannedReply::json("{}", 503));
    edited = outcome(repository().editItem(newItem(), RemoveItemImage{}, QStringLiteral("1001")));
    QVERIFY(edited);
    // Status 503 still counts as an answer, so the edit returns a result with success false and
    // does not throw.
    QVERIFY(!edited->success);
    QCOMPARE(edited->message, l10n::tr("managemenu_failed_to_update_item"));

    // A server that is off: the failure reaches the caller as a lost connection.
    ApiClient offline(menutest::settingsOn(FakeHttpServer::closedBaseUrl(), {ApiEndpoint::Main}));
    ManageItemRepository unreachable(offline);
    std::optional<OperationFailure> failure;
    // No answer arrives at all, so the call throws: the optional is empty and the failure carries
    // an API error that tells the caller why.
    QVERIFY(!outcome(unreachable.saveItem(newItem(), QStringLiteral("1001")), &failure));
    QVERIFY(failure && failure->apiError());
    QCOMPARE(failure->apiError()->kind, ApiErrorKind::NoConnection);
}

// The flag alone does not decide a delete. With "success" true, the text about orders gives a
// failure and an empty message gives a success; a reply without a message key counts as refused
// even with flag 1. Readable replies use fixed English texts, while a bad status or unreadable
// body uses the translated one.
void TestItemRepository::deleteReplies_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    const QString associated = QStringLiteral("You can't delete this item, this item is associated with orders.");
    QTest::newRow("associated with orders, success true") << CannedReply::json(
        R"({"success":true,"message":"You can't delete this item, this item is associated with orders."})")
                                                          << false << associated;
    QTest::newRow("empty message") << CannedReply::json(R"({"success":true,"message":""})") << true
                                   << QStringLiteral("Item deleted successfully");
    QTest::newRow("refused without message")
        << CannedReply::json(R"({"success":1})") << false << QStringLiteral("Failed to delete item");
    QTest::newRow("server error") << CannedReply::json(R"({"success":true})", 500) << false
                                  << l10n::tr("managemenu_failed_to_delete_item");
    QTest::newRow("not JSON") << CannedReply::json("<html>") << false << l10n::tr("managemenu_failed_to_delete_item");
}

void TestItemRepository::deleteReplies()
{
    QFETCH(CannedReply, reply);
    QFETCH(bool, success);
    QFETCH(QString, message);
    m_server->reply("GET", kMenu + "/DeleteStoreItem", reply);
    const auto result = outcome(repository().deleteItem(57, QStringLiteral("1001")));
    QVERIFY(result);
    QCOMPARE(result->success, success);
    QCOMPARE(result->message, message);
}

// Assigning is more forgiving than saving: with status 200, a reply without a flag, or one that is
// not even an object, counts as success. A message with visible text is passed on untouched,
// spaces included, whereas a blank one gives way to the default. Status 500 fails whatever the
// body holds.
void TestItemRepository::assignReplies_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::newRow("bare object") << CannedReply::json("{}") << true << QStringLiteral("Choice assigned successfully");
    QTest::newRow("not an object") << CannedReply::json("[]") << true << QStringLiteral("Choice assigned successfully");
    QTest::newRow("refused with message") << CannedReply::json(R"({"success":false,"message":" Limit too high "})")
                                          << false << QStringLiteral(" Limit too high ");
    QTest::newRow("blank message") << CannedReply::json(R"({"success":true,"message":"  "})") << true
                                   << QStringLiteral("Choice assigned successfully");
    QTest::newRow("server error") << CannedReply::json("{}", 500) << false
                                  << l10n::tr("managemenu_failed_to_assign_choice");
}

void TestItemRepository::assignReplies()
{
    QFETCH(CannedReply, reply);
    QFETCH(bool, success);
    QFETCH(QString, message);
    m_server->reply("POST", kMenu + "/AssignChoicesToItem", reply);
    const auto result = outcome(repository().assignChoiceToItem(9, false, 57, 1));
    QVERIFY(result);
    QCOMPARE(result->success, success);
    QCOMPARE(result->message, message);
}

// The switches succeed on a good status unless the body holds a flag that is false or 0. A body
// without a flag, or one that is not JSON, is taken as success; status 500 outweighs a true flag.
void TestItemRepository::switchesAnswerByStatus_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("taken");
    QTest::newRow("not json") << QByteArray("not json") << 200 << true;
    QTest::newRow("no flag") << QByteArray(R"({"message":"ok"})") << 200 << true;
    QTest::newRow("flag true") << QByteArray(R"({"success":true})") << 200 << true;
    // A refusal in the body is not taken for success.
    QTest::newRow("flag false") << QByteArray(R"({"success":false,"message":"No such item"})") << 200 << false;
    QTest::newRow("flag 0") << QByteArray(R"({"success":0})") << 200 << false;
    QTest::newRow("failing status") << QByteArray(R"({"success":true})") << 500 << false;
}

// Runs the same table through the item status and the sold-out call, so both must read replies by
// the same rule. Expecting an optional that holds a bool also demands that a refusal is returned,
// not thrown.
void TestItemRepository::switchesAnswerByStatus()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, taken);
    m_server->reply("GET", kMenu + "/ChangeStoreItemStatus", CannedReply::json(body, status));
    QCOMPARE(outcome(repository().updateItemStatus(57, 1)), std::optional<bool>(taken));
    m_server->reply("GET", "/api/TablorixWD/updateSoldOutItemOnly", CannedReply::json(body, status));
    QCOMPARE(outcome(repository().updateSoldOutStatus(1, 57, QStringLiteral("1001"))), std::optional<bool>(taken));
}

// Two calls in a row with the same arguments must still differ, so the name cannot rest on shop
// and item alone. Item id 0 is written as "new", and a negative shop id such as -3 as 0, which
// keeps a minus sign out of the name.
void TestItemRepository::imageNamesAreUniqueAndDigitsOnly()
{
    const QString first = ManageItemRepository::newImageName(1001, 0);
    const QString second = ManageItemRepository::newImageName(1001, 0);
    QVERIFY2(kImageName.match(first).hasMatch(), qPrintable(first));
    QVERIFY(first != second);
    QVERIFY(ManageItemRepository::newImageName(1001, 57).startsWith(QLatin1String("item1001_57_")));
    QVERIFY(ManageItemRepository::newImageName(-3, 57).startsWith(QLatin1String("item0_57_")));
}

void TestItemRepository::savedImageTravelsAsBase64()
{
    // The source is a .png, yet the name sent must end in .jpg: it is generated and does not
    // follow the chosen file. The 300 bytes become 400 base64 characters.
    const QString path = writeFile(m_dir, "dosa.png", 300);
    QVERIFY(!path.isEmpty());
    m_server->reply("POST", kInventory + "/SaveStoreItemWithInventory",
                    CannedReply::json(R"({"success":true,"data":{"item_id":60}})"));
    SaveItemInventoryRequest request = newItem();
    request.imagePath = path;
    // The same request is saved twice to show that the image name is made anew for each send, not
    // once per request or path.
    QVERIFY(outcome(repository().saveItem(request, QStringLiteral("1001"))));
    QVERIFY(outcome(repository().saveItem(request, QStringLiteral("1001"))));
    const auto sent = m_server->requestsTo(kInventory + "/SaveStoreItemWithInventory");
    QCOMPARE(sent.size(), 2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string base64 = file.readAll().toBase64().toStdString();
    QStringList names;
    for (const auto &one : sent) {
        const auto body = parsed(one.body);
        // The whole file must arrive unaltered under base64_image, with shop "1001" sent as the
        // number 1001.
        QCOMPARE(body.value("base64_image", std::string()), base64);
        QCOMPARE(body.value("shop_id", 0), 1001);
        names.append(QString::fromStdString(body.value("item_image", std::string())));
        QVERIFY2(kImageName.match(names.back()).hasMatch(), qPrintable(names.back()));
    }
    QVERIFY(names[0] != names[1]);
}

// The limit is inclusive: 3 MiB is 3 * 1024 * 1024 = 3145728 bytes, which is still sent, while
// 3145729 is refused.
void TestItemRepository::imageSizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("sent");
    QTest::newRow("exactly 3 MiB") << ManageItemRepository::kMaxImageBytes << true;
    QTest::newRow("one byte more") << ManageItemRepository::kMaxImageBytes + 1 << false;
}

// Save and edit take the image by different routes, imagePath in the request and ReplaceItemImage
// as an argument, so both are run against the same file and must apply the same limit.
void TestItemRepository::imageSizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, sent);
    const QString path = writeFile(m_dir, "big.jpg", size);
    QVERIFY(!path.isEmpty());
    m_server->reply("POST", kInventory + "/SaveStoreItemWithInventory",
                    CannedReply::json(R"({"success":true,"data":{"item_id":61}})"));
    m_server->reply("POST", kInventory + "/EditStoreItemWithInventory", CannedReply::json(R"({"success":true})"));
    SaveItemInventoryRequest request = newItem();
    request.imagePath = path;

    std::optional<OperationFailure> saveFailure;
    const auto saved = outcome(repository().saveItem(request, QStringLiteral("1001")), &saveFailure);
    std::optional<OperationFailure> editFailure;
    const auto edited =
        outcome(repository().editItem(newItem(), ReplaceItemImage{path}, QStringLiteral("1001")), &editFailure);
    // Looks at the log after both calls: an oversized image must not cause a request from either
    // of them.
    QCOMPARE(m_server->requests().isEmpty(), !sent);
    if (sent) {
        QVERIFY(saved && saved->success);
        QVERIFY(edited && edited->success);
        return;
    }
    const QString tooLarge = l10n::tr("managemenu_image_should_not_be_more_than_3MB");
    // An oversized image is thrown as an OperationFailure, in contrast to an unreadable file,
    // which comes back as a result.
    QVERIFY(saveFailure && editFailure);
    QCOMPARE(saveFailure->message(), tooLarge);
    QCOMPARE(editFailure->message(), tooLarge);
}

// The path points into the temporary directory, but no test creates that file. The save must
// return a result with success false and its own message, and nothing may reach the server.
void TestItemRepository::missingImageIsRefusedUnsent()
{
    SaveItemInventoryRequest request = newItem();
    request.imagePath = m_dir.filePath(QStringLiteral("gone.jpg"));
    const auto saved = outcome(repository().saveItem(request, QStringLiteral("1001")));
    QVERIFY(saved);
    QVERIFY(!saved->success);
    QCOMPARE(saved->message, l10n::tr("managemenu_could_not_read_the_selected_image"));
    QVERIFY(m_server->requests().isEmpty());
}

// Starts a QCoreApplication without any GUI, which provides the event loop that waitFor and the
// network calls need. The .moc include below it is required because the Q_OBJECT class is declared
// in a .cpp file.
QTEST_GUILESS_MAIN(TestItemRepository)
#include "tst_item_repository.moc"
