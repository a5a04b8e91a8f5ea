// The menu downloads against a fake server and the cache that stands in for
// them: the fallback to the cached copy, the key per shop, the additional
// menus the counter skips, and a full refresh that replaces the cache only
// once everything came.
#include "fixture_menu.h"
#include "support/api_at.h"

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_store.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/data_source/menu_local_data_source.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace menu;

namespace {

using testsupport::CannedReply;

// The fake server is given its replies per method and path, and recorded requests are looked up by
// the same path, so these three constants must match what the repository asks for letter by
// letter.
const QString kMainPath = QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026");
const QString kListPath = QStringLiteral("/api/TablorixWD/GetAllShopMenuTypeWD");
const QString kByIdPath = QStringLiteral("/api/TablorixWD/GetRestaurantMenuForShopMenuWDSoldOutFlag");

// Here "data" is a JSON object, not text as in the additional menus. It carries no menu name, and
// item 101 marks a menu that came from this download.
const QByteArray kMainReply = R"({"success":true,"data":{"CategoryList":[{"CategryId":1,"CategryName":"Pizzas",
    "ItemListWidget":[{"ItemId":101,"ItemName":"Margherita"}]}]}})";
using json = nlohmann::ordered_json;

// The menus travel as JSON text in "data". Only Lunch (5) and Dinner (6)
// are for the counter.
QByteArray listReplyBody()
{
    // Each of the last four entries falls out for one reason of its own: flag 0, a flag given as
    // the text "1" instead of a number, an empty name, and no id. json::array is spelled out
    // because nlohmann turns a braced list of pairs that start with a string into an object.
    const json list = json::array({
        {{"id", 5}, {"shop_id", 1001}, {"menu_name", "Lunch"}, {"for_pos", 1}},
        {{"id", 6}, {"shop_id", 1001}, {"menu_name", "Dinner"}, {"for_pos", 1}},
        {{"id", 7}, {"menu_name", "Web"}, {"for_pos", 0}},
        {{"id", 8}, {"menu_name", "Text flag"}, {"for_pos", "1"}},
        {{"id", 9}, {"menu_name", ""}, {"for_pos", 1}},
        {{"menu_name", "No id"}, {"for_pos", 1}},
    });
    // The inner dump() makes the list a string, and the outer one escapes it, so the receiver has
    // to parse twice.
    return QByteArray::fromStdString(json{{"success", true}, {"data", list.dump()}}.dump());
}

QByteArray lunchReplyBody()
{
    // Neither an id nor a name is in this body, so both have to be taken from the list entry. The
    // path alone selects the reply, so Lunch and Dinner are both answered with item 51.
    const json menu = {
        {"CategoryList", json::array({{{"CategryId", 50},
                                       {"CategryName", "Soup"},
                                       {"CategryStatus", 1},
                                       {"ItemListWidget", json::array({{{"ItemId", 51}, {"ItemName", "Tomato"}}})}}})}};
    return QByteArray::fromStdString(json{{"success", true}, {"data", menu.dump()}}.dump());
}

const QByteArray kListReply = listReplyBody();
const QByteArray kLunchReply = lunchReplyBody();

// The item id serves as the mark of a copy: tests give each seeded menu its own number and later
// read it back with firstItemId to see which copy they got.
MenuModel namedMenu(const QString &id, const QString &name, int itemId)
{
    // The two-string arg() fills %1 and %2 in one pass, so a percent sign in the id is not taken
    // for a marker; the next arg() fills %3. The pointer from constData() is valid only until the
    // end of this statement.
    return fixtureMenu(QStringLiteral(R"({"menuId":"%1","menuName":"%2","CategoryList":[
        {"CategryId":1,"CategryStatus":1,"ItemListWidget":[{"ItemId":%3}]}]})")
                           .arg(id, name)
                           .arg(itemId)
                           .toUtf8()
                           .constData());
}

// Gives 0 for no menu, for missing or empty categories or items, and for an item without an id.
// Fixture ids therefore must not be 0, or a found item would look like a missing one.
int firstItemId(const std::optional<MenuModel> &menu)
{
    if (!menu || !menu->categoryList || menu->categoryList->isEmpty())
        return 0;
    const auto &items = menu->categoryList->first().itemListWidget;
    return items && !items->isEmpty() ? items->first().itemId.value_or(0) : 0;
}

// The failure's text, empty when the task succeeded. (A task that throws is
// caught inside a coroutine: waitFor does not pass exceptions on.)
template<typename T>
QCoro::Task<QString> catching(QCoro::Task<T> task)
{
    // The task was taken by value, so it lives in this coroutine's frame for as long as the await
    // is suspended. Exceptions of types other than OperationFailure are not turned into a text
    // here.
    try {
        co_await std::move(task);
    } catch (const OperationFailure &e) {
        co_return e.message();
    }
    co_return QString();
}

// Runs the task to its end and drops its result. An empty return means success, so callers compare
// with a text that is not empty.
template<typename T>
QString failureOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(catching(std::move(task)));
}

}   // namespace

// Every test gets its own directory, store, server and client from init, while the preferences and
// the toasts belong to the whole process. The tests count on shop 1001 being set when they start,
// even after theCacheKeyCarriesTheShop has switched to 2002, so init has to leave it that way.
class TestMenuCache : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mainMenuFallsBackToTheCache_data();
    void mainMenuFallsBackToTheCache();
    void theCacheKeyCarriesTheShop();
    void additionalMenusSkipWhatIsNotForTheCounter();
    void additionalMenuFallsBackToItsCachedCopy();
    void refreshReplacesTheCacheOnlyWhenComplete_data();
    void refreshReplacesTheCacheOnlyWhenComplete();
    void failureToasts_data();
    void failureToasts();

private:
    // Lives as long as the test object, so the toast host set in init stays valid between tests.
    QWidget m_window;
    void store(const QList<MenuModel> &menus);

    // Declared in order of dependence: the store works in the directory and the data source holds
    // a bare pointer to the store. Members are destroyed from the last to the first, so keep this
    // order when adding one.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<MenuLocalDataSource> m_local;
    std::unique_ptr<testsupport::FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

void TestMenuCache::init()
{
    // The assignment also deletes the directory of the test before, which is why cleanup must have
    // closed the store by then.
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = openMenuTestStore(*m_dir);
    m_local = std::make_unique<MenuLocalDataSource>(m_store.get());
    m_server = std::make_unique<testsupport::FakeHttpServer>();
    // The client is built from the address of the running server, so start() comes first. If this
    // check fails, Qt Test skips the test function, which would otherwise meet a null client.
    QVERIFY(m_server->start());
    m_client = std::make_unique<ApiClient>(testsupport::settingsAt(m_server->baseUrl()));
    // Toasts outlive a test, and failureToasts reads the list of those shown, so leftovers are
    // removed first.
    CustomToast::closeAll();
    CustomToast::setHost(&m_window);
}

void TestMenuCache::cleanup()
{
    // Users go before what they use: the data source before its store. The offline tests have
    // already dropped the server, and resetting an empty pointer does nothing.
    m_client.reset();
    m_server.reset();
    m_local.reset();
    m_store.reset();
    // Waited for, not just started, because the next test's init follows at once and works with
    // the same process-wide preferences.
    QCoro::waitFor(AppPref::flush());
}

void TestMenuCache::store(const QList<MenuModel> &menus)
{
    // Replaces the whole cache, so a second call does not add to the first. A failing QVERIFY
    // marks the test as failed but returns from this helper alone; the calling test runs on.
    QVERIFY(m_local->replaceMenus(menus, QStringLiteral("1001")));
}

void TestMenuCache::mainMenuFallsBackToTheCache_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<int>("itemId");   // of the menu returned, 0 for a failure
    QTest::addColumn<bool>("fromCache");
    // An empty text means the call has to succeed; any other text is the exact message expected.
    QTest::addColumn<QString>("failure");
    // A cached copy is there too, so 101 instead of 7 shows that a good download wins over the
    // cache.
    QTest::newRow("downloaded") << 200 << kMainReply << true << 101 << false << "";
    QTest::newRow("status 500, cached") << 500 << QByteArray("{}") << true << 7 << true << "";
    QTest::newRow("status 500") << 500 << QByteArray("{}") << false << 0 << false << "HTTP Error 500";
    // Status 200 is not enough: an empty object in "data" counts as a failed download and leads to
    // the cached copy, just as status 500 does.
    QTest::newRow("data \"{}\", cached") << 200 << QByteArray(R"({"data":"{}"})") << true << 7 << true << "";
    QTest::newRow("data \"{}\"") << 200 << QByteArray(R"({"data":"{}"})") << false << 0 << false
                                 << "No valid data in response";
    // A list and unparsable text end in the same message as the empty object.
    QTest::newRow("data a list") << 200 << QByteArray(R"({"data":[1]})") << false << 0 << false
                                 << "No valid data in response";
    QTest::newRow("data not JSON") << 200 << QByteArray(R"({"data":"{oops"})") << false << 0 << false
                                   << "No valid data in response";
}

void TestMenuCache::mainMenuFallsBackToTheCache()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, cached);
    QFETCH(int, itemId);
    QFETCH(bool, fromCache);
    QFETCH(QString, failure);
    // Saved under the name the repository looks for when the main menu cannot be downloaded. Item
    // 7 marks this copy.
    if (cached)
        store({namedMenu(QStringLiteral("0"), QStringLiteral("Main Menu"), 7)});
    m_server->reply("GET", kMainPath, CannedReply::json(body, status));
    MenuRepository repository(*m_client, m_local.get());
    if (!failure.isEmpty()) {
        QCOMPARE(failureOf(repository.getRestaurantMenu()), failure);
        return;
    }
    const MenuFetch fetched = QCoro::waitFor(repository.getRestaurantMenu());
    QCOMPARE(firstItemId(fetched.menu), itemId);
    QCOMPARE(fetched.fromCache, fromCache);
    // kMainReply has no name, so in the "downloaded" row this name was put in by the repository.
    QCOMPARE(fetched.menu.menuName.value_or(QString()), QStringLiteral("Main Menu"));
    // Holds for the cached rows as well, because the server is asked before the cache is used.
    QCOMPARE(m_server->requestsTo(kMainPath).first().query.queryItemValue(QStringLiteral("shop_id")),
             QStringLiteral("1001"));
    // After a download the store holds item 101 in place of 7; after a fallback it must still hold
    // 7, as a failed download may not touch the copy.
    QCOMPARE(firstItemId(repository.getStoredMenuByName(QStringLiteral("Main Menu"))), itemId);
}

void TestMenuCache::theCacheKeyCarriesTheShop()
{
    m_server->reply("GET", kMainPath,
                    CannedReply::json(R"({"data":{"DealList":[]}})"));   // no categories: still a menu
    MenuRepository repository(*m_client, m_local.get());
    const MenuFetch fetched = QCoro::waitFor(repository.getRestaurantMenu());
    QVERIFY(!fetched.menu.categoryList);
    auto box = m_store->box<MenuModel>(QString::fromLatin1(kMenuBox));
    // The key is the menu name in lower case with an underscore for the blank, then the shop id:
    // "Main Menu" of shop 1001 becomes main_menu_1001. Comparing the whole list also shows that
    // nothing else was written.
    QCOMPARE(box.keys(), QList<localdb::BoxKey>{localdb::BoxKey(QStringLiteral("main_menu_1001"))});

    // Another shop on the same device finds nothing of the first one's.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("2002")));
    // The same repository object is used on purpose: the shop must be read at each lookup, not
    // remembered from construction.
    QVERIFY(!repository.getStoredMenuByName(QStringLiteral("Main Menu")));
    m_server->reply("GET", kMainPath, CannedReply::json("{}", 500));
    // main_menu_1001 is still in the store, but the fallback looks under shop 2002 and finds
    // nothing, so the download's error comes through.
    QCOMPARE(failureOf(repository.getRestaurantMenu()), QStringLiteral("HTTP Error 500"));
    // This listing is not limited to the current shop: it returns the menu of 1001 while 2002 is
    // set.
    QCOMPARE(repository.getAllStoredMenus().size(), 1);   // kept until the cache is cleared
}

void TestMenuCache::additionalMenusSkipWhatIsNotForTheCounter()
{
    m_server->reply("GET", kListPath, CannedReply::json(kListReply));
    m_server->reply("GET", kByIdPath, CannedReply::json(kLunchReply));
    // Item 66 marks the old Dinner, so the check for 51 further down can tell it from the
    // download.
    store({namedMenu(QStringLiteral("6"), QStringLiteral("Dinner"), 66)});
    MenuRepository repository(*m_client, m_local.get());
    const QList<MenuModel> menus = QCoro::waitFor(repository.getAdditionalMenus());

    QCOMPARE(m_server->requestsTo(kListPath).first().query.queryItemValue(QStringLiteral("ShopId")),
             QStringLiteral("1001"));
    QStringList asked;
    for (const testsupport::RecordedRequest &request : m_server->requestsTo(kByIdPath))
        asked << request.query.queryItemValue(QStringLiteral("MenuId"));
    // Sorted because the test fixes which menus are asked for, not the order of the requests. Ids
    // 7, 8 and 9 must not show up, so the unwanted entries are dropped before any download.
    asked.sort();
    QCOMPARE(asked, (QStringList{QStringLiteral("5"), QStringLiteral("6")}));
    QCOMPARE(menus.size(), 2);
    // The result does keep the order of the list: Lunch first, then Dinner.
    QCOMPARE(menus[0].menuId.value_or(QString()), QStringLiteral("5"));
    QCOMPARE(menus[0].menuName.value_or(QString()), QStringLiteral("Lunch"));
    QCOMPARE(menus[1].menuName.value_or(QString()), QStringLiteral("Dinner"));
    // Each stored under its own key; the fresh copy replaced the old Dinner.
    QCOMPARE(firstItemId(repository.getStoredMenuByName(QStringLiteral("Lunch"))), 51);
    QCOMPARE(firstItemId(repository.getStoredMenuByName(QStringLiteral("Dinner"))), 51);
    QVERIFY(m_store->box<MenuModel>(QString::fromLatin1(kMenuBox))
                .containsKey(localdb::BoxKey(QStringLiteral("lunch_1001"))));

    // A menu answered with empty data is stored empty, replacing the old copy.
    m_server->reply("GET", kByIdPath, CannedReply::json(R"({"success":true,"data":""})"));
    QCoro::waitFor(repository.getAdditionalMenus());
    // An empty text in "data" is a valid answer for an additional menu, unlike the main menu's
    // "{}", which counts as a failure. The entry keeps its name, so it can still be found.
    const std::optional<MenuModel> emptied = repository.getStoredMenuByName(QStringLiteral("Lunch"));
    QVERIFY(emptied);
    // Both lists must be present and empty, not absent.
    QVERIFY(emptied->categoryList && emptied->categoryList->isEmpty());
    QVERIFY(emptied->dealList && emptied->dealList->isEmpty());
}

void TestMenuCache::additionalMenuFallsBackToItsCachedCopy()
{
    m_server->reply("GET", kListPath, CannedReply::json(kListReply));
    // The list still arrives; just the downloads of the single menus fail, so each of them has to
    // look for its own cached copy.
    m_server->reply("GET", kByIdPath, CannedReply::json("{}", 500));
    store({namedMenu(QStringLiteral("5"), QStringLiteral("Lunch"), 55),
           namedMenu(QStringLiteral("6"), QStringLiteral("Dinner"), 66)});
    MenuRepository repository(*m_client, m_local.get());
    const QList<MenuModel> menus = QCoro::waitFor(repository.getAdditionalMenus());
    QCOMPARE(menus.size(), 2);
    QCOMPARE(firstItemId(menus[0]), 55);

    // One of them without a cached copy fails the whole call; the others stay cached.
    QVERIFY(
        m_local->replaceMenus({namedMenu(QStringLiteral("5"), QStringLiteral("Lunch"), 55)}, QStringLiteral("1001")));
    // Lunch could be served from the cache, but Dinner has nothing to fall back on. Its error
    // becomes that of the whole call, and no shorter list is returned.
    QCOMPARE(failureOf(repository.getAdditionalMenus()), QStringLiteral("HTTP Error 500"));
    QCOMPARE(firstItemId(repository.getStoredMenuByName(QStringLiteral("Lunch"))), 55);
}

void TestMenuCache::refreshReplacesTheCacheOnlyWhenComplete_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("mainStatus");
    QTest::addColumn<int>("listStatus");
    // Menu names in alphabetical order, because the test sorts what it finds. They tell which
    // menus are kept, not which copy of them; shownItem does that for the main menu.
    QTest::addColumn<QStringList>("cachedAfter");
    QTest::addColumn<int>("shownItem");
    QTest::addColumn<bool>("refreshFailed");
    // Cached before: Main Menu (item 7), Lunch (55) and Breakfast (77),
    // which the server no longer lists.
    QTest::newRow("everything came") << false << 200 << 200
                                     << QStringList{QStringLiteral("Dinner"), QStringLiteral("Lunch"),
                                                    QStringLiteral("Main Menu")}
                                     << 101 << false;
    // The statuses are not used in this row, since no server is left to send them.
    QTest::newRow("offline") << true << 0 << 0
                             << QStringList{QStringLiteral("Breakfast"), QStringLiteral("Lunch"),
                                            QStringLiteral("Main Menu")}
                             << 7 << true;
    // The new main menu is shown (101), yet Breakfast stays: without the list nobody knows which
    // menus are gone, so nothing may be removed.
    QTest::newRow("list failed") << false << 200 << 500
                                 << QStringList{QStringLiteral("Breakfast"), QStringLiteral("Lunch"),
                                                QStringLiteral("Main Menu")}
                                 << 101 << true;
    // Dinner is added although the main menu failed, and Breakfast is kept. Menus that came are
    // stored; removing old ones needs a complete refresh.
    QTest::newRow("main menu failed") << false << 500 << 200
                                      << QStringList{QStringLiteral("Breakfast"), QStringLiteral("Dinner"),
                                                     QStringLiteral("Lunch"), QStringLiteral("Main Menu")}
                                      << 7 << true;
}

void TestMenuCache::refreshReplacesTheCacheOnlyWhenComplete()
{
    QFETCH(bool, offline);
    QFETCH(int, mainStatus);
    QFETCH(int, listStatus);
    QFETCH(QStringList, cachedAfter);
    QFETCH(int, shownItem);
    QFETCH(bool, refreshFailed);
    store({namedMenu(QStringLiteral("0"), QStringLiteral("Main Menu"), 7),
           namedMenu(QStringLiteral("5"), QStringLiteral("Lunch"), 55),
           namedMenu(QStringLiteral("4"), QStringLiteral("Breakfast"), 77)});
    MenuProvider shown(m_store.get());
    // Loaded before the refresh, so the provider begins with the old state and item 7, as a
    // running counter would.
    shown.loadLocalMenu();
    QCOMPARE(shown.storedMenus().size(), 3);

    // A closed port stands for a counter without network.
    std::unique_ptr<ApiClient> offlineClient;
    if (offline) {
        // The port has to be read before the server is destroyed. Afterwards nothing listens there
        // and connections are refused.
        const quint16 closed = m_server->port();
        m_server.reset();
        offlineClient =
            std::make_unique<ApiClient>(testsupport::settingsAt(QStringLiteral("http://127.0.0.1:%1").arg(closed)));
    } else {
        m_server->reply("GET", kMainPath, CannedReply::json(kMainReply, mainStatus));
        m_server->reply("GET", kListPath, CannedReply::json(kListReply, listStatus));
        m_server->reply("GET", kByIdPath, CannedReply::json(kLunchReply));
    }
    // The loader is handed the client, the store and the provider without owning them. It is
    // declared last, so it is destroyed first. The conditional yields a reference, and
    // offlineClient is dereferenced only when it was created.
    MenuLoaderProvider loader(offline ? *offlineClient : *m_client, *m_store, &shown);
    QCoro::waitFor(loader.refreshAllMenus());

    QStringList cached;
    for (const MenuModel &menu : m_local->getAllMenus())
        cached << menu.menuName.value_or(QString());
    cached.sort();
    QCOMPARE(cached, cachedAfter);
    QCOMPARE(loader.hasError(), refreshFailed);
    // A failed refresh is reported by the loader, not by the provider, which still has menus to
    // show. Both loading marks must be cleared on failure too, or the screen would keep waiting.
    QVERIFY(!shown.hasError());
    QVERIFY(!shown.isLoading());
    QVERIFY(!shown.isAdditionalMenuLoading());
    QCOMPARE(shown.allItems().first().itemId.value_or(0), shownItem);
    // The provider must follow the store, e.g. 4 menus after "main menu failed", where it began
    // with 3.
    QCOMPARE(shown.storedMenus().size(), cachedAfter.size());
}

void TestMenuCache::failureToasts_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("status");
    // In the order they appear: main menu first, additional menus second. The second text of the
    // server error row is a translation key, which the test replaces before comparing.
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("no connection") << true << 0
                                   << QStringList{QStringLiteral("No Internet Connection. Please check your network."),
                                                  QStringLiteral("No Internet Connection. Please check your network.")};
    QTest::newRow("server error") << false << 500
                                  << QStringList{QStringLiteral("HTTP Error 500"),
                                                 QStringLiteral("something_went_wrong_please_try_again")};
}

// Without a cached copy the cashier learns why: the main menu's own text,
// then the additional menus' generic one.
void TestMenuCache::failureToasts()
{
    QFETCH(bool, offline);
    QFETCH(int, status);
    QFETCH(QStringList, toasts);
    std::unique_ptr<ApiClient> client;
    if (offline) {
        const quint16 closed = m_server->port();
        m_server.reset();
        client =
            std::make_unique<ApiClient>(testsupport::settingsAt(QStringLiteral("http://127.0.0.1:%1").arg(closed)));
    } else {
        m_server->reply("GET", kMainPath, CannedReply::json("{}", status));
        m_server->reply("GET", kListPath, CannedReply::json("{}", status));
    }
    MenuProvider shown(m_store.get());
    // client is set for the offline row alone; otherwise the client from init is used, whose
    // server answers with the row's status.
    MenuLoaderProvider loader(client ? *client : *m_client, *m_store, &shown);
    // The cache is empty here, so neither call has a copy to fall back on and both must report
    // failure.
    QVERIFY(!QCoro::waitFor(loader.fetchMenu()));
    QVERIFY(shown.hasError());
    QVERIFY(!QCoro::waitFor(loader.fetchAdditionalMenus()));
    QStringList texts;
    // Prepending turns the list round: the newest toast is expected first in shown(), while the
    // table lists the oldest first.
    for (const CustomToast::Shown &toast : CustomToast::shown())
        texts.prepend(toast.message);
    // Compares the last toasts only: with three shown and two expected, mid(1) drops the oldest.
    if (texts.size() > toasts.size())
        texts = texts.mid(texts.size() - toasts.size());
    // The generic text goes through the translation table.
    if (!offline)
        toasts[1] = l10n::tr(toasts[1]);
    QCOMPARE(texts, toasts);
}

// Creates the application object before the test object, which the QWidget member needs.
QTEST_MAIN(TestMenuCache)
#include "tst_menu_cache.moc"
