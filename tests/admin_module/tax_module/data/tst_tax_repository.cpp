// The tax master's requests against hand-written replies: the query each
// sends, the shapes of "data" it takes, the store's tax type carried as JSON
// text, the in-use check, and the replies that refuse a change.
#include "admin_module/manage_menu/repository_calls.h"
#include "admin_module/tax_module/repository/tax_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace tax;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Both endpoints are pointed at one fake server in initTestCase(), so these path prefixes are what
// tells a Main request from an Admin one. A call sent to the wrong endpoint's path finds no reply
// set up for it.
const QString kMain = QStringLiteral("/api/TaxMaster/");
const QString kAdmin = QStringLiteral("/api/TablorixWD/");

// Runs a call to its end; an escaped failure comes back as its text.
template<typename T>
std::optional<T> outcome(QCoro::Task<T> task, QString *failure)
{
    // The lambda captures nothing and takes the task and the error pointer as parameters.
    // Parameters are moved into the coroutine frame and live as long as it does, while captures
    // would live in the lambda object.
    auto guarded = [](QCoro::Task<T> running, QString *error) -> QCoro::Task<std::optional<T>> {
        try {
            // A failure inside the task is rethrown at this co_await, so the await has to stand
            // within the try. The task is moved because it can't be copied.
            co_return co_await std::move(running);
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
            // An empty optional means the call threw. A call that returned an empty text or list
            // still yields a value, so the tests can tell the two apart.
            co_return std::nullopt;
        }
    };
    // waitFor() runs an event loop until the coroutine ends, which keeps the caller's failure
    // string alive for as long as the pointer is used. On success that string is left as it was.
    return QCoro::waitFor(guarded(std::move(task), failure));
}

// The counterpart of outcome() for calls without a result: there is no std::optional<void>, so a
// bool says whether the call ended without throwing.
bool succeeds(QCoro::Task<> task, QString *failure)
{
    auto guarded = [](QCoro::Task<> running, QString *error) -> QCoro::Task<bool> {
        try {
            co_await std::move(running);
            co_return true;
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
            co_return false;
        }
    };
    return QCoro::waitFor(guarded(std::move(task), failure));
}

}   // namespace

// Drives one TaxRepository, through a real ApiClient, against a fake HTTP server that all tests
// share. Qt Test builds the three once in initTestCase(), then runs each test once per row of its
// _data() function. A test first sets the reply for the paths it will hit, then runs the call to
// its end, then checks the result or the recorded request.
class TestTaxRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each row as well as each test, so requestsTo() sees just the current row's
    // traffic. Without it the count of 1 in queriesInOrder() and the first() calls would pick up
    // earlier requests.
    void init() { m_server->clearRequests(); }

    void queriesInOrder_data();
    void queriesInOrder();
    void registrationTextsReachTheServerUnchanged();
    void storeTaxShapes_data();
    void storeTaxShapes();
    void itemAndDealShapes_data();
    void itemAndDealShapes();
    void storeTaxType_data();
    void storeTaxType();
    void inUseCheck_data();
    void inUseCheck();
    void refusedChanges_data();
    void refusedChanges();
    void saveAndDeleteAnswerWithTheirMessage_data();
    void saveAndDeleteAnswerWithTheirMessage();

private:
    // Members are destroyed in reverse order: the repository goes before the client it was built
    // on, the client before the server, and the directory with the preference file last.
    QTemporaryDir m_dir;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<TaxRepository> m_repository;
};

void TestTaxRepository::initTestCase()
{
    // The store file is chosen before init(), so that the preferences work on a file in the
    // temporary directory.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // This is the shop id that the expected queries carry as shop_id=1001; the calls themselves
    // are not given it.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    m_server = std::make_unique<FakeHttpServer>();
    // The base URL is read after start() has succeeded. If it fails, QVERIFY leaves initTestCase()
    // and Qt Test skips the tests, so none of them meets the null repository.
    QVERIFY(m_server->start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server->baseUrl()));
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(m_server->baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    m_repository = std::make_unique<TaxRepository>(*m_client);
}

using Call = std::function<QCoro::Task<>(TaxRepository &)>;
// Test columns travel in a QVariant, which needs a registered, copyable type. A task can't be
// copied and starts running when created, so a row holds a function that makes the task once the
// test hands it the repository.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(testsupport::CannedReply)

void TestTaxRepository::queriesInOrder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("query");
    // The Call parameter converts what sends() returns into the exact type of the column, which
    // the << operator checks against.
    const auto row = [](const char *name, QString path, Call call, const char *query) {
        QTest::newRow(name) << path << call << QString::fromLatin1(query);
    };
    // The expected query is compared as one text, so the order of the parameters counts as well as
    // their values.
    row("store taxes", kMain + "GetAllStoreTax", repocall::sends(&TaxRepository::getAllStoreTax), "shop_id=1001");
    row("delete", kMain + "DeleteStoreTax", repocall::sends(&TaxRepository::deleteStoreTax, 7), "tax_id=7");
    row("in use", kAdmin + "checktaxisapply", repocall::sends(&TaxRepository::isTaxDeletable, QStringLiteral("7")),
        "tax_id=7");
    row("store type", kAdmin + "getTaxType", repocall::sends(&TaxRepository::getTaxType), "shop_id=1001");
    // The arguments 7 and 1 are the tax id and the current type, but the query puts the type
    // before the id.
    row("items", kMain + "GetItemListForTax", repocall::sends(&TaxRepository::getItemListForTax, 7, 1),
        "shop_id=1001&current_tax_type=1&tax_id=7");
    row("deals", kMain + "GetDealListForTax", repocall::sends(&TaxRepository::getDealListForTax, 7, 0),
        "shop_id=1001&current_tax_type=0&tax_id=7");
    row("add to a size", kMain + "AddTaxWithTaxID",
        repocall::sends(&TaxRepository::addTaxWithTaxID, QStringLiteral("103"), QStringLiteral("1032"),
                        QStringLiteral("7")),
        "item_id=103&shop_id=1001&item_size_id=1032&tax_id=7");
    // An empty size is still sent, as "size_id=", not left out of the query.
    row("take off an item without sizes", kMain + "DeleteTaxDetailsWithSize",
        repocall::sends(&TaxRepository::deleteTaxDetailsWithSize, QStringLiteral("301"), QString(),
                        QStringLiteral("7")),
        "item_id=301&size_id=&tax_id=7");
    row("add to a deal", kMain + "AddTaxWithDealID",
        repocall::sends(&TaxRepository::addTaxWithDealID, QStringLiteral("901"), QStringLiteral("7")),
        "deal_id=901&shop_id=1001&tax_id=7");
    row("take off a deal", kMain + "DeleteTaxDetailsWithDeal",
        repocall::sends(&TaxRepository::deleteTaxDetailsWithDeal, QStringLiteral("901"), QStringLiteral("7")),
        "deal_id=901&tax_id=7");
    row("all items", kMain + "ApplyTaxOnAllItems", repocall::sends(&TaxRepository::applyTaxOnAllItems, 7),
        "shop_id=1001&tax_id=7");
    row("off all items", kMain + "RemoveTaxOnAllItems", repocall::sends(&TaxRepository::removeTaxOnAllItems, 7),
        "shop_id=1001&tax_id=7");
    row("all deals", kMain + "ApplyTaxOnAllDeals", repocall::sends(&TaxRepository::applyTaxOnAllDeals, 7),
        "shop_id=1001&tax_id=7");
    row("off all deals", kMain + "RemoveTaxOnAllDeals", repocall::sends(&TaxRepository::removeTaxOnAllDeals, 7),
        "shop_id=1001&tax_id=7");
    row("registrations", kMain + "GetTaxRegistrationNo", repocall::sends(&TaxRepository::getTaxRegistrations),
        "shop_id=1001");
    // The label is the first argument, yet tax_no comes before tax_label in the query. The
    // distinct values GST and 29AB would reveal a swap.
    row("save a registration", kMain + "SaveTaxRegistrationNoWithName",
        repocall::sends(&TaxRepository::saveTaxRegistration, QStringLiteral("GST"), QStringLiteral("29AB")),
        "shop_id=1001&tax_no=29AB&tax_label=GST");
}

void TestTaxRepository::queriesInOrder()
{
    QFETCH(QString, path);
    QFETCH(Call, call);
    QFETCH(QString, query);
    // One reply serves every row: the reading calls must also take a success without "data" and
    // not throw.
    m_server->reply("GET", path, CannedReply::json(R"({"success":true})"));
    QString failure;
    QVERIFY2(succeeds(call(*m_repository), &failure), qPrintable(failure));
    const QList<testsupport::RecordedRequest> sent = m_server->requestsTo(path);
    // The size is checked before first(), which must not be called on an empty list. It also
    // catches a call that sends its request twice.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QByteArray("GET"));
    // Full decoding keeps the expected texts readable. That works here because no value in the
    // table holds a separator such as & or =.
    QCOMPARE(sent.first().query.toString(QUrl::FullyDecoded), query);
}

void TestTaxRepository::registrationTextsReachTheServerUnchanged()
{
    const QString path = kMain + "SaveTaxRegistrationNoWithName";
    m_server->reply("GET", path, CannedReply::json(R"({"success":true})"));
    // Each text breaks if it is not escaped exactly once. A bare & would cut the number to "A+B/1
    // 2" and leave x=3 as a parameter of its own, and %41 decoded once too often would turn into
    // "A".
    const QString label = QStringLiteral("VAT & GST = 50/50 %41");
    const QString number = QStringLiteral("A+B/1 2&x=3");
    QString failure;
    QVERIFY2(succeeds(m_repository->saveTaxRegistration(label, number), &failure), qPrintable(failure));
    const QUrlQuery query = m_server->requestsTo(path).first().query;
    // The values are read one by one, because in a fully decoded query string the & inside a value
    // would look like a separator.
    QCOMPARE(query.queryItemValue(QStringLiteral("tax_label"), QUrl::FullyDecoded), label);
    QCOMPARE(query.queryItemValue(QStringLiteral("tax_no"), QUrl::FullyDecoded), number);
    QCOMPARE(query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("1001"));
}

void TestTaxRepository::storeTaxShapes_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<QStringList>("names");   // empty with `fails`: the call throws
    QTest::addColumn<bool>("fails");
    QTest::newRow("envelope") << CannedReply::json(R"({"success":true,"data":[{"tax_name":"VAT"},{"tax_name":"GST"}]})")
                              << QStringList{"VAT", "GST"} << false;
    // The list may also be the whole body, without an envelope around it.
    QTest::newRow("a bare list") << CannedReply::json(R"([{"tax_name":"VAT"}])") << QStringList{"VAT"} << false;
    QTest::newRow("no taxes") << CannedReply::json(R"({"success":true,"data":[]})") << QStringList{} << false;
    // A "data" of the wrong kind, or none at all, reads as no taxes, even when the reply says
    // success false. The rows that throw have a list whose contents can't be read, or a reply that
    // failed as a whole.
    QTest::newRow("data not a list") << CannedReply::json(R"({"data":{"tax_name":"VAT"}})") << QStringList{} << false;
    QTest::newRow("no data") << CannedReply::json(R"({"success":false,"message":"none"})") << QStringList{} << false;
    // One bad element fails the whole call; the readable VAT before it is not returned.
    QTest::newRow("an element not a map")
        << CannedReply::json(R"({"data":[{"tax_name":"VAT"},3]})") << QStringList{} << true;
    // The tax list is strict about kinds: "1" as text is refused here, while getTaxType() accepts
    // it.
    QTest::newRow("a member of the wrong kind")
        << CannedReply::json(R"({"data":[{"tax_name":"VAT","tax_type":"1"}]})") << QStringList{} << true;
    // The body alone would read as no taxes, so this row shows that the status is what makes the
    // call fail.
    QTest::newRow("status 500") << CannedReply::json(R"({"data":[]})", 500) << QStringList{} << true;
    QTest::newRow("not JSON") << CannedReply::json("<html>busy</html>") << QStringList{} << true;
}

void TestTaxRepository::storeTaxShapes()
{
    QFETCH(CannedReply, reply);
    QFETCH(QStringList, names);
    QFETCH(bool, fails);
    m_server->reply("GET", kMain + "GetAllStoreTax", reply);
    QString failure;
    const std::optional<QList<FoodShopTaxModel>> taxes = outcome(m_repository->getAllStoreTax(), &failure);
    // Once this holds and fails is false, taxes has a value, so the dereference below is valid.
    QCOMPARE(!taxes.has_value(), fails);
    if (fails)
        return;
    QStringList got;
    // A tax without a name adds an empty text and is not skipped, so it shows up as a mismatch.
    // The order of the taxes is compared too.
    for (const FoodShopTaxModel &tax : *taxes)
        got.append(tax.taxName.value_or(QString()));
    QCOMPARE(got, names);
}

void TestTaxRepository::itemAndDealShapes_data()
{
    // Raw JSON that the test places as the value of "data" in a success envelope.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("items");   // -1: the call throws
    QTest::addColumn<int>("deals");
    // The deal is an empty map and still counts as one, so no member of a deal is required.
    QTest::newRow("both lists") << QByteArray(R"({"item_list":[{"item_id":1},{"item_id":2}],"deal_list":[{}]})") << 2
                                << 1;
    // Unlike the tax list, items and deals must sit in named lists inside a map; the item in this
    // bare list is not counted.
    QTest::newRow("data a list") << QByteArray(R"([{"item_id":1}])") << 0 << 0;
    QTest::newRow("lists missing") << QByteArray("{}") << 0 << 0;
    QTest::newRow("lists not lists") << QByteArray(R"({"item_list":"none","deal_list":5})") << 0 << 0;
    // A list of the wrong kind is taken as empty, but a wrong element within a real list throws.
    QTest::newRow("elements not maps") << QByteArray(R"({"item_list":[1],"deal_list":["x"]})") << -1 << -1;
}

void TestTaxRepository::itemAndDealShapes()
{
    QFETCH(QByteArray, data);
    QFETCH(int, items);
    QFETCH(int, deals);
    const QByteArray body = R"({"success":true,"data":)" + data + "}";
    // Both paths answer with the same body, so each call has to pick its own list: the first row
    // must give 2 items and 1 deal.
    m_server->reply("GET", kMain + "GetItemListForTax", CannedReply::json(body));
    m_server->reply("GET", kMain + "GetDealListForTax", CannedReply::json(body));
    QString failure;
    const auto itemList = outcome(m_repository->getItemListForTax(1, 0), &failure);
    const auto dealList = outcome(m_repository->getDealListForTax(1, 0), &failure);
    // The size is cast to int so that both branches, and the column, have the type QCOMPARE needs.
    // A real size can't be -1, which leaves that value free to mean a throw.
    QCOMPARE(itemList ? int(itemList->size()) : -1, items);
    QCOMPARE(dealList ? int(dealList->size()) : -1, deals);
}

void TestTaxRepository::storeTaxType_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("type");   // empty: the call throws
    // "data" is JSON within a JSON string, so it is parsed twice: the outer parse gives the text
    // [{"tax_type":1}], the second one gives the type 1.
    QTest::newRow("inclusive") << QByteArray(R"({"data":"[{\"tax_type\":1}]"})") << "1";
    // The first element decides: its 0 is returned and the 1 of the second is ignored.
    QTest::newRow("exclusive, more members")
        << QByteArray(R"({"data":"[{\"shop_id\":1001,\"tax_type\":0},{\"tax_type\":1}]"})") << "0";
    QTest::newRow("as text") << QByteArray(R"({"data":"[{\"tax_type\":\"1\"}]"})") << "1";
    // A type that can't be found comes back as the text "null", not as an empty text, which in
    // this table stands for a throw.
    QTest::newRow("an empty list") << QByteArray(R"({"data":"[]"})") << "null";
    QTest::newRow("without the member") << QByteArray(R"({"data":"[{}]"})") << "null";
    QTest::newRow("an object, not a list") << QByteArray(R"({"data":"{\"tax_type\":1}"})") << "null";
    QTest::newRow("empty text") << QByteArray(R"({"data":""})") << "null";
    QTest::newRow("no data") << QByteArray(R"({"success":true})") << "null";
    // A real list is refused even though it holds the type: "data" has to be a text. The next row
    // is a text, but fails in the second parse.
    QTest::newRow("data not a text") << QByteArray(R"({"data":[{"tax_type":1}]})") << "";
    QTest::newRow("text that is not JSON") << QByteArray(R"({"data":"tax_type=1"})") << "";
}

void TestTaxRepository::storeTaxType()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, type);
    m_server->reply("GET", kAdmin + "getTaxType", CannedReply::json(body));
    QString failure;
    const std::optional<QString> got = outcome(m_repository->getTaxType(), &failure);
    QCOMPARE(got.value_or(QString()), type);
}

void TestTaxRepository::inUseCheck_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("deletable");
    // The server says whether the tax is applied and the method whether it may be deleted, so the
    // answer is turned round: TRUE gives false.
    QTest::newRow("TRUE") << QByteArray(R"({"data":"TRUE"})") << false;
    QTest::newRow("true in any case") << QByteArray(R"({"data":"tRuE"})") << false;
    QTest::newRow("the flag true") << QByteArray(R"({"data":true})") << false;
    QTest::newRow("FALSE") << QByteArray(R"({"data":"FALSE"})") << true;
    QTest::newRow("the flag false") << QByteArray(R"({"data":false})") << true;
    // An empty or absent answer counts as not in use, so the tax is reported as deletable.
    QTest::newRow("empty text") << QByteArray(R"({"data":""})") << true;
    QTest::newRow("no data") << QByteArray(R"({"success":true})") << true;
}

void TestTaxRepository::inUseCheck()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, deletable);
    m_server->reply("GET", kAdmin + "checktaxisapply", CannedReply::json(body));
    QString failure;
    // Comparing optionals keeps a throw apart from both answers: an empty optional equals neither
    // true nor false.
    QCOMPARE(outcome(m_repository->isTaxDeletable(QStringLiteral("1")), &failure), std::optional<bool>(deletable));
}

void TestTaxRepository::refusedChanges_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("success") << QByteArray(R"({"success":true,"responseCode":1})") << 200 << true;
    // A change is refused on an explicit sign. A reply with neither a success flag nor a code is
    // accepted, and so is a bare list.
    QTest::newRow("says nothing") << QByteArray(R"({"message":"done"})") << 200 << true;
    QTest::newRow("a bare list") << QByteArray("[]") << 200 << true;
    // The code is read under three spellings in this table: responseCode, response_code and
    // ResponseCode. The value 1 is accepted as text too, while 0 and 2 are refused.
    QTest::newRow("code 1 as text") << QByteArray(R"({"response_code":"1"})") << 200 << true;
    QTest::newRow("success false") << QByteArray(R"({"success":false,"message":"Item not found"})") << 200 << false;
    QTest::newRow("success \"false\"") << QByteArray(R"({"success":"false"})") << 200 << false;
    QTest::newRow("code 0") << QByteArray(R"({"responseCode":0})") << 200 << false;
    QTest::newRow("code 2") << QByteArray(R"({"ResponseCode":2})") << 200 << false;
    // The status outweighs the body: success true does not save a 500.
    QTest::newRow("status 500") << QByteArray(R"({"success":true})") << 500 << false;
    QTest::newRow("not JSON") << QByteArray("OK") << 200 << false;
}

void TestTaxRepository::refusedChanges()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, accepted);
    const CannedReply reply = CannedReply::json(body, status);
    // The same reply is set on five paths, so that adding, removing, the bulk changes and saving a
    // registration are all held to one rule.
    for (const char *name : {"AddTaxWithTaxID", "DeleteTaxDetailsWithDeal", "ApplyTaxOnAllItems", "RemoveTaxOnAllDeals",
                             "SaveTaxRegistrationNoWithName"})
        m_server->reply("GET", kMain + QString::fromLatin1(name), reply);
    QString failure;
    // These calls return no message, so a refusal reaches the caller as an exception. The size is
    // empty here, and the outcome still has to follow the reply alone.
    QCOMPARE(succeeds(m_repository->addTaxWithTaxID(QStringLiteral("1"), QString(), QStringLiteral("2")), &failure),
             accepted);
    QCOMPARE(succeeds(m_repository->deleteTaxDetailsWithDeal(QStringLiteral("1"), QStringLiteral("2")), &failure),
             accepted);
    QCOMPARE(succeeds(m_repository->applyTaxOnAllItems(2), &failure), accepted);
    QCOMPARE(succeeds(m_repository->removeTaxOnAllDeals(2), &failure), accepted);
    QCOMPARE(succeeds(m_repository->saveTaxRegistration(QStringLiteral("GST"), QStringLiteral("1")), &failure),
             accepted);
}

void TestTaxRepository::saveAndDeleteAnswerWithTheirMessage_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<QString>("message");
    // Saving and deleting have a column each because they differ on a status of 500.
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("deleteFails");
    QTest::newRow("saved") << CannedReply::json(R"({"message":"Tax saved successfully"})") << "Tax saved successfully"
                           << false << false;
    // Unlike the changes in refusedChanges(), a success of false does not throw here; the refusal
    // comes back as the returned message.
    QTest::newRow("refused with a message") << CannedReply::json(R"({"success":false,"message":"Tax already exist"})")
                                            << "Tax already exist" << false << false;
    QTest::newRow("no message") << CannedReply::json(R"({"success":true})") << "" << false << false;
    // A save answered with another status says nothing; a delete fails.
    QTest::newRow("status 500") << CannedReply::json(R"({"message":"success"})", 500) << "" << false << true;
    QTest::newRow("not JSON") << CannedReply::json("saved") << "" << true << true;
}

void TestTaxRepository::saveAndDeleteAnswerWithTheirMessage()
{
    QFETCH(CannedReply, reply);
    QFETCH(QString, message);
    QFETCH(bool, saveFails);
    QFETCH(bool, deleteFails);
    // Saving is a POST with a body and deleting a GET with a query, so the reply is set under both
    // methods.
    m_server->reply("POST", kMain + "SaveStoreTax", reply);
    m_server->reply("GET", kMain + "DeleteStoreTax", reply);
    FoodShopTaxModel tax;
    tax.foodShopTaxId = 0;
    tax.taxName = QStringLiteral("Service");
    tax.taxPercentage = 10;
    QString failure;
    const std::optional<QString> saved = outcome(m_repository->saveStoreTax(tax), &failure);
    const std::optional<QString> deleted = outcome(m_repository->deleteStoreTax(3), &failure);
    // The two flags are needed beside the message check: a throw and an empty message both compare
    // as an empty text below.
    QCOMPARE(!saved.has_value(), saveFails);
    QCOMPARE(!deleted.has_value(), deleteFails);
    QCOMPARE(saved.value_or(QString()), message);
    QCOMPARE(deleted.value_or(QString()), message);

    // The request is recorded even when its reply makes the save fail, so the body is checked in
    // every row.
    const testsupport::RecordedRequest post = m_server->requestsTo(kMain + "SaveStoreTax").last();
    QCOMPARE(post.headers.value("content-type"), QByteArray("application/json"));
    // The body must match the model's own JSON byte for byte. This shows that the model is sent
    // unaltered, not which members toJson() writes.
    QCOMPARE(post.body, jsonutil::dumpBytes(tax.toJson()));
}

// Sets up a QCoreApplication, which gives waitFor() its event loop without needing a display.
QTEST_GUILESS_MAIN(TestTaxRepository)
#include "tst_tax_repository.moc"
