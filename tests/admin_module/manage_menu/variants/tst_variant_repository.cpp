// The variant records and repository: lenient reading, the add and update
// bodies, each request against a fake back end on 127.0.0.1, the replies
// read as failures (the "assigned" refusal of a delete, an add whose message
// merely names an assignment), and adding, renaming and a refused duplicate
// against the stand-in.
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "core/network/api_client.h"
#include "core/utils/app_clock.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace managevariant;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kMenu = QStringLiteral("/api/MenuMaster");

// Text that does not parse becomes a default Json, so a mistyped data row shows up as failed field
// comparisons instead of stopping the run.
Json parsed(const QByteArray &text)
{
    return jsonutil::parse(text).value_or(Json());
}

// The list, or the message of the failure it threw.
QCoro::Task<QString> listOutcome(ManageVariantRepository &repository, QList<ManageVariantModel> *variants)
{
    // An empty string stands for a list that arrived, which is how requestsAndBodies reads it. The
    // task is handed on rather than awaited here, so the caller's repository and list must live
    // until its waitFor returns. The outlet is fixed at 1001, hence the ShopId=1001 checked in the
    // query.
    return menutest::listOrFailure(repository.getVariants(QStringLiteral("1001")), variants);
}

}   // namespace

class TestVariantRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this before each test function and each data row, so requestsAndBodies can
    // count its requests from zero.
    void init() { m_server->clearRequests(); }

    void readsVariantsLeniently_data();
    void readsVariantsLeniently();
    void requestsAndBodies();
    void listFailures();
    void writeReplies_data();
    void writeReplies();
    void deleteWithoutAReply();
    void standInAddsRenamesAndRefusesADuplicate();

private:
    // The order of these three matters: members are destroyed in reverse, so the repository goes
    // before the client it was built on, and the client before the server it talks to.
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageVariantRepository> m_repository;
};

void TestVariantRepository::initTestCase()
{
    m_server = std::make_unique<FakeHttpServer>();
    // A failed check here ends initTestCase, and Qt Test then runs none of the test functions, so
    // they never meet an empty m_repository.
    QVERIFY(m_server->start());
    m_client = menutest::clientOn(m_server->baseUrl(), {ApiEndpoint::Main});
    m_repository = std::make_unique<ManageVariantRepository>(*m_client);
}

// Every row is one list entry as the back end might send it, followed by the four fields expected
// from fromJson.
void TestVariantRepository::readsVariantsLeniently_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("shop");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    // Ids sent as text are read as numbers, "5" to 5 and "1001" to 1001. The status 0 must survive
    // as 0, since an absent status reads as 1.
    QTest::newRow("capitalised keys, text id")
        << QByteArray(R"({"Size_Id":"5","Size_Name":"Large","Status":0,"Shop_Id":"1001"})") << 5 << 1001 << "Large"
        << 0;
    // With two spellings of one field present, id 2 is taken over size_id 9 and "Half" over "x".
    // The missing shop reads as 0.
    QTest::newRow("first key wins") << QByteArray(R"({"id":2,"size_id":9,"size_name":"Half","Size_Name":"x"})") << 2
                                    << 0 << "Half" << 1;
    // A missing id gives 0 and does not reject the entry. The count of 2 in listFailures rests on
    // the same rule.
    QTest::newRow("no id, status absent") << QByteArray(R"({"size_name":"Full"})") << 0 << 0 << "Full" << 1;
    // A fractional id is cut, not rounded, so 7.9 gives 7. The number 12 becomes the text "12",
    // and a status that is no number falls back to 1.
    QTest::newRow("real id, numeric name")
        << QByteArray(R"({"Id":7.9,"size_name":12,"status":"x"})") << 7 << 0 << "12" << 1;
}

void TestVariantRepository::readsVariantsLeniently()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, id);
    QFETCH(int, shop);
    QFETCH(QString, name);
    QFETCH(int, status);
    const ManageVariantModel variant = ManageVariantModel::fromJson(parsed(entry));
    QCOMPARE(variant.sizeId, id);
    QCOMPARE(variant.shopId, shop);
    QCOMPARE(variant.sizeName, name);
    QCOMPARE(variant.status, status);
    ManageVariantModel otherShop = variant;
    otherShop.shopId += 1;
    QCOMPARE(otherShop, variant);   // the shop takes no part in equality
    // Equality does look at the name: copyWith with "Large!" must differ from the "Large" it was
    // copied from.
    QVERIFY(!(variant.copyWith(name + QStringLiteral("!")) == variant));
}

void TestVariantRepository::requestsAndBodies()
{
    // Add and update post to the same path, so the bodies checked below are what tells the two
    // apart.
    m_server->reply("GET", kMenu + "/GetVariantList", CannedReply::json(R"({"data":[]})"));
    m_server->reply("POST", kMenu + "/AddUpdateVariant", CannedReply::json(R"({"success":true})"));
    m_server->reply("GET", kMenu + "/DeleteVariant", CannedReply::json(R"({"success":true})"));
    QList<ManageVariantModel> variants;
    QVERIFY(QCoro::waitFor(listOutcome(*m_repository, &variants)).isEmpty());
    // The results of the three writes are dropped, because only what was sent matters here;
    // writeReplies covers how the answers are read.
    QCoro::waitFor(m_repository->addVariant(QStringLiteral("1001"), QStringLiteral("Family & Kids")));
    QCoro::waitFor(m_repository->updateVariant(12, QStringLiteral("Jumbo")));
    QCoro::waitFor(m_repository->deleteVariant(12));

    const auto sent = m_server->requests();
    // The size is compared first because a failed QCOMPARE leaves the function, which keeps
    // sent[0] to sent[3] within the list.
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent[0].path, kMenu + "/GetVariantList");
    QCOMPARE(sent[0].query.toString(QUrl::FullyEncoded), QStringLiteral("ShopId=1001"));
    QCOMPARE(sent[1].method, QByteArray("POST"));
    // The comparison is byte for byte, so the order and the mixed case of the keys count too. The
    // outlet goes out as text and the ampersand stays unescaped inside the JSON.
    QCOMPARE(sent[1].body, QByteArray(R"({"shop_id":"1001","Size_Name":"Family & Kids"})"));
    QCOMPARE(sent[1].headers.value("accept"), QByteArray("*/*"));
    QCOMPARE(sent[1].headers.value("content-type"), QByteArray("application/json"));
    // The expected date comes from the same helper and clock as the application code, so this
    // proves only that today's date is sent. The format itself is pinned by the fixed dates at the
    // end.
    const QString today = ManageVariantRepository::dateText(appclock::today());
    // The size id goes out as text, 12 as "12", and an update carries no shop id.
    QCOMPARE(QString::fromUtf8(sent[2].body),
             QStringLiteral(R"({"Size_Id":"12","Size_Name":"Jumbo","Update_Date":"%1"})").arg(today));
    // Deleting is a GET with the id in the query, not a DELETE or a POST.
    QCOMPARE(sent[3].method, QByteArray("GET"));
    QCOMPARE(sent[3].path, kMenu + "/DeleteVariant");
    QCOMPARE(sent[3].query.toString(QUrl::FullyEncoded), QStringLiteral("Id=12"));
    // Month and day are padded to two digits, 7 March giving 03-07, while the year is written as
    // it is: 987 stays three digits long.
    QCOMPARE(ManageVariantRepository::dateText(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
    QCOMPARE(ManageVariantRepository::dateText(QDate(987, 11, 23)), QStringLiteral("987-11-23"));
}

void TestVariantRepository::listFailures()
{
    const QString path = kMenu + "/GetVariantList";
    // When throws is true the failure text is expected and count is 0, as the list is left empty.
    struct Case {
        CannedReply reply;
        bool throws;
        int count;
    };
    // In the first case the bare 7 is dropped and the entry without an id is kept, so three
    // entries give two variants. An object under "data" reads as an empty list, whereas a bare
    // array at the top or text that is no JSON is a failure.
    const QList<Case> cases = {
        {CannedReply::json(R"({"data":[{"id":4,"size_name":"Small"},7,{"size_name":"No id"}]})"), false, 2},
        {CannedReply::json(R"({"data":{"id":4}})"), false, 0},
        // A failed status is no empty list: it would read as an outlet without variants.
        {CannedReply::json(R"({"data":[{"id":4}]})", 500), true, 0},
        {CannedReply::json(R"([{"id":4}])"), true, 0},
        {CannedReply::json("oops"), true, 0}};
    for (const Case &entry : cases) {
        // A new list for each case keeps the count of one case from leaking into the next.
        QList<ManageVariantModel> variants;
        m_server->reply("GET", path, entry.reply);
        const QString error = QCoro::waitFor(listOutcome(*m_repository, &variants));
        // This checks both directions: a case that should succeed must not carry the failure
        // prefix either.
        QCOMPARE(error.startsWith(QLatin1String("Failed to get variants: ")), entry.throws);
        QCOMPARE(variants.size(), entry.count);
    }
}

void TestVariantRepository::writeReplies_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("success");
    // The refusal is taken from the repository's own constant, so rewording it there does not
    // break these rows.
    const QString refusal = QString::fromLatin1(ManageVariantRepository::kAssignedRefusal);

    QTest::newRow("add, no message") << "add" << 200 << QByteArray(R"({"success":true})")
                                     << "Variant added successfully" << true;
    // An empty message counts as a missing one and gets the same default text.
    QTest::newRow("add, empty message") << "add" << 200 << QByteArray(R"({"success":true,"message":""})")
                                        << "Variant added successfully" << true;
    QTest::newRow("add, message kept untrimmed")
        << "add" << 200 << QByteArray(R"({"success":true,"message":" Added "})") << " Added " << true;
    // An accepted add whose message names an assignment stays accepted, so
    // that nobody retries it into a duplicate.
    QTest::newRow("add naming an assignment")
        << "add" << 200 << QByteArray(R"({"success":true,"message":"Variant added, not assigned to items yet"})")
        << "Variant added, not assigned to items yet" << true;
    // Status 200 alone is no success: "success" false makes it a failure, and the back end's
    // message is passed on.
    QTest::newRow("update refused") << "update" << 200
                                    << QByteArray(R"({"success":false,"message":"Variant name already exists"})")
                                    << "Variant name already exists" << false;
    // The HTTP status outweighs the body, so a 500 fails even though the body claims success.
    QTest::newRow("update 500") << "update" << 500 << QByteArray(R"({"success":true})") << "Failed to update variant"
                                << false;
    QTest::newRow("add not JSON") << "add" << 200 << QByteArray("<html>") << "Failed to add variant" << false;
    // For a delete, the word "assigned" in any case turns the reply into a refusal even with
    // "success" true, and the fixed refusal text replaces the message. The add row above shows
    // that the same word changes nothing for an add.
    QTest::newRow("delete assigned, success true")
        << "delete" << 200 << QByteArray(R"({"success":true,"message":"Variant is ASSIGNED to items"})") << refusal
        << false;
    QTest::newRow("delete done") << "delete" << 200 << QByteArray(R"({"success":true})")
                                 << "Variant deleted successfully" << true;
    QTest::newRow("delete 500") << "delete" << 500 << QByteArray() << "Failed to delete variant" << false;
    // Only a JSON boolean counts as success; the text "true" is read as a failure.
    QTest::newRow("success as text") << "delete" << 200 << QByteArray(R"({"success":"true"})")
                                     << "Failed to delete variant" << false;
}

void TestVariantRepository::writeReplies()
{
    QFETCH(QString, call);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, success);
    // Both paths get the same canned reply, so a row can name any of the three calls without
    // saying which endpoint it uses.
    m_server->reply("POST", kMenu + "/AddUpdateVariant", CannedReply::json(body, status));
    m_server->reply("GET", kMenu + "/DeleteVariant", CannedReply::json(body, status));
    VariantWriteResult result;
    if (call == QLatin1String("add"))
        result = QCoro::waitFor(m_repository->addVariant(QStringLiteral("1001"), QStringLiteral("Half")));
    else if (call == QLatin1String("update"))
        result = QCoro::waitFor(m_repository->updateVariant(4, QStringLiteral("Half")));
    else
        result = QCoro::waitFor(m_repository->deleteVariant(4));
    QCOMPARE(result.message, message);
    QCOMPARE(result.success, success);
}

void TestVariantRepository::deleteWithoutAReply()
{
    // Nothing listens at the closed address, so these calls fail without any HTTP status, unlike
    // the 500 rows above. The client is declared before the repository that is built on it and so
    // outlives it.
    ApiClient client(menutest::settingsOn(FakeHttpServer::closedBaseUrl(), {ApiEndpoint::Main}));
    ManageVariantRepository repository(client);
    const VariantWriteResult deleted = QCoro::waitFor(repository.deleteVariant(4));
    QCOMPARE(deleted.message, l10n::tr("managemenu_failed_to_delete_variant"));
    QVERIFY(!deleted.success);
    // Writes report a lost connection in their result and do not throw, whereas the list call
    // below throws and listOutcome turns that into text.
    const VariantWriteResult added = QCoro::waitFor(repository.addVariant(QStringLiteral("1"), QStringLiteral("X")));
    QCOMPARE(added.message, QStringLiteral("Failed to add variant"));
    QList<ManageVariantModel> variants;
    QVERIFY(QCoro::waitFor(listOutcome(repository, &variants)).startsWith(QLatin1String("Failed to get variants: ")));
}

void TestVariantRepository::standInAddsRenamesAndRefusesADuplicate()
{
    // This object is declared before the client and is therefore destroyed after it, so the back
    // end is there for every request of the test.
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    ApiClient client(standIn.settings());
    ManageVariantRepository repository(client);
    const QString shop = QStringLiteral("1001");
    // Every call fetches the list again, so the answer reflects what the back end holds now. Names
    // are compared exactly, including case, and a missing one gives nullopt.
    const auto find = [&](const QString &name) -> std::optional<ManageVariantModel> {
        for (const ManageVariantModel &variant : QCoro::waitFor(repository.getVariants(shop)))
            if (variant.sizeName == name)
                return variant;
        return std::nullopt;
    };
    // The seeded masters carry the counter menu's size ids.
    QCOMPARE(find(QStringLiteral("Small"))->sizeId, 1031);

    const VariantWriteResult added = QCoro::waitFor(repository.addVariant(shop, QStringLiteral("Family")));
    QVERIFY2(added.success, qPrintable(added.message));
    // The new variant is looked up by name because its id is needed for the rename and the delete
    // that follow.
    const std::optional<ManageVariantModel> family = find(QStringLiteral("Family"));
    QVERIFY(family);
    QCOMPARE(family->shopId, 1001);

    const VariantWriteResult renamed =
        QCoro::waitFor(repository.updateVariant(family->sizeId, QStringLiteral("Jumbo")));
    QVERIFY2(renamed.success, qPrintable(renamed.message));
    QVERIFY(find(QStringLiteral("Jumbo")));
    // The old name must be gone, which shows that the update renamed the record and did not add a
    // second one.
    QVERIFY(!find(QStringLiteral("Family")));

    // No form has checked these names first. Despite its blanks and lower case, " large " clashes
    // with Large, and "HALF" clashes with Half when Jumbo is to be renamed.
    QVERIFY(!QCoro::waitFor(repository.addVariant(shop, QStringLiteral(" large "))).success);
    QVERIFY(!QCoro::waitFor(repository.updateVariant(family->sizeId, QStringLiteral("HALF"))).success);
    // 1031 is Small, the id checked at the start, and items use it, so the delete is refused.
    const VariantWriteResult used = QCoro::waitFor(repository.deleteVariant(1031));
    QCOMPARE(used.message, QString::fromLatin1(ManageVariantRepository::kAssignedRefusal));
    QVERIFY(!used.success);
    // The id found before the rename still names the same record, so this removes Jumbo.
    QVERIFY(QCoro::waitFor(repository.deleteVariant(family->sizeId)).success);
    QVERIFY(!find(QStringLiteral("Jumbo")));
}

// No widgets are used, so a QCoreApplication is enough, and its event loop is what lets waitFor
// finish. The moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestVariantRepository)
#include "tst_variant_repository.moc"
