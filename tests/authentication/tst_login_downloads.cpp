// The downloads a restaurant login runs, with the dining-area, menu and
// payment-method holders that serve them, against hand-written replies.
#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/utils/common_functions.h"
#include "authentication/data/login_repository.h"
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
#include "core/utils/text_form.h"
#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_sections.h"
#include "local_database_source/models/menu/menu_store.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "local_database_source/models/shop/user_models.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "settings/provider/setting_provider.h"
#include "settings/void_reason/void_reason_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "login_test_store.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using json = nlohmann::ordered_json;

namespace {

// The paths the downloads ask. A test replaces the reply under one of them to make that single
// download fail.
const QString kServices = QStringLiteral("/api/TableMaster/GetAllSeviceChildList");
const QString kFloors = QStringLiteral("/api/TableMaster/GetFloorForService");
const QString kMenu = QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026");
const QString kPayments = QStringLiteral("/api/PaymentConfiguration/GetPosPaymentMethodConfiguration");
const QString kMasterReasons = QStringLiteral("/api/MasterReason/MasterReason");
const QString kShopReasons = QStringLiteral("/api/TablorixWD/GetAllVoidReasonForShop");
const QString kAddress = QStringLiteral("/api/TablorixWD/GetAddressConfigurationForShop");

// Two sections of one service on two floors, a service without tables.
const char kServicesReply[] =
    "{\"success\":true,\"data\":["
    "{\"service_id\":7,\"service_type\":\"Stadium\",\"child_name\":\"Stand\",\"service_icon\":\"stadium icon\","
    "\"floor_list\":[{\"floor_id\":1,\"service_list\":["
    "{\"section_name\":\"North\",\"child_id\":70,\"child_number\":\"A1\",\"no_of_person\":0,\"shape\":\"oval\","
    "\"positionX\":\"0\",\"positionY\":0,\"width\":40.5,\"height\":40}]},"
    "{\"floor_id\":2,\"service_list\":[{\"child_id\":71,\"child_number\":\"B1\",\"no_of_person\":2,"
    "\"shape\":\"circle\"},{\"section_name\":\"North\",\"child_id\":72,\"child_number\":\"A2\"}]}]},"
    "{\"service_id\":8,\"service_type\":\"Hotel\",\"child_name\":\"Rooms\",\"service_icon\":\"room icon\","
    "\"floor_list\":[{\"floor_id\":1,\"service_list\":[]}]}]}";

// "Default Layout" stands second on purpose: the login test expects it to be selected all the
// same.
const char kFloorsReply[] =
    "{\"success\":true,\"message\":\"ok\",\"responseCode\":1,\"data\":[{\"floor_id\":4,\"floor_name\":\"Upstairs\","
    "\"shop_id\":42},{\"floor_id\":5,\"floor_name\":\"Default Layout\",\"shop_id\":42}]}";

// The data member is a text that holds JSON itself, so it is parsed a second time after the outer
// reply. The void reasons and address fields below come in the same form.
const char kMenuReply[] =
    "{\"success\":true,\"data\":\"{\\\"CategoryList\\\":[{\\\"CategryId\\\":1,\\\"CategryName\\\":\\\"Pizzas\\\","
    "\\\"ItemListWidget\\\":[{\\\"ItemId\\\":101,\\\"ItemName\\\":\\\"Margherita\\\",\\\"Price\\\":9.5}]}],"
    "\\\"DealList\\\":[]}\"}";

// The rows arrive with id 2 before id 1, and shop_id once as a number and once as text. The stored
// methods must be sorted, and both forms must read as 42.
const char kPaymentsReply[] =
    "{\"success\":true,\"data\":[{\"id\":2,\"shop_id\":42,\"payment_method_name\":\"Card\",\"status\":1,"
    "\"created_date\":{\"value\":\"2026-01-02T10:00:00\"}},{\"id\":1,\"shop_id\":\"42\",\"payment_method_name\":"
    "\"Cash\",\"status\":1,\"created_date\":{\"value\":\"2026-01-01T09:00:00\"}}]}";

// Three rows, each for a different rule: id 5 comes before id 3 to show the sorting, id 3 has no
// reason and a shop id as text, and id 4 belongs to shop 9 and must be left out.
const char kShopReasonsReply[] =
    "{\"data\":\"[{\\\"id\\\":5,\\\"shop_id\\\":42,\\\"reason\\\":\\\"Burnt\\\",\\\"status\\\":1,"
    "\\\"reason_id\\\":1},{\\\"id\\\":3,\\\"shop_id\\\":\\\"42\\\",\\\"status\\\":1,\\\"reason_id\\\":1},"
    "{\\\"id\\\":4,\\\"shop_id\\\":9,\\\"reason\\\":\\\"Other shop\\\",\\\"status\\\":1,"
    "\\\"reason_id\\\":1}]\"}";

const char kAddressReply[] = "{\"data\":\"[{\\\"id\\\":2,\\\"address_master_id\\\":1,\\\"custom_label\\\":\\\"Flat\\\","
                             "\\\"display_position\\\":1,\\\"is_visible\\\":1}]\"}";

}   // namespace

// Here init() builds the preferences, the local store and the holders anew for each test, so the
// tests do not depend on their order. The fake server, the client and the window last for the
// whole run. A test either logs in, which runs the downloads through the registry, or sets the
// shop id itself and calls a holder directly.
class TestLoginDownloads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void restaurantLoginFillsTheStores();
    void servicesConversion();
    void failedDownloadsKeepTheStoredCopies();
    void mergedGroupsAcrossSectionsAreDropped();
    void voidReasonsAndAddressFields();

private:
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<managetable::ApiRepository> m_tableApi;
    std::unique_ptr<managetable::MainPageProvider> m_tables;
    std::unique_ptr<menu::MenuLoaderProvider> m_menus;
    std::unique_ptr<settings::SettingProvider> m_settings;
    std::unique_ptr<settings::VoidReasonProvider> m_voidReasons;
    std::unique_ptr<LoginRepository> m_repository;
    std::unique_ptr<LoginProvider> m_provider;
    // Counts up in init() so that each test gets a preferences file with a name of its own;
    // AppPref is reached through static calls and is not rebuilt like the holders.
    int m_prefsFile = 0;
    // A widget as a member needs the application object before the test object is constructed;
    // QTEST_MAIN creates them in that order.
    QWidget m_window;
};

void TestLoginDownloads::initTestCase()
{
    QVERIFY(m_server.start());
    ApiSettings settings;
    // The downloads use more than one endpoint; pointing the three of them at one server lets it
    // record whatever is asked.
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
    testsupport::serverClient().setSettings(settings);
    m_client = std::make_unique<ApiClient>(settings);
    m_window.resize(800, 600);
    m_window.show();
    // Messages to the user need a window to appear in. A failed address download is checked by the
    // toast it shows.
    CustomToast::setHost(&m_window);
}

void TestLoginDownloads::init()
{
    m_server.clearRequests();
    // Toasts left over from an earlier test would otherwise satisfy the check that a failure shows
    // one.
    CustomToast::closeAll();
    // The login reply carries little more than the shop id 42, which the downloads must then send.
    m_server.reply("GET", QStringLiteral("/api/UserMaster/AdminUserPOSLogin"),
                   CannedReply::json("{\"message\":\"Success\",\"data\":[{\"shop_id\":42}]}"));
    m_server.reply("GET", QStringLiteral("/api/tablorixWD/GetSetPosDeviceId"),
                   CannedReply::json("{\"message\":\"x\"}"));
    // Good replies for each download. They are set again before each test because the failure
    // tests replace them.
    m_server.reply("GET", kServices, CannedReply::json(kServicesReply));
    m_server.reply("GET", kFloors, CannedReply::json(kFloorsReply));
    m_server.reply("GET", kMenu, CannedReply::json(kMenuReply));
    m_server.reply("GET", kPayments, CannedReply::json(kPaymentsReply));
    m_server.reply("GET", kMasterReasons,
                   CannedReply::json("{\"success\":true,\"data\":[{\"id\":1,\"reason_type\":\"Kitchen\"}]}"));
    m_server.reply("GET", kShopReasons, CannedReply::json(kShopReasonsReply));
    m_server.reply("GET", kAddress, CannedReply::json(kAddressReply));

    // Replacing the pointer deletes the previous directory, which is possible because cleanup()
    // has already finished the preferences and closed the store.
    m_dir = std::make_unique<QTemporaryDir>();
    // The file name has to be set before AppPref::init().
    AppPref::setStoreFile(m_dir->filePath(QStringLiteral("prefs-%1.json").arg(++m_prefsFile)));
    QCoro::waitFor(AppPref::init());
    m_store = openLoginStore(m_dir->path());

    m_tableApi = std::make_unique<managetable::ApiRepository>(*m_client);
    m_tables = std::make_unique<managetable::MainPageProvider>(*m_tableApi, *m_store);
    m_menus = std::make_unique<menu::MenuLoaderProvider>(*m_client, *m_store);
    m_settings = std::make_unique<settings::SettingProvider>(*m_client, *m_store);
    m_voidReasons = std::make_unique<settings::VoidReasonProvider>(*m_client, *m_store);
    m_repository = std::make_unique<LoginRepository>(*m_client);
    auto protector = std::make_shared<SecretStoreDataProtector>(std::make_unique<SealedFileSecretStore>(
        m_dir->filePath(QStringLiteral("sealed.bin")), m_dir->filePath(QStringLiteral("sealed.key"))));
    m_provider = std::make_unique<LoginProvider>(*m_repository, *m_store, protector);
    // The real downloads of the modules that serve them, over this test's holders.
    nav::Registry &registry = nav::registry();
    // No clear() is needed before the steps are added, as cleanup() empties the registry after
    // each test. The functions fetch the holder when asked, so they find the one built for the
    // current test.
    menu::addMenuSteps(registry, [this]() -> menu::MenuLoaderProvider & { return *m_menus; });
    settings::addSettingSteps(
        registry, [this]() -> settings::SettingProvider & { return *m_settings; },
        [this]() -> settings::VoidReasonProvider & { return *m_voidReasons; });
    managetable::addTableSteps(registry, [this]() -> managetable::MainPageProvider & { return *m_tables; });
    authentication::addLoginSteps(registry, [this]() -> LoginProvider & { return *m_provider; });
}

void TestLoginDownloads::cleanup()
{
    // The steps lead to the holders that are reset below, so they are removed first.
    nav::registry().clear();
    QCoro::waitFor(AppPref::flush());
    // The login and table providers were built over the store and go before it.
    m_provider.reset();
    m_tables.reset();
    m_store.reset();
}

void TestLoginDownloads::restaurantLoginFillsTheStores()
{
    // One call does the whole work: the login stores the shop id and then runs the registered
    // steps, and the checks below read what those left in the boxes.
    QVERIFY(QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("o@x.test"), QStringLiteral("pw"))));

    // Every download asked for the freshly stored shop.
    QCOMPARE(m_server.requestsTo(kServices).first().query.queryItemValue(QStringLiteral("shopId")),
             QStringLiteral("42"));
    QCOMPARE(m_server.requestsTo(kFloors).first().query.queryItemValue(QStringLiteral("shop_id")),
             QStringLiteral("42"));
    QCOMPARE(m_server.requestsTo(kMenu).first().query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("42"));
    QCOMPARE(m_server.requestsTo(kPayments).first().query.queryItemValue(QStringLiteral("shop_id")),
             QStringLiteral("42"));

    const auto services = m_store->box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox));
    // Records are counted by section and not by service: the stadium gives North and the default
    // section, the hotel without tables gives none.
    QCOMPARE(services.size(), 2);
    const auto floors = m_store->box<shop::OfflineFloorModel>(QString::fromLatin1(shop::kFloorBox)).values();
    QCOMPARE(floors.size(), 2);
    // The box keeps the order of the reply, although the floor shown first is the other one.
    QCOMPARE(floors.at(0).floorName, QStringLiteral("Upstairs"));
    QCOMPARE(m_tables->selectedFloorId(), QStringLiteral("5"));   // "Default Layout" first

    const auto menus = m_store->box<menu::MenuModel>(QString::fromLatin1(menu::kMenuBox));
    // A menu is looked up by its name together with the shop id.
    const std::optional<menu::MenuModel> main =
        menu::storedMenu(menus, QString::fromLatin1(menu::kMainMenuName), QStringLiteral("42"));
    QVERIFY(main);
    QCOMPARE(main->categoryList.value().size(), qsizetype(1));

    const auto methods =
        m_store->box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox)).values();
    // Both payment rows are kept, the one with its shop id as text included.
    QCOMPARE(methods.size(), 2);
    QCOMPARE(methods.at(0).paymentMethodName, QStringLiteral("Cash"));   // by ascending id
    QCOMPARE(methods.at(1).shopId, 42);

    // The void reasons: the shop's own, sorted by id, a missing text read as "".
    const auto reasons = m_voidReasons->shopVoidReasons();
    // Three rows came in; the one for shop 9 is dropped.
    QCOMPARE(reasons.size(), 2);
    QCOMPARE(reasons.at(0).id, 3);
    QCOMPARE(reasons.at(0).reason, QString());
    QCOMPARE(reasons.at(1).reason, QStringLiteral("Burnt"));
    QCOMPARE(m_voidReasons->masterReasons().size(), 1);
    // Address fields are a user-level download, not the restaurant's.
    QVERIFY(m_server.requestsTo(kAddress).isEmpty());
}

void TestLoginDownloads::voidReasonsAndAddressFields()
{
    // There is no login in this test, so the shop id the downloads work with is set by hand.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("42")));
    QCoro::waitFor(m_settings->getAddressFromAPIAndStoreInHive());
    const auto fields =
        m_store->box<shop::OfflineAddressCustomizationModel>(QString::fromLatin1(shop::kAddressCustomizationBox))
            .values();
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().customLabel, QStringLiteral("Flat"));
    // Fills both lists of reasons, so that the failing round further down has something to keep.
    QCoro::waitFor(m_voidReasons->fetchReasons());

    // An empty configuration and failed downloads keep the stored copies.
    m_server.reply("GET", kAddress, CannedReply::json("{\"data\":\"[]\"}"));
    // A reply without fields is not taken as an order to delete: the one stored field must survive
    // it, as it must survive the 500 that follows.
    QCoro::waitFor(m_settings->getAddressFromAPIAndStoreInHive());
    m_server.reply("GET", kAddress, CannedReply::json("{}", 500));
    QCoro::waitFor(m_settings->getAddressFromAPIAndStoreInHive());
    // The failure is told to the user, not just passed over.
    QVERIFY(!CustomToast::shown().isEmpty());
    QCOMPARE(m_store->box<shop::OfflineAddressCustomizationModel>(QString::fromLatin1(shop::kAddressCustomizationBox))
                 .size(),
             1);
    // This answer is a success in form, but its row has no id. The shop's reasons fail by status
    // instead, so the two lists meet different failures in one call.
    m_server.reply("GET", kMasterReasons, CannedReply::json("{\"success\":true,\"data\":[{\"reason_type\":\"x\"}]}"));
    m_server.reply("GET", kShopReasons, CannedReply::json("{}", 503));
    QCoro::waitFor(m_voidReasons->fetchReasons());
    QCOMPARE(m_voidReasons->masterReasons().size(), 1);
    QCOMPARE(m_voidReasons->shopVoidReasons().size(), 2);
    // The loading flags must also fall after a failure, or the screens would seem to load for
    // good.
    QVERIFY(!m_voidReasons->isLoading() && !m_settings->isAddressLoading());
}

void TestLoginDownloads::servicesConversion()
{
    // The conversion is called directly on the reply the server would give, so the fields can be
    // checked without a store or a login.
    const json reply = json::parse(kServicesReply);
    const QList<shop::ServiceModel> records = managetable::CommonFunctions::convertJsonToServiceModels(reply["data"]);
    QCOMPARE(records.size(), 2);   // the hotel without tables gives none
    const shop::ServiceModel &north = records.at(0);
    QCOMPARE(north.sectionName, QStringLiteral("North"));
    // The icon's name in the reply is turned into the path of a picture that ships with the
    // program.
    QCOMPARE(north.icon, std::optional<QString>(QStringLiteral("assets/table/images/stadium.svg")));
    // The section is joined over the floors: A1 lies on floor 1 and A2 on floor 2, and both go
    // into the one North record.
    QCOMPARE(north.tables.size(), 2);
    const shop::TableChild &a1 = north.tables.at(0);
    QCOMPARE(a1.shape, shop::ServiceShape::square);       // an unknown shape word
    QVERIFY(!a1.number);                                  // 0 persons: no count
    QCOMPARE(a1.positionX, std::optional<double>(0.0));   // the text 0 is a position
    QVERIFY(!a1.positionY);                               // the number 0 is none
    QCOMPARE(a1.width, std::optional<double>(40.5));
    // The floor number is kept as text on the table itself, since one record can span several
    // floors.
    QCOMPARE(north.tables.at(1).floor, std::optional<QString>(QStringLiteral("2")));
    const shop::ServiceModel &other = records.at(1);
    // B1 has no section_name and falls into a section with this fixed name.
    QCOMPARE(other.sectionName, QStringLiteral("Default Section"));
    QCOMPARE(other.tables.first().shape, shop::ServiceShape::circle);
    QCOMPARE(other.tables.first().number, std::optional<int>(2));

    // A copy is damaged, so the parsed reply stays as it was. One service without its icon makes
    // the whole conversion throw; the other services are not returned in part.
    json broken = reply["data"];
    broken[0].erase("service_icon");
    QVERIFY_THROWS_EXCEPTION(textform::MapFormError, managetable::CommonFunctions::convertJsonToServiceModels(broken));
}

void TestLoginDownloads::failedDownloadsKeepTheStoredCopies()
{
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("42")));
    // The first round uses the good replies and fills the boxes. Without it the later counts would
    // show nothing about keeping data.
    QCoro::waitFor(m_tables->initObjects());
    QCoro::waitFor(m_menus->refreshAllMenus());
    QCoro::waitFor(m_settings->fetchPaymentMethods());
    QCOMPARE(m_store->box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox)).size(), 2);

    // Four ways to fail: an error status, a menu text that is empty, a payment row with nothing
    // but an id, and a body that is no JSON.
    m_server.reply("GET", kServices, CannedReply::json("{}", 500));
    m_server.reply("GET", kMenu, CannedReply::json("{\"data\":\"\"}"));
    m_server.reply("GET", kPayments, CannedReply::json("{\"data\":[{\"id\":3}]}"));
    m_server.reply("GET", kFloors, CannedReply::json("not json"));
    QCoro::waitFor(m_tables->initObjects());
    QCoro::waitFor(m_tables->initFloors());
    QCoro::waitFor(m_menus->refreshAllMenus());
    QCoro::waitFor(m_settings->fetchPaymentMethods());

    QCOMPARE(m_store->box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox)).size(), 2);
    // The menu loader reports its failure through this flag, while the stored menu stays usable.
    QVERIFY(m_menus->hasError());
    QCOMPARE(m_store->box<menu::MenuModel>(QString::fromLatin1(menu::kMenuBox)).size(), 1);
    // Still the two old methods: the incomplete row with id 3 neither replaces them nor is added
    // to them.
    QCOMPARE(m_store->box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox)).size(), 2);
    QVERIFY(!m_tables->isLoading() && !m_menus->isLoading() && !m_settings->isPaymentMethodsLoading());
}

void TestLoginDownloads::mergedGroupsAcrossSectionsAreDropped()
{
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("42")));
    // The tables have to be loaded before the groups, because a group is checked against the
    // sections its tables lie in.
    QCoro::waitFor(m_tables->initObjects());
    // A1 and A2 share the North section; B1 lies in another; Z9 is unknown.
    QCoro::waitFor(AppPref::setMergedTableGroups(
        QStringLiteral("[[\"A1\",\"A2\",\"A1\"],[\"A1\",\"B1\"],[\"B1\",\"Z9\"],[\"B1\"]]")));
    QCoro::waitFor(m_tables->loadMergedGroups());
    // Of the four saved groups one is left. The repeated A1 is taken out of the first, A1 with B1
    // crosses two sections, Z9 is not a known table, and B1 alone is no group. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(m_tables->mergedGroups(), (QList<QStringList>{{"A1", "A2"}}));
    // The cleaned list is written back, so the dropped groups do not return at the next load.
    QCOMPARE(AppPref::getMergedTableGroups(), QStringLiteral("[[\"A1\",\"A2\"]]"));

    // A settled order on A2 frees the group (the other terminals hear of it
    // through the sync engine, tested with the merges).
    m_tables->splitMergedGroup(QStringLiteral("B1"));
    QCOMPARE(m_tables->mergedGroups().size(), 1);
    // Naming one member dissolves the whole group, as the single table left over would not be a
    // group.
    m_tables->splitMergedGroup(QStringLiteral("A2"));
    QVERIFY(m_tables->mergedGroups().isEmpty());
    // The preference is updated in the same call and holds an empty list, not a missing value.
    QCOMPARE(AppPref::getMergedTableGroups(), QStringLiteral("[]"));
}

QTEST_MAIN(TestLoginDownloads)
#include "tst_login_downloads.moc"
