// The staff store and the permission checks against the local stand-in of
// the back end with its shipped seed, as a newcomer's first run meets them:
// a cashier's login brings their rules and the staff list, the back office
// adds a driver and the ordering screen offers them.
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "authentication/data/login_repository.h"
#include "authentication/login_test_store.h"
#include "admin_module/manage_staff/staff_steps.h"
#include "admin_module/manage_staff/view/staff_rules.h"
#include "authentication/provider/login_steps.h"
#include "settings/settings_steps.h"
#include "shared/navigation/app_registry.h"
#include "authentication/provider/login_provider.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/prefs/data_protector.h"
#include "core/prefs/secret_store.h"
#include "local_database_source/models/shop/people_models.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/stand_in.h"
#include "support/english_texts.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace settings;
using managestaff::ManageStaffProvider;
using managestaff::StaffUserModel;

class TestStaffAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cashierLoginBringsRulesAndStaff();
    void editedRulesReachTheNextLogin();
    void newDriverIsOfferedAfterTheNextDownload();
    void demoLoginGetsTheDemoAccountsRules();
    void cleanupTestCase()
    {
        // The registry is global and its steps capture this test object, so they are removed
        // before the object goes away.
        nav::registry().clear();
        QCoro::waitFor(AppPref::flush());
    }

private:
    // Signs the seeded cashier in, as the staff login screen does.
    void loginAsCashier();
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<UserPermissionRepository> m_permissionApi;
    std::unique_ptr<UserPermissionLocalDataSource> m_permissionStore;
    std::unique_ptr<PermissionService> m_permissions;
    std::unique_ptr<ManageStaffProvider> m_staff;
    std::unique_ptr<LoginRepository> m_loginApi;
    std::unique_ptr<LoginProvider> m_login;
};

void TestStaffAgainstStub::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    quint16 port = 0;
    standin::start(m_stub, port);
    // A failed check inside standin::start() returns from that helper alone, so the failure has to
    // be asked for here before the port is used.
    if (QTest::currentTestFailed())
        return;
    const ApiSettings settings = standin::settingsFor(port);
    testsupport::serverClient().setSettings(settings);
    m_client = std::make_unique<ApiClient>(settings);

    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    m_store = openLoginStore(m_dir.path());
    // As in the provider's own tests, the adapters must be registered before the staff box with
    // its typed rows is opened. This box and the one for permissions are opened on top of what
    // openLoginStore() prepares.
    shop::registerPeopleAdapters(m_store->adapters());
    QVERIFY(m_store->openBox(QString::fromLatin1(shop::kStaffBox)).ok());
    QVERIFY(m_store->openBox(QString::fromLatin1(kUserPermissionBox)).ok());

    m_permissionApi = std::make_unique<UserPermissionRepository>(*m_client);
    m_permissionStore = std::make_unique<UserPermissionLocalDataSource>(*m_store);
    m_permissions = std::make_unique<PermissionService>(*m_permissionApi, *m_permissionStore);
    m_staff = std::make_unique<ManageStaffProvider>(*m_client, *m_store);

    m_loginApi = std::make_unique<LoginRepository>(*m_client, LoginSettings());
    // The sealed file and its key are placed in the temporary folder, so the run leaves no secrets
    // behind in the user's own storage.
    auto protector = std::make_shared<SecretStoreDataProtector>(std::make_unique<SealedFileSecretStore>(
        m_dir.filePath(QStringLiteral("sealed.bin")), m_dir.filePath(QStringLiteral("sealed.key"))));
    m_login = std::make_unique<LoginProvider>(*m_loginApi, *m_store, protector);
    nav::Registry &registry = nav::registry();
    // Starts from an empty registry, so that the login runs with the three sets of steps added
    // below.
    registry.clear();
    // The steps receive a function that looks the service up when it is called, not the service
    // itself. The lambdas capture this, so the members must exist whenever a step runs.
    settings::addPermissionSteps(registry, [this]() -> PermissionService & { return *m_permissions; });
    managestaff::addStaffSteps(registry, [this]() -> ManageStaffProvider & { return *m_staff; });
    authentication::addLoginSteps(registry, [this]() -> LoginProvider & { return *m_login; });
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

// Signs in by user name and PIN. A failing QVERIFY ends just this helper, so callers check
// currentTestFailed() before they go on.
void TestStaffAgainstStub::loginAsCashier()
{
    AdminStaffLoginOptions cashier;
    cashier.isStaff = true;
    // There are no screens in this test, so the login is told not to open one after it succeeds.
    cashier.navigateOnSuccess = false;
    cashier.selectedUser = QStringLiteral("cashier");
    QVERIFY(QCoro::waitFor(m_login->adminStaffLogin(QStringLiteral("1111"), cashier)));
}

void TestStaffAgainstStub::cashierLoginBringsRulesAndStaff()
{
    loginAsCashier();
    if (QTest::currentTestFailed())
        return;

    // The seeded cashier may settle but not discount, void or refund.
    QVERIFY(m_permissions->can(OrderPermission::settleOrder));
    QVERIFY(!m_permissions->can(OrderPermission::discount));
    QVERIFY(!m_permissions->can(OrderPermission::voidOrder));
    // Viewing and exporting a report are separate rights: the cashier may see the total sales but
    // not export them, and may not even see the tax summary.
    QVERIFY(m_permissions->canViewReport(ReportPermission::totalSales));
    QVERIFY(!m_permissions->canExportReport(ReportPermission::totalSales));
    QVERIFY(!m_permissions->canViewReport(ReportPermission::taxSummary));
    // The login also stored the rules locally, under the shop and the cashier's user id 2, so they
    // can be read without asking the server.
    QVERIFY(m_permissionStore->read(QStringLiteral("1001"), 2));

    // The test never asks for the staff list itself, so these two accounts and the types below
    // were brought by the login.
    QCOMPARE(m_staff->staffList().size(), 2);
    QCOMPARE(m_staff->staffList().first().userType, 3);   // the administrator leads
    // The seeded owner is the administrator the list's rule knows, not "Unknown".
    QCOMPARE(managestaff::rules::listRoleName(m_staff->staffList().first()), QStringLiteral("Admin"));
    QCOMPARE(m_staff->userType().size(), 4);
    QCOMPARE(m_store->box<shop::OfflineStaffDetails>(QString::fromLatin1(shop::kStaffBox)).size(), 2);
}

void TestStaffAgainstStub::editedRulesReachTheNextLogin()
{
    loginAsCashier();
    if (QTest::currentTestFailed())
        return;
    // Kept unchanged beside the edited table, because the end of the test saves it again to
    // restore the rules.
    const UserPermissionModel seeded = QCoro::waitFor(m_permissionApi->getPermissions(2));
    UserPermissionModel table = seeded;
    PermissionGroupModel orders = table.orderPermissions;
    for (PermissionItemModel &row : orders.permissions) {
        if (row.permissionKey == QLatin1String("discount"))
            row = row.copyWith(true);
    }
    // The loop changed a copy of the group, so table.copyWith(orders) is needed to bring it into
    // the table that is sent. Without it the seeded rules would be saved again.
    const QString message = QCoro::waitFor(m_permissionApi->savePermissions(
        SaveUserPermissionRequest::fromTable(table.copyWith(orders), QStringLiteral("1001"))));
    QCOMPARE(message, QStringLiteral("Permissions saved successfully"));
    // Saving does not change the logged-in user's checks; a refresh does.
    QVERIFY(!m_permissions->can(OrderPermission::discount));
    QCoro::waitFor(m_permissions->refreshCurrentUser());
    QVERIFY(m_permissions->can(OrderPermission::discount));
    // Voiding was refused before and still is, which shows that the save changed the one right and
    // did not open the others.
    QVERIFY(!m_permissions->can(OrderPermission::voidOrder));
    // The cashier's rules as seeded again, for the tests after this one.
    QCoro::waitFor(
        m_permissionApi->savePermissions(SaveUserPermissionRequest::fromTable(seeded, QStringLiteral("1001"))));
}

void TestStaffAgainstStub::newDriverIsOfferedAfterTheNextDownload()
{
    StaffUserModel driver;
    driver.id = 0;
    driver.userName = QStringLiteral("dora");
    driver.password = QStringLiteral("5678");
    driver.firstName = QStringLiteral("Dora");
    driver.lastName = QStringLiteral("Drive");
    driver.userType = 4;
    driver.shopId = QStringLiteral("1001");
    driver.status = 1;
    // Selects the add path for the insertStaff() below; an earlier edit would otherwise decide
    // where the account is sent.
    m_staff->setIsUpdateStaff(false);
    QCoro::waitFor(m_staff->insertStaff(driver));
    QCoro::waitFor(m_staff->getAllPOSUser());
    // The two seeded accounts and the new one. The list is downloaded again first, as the test's
    // name says, since that is also what brings the driver into the box.
    QCOMPARE(m_staff->staffList().size(), 3);
    // The cashier login still reads every account, the new one included.
    CustomToast::closeAll();
    // This is the login provider's own way of reading the accounts, separate from the staff store.
    // The toasts were closed just before, so any message found now comes from this call.
    QCOMPARE(QCoro::waitFor(m_login->getAllPOSUser()).size(), std::size_t(3));
    QVERIFY(CustomToast::shown().isEmpty());
    m_staff->loadDriverStaffFromHive();
    // Neither of the seeded accounts is a driver, so Dora is the only one to offer.
    QCOMPARE(m_staff->driverList().size(), 1);
    const StaffUserModel offered = m_staff->driverList().first();
    QCOMPARE(offered.firstName + QLatin1Char(' ') + offered.lastName, QStringLiteral("Dora Drive"));

    // Disabled, the driver is no longer offered.
    const QString id = QString::number(offered.id.value_or(0));
    QCoro::waitFor(m_staff->updateStaffStatus(id, 0));
    // The driver list is filled from the box, so the accounts have to be downloaded again before
    // the new status can show in it.
    QCoro::waitFor(m_staff->getAllPOSUser());
    m_staff->loadDriverStaffFromHive();
    QVERIFY(m_staff->driverList().isEmpty());
    QCOMPARE(m_staff->staffList().last().userName, QStringLiteral("dora"));   // disabled accounts last

    // An update without a PIN keeps the account's PIN on the server.
    StaffUserModel edited = m_staff->staffList().last();
    edited.lastName = QStringLiteral("Drives");
    m_staff->setIsUpdateStaff(true, edited);
    QCoro::waitFor(m_staff->insertStaff(edited));
    QStringList toasts;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        toasts.append(shown.message);
    // The save was the latest step, and its toast is expected at the front, ahead of any still
    // listed from the status switch.
    QCOMPARE(toasts.first(), QStringLiteral("Staff updated successfully"));
    QVERIFY(!toasts.contains(QStringLiteral("Something went wrong")));
}

void TestStaffAgainstStub::demoLoginGetsTheDemoAccountsRules()
{
    // The demo account is a restricted login whose seeded rules allow all.
    QCoro::waitFor(m_login->demoLogin());
    // Both flags are checked because an administrator's login would make the permission checks
    // below say nothing about the seeded rules.
    QVERIFY(AppPref::getIsUserLogin() && !AppPref::getIsAdminLogin());
    QCOMPARE(AppPref::getUserId(), std::optional<QString>(QStringLiteral("1")));
    QVERIFY(m_permissionStore->read(QStringLiteral("1001"), 1));
    // Goes through the complete list of order permissions, so one that is added there later
    // without a matching seeded rule makes this test fail.
    for (OrderPermission permission : allOrderPermissions())
        QVERIFY(m_permissions->can(permission));
    // The cashier could not even view this report, so the check also shows that the demo account's
    // rules have replaced those of the earlier login.
    QVERIFY(m_permissions->canExportReport(ReportPermission::taxSummary));
}

QTEST_MAIN(TestStaffAgainstStub)
#include "tst_staff_against_stub.moc"
