// The kitchen-display terminal records and the state holder's requests:
// how a terminal reads, what a save and a deletion send, and what a
// failure leaves.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "settings/kds_terminal/kds_terminal.h"
#include "settings/kds_terminal/kds_terminal_provider.h"
#include "support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using settings::KdsTerminal;
using settings::KdsTerminalProvider;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

// Runs KdsTerminalProvider through a real ApiClient against a local fake HTTP server, then checks
// both the requests recorded there and the state the provider is left in. One server and one
// client serve the whole run, while each test builds its own provider, so form, lists and flags
// start fresh. Default replies are set again before every test, which lets a test put a failure in
// place without spoiling the next. QCoro::waitFor keeps the event loop turning until a request has
// been answered, so the asynchronous calls read as plain steps.
Q_DECLARE_METATYPE(testsupport::CannedReply)

namespace {

const QString kList = QStringLiteral("/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop");
const QString kCategories = QStringLiteral("/api/KdsTerminalsSetting/GetCategoryListForKDS");
const QString kInsert = QStringLiteral("/api/KdsTerminalsSetting/InsertNewKDSTerminalForShop");
const QString kUpdate = QStringLiteral("/api/KdsTerminalsSetting/UpdateKdsTerminalsSetting");
const QString kDelete = QStringLiteral("/api/KdsTerminalsSetting/DeleteKDSTerminalForShop");

// Ids come as numbers in one record and as text in the other, so a test that loads this list also
// checks that both forms are read.
const QByteArray kTwoTerminals = R"({"data":[
    {"terminal_id":1,"shop_id":"1001","terminal_name":"Grill","food_category_id":"1,4"},
    {"terminal_id":"2","shop_id":1001,"terminal_name":"Bar","food_category_id":"2"}]})";

// Lets an expected list stand inside QCOMPARE: the preprocessor splits macro arguments at commas
// within bare braces, but not within the parentheses of this call.
QList<int> ids(std::initializer_list<int> list)
{
    return QList<int>(list);
}

}   // namespace

class TestKdsTerminals : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the store file is named before the preferences are loaded, and the server
    // must be listening before its address goes into the settings the client is built from.
    void initTestCase()
    {
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QVERIFY(m_server.start());
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(settings);
    }

    // Qt Test calls this before each data row as well as before each plain test, so a reply
    // replaced by one row is back to its default for the next.
    void init()
    {
        // The server is shared, and several tests take the first request to a path or expect none
        // at all; requests left by an earlier test would mislead them.
        m_server.clearRequests();
        m_server.reply("GET", kList, CannedReply::json(kTwoTerminals));
        m_server.reply("POST", kInsert, CannedReply::json(R"({"success":true})"));
        m_server.reply("POST", kUpdate, CannedReply::json(R"({"success":true})"));
        m_server.reply("POST", kDelete, CannedReply::json(R"({"success":true})"));
    }

    void terminalReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("terminalId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("categoryIds");
        // Traced piece by piece: 12 stays, the empty piece goes, " 7 " is trimmed to 7, "abc" is
        // no number and 0 is no category id, which leaves 12 and 7 in their order.
        QTest::newRow("pieces dropped") << QByteArray(R"({"terminal_id":3,"terminal_name":"Grill",
            "food_category_id":"12,, 7 ,abc,0"})")
                                        << 3 << "Grill" << ids({12, 7});
        QTest::newRow("ids as text") << QByteArray(R"({"terminal_id":"8","food_category_id":"5,3"})") << 8 << ""
                                     << ids({5, 3});
        // An id that cannot be read ends as 0, just like one that is absent, and does not stop the
        // name from being read.
        QTest::newRow("not a number") << QByteArray(R"({"terminal_id":"abc","terminal_name":"Bar"})") << 0 << "Bar"
                                      << ids({});
        QTest::newRow("all missing") << QByteArray("{}") << 0 << "" << ids({});
    }

    void terminalReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, terminalId);
        QFETCH(QString, name);
        QFETCH(QList<int>, categoryIds);
        const KdsTerminal terminal = KdsTerminal::fromJson(nlohmann::ordered_json::parse(json.toStdString()));
        QCOMPARE(terminal.terminalId, terminalId);
        QCOMPARE(terminal.terminalName, name);
        QCOMPARE(terminal.categoryIds, categoryIds);
        // Written back, the ids are a list, not comma text.
        QVERIFY(terminal.toJson().at("food_category_id").is_array());
        // A record without categories still writes an empty list, so the key is there and at()
        // does not throw.
        QCOMPARE(int(terminal.toJson().at("food_category_id").size()), int(categoryIds.size()));
    }

    // The ids go in ticking order, an unticked id leaving its place; the
    // name as typed.
    void insertSendsTheFormAndReloads()
    {
        KdsTerminalProvider provider(*m_client);
        provider.setKdsTerminalName(QStringLiteral(" Pass "));
        // Step by step the selection is [5], [5,3], [3] after 5 is unticked, and [3,5] when 5 is
        // ticked again at the end.
        for (int id : {5, 3, 5, 5})
            provider.toggleKdsCategory(id);
        QCOMPARE(provider.selectedCategoryIds(), ids({3, 5}));
        QVERIFY(provider.canSave());
        QCOMPARE(QCoro::waitFor(provider.insertKdsTerminal()), 1);
        // value(0) gives an empty request when none was sent, so the comparisons below fail with a
        // message instead of an index assertion.
        const testsupport::RecordedRequest sent = m_server.requestsTo(kInsert).value(0);
        QCOMPARE(sent.query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("1001"));
        QCOMPARE(sent.query.queryItemValue(QStringLiteral("terminal_name")), QStringLiteral(" Pass "));
        QCOMPARE(sent.query.queryItemValue(QStringLiteral("food_category_id")), QStringLiteral("3,5"));
        // The form travels in the query; the body is only an empty JSON object.
        QCOMPARE(sent.body, QByteArray("{}"));
        QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
        // Cleared and reloaded before the result.
        QCOMPARE(provider.terminals().size(), 2);
        // No fetch was called in this test, so the two terminals above can only come from the
        // reload inside the insert, which also emptied the form.
        QVERIFY(provider.terminalName().isEmpty());
        QVERIFY(provider.selectedCategoryIds().isEmpty());
        QVERIFY(!provider.isSaving());
    }

    void updateSendsTheEditedId()
    {
        KdsTerminalProvider provider(*m_client);
        KdsTerminal edited;
        edited.terminalId = 42;
        edited.terminalName = QStringLiteral("Grill");
        edited.categoryIds = {1};
        // The provider works on its own copy of the record: ticking 4 gives 1,4 in the request,
        // while the caller's record still holds only 1.
        provider.setKdsEditData(edited);
        provider.toggleKdsCategory(4);
        QCOMPARE(edited.categoryIds, ids({1}));
        QCOMPARE(QCoro::waitFor(provider.updateKdsTerminal()), 1);
        const QUrlQuery query = m_server.requestsTo(kUpdate).value(0).query;
        QCOMPARE(query.queryItemValue(QStringLiteral("terminal_id")), QStringLiteral("42"));
        QCOMPARE(query.queryItemValue(QStringLiteral("food_category_id")), QStringLiteral("1,4"));
        // A successful update also ends edit mode and empties the form.
        QVERIFY(!provider.isEditing());
        QVERIFY(provider.terminalName().isEmpty());
    }

    void canSaveNeedsANameAndACategory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("can");
        QTest::newRow("both") << "Bar" << true << true;
        // A name of blanks counts as no name here, although an accepted name is sent with its
        // outer blanks.
        QTest::newRow("blanks only") << "   " << true << false;
        QTest::newRow("no category") << "Bar" << false << false;
    }

    void canSaveNeedsANameAndACategory()
    {
        QFETCH(QString, name);
        QFETCH(bool, ticked);
        QFETCH(bool, can);
        KdsTerminalProvider provider(*m_client);
        provider.setKdsTerminalName(name);
        if (ticked)
            provider.toggleKdsCategory(2);
        QCOMPARE(provider.canSave(), can);
    }

    // A save the server did not take keeps the form for another try, and
    // tells the server's words when it gave any.
    void failedSavesKeepTheForm_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QString>("refusal");
        // The two refusals differ in where they show: this one in the HTTP status, with no words
        // to pass on, the next one in the body's success field.
        QTest::newRow("status 500") << CannedReply::json("{}", 500) << "";
        QTest::newRow("refused in words")
            << CannedReply::json(R"({"success":false,"message":"Name taken"})") << "Name taken";
    }

    void failedSavesKeepTheForm()
    {
        QFETCH(CannedReply, reply);
        QFETCH(QString, refusal);
        m_server.reply("POST", kInsert, reply);
        KdsTerminalProvider provider(*m_client);
        provider.setKdsTerminalName(QStringLiteral("Pass"));
        provider.toggleKdsCategory(7);
        // Must be announced before the call that logs it; Qt Test also fails the test if the
        // message never comes. The pattern leaves the end open because the reason differs by row.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error inserting KDS terminal: ")));
        QCOMPARE(QCoro::waitFor(provider.insertKdsTerminal()), 0);
        QCOMPARE(provider.terminalName(), QStringLiteral("Pass"));
        QCOMPARE(provider.selectedCategoryIds(), ids({7}));
        QCOMPARE(provider.refusal(), refusal);
        QVERIFY(!provider.isSaving());
        // A failed save does not reload the list.
        QVERIFY(m_server.requestsTo(kList).isEmpty());
    }

    void aFailedListLoadEmptiesTheList()
    {
        KdsTerminalProvider provider(*m_client);
        // The list is filled first, as an empty list after the failure would otherwise prove
        // nothing.
        QCoro::waitFor(provider.fetchKdsTerminals());
        QCOMPARE(provider.terminals().size(), 2);
        QCOMPARE(provider.terminals().at(1).terminalId, 2);
        m_server.reply("GET", kList, CannedReply::json("{}", 500));
        QTest::ignoreMessage(QtDebugMsg, "Failed to load KDS terminals: HTTP 500");
        QCoro::waitFor(provider.fetchKdsTerminals());
        QVERIFY(provider.terminals().isEmpty());
        // The loading flag has to fall on the failure path too.
        QVERIFY(!provider.isTerminalsLoading());
    }

    void categoryReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        // The second category has no name and is still listed, with an empty one; a null and an
        // empty QString compare equal.
        QTest::newRow("listed") << QByteArray(R"({"data":[{"id":1,"cate_name":"Pizzas"},{"id":"4"}]})")
                                << QStringList{QStringLiteral("Pizzas"), QString()};
        QTest::newRow("data null") << QByteArray(R"({"data":null})") << QStringList();
        QTest::newRow("data not a list") << QByteArray(R"({"data":"Pizzas"})") << QStringList();
    }

    void categoryReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        // init sets no reply for this path, so each row brings its own.
        m_server.reply("GET", kCategories, CannedReply::json(body));
        KdsTerminalProvider provider(*m_client);
        QCoro::waitFor(provider.fetchKdsCategories());
        QStringList shown;
        for (const settings::KdsCategory &category : provider.categories())
            shown.append(category.name);
        QCOMPARE(shown, names);
        QVERIFY(!provider.isCategoriesLoading());
    }

    void deletionSendsTheIdAndLeavesTheList()
    {
        KdsTerminalProvider provider(*m_client);
        QCoro::waitFor(provider.fetchKdsTerminals());
        // Drops the fetch just made, so that any later request for the list would have to come
        // from the deletion.
        m_server.clearRequests();
        QCOMPARE(QCoro::waitFor(provider.deleteKdsTerminal(2)), 1);
        const testsupport::RecordedRequest sent = m_server.requestsTo(kDelete).value(0);
        // Comparing the whole query also fixes the order of the two items and rules out a third.
        QCOMPARE(sent.query.toString(), QStringLiteral("shop_id=1001&terminal_id=2"));
        // The deleted terminal 2 is still in the held list; it takes another fetch to see the
        // server's.
        QCOMPARE(provider.terminals().size(), 2);
        QVERIFY(m_server.requestsTo(kList).isEmpty());
        m_server.reply("POST", kDelete, CannedReply::json("{}", 404));
        QTest::ignoreMessage(QtDebugMsg, "Error deleting KDS terminal: HTTP 404");
        QCOMPARE(QCoro::waitFor(provider.deleteKdsTerminal(2)), 0);
        QVERIFY(!provider.isDeleting());
    }

private:
    QTemporaryDir m_dir;
    FakeHttpServer m_server;
    // Built only once the server has an address, hence the pointer. As the last member it is
    // destroyed first, while the server still exists.
    std::unique_ptr<ApiClient> m_client;
};

// Gives the run an event loop without a GUI, which is enough since no widget is used.
QTEST_GUILESS_MAIN(TestKdsTerminals)
#include "tst_kds_terminals.moc"
