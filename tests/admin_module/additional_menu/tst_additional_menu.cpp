// The additional menus against the local stand-in of the back end: a lunch
// menu made with its own hours and prices, switched on for the counter, is
// what the counter's menu download then offers at those prices; a menu made
// whose switching on failed is edited by the next Save, not made twice;
// prices and hours that cannot be right are refused before anything is sent;
// the default menu's counter switch goes back when the call fails.
#include "admin_module/additional_menu/model/additional_menu_models.h"
#include "admin_module/additional_menu/repository/additional_menu_repository.h"
#include "admin_module/additional_menu/state/additional_menu_provider.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QTemporaryDir>
#include <QWidget>
#include <QTest>

using namespace additionalmenu;

namespace {

// The result points into the given list, so it holds only as long as that list lives unchanged.
// The name must match exactly, case included; the first match wins, and null means there is none.
const AdditionalMenuCategoryModel *categoryNamed(const QList<AdditionalMenuCategoryModel> &list, const QString &name)
{
    for (const AdditionalMenuCategoryModel &category : list)
        if (category.categoryName == name)
            return &category;
    return nullptr;
}

// Works as categoryNamed() does: a pointer into the list, or null when no menu has that exact
// name.
const AdditionalMenuListItemModel *menuNamed(const QList<AdditionalMenuListItemModel> &list, const QString &name)
{
    for (const AdditionalMenuListItemModel &menu : list)
        if (menu.menuName == name)
            return &menu;
    return nullptr;
}

}   // namespace

class TestAdditionalMenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The file has to be named before init() reads it. It lies in a temporary directory, so
        // the user's own settings are not touched.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        CustomToast::setHost(&m_window);
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        // The texts must be loaded before the first test: the tests compare toasts with them, and
        // one data function translates its expected messages as it builds its rows.
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    }

    void init()
    {
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        // A check that fails inside start() returns from that helper only, so its result has to be
        // asked for here before a client is made for the port.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_repository = std::make_unique<AdditionalMenuRepository>(*m_client);
        m_menus = std::make_unique<AdditionalMenuProvider>(*m_repository);
    }

    void cleanup()
    {
        // Taken down in the reverse of the order in which they were built, so that nothing
        // outlives what it was built on.
        m_menus.reset();
        m_repository.reset();
        m_client.reset();
        m_stub.reset();
    }

    void readsListRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("forPos");
        QTest::addColumn<int>("forOnline");
        QTest::newRow("numbers") << QByteArray("{\"id\":3,\"menu_name\":\"A\",\"for_pos\":1,\"for_online\":0}") << 1
                                 << 0;
        // Numbers sent as texts, the id included, read the same as real numbers.
        QTest::newRow("texts") << QByteArray(
            "{\"id\":\"3\",\"menu_name\":\"A\",\"for_pos\":\"1\",\"for_online\":\"1\"}")
                               << 1 << 1;
        // A missing switch reads as off.
        QTest::newRow("online missing") << QByteArray("{\"id\":3,\"menu_name\":\"A\",\"for_pos\":0}") << 0 << 0;
        // A text that is not a number also reads as 0, without an error for the whole row.
        QTest::newRow("unreadable") << QByteArray("{\"id\":3,\"menu_name\":\"A\",\"for_pos\":\"on\"}") << 0 << 0;
    }

    void readsListRows()
    {
        QFETCH(QByteArray, row);
        QFETCH(int, forPos);
        QFETCH(int, forOnline);
        const AdditionalMenuListItemModel menu = AdditionalMenuListItemModel::fromJson(Json::parse(row.toStdString()));
        QCOMPARE(menu.id, 3);
        QCOMPARE(menu.forPos, forPos);
        QCOMPARE(menu.forOnline, forOnline);
    }

    void formatsBackEndTimes_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        // Hour 0 is shown as 12 AM.
        QTest::newRow("midnight") << "00:15"
                                  << "12:15 AM";
        // Hour 12 stays 12 and turns to PM; taking 12 away would give 0.
        QTest::newRow("noon") << "12:00"
                              << "12:00 PM";
        // 13 less 12 gives 1, and the seconds are dropped.
        QTest::newRow("seconds") << "13:05:00"
                                 << "1:05 PM";
        // The minutes are padded to two digits, the hour is not.
        QTest::newRow("short minutes") << "7:5"
                                       << "7:05 AM";
        // A time that already has its AM or PM comes back as it is, with its leading zero.
        QTest::newRow("already 12-hour") << "05:30 PM"
                                         << "05:30 PM";
        QTest::newRow("no colon") << "noon"
                                  << "noon";
    }

    void formatsBackEndTimes()
    {
        QFETCH(QString, time);
        QFETCH(QString, shown);
        QCOMPARE(formatTime(time), shown);
    }

    // A list reply whose response code is the number 1 carries no data; a
    // refused or broken reply is a failure that keeps the list shown.
    void listRepliesWithoutData()
    {
        // A separate fake server, since these replies must be malformed in exact ways. The client,
        // repository and provider used here are local to the test as well.
        testsupport::FakeHttpServer fake;
        QVERIFY(fake.start());
        ApiClient client(testsupport::settingsAt(fake.baseUrl()));
        AdditionalMenuRepository repository(client);
        const QString path = QStringLiteral("/api/TablorixWD/GetAllShopMenuTypeWD");
        // The data field is itself JSON written as text, hence the double escaping. Here the code
        // is the number 1, so the menu inside must be ignored.
        fake.reply("GET", path,
                   testsupport::CannedReply::json(
                       "{\"response_code\":1,\"data\":\"[{\\\"id\\\":1,\\\"menu_name\\\":\\\"A\\\"}]\"}"));
        QVERIFY(QCoro::waitFor(repository.fetchMenuList()).isEmpty());
        // The shop id comes from the preferences set in initTestCase().
        QCOMPARE(fake.requests().last().query.queryItemValue(QStringLiteral("ShopId")), QStringLiteral("1001"));

        AdditionalMenuProvider menus(repository);
        // The same data with the code as the text "1" is accepted, and gives the list that must
        // outlast the failures below.
        fake.reply("GET", path,
                   testsupport::CannedReply::json(
                       "{\"response_code\":\"1\",\"data\":\"[{\\\"id\\\":1,\\\"menu_name\\\":\\\"A\\\"}]\"}"));
        QCoro::waitFor(menus.fetchMenu());
        QCOMPARE(menus.menuList().size(), 1);
        // The code is right but the data holds an object where a list is expected, which counts as
        // a failure.
        fake.reply("GET", path,
                   testsupport::CannedReply::json("{\"response_code\":\"1\",\"data\":\"{\\\"id\\\":1}\"}"));
        QCoro::waitFor(menus.fetchMenu());
        fake.reply("GET", path, testsupport::CannedReply::json("oops", 500));
        QCoro::waitFor(menus.fetchMenu());
        QCOMPARE(menus.menuList().size(), 1);
        QVERIFY(!menus.isListLoading());
        // One toast for the object in place of a list and one for the status 500. The fetch that
        // worked adds none.
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList(2, l10n::tr("something_went_wrong_please_try_again")));
    }

    // The whole way: a lunch menu with its own hours and prices, made,
    // switched on for the counter and then downloaded by the counter.
    void aLunchMenuReachesTheCounterAtItsPrices()
    {
        QCoro::waitFor(m_menus->fetchMenu());
        m_menus->clearAllData();
        m_menus->setIsEdit(false);
        m_menus->setMenuName(QStringLiteral("Weekday Lunch"));
        // The arguments are day, start, end and availability, and nullopt leaves a field alone.
        // That is why the start set here is still there after the next call sets the end. Day 0 is
        // Monday.
        m_menus->updateDaySelection(0, QStringLiteral("11:30 AM"), std::nullopt, std::nullopt);
        m_menus->updateDaySelection(0, std::nullopt, QStringLiteral("03:00 PM"), std::nullopt);
        // Copies Monday's hours to the other days, so Sunday can be closed only after this; the
        // other way round its setting would be overwritten.
        m_menus->applyToAll();
        m_menus->updateDaySelection(6, std::nullopt, std::nullopt, QString::fromLatin1(kClosed));
        QCOMPARE(m_menus->timePageProblem(), std::nullopt);
        QCoro::waitFor(m_menus->fetchMenuData());

        const AdditionalMenuCategoryModel *pizzas = categoryNamed(m_menus->shownCategories(), QStringLiteral("Pizzas"));
        QVERIFY(pizzas);
        m_menus->toggleItem(101, pizzas->categoryId, pizzas->items);   // Margherita, one price
        m_menus->setPrice(101, QStringLiteral("7.25"));
        m_menus->toggleItem(103, pizzas->categoryId, pizzas->items);         // Pepperoni, in sizes
        m_menus->toggleSize(103, 1031, pizzas->categoryId, pizzas->items);   // leaves Small out
        m_menus->setPrice(103, 1032, QStringLiteral("10"));
        // The category was never ticked itself: choosing items in it is enough.
        QVERIFY(m_menus->isCategoryChosen(pizzas->categoryId));

        QCOMPARE(QCoro::waitFor(m_menus->saveMenu()), MenuSaveResult::Saved);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success), QStringList{"Menu Added Successfully"});
        QCoro::waitFor(m_menus->fetchMenu());
        const AdditionalMenuListItemModel *made = menuNamed(m_menus->menuList(), QStringLiteral("Weekday Lunch"));
        QVERIFY(made);
        // saveMenu() does more than create the menu: it also switches it on, both for the counter
        // and online.
        QCOMPARE(made->forPos, 1);
        QCOMPARE(made->forOnline, 1);

        // The counter's own download offers it, with this menu's prices only.
        menu::MenuRepository counter(*m_client, nullptr);
        const QList<menu::MenuModel> offered = QCoro::waitFor(counter.getAdditionalMenus());
        const menu::MenuModel *lunch = nullptr;
        for (const menu::MenuModel &m : offered)
            if (m.menuName == QStringLiteral("Weekday Lunch"))
                lunch = &m;
        QVERIFY(lunch);
        QCOMPARE(lunch->categoryList->size(), 1);
        const QList<menu::MenuItemModel> items = *lunch->categoryList->front().itemListWidget;
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].itemName, QStringLiteral("Margherita"));
        QCOMPARE(items[0].price, 7.25);
        // The third pizza is the Pepperoni, and it reaches the counter with one size fewer than
        // the full menu has.
        QCOMPARE(items[1].sizeListWidget->size(), pizzas->items[2].sizes.size() - 1);
        // Small was left out, so Medium moves to the front with the price given for size 1032.
        QCOMPARE(items[1].sizeListWidget->front().sizeName, QStringLiteral("Medium"));
        QCOMPARE(items[1].sizeListWidget->front().price, 10.0);

        // Editing it brings back its hours, name and prices.
        AdditionalMenuProvider editor(*m_repository);
        editor.clearAllData();
        editor.setMenuId(QString::number(made->id));
        editor.setIsEdit(true);
        QCoro::waitFor(editor.getMenuTimeById(QString::number(made->id)));
        QCoro::waitFor(editor.getMenuNameById(QString::number(made->id)));
        QCOMPARE(editor.menuName(), QStringLiteral("Weekday Lunch"));
        // Wednesday was never set by itself; it has its hours from applyToAll().
        QCOMPARE(editor.dayRows()[2].startTime, QStringLiteral("11:30 AM"));
        // Entered as "03:00 PM", the time comes back without the leading zero.
        QCOMPARE(editor.dayRows()[2].endTime, QStringLiteral("3:00 PM"));
        QCOMPARE(editor.dayRows()[6].availability, QString::fromLatin1(kClosed));
        QCoro::waitFor(editor.getMenuDataById(QString::number(made->id)));
        QVERIFY(editor.isItemChosen(101));
        QVERIFY(!editor.isSizeChosen(103, 1031));
        QCOMPARE(editor.itemPrice(101), QStringLiteral("7.25"));

        // Switching it off for the counter takes it off the counter's list.
        QVERIFY(QCoro::waitFor(m_menus->updateMenuStatus(made->id, QStringLiteral("pos"), 0)));
        for (const menu::MenuModel &m : QCoro::waitFor(counter.getAdditionalMenus()))
            QVERIFY(m.menuName != QStringLiteral("Weekday Lunch"));
    }

    // A menu made whose switching on failed: told apart, and the next Save
    // changes that menu instead of making a second one.
    void aMenuMadeButNotSwitchedOnIsEditedNext()
    {
        QCoro::waitFor(m_menus->fetchMenu());
        // Kept to show at the end that exactly one menu was added, though two saves were made.
        const qsizetype before = m_menus->menuList().size();
        m_menus->clearAllData();
        m_menus->setIsEdit(false);
        m_menus->setMenuName(QStringLiteral("Empty Brunch"));
        QCoro::waitFor(m_menus->fetchMenuData());
        // A category ticked without its items: the stand-in will not switch an empty menu on.
        const AdditionalMenuCategoryModel *pizzas = categoryNamed(m_menus->shownCategories(), QStringLiteral("Pizzas"));
        QVERIFY(pizzas);
        m_menus->toggleCategory(pizzas->categoryId, {});
        QCOMPARE(QCoro::waitFor(m_menus->saveMenu()), MenuSaveResult::SavedNotSwitchedOn);
        QVERIFY(testsupport::toastTexts(CustomToast::Kind::Success).isEmpty());
        const QStringList failures = testsupport::toastTexts(CustomToast::Kind::Failure);
        QCOMPARE(failures.size(), 1);
        // The menu does exist by now, so the message must not say that making it failed.
        QVERIFY(failures.front() != QStringLiteral("Failed To Add Menu"));
        // The provider has moved to editing with the new menu's id, which is what makes the next
        // Save change that menu.
        QVERIFY(m_menus->isEdit());
        QVERIFY(m_menus->menuId());

        // With an item in it the menu is no longer empty, so this time it can be switched on.
        m_menus->toggleItem(101, pizzas->categoryId, pizzas->items);
        QCOMPARE(QCoro::waitFor(m_menus->updateMenu()), MenuSaveResult::Saved);
        QCoro::waitFor(m_menus->fetchMenu());
        // A second menu made by mistake would give before + 2.
        QCOMPARE(m_menus->menuList().size(), before + 1);
        QCOMPARE(m_menus->menuList().last().id, m_menus->menuId()->toInt());
    }

    void refusesPricesThatAreNoAmount_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("negative") << "-2" << false;
        // An empty price is refused, while the zero further down is accepted: an item may be free,
        // but its price has to be given.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("whole") << "8" << true;
        QTest::newRow("decimal") << "8.50" << true;
        QTest::newRow("zero") << "0" << true;
    }

    void refusesPricesThatAreNoAmount()
    {
        QFETCH(QString, price);
        QFETCH(bool, accepted);
        m_menus->setMenuName(QStringLiteral("Price Check"));
        QCoro::waitFor(m_menus->fetchMenuData());
        const AdditionalMenuCategoryModel *pizzas = categoryNamed(m_menus->shownCategories(), QStringLiteral("Pizzas"));
        QVERIFY(pizzas);
        m_menus->toggleItem(101, pizzas->categoryId, pizzas->items);
        m_menus->setPrice(101, price);
        // The accepted rows end after this check; they are not saved.
        QCOMPARE(!m_menus->priceProblem().has_value(), accepted);
        if (accepted)
            return;
        QCOMPARE(QCoro::waitFor(m_menus->saveMenu()), MenuSaveResult::Refused);
        // The toast carries the same text that priceProblem() returns.
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{*m_menus->priceProblem()});
        QCOMPARE(m_menus->itemPrice(101), price);   // the input stays
        // Fetched again to show that the refused menu did not reach the back end.
        QCoro::waitFor(m_menus->fetchMenu());
        QVERIFY(!menuNamed(m_menus->menuList(), QStringLiteral("Price Check")));
    }

    void checksTheTimePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("problem");
        // A name of spaces alone counts as missing.
        QTest::newRow("blank name") << "   "
                                    << ""
                                    << "" << l10n::tr("please_fill_all_required_fields");
        // A start without an end is refused, and the message names the day: the times are entered
        // in row 2, which is Wednesday.
        QTest::newRow("start only") << "Tea"
                                    << "09:00 AM"
                                    << ""
                                    << "Please select both Start time and End time for Wednesday";
        QTest::newRow("ends before it starts") << "Tea"
                                               << "05:00 PM"
                                               << "09:00 AM"
                                               << "End time must be after start time for Wednesday";
        // The end has to be later than the start, so equal times are refused as well.
        QTest::newRow("ends as it starts") << "Tea"
                                           << "05:00 PM"
                                           << "05:00 PM"
                                           << "End time must be after start time for Wednesday";
        // Outer spaces and case are ignored when names are compared, so this matches a menu in the
        // seed.
        QTest::newRow("seeded name in other case") << " lunch menu "
                                                   << ""
                                                   << "" << l10n::tr("this_menu_name_is_already_added");
        QTest::newRow("fine") << "Tea"
                              << "03:00 PM"
                              << "05:30 PM"
                              << "";
    }

    void checksTheTimePage()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, problem);
        // Brings in the seeded menus, so that the name of one of them can be recognised as taken.
        QCoro::waitFor(m_menus->fetchMenu());
        m_menus->setMenuName(name);
        // An empty cell leaves the day as it was, which is not the same as entering an empty time.
        if (!start.isEmpty())
            m_menus->updateDaySelection(2, start, std::nullopt, std::nullopt);
        if (!end.isEmpty())
            m_menus->updateDaySelection(2, std::nullopt, end, std::nullopt);
        // No problem is written as an empty text in the table, so the missing value is turned into
        // one here.
        QCOMPARE(m_menus->timePageProblem().value_or(QString()), problem);
    }

    // The default menu's counter switch shows what the server took.
    void theDefaultCounterSwitchGoesBackWhenRefused()
    {
        // True stands for a default menu that is on at the counter: it turns false once the switch
        // is set to 0.
        QVERIFY(m_menus->shouldDisableDefault());
        QVERIFY(QCoro::waitFor(m_menus->updateMenuStatus(0, QStringLiteral("pos"), 0)));
        QVERIFY(!m_menus->shouldDisableDefault());
        // The fallback of -1 keeps a missing field from passing for a switch that is off.
        QCOMPARE(m_stub->seed()["default_menu"].value("for_pos", -1), 0);
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("9999")));   // a shop the server refuses
        QVERIFY(!QCoro::waitFor(m_menus->updateMenuStatus(0, QStringLiteral("pos"), 1)));
        // The preferences are shared by the whole run, so the later tests need the right shop
        // again.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        // The refused call tried to switch the menu on, so the switch must still be off, as the
        // server has it.
        QVERIFY(!m_menus->shouldDisableDefault());
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("something_went_wrong_please_try_again")});
    }

    void sendsTheDayRowsAsTheBackEndReadsThem()
    {
        m_menus->updateDaySelection(0, QStringLiteral("09:00 AM"), QStringLiteral("05:30 PM"), std::nullopt);
        m_menus->updateDaySelection(1, std::nullopt, std::nullopt, QString::fromLatin1(kClosed));
        // Only builds the body; nothing is sent.
        const Json body = m_menus->buildMenuBody();
        // A new menu has no id yet: it is an empty text here but the number 0 in the day rows.
        QCOMPARE(body["id"], "");
        const Json &monday = body["timingList"][0];
        QCOMPARE(monday["days_name"], "Mon");
        QCOMPARE(monday["open_time"], "09:00 AM");
        // The flags are the numbers 0 and 1, not booleans. A day with hours is neither closed nor
        // open all day.
        QCOMPARE(monday["close_day"], 0);
        QCOMPARE(monday["is_24hours"], 0);
        QCOMPARE(monday["menu_id"], 0);
        const Json &tuesday = body["timingList"][1];
        // A closed day carries no opening time, just its flag.
        QCOMPARE(tuesday["open_time"], "");
        QCOMPARE(tuesday["close_day"], 1);
        // Wednesday was not touched, and a day left alone counts as open for 24 hours.
        QCOMPARE(body["timingList"][2]["is_24hours"], 1);
    }

    void deletesAMenu()
    {
        QCoro::waitFor(m_menus->fetchMenu());
        QVERIFY(menuNamed(m_menus->menuList(), QStringLiteral("Web Only")));
        QVERIFY(QCoro::waitFor(m_menus->deleteAdditionalMenu(QStringLiteral("8"))));
        // The menu is gone from the provider's list without the test fetching it again.
        QVERIFY(!menuNamed(m_menus->menuList(), QStringLiteral("Web Only")));
        // The id no longer exists, so the second deletion fails. The busy flag must be cleared
        // after a failure too.
        QVERIFY(!QCoro::waitFor(m_menus->deleteAdditionalMenu(QStringLiteral("8"))));
        QVERIFY(!m_menus->isDeleting());
    }

private:
    QWidget m_window;
    // Removed with the test object, so the preferences file lasts for the whole run.
    QTemporaryDir m_dir;
    std::unique_ptr<BackendStub> m_stub;
    // Set by start() in init(), then used to point the client at that server.
    quint16 m_port = 0;
    // The client, repository and provider are declared in the order they depend on each other, so
    // destruction, which runs backwards, also ends the provider first.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<AdditionalMenuRepository> m_repository;
    std::unique_ptr<AdditionalMenuProvider> m_menus;
};

TABLORIX_GUARDED_TEST_MAIN(TestAdditionalMenu)
#include "tst_additional_menu.moc"
