// The item codes: loading the code type and the items, the code rules and a
// save pass (refusals before any request, duplicates within one pass, the
// summary and the menu-change notice only when something was saved).
#include "core/network/api_client.h"
#include "settings/item_code/item_code_provider.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using settings::ItemCodeProvider;
using settings::ItemModel;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Runs ItemCodeProvider through an ApiClient whose base URLs all point at one local
// FakeHttpServer, so each test decides what the server answers and can read back what it was
// asked. The server and the client are made once and shared by all tests, while init() puts the
// default replies back before each data row. A test then overrides single paths and builds its own
// provider, so code type, items and changed flags never carry over. The _data slots fill the
// columns that the slot of the same name fetches, and QCoro::waitFor runs the event loop until a
// coroutine has finished.
const QString kType = QStringLiteral("/api/TablorixWD/GetItemCodeTypeSetting");
const QString kItems = QStringLiteral("/api/TablorixRMS/GetItemName");
const QString kUpdate = QStringLiteral("/api/TablorixRMS/UpdateItemCode");
const QString kSetType = QStringLiteral("/api/TablorixRMS/ItemCodeTypeSetting");
const QString kShop = QStringLiteral("1001");

// The list travels as text inside the JSON reply, so it is encoded twice: the entry
// {"item_code_type":1} becomes "data":"[{\"item_code_type\":1}]". An empty entry gives "[]", a
// readable list with nothing in it.
QByteArray typeReply(const QByteArray &entry)
{
    const QByteArray list = entry.isEmpty() ? "[]" : "[" + entry + "]";
    QByteArray quoted = list;
    // Only quotes are escaped, so an entry must not contain backslashes of its own.
    quoted.replace('"', "\\\"");
    return "{\"message\":\"SUCCESS\",\"data\":\"" + quoted + "\"}";
}

// The items differ in what they leave out: the second has a null description, the third a null
// code and no description at all. A null code is expected to load as an empty string.
const QByteArray kThreeItems = R"({"message":"SUCCESS","data":[
    {"item_id":1,"item_code":"11","item_name":"Margherita","item_description":"Tomato"},
    {"item_id":2,"item_code":"22","item_name":"Funghi","item_description":null},
    {"item_id":3,"item_code":null,"item_name":"Cola"}]})";

// Flattens the list to "id=code" strings so that one comparison checks ids, codes and order
// together. An item without a code gives "3=".
QStringList codesOf(const QList<ItemModel> &items)
{
    QStringList codes;
    for (const ItemModel &item : items)
        codes << item.itemId + QLatin1Char('=') + item.itemCode;
    return codes;
}

}   // namespace

class TestItemCodes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // savePass compares notices with literal English sentences, so the texts must be loaded
        // before any provider produces one.
        QVERIFY(tablorix_test::loadEnglishTexts());
        QVERIFY(m_server.start());
        ApiSettings settings;
        // With all three endpoints on the same server, a request is recorded whichever endpoint
        // the provider picks for it.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(settings);
    }

    void init()
    {
        m_server.clearRequests();
        // Loading the items asks for the code type too, so this path needs an answer even in tests
        // that only care about items. 0 means digits only.
        m_server.reply("GET", kType, CannedReply::json(typeReply("{\"item_code_type\":0}")));
        m_server.reply("GET", kItems, CannedReply::json(kThreeItems));
        m_server.reply("GET", kUpdate, CannedReply::json(R"({"message":"SUCCESS","data":""})"));
    }

    // Rows fall into two groups. A readable entry sets the type: 1, as number or text, gives
    // AlphaNumeric, and any other or missing value gives Numeric. A reply without a usable entry
    // leaves the type alone.
    void codeTypeReplies_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QString>("type");   // after "AlphaNumeric" was loaded
        const QString alpha = QStringLiteral("AlphaNumeric");
        const QString numeric = QStringLiteral("Numeric");
        QTest::newRow("number 1") << CannedReply::json(typeReply("{\"item_code_type\":1}")) << alpha;
        QTest::newRow("text 1") << CannedReply::json(typeReply("{\"item_code_type\":\"1\"}")) << alpha;
        QTest::newRow("number 0") << CannedReply::json(typeReply("{\"item_code_type\":0}")) << numeric;
        QTest::newRow("text 2") << CannedReply::json(typeReply("{\"item_code_type\":\"2\"}")) << numeric;
        QTest::newRow("not a number") << CannedReply::json(typeReply("{\"item_code_type\":\"abc\"}")) << numeric;
        QTest::newRow("missing") << CannedReply::json(typeReply("{\"other\":1}")) << numeric;
        // From here on the expected type is the one loaded beforehand. Had the provider fallen
        // back to its Numeric default instead, these rows would fail.
        QTest::newRow("empty list keeps") << CannedReply::json(typeReply(QByteArray())) << alpha;
        QTest::newRow("entry not a map keeps") << CannedReply::json(typeReply("7")) << alpha;
        QTest::newRow("refused keeps") << CannedReply::json("{\"message\":\"FAILED\",\"data\":\"[]\"}") << alpha;
        QTest::newRow("data not a list keeps") << CannedReply::json(R"({"message":"SUCCESS","data":"{}"})") << alpha;
        QTest::newRow("server error keeps") << CannedReply::json("{}", 500) << alpha;
        QTest::newRow("cut body keeps") << CannedReply::json("{\"message\":\"SUC") << alpha;
    }

    void codeTypeReplies()
    {
        QFETCH(CannedReply, reply);
        QFETCH(QString, type);
        ItemCodeProvider provider(*m_client);
        // A new provider starts as Numeric, so AlphaNumeric is loaded first to tell "kept" apart
        // from "reset to the default".
        m_server.reply("GET", kType, CannedReply::json(typeReply("{\"item_code_type\":1}")));
        QCoro::waitFor(provider.fetchItemCodeTypeSetting(kShop));
        QCOMPARE(provider.codeType(), QStringLiteral("AlphaNumeric"));

        m_server.reply("GET", kType, reply);
        QCoro::waitFor(provider.fetchItemCodeTypeSetting(kShop));
        QCOMPARE(provider.codeType(), type);
        // The numeric form must agree with the text form: 1 for AlphaNumeric, 0 for Numeric.
        QCOMPARE(provider.itemCodeType(), type == QLatin1String("AlphaNumeric") ? 1 : 0);
        QCOMPARE(m_server.requestsTo(kType).last().query.queryItemValue(QStringLiteral("shop_id")), kShop);
    }

    void itemReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("codes");
        // The single item that itemReplies() loads before the reply under test; seeing it again
        // means that the reply was rejected as a whole.
        const QStringList kept{QStringLiteral("9=99")};
        const QStringList three{QStringLiteral("1=11"), QStringLiteral("2=22"), QStringLiteral("3=")};
        QTest::newRow("list") << kThreeItems << 200 << three;
        // Ids and codes change between number and text here ("2" with 22), yet must end up as the
        // same strings as in the plain list. The third item has no code key, which counts the same
        // as a null code.
        QByteArray asText = R"([{"item_id":1,"item_code":"11","item_name":"Margherita"},)"
                            R"({"item_id":"2","item_code":22,"item_name":"Funghi"},{"item_id":3,"item_name":"Cola"}])";
        asText.replace('"', "\\\"");
        QTest::newRow("list as text") << "{\"message\":\"SUCCESS\",\"data\":\"" + asText + "\"}" << 200 << three;
        // An empty list is a valid answer and does replace the old items, unlike the refused reply
        // below it, which carries the same empty list.
        QTest::newRow("empty list") << QByteArray(R"({"message":"SUCCESS","data":[]})") << 200 << QStringList();
        QTest::newRow("refused") << QByteArray(R"({"message":"FAIL","data":[]})") << 200 << kept;
        QTest::newRow("no data") << QByteArray(R"({"message":"SUCCESS"})") << 200 << kept;
        QTest::newRow("data a number") << QByteArray(R"({"message":"SUCCESS","data":5})") << 200 << kept;
        QTest::newRow("data empty text") << QByteArray(R"({"message":"SUCCESS","data":""})") << 200 << kept;
        // One bad entry rejects the whole reply: the readable item 1 before it must not appear in
        // the list either.
        QTest::newRow("entry not a map") << QByteArray(R"({"message":"SUCCESS","data":[{"item_id":1},4]})") << 200
                                         << kept;
        QTest::newRow("server error") << QByteArray("{}") << 500 << kept;
        QTest::newRow("blank body") << QByteArray("  ") << 200 << kept;
    }

    // A failed load keeps the list it had, but every changed flag is gone.
    void itemReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QStringList, codes);
        ItemCodeProvider provider(*m_client);
        m_server.reply("GET", kItems,
                       CannedReply::json(R"({"message":"SUCCESS","data":[{"item_id":9,"item_code":99}]})"));
        QCoro::waitFor(provider.fetchItems(kShop));
        // Sets a flag so that the second load has something to clear; without it the check for no
        // changed items would prove nothing.
        provider.updateItemChangeStatus(QStringLiteral("9"), true);

        m_server.reply("GET", kItems, CannedReply::json(reply, status));
        // Created after the first load, so only the notices of the second one are counted.
        QSignalSpy notices(&provider, &ItemCodeProvider::changed);
        QCoro::waitFor(provider.fetchItems(kShop));
        QCOMPARE(codesOf(provider.items()), codes);
        QVERIFY(!provider.isLoading());
        QVERIFY(provider.changedItems().isEmpty());
        QVERIFY(notices.count() >= 2);
        // The code type is asked first.
        const QList<testsupport::RecordedRequest> asked = m_server.requests();
        // Both loads ask for type and items, so the last two requests belong to the second load.
        QCOMPARE(asked.at(asked.size() - 2).path, kType);
        QCOMPARE(asked.last().path, kItems);
    }

    // Both modes accept ASCII characters only and refuse an empty code. Leading zeros are fine,
    // since a code is text and not a number.
    void codeRules_data()
    {
        QTest::addColumn<bool>("alphaNumeric");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digits") << false << "0042" << true;
        QTest::newRow("letters under numeric") << false << "A1" << false;
        QTest::newRow("blank inside") << false << "4 2" << false;
        QTest::newRow("minus") << false << "-42" << false;
        QTest::newRow("empty") << false << "" << false;
        // Arabic-Indic digits: QChar::isDigit() would accept them, so this row fails if the rule
        // is ever written with that call. The accented letter below does the same for
        // QChar::isLetter().
        QTest::newRow("other digits") << false << QStringLiteral("\u0664\u0662") << false;
        QTest::newRow("mixed case") << true << "aB3" << true;
        QTest::newRow("hyphen") << true << "A-1" << false;
        QTest::newRow("accented") << true << QStringLiteral("\u00e91") << false;
        QTest::newRow("empty alphanumeric") << true << "" << false;
    }

    void codeRules()
    {
        QFETCH(bool, alphaNumeric);
        QFETCH(QString, code);
        QFETCH(bool, valid);
        ItemCodeProvider provider(*m_client);
        // The numeric rules need no request, because they apply to a provider that has loaded
        // nothing.
        if (alphaNumeric) {
            m_server.reply("GET", kType, CannedReply::json(typeReply("{\"item_code_type\":1}")));
            QCoro::waitFor(provider.fetchItemCodeTypeSetting(kShop));
        }
        QCOMPARE(provider.validateItemCode(code), valid);
    }

    // Each row is one pass over the three default items, whose codes are 11, 22 and empty. Edits
    // are typed in order, so a later edit of the same id replaces the earlier one.
    void savePass_data()
    {
        QTest::addColumn<QStringList>("edits");   // "id=text", in the order typed
        QTest::addColumn<QByteArray>("serverSays");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QStringList>("sent");   // "id=code" of the update requests
        QTest::addColumn<QStringList>("stillChanged");
        const QByteArray ok = "SUCCESS";
        QTest::newRow("all saved, blanks trimmed")
            << QStringList{"1= 15 ", "3=33"} << ok << QStringList{"ok:Successfully updated 2 item(s)"}
            << QStringList{"1=15", "3=33"} << QStringList();
        // Item 1 is saved first and takes 77, so item 2 then collides with it within the same
        // pass. Only one request goes out, and the summary still counts both changed items.
        QTest::newRow("same new code twice")
            << QStringList{"1=77", "2=77"} << ok
            << QStringList{"fail:Item code \"77\" already exists. Please enter a unique code.",
                           "ok:Updated 1 out of 2 item(s)"}
            << QStringList{"1=77"} << QStringList{"2"};
        // 22 belongs to item 2, which was not edited, so the check covers the whole list and not
        // just the changed items. With nothing saved, no summary follows the refusal.
        QTest::newRow("code of another item")
            << QStringList{"3=22"} << ok
            << QStringList{"fail:Item code \"22\" already exists. Please enter a unique code."} << QStringList()
            << QStringList{"3"};
        // Two blanks trim to an empty code, which breaks the same rule as letters do. Each refused
        // item gets its own notice.
        QTest::newRow("blank and letters refused")
            << QStringList{"1=  ", "2=A2"} << ok
            << QStringList{"fail:Item code must contain digits only", "fail:Item code must contain digits only"}
            << QStringList() << QStringList{"1", "2"};
        // Both requests are sent, but their failures are reported in a single notice, and both
        // flags stay so that the items can be saved again.
        QTest::newRow("all refused by the server") << QStringList{"1=15", "2=16"} << QByteArray("FAILED")
                                                   << QStringList{"fail:Something went wrong! Please try again."}
                                                   << QStringList{"1=15", "2=16"} << QStringList{"1", "2"};
        // 15 differs from the loaded 11 and sets the flag; typing 11 again clears it, so the pass
        // finds nothing to do.
        QTest::newRow("typed back") << QStringList{"1=15", "1=11"} << ok << QStringList{"fail:No changes to save"}
                                    << QStringList() << QStringList();
    }

    // Plays the part of the screen: it keeps the typed texts, flags the ids whose text differs
    // from the loaded code, and runs one save pass.
    void savePass()
    {
        QFETCH(QStringList, edits);
        QFETCH(QByteArray, serverSays);
        QFETCH(QStringList, notices);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, stillChanged);
        int announced = 0;
        // The callback is the menu-change notice; counting its calls shows that it comes once per
        // pass and not once per item.
        ItemCodeProvider provider(*m_client, [&announced] { ++announced; });
        QCoro::waitFor(provider.fetchItems(kShop));
        QHash<QString, QString> texts;
        for (const ItemModel &item : provider.items())
            texts.insert(item.itemId, item.itemCode);
        for (const QString &edit : edits) {
            const QString id = edit.section(QLatin1Char('='), 0, 0);
            // Takes everything after the first "=", blanks included, so "1= 15 " hands " 15 " to
            // the provider and the trimming is left to it.
            const QString text = edit.section(QLatin1Char('='), 1);
            texts.insert(id, text);
            // The result is dereferenced directly, so an edit may only name an id that is in the
            // loaded list.
            const QString loaded =
                std::find_if(provider.items().cbegin(), provider.items().cend(), [&](const ItemModel &item) {
                    return item.itemId == id;
                })->itemCode;
            provider.updateItemChangeStatus(id, text != loaded);
        }
        m_server.reply("GET", kUpdate, CannedReply::json("{\"message\":\"" + serverSays + "\",\"data\":\"\"}"));
        // Drops the requests of the initial load, leaving only those of the save pass.
        m_server.clearRequests();

        QStringList shown;
        const int saved = QCoro::waitFor(
            provider.saveChangedItems(texts, kShop, [&shown](ItemCodeProvider::Notice notice, const QString &message) {
                shown << (notice == ItemCodeProvider::Notice::Success ? QStringLiteral("ok:") : QStringLiteral("fail:"))
                             + message;
            }));
        QCOMPARE(shown, notices);
        QStringList requested;
        for (const testsupport::RecordedRequest &request : m_server.requestsTo(kUpdate)) {
            QCOMPARE(request.query.queryItemValue(QStringLiteral("shop_id")), kShop);
            // The new code travels in the query parameter called "quantity".
            requested << request.query.queryItemValue(QStringLiteral("item_id")) + QLatin1Char('=')
                             + request.query.queryItemValue(QStringLiteral("quantity"));
        }
        QCOMPARE(requested, sent);
        QCOMPARE(provider.changedItems(), stillChanged);
        // The server answers every update of a row alike, so it takes either all codes sent or
        // none. In the row with 77 typed twice one code was sent, hence 1 is returned although two
        // items were changed.
        const int accepted = serverSays == "SUCCESS" ? int(sent.size()) : 0;
        QCOMPARE(saved, accepted);
        QCOMPARE(announced, accepted > 0 ? 1 : 0);
        // What the server took is in the list, and its flag is clear.
        QStringList listed = codesOf(provider.items());
        // Works in both directions: after a refusal "1=15" must be absent, because the list still
        // holds "1=11".
        for (const QString &code : std::as_const(sent))
            QCOMPARE(listed.contains(code), serverSays == "SUCCESS");
    }

    // A second tap while a pass waits for the server sends nothing again.
    void secondPassWhileOneRunsDoesNothing()
    {
        ItemCodeProvider provider(*m_client);
        QCoro::waitFor(provider.fetchItems(kShop));
        provider.updateItemChangeStatus(QStringLiteral("1"), true);
        const QHash<QString, QString> texts{{QStringLiteral("1"), QStringLiteral("15")}};
        CannedReply held = CannedReply::json(R"({"message":"SUCCESS","data":""})");
        // The server keeps this reply back until releaseHeld(), which holds the first pass in the
        // middle of its request.
        held.held = true;
        m_server.reply("GET", kUpdate, held);
        m_server.clearRequests();
        QStringList shown;
        const auto record = [&shown](ItemCodeProvider::Notice, const QString &message) { shown << message; };

        // The coroutine runs at once up to its first wait, so isSaving() is already true before
        // the event loop turns.
        auto first = provider.saveChangedItems(texts, kShop, record);
        QVERIFY(provider.isSaving());
        // Waits until the request has really reached the server, so that the second call meets a
        // pass in flight.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 5000);
        // The second call returns 0 and shows no notice, not even the one for no changes.
        QCOMPARE(QCoro::waitFor(provider.saveChangedItems(texts, kShop, record)), 0);
        QVERIFY(shown.isEmpty());
        m_server.releaseHeld();
        QCOMPARE(QCoro::waitFor(std::move(first)), 1);
        QVERIFY(!provider.isSaving());
        // One request in total for the two calls.
        QCOMPARE(m_server.requestsTo(kUpdate).size(), 1);
        QCOMPARE(shown, QStringList{QStringLiteral("Successfully updated 1 item(s)")});
    }

    void codeTypeChange_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << CannedReply::json(R"({"message":"SUCCESS","data":""})") << true;
        QTest::newRow("refused") << CannedReply::json(R"({"message":"FAILED"})") << false;
        QTest::newRow("server error") << CannedReply::json("{}", 500) << false;
    }

    void codeTypeChange()
    {
        QFETCH(CannedReply, reply);
        QFETCH(bool, taken);
        ItemCodeProvider provider(*m_client);
        // init() sets no default reply for this path, so each row brings its own.
        m_server.reply("GET", kSetType, reply);
        QSignalSpy notices(&provider, &ItemCodeProvider::changed);
        QCOMPARE(QCoro::waitFor(provider.updateItemCodeTypeSetting(kShop, QStringLiteral("AlphaNumeric"))), taken);
        QCOMPARE(provider.codeType(), taken ? QStringLiteral("AlphaNumeric") : QStringLiteral("Numeric"));
        QCOMPARE(provider.itemCodeType(), taken ? 1 : 0);
        // Listeners are told only when the type has changed; a refused change stays silent.
        QCOMPARE(notices.count(), taken ? 1 : 0);
        const QUrlQuery query = m_server.requestsTo(kSetType).last().query;
        // The name "AlphaNumeric" is sent as "1", in a parameter called item_code although it
        // holds the type.
        QCOMPARE(query.queryItemValue(QStringLiteral("item_code")), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue(QStringLiteral("shop_id")), kShop);
    }

    void unreachableServerKeepsTheType()
    {
        ApiSettings settings;
        // Only the Admin endpoint is set, as the type change is the only request made here.
        settings.setBaseUrl(ApiEndpoint::Admin, QUrl(FakeHttpServer::closedBaseUrl()));
        ApiClient offline(settings);
        ItemCodeProvider provider(offline);
        // Must come before the call. It also acts as a check, since Qt Test fails the test if the
        // expected message is never logged.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Update code type error: ")));
        QVERIFY(!QCoro::waitFor(provider.updateItemCodeTypeSetting(kShop, QStringLiteral("AlphaNumeric"))));
        QCOMPARE(provider.codeType(), QStringLiteral("Numeric"));
    }

private:
    // Declared before the client, so the client is destroyed first, while the server still exists.
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
};

// Runs on a QCoreApplication without any GUI, which is enough for the event loop that the network
// calls and coroutines need.
QTEST_GUILESS_MAIN(TestItemCodes)
#include "tst_item_codes.moc"
