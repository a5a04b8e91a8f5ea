// The choice group records and repository: lenient reading of groups and
// options, the method, path, query and body of each request against a fake
// back end on 127.0.0.1, the replies read as failures (refusals that arrive
// with "success" true, a switch answered "success": false), and adding,
// renaming and a refused duplicate against the stand-in.
#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace managechoice;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kMenu = QStringLiteral("/api/MenuMaster");
const QString kBulk = QStringLiteral("/api/BulkEdit");

// Text that does not parse gives a default value, so the callers need not handle an empty
// optional.
Json parsed(const QByteArray &text)
{
    return jsonutil::parse(text).value_or(Json());
}

// Writes the options as "id:name" pairs in their order, for example "41:Mild,0:Hot", so one
// comparison covers ids, names, order and count.
QString optionNames(const ManageChoiceModel &choice)
{
    QStringList names;
    for (const ManageChoiceOptionModel &option : choice.options)
        names << QStringLiteral("%1:%2").arg(option.optionId).arg(option.optionName);
    return names.join(QLatin1Char(','));
}

// Each named call of the request table.
QCoro::Task<> runCall(QString call, ManageChoiceRepository &repository)
{
    // The name is held by value in the coroutine's frame, while the repository is a reference and
    // must outlive the task. A name that matches no branch sends nothing, and requests() would
    // then miss its one request.
    if (call == QLatin1String("list")) {
        auto running = repository.getChoices(QStringLiteral("1001"));
        co_await std::move(running);
    } else if (call == QLatin1String("add")) {
        // These arguments reappear in the table's expected body: the options as objects with a
        // name each, the outlet as shop_id.
        auto running = repository.addChoice(QStringLiteral("Spice Level"),
                                            {QStringLiteral("Mild"), QStringLiteral("Hot")}, QStringLiteral("1001"));
        co_await std::move(running);
    } else if (call == QLatin1String("add option")) {
        auto running = repository.addChoiceOption(17, QStringLiteral("Extra Hot"));
        co_await std::move(running);
    } else if (call == QLatin1String("rename")) {
        // The name holds a space, an ampersand, a plus and a percent sign, each of which means
        // something else in a query unless it is encoded.
        auto running = repository.updateChoiceName(17, QStringLiteral("Salt & Pepper + More 100%"));
        co_await std::move(running);
    } else if (call == QLatin1String("delete")) {
        auto running = repository.deleteChoice(17);
        co_await std::move(running);
    } else if (call == QLatin1String("delete option")) {
        auto running = repository.deleteChoiceOption(170);
        co_await std::move(running);
    } else if (call == QLatin1String("status")) {
        auto running = repository.updateChoiceStatus(17, 0);
        co_await std::move(running);
    } else if (call == QLatin1String("sold out")) {
        auto running = repository.updateChoiceSoldOut(17, 1, QStringLiteral("1001"));
        co_await std::move(running);
    } else if (call == QLatin1String("option sold out")) {
        auto running = repository.updateOptionSoldOut(17, 1, 170);
        co_await std::move(running);
    }
}

// Turns an OperationFailure into false so the caller can verify the outcome. Any other exception
// passes through and is not mistaken for an ordinary failure.
QCoro::Task<bool> swallow(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const OperationFailure &) {
        co_return false;
    }
    co_return true;
}

// The list, or the message of the failure it threw.
QCoro::Task<QString> listOutcome(ManageChoiceRepository &repository, QList<ManageChoiceModel> *choices)
{
    // Not a coroutine itself: it starts the request and hands on the task of the helper, so both
    // the repository and the list behind the pointer must live until that task is done.
    return menutest::listOrFailure(repository.getChoices(QStringLiteral("1001")), choices);
}

}   // namespace

class TestChoiceRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // The server is shared by the whole class, so its log is emptied before each row. The check
    // for exactly one request depends on this.
    void init() { m_server->clearRequests(); }

    void readsGroupsLeniently_data();
    void readsGroupsLeniently();
    void requests_data();
    void requests();
    void listSectionsAndFailures();
    void writeReplies_data();
    void writeReplies();
    void lostConnectionIsAFailedResult();
    void switchReplies_data();
    void switchReplies();
    void standInAddsRenamesAndRefusesADuplicate();

private:
    // Declared in the order of dependence. Destruction runs the other way, so the repository goes
    // before the client and the client before the server.
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageChoiceRepository> m_repository;
};

void TestChoiceRepository::initTestCase()
{
    m_server = std::make_unique<FakeHttpServer>();
    // Started before the client is made, since the client is given the address of this server.
    QVERIFY(m_server->start());
    m_client = menutest::clientOn(m_server->baseUrl());
    m_repository = std::make_unique<ManageChoiceRepository>(*m_client);
}

// The expected numbers also show the defaults of a group that leaves a field out: not mandatory
// (0), active (1) and not sold out (0).
void TestChoiceRepository::readsGroupsLeniently_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mandatory");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("soldOut");
    QTest::addColumn<QString>("options");

    // The id arrives as the text "17" under a different key and is read as the number 17.
    QTest::newRow("other keys, id as text")
        << QByteArray(R"({"choice_id":"17","choice_name":"Bread"})") << 17 << "Bread" << 0 << 1 << 0 << QString();
    // Both spellings are present with different values. The preference_ keys are looked at before
    // the choice_ keys, so 5 and "Spice" win over 9 and "x".
    QTest::newRow("first key wins") << QByteArray(
        R"({"preference_id":5,"choice_id":9,"preference_name":"Spice","choice_name":"x"})")
                                    << 5 << "Spice" << 0 << 1 << 0 << QString();
    // The name 12 becomes the text "12", the real 1.0 becomes 1 and the text "1" becomes 1. The
    // given 0 for is_active must not be replaced by its default of 1.
    QTest::newRow("numbers as text, real, bad text")
        << QByteArray(R"({"id":3,"preference_name":12,"is_mandatory":1.0,"is_active":0,"sold_out_flag":"1"})") << 3
        << "12" << 1 << 0 << 1 << QString();
    // "2.5" is not rounded or cut to 2, and "yes" is not taken as a flag. Both fall back to their
    // defaults, 0 and 1.
    QTest::newRow("text that is no integer")
        << QByteArray(R"({"id":3,"is_mandatory":"2.5","is_active":"yes"})") << 3 << "" << 0 << 1 << 0 << QString();
    // Of six entries two remain. The empty name, the name "null", the bare 7 and the entry 44
    // without a name are dropped; Hot has a name but no id, so it stays with id 0.
    QTest::newRow("options: unnamed and null dropped, id 0 kept")
        << QByteArray(R"({"id":4,"choice_options_list":[{"preference_option_id":41,"option_name":"Mild"},
            {"option_id":42,"option_name":""},{"id":43,"option_name":"null"},{"option_name":"Hot"},7,
            {"id":44}]})")
        << 4 << "" << 0 << 1 << 0 << "41:Mild,0:Hot";
    // An object where a list belongs gives no options and does not spoil the rest of the group.
    QTest::newRow("options not a list") << QByteArray(R"({"id":4,"choice_options_list":{"a":1}})") << 4 << "" << 0 << 1
                                        << 0 << QString();
}

void TestChoiceRepository::readsGroupsLeniently()
{
    QFETCH(QByteArray, group);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, mandatory);
    QFETCH(int, active);
    QFETCH(int, soldOut);
    QFETCH(QString, options);
    const ManageChoiceModel choice = ManageChoiceModel::fromJson(parsed(group));
    QCOMPARE(choice.choiceId, id);
    QCOMPARE(choice.choiceName, name);
    QCOMPARE(choice.isMandatory, mandatory);
    QCOMPARE(choice.isActive, active);
    QCOMPARE(choice.soldOutFlag, soldOut);
    QCOMPARE(optionNames(choice), options);
    // Equality leaves isMandatory out; a copy with another flag differs.
    ManageChoiceModel other = choice;
    // Flips the flag, 0 to 1 or 1 to 0, so the two groups really differ in it when they are
    // compared.
    other.isMandatory = 1 - choice.isMandatory;
    QCOMPARE(other, choice);
    // An empty argument keeps the old value. Only the fourth, the sold-out flag, is changed here,
    // and that alone must make the groups unequal.
    QVERIFY(!(choice.copyWith(std::nullopt, std::nullopt, std::nullopt, 1 - choice.soldOutFlag) == choice));
    QCOMPARE(choice.copyWith(QStringLiteral("New")).choiceId, choice.choiceId);
}

// Each row names a branch of runCall() and the request it must lead to. For the GET rows the body
// stays empty and is not compared.
void TestChoiceRepository::requests_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");   // expected JSON, compared as parsed

    QTest::newRow("list") << "list" << QByteArray("GET") << kBulk + "/GetChoicesWithOptionWithSoldOut"
                          << "ShopId=1001" << QByteArray();
    // The outlet and the active flag go out as text, "1001" and "1", not as numbers. The
    // comparison tells the two apart.
    QTest::newRow("add") << "add" << QByteArray("POST") << kMenu + "/AddChoices" << QString()
                         << QByteArray(R"({"shop_id":"1001","preference_name":"Spice Level","is_active":"1",
                                "choice_options":[{"option_name":"Mild"},{"option_name":"Hot"}]})");
    // The group id 17 is passed as a number and must be sent as the text "17".
    QTest::newRow("add option") << "add option" << QByteArray("POST") << kMenu + "/AddChoicesOption" << QString()
                                << QByteArray(R"({"preference_id":"17","option_name":"Extra Hot"})");
    // The space becomes %20, the ampersand %26, the plus %2B and the percent sign %25. An
    // ampersand left as it is would end the name at "Salt ".
    QTest::newRow("rename, name form-encoded")
        << "rename" << QByteArray("GET") << kMenu + "/UpdateChoiceName"
        << "choice_id=17&choice_name=Salt%20%26%20Pepper%20%2B%20More%20100%25" << QByteArray();
    QTest::newRow("delete") << "delete" << QByteArray("GET") << kMenu + "/DeleteChoices"
                            << "Id=17" << QByteArray();
    QTest::newRow("delete option") << "delete option" << QByteArray("GET") << kMenu + "/DeleteChoiceOptionById"
                                   << "preference_option_id=170" << QByteArray();
    QTest::newRow("status") << "status" << QByteArray("GET") << kMenu + "/ChangeStoreItemChoiceNameStatus"
                            << "choice_id=17&status=0" << QByteArray();
    // This path and the one in the next row are written with different letter case. Each must stay
    // in step with what the repository sends.
    QTest::newRow("sold out") << "sold out" << QByteArray("GET") << "/api/tablorixwd/updateSoldOutPreference"
                              << "flag=1&preference_id=17&shop_id=1001" << QByteArray();
    QTest::newRow("option sold out") << "option sold out" << QByteArray("GET")
                                     << "/api/TablorixWD/updateSoldOutPreferenceOpions"
                                     << "flag=1&preference_id=17&option_id=170" << QByteArray();
}

void TestChoiceRepository::requests()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    // One reply serves every row: the writes and switches read "success", and the list reads the
    // empty "data".
    m_server->reply(method, path, CannedReply::json(R"({"success":true,"data":[]})"));
    // True means that the call came back without an OperationFailure; what was sent is checked
    // from the server's log.
    QVERIFY(QCoro::waitFor(swallow(runCall(call, *m_repository))));
    const auto sent = m_server->requestsTo(path);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.front().method, method);
    // Compared in encoded form, since decoding would hide whether the special characters were
    // escaped.
    QCOMPARE(sent.front().query.toString(QUrl::FullyEncoded), query);
    if (method == "POST") {
        // Both sides are parsed and written out again, so differences in spacing do not count.
        QCOMPARE(jsonutil::dump(parsed(sent.front().body)), jsonutil::dump(parsed(body)));
        QCOMPARE(sent.front().headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.front().headers.value("accept"), QByteArray("*/*"));
        QCOMPARE(sent.front().headers.value("connection").toLower(), QByteArray("keep-alive"));
    }
    // Reads the name back as a server would, to show that the encoding loses nothing.
    if (call == QLatin1String("rename"))
        QCOMPARE(sent.front().query.queryItemValue(QStringLiteral("choice_name"), QUrl::FullyDecoded),
                 QStringLiteral("Salt & Pepper + More 100%"));
}

void TestChoiceRepository::listSectionsAndFailures()
{
    const QString path = kBulk + "/GetChoicesWithOptionWithSoldOut";
    QList<ManageChoiceModel> choices;
    // The groups lie inside sections. Spice and Bread are kept; the group with id "0" counts as
    // having none, and the section without a list, the bare 5 and the list given as text add
    // nothing.
    m_server->reply("GET", path, CannedReply::json(R"({"data":[
        {"choices_list":[{"preference_id":12,"preference_name":"Spice"},{"choice_id":"0","choice_name":"No id"},
                         {"preference_id":3,"preference_name":"Bread"}]},
        {"other":1}, 5, {"choices_list":"none"}]})"));
    // An empty text from listOutcome means that no failure was thrown.
    QCOMPARE(QCoro::waitFor(listOutcome(*m_repository, &choices)), QString());
    QCOMPARE(choices.size(), 2);   // the server's order; the group without an id left out
    QCOMPARE(choices.at(0).choiceName, QStringLiteral("Spice"));
    QCOMPARE(choices.at(1).choiceId, 3);

    // Separates odd content from a failed reply. An object with status 200 is read as far as
    // possible and may give an empty list, while an error status, a list at the top level or text
    // that is not JSON must throw.
    struct Case {
        CannedReply reply;
        bool throws;
    };
    const QList<Case> cases = {{CannedReply::json(R"({"data":"x"})"), false},
                               // A failed status is no empty list: it would read as an outlet without choices.
                               {CannedReply::json(R"({"data":[1]})", 404), true},
                               {CannedReply::json(R"({"data":[]})", 500), true},
                               {CannedReply::json(R"([{"choices_list":[]}])"), true},
                               {CannedReply::json("not json"), true}};
    for (const Case &entry : cases) {
        // Filled with one group beforehand, so an empty list afterwards proves that the reply was
        // taken over.
        choices = {ManageChoiceModel{}};
        m_server->reply("GET", path, entry.reply);
        const QString error = QCoro::waitFor(listOutcome(*m_repository, &choices));
        if (entry.throws) {
            // Just the beginning is fixed, because the rest of the message depends on the kind of
            // failure.
            QVERIFY2(error.startsWith(QLatin1String("Failed to get choices: ")), qPrintable(error));
        } else {
            QVERIFY(error.isEmpty());
            QVERIFY(choices.isEmpty());
        }
    }
}

// The rules for replies to adds, renames and deletes, tried through deleteChoice. Here the message
// counts as well as the flag, so a refusal can be recognised even when "success" is true.
void TestChoiceRepository::writeReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");   // "ok" / "failed": the operation's own texts
    QTest::addColumn<bool>("success");

    QTest::newRow("success, no message") << 200 << QByteArray(R"({"success":true})") << "ok" << true;
    // The server's message is preferred to the operation's own text and loses the spaces around
    // it.
    QTest::newRow("message trimmed") << 200 << QByteArray(R"({"success":true,"message":"  Saved  "})") << "Saved"
                                     << true;
    // The wording decides here: the text asks the user to remove something, so the result is a
    // failure that carries the text unchanged.
    QTest::newRow("refusal with success true")
        << 200 << QByteArray(R"({"success":true,"message":"PLEASE REMOVE it from items"})")
        << "PLEASE REMOVE it from items" << false;
    // A second wording that means refusal, again with "success" true.
    QTest::newRow("assigned") << 200 << QByteArray(R"({"success":true,"message":"Choice is assigned to items"})")
                              << "Choice is assigned to items" << false;
    // The text "true" is not accepted in place of the boolean, so the write counts as failed.
    QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true"})") << "failed" << false;
    QTest::newRow("refused with message")
        << 200 << QByteArray(R"({"success":false,"message":"Name exists"})") << "Name exists" << false;
    // With an error status the body is not believed: neither its "success" nor its "fine" reaches
    // the result.
    QTest::newRow("404 whatever the body")
        << 404 << QByteArray(R"({"success":true,"message":"fine"})") << "failed" << false;
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "failed" << false;
    // Valid JSON that is not an object has no "success" to read and is a failure too.
    QTest::newRow("a list") << 200 << QByteArray("[true]") << "failed" << false;
}

void TestChoiceRepository::writeReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, success);
    m_server->reply("GET", kMenu + "/DeleteChoices", CannedReply::json(body, status));
    const ChoiceWriteResult result = QCoro::waitFor(m_repository->deleteChoice(5));
    // "ok" and "failed" are markers for the two texts of the delete operation. Anything else in
    // the column is the literal message expected.
    const QString expected = message == QLatin1String("ok")       ? l10n::tr("managemenu_choice_deleted_successfully")
                             : message == QLatin1String("failed") ? l10n::tr("managemenu_failed_to_delete_choice_1")
                                                                  : message;
    QCOMPARE(result.message, expected);
    QCOMPARE(result.success, success);
}

void TestChoiceRepository::lostConnectionIsAFailedResult()
{
    // Points at an address where nothing listens, so each request fails before a reply exists.
    ApiClient client(menutest::settingsOn(FakeHttpServer::closedBaseUrl()));
    ManageChoiceRepository repository(client);
    // The three kinds of call report the same lost connection differently: a write returns a
    // failed result with its own text, a switch returns false, and the list throws.
    const ChoiceWriteResult added = QCoro::waitFor(repository.addChoice(QStringLiteral("A"), {}, QStringLiteral("1")));
    QCOMPARE(added.message, l10n::tr("managemenu_failed_to_add_choice_1"));
    QVERIFY(!added.success);
    QVERIFY(!QCoro::waitFor(repository.updateChoiceStatus(1, 1)));
    QList<ManageChoiceModel> choices;
    QVERIFY(QCoro::waitFor(listOutcome(repository, &choices)).startsWith(QLatin1String("Failed to get choices: ")));
}

// Switches are judged more leniently than writes. With status 200 a body that is not JSON still
// counts as done, and it takes "success" as false, or as the text "false", to make it a refusal.
void TestChoiceRepository::switchReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("done");
    QTest::newRow("200 with success") << 200 << QByteArray(R"({"success":true})") << true;
    QTest::newRow("200 without JSON") << 200 << QByteArray("OK") << true;
    QTest::newRow("200 but success false") << 200 << QByteArray(R"({"success":false,"message":"no"})") << false;
    QTest::newRow("200 but success \"false\"") << 200 << QByteArray(R"({"success":"false"})") << false;
    // The status comes first: a 500 is a failure although its body claims success.
    QTest::newRow("500") << 500 << QByteArray(R"({"success":true})") << false;
}

void TestChoiceRepository::switchReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, done);
    // All three switch addresses get the same reply, so one row checks that the three methods read
    // it by the same rule.
    m_server->reply("GET", kMenu + "/ChangeStoreItemChoiceNameStatus", CannedReply::json(body, status));
    m_server->reply("GET", QStringLiteral("/api/tablorixwd/updateSoldOutPreference"), CannedReply::json(body, status));
    m_server->reply("GET", QStringLiteral("/api/TablorixWD/updateSoldOutPreferenceOpions"),
                    CannedReply::json(body, status));
    QCOMPARE(QCoro::waitFor(m_repository->updateChoiceStatus(1, 1)), done);
    QCOMPARE(QCoro::waitFor(m_repository->updateChoiceSoldOut(1, 1, QStringLiteral("1001"))), done);
    QCOMPARE(QCoro::waitFor(m_repository->updateOptionSoldOut(1, 1, 2)), done);
}

void TestChoiceRepository::standInAddsRenamesAndRefusesADuplicate()
{
    // Declared before the client, so it is still running while the client and the repository are
    // destroyed.
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    ApiClient client(standIn.settings());
    ManageChoiceRepository repository(client);
    const QString shop = QStringLiteral("1001");
    // Fetches the list anew on each call, so what it finds is the server's present state and not
    // something remembered from the write. Names are compared exactly, including case.
    const auto find = [&](const QString &name) -> std::optional<ManageChoiceModel> {
        for (const ManageChoiceModel &choice : QCoro::waitFor(repository.getChoices(shop)))
            if (choice.choiceName == name)
                return choice;
        return std::nullopt;
    };
    // This group must be there from the start; the refused rename and the refused delete below
    // rely on it.
    QVERIFY(find(QStringLiteral("Spice Level")));

    const ChoiceWriteResult added = QCoro::waitFor(
        repository.addChoice(QStringLiteral("Toppings"), {QStringLiteral("Olives"), QStringLiteral("Jalapeno")}, shop));
    QVERIFY2(added.success, qPrintable(added.message));
    const std::optional<ManageChoiceModel> toppings = find(QStringLiteral("Toppings"));
    QVERIFY(toppings);
    // One comma between the pairs means two options, so both Olives and Jalapeno were stored.
    QCOMPARE(optionNames(*toppings).count(QLatin1Char(',')), 1);

    // The new name holds an ampersand, so this also tests the encoding of the query from end to
    // end.
    const ChoiceWriteResult renamed =
        QCoro::waitFor(repository.updateChoiceName(toppings->choiceId, QStringLiteral("Pizza Toppings & More")));
    QVERIFY2(renamed.success, qPrintable(renamed.message));
    QVERIFY(find(QStringLiteral("Pizza Toppings & More")));

    const ChoiceWriteResult duplicate =
        QCoro::waitFor(repository.addChoice(QStringLiteral(" bread "), {QStringLiteral("Kulcha")}, shop));
    // The name was sent in lower case with spaces around it and must still count as taken.
    QVERIFY(!duplicate.success);
    // A refusal has to bring a text, since that is what the user is shown.
    QVERIFY(!duplicate.message.isEmpty());
    // Differs from the existing "Spice Level" in case alone. Renaming must refuse a taken name
    // just as adding does.
    const ChoiceWriteResult renamedOnto =
        QCoro::waitFor(repository.updateChoiceName(toppings->choiceId, QStringLiteral("SPICE LEVEL")));
    QVERIFY(!renamedOnto.success);

    // A group that items use is refused though the server says success.
    const ChoiceWriteResult refused =
        QCoro::waitFor(repository.deleteChoice(find(QStringLiteral("Spice Level"))->choiceId));
    QVERIFY(!refused.success);
    // The failed result alone would not show that the group survived, so the list is fetched once
    // more.
    QVERIFY(find(QStringLiteral("Spice Level")));
    // The id from before the rename is used, which shows that a rename leaves the id as it was.
    QVERIFY(QCoro::waitFor(repository.updateChoiceSoldOut(toppings->choiceId, 1, shop)));
    // Read back from a fresh list, so the flag was really stored and not merely acknowledged.
    QCOMPARE(find(QStringLiteral("Pizza Toppings & More"))->soldOutFlag, 1);
}

// This test needs an event loop for its requests but no widgets, so it runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestChoiceRepository)
#include "tst_choice_repository.moc"
