// The logins against the local stand-in of the back end with its shipped
// seed: what a newcomer's first run does (demo, restaurant, admin, cashier,
// and a partner entering one of the partner's restaurants).
#include "authentication/data/admin_forgot_password_repository.h"
#include "authentication/data/login_repository.h"
#include "authentication/data/partner_auth_repository.h"
#include "authentication/data/partner_restaurant_repository.h"
#include "authentication/provider/partner_auth_provider.h"
#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/table_steps.h"
#include "authentication/provider/login_steps.h"
#include "ordering_module/menu/menu_steps.h"
#include "settings/settings_steps.h"
#include "shared/navigation/app_registry.h"
#include "authentication/provider/login_provider.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/prefs/data_protector.h"
#include "core/prefs/secret_store.h"
#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_sections.h"
#include "local_database_source/models/menu/menu_store.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "settings/provider/setting_provider.h"
#include "settings/void_reason/void_reason_provider.h"
#include "local_database_source/models/shop/user_models.h"
#include "login_test_store.h"
#include "support/stand_in.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

class TestLoginAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void demoLogin();
    void restaurantThenAdminThenCashier();
    void partnerEntersARestaurantAndPasswordsChange();
    void cleanupTestCase()
    {
        // The registered steps capture this test object and reach into its holders, and the
        // registry outlives both, so they are removed before the members go.
        nav::registry().clear();
        // The preferences file lies in m_dir, which is deleted with this object, so writing is
        // finished first.
        QCoro::waitFor(AppPref::flush());
    }

private:
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<LoginRepository> m_repository;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<managetable::ApiRepository> m_tableApi;
    std::unique_ptr<managetable::MainPageProvider> m_tables;
    std::unique_ptr<menu::MenuLoaderProvider> m_menus;
    std::unique_ptr<settings::SettingProvider> m_settings;
    std::unique_ptr<settings::VoidReasonProvider> m_voidReasons;
    std::unique_ptr<LoginProvider> m_provider;
    QTemporaryDir m_dir;
    nlohmann::ordered_json m_seed;
};

void TestLoginAgainstStub::initTestCase()
{
    standin::loadSeed(m_seed);
    // A failed check inside a helper leaves only the helper. Without this question the setup would
    // go on with no seed, and further down with no server.
    if (QTest::currentTestFailed())
        return;
    quint16 port = 0;
    standin::start(m_stub, port, {.seed = &m_seed});
    if (QTest::currentTestFailed())
        return;
    const ApiSettings settings = standin::settingsFor(port);
    // The shared client of the test support is separate from m_client and gets the same address.
    testsupport::serverClient().setSettings(settings);
    m_client = std::make_unique<ApiClient>(settings);
    // The stand-in's demo account is the settings' default one.
    m_repository = std::make_unique<LoginRepository>(*m_client, LoginSettings());

    // The file is chosen before init(), so the preferences of this run stay in the temporary
    // directory.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    m_store = openLoginStore(m_dir.path());
    m_tableApi = std::make_unique<managetable::ApiRepository>(*m_client);
    m_tables = std::make_unique<managetable::MainPageProvider>(*m_tableApi, *m_store);
    m_menus = std::make_unique<menu::MenuLoaderProvider>(*m_client, *m_store);
    m_settings = std::make_unique<settings::SettingProvider>(*m_client, *m_store);
    m_voidReasons = std::make_unique<settings::VoidReasonProvider>(*m_client, *m_store);
    // The sealed file and its key both lie in the temporary directory, so the system's own secret
    // store is not touched.
    auto protector = std::make_shared<SecretStoreDataProtector>(std::make_unique<SealedFileSecretStore>(
        m_dir.filePath(QStringLiteral("sealed.bin")), m_dir.filePath(QStringLiteral("sealed.key"))));
    m_provider = std::make_unique<LoginProvider>(*m_repository, *m_store, protector);
    // The real downloads of the modules that serve them, over this test's holders.
    nav::Registry &registry = nav::registry();
    // The registry is shared by the whole process, so the test starts from an empty one.
    registry.clear();
    // LoginProvider is handed none of the download holders; the registry is the link to them. Each
    // step gets a function and not the holder itself, so the member is looked up when the step
    // asks for it.
    menu::addMenuSteps(registry, [this]() -> menu::MenuLoaderProvider & { return *m_menus; });
    settings::addSettingSteps(
        registry, [this]() -> settings::SettingProvider & { return *m_settings; },
        [this]() -> settings::VoidReasonProvider & { return *m_voidReasons; });
    managetable::addTableSteps(registry, [this]() -> managetable::MainPageProvider & { return *m_tables; });
    authentication::addLoginSteps(registry, [this]() -> LoginProvider & { return *m_provider; });
}

void TestLoginAgainstStub::demoLogin()
{
    QCoro::waitFor(m_provider->demoLogin());
    // The demo login ends in the seeded restaurant 1001, the same one the next test enters with a
    // password.
    QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("1001")));
    QCOMPARE(AppPref::getIsDemoMode(), std::optional<bool>(true));
    QVERIFY(AppPref::getIsUserLogin());
}

void TestLoginAgainstStub::restaurantThenAdminThenCashier()
{
    // Reading the account from the seed keeps the test right when the seeded e-mail or password
    // changes.
    const auto &restaurant = m_seed["login"]["restaurants"][0];
    const QString email = QString::fromStdString(restaurant["email"].get<std::string>());
    const QString password = QString::fromStdString(restaurant["password"].get<std::string>());
    // The refused attempt comes first, which also shows that it leaves nothing behind to block the
    // right one.
    QVERIFY(!QCoro::waitFor(m_provider->restaurantLogin(email, QStringLiteral("wrong"))));
    // The e-mail is sent in capitals: its case must not matter, while the password is given
    // exactly.
    QVERIFY(QCoro::waitFor(m_provider->restaurantLogin(email.toUpper(), password)));
    QCOMPARE(AppPref::getIsOutletLogin(), std::optional<bool>(true));
    QCOMPARE(AppPref::getDeviceSmallId(), QStringLiteral("T1"));
    // The seeded restaurant's data is on the terminal.
    QVERIFY(menu::storedMenu(m_store->box<menu::MenuModel>(QString::fromLatin1(menu::kMenuBox)),
                             QString::fromLatin1(menu::kMainMenuName), QStringLiteral("1001")));
    // One service record is stored, and the next check finds the six seeded tables inside it.
    QCOMPARE(m_store->box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox)).size(), 1);
    QCOMPARE(m_store->box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox)).values().first().tables.size(),
             6);
    QCOMPARE(m_tables->floors().size(), 2);
    // Inactive methods are kept too.
    QCOMPARE(m_store->box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox)).size(), 4);
    QCOMPARE(m_voidReasons->shopVoidReasons().size(), 2);

    QCoro::waitFor(m_provider->getAdminUserData());
    // This preference holds the word "true" after the call and not the password itself.
    QCOMPARE(AppPref::getAdminPassword(), QStringLiteral("true"));
    // Works with the default password because the partner test, which replaces it, has not run
    // yet.
    QVERIFY(QCoro::waitFor(m_provider->adminStaffLogin(m_provider->defaultAdminPassword())));
    QVERIFY(AppPref::getIsAdminLogin());
    // The address fields are checked after the administrator's login, since they belong to the
    // user's downloads and not to the restaurant's.
    QCOMPARE(m_settings->addressFields().size(), 3);
    // The seeded dine-in service charge is what the cart reads.
    const shop::ChargeModel dineIn =
        shop::chargeFor(m_store->box<shop::ChargeModel>(QString::fromLatin1(shop::kChargeBox)), 2);
    QCOMPARE(dineIn.name, QStringLiteral("Service Charge"));
    QCOMPARE(dineIn.percentage, 10.0);
    // The seed has a charge for dining in and none for taking away, so the two flags must differ.
    QVERIFY(m_settings->isDineInChargeAdded() && !m_settings->isTakeAwayChargeAdded());
    // The status is written first and then read back; the device recorded as logged in must be
    // this one.
    QCoro::waitFor(m_provider->addUserLoginStatus());
    QCoro::waitFor(m_provider->getIsUserLoggedIn());
    QCOMPARE(AppPref::getLoggedInDeviceId(), AppPref::getDeviceId());

    const nlohmann::ordered_json staff = QCoro::waitFor(m_provider->getAllPOSUser());
    // The size of a JSON array is a std::size_t, and QCOMPARE wants the same type on both sides.
    QCOMPARE(staff.size(), std::size_t(2));
    AdminStaffLoginOptions cashier;
    // These options turn the administrator's login into a staff login: the same method then checks
    // the password of the selected user.
    cashier.isStaff = true;
    cashier.selectedUser = QStringLiteral("cashier");
    QVERIFY(!QCoro::waitFor(m_provider->adminStaffLogin(QStringLiteral("0000"), cashier)));
    QVERIFY(QCoro::waitFor(m_provider->adminStaffLogin(QStringLiteral("1111"), cashier)));
    // The two logins exclude each other: the cashier's takes the place of the administrator's made
    // above.
    QVERIFY(AppPref::getIsUserLogin() && !AppPref::getIsAdminLogin());
    QCOMPARE(AppPref::getUserId(), std::optional<QString>(QStringLiteral("2")));
}

void TestLoginAgainstStub::partnerEntersARestaurantAndPasswordsChange()
{
    const auto &account = m_seed["partner"]["accounts"][0];
    const QString email = QString::fromStdString(account["email"].get<std::string>());
    const QString password = QString::fromStdString(account["password"].get<std::string>());
    PartnerAuthRepository partnerApi(*m_client);
    PartnerAuthProvider partner(partnerApi);
    QVERIFY(!QCoro::waitFor(partner.login(email, QStringLiteral("wrong"))));
    QVERIFY(QCoro::waitFor(partner.login(email.toUpper(), password)));
    QCOMPARE(AppPref::getPartnerUserId(), std::optional<QString>(QStringLiteral("501")));

    PartnerRestaurantRepository list(*m_client);
    // An empty search text lists the partner's four restaurants; the text in the next call narrows
    // them to one.
    const PartnerRestaurantPage all = QCoro::waitFor(list.fetchRestaurants(QString()));
    QCOMPARE(all.items.size(), 4);
    QCOMPARE(QCoro::waitFor(list.fetchRestaurants(QStringLiteral("GRILL"))).items.size(), 1);
    // A reference into the page, which therefore has to stay alive until the last use of kitchen.
    const PartnerRestaurant &kitchen = all.items.first();
    QCOMPARE(kitchen.shopId, 1001);
    QVERIFY(kitchen.isMenuUploaded);
    // The administrator's password comes with the list entry, so the partner enters without typing
    // it.
    QVERIFY(QCoro::waitFor(m_provider->partnerRestaurantAutoLogin(kitchen.shopId, kitchen.adminPassword)));
    QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("1001")));
    // The partner lands directly as administrator, with the partner flag set beside it.
    QVERIFY(AppPref::getIsAdminLogin());
    QCOMPARE(AppPref::getIsPartnerLogin(), std::optional<bool>(true));

    // The administrator's new password holds from then on.
    AdminForgotPasswordRepository reset(*m_client);
    // The repository is called directly, without the provider, so the caller picks the code.
    QVERIFY(QCoro::waitFor(reset.sendResetOtp(QStringLiteral("owner@demo-kitchen.test"), QStringLiteral("Demo"),
                                              QStringLiteral("402913"))));
    // The user id is the one the automatic login has just stored; the change applies to that
    // account.
    QVERIFY(
        QCoro::waitFor(reset.updateAdminPassword(QStringLiteral("246810"), AppPref::getUserId().value_or(QString()))));
    // The old password must fail as well. Checking just the new one would miss a server that
    // accepts both.
    QVERIFY(!QCoro::waitFor(m_provider->adminStaffLogin(m_provider->defaultAdminPassword())));
    QVERIFY(QCoro::waitFor(m_provider->adminStaffLogin(QStringLiteral("246810"))));

    // So does the partner's.
    QVERIFY(QCoro::waitFor(
        partner.resetPassword(QStringLiteral("n3w-partner-pw"), email, QStringLiteral("n3w-partner-pw"))));
    // The partner's seeded password is refused from here on, so a test added after this one cannot
    // use it.
    QVERIFY(!QCoro::waitFor(partner.login(email, password)));
    QVERIFY(QCoro::waitFor(partner.login(email, QStringLiteral("n3w-partner-pw"))));
}

QTEST_MAIN(TestLoginAgainstStub)
#include "tst_login_against_stub.moc"
