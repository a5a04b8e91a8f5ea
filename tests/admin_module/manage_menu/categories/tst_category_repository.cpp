// The category record and repository against a fake back end on 127.0.0.1:
// how loosely typed records read (and which values fail the whole list),
// the bodies written, each request's method, path, query, headers and body,
// and the replies read as failures, refusals or a taken name.
#include "admin_module/manage_menu/categories/model/manage_category_item_model.h"
#include "admin_module/manage_menu/categories/repository/manage_category_repository.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/repository_calls.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace managecategory;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using Json = nlohmann::ordered_json;

namespace {

// Each route scripted on the fake server, and each one looked up in its request log, is built from
// this prefix.
const QString kMenu = QStringLiteral("/api/MenuMaster");

// Text that does not parse gives a JSON null instead of ending the test, so the comparison that
// follows decides the result.
Json parsed(const QByteArray &text)
{
    return jsonutil::parse(text).value_or(Json());
}

// Runs a call to its end; an escaped OperationFailure comes back in `failure`.
template<typename T>
std::optional<T> outcome(QCoro::Task<T> task, std::optional<OperationFailure> *failure = nullptr)
{
    // The task and the error pointer come in as parameters, not captures. A coroutine copies its
    // parameters into its own frame, while captures stay in the lambda object and are only valid
    // as long as that lives.
    auto guarded = [](QCoro::Task<T> running, std::optional<OperationFailure> *error) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await std::move(running);
        } catch (const CategoryRefusal &e) {
            // Only the OperationFailure side of a refusal is kept here, so a caller of outcome()
            // can't tell a refusal from a plain failure. writeReplies() needs the difference and
            // notes it in a wrapper of its own before the exception gets this far.
            if (error)
                error->emplace(e);
            co_return std::nullopt;
        } catch (const OperationFailure &e) {
            if (error)
                error->emplace(e);
            co_return std::nullopt;
        }
    };
    // waitFor spins an event loop until the task ends, which lets the test read as straight code.
    // Exceptions other than the two caught above still leave through this call.
    return QCoro::waitFor(guarded(std::move(task), failure));
}

// Fills in only the name, image, description and, if given, the id. Shop, status, position, parent
// and children stay at their defaults, so a test that needs one sets it itself. The request bodies
// expected below rely on "pizza.jpg" and "Baked".
ManageCategoryItemModel named(const char *name, std::optional<qint64> id = std::nullopt)
{
    ManageCategoryItemModel category;
    category.id = id;
    category.cateName = QString::fromUtf8(name);
    category.cateImage = QStringLiteral("pizza.jpg");
    category.description = QStringLiteral("Baked");
    return category;
}

}   // namespace

using Call = std::function<QCoro::Task<>(ManageCategoryRepository &)>;
// A type has to be known to the meta-type system before it can be a column of a data table and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(testsupport::CannedReply)

class TestCategoryRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this before each data row, not just once per test function.
    void init()
    {
        // The add, sub-category and update rows of requests() share one path and each expects
        // exactly one request there. With the log kept between rows, the second of them would
        // count two.
        m_server->clearRequests();
        // writeReplies() looks at the first toast on show, so one left by an earlier row would be
        // taken for its own.
        CustomToast::closeAll();
    }
    // Runs the preference flush to its end while the temporary directory given to openPrefs()
    // still exists.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void recordValues_data();
    void recordValues();
    void childrenToAnyDepth();
    void equalityIgnoresShopPositionDescriptionAndParent();
    void bodies();
    void requests_data();
    void requests();
    void listReplies_data();
    void listReplies();
    void lostConnectionReachesTheCaller();
    void writeReplies_data();
    void writeReplies();
    void imageBody_data();
    void imageBody();

private:
    // Members are destroyed in reverse order, so the repository goes before the client it was
    // built on, the client before the server, and the directory last. Keep this order when adding
    // members.
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageCategoryRepository> m_repository;
};

// The order matters: the server has to be started before its base URL is handed to the client, and
// the repository is built on that client. If the start fails, QVERIFY leaves at once with the
// client and repository still null, and Qt Test then skips the test functions.
void TestCategoryRepository::initTestCase()
{
    menutest::hostToasts(m_window, QSize(800, 600));
    // This "1001" comes back as the shop_id in the "image link" row of requests(), where the call
    // itself passes no shop.
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->start());
    m_client = menutest::clientOn(m_server->baseUrl(), {ApiEndpoint::Main});
    m_repository = std::make_unique<ManageCategoryRepository>(*m_client);
}

// In the rows that fail, the status and shopId columns are only fillers, because recordValues()
// returns before comparing them.
void TestCategoryRepository::recordValues_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<qint64>("status");   // -1: no value
    QTest::addColumn<QString>("shopId");

    // shop_id is accepted as a number and read as text, so 1001 becomes "1001". Other text fields
    // are stricter: a number for cate_name fails the record, as a later row shows.
    QTest::newRow("numbers") << QByteArray(R"({"status":1,"shop_id":1001})") << false << qint64(1) << "1001";
    QTest::newRow("status as text") << QByteArray(R"({"status":"1","shop_id":"7"})") << false << qint64(1) << "7";
    // Text that can't be read as a number counts as no value and the record still loads, whereas a
    // real number with a fraction, such as 1.5, fails it.
    QTest::newRow("status text that is no number")
        << QByteArray(R"({"status":"on"})") << false << qint64(-1) << QString();
    // A real is accepted when it has no fraction: 0.0 reads as 0.
    QTest::newRow("whole real") << QByteArray(R"({"status":0.0})") << false << qint64(0) << QString();
    QTest::newRow("fraction fails") << QByteArray(R"({"status":1.5})") << true << qint64(-1) << QString();
    // This row and the next use item_count and id, so the strict reading of numbers is tested on
    // more than the status field.
    QTest::newRow("flag fails") << QByteArray(R"({"item_count":true})") << true << qint64(-1) << QString();
    QTest::newRow("map fails") << QByteArray(R"({"id":{}})") << true << qint64(-1) << QString();
    QTest::newRow("name as number fails") << QByteArray(R"({"cate_name":12})") << true << qint64(-1) << QString();
    QTest::newRow("image as list fails") << QByteArray(R"({"cate_image":[]})") << true << qint64(-1) << QString();
}

void TestCategoryRepository::recordValues()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(qint64, status);
    QFETCH(QString, shopId);
    if (fails) {
        // The exception type is part of the check: any other exception, or none, fails the row.
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, ManageCategoryItemModel::fromJson(parsed(json)));
        return;
    }
    const ManageCategoryItemModel category = ManageCategoryItemModel::fromJson(parsed(json));
    // -1 stands for an absent status, which keeps "no value" apart from a real 0.
    QCOMPARE(category.status.value_or(-1), status);
    QCOMPARE(category.shopId.value_or(QString()), shopId);
}

void TestCategoryRepository::childrenToAnyDepth()
{
    // The tree read here is 1 with children 2 and 5, and 2 with children 3 and 4. A children value
    // that is text or null gives an empty list and not a failure, unlike a wrongly typed name or
    // image.
    const auto category = ManageCategoryItemModel::fromJson(parsed(R"({"id":1,"children":[
        {"id":2,"children":[{"id":3,"children":"none"},{"id":4}]},{"id":5,"children":null}]})"));
    QCOMPARE(category.children.size(), 2);
    QCOMPARE(category.children[0].children.size(), 2);
    // The id is optional, and an empty optional never equals a plain number, so this also proves
    // that the id was read.
    QCOMPARE(category.children[0].children[0].id, 3);
    QVERIFY(category.children[0].children[0].children.isEmpty());
    QCOMPARE(category.children[0].children[1].id, 4);
    QVERIFY(category.children[1].children.isEmpty());
    // A bad value deep down fails the whole record.
    QVERIFY_THROWS_EXCEPTION(textform::MapFormError, ManageCategoryItemModel::fromJson(parsed(
                                                         R"({"id":1,"children":[{"children":[{"status":2.5}]}]})")));
}

void TestCategoryRepository::equalityIgnoresShopPositionDescriptionAndParent()
{
    // The copy starts out equal, and each field then changed on b is one that equality must
    // ignore. Adding a field to the comparison or to the hash means revisiting this list.
    ManageCategoryItemModel a = named("Pizza", 4);
    ManageCategoryItemModel b = a;
    b.shopId = QStringLiteral("9");
    b.catePosition = 3;
    b.description = QStringLiteral("Other");
    b.parentId = 2;
    QCOMPARE(a, b);
    // Equal records must hash alike, or a hash container could hold two records that compare
    // equal. A field left out of equality therefore has to be left out of the hash too.
    QCOMPARE(qHash(a), qHash(b));
    // From here the children are the only difference that equality can see, so they must count.
    // The next check does the same for the name.
    b.children.append(named("Thin", 5));
    QVERIFY(!(a == b));
    QVERIFY(!(a == a.copyWith(QStringLiteral("Pasta"))));
}

void TestCategoryRepository::bodies()
{
    // The record has an id, a parent and no description, so each body shows what it leaves out:
    // the top-level body drops id and parent_id, the sub-category body drops id, and the update
    // body drops parent_id. The missing description is sent as null and its key is kept.
    ManageCategoryItemModel category = named("Pizza", 4);
    category.parentId = 2;
    category.description.reset();
    // The dumped text is compared, so the order of the keys is checked along with their values.
    // The shop comes from the argument, as the record's own shopId is not set.
    QCOMPARE(jsonutil::dump(category.toJsonMainCategory(QStringLiteral("77"))),
             QString::fromUtf8(R"({"shop_id":"77","cate_name":"Pizza","cate_image":"pizza.jpg","description":null})"));
    QCOMPARE(jsonutil::dump(category.toJsonSubCategory(QStringLiteral("77"))),
             QString::fromUtf8(R"({"shop_id":"77","cate_name":"Pizza","cate_image":"pizza.jpg","description":null,)"
                               R"("parent_id":2})"));
    QCOMPARE(jsonutil::dump(category.toJsonUpdateCategory(QStringLiteral("77"))),
             QString::fromUtf8(
                 R"({"id":4,"shop_id":"77","cate_name":"Pizza","cate_image":"pizza.jpg","description":null})"));
    category.children.append(named("Thin", 5));
    const Json full = category.toJson(QStringLiteral("77"));
    // All ten keys are written even though the description was reset and fields such as status
    // were never set.
    QCOMPARE(full.size(), std::size_t(10));
    // The shop passed to the parent is handed down to its children, and a child without children
    // of its own writes an empty list.
    QVERIFY(full["children"][0]["shop_id"] == Json("77"));
    QVERIFY(full["children"][0]["children"] == Json::array());
}

void TestCategoryRepository::requests_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    // Holding each call as a std::function lets methods with different parameters and results go
    // through one test body.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");   // expected JSON, compared as parsed
    QTest::addColumn<QByteArray>("reply");

    // The add call needs an integer in data to succeed, so this reply carries one and can serve
    // the other writes as well.
    const QByteArray ok = R"({"success":true,"message":"ok","data":12})";
    // The shop text holds "&" and "=". Unescaped, "12&x=1" would reach the server as shop 12 plus
    // a second parameter x.
    QTest::newRow("list, shop text escaped")
        << QByteArray("GET") << kMenu + "/GetCategoryShopWiseSubcategories"
        << repocall::sends(&ManageCategoryRepository::getCategories, QStringLiteral("12&x=1")) << "ShopId=12%26x%3D1"
        << QByteArray() << QByteArray(R"({"data":[]})");
    QTest::newRow("add top level")
        << QByteArray("POST") << kMenu + "/AddStoreCategoryWithSubCategory"
        << repocall::sends(&ManageCategoryRepository::addCategory, named("Pizza"), false, QStringLiteral("77"))
        << QString()
        << QByteArray(R"({"shop_id":"77","cate_name":"Pizza","cate_image":"pizza.jpg","description":"Baked"})") << ok;
    // The parent id has to be set on the record first, so this row spells out its coroutine. The
    // record is a local of that coroutine and stays alive until the call has finished.
    QTest::newRow("add sub-category")
        << QByteArray("POST") << kMenu + "/AddStoreCategoryWithSubCategory"
        << Call([](ManageCategoryRepository &r) -> QCoro::Task<> {
               ManageCategoryItemModel category = named("Thin");
               category.parentId = 4;
               auto running = r.addCategory(category, true, QStringLiteral("77"));
               co_await std::move(running);
           })
        << QString()
        << QByteArray(
               R"({"shop_id":"77","cate_name":"Thin","cate_image":"pizza.jpg","description":"Baked","parent_id":4})")
        << ok;
    // Update posts to the same path as add; the id in the body is what sets the two apart.
    QTest::newRow("update")
        << QByteArray("POST") << kMenu + "/AddStoreCategoryWithSubCategory"
        << repocall::sends(&ManageCategoryRepository::updateCategory, named("Pizza", 4), QStringLiteral("77"))
        << QString()
        << QByteArray(R"({"id":4,"shop_id":"77","cate_name":"Pizza","cate_image":"pizza.jpg","description":"Baked"})")
        << ok;
    QTest::newRow("delete") << QByteArray("GET") << kMenu + "/DeleteCategory"
                            << repocall::sends(&ManageCategoryRepository::deleteCategory, 42) << "CateID=42"
                            << QByteArray() << ok;
    // The id is spelled cate_id here but CateID for delete. The reply "done" is not JSON, and the
    // call must still complete.
    QTest::newRow("status") << QByteArray("GET") << kMenu + "/ChangeStoreCategoryStatus"
                            << repocall::sends(&ManageCategoryRepository::updateStatusOfCategory, QStringLiteral("42"),
                                               QStringLiteral("0"))
                            << "cate_id=42&status=0" << QByteArray() << QByteArray("done");
    // A link goes out unchanged in base64Image, while a local path is replaced by the file's
    // content, as imageBody() shows.
    QTest::newRow("image link") << QByteArray("POST") << kMenu + "/CategoryImageUpload"
                                << repocall::sends(&ManageCategoryRepository::uploadCategoryImage, QStringLiteral("42"),
                                                   QStringLiteral("https://cdn/x.jpg"))
                                << QString()
                                << QByteArray(R"({"base64Image":"https://cdn/x.jpg","shop_id":"1001","id":"42"})")
                                << ok;
}

void TestCategoryRepository::requests()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(Call, call);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, reply);
    // The reply has to be in place before the call is made, since a QCoro task starts running as
    // soon as it is created.
    m_server->reply(method, path, CannedReply::json(reply));
    std::optional<OperationFailure> failure;
    // outcome() wraps its result in std::optional, which can't hold void, so the call is turned
    // into a task that yields true. The function object is taken by value to keep it in this
    // coroutine's frame: a lambda coroutine reads its captures from that object while it runs.
    auto run = [](Call running, ManageCategoryRepository &r) -> QCoro::Task<bool> {
        auto calling = running(r);
        co_await std::move(calling);
        co_return true;
    };
    QVERIFY(outcome(run(call, *m_repository), &failure));
    const auto sent = m_server->requestsTo(path);
    // Exactly one request also rules out a silent retry or a follow-up call to the same path.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.front().method, method);
    // The encoded form is compared so that escapes such as %26 are part of the check.
    QCOMPARE(sent.front().query.toString(QUrl::FullyEncoded), query);
    if (method == "POST") {
        // Parsing and dumping both sides removes differences in spacing, but ordered_json keeps
        // the key order, so that still has to match.
        QCOMPARE(jsonutil::dump(parsed(sent.front().body)), jsonutil::dump(parsed(body)));
        QCOMPARE(sent.front().headers.value("accept"), QByteArray("*/*"));
        QCOMPARE(sent.front().headers.value("connection"), QByteArray("keep-alive"));
        // Only the start is compared, which leaves room for a charset after the media type.
        QVERIFY(sent.front().headers.value("content-type").startsWith("application/json"));
    }
}

void TestCategoryRepository::listReplies_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<int>("count");   // -1: fails

    QTest::newRow("two, in the server's order")
        << CannedReply::json(R"({"data":[{"id":3,"cate_name":"B"},{"id":9,"cate_name":"A"}]})") << 2;
    // A reply without data, with null or with an empty list all mean "no categories" and must not
    // be reported as an error.
    QTest::newRow("data missing") << CannedReply::json(R"({"success":true})") << 0;
    QTest::newRow("data null") << CannedReply::json(R"({"data":null})") << 0;
    QTest::newRow("data empty") << CannedReply::json(R"({"data":[]})") << 0;
    // The body would be a valid empty list, so it is the HTTP status alone that makes this fail.
    QTest::newRow("status 500") << CannedReply::json(R"({"data":[]})", 500) << -1;
    QTest::newRow("not JSON") << CannedReply::json("<html>") << -1;
    // The first record is good, yet the 1.5 in the second one loses the whole list; no partial
    // list is returned.
    QTest::newRow("bad record") << CannedReply::json(R"({"data":[{"id":1},{"status":1.5}]})") << -1;
    QTest::newRow("element not a map") << CannedReply::json(R"({"data":[7]})") << -1;
}

void TestCategoryRepository::listReplies()
{
    QFETCH(CannedReply, reply);
    QFETCH(int, count);
    m_server->reply("GET", kMenu + "/GetCategoryShopWiseSubcategories", reply);
    std::optional<OperationFailure> failure;
    const auto list = outcome(m_repository->getCategories(QStringLiteral("1001")), &failure);
    if (count < 0) {
        QVERIFY(!list);
        QVERIFY(failure);
        // Whatever the cause, be it HTTP status, unreadable text or a bad record, the message
        // starts the same way.
        QVERIFY2(failure->message().startsWith(QLatin1String("Failed to get categories: ")),
                 qPrintable(failure->message()));
        return;
    }
    QVERIFY(list);
    QCOMPARE(list->size(), count);
    // Sorting by name would put "A", id 9, first. Finding id 3 there shows that the reply's order
    // was kept.
    if (count == 2)
        QCOMPARE(list->at(0).id, 3);
}

void TestCategoryRepository::lostConnectionReachesTheCaller()
{
    // A client and repository of its own, aimed at a closed address, leave the shared ones usable
    // for the tests that follow.
    ApiClient offline(menutest::settingsOn(FakeHttpServer::closedBaseUrl(), {ApiEndpoint::Main}));
    ManageCategoryRepository repository(offline);
    std::optional<OperationFailure> failure;
    QVERIFY(!outcome(repository.getCategories(QStringLiteral("1")), &failure));
    QVERIFY(failure && failure->apiError());
    // The kind of network error must survive the wrapping into OperationFailure, so that a caller
    // can tell a lost connection from other failures.
    QCOMPARE(failure->apiError()->kind, ApiErrorKind::NoConnection);
    // The other calls fail with their own text.
    QVERIFY(!outcome(repository.deleteCategory(3), &failure));
    // outcome() replaces the failure stored by the earlier call, so this text belongs to the
    // delete.
    QVERIFY(failure->message().startsWith(QLatin1String("Failed to delete category: ")));
}

// What each write makes of a reply: its value, a failure (its text's start),
// a refusal with the server's words, or the taken-name toast.
void TestCategoryRepository::writeReplies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<qint64>("value");   // add: the id; others: 1 true, 0 false
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("takenToast");

    // The streamed values must follow the order of the columns above. The defaults describe a
    // plain success: no failure text, no refusal, no toast.
    const auto row = [](const char *name, const char *operation, CannedReply reply, qint64 value,
                        const char *failure = "", bool refused = false, bool taken = false) {
        QTest::newRow(name) << QString::fromLatin1(operation) << reply << value << QString::fromLatin1(failure)
                            << refused << taken;
    };
    row("add gives the id", "add", CannedReply::json(R"({"success":true,"data":57})"), 57);
    // The phrase is found inside a longer sentence and in mixed case. A taken name is not an
    // exception: the call returns 0, or false for update, and shows the toast.
    row("add, name taken in any case", "add",
        CannedReply::json(R"({"success":false,"message":"Sorry, CATEGORY Already Available here","data":0})"), 0, "",
        false, true);
    // 57 is accepted as the new id but the text "57" is not, even with success true. This is
    // stricter than the reading of numbers in a record.
    row("add without an integer id", "add", CannedReply::json(R"({"success":true,"data":"57"})"), 0,
        "Failed to add category: ");
    row("add refused", "add", CannedReply::json(R"({"success":false,"message":"Shop closed"})"), 0, "", true);
    row("add status 500", "add", CannedReply::json("{}", 500), 0, "Failed to add category: ");
    row("update", "update", CannedReply::json(R"({"success":true})"), 1);
    // A reply without a success key counts as accepted; only a success value that reads as false
    // refuses.
    row("update, no message", "update", CannedReply::json(R"({"data":1})"), 1);
    // The message alone is enough for the taken name, with no success key present.
    row("update, name taken", "update", CannedReply::json(R"({"message":"category already available"})"), 0, "", false,
        true);
    // The text "false" refuses just as the flag does, and so does the number 0 in a status row
    // below.
    row("update refused", "update", CannedReply::json(R"({"success":"false","message":"No"})"), 0, "", true);
    row("update not JSON", "update", CannedReply::json("oops"), 0, "Failed to update category: ");
    // Delete accepts a body that is not JSON, while the update row above fails on one.
    row("delete, body not JSON", "delete", CannedReply::json("deleted"), 1);
    row("delete refused", "delete", CannedReply::json(R"({"success":false,"message":"Has items"})"), 0, "", true);
    row("delete status 404", "delete", CannedReply::json("", 404), 0, "Failed to delete category: ");
    row("status ok", "status", CannedReply::json(R"({"success":true})"), 1);
    row("status refused by 0", "status", CannedReply::json(R"({"success":0})"), 0, "", true);
    row("status 500", "status", CannedReply::json("{}", 500), 0, "Failed to update status of category: ");
    row("image refused", "image", CannedReply::json(R"({"success":false,"message":"Too big"})"), 0, "", true);
    row("image 500", "image", CannedReply::json("{}", 500), 0, "Failed to upload category image: ");
}

void TestCategoryRepository::writeReplies()
{
    QFETCH(QString, operation);
    QFETCH(CannedReply, reply);
    QFETCH(qint64, value);
    QFETCH(QString, failure);
    QFETCH(bool, refused);
    QFETCH(bool, takenToast);
    std::optional<OperationFailure> error;
    std::optional<qint64> result;
    bool isRefusal = false;
    // Generic because the calls return different types. Each result is converted to qint64, so
    // true becomes 1 and false 0 and one column can hold them all.
    auto capture = [&](auto task) {
        auto guarded = [](decltype(task) running, bool *refusal) -> QCoro::Task<qint64> {
            try {
                co_return qint64(co_await std::move(running));
            } catch (const CategoryRefusal &) {
                *refusal = true;
                // Thrown on so that outcome() still stores the error and returns no value; this
                // layer only notes that it was a refusal.
                throw;
            }
        };
        result = outcome(guarded(std::move(task), &isRefusal), &error);
    };
    const QString link = QStringLiteral("https://cdn/x.jpg");
    if (operation == QLatin1String("add")) {
        m_server->reply("POST", kMenu + "/AddStoreCategoryWithSubCategory", reply);
        capture(m_repository->addCategory(named("Pizza"), false, QStringLiteral("1")));
    } else if (operation == QLatin1String("update")) {
        m_server->reply("POST", kMenu + "/AddStoreCategoryWithSubCategory", reply);
        capture(m_repository->updateCategory(named("Pizza", 4), QStringLiteral("1")));
    } else if (operation == QLatin1String("delete")) {
        m_server->reply("GET", kMenu + "/DeleteCategory", reply);
        capture(m_repository->deleteCategory(4));
    } else if (operation == QLatin1String("status")) {
        m_server->reply("GET", kMenu + "/ChangeStoreCategoryStatus", reply);
        capture(m_repository->updateStatusOfCategory(QStringLiteral("4"), QStringLiteral("1")));
    } else {
        m_server->reply("POST", kMenu + "/CategoryImageUpload", reply);
        capture(m_repository->uploadCategoryImage(QStringLiteral("4"), link));
    }
    // Checked for every row, so a refusal reported as a plain failure, or the other way round, is
    // caught even where the text would match.
    QCOMPARE(isRefusal, refused);
    if (!failure.isEmpty() || refused) {
        QVERIFY(!result);
        QVERIFY(error);
        if (!failure.isEmpty())
            QVERIFY2(error->message().startsWith(failure), qPrintable(error->message()));
    } else {
        // A taken name ends up here too: the result is present and equals 0, with no error stored.
        QVERIFY2(result, error ? qPrintable(error->message()) : "no value");
        QCOMPARE(*result, value);
    }
    // The list is tested for being empty before first() is called. Rows that expect no toast go
    // through the same check, so an unwanted taken-name toast fails them.
    const bool toastShown =
        !CustomToast::shown().isEmpty()
        && CustomToast::shown().first().message == QLatin1String("managemenu_category_already_available");
    QCOMPARE(toastShown, takenToast);
}

void TestCategoryRepository::imageBody_data()
{
    QTest::addColumn<QString>("image");     // "<file>": a small local file
    QTest::addColumn<QByteArray>("sent");   // the expected base64Image as JSON

    // With no readable file the upload is still sent, with null as the image, and the call
    // succeeds.
    QTest::newRow("empty path sends null") << QString() << QByteArray("null");
    QTest::newRow("missing file sends null") << QStringLiteral("/no/such/file.jpg") << QByteArray("null");
    // The file holds the bytes 00 01 02 ff. The first three encode to "AAEC" and the last one,
    // padded, to "/w==".
    QTest::newRow("local file as base64") << QStringLiteral("<file>") << QByteArray(R"("AAEC/w==")");
}

void TestCategoryRepository::imageBody()
{
    QFETCH(QString, image);
    QFETCH(QByteArray, sent);
    if (image == QLatin1String("<file>")) {
        image = m_dir.filePath(QStringLiteral("photo.jpg"));
        // The file object lives only in this block; its destructor closes the file and so writes
        // out the bytes before the upload reads them.
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the first byte is zero; measured as a C string, the data
        // would be empty.
        file.write(QByteArray("\x00\x01\x02\xff", 4));
    }
    m_server->reply("POST", kMenu + "/CategoryImageUpload", CannedReply::json(R"({"success":true})"));
    QCOMPARE(outcome(m_repository->uploadCategoryImage(QStringLiteral("9"), image)), std::optional<bool>(true));
    const auto requests = m_server->requestsTo(kMenu + "/CategoryImageUpload");
    QCOMPARE(requests.size(), 1);
    const Json body = parsed(requests.front().body);
    // Both sides are dumped, so null and text go through the same comparison.
    QCOMPARE(jsonutil::dump(body["base64Image"]), jsonutil::dump(parsed(sent)));
    QVERIFY(body["id"] == Json("9"));
}

// QTEST_MAIN creates the application object before the test object, which the QWidget member
// needs.
QTEST_MAIN(TestCategoryRepository)
#include "tst_category_repository.moc"
