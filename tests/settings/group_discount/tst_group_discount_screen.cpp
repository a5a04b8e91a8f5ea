// The exclusion screen over its holder: the tick boxes follow the holder,
// an item box edits its category's entry without the rows being rebuilt
// under it, and a failed save shows the failure toast.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/group_discount/group_discount_provider.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/group_discount_screen.h"
#include "settings/view/setting_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/controls/busy_button.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using settings::GroupDiscountProvider;
using testsupport::CannedReply;

// JSON written with single quotes, for readability.
static QByteArray js(const char *text)
{
    // Swaps each single quote for a double one, so {'a':1} becomes {"a":1}. The text can therefore
    // hold no apostrophe of its own.
    return QByteArray(text).replace('\'', '"');
}

static const QString kRecords = QStringLiteral("/api/UserMaster/GetFoodItemDiscountByShopId");
static const QString kAdd = QStringLiteral("/api/UserMaster/AddFoodItemDiscount");
static const QString kUpdate = QStringLiteral("/api/UserMaster/UpdateFoodItemDiscount");
static const QByteArray kCategory1OnTheServer = js("{'success':true,'data':[{'cate_id':1,'item_ids':'11'}]}");

// Server, client, store and window are set up once and shared, while each test builds its own
// holder. Preferences and boxes carry over between tests, so a test that needs a fresh load from
// the server sets the sync flag first.
class TestGroupDiscountScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(settings);
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_store.init(m_boxes.path());
        shop::registerGroupDiscountAdapters(m_store.adapters());
        for (const char *box : {shop::kGroupDiscountBox, shop::kShopCategoryBox})
            QVERIFY(m_store.openBox(QString::fromLatin1(box)).ok());
        // Pizzas has items 11 and 12, Specials has no item list at all; the tests rely on that
        // difference. The adjacent literals are joined before js() runs, so a key may be split
        // across two lines. init() does not register this reply again, so no test should replace
        // it.
        m_server.reply("GET", QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026"),
                       CannedReply::json(js("{'data':{'CategoryList':[{'CategryId':1,'CategryName':'Pizzas','"
                                            "ItemListWidget':[{'ItemId':11,'ItemName':'Margherita'},{'ItemId':12,'"
                                            "ItemName':'Funghi'}]},{'CategryId':3,'CategryName':'Specials'}]}}")));
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
    }

    void init()
    {
        // Runs before each test and each data row. The tests replace these replies with failing
        // ones, and without this reset a 500 from one test would reach the next.
        m_server.reply("GET", kRecords, CannedReply::json(kCategory1OnTheServer));
        m_server.reply("POST", kUpdate, CannedReply::json(js("{'message':'Success'}")));
        m_server.reply("POST", kAdd, CannedReply::json(js("{'message':'Success'}")));
        CustomToast::closeAll();
    }

    void cleanup()
    {
        // Drops the English texts that partlySavedShowsWhatWentThrough() loads. cleanup() also
        // runs after a failed check, so they do not leak into a later test.
        l10n::AppLocalizations::resetCurrent();
        CustomToast::closeAll();
    }

    void ticksFollowTheHolder()
    {
        QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(true));
        GroupDiscountProvider provider(*m_client, m_store);
        settings::GroupDiscountScreen screen(provider, &m_window);
        screen.resize(1280, 800);
        screen.show();
        // The test never calls the load itself. The cleared flag is the sign that the screen has
        // started it and the exclusions have arrived.
        QTRY_VERIFY(!AppPref::getIsDiscountGroupMenuSync());   // the load after the first frame
        // The box is null until its row exists, so the rows are waited for separately from the
        // flag.
        QTRY_VERIFY(screen.categoryBox(1));
        screen.setExpanded(1, true);
        // A QPointer turns null when its widget is deleted. That lets the check further down tell
        // an update in place from a rebuild, where a plain pointer would dangle.
        QPointer<QCheckBox> pizzas = screen.categoryBox(1);
        QPointer<QCheckBox> margherita = screen.itemBox(1, 11);
        QVERIFY(pizzas->isChecked());
        QVERIFY(margherita->isChecked());
        QVERIFY(!screen.itemBox(1, 12)->isChecked());

        screen.itemBox(1, 12)->click();
        // The list comparison minds the order: the loaded 11 stays first and the newly ticked 12
        // is appended.
        QCOMPARE(provider.discountMap().at(1), (QStringList{"11", "12"}));
        // From 11 and 12 this leaves 12 alone. The next click leaves nothing, and key 1 then drops
        // out of the map instead of keeping an empty list.
        margherita->click();
        screen.itemBox(1, 12)->click();   // the last one: the category goes too
        QVERIFY(!provider.discountMap().contains(1));
        QCOMPARE(provider.removedCategoryIds(), QList<int>{1});
        QVERIFY(pizzas && margherita);   // the same rows, updated in place
        QVERIFY(!pizzas->isChecked());

        screen.categoryBox(3)->click();   // no items: ticked with none
        // An empty list still counts as ticked: the key's presence in the map marks the category,
        // not the number of items under it.
        QCOMPARE(provider.discountMap().at(3), QStringList{});
        QVERIFY(screen.categoryBox(3)->isChecked());
    }

    void failedSaveShowsTheFailureToast()
    {
        GroupDiscountProvider provider(*m_client, m_store);
        settings::GroupDiscountScreen screen(provider, &m_window);
        provider.setDiscountByItem(1, {QStringLiteral("11")});
        // Replaces the success reply from init() for this test only.
        m_server.reply("POST", kUpdate, CannedReply::json("{}", 500));
        screen.saveButton()->click();
        // Checked before the event loop runs again, so the reply cannot have been handled yet and
        // the save is still under way.
        QVERIFY(screen.saveButton()->isBusy());
        // init() closed all toasts, so the first one to appear belongs to this save.
        QTRY_VERIFY(!CustomToast::shown().isEmpty());
        QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
        QVERIFY(!screen.saveButton()->isBusy());
    }

    // The save sends Pizzas (on the server) before Specials (new there): the
    // owner is told which went through, and the list shows what the server
    // holds, or keeps the ticks when the server cannot be asked.
    void partlySavedShowsWhatWentThrough_data()
    {
        // The first status answers the update of Pizzas, the second the read of the records after
        // the save. The add of Specials is refused in every row and so needs no column.
        QTest::addColumn<int>("pizzasStatus");
        QTest::addColumn<int>("readBackStatus");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("specialsTicked");
        QTest::newRow("Pizzas saved, Specials refused")
            << 200 << 200 << "Only Pizzas saved. The list shows the exclusions the server holds." << false;
        QTest::newRow("nothing saved") << 500 << 200 << "Not saved. The list shows the exclusions the server holds."
                                       << false;
        QTest::newRow("Pizzas saved, server not read back")
            << 200 << 500 << "Only Pizzas saved. The server could not be reached to show what it holds now." << true;
    }

    void partlySavedShowsWhatWentThrough()
    {
        QFETCH(int, pizzasStatus);
        QFETCH(int, readBackStatus);
        QFETCH(QString, toast);
        QFETCH(bool, specialsTicked);
        // The expected toasts are whole English sentences, so the real texts have to be loaded
        // before the holder and the screen are used.
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
        QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(true));
        GroupDiscountProvider provider(*m_client, m_store);
        // Awaiting the load before the screen is built means the box of category 3 can be clicked
        // at once, without a retry loop.
        QCoro::waitFor(provider.getNoDiscountGroup());
        settings::GroupDiscountScreen screen(provider, &m_window);
        screen.categoryBox(3)->click();
        // The replies change only after the first load, which needs a good answer even in the row
        // where the read back fails. The body says Success also with status 500, so the status
        // alone makes the update fail.
        m_server.reply("POST", kUpdate, CannedReply::json(js("{'message':'Success'}"), pizzasStatus));
        m_server.reply("POST", kAdd, CannedReply::json("{}", 500));
        m_server.reply("GET", kRecords, CannedReply::json(kCategory1OnTheServer, readBackStatus));
        screen.saveButton()->click();
        QTRY_VERIFY(!CustomToast::shown().isEmpty());
        QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
        QCOMPARE(CustomToast::shown().first().message, toast);
        QVERIFY(!screen.saveButton()->isBusy());
        // Holds in every row: category 1 was on the server from the start, whether or not its
        // update went through.
        QVERIFY(screen.categoryBox(1)->isChecked());
        QCOMPARE(screen.categoryBox(3)->isChecked(), specialsTicked);
    }

    // The hub lists the screen in either shop mode and at every width.
    void hubCardOpensTheScreen()
    {
        // The registry outlives a single test. Emptying it leaves the screen registered below as
        // the only one the hub can list.
        nav::registry().clear();
        int opened = 0;
        nav::registry().provide<nav::Id::GroupDiscount>([&opened]() -> QWidget * {
            ++opened;
            return new QWidget;
        });
        const QString key = QStringLiteral("setting_non_discountable_items_categories");
        ApiSettings closed;
        closed.setBaseUrl(ApiEndpoint::Main, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
        auto offline = std::make_unique<ApiClient>(closed);
        settings::SettingProvider settingState(*offline, m_store);
        // The holder's refresh may still be out: the client goes first, and
        // a reply deleted with it never reaches the holder.
        const auto clientFirst = qScopeGuard([&offline] { offline.reset(); });
        // Locals are destroyed in reverse order: the hub first, then the client through the guard,
        // then the setting state.
        settings::SettingScreen hub(settingState);
        for (const int width : {599, 1280}) {
            hub.resize(width, 800);
            hub.show();
            QCOMPARE(hub.shownCards(), QStringList{key});
        }
        QTest::mouseClick(hub.findChild<QFrame *>(QStringLiteral("settingCard")), Qt::LeftButton);
        QCOMPARE(opened, 1);
        // The registered function refers to the local counter, so it must not stay in the registry
        // after this test.
        nav::registry().clear();
    }

private:
    // Members are destroyed from last to first: the window goes first, the store before the
    // directory with its boxes, and the client before the server it talks to.
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    QTemporaryDir m_prefs;
    QTemporaryDir m_boxes;
    localdb::LocalStore m_store;
    QWidget m_window;
};

// Creates the QApplication before the test object, which the QWidget member needs.
QTEST_MAIN(TestGroupDiscountScreen)
#include "tst_group_discount_screen.moc"
