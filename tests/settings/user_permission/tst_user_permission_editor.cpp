// The permission editor's state holders: which staff are listed and found,
// the linked view and export rules, and fetching and saving one user's table
// against a fake back end (a slow reply for an editor that was left, saves
// pressed twice, every save outcome's toast).
#include "core/network/api_client.h"
#include "fake_permission_staff.h"
#include "core/prefs/app_pref.h"
#include "settings/user_permission/permission_staff_source.h"
#include "settings/user_permission/user_permission_provider.h"
#include "settings/user_permission/user_permission_repository.h"
#include "settings/user_permission/user_permission_staff_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <nlohmann/json.hpp>

using namespace settings;
using permissiontest::FakeStaff;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Both routes serve twice: the fake server's canned replies are registered under them, and the
// recorded requests are looked up by them. They have to match the paths the repository calls, or
// the fake back end has no reply for the call.
const QString kGet = QStringLiteral("/api/UserPermission/GetPermissions");
const QString kSave = QStringLiteral("/api/UserPermission/SavePermissions");
// Shared by the fetch and the save rows, because a time-out gives the same text in both places,
// unlike a refusal, which has its own wording for each.
const char kTimedOut[] = "Time Out Please Retry Again or Check Your Internet Connection";

// The last field is the status, set to 1 here; managedStaff() overrides it with 0 to get a
// disabled user. The names default to empty, so a row that gives only a user name can be found by
// that name alone.
PermissionStaffUser user(int id, const char *userName, int userType, const char *first = "", const char *last = "")
{
    return PermissionStaffUser{
        id, QString::fromUtf8(userName), QString::fromUtf8(first), QString::fromUtf8(last), userType, 1};
}

// Keeps the order of the list, so a comparison with the result checks the sorting as well as the
// members.
QStringList userNames(const QList<PermissionStaffUser> &users)
{
    QStringList names;
    for (const PermissionStaffUser &entry : users)
        names << entry.userName;
    return names;
}

// A cashier's table: two order rows and three report rows.
QByteArray tableReply(int userId)
{
    // QString::arg replaces every %1, so user 7 gets both the id 7 and the name "u7". Order row 2
    // has no can_export on purpose: it has to be read as false. The ids of order rows (1, 2) and
    // report rows (10 to 12) don't overlap, so a change sent to the wrong group would show up.
    return QStringLiteral(R"({"success":true,"data":{"shop_id":1001,"user_id":%1,"user_name":"u%1","user_type":1,
 "order_permissions":{"permissions":[
   {"permission_master_id":1,"permission_key":"settle_order","permission_name":"Settle","can_view":true,"can_export":true},
   {"permission_master_id":2,"permission_key":"discount","permission_name":"Discount","can_view":false}]},
 "report_permissions":{"permissions":[
   {"permission_master_id":10,"permission_key":"total_sales","permission_name":"Total","can_view":true,"can_export":true},
   {"permission_master_id":11,"permission_key":"tax_summary","permission_name":"Tax","can_view":false,"can_export":false},
   {"permission_master_id":12,"permission_key":"fiscal_report","permission_name":"Fiscal","can_view":true,"can_export":false}]}}})")
        .arg(userId)
        .toUtf8();
}

// Marks a reply that the server keeps back until releaseHeld(). This lets a test act while a call
// is still under way, without relying on timing.
CannedReply held(CannedReply reply)
{
    reply.held = true;
    return reply;
}

// Flattens the report rows to (view, export) pairs in table order, so one comparison covers the
// whole group and shows rows that moved by mistake.
QList<std::pair<bool, bool>> reportFlags(const UserPermissionProvider &provider)
{
    QList<std::pair<bool, bool>> flags;
    for (const PermissionItemModel &row : provider.reportPermissions())
        flags.append({row.canView, row.canExport});
    return flags;
}

using Flags = QList<std::pair<bool, bool>>;

}   // namespace

// The server, the window and the client live for the whole run, while the repository and the
// provider are rebuilt before each test and each data row. State that outlives a row, such as
// toasts, recorded requests and the client's settings, is put back in init().
class TestUserPermissionEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void managedStaff_data();
    void managedStaff();
    void search_data();
    void search();
    void sameSearchNotifiesOnce();
    void fetchStaffEmptiesTheQuery();

    void reportRules_data();
    void reportRules();
    void orderChangesKeepExportFlags();
    void changesNeedATable();
    void fetchFailures_data();
    void fetchFailures();
    void replyOfAnEarlierFetchIsDropped();
    void saveSendsTheTable();
    void saveOutcomes_data();
    void saveOutcomes();
    void saveGuards();

private:
    // Answers the next call of that route as `reply` says: a JSON body,
    // "500", "never" (a time-out) or "offline" (no server at all).
    void answerWith(const QByteArray &method, const QString &path, const QString &reply);

    FakeHttpServer m_server;
    QTemporaryDir m_dir;
    QWidget m_window;
    // The order of these members matters. The provider is built on the repository and the
    // repository on the client, and members are destroyed in reverse order, so each one goes
    // before the object it was given.
    std::unique_ptr<ApiClient> m_client;
    ApiSettings m_online;
    std::unique_ptr<UserPermissionRepository> m_repository;
    std::unique_ptr<UserPermissionProvider> m_provider;
};

void TestUserPermissionEditor::initTestCase()
{
    // The expected messages below are compared as English text, so the texts have to be loaded
    // before a message is made.
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    // The address is read only after start() has succeeded. These settings are kept as a member
    // because init() needs them to bring the client back online.
    m_online.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(m_online);
    // The store file has to be set before AppPref::init(), so that the preferences are read from
    // the temporary directory and not from a real user's file. The shop id set next is the "1001"
    // expected in the saved body.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    m_window.resize(800, 600);
    m_window.show();
    // Toasts need a window to appear on, which is why a shown widget exists in a test that
    // otherwise only checks state.
    CustomToast::setHost(&m_window);
}

// Qt Test calls this before each data row as well as before each plain test, so a row can change
// replies, timeout or settings without undoing it.
void TestUserPermissionEditor::init()
{
    // Toasts of the previous row would otherwise be counted by the checks that expect exactly one
    // toast or none.
    CustomToast::closeAll();
    m_server.clearRequests();
    // These defaults let a test fetch and save successfully without any setup. A test that needs
    // another outcome replaces the reply of that route, usually after its first fetch.
    m_server.reply("GET", kGet, CannedReply::json(tableReply(7)));
    m_server.reply("POST", kSave, CannedReply::json(R"({"success":true,"message":"Saved"})"));
    // An "offline" row points the shared client at a closed address; without this line the
    // following rows would have no server either.
    m_client->setSettings(m_online);
    // The old provider goes first, since it was built on the old repository, which the next
    // assignment destroys. A new repository also drops the 50 ms timeout that a "never" row has
    // set.
    m_provider.reset();
    m_repository = std::make_unique<UserPermissionRepository>(*m_client);
    m_provider = std::make_unique<UserPermissionProvider>(*m_repository);
}

void TestUserPermissionEditor::answerWith(const QByteArray &method, const QString &path, const QString &reply)
{
    // Being offline concerns the client and not one route: from here on every call fails to
    // connect, until init() restores m_online. A test therefore has to do its successful fetch
    // before calling this.
    if (reply == QLatin1String("offline")) {
        ApiSettings nowhere;
        nowhere.setBaseUrl(ApiEndpoint::Main, QUrl(FakeHttpServer::closedBaseUrl()));
        m_client->setSettings(nowhere);
        return;
    }
    // Only "500" is translated into a status; other texts become the body as they stand, so
    // "<html>" is sent as a reply that can't be parsed. The word "never" lands in the body too,
    // but the flag below keeps that reply from being sent.
    CannedReply canned =
        reply == QLatin1String("500") ? CannedReply::json("{}", 500) : CannedReply::json(reply.toUtf8());
    canned.never = reply == QLatin1String("never");
    m_server.reply(method, path, canned);
    // Only the time-out rows wait for it.
    m_repository->setTimeout(std::chrono::milliseconds(canned.never ? 50 : 30000));
}

// A user is managed when the type is 1 or 2 and the user name isn't "admin" in any letter case.
// The name has to match as a whole, so "admin2" stays listed, and a type outside the known ones,
// such as 0, is left out.
void TestUserPermissionEditor::managedStaff_data()
{
    QTest::addColumn<int>("userType");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<bool>("managed");
    QTest::newRow("administrator") << 3 << "owner" << false;
    QTest::newRow("driver") << 4 << "dora" << false;
    QTest::newRow("cashier named Admin") << 1 << "Admin" << false;
    QTest::newRow("waiter named ADMIN") << 2 << "ADMIN" << false;
    QTest::newRow("cashier") << 1 << "carl" << true;
    QTest::newRow("waiter") << 2 << "wendy" << true;
    QTest::newRow("name only starts with admin") << 1 << "admin2" << true;
    QTest::newRow("unknown type") << 0 << "zed" << false;
}

void TestUserPermissionEditor::managedStaff()
{
    QFETCH(int, userType);
    QFETCH(QString, userName);
    QFETCH(bool, managed);
    FakeStaff staff;
    // The provider is created while the store is still empty, so the lists checked below can only
    // come from the store's notification in set().
    UserPermissionStaffProvider provider(staff);
    // Beside a waiter who is always listed, disabled or not.
    PermissionStaffUser waiter = user(1, "walt", 2);
    waiter.status = 0;
    // Id 2 is put before id 1, and in one row "wendy" comes before "walt". The expected list keeps
    // that order, so the provider must pass on the store's order and sort neither by id nor by
    // name.
    staff.set({user(2, qPrintable(userName), userType), waiter});
    const QStringList expected =
        managed ? QStringList{userName, QStringLiteral("walt")} : QStringList{QStringLiteral("walt")};
    QCOMPARE(userNames(provider.managedStaff()), expected);
    // With no query given, the filtered list has to equal the managed one.
    QCOMPARE(provider.filteredStaff(), provider.managedStaff());
}

// The rows search four managed users. A query is trimmed and compared without regard to case, and
// it may match anywhere in the user name or in the person's name.
void TestUserPermissionEditor::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("empty lists all") << "" << QStringList{"anna.k", "bob", "carl", "xannax"};
    QTest::newRow("blanks only list all") << "   " << QStringList{"anna.k", "bob", "carl", "xannax"};
    // After trimming, "anna" is found in the user name anna.k, in Bob's last name Annan and in the
    // middle of xannax. Only carl has it nowhere.
    QTest::newRow("trimmed and any case") << "  ANNA " << QStringList{"anna.k", "bob", "xannax"};
    // Neither name alone contains "anna kim", so this row passes only if first and last name are
    // joined with a blank before they are searched.
    QTest::newRow("first and last name") << "anna kim" << QStringList{"anna.k"};
    QTest::newRow("user name part") << "NA.K" << QStringList{"anna.k"};
    QTest::newRow("no one") << "zoe" << QStringList{};
}

void TestUserPermissionEditor::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    FakeStaff staff;
    UserPermissionStaffProvider provider(staff);
    staff.set({user(1, "anna.k", 1, "Anna", "Kim"), user(2, "bob", 2, "Bob", "Annan"), user(3, "carl", 1, "Carl"),
               user(4, "xannax", 2)});
    provider.search(text);
    QCOMPARE(userNames(provider.filteredStaff()), found);
    // A search narrows only the filtered list; the managed list keeps all four users.
    QCOMPARE(provider.managedStaff().size(), 4);
    // The store's next notification keeps the query.
    staff.set(staff.users);
    QCOMPARE(userNames(provider.filteredStaff()), found);
}

void TestUserPermissionEditor::sameSearchNotifiesOnce()
{
    FakeStaff staff;
    UserPermissionStaffProvider provider(staff);
    staff.set({user(1, "anna", 1)});
    // The spy starts after set(), so the store's own notification isn't counted.
    QSignalSpy changes(&provider, &UserPermissionStaffProvider::changed);
    // "Anna" and " anna  " come down to the same query once trimmed and compared without case, so
    // the second call must not notify. Clearing the query is a real change and brings the count to
    // 2.
    provider.search(QStringLiteral("Anna"));
    provider.search(QStringLiteral(" anna  "));
    QCOMPARE(changes.size(), 1);
    provider.search(QString());
    QCOMPARE(changes.size(), 2);
}

void TestUserPermissionEditor::fetchStaffEmptiesTheQuery()
{
    FakeStaff staff;
    UserPermissionStaffProvider provider(staff);
    staff.set({user(1, "anna", 1), user(2, "bob", 1)});
    provider.search(QStringLiteral("bob"));
    QSignalSpy changes(&provider, &UserPermissionStaffProvider::changed);
    // The fake only counts the fetch and sends no notification by itself. The test can thus look
    // at the moment when the query is already empty but the lists haven't been rebuilt; the set()
    // below then brings both users back.
    QCoro::waitFor(provider.fetchStaff());
    QCOMPARE(staff.fetches, 1);
    QVERIFY(provider.searchQuery().isEmpty());
    QCOMPARE(changes.size(), 0);   // the store's notification rebuilds the lists
    staff.set(staff.users);
    QCOMPARE(provider.filteredStaff().size(), 2);
}

// The rule behind these rows is that a report row can't be exported unless it can be viewed.
// Taking view away therefore clears export, and granting export grants view, while the two
// opposite changes leave the other flag alone.
void TestUserPermissionEditor::reportRules_data()
{
    // Rows 10, 11, 12 start as (view, export) = (T,T), (F,F), (T,F).
    QTest::addColumn<QString>("change");
    // The change is written as "view 10" or "export 11" for one row, or "all views" and "all
    // exports" for the group; reportRules() turns it into the matching call.
    QTest::addColumn<bool>("value");
    QTest::addColumn<Flags>("after");
    const Flags start{{true, true}, {false, false}, {true, false}};
    QTest::newRow("view off takes export away") << "view 10" << false << Flags{{false, false}, start[1], start[2]};
    QTest::newRow("view on leaves export off") << "view 11" << true << Flags{start[0], {true, false}, start[2]};
    QTest::newRow("view on again keeps export") << "view 10" << true << start;
    QTest::newRow("export on grants view") << "export 11" << true << Flags{start[0], {true, true}, start[2]};
    QTest::newRow("export off leaves view") << "export 10" << false << Flags{{true, false}, start[1], start[2]};
    QTest::newRow("export off of a denied row") << "export 11" << false << start;
    QTest::newRow("an unknown id changes nothing") << "view 99" << false << start;
    QTest::newRow("all views off") << "all views" << false << Flags{{false, false}, {false, false}, {false, false}};
    // Row 11 goes from (F,F) to (T,F): granting all views must not grant exports, and row 10 keeps
    // the export it already had.
    QTest::newRow("all views on") << "all views" << true << Flags{{true, true}, {true, false}, {true, false}};
    // Export needs view, so row 11 goes from (F,F) to (T,T) although only exports were asked for.
    QTest::newRow("all exports on") << "all exports" << true << Flags{{true, true}, {true, true}, {true, true}};
    QTest::newRow("all exports off") << "all exports" << false << Flags{{true, false}, {false, false}, {true, false}};
}

void TestUserPermissionEditor::reportRules()
{
    QFETCH(QString, change);
    QFETCH(bool, value);
    QFETCH(Flags, after);
    QCoro::waitFor(m_provider->fetchPermissions(7));
    QVERIFY(!m_provider->hasChanges());
    // Taken before the change, so the order rows can be compared with their state as fetched.
    const auto before = m_provider->permissionTable();
    QSignalSpy changes(m_provider.get(), &UserPermissionProvider::changed);
    // "view 10" gives 10. For "all views" the second word isn't a number and the id becomes 0,
    // which doesn't matter because the group calls take no id. Those texts start with "all", so
    // they also miss the two prefix tests below.
    const int id = change.section(QLatin1Char(' '), 1).toInt();
    if (change.startsWith(QLatin1String("view")))
        m_provider->setReportView(id, value);
    else if (change.startsWith(QLatin1String("export")))
        m_provider->setReportExport(id, value);
    else if (change == QLatin1String("all views"))
        m_provider->setAllReportView(value);
    else
        m_provider->setAllReportExport(value);
    QCOMPARE(reportFlags(*m_provider), after);
    // Marked as changed even where no flag moved; the order rows stay.
    QVERIFY(m_provider->hasChanges());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(m_provider->orderPermissions(), before->orderPermissions.permissions);
}

// Order rows don't follow the report rule: view and export are independent there. Row 1 may end up
// as (F,T) after its view is taken away, and granting all views leaves row 2 without export.
void TestUserPermissionEditor::orderChangesKeepExportFlags()
{
    QCoro::waitFor(m_provider->fetchPermissions(7));
    m_provider->setOrderPermission(1, false);
    QCOMPARE(m_provider->orderPermissions()[0].canView, false);
    QCOMPARE(m_provider->orderPermissions()[0].canExport, true);
    QCOMPARE(m_provider->orderPermissions()[1].canView, false);
    m_provider->setAllOrderPermissions(true);
    QCOMPARE(m_provider->orderPermissions()[0].canView, true);
    QCOMPARE(m_provider->orderPermissions()[1].canView, true);
    QCOMPARE(m_provider->orderPermissions()[0].canExport, true);
    QCOMPARE(m_provider->orderPermissions()[1].canExport, false);
    // The group call for orders must stop at the order rows; the report rows are still as fetched.
    QCOMPARE(reportFlags(*m_provider), (Flags{{true, true}, {false, false}, {true, false}}));
}

// No fetch has run on the provider that init() made, so there is no table to edit. Each setter has
// to return without marking a change or notifying, and without making up rows.
void TestUserPermissionEditor::changesNeedATable()
{
    QSignalSpy changes(m_provider.get(), &UserPermissionProvider::changed);
    m_provider->setOrderPermission(1, true);
    m_provider->setAllOrderPermissions(true);
    m_provider->setReportView(10, true);
    m_provider->setAllReportExport(true);
    QVERIFY(!m_provider->hasChanges());
    QCOMPARE(changes.size(), 0);
    QVERIFY(m_provider->orderPermissions().isEmpty());
}

// The server's own "No such user" isn't shown; a refusal, a bad status and an unreadable body
// share one general text. Only a time-out and a missing connection are told apart.
void TestUserPermissionEditor::fetchFailures_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << R"({"success":false,"message":"No such user"})"
                             << "Unable to load permissions";
    QTest::newRow("status 500") << "500"
                                << "Unable to load permissions";
    QTest::newRow("not JSON") << "<html>"
                              << "Unable to load permissions";
    QTest::newRow("time-out") << "never" << kTimedOut;
    QTest::newRow("no connection") << "offline"
                                   << "No Internet Available";
}

void TestUserPermissionEditor::fetchFailures()
{
    QFETCH(QString, reply);
    QFETCH(QString, message);
    // The editor holds an earlier user's edited table, which goes when the
    // next fetch starts.
    QCoro::waitFor(m_provider->fetchPermissions(7));
    // The edit makes the later hasChanges() check meaningful: the flag has to be cleared along
    // with the old table even though the new fetch fails.
    m_provider->setOrderPermission(1, false);
    answerWith("GET", kGet, reply);
    QCoro::waitFor(m_provider->fetchPermissions(8));
    QVERIFY(!m_provider->permissionTable());
    QVERIFY(!m_provider->isLoading());
    QVERIFY(!m_provider->hasChanges());
    QCOMPARE(m_provider->errorMessage(), std::optional<QString>(message));
    QVERIFY(testsupport::toastTexts().isEmpty());   // a load fails quietly
}

void TestUserPermissionEditor::replyOfAnEarlierFetchIsDropped()
{
    // The editor of user 1 is left before its table comes; user 2's editor
    // opens and gets its table at once; then user 1's reply arrives.
    m_server.replySequence("GET", kGet, {held(CannedReply::json(tableReply(1))), CannedReply::json(tableReply(2))});
    auto first = m_provider->fetchPermissions(1);
    // Waits until the first request has reached the server. Replies are handed out in order of
    // arrival, so if the second fetch came first it would take the held reply and its wait below
    // would not end.
    QTRY_COMPARE(m_server.heldCount(), 1);
    QCoro::waitFor(m_provider->fetchPermissions(2));
    QCOMPARE(m_provider->permissionTable()->userId, 2);
    // This edit would reveal a late overwrite: user 1's table would bring row 10 back as (T,T),
    // while the edited row has to stay (F,F).
    m_provider->setReportView(10, false);
    QCOMPARE(m_server.releaseHeld(), 1);
    // The dropped fetch still has to finish normally, so its task is awaited before the state is
    // checked.
    QCoro::waitFor(std::move(first));
    QCOMPARE(m_provider->permissionTable()->userId, 2);
    QCOMPARE(m_provider->requestedUserId(), std::optional<int>(2));
    QVERIFY(m_provider->hasChanges());
    QVERIFY(!m_provider->isLoading());
    QCOMPARE(reportFlags(*m_provider)[0], std::make_pair(false, false));

    // What is saved is user 2's edited table.
    QVERIFY(QCoro::waitFor(m_provider->savePermissions()));
    const auto body = nlohmann::json::parse(m_server.requestsTo(kSave).last().body.toStdString());
    QCOMPARE(body["user_id"].get<int>(), 2);
}

void TestUserPermissionEditor::saveSendsTheTable()
{
    QCoro::waitFor(m_provider->fetchPermissions(7));
    // Turns row 11 from (F,F) into (T,T), so the body below shows an edited row among untouched
    // ones. The spy is created after it and counts only the save's notifications.
    m_provider->setReportExport(11, true);
    QSignalSpy changes(m_provider.get(), &UserPermissionProvider::changed);
    QVERIFY(QCoro::waitFor(m_provider->savePermissions()));
    QCOMPARE(changes.size(), 2);   // saving, then saved
    const QList<testsupport::RecordedRequest> sent = m_server.requestsTo(kSave);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/json"));
    // ordered_json keeps the keys in the order they were sent, where plain json would sort them,
    // and dump() removes differences in white space. The shop id goes out as text although the
    // reply had a number, and row 2, which came without can_export, is sent with false.
    QCOMPARE(QString::fromStdString(nlohmann::ordered_json::parse(sent.first().body.toStdString()).dump()),
             QStringLiteral(R"({"shop_id":"1001","user_id":7,"permissions":[)"
                            R"({"permission_master_id":1,"can_view":true,"can_export":true},)"
                            R"({"permission_master_id":2,"can_view":false,"can_export":false},)"
                            R"({"permission_master_id":10,"can_view":true,"can_export":true},)"
                            R"({"permission_master_id":11,"can_view":true,"can_export":true},)"
                            R"({"permission_master_id":12,"can_view":true,"can_export":false}]})"));
    QVERIFY(!m_provider->hasChanges());
    QVERIFY(!m_provider->isSaving());
    QCOMPARE(m_provider->permissionTable()->reportPermissions.permissions[1].canExport, true);
}

// A save counts as done only when success is the JSON value true; the text "true" is a failure. An
// empty message is treated like a missing one, and a refusal's own message isn't shown.
void TestUserPermissionEditor::saveOutcomes_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("toast");
    QTest::newRow("server's message") << R"({"success":true,"message":"Saved"})" << true << "Saved";
    QTest::newRow("no message") << R"({"success":true})" << true << "Permissions saved successfully";
    QTest::newRow("empty message") << R"({"success":true,"message":""})" << true << "Permissions saved successfully";
    QTest::newRow("refused") << R"({"success":false,"message":"Unknown permission 9"})" << false
                             << "Unable to save permissions";
    QTest::newRow("success as text") << R"({"success":"true"})" << false << "Unable to save permissions";
    QTest::newRow("status 500") << "500" << false << "Unable to save permissions";
    QTest::newRow("time-out") << "never" << false << kTimedOut;
    QTest::newRow("no connection") << "offline" << false << "No Internet Available";
}

void TestUserPermissionEditor::saveOutcomes()
{
    QFETCH(QString, reply);
    QFETCH(bool, saved);
    QFETCH(QString, toast);
    QCoro::waitFor(m_provider->fetchPermissions(7));
    m_provider->setOrderPermission(2, true);
    // Set only after the fetch, because an "offline" reply would cut off that call too.
    answerWith("POST", kSave, reply);
    QCOMPARE(QCoro::waitFor(m_provider->savePermissions()), saved);
    const CustomToast::Kind kind = saved ? CustomToast::Kind::Success : CustomToast::Kind::Failure;
    QCOMPARE(testsupport::toastTexts(kind), QStringList{toast});
    // Counts toasts of every kind, so a success toast beside a failure toast would be noticed.
    QCOMPARE(testsupport::toastTexts().size(), 1);
    // Only a successful save clears the mark; after a failure the table still counts as changed.
    QCOMPARE(m_provider->hasChanges(), !saved);
    QVERIFY(!m_provider->isSaving());
    // The edit stays, so a failed save can be repeated.
    QCOMPARE(m_provider->orderPermissions()[1].canView, true);
}

void TestUserPermissionEditor::saveGuards()
{
    // With no table loaded, a save reports false at once, sends nothing and shows no toast.
    QVERIFY(!QCoro::waitFor(m_provider->savePermissions()));
    QVERIFY(m_server.requestsTo(kSave).isEmpty());
    QVERIFY(testsupport::toastTexts().isEmpty());

    QCoro::waitFor(m_provider->fetchPermissions(7));
    m_provider->setOrderPermission(2, true);
    m_server.reply("POST", kSave, held(CannedReply::json(R"({"success":true})")));
    auto first = m_provider->savePermissions();
    // A QCoro task runs up to its first suspension as soon as it is called, so the flag is already
    // set here, before the event loop has run.
    QVERIFY(m_provider->isSaving());
    // The first reply is still held, so this wait can end only if the second call gives up by
    // itself instead of sending or queueing a request.
    QVERIFY(!QCoro::waitFor(m_provider->savePermissions()));   // pressed again
    // The request has to be at the server before releaseHeld() is called; released too early,
    // there would be nothing to let go and the first save would stay held.
    QTRY_COMPARE(m_server.heldCount(), 1);
    // No change while the save runs: what is sent is what is shown.
    m_provider->setOrderPermission(2, false);
    m_provider->setAllReportView(false);
    QCOMPARE(m_provider->orderPermissions()[1].canView, true);
    QCOMPARE(reportFlags(*m_provider)[0], std::make_pair(true, true));
    m_server.releaseHeld();
    QVERIFY(QCoro::waitFor(std::move(first)));
    // Confirms that the second press left no trace on the server.
    QCOMPARE(m_server.requestsTo(kSave).size(), 1);
    QVERIFY(!m_provider->hasChanges());
}

// The fixture has a QWidget member, which needs a QApplication before it is constructed. The
// variant without a GUI, used by the repository's test, would not do here.
QTEST_MAIN(TestUserPermissionEditor)
#include "tst_user_permission_editor.moc"
