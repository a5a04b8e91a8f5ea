// The staff accounts store against hand-written replies: the list and its
// offline copy, the drivers read back from it, the user types, saving and
// switching accounts with their toasts.
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/people_models.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace managestaff;
using shop::OfflineStaffDetails;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Runs one ManageStaffProvider per test against a local HTTP server and compares three things: the
// requests that arrived, the lists held in memory and the rows left in the staff box. Server,
// client and toast window are built once for the run; store and provider are made anew before each
// test. The paths below serve both to script a reply and to look up what was sent, so they must
// match what the provider calls.
const QString kStaff = QStringLiteral("/api/UserMaster/GetAllPOSUserforShop");
const QString kTypes = QStringLiteral("/api/UserMaster/GetAllPOSUserType");
const QString kInsert = QStringLiteral("/api/UserMaster/InsertPOSUser");
const QString kUpdate = QStringLiteral("/api/UserMaster/UpdatePOSUser");
// Switching a status is a GET with its values in the query, while the two saves POST a JSON body.
// A reply has to be scripted under the matching method.
const QString kStatus = QStringLiteral("/api/UserMaster/UpdatePOSUserStatus");

// Server order: a disabled waiter, an active driver without id, the admin,
// a disabled admin, an active cashier.
const char kStaffReply[] = R"({"message":"Success","data":[
 {"id":5,"user_name":"wendy","email_id":"w@x.test","password":"1234","first_name":"Wendy","last_name":"Wait",
  "user_type":2,"shop_id":1001,"status":0,"user_mobile_no":"555"},
 {"user_name":"dan","password":"4321","first_name":"Dan","last_name":"Van Dyke","user_type":4,"shop_id":"1001",
  "status":1,"user_mobile_no":"777","email_id":null},
 {"id":1,"user_name":"Admin","password":"9999","first_name":"Demo","last_name":"Owner","user_type":3,"status":1},
 {"id":6,"user_name":"old","first_name":"Old","last_name":"Boss","user_type":3,"status":0},
 {"id":2,"user_name":"cashier","password":"1111","first_name":"Casey","last_name":"Till","user_type":1,"status":1}]})";

// Reduces a list to its ids so that order and length are checked in one comparison. An unset id
// shows as -1 and thus differs from 0, which is what Dan, who has no id in the reply, is expected
// to carry.
QList<int> idsOf(const QList<StaffUserModel> &staff)
{
    QList<int> ids;
    for (const StaffUserModel &user : staff)
        ids.append(user.id.value_or(-1));
    return ids;
}

}   // namespace

// QTest keeps the values of a data column in QVariants, so the reply type has to be known to the
// meta-type system before addColumn and QFETCH can use it. The macro must stand outside any
// namespace.
Q_DECLARE_METATYPE(testsupport::CannedReply)

class TestManageStaffProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The prefs file lies in m_dir, so the flush is waited for here, before the temporary folder
    // is removed together with the test object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void staffListIsStoredWithoutPinsAndSorted();
    void pinsStayOutOfSightAndGoBackOnUpdate();
    void failedListsKeepTheStoredCopy_data();
    void failedListsKeepTheStoredCopy();
    void emptyListEmptiesTheBox();
    void sortOrder();
    void driversFromTheStaffBox();
    void userTypes_data();
    void userTypes();
    void userTypesLeaveTheListLoaderAlone();
    void insertOrUpdateAccount_data();
    void insertOrUpdateAccount();
    void switchAccountStatus_data();
    void switchAccountStatus();
    void savesWithoutAConnection_data();
    void savesWithoutAConnection();
    void lateListReplyLosesToTheNewer();

private:
    // Asks m_store for the box on each call instead of keeping a handle, so it follows the new
    // store made by init(). It must not be called once a test has reset m_store.
    localdb::TypedBox<OfflineStaffDetails> box()
    {
        return m_store->box<OfflineStaffDetails>(QString::fromLatin1(shop::kStaffBox));
    }
    void storeDriver(int key, const QString &name, const QString &type, const QString &status);
    QStringList toasts() const;

    // Members are destroyed from last to first: the provider goes before the store and the client
    // it was built on, and the temporary folder goes last.
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<ManageStaffProvider> m_provider;
    // Counted up by init() for every test and every data row, which gives each run a box folder of
    // its own (boxes1, boxes2 and so on) without rows from the run before.
    int m_run = 0;
};

void TestManageStaffProvider::initTestCase()
{
    // The toast checks compare English wording, so the texts must be loaded before a provider
    // raises a message.
    QVERIFY(tablorix_test::loadEnglishTexts());
    // The file is chosen before init() so that the prefs are kept in the temporary folder. The
    // shop id set next turns up later in the list request and in the drivers read from the box.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    m_server = std::make_unique<FakeHttpServer>();
    // The server has to be started before its base URL is taken, because the client is built from
    // settings that hold this URL.
    QVERIFY(m_server->start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server->baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestManageStaffProvider::init()
{
    const QString folder = m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run));
    QVERIFY(QDir().mkpath(folder));
    m_store = std::make_unique<localdb::LocalStore>();
    m_store->init(folder);
    // The adapters go in before the box is opened, since its rows are typed objects that the store
    // can't read or write without them.
    shop::registerPeopleAdapters(m_store->adapters());
    QVERIFY(m_store->openBox(QString::fromLatin1(shop::kStaffBox)).ok());
    m_provider = std::make_unique<ManageStaffProvider>(*m_client, *m_store);
    // Server and toast host are shared by the whole run. Without clearing them,
    // requestsTo().first() could return a request of an earlier test and toasts() could report an
    // old message.
    m_server->clearRequests();
    CustomToast::closeAll();
}

void TestManageStaffProvider::cleanup()
{
    // The provider was built on the store, so it goes first. Both pointers may already be empty
    // here, as some tests reset them themselves, and resetting an empty pointer does nothing.
    m_provider.reset();
    m_store.reset();
}

// Puts one row straight into the box, without a download. The staff id is key + 100, so key 1
// gives id 101 and a mix-up of position and id would show. Type and status are texts, as in the
// box, which lets a test store an odd value such as "4 ".
void TestManageStaffProvider::storeDriver(int key, const QString &name, const QString &type, const QString &status)
{
    QVERIFY(box().put(key, OfflineStaffDetails{key + 100, name, type, QStringLiteral("0700"), QString(), status}).ok());
}

// Joins kind and wording into one text such as "failed:Server error". Comparing with a list of one
// entry then checks the kind, the message and that exactly one toast was raised.
QStringList TestManageStaffProvider::toasts() const
{
    QStringList out;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        out.append(
            QStringLiteral("%1:%2").arg(shown.kind == CustomToast::Kind::Success ? "ok" : "failed", shown.message));
    return out;
}

void TestManageStaffProvider::staffListIsStoredWithoutPinsAndSorted()
{
    m_server->reply("GET", kStaff, CannedReply::json(kStaffReply));
    QCoro::waitFor(m_provider->getAllPOSUser());
    // The test passes no shop to the call; the provider takes it from the prefs set in
    // initTestCase().
    QCOMPARE(m_server->requestsTo(kStaff).first().query.toString(), QStringLiteral("shop_id=1001"));
    QVERIFY(!m_provider->isLoading());

    // Admin, cashier, driver, then the disabled: admin before waiter.
    QCOMPARE(idsOf(m_provider->staffList()), (QList<int>{1, 2, 0, 6, 5}));
    const StaffUserModel &wendy = m_provider->staffList().last();
    QVERIFY(wendy.password.isEmpty());
    // The reply gives Wendy's shop as the number 1001 and leaves the admin's out. The model holds
    // text in both cases, with "0" for the missing one.
    QCOMPARE(wendy.shopId, QStringLiteral("1001"));
    QCOMPARE(m_provider->staffList().at(0).shopId, QStringLiteral("0"));

    // The box keeps the server order, keyed by position.
    QCOMPARE(box().keys(), (QList<localdb::BoxKey>{0, 1, 2, 3, 4}));
    // A row joins first and last name and turns the numbers for type and status into text:
    // user_type 2 becomes "2" and status 0 becomes "0".
    QCOMPARE(box().get(0), std::optional<OfflineStaffDetails>(OfflineStaffDetails{
                               5, QStringLiteral("Wendy Wait"), QStringLiteral("2"), QStringLiteral("555"),
                               QStringLiteral("w@x.test"), QStringLiteral("0")}));
    // Dan's missing id is stored as 0 and his null mail address as an empty text, so neither of
    // them makes the download fail.
    QCOMPARE(box().get(1), std::optional<OfflineStaffDetails>(
                               OfflineStaffDetails{0, QStringLiteral("Dan Van Dyke"), QStringLiteral("4"),
                                                   QStringLiteral("777"), QString(), QStringLiteral("1")}));
    // No PIN reaches the box file.
    m_store.reset();
    // The store has been closed by now, so the raw files are read from its folder instead of going
    // through box().
    QDir folder(m_dir.filePath(QStringLiteral("boxes%1").arg(m_run)));
    QByteArray bytes;
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile f(folder.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes += f.readAll();
    }
    // Finding a stored name first proves that the right files were read and that their text can be
    // searched. Without this the PIN checks below would also pass on an empty buffer.
    QVERIFY(bytes.contains("Wendy Wait"));
    for (const char *pin : {"1234", "4321", "9999", "1111"})
        QVERIFY2(!bytes.contains(pin), pin);
}

// A Qt message handler is a plain function pointer and can't carry state, so the captured lines
// are collected in this global. The test empties it before installing the handler.
QStringList g_messages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

void TestManageStaffProvider::pinsStayOutOfSightAndGoBackOnUpdate()
{
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    m_server->reply("GET", kStaff, CannedReply::json(kStaffReply));
    // The update is answered with an error so that the captured log covers a failing save beside
    // the successful calls.
    m_server->reply("POST", kUpdate, CannedReply::json(R"({"success":false})", 500));
    m_server->reply("GET", kStatus, CannedReply::json(R"({"success":true})"));
    QCoro::waitFor(m_provider->getAllPOSUser());
    for (const StaffUserModel &user : m_provider->staffList())
        QVERIFY2(user.password.isEmpty(), qPrintable(user.userName));

    // The form edits an account without its PIN; the update sends it back.
    StaffUserModel wendy = m_provider->staffList().last();
    // Editing mode sends the insertStaff() below to the update path. The copy kept for the form
    // has to be without the PIN, just like the list.
    m_provider->setIsUpdateStaff(true, wendy);
    QVERIFY(m_provider->staffUserModel()->password.isEmpty());
    wendy.lastName = QStringLiteral("Waits");
    // The account passed in has an empty password, yet the body must hold 1234. The provider
    // therefore keeps the downloaded PINs apart from its public list and puts the matching one
    // back when it saves.
    QCoro::waitFor(m_provider->insertStaff(wendy));
    QCoro::waitFor(m_provider->updateStaffStatus(QStringLiteral("5"), 1));
    QCOMPARE(QJsonDocument::fromJson(m_server->requestsTo(kUpdate).first().body)["password"].toString(),
             QStringLiteral("1234"));

    // A failed download forgets the PINs with the list.
    m_server->reply("GET", kStaff, CannedReply::json("<html>"));
    QCoro::waitFor(m_provider->getAllPOSUser());
    // The refused save left the provider in editing mode, so this one goes to the update path as
    // well; otherwise last() below would still find the first body with 1234 in it.
    QCoro::waitFor(m_provider->insertStaff(wendy));
    // QJsonValue::toString() gives an empty text for a missing key too, so the check holds whether
    // the field is sent empty or left out.
    QCOMPARE(QJsonDocument::fromJson(m_server->requestsTo(kUpdate).last().body)["password"].toString(), QString());
    qInstallMessageHandler(previous);

    // Guards the loop below: with nothing captured, no PIN could be found and the test would prove
    // nothing.
    QVERIFY(!g_messages.isEmpty());
    const QString logged = g_messages.join(QLatin1Char('\n'));
    for (const char *pin : {"1234", "4321", "9999", "1111"})
        QVERIFY2(!logged.contains(QLatin1String(pin)), pin);
}

void TestManageStaffProvider::failedListsKeepTheStoredCopy_data()
{
    QTest::addColumn<CannedReply>("reply");
    // The body is the valid list, so the status alone has to make this download fail.
    QTest::newRow("status 500") << CannedReply::json(kStaffReply, 500);
    // Here data is a text that reads "[]", not an array. It must count as a failure and not as an
    // empty list, which would empty the box.
    QTest::newRow("no data list") << CannedReply::json(R"({"message":"Success","data":"[]"})");
    // The first account is good and the second has a text where a number belongs. One bad entry
    // rejects the whole reply, so no partial list is shown or stored.
    QTest::newRow("a bad account") << CannedReply::json(R"({"data":[{"id":1,"user_type":1},{"id":"two"}]})");
    QTest::newRow("an account that is no object") << CannedReply::json(R"({"data":[{"id":1,"user_type":1},"x"]})");
    QTest::newRow("not JSON") << CannedReply::json("<html>");
}

void TestManageStaffProvider::failedListsKeepTheStoredCopy()
{
    QFETCH(CannedReply, reply);
    m_server->reply("GET", kStaff, CannedReply::json(kStaffReply));
    QCoro::waitFor(m_provider->getAllPOSUser());
    // Makes sure that there is a stored copy to lose before the failing reply is set up.
    QCOMPARE(box().size(), 5);

    m_server->reply("GET", kStaff, reply);
    QCoro::waitFor(m_provider->getAllPOSUser());
    // A failure treats the two copies differently: the list in memory is emptied, while the five
    // rows in the box stay for offline use.
    QVERIFY(m_provider->staffList().isEmpty());
    QVERIFY(!m_provider->isLoading());
    QCOMPARE(box().size(), 5);
    m_provider->loadDriverStaffFromHive();
    // Of the five stored rows Dan's alone has type 4 and status 1, so the driver list can still be
    // filled after the failed download.
    QCOMPARE(m_provider->driverList().size(), 1);
    // A failed list download is silent, unlike a failed save, which raises a toast.
    QVERIFY(CustomToast::shown().isEmpty());
}

void TestManageStaffProvider::emptyListEmptiesTheBox()
{
    m_server->reply("GET", kStaff, CannedReply::json(kStaffReply));
    QCoro::waitFor(m_provider->getAllPOSUser());
    // An empty array is a valid answer that says the shop has no accounts, so it replaces the
    // stored rows. The failing replies of the test before must leave them alone.
    m_server->reply("GET", kStaff, CannedReply::json(R"({"data":[]})"));
    QCoro::waitFor(m_provider->getAllPOSUser());
    QVERIFY(m_provider->staffList().isEmpty());
    QVERIFY(box().isEmpty());
}

void TestManageStaffProvider::sortOrder()
{
    // Statuses other than 0 and 1 and unknown types still give one order.
    QList<StaffUserModel> staff;
    // Pairs of status and type; the position becomes the id, so the expected order below can be
    // read back to this list.
    const QList<std::pair<int, int>> statusAndType{{2, 1}, {1, 4}, {0, 3}, {1, 9}, {2, 3}, {1, 3}, {0, 2}, {1, 1}};
    for (qsizetype i = 0; i < statusAndType.size(); ++i) {
        StaffUserModel user;
        user.id = int(i);
        user.status = statusAndType.at(i).first;
        user.userType = statusAndType.at(i).second;
        staff.append(user);
    }
    ManageStaffProvider::sortStaff(staff);
    // Status 1 comes first, by type 3, 1, 4 and then the unknown 9: ids 5, 7, 1, 3. Every other
    // status forms a single group, again by type: ids 2 and 4 are both type 3 with statuses 0 and
    // 2, then id 0 with type 1 and id 6 with type 2.
    QCOMPARE(idsOf(staff), (QList<int>{5, 7, 1, 3, 2, 4, 0, 6}));
}

void TestManageStaffProvider::driversFromTheStaffBox()
{
    // Two rows that qualify and three that each miss one condition: status 0, a type with a
    // trailing blank, and type 1. The type text is compared exactly, so "4 " is not taken for 4.
    storeDriver(0, QStringLiteral("Dan"), QStringLiteral("4"), QStringLiteral("1"));
    storeDriver(1, QStringLiteral("Dan Van Dyke"), QStringLiteral("4"), QStringLiteral("1"));
    storeDriver(2, QStringLiteral("Off Duty"), QStringLiteral("4"), QStringLiteral("0"));
    storeDriver(3, QStringLiteral("Trailing Blank"), QStringLiteral("4 "), QStringLiteral("1"));
    storeDriver(4, QStringLiteral("Casey Till"), QStringLiteral("1"), QStringLiteral("1"));
    m_provider->loadDriverStaffFromHive();
    const QList<StaffUserModel> drivers = m_provider->driverList();
    QCOMPARE(idsOf(drivers), (QList<int>{100, 101}));
    // The box holds one joined name, which is split again at the first blank. "Dan" gives an empty
    // last name, and "Dan Van Dyke" gives "Dan" and "Van Dyke".
    QCOMPARE(drivers.at(0).firstName, QStringLiteral("Dan"));
    QCOMPARE(drivers.at(0).lastName, QString());
    QCOMPARE(drivers.at(1).firstName, QStringLiteral("Dan"));
    QCOMPARE(drivers.at(1).lastName, QStringLiteral("Van Dyke"));
    // A row has neither login name nor shop, so the full name stands in as the user name and the
    // shop comes from the prefs.
    QCOMPARE(drivers.at(1).userName, QStringLiteral("Dan Van Dyke"));
    QCOMPARE(drivers.at(1).userMobileNo, QStringLiteral("0700"));
    QCOMPARE(drivers.at(1).userType, 4);
    QCOMPARE(drivers.at(1).status, 1);
    QCOMPARE(drivers.at(1).shopId, QStringLiteral("1001"));
    QVERIFY(drivers.at(1).password.isEmpty());
    QVERIFY(!m_provider->isLoading());
}

void TestManageStaffProvider::userTypes_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("types") << CannedReply::json(
        R"({"data":[{"id":1,"type_name":"Cashier"},{"id":4,"type_name":"Driver"}]})")
                           << QStringList{QStringLiteral("1 Cashier"), QStringLiteral("4 Driver")};
    // One type without a name drops the whole list, the valid Cashier before it included.
    QTest::newRow("a type without name") << CannedReply::json(R"({"data":[{"id":1,"type_name":"Cashier"},{"id":2}]})")
                                         << QStringList();
    QTest::newRow("no data") << CannedReply::json(R"({"message":"none"})") << QStringList();
    QTest::newRow("status 500") << CannedReply::json(R"({"data":[{"id":1,"type_name":"Cashier"}]})", 500)
                                << QStringList();
}

void TestManageStaffProvider::userTypes()
{
    QFETCH(CannedReply, reply);
    QFETCH(QStringList, names);
    // A first download leaves the type "Old" behind. The failing rows expect an empty list, so
    // they would notice if a failure kept the earlier types.
    m_server->reply("GET", kTypes, CannedReply::json(R"({"data":[{"id":9,"type_name":"Old"}]})"));
    QCoro::waitFor(m_provider->getUserType());
    m_server->reply("GET", kTypes, reply);
    QCoro::waitFor(m_provider->getUserType());
    QStringList got;
    for (const UserTypeModel &type : m_provider->userType())
        got.append(QStringLiteral("%1 %2").arg(type.id).arg(type.typeName));
    QCOMPARE(got, names);
}

void TestManageStaffProvider::userTypesLeaveTheListLoaderAlone()
{
    // The login runs both at once; here the staff list answers only when
    // its server goes away.
    auto server = std::make_unique<FakeHttpServer>();
    QVERIFY(server->start());
    CannedReply never;
    never.never = true;
    server->reply("GET", kStaff, never);
    server->reply("GET", kTypes, CannedReply::json(R"({"data":[]})"));
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(server->baseUrl()));
    ApiClient client(settings);
    ManageStaffProvider provider(client, *m_store);
    // A QCoro task starts running when it is called, so the list request is under way before
    // anything waits for it.
    auto staff = provider.getAllPOSUser();
    QCoro::waitFor(provider.getUserType());
    // The types have arrived while the list is still open. If getUserType() touched the loading
    // flag, it would already be false here.
    QVERIFY(provider.isLoading());
    // Taking the server away breaks the open connection, which is what lets the list call end, as
    // a failure. It is then waited for before the local client and provider go out of scope.
    server.reset();
    QCoro::waitFor(std::move(staff));
    QVERIFY(!provider.isLoading());
    QVERIFY(provider.staffList().isEmpty());
}

void TestManageStaffProvider::insertOrUpdateAccount_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("toast");
    // The body is no JSON, and a status 200 still counts as success: a refusal has to be stated by
    // the body to be seen.
    QTest::newRow("add") << false << 200 << kInsert << QByteArray("not read")
                         << QStringLiteral("ok:Staff added successfully");
    QTest::newRow("update") << true << 200 << kUpdate << QByteArray(R"({"message":"Saved"})")
                            << QStringLiteral("ok:Staff updated successfully");
    // With nothing readable in the body, the toast falls back to the general wording.
    QTest::newRow("add refused") << false << 400 << kInsert << QByteArray("not read")
                                 << QStringLiteral("failed:Something went wrong");
    // A status 200 that says no is no success, and the server says why.
    QTest::newRow("add refused in the body")
        << false << 200 << kInsert << QByteArray(R"({"success":false,"message":"This username already exists"})")
        << QStringLiteral("failed:This username already exists");
    // A responseCode of 0 counts as a refusal even without a success field, and the blanks around
    // the server's message are trimmed for the toast.
    QTest::newRow("update refused by code")
        << true << 200 << kUpdate << QByteArray(R"({"responseCode":0,"message":" No such user "})")
        << QStringLiteral("failed:No such user");
    // A message in the body is preferred to the general wording for error statuses too.
    QTest::newRow("add conflict") << false << 409 << kInsert
                                  << QByteArray(R"({"success":false,"message":"This username already exists"})")
                                  << QStringLiteral("failed:This username already exists");
}

void TestManageStaffProvider::insertOrUpdateAccount()
{
    QFETCH(bool, editing);
    QFETCH(int, status);
    QFETCH(QString, path);
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    m_server->reply("POST", path, CannedReply::json(reply, status));
    StaffUserModel account;
    account.id = editing ? 7 : 0;
    account.userName = QStringLiteral("sam");
    account.emailId = QStringLiteral("sam@x.test");
    account.password = QStringLiteral("2468");
    account.firstName = QStringLiteral("Sam");
    account.lastName = QStringLiteral("Serve");
    account.userType = 2;
    account.shopId = QStringLiteral("1001");
    account.status = 1;
    account.userMobileNo = QStringLiteral("+91 5550");
    m_provider->setIsUpdateStaff(editing, account);
    // The account is kept for the form while editing; for an addition the model stays empty even
    // though one was passed in.
    QCOMPARE(m_provider->staffUserModel().has_value(), editing);

    int notified = 0;
    bool sawSaving = false;
    // Connected after setIsUpdateStaff(), so that a notification from that call isn't counted.
    connect(m_provider.get(), &ManageStaffProvider::changed, this, [&] {
        ++notified;
        sawSaving = sawSaving || m_provider->isInsertingStaff();
    });
    QCoro::waitFor(m_provider->insertStaff(account));
    QVERIFY(sawSaving);
    QVERIFY(!m_provider->isInsertingStaff());
    // One notification when saving begins and one when it has ended. The first is the moment at
    // which sawSaving can become true.
    QCOMPARE(notified, 2);

    const auto requests = m_server->requestsTo(path);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().headers.value("content-type"), QByteArray("application/json"));
    // The bytes are compared, so the order of the keys counts as well. The type goes out as
    // userTypeId although the list brings it as user_type.
    QCOMPARE(requests.first().body,
             QByteArray(R"({"user_name":"sam","email_id":"sam@x.test","password":"2468","first_name":"Sam",)"
                        R"("last_name":"Serve","userTypeId":2,"shop_id":"1001","status":1,"user_mobile_no":"+91 5550",)"
                        R"("id":)")
                 + (editing ? "7" : "0") + "}");
    QCOMPARE(toasts(), QStringList{toast});
}

void TestManageStaffProvider::switchAccountStatus_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("toast");
    QTest::newRow("switched") << true << 200 << QByteArray("{}")
                              << QStringLiteral("ok:Staff status updated successfully");
    // Switching a status has its own wording for a status 500, different from the general text
    // used for a refused save.
    QTest::newRow("refused") << true << 500 << QByteArray("{}") << QStringLiteral("failed:Server error");
    QTest::newRow("refused in the body") << true << 200 << QByteArray(R"({"success":false,"message":"No such user"})")
                                         << QStringLiteral("failed:No such user");
    // The status and body of this row are never received, as the provider is pointed at a port
    // without a server.
    QTest::newRow("offline") << false << 0 << QByteArray("{}")
                             << QStringLiteral("failed:Please check your internet connection.");
}

void TestManageStaffProvider::switchAccountStatus()
{
    QFETCH(bool, online);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    std::unique_ptr<ApiClient> offline;
    if (!online) {
        quint16 port = 0;
        {
            // The server is started just to obtain a port and is gone at the end of the block, so
            // connecting to that port is refused.
            FakeHttpServer gone;
            QVERIFY(gone.start());
            port = gone.port();
        }
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        offline = std::make_unique<ApiClient>(settings);
        m_provider = std::make_unique<ManageStaffProvider>(*offline, *m_store);
    }
    m_server->reply("GET", kStatus, CannedReply::json(reply, status));
    QCoro::waitFor(m_provider->updateStaffStatus(QStringLiteral("5"), 0));
    QVERIFY(!m_provider->isUpdatingStaffStatus());
    if (online)
        QCOMPARE(m_server->requestsTo(kStatus).first().query.toString(), QStringLiteral("id=5&status=0"));
    QCOMPARE(toasts(), QStringList{toast});
    // In the offline case the provider was built on the local client, so it has to go before that
    // client does at the end of this function and can't wait for cleanup().
    m_provider.reset();
}

void TestManageStaffProvider::savesWithoutAConnection_data()
{
    QTest::addColumn<bool>("insert");
    QTest::newRow("add") << true;
    QTest::newRow("switch status") << false;
}

void TestManageStaffProvider::savesWithoutAConnection()
{
    QFETCH(bool, insert);
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(FakeHttpServer::closedBaseUrl()));
    ApiClient offline(settings);
    ManageStaffProvider provider(offline, *m_store);
    // An empty account is enough, since the missing connection decides the outcome. Editing mode
    // was never set on this provider, so the call is an addition.
    if (insert)
        QCoro::waitFor(provider.insertStaff(StaffUserModel()));
    else
        QCoro::waitFor(provider.updateStaffStatus(QStringLiteral("5"), 1));
    QVERIFY(!provider.isInsertingStaff() && !provider.isUpdatingStaffStatus());
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:Please check your internet connection.")});
}

void TestManageStaffProvider::lateListReplyLosesToTheNewer()
{
    CannedReply older = CannedReply::json(
        R"({"data":[{"id":8,"user_name":"old","first_name":"Old","last_name":"List","user_type":1,"status":1}]})");
    // The server keeps this reply back until releaseHeld() is called, which makes the first
    // request finish after the second one every time.
    older.held = true;
    m_server->replySequence(
        "GET", kStaff,
        {older,
         CannedReply::json(
             R"({"data":[{"id":9,"user_name":"new","first_name":"New","last_name":"List","user_type":4,"status":1}]})")});
    auto first = m_provider->getAllPOSUser();
    // Waits until the first request has reached the server. Replies are given out in sequence, so
    // if the second request arrived first, it would receive the held one.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->heldCount(), 1, 15000);
    auto second = m_provider->getAllPOSUser();
    QCoro::waitFor(std::move(second));
    QCOMPARE(idsOf(m_provider->staffList()), QList<int>{9});
    // The first call is still open, yet loading has ended: the flag follows the newest call.
    QVERIFY(!m_provider->isLoading());

    QCOMPARE(m_server->releaseHeld(), 1);
    // The older call must run to its end before the checks below, or they would pass merely
    // because its reply had not been handled yet.
    QCoro::waitFor(std::move(first));
    QCOMPARE(idsOf(m_provider->staffList()), QList<int>{9});
    QVERIFY(!m_provider->isLoading());
    QCOMPARE(box().size(), 1);   // the older list was not stored over the newer
    QCOMPARE(box().get(0)->staffId, 9);
}

// QTEST_MAIN creates the application object before the test object, which the QWidget member
// m_window depends on.
QTEST_MAIN(TestManageStaffProvider)
#include "tst_manage_staff_provider.moc"
