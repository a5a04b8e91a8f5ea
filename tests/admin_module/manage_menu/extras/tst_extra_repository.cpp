// The extra records and repository against a fake back end on 127.0.0.1:
// how loosely typed records read, the bodies written, each request's method,
// path, query and body, and which replies are failures or refusals.
#include "admin_module/manage_menu/extras/model/manage_extra_models.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "shared/operation/run_operation.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <functional>

using namespace manageextra;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Ends without a slash, so the suffixes joined to it bring their own, as in kMenu +
// "/AddExtraCategory".
const QString kMenu = QStringLiteral("/api/MenuMaster");

// Text that does not parse gives a default Json instead of stopping the test. The layout of the
// text is lost on the way, so raw strings broken over several lines can stand for compact bodies.
Json parsed(const QByteArray &text)
{
    return jsonutil::parse(text).value_or(Json());
}

// Comparing text rather than Json values makes a failed QCOMPARE print both bodies, and it also
// pins how numbers are written: "12.0" is not "12".
QString dumped(const Json &json)
{
    return jsonutil::dump(json);
}

// A sized extra with two different size rows: Small has a stored row id, 71, while Large leaves
// its row id unset and is written as "0". The flat price is 0 because the prices sit in the sizes.
ManageExtraItemModel cheese()
{
    ManageExtraItemModel item;
    item.ingredientId = 1101;
    item.ingredientName = QStringLiteral("Cheese");
    item.isSize = 1;
    item.isVeg = 1;
    item.status = 1;
    item.price = 0;
    ManageExtraItemSizeModel small;
    small.itemIngredientSizeId = 71;
    small.sizeId = 1;
    small.sizeName = QStringLiteral("Small");
    small.price = 1;
    ManageExtraItemSizeModel large;
    large.sizeId = 3;
    large.sizeName = QStringLiteral("Large");
    large.price = 2.5;
    item.sizes = {small, large};
    return item;
}

}   // namespace

// A call of the repository whose result is written as text.
using Call = std::function<QCoro::Task<QString>(ManageExtraRepository &)>;
// QtTest keeps the values of a data table by their meta type, so a type used in addColumn and
// QFETCH is declared here. The macro specialises a Qt template and has to stand at global scope,
// which is why the unnamed namespace closes above it and opens again below.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(testsupport::CannedReply)

namespace {

// Puts the outcome and its message into one string, so that a single comparison checks both: an
// accepted "Deleted" reads "ok:Deleted", a refused one "no:Deleted".
QString shown(const ExtraWriteResult &result)
{
    return (result.success ? QStringLiteral("ok:") : QStringLiteral("no:")) + result.message;
}

// Adapts a repository call that yields an ExtraWriteResult to the common Call type, so writes,
// switches and the list load can share one column in requests_data().
Call write(std::function<QCoro::Task<ExtraWriteResult>(ManageExtraRepository &)> start)
{
    // The captured start lives in the lambda object and not in the coroutine's frame, so the Call
    // has to outlive the task it returned. requests() keeps it in a local until waitFor comes
    // back.
    return [start](ManageExtraRepository &r) -> QCoro::Task<QString> {
        auto running = start(r);
        const ExtraWriteResult result = co_await std::move(running);
        co_return shown(result);
    };
}

// The counterpart of write() for the switches, which yield a plain bool and carry no message.
Call flag(std::function<QCoro::Task<bool>(ManageExtraRepository &)> start)
{
    return [start](ManageExtraRepository &r) -> QCoro::Task<QString> {
        auto running = start(r);
        const bool result = co_await std::move(running);
        co_return result ? QStringLiteral("true") : QStringLiteral("false");
    };
}

}   // namespace

// One server, client and repository serve all the tests. A test sets the canned reply for a path,
// runs a repository call to its end with QCoro::waitFor, and then looks at the result or at the
// request the server recorded.
class TestExtraRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs this before each test and each data row. Several rows of requests() share a
    // path, such as /AddExtraCategory, and the check for exactly one request would count those of
    // earlier rows without it.
    void init() { m_server->clearRequests(); }

    void recordValues_data();
    void recordValues();
    void equalityLeavesOutTheSizeStatus();
    void bodies();
    void requests_data();
    void requests();
    void listReplies_data();
    void listReplies();
    void writeReplies_data();
    void writeReplies();
    void switchReplies_data();
    void switchReplies();
    void offlineNeverThrowsFromWrites();

private:
    // Members are destroyed in reverse order, so the repository goes before the client it was
    // built on, and the client before the server it talks to. Keep this order when adding members.
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageExtraRepository> m_repository;
};

// The server has to be listening before its base URL is taken for the client. If the start fails,
// QVERIFY leaves here with no repository built, and QtTest then skips the test functions.
void TestExtraRepository::initTestCase()
{
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->start());
    m_client = menutest::clientOn(m_server->baseUrl());
    m_repository = std::make_unique<ManageExtraRepository>(*m_client);
}

// One extra read from a map: "field=value" of what it became.
void TestExtraRepository::recordValues_data()
{
    // The expected text names eight fields, with the sizes last as id:name:price, joined by
    // commas. Fields absent from the JSON show their defaults, so a row also proves that its input
    // touched nothing else.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("read");

    // Vegetarian and status default to 1, the other numbers to 0, so a sparse record reads as an
    // available vegetarian extra.
    QTest::newRow("defaults") << QByteArray("{}") << "id=0 name= size=0 veg=1 status=1 price=0 sold=0 sizes=";
    QTest::newRow("numbers as text") << QByteArray(
        R"({"ingredient_id":"15","is_veg":"0","price":"12.50","sold_out_flag":"1"})")
                                     << "id=15 name= size=0 veg=0 status=1 price=12.5 sold=1 sizes=";
    // A real number loses its fraction, 15.9 becoming 15 and not 16. The same fraction sent as
    // text is treated differently, as the next row shows.
    QTest::newRow("real id cut toward zero, name trimmed")
        << QByteArray(R"({"ingredient_id":15.9,"ingredient_name":"  Olives "})")
        << "id=15 name=Olives size=0 veg=1 status=1 price=0 sold=0 sizes=";
    // "12.5" is no whole number, so as an id it gives 0 instead of 12. The null, the word "on" and
    // "abc" likewise fall back to the default of their own field: 1, 1 and 0.
    QTest::newRow("unreadable text gives the default")
        << QByteArray(R"({"ingredient_id":"12.5","status":"on","is_veg":null,"price":"abc"})")
        << "id=0 name= size=0 veg=1 status=1 price=0 sold=0 sizes=";
    QTest::newRow("number as name") << QByteArray(R"({"ingredient_name":12})")
                                    << "id=0 name=12 size=0 veg=1 status=1 price=0 sold=0 sizes=";
    // Of four entries one is left: the first has size id 0, the third is a bare 7 and the last has
    // no size id. The blanks around " Medium " stay, although an extra's own name is trimmed.
    QTest::newRow("size rows: without a size id dropped, name kept as sent")
        << QByteArray(R"({"is_size":1,"extraCategoryOptionSizeList":[{"size_id":0,"price":1},
             {"size_id":"2","size_name":" Medium ","price":"1.5"},7,{"price":3}]})")
        << "id=0 name= size=1 veg=1 status=1 price=0 sold=0 sizes=2: Medium :1.5";
    // A map in place of the list reads as no sizes, without an error and without taking the map
    // for a single row.
    QTest::newRow("size list not a list") << QByteArray(R"({"extraCategoryOptionSizeList":{"size_id":2}})")
                                          << "id=0 name= size=0 veg=1 status=1 price=0 sold=0 sizes=";
}

void TestExtraRepository::recordValues()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, read);
    const ManageExtraItemModel item = ManageExtraItemModel::fromJson(parsed(json));
    QStringList sizes;
    for (const ManageExtraItemSizeModel &size : item.sizes)
        sizes << QStringLiteral("%1:%2:%3").arg(size.sizeId).arg(size.sizeName).arg(size.price);
    // Chained arg() calls fill the lowest-numbered marker still left, so the values have to come
    // in the order of the markers.
    QCOMPARE(QStringLiteral("id=%1 name=%2 size=%3 veg=%4 status=%5 price=%6 sold=%7 sizes=%8")
                 .arg(item.ingredientId)
                 .arg(item.ingredientName)
                 .arg(item.isSize)
                 .arg(item.isVeg)
                 .arg(item.status)
                 .arg(item.price)
                 .arg(item.soldOutFlag)
                 .arg(sizes.join(QLatin1Char(','))),
             read);
}

// Checks what makes two records equal. Equal records must also hash alike, or a hashed container
// could hold both, so the hash is checked along with the comparison. A size's price does count: 1
// against 1.25 makes the records differ.
void TestExtraRepository::equalityLeavesOutTheSizeStatus()
{
    ManageExtraItemModel a = cheese();
    ManageExtraItemModel b = a;
    b.sizes[0].status = 0;
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    b.sizes[0].price = 1.25;
    QVERIFY(!(a == b));
    // The arguments are the sold-out flag and then the status, and nullopt keeps the present
    // value. This copy differs in the flag alone, which is enough to make it unequal.
    QVERIFY(!(a == a.copyWith(1, std::nullopt)));
    QCOMPARE(a.copyWith(1, 0).soldOutFlag, 1);
    QCOMPARE(a.copyWith(1, 0).status, 0);
    ManageExtraCategoryModel category;
    category.customCatId = 4;
    category.items = {a};
    // An empty list is a value and replaces the items, while nullopt in the next line keeps them.
    // Treating the two alike would make it impossible to empty a category through copyWith.
    QVERIFY(!(category == category.copyWith(QList<ManageExtraItemModel>{})));
    QCOMPARE(category.copyWith(std::nullopt, 0).items.size(), 1);
}

// Pins the exact text of the written bodies, including the names and order of the keys and which
// numbers travel as text.
void TestExtraRepository::bodies()
{
    ManageExtraCategoryModel category;
    category.customCatId = 7;
    category.customCatName = QStringLiteral("Dips");
    QCOMPARE(dumped(category.toJson(QStringLiteral("77"))),
             QStringLiteral(R"({"shop_id":"77","custom_cat_name":"Dips"})"));
    // The second argument adds custom_cat_id. Without it the body has no id at all, not an id of
    // 0.
    QCOMPARE(dumped(category.toJson(QStringLiteral("77"), true)),
             QStringLiteral(R"({"custom_cat_id":"7","shop_id":"77","custom_cat_name":"Dips"})"));

    ManageExtraItemModel flat;
    flat.ingredientName = QStringLiteral("Salsa");
    flat.isVeg = 0;
    flat.price = 12;
    // An extra with one flat price still sends ItemSizeList, as an empty list. Its price of 12 is
    // written as the text "12.0", with the decimal kept.
    QCOMPARE(dumped(flat.toAddJson(4, QStringLiteral("77"))),
             QStringLiteral(R"({"ingredient_id":"0","shop_id":"77","ingredient_name":"Salsa",)"
                            R"("ingredient_category_id":"4","is_size_available":"0","is_veg":"0","status":"1",)"
                            R"("price":"12.0","ItemSizeList":[]})"));
    const ManageExtraItemModel sized = cheese();
    // An add sends ingredient_id "0" even though the record carries 1101, and it leaves out the
    // row id 71 of Small. A size row is just Size_ID and price here.
    QCOMPARE(dumped(sized.toAddJson(4, QStringLiteral("77"))),
             QStringLiteral(R"({"ingredient_id":"0","shop_id":"77","ingredient_name":"Cheese",)"
                            R"("ingredient_category_id":"4","is_size_available":"1","is_veg":"1","status":"1",)"
                            R"("price":"0.0","ItemSizeList":[{"Size_ID":"1","price":"1.0"},)"
                            R"({"Size_ID":"3","price":"2.5"}]})"));
    // The update body uses other keys than the add body and names neither shop nor category. The
    // extra's price is a bare number, 0.0, while the size prices are text. Row ids go along: 71
    // for Small and 0 for Large, which has none yet.
    QCOMPARE(dumped(sized.toUpdateJson()),
             QStringLiteral(R"({"ingredient_id":"1101","ingredient_name":"Cheese","is_size":"1","is_veg":"1",)"
                            R"("status":"1","price":0.0,"extraCategoryOptionSizeList":[)"
                            R"({"item_ingredient_size_id":"71","size_name":"Small","size_id":"1","price":"1.0"},)"
                            R"({"item_ingredient_size_id":"0","size_name":"Large","size_id":"3","price":"2.5"}]})"));
}

// The path tells the server's answer where to go and the call makes the request. The body column
// is compared for POST rows; GET rows leave it empty because their arguments travel in the query.
void TestExtraRepository::requests_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");

    // The shop text contains "&" and "=", which would split into a second parameter x if sent raw.
    // Escaped, the text stays one value of ShopId.
    QTest::newRow("list, shop text escaped") << QByteArray("GET") << "/api/BulkEdit/GetExtraWithOptionWithSoldOut"
                                             << Call([](ManageExtraRepository &r) -> QCoro::Task<QString> {
                                                    auto running = r.getExtras(QStringLiteral("12&x=1"));
                                                    const auto list = co_await std::move(running);
                                                    co_return QString::number(list.size());
                                                })
                                             << "ShopId=12%26x%3D1" << QByteArray();
    QTest::newRow("add category") << QByteArray("POST") << kMenu + "/AddExtraCategory"
                                  << write([](ManageExtraRepository &r) {
                                         return r.saveCategory(std::nullopt, QStringLiteral("Dips"),
                                                               QStringLiteral("77"));
                                     })
                                  << QString() << QByteArray(R"({"shop_id":"77","custom_cat_name":"Dips"})");
    // An id of 0 counts as no id, so the body equals that of the row above and holds no
    // custom_cat_id.
    QTest::newRow("category id 0 adds") << QByteArray("POST") << kMenu + "/AddExtraCategory"
                                        << write([](ManageExtraRepository &r) {
                                               return r.saveCategory(0, QStringLiteral("Dips"), QStringLiteral("77"));
                                           })
                                        << QString() << QByteArray(R"({"shop_id":"77","custom_cat_name":"Dips"})");
    // Adding and renaming share one path. The custom_cat_id in the body is what tells them apart.
    QTest::newRow("rename category") << QByteArray("POST") << kMenu + "/AddExtraCategory"
                                     << write([](ManageExtraRepository &r) {
                                            return r.saveCategory(7, QStringLiteral("Sauces"), QStringLiteral("77"));
                                        })
                                     << QString()
                                     << QByteArray(
                                            R"({"custom_cat_id":"7","shop_id":"77","custom_cat_name":"Sauces"})");
    QTest::newRow("delete category") << QByteArray("GET") << kMenu + "/DeleteExtraCategory"
                                     << write([](ManageExtraRepository &r) { return r.deleteCategory(7); })
                                     << "cat_Id=7" << QByteArray();
    QTest::newRow("delete extra") << QByteArray("GET") << kMenu + "/DeleteExtraCategoryItem"
                                  << write([](ManageExtraRepository &r) { return r.deleteItem(1101); }) << "ing_Id=1101"
                                  << QByteArray();
    QTest::newRow("add extra")
        << QByteArray("POST") << kMenu + "/AddExtraCategoryItem"
        << write([](ManageExtraRepository &r) { return r.addItem(4, cheese(), QStringLiteral("77")); }) << QString()
        << QByteArray(R"({"ingredient_id":"0","shop_id":"77","ingredient_name":"Cheese","ingredient_category_id":"4",
             "is_size_available":"1","is_veg":"1","status":"1","price":"0.0",
             "ItemSizeList":[{"Size_ID":"1","price":"1.0"},{"Size_ID":"3","price":"2.5"}]})");
    // The expected body comes from toUpdateJson() itself, whose text bodies() pins, so this row
    // checks that the repository sends it unchanged.
    QTest::newRow("update extra") << QByteArray("POST") << kMenu + "/UpdateExtraOption"
                                  << write([](ManageExtraRepository &r) { return r.updateItem(cheese()); }) << QString()
                                  << QByteArray(dumped(cheese().toUpdateJson()).toUtf8());
    QTest::newRow("category status") << QByteArray("GET") << kMenu + "/ChangeStoreItemExtraCategoryStatus"
                                     << flag([](ManageExtraRepository &r) { return r.updateCategoryStatus(7, 0); })
                                     << "extra_category_id=7&status=0" << QByteArray();
    QTest::newRow("extra status") << QByteArray("GET") << kMenu + "/ChangeStoreItemExtraCategoryOptionStatus"
                                  << flag([](ManageExtraRepository &r) { return r.updateItemStatus(1101, 1); })
                                  << "extra_option_id=1101&status=1" << QByteArray();
    // The flag comes first in the call, then the extra and the shop. The path lies outside kMenu,
    // unlike those of the other two switches.
    QTest::newRow("sold out, on the admin API")
        << QByteArray("GET") << "/api/tablorixwd/updateSoldOutIngredient"
        << flag([](ManageExtraRepository &r) { return r.updateItemSoldOut(1, 1101, QStringLiteral("77")); })
        << "flag=1&ingredient_id=1101&shop_id=77" << QByteArray();
}

void TestExtraRepository::requests()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(Call, call);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    // An empty data list suits the list load as well as the writes, so one reply serves all rows.
    // What the call returns is not looked at here.
    m_server->reply(method, path, CannedReply::json(R"({"success":true,"data":[]})"));
    QCoro::waitFor(call(*m_repository));
    const auto sent = m_server->requestsTo(path);
    // Exactly one request: a repeated write would show here as 2.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.front().method, method);
    // The fully encoded form keeps %26 and %3D visible, so the escaping of the shop text is part
    // of the comparison.
    QCOMPARE(sent.front().query.toString(QUrl::FullyEncoded), query);
    if (method == "POST") {
        // Both sides are parsed and dumped again, so line breaks and blanks in the expected raw
        // strings do not matter.
        QCOMPARE(dumped(parsed(sent.front().body)), dumped(parsed(body)));
        QCOMPARE(sent.front().headers.value("accept"), QByteArray("*/*"));
        QCOMPARE(sent.front().headers.value("connection"), QByteArray("keep-alive"));
        QVERIFY(sent.front().headers.value("content-type").startsWith("application/json"));
    } else {
        QVERIFY(sent.front().body.isEmpty());
    }
}

// The expected text gives id:name:status:number of extras for each category, or the start of the
// error after "!".
void TestExtraRepository::listReplies_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<QString>("read");   // "ids" or "!" + the start of the error

    // The first group leaves 15, its name trimmed and its status defaulted to 1, with one extra
    // because the bare 5 is dropped. The second leaves 22, cut from 22.7, with no name and status
    // 0. The group whose list is the text "none" and the bare 7 add nothing.
    QTest::newRow("groups flattened, in order, categories without an id dropped")
        << CannedReply::json(R"({"data":[{"extraCategoryList":[{"custom_cat_id":"15","custom_cat_name":" Dips ",
             "extraCategoryOptionList":[{"ingredient_id":3},5]},{"custom_cat_id":0},{"custom_cat_id":"0"},{}]},
             {"extraCategoryList":[{"custom_cat_id":22.7,"status":0}]},{"extraCategoryList":"none"},7]})")
        << "15:Dips:1:1,22::0:0";
    // A null or absent data field is an empty list and no failure, as long as the reply itself is
    // a map.
    QTest::newRow("data null") << CannedReply::json(R"({"data":null})") << "";
    QTest::newRow("no data") << CannedReply::json(R"({"success":true})") << "";
    // A failed status is no empty list: it would read as an outlet without extras.
    QTest::newRow("status 500") << CannedReply::json(R"({"data":[]})", 500) << "!Failed to get extras: status 500";
    QTest::newRow("not JSON") << CannedReply::json("<html>") << "!Failed to get extras: ";
    QTest::newRow("not a map") << CannedReply::json("[1,2]") << "!Failed to get extras: ";
}

void TestExtraRepository::listReplies()
{
    QFETCH(CannedReply, reply);
    QFETCH(QString, read);
    m_server->reply("GET", "/api/BulkEdit/GetExtraWithOptionWithSoldOut", reply);
    // Turns both outcomes into text inside the coroutine, so a thrown OperationFailure can be
    // compared like a result instead of leaving waitFor.
    auto run = [](ManageExtraRepository &r) -> QCoro::Task<QString> {
        try {
            auto loading = r.getExtras(QStringLiteral("1001"));
            const QList<ManageExtraCategoryModel> list = co_await std::move(loading);
            QStringList parts;
            for (const ManageExtraCategoryModel &c : list)
                parts << QStringLiteral("%1:%2:%3:%4")
                             .arg(c.customCatId)
                             .arg(c.customCatName)
                             .arg(c.status)
                             .arg(c.items.size());
            co_return parts.join(QLatin1Char(','));
        } catch (const OperationFailure &failure) {
            co_return QLatin1Char('!') + failure.message();
        }
    };
    const QString got = QCoro::waitFor(run(*m_repository));
    // Errors are matched by their start, since the rows leave out the detail after the colon.
    // Lists have to match in full.
    if (read.startsWith(QLatin1Char('!')))
        QVERIFY2(got.startsWith(read), qPrintable(got));
    else
        QCOMPARE(got, read);
}

// Deleting a category stands in for the writes here. The rows move from accepted replies to
// replies whose message overrides success, and then to replies that count as failures.
void TestExtraRepository::writeReplies_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<QString>("result");

    QTest::newRow("success without message: the success text")
        << CannedReply::json(R"({"success":true})") << "ok:managemenu_extra_category_deleted_successfully";
    QTest::newRow("server's message shown on success")
        << CannedReply::json(R"({"success":true,"message":" Deleted "})") << "ok:Deleted";
    // The word is found whatever its letter case, "Assigned" here. The result turns into a
    // refusal, but the server's text is still the one shown.
    QTest::newRow("success with 'assigned' is a refusal")
        << CannedReply::json(R"({"success":true,"message":"Category is Assigned to items"})")
        << "no:Category is Assigned to items";
    QTest::newRow("success with 'first'")
        << CannedReply::json(R"({"success":true,"message":"Remove extras first"})") << "no:Remove extras first";
    // Success has to be the JSON value true. The text "true" fails, and with no message sent the
    // general failure text takes its place.
    QTest::newRow("success as text") << CannedReply::json(R"({"success":"true"})")
                                     << "no:managemenu_failed_to_delete_extra_category_1";
    QTest::newRow("success as 1") << CannedReply::json(R"({"success":1,"message":"Done"})") << "no:Done";
    QTest::newRow("false with message") << CannedReply::json(R"({"success":false,"message":"Nope"})") << "no:Nope";
    // A failed status outweighs the body: neither its success nor its message "x" is used.
    QTest::newRow("status 500") << CannedReply::json(R"({"success":true,"message":"x"})", 500)
                                << "no:managemenu_failed_to_delete_extra_category_1";
    QTest::newRow("not JSON") << CannedReply::json("deleted") << "no:managemenu_failed_to_delete_extra_category_1";
    QTest::newRow("a list") << CannedReply::json("[true]") << "no:managemenu_failed_to_delete_extra_category_1";
}

void TestExtraRepository::writeReplies()
{
    QFETCH(CannedReply, reply);
    QFETCH(QString, result);
    m_server->reply("GET", kMenu + "/DeleteExtraCategory", reply);
    QCOMPARE(shown(QCoro::waitFor(m_repository->deleteCategory(7))), result);
}

// Switches are judged more loosely than writes. A 200 counts as done unless the body says
// otherwise, so even a body that is not JSON passes.
void TestExtraRepository::switchReplies_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<bool>("switched");

    QTest::newRow("200, body not JSON") << CannedReply::json("done") << true;
    QTest::newRow("200, success true") << CannedReply::json(R"({"success":true})") << true;
    QTest::newRow("200 saying success false") << CannedReply::json(R"({"success":false,"message":"gone"})") << false;
    // Here 0 is read as a no, just like false.
    QTest::newRow("200 saying success 0") << CannedReply::json(R"({"success":0})") << false;
    QTest::newRow("status 500") << CannedReply::json(R"({"success":true})", 500) << false;
}

void TestExtraRepository::switchReplies()
{
    QFETCH(CannedReply, reply);
    QFETCH(bool, switched);
    // The same reply is set on the three switch paths, so each row holds the three methods to one
    // rule.
    m_server->reply("GET", kMenu + "/ChangeStoreItemExtraCategoryStatus", reply);
    m_server->reply("GET", kMenu + "/ChangeStoreItemExtraCategoryOptionStatus", reply);
    m_server->reply("GET", "/api/tablorixwd/updateSoldOutIngredient", reply);
    QCOMPARE(QCoro::waitFor(m_repository->updateCategoryStatus(7, 1)), switched);
    QCOMPARE(QCoro::waitFor(m_repository->updateItemStatus(8, 1)), switched);
    QCOMPARE(QCoro::waitFor(m_repository->updateItemSoldOut(1, 8, QStringLiteral("77"))), switched);
}

// With nothing listening at the address, writes and switches come back with an ordinary failed
// result, so callers need no catch for them. The list load is the exception and throws
// OperationFailure.
void TestExtraRepository::offlineNeverThrowsFromWrites()
{
    ApiClient offline(menutest::settingsOn(FakeHttpServer::closedBaseUrl()));
    ManageExtraRepository repository(offline);
    QCOMPARE(shown(QCoro::waitFor(repository.addItem(4, cheese(), QStringLiteral("1")))),
             QStringLiteral("no:managemenu_failed_to_add_extra"));
    // The id 7 selects the text for updating a category, so the failure names what was attempted.
    QCOMPARE(shown(QCoro::waitFor(repository.saveCategory(7, QStringLiteral("Dips"), QStringLiteral("1")))),
             QStringLiteral("no:managemenu_failed_to_update_extra_category"));
    QVERIFY(!QCoro::waitFor(repository.updateItemSoldOut(1, 8, QStringLiteral("1"))));
    // The list throws a plain failure.
    auto run = [](ManageExtraRepository &r) -> QCoro::Task<QString> {
        try {
            auto loading = r.getExtras(QStringLiteral("1"));
            co_await std::move(loading);
        } catch (const OperationFailure &failure) {
            co_return failure.message();
        }
        // Reached if nothing was thrown. The empty text then fails the startsWith check below.
        co_return QString();
    };
    QVERIFY(QCoro::waitFor(run(repository)).startsWith(QLatin1String("Failed to get extras: ")));
}

// The test class has Q_OBJECT in a .cpp file, so moc's output is included after it. Without that
// include the meta object would be missing at link time.
QTEST_MAIN(TestExtraRepository)
#include "tst_extra_repository.moc"
