// The five list tabs of the menu administration against a fake back end
// whose list route first answers 500: the tab shows the failure with a
// Retry button in place of the list, never its "none found" text, and
// offers nothing that acts on the list; Retry loads again and shows the
// rows.
#include "admin_module/manage_menu/categories/repository/manage_category_repository.h"
#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/categories/tab/categories_tab.h"
#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/choices/view/manage_choice_screen.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/extras/view/manage_extra_screen.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "admin_module/manage_menu/items/view/manage_item_screen.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/master_list_screen.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"
#include "admin_module/manage_menu/variants/view/manage_variant_screen.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Runs one scenario over five different screens by hiding their differences behind a struct of
// callbacks. Each data row names a tab, its list route, the reply that holds one entry, and the
// texts to expect or to miss. openTab() builds the real repository, state holder and screen on the
// fixture's client, and the test then reads the screen only through the callbacks. The fixture
// makes a new server, client and menu sync before each row and takes them down from the screen
// inwards, because each layer refers to the one below it.
enum class Tab { Items, Categories, Variants, Choices, Extras };

// One tab on the fake back end, with what the test reads of it.
struct TabUnderTest {
    // The void pointer lets one field hold a different set of objects for each tab; shared_ptr
    // remembers how to delete what it was made from. The screens are built on references into
    // these objects, so this must outlive `screen`.
    std::shared_ptr<void> keep;   // the repository and state holder behind the tab
    QWidget *screen = nullptr;
    std::function<QString()> failureText;
    std::function<managemenu::ManageMenuButton *()> retry;
    std::function<bool()> loading;
    std::function<QStringList()> rows;
    // The search field comes first, then the add button. The test relies on that order when it
    // checks acting.first() after the retry.
    QList<QWidget *> acting;   // what acts on the list
};

// The member pointer picks the name field, so one helper serves items, variants and choices
// although their name fields differ.
template<typename Model>
QStringList namesOf(const QList<Model> &list, QString Model::*name)
{
    QStringList names;
    for (const Model &entry : list)
        names << entry.*name;
    return names;
}

// Fills what four of the five tabs can answer alike. It is a template because it needs only the
// methods named here, not a common base type. The callbacks capture the bare screen pointer, so
// they must not be called once the screen is deleted; `rows` stays for the caller to set.
template<typename Screen>
void readMasterList(TabUnderTest &tab, Screen *screen)
{
    tab.screen = screen;
    tab.failureText = [screen] { return screen->failureText(); };
    tab.retry = [screen] { return screen->retryButton(); };
    tab.loading = [screen] { return screen->isLoaderShown(); };
    tab.acting = {screen->searchField(), screen->addButton()};
}

// Builds the screen as a child of `parent` and returns it with its callbacks. `client` and `sync`
// are taken by reference down the whole chain, so both must outlive the returned tab. The local
// shared pointers end with the function, which is why each case stores them in `keep`.
TabUnderTest openTab(Tab which, ApiClient &client, menusync::MenuSyncProvider &sync, QWidget *parent)
{
    TabUnderTest tab;
    switch (which) {
    case Tab::Items: {
        auto repository = std::make_shared<manageitem::ManageItemRepository>(client);
        auto controller = std::make_shared<manageitem::ManageItemController>(*repository, sync);
        auto *screen = new manageitem::ManageItemScreen(*controller, nullptr, parent);
        // The members of a pair are destroyed in reverse order, so the controller goes before the
        // repository it refers to.
        tab.keep = std::make_shared<std::pair<decltype(repository), decltype(controller)>>(repository, controller);
        readMasterList(tab, screen);
        tab.rows = [screen] { return namesOf(screen->shownItems(), &manageitem::ManageItemModel::itemName); };
        break;
    }
    case Tab::Categories: {
        auto repository = std::make_shared<managecategory::ManageCategoryRepository>(client);
        // This provider takes a notice repository of its own beside the menu sync, so the tab gets
        // a separate counting one that lives in `keep`.
        auto notices = std::make_shared<menutest::CountingNotices>(client);
        auto state = std::make_shared<managecategory::ManageCategoryProvider>(*repository, sync, *notices);
        auto *screen = new managecategory::CategoriesTab(*state, parent);
        tab.keep = std::make_shared<std::tuple<decltype(repository), decltype(notices), decltype(state)>>(
            repository, notices, state);
        tab.screen = screen;
        tab.failureText = [screen] { return screen->failureText(); };
        tab.retry = [screen] { return screen->retryButton(); };
        // Loading is asked of the provider here, not of the tab. The lambda captures the shared
        // pointer and so holds the provider as well.
        tab.loading = [state] { return state->isLoading(); };
        tab.rows = [screen] {
            QStringList names;
            // Rows are read from the labels themselves. findChildren() also returns hidden labels,
            // so those that would not show inside the tab are left out.
            for (QLabel *name : screen->findChildren<QLabel *>(QStringLiteral("categoryName")))
                if (name->isVisibleTo(screen))
                    names << name->text();
            return names;
        };
        tab.acting = {screen->searchField(), screen->addButton()};
        break;
    }
    case Tab::Variants: {
        auto repository = std::make_shared<managevariant::ManageVariantRepository>(client);
        auto provider = std::make_shared<managevariant::ManageVariantProvider>(*repository, sync);
        auto *screen = new managevariant::ManageVariantScreen(*provider, parent);
        tab.keep = std::make_shared<std::pair<decltype(repository), decltype(provider)>>(repository, provider);
        readMasterList(tab, screen);
        tab.rows = [screen] { return namesOf(screen->shownVariants(), &managevariant::ManageVariantModel::sizeName); };
        break;
    }
    case Tab::Choices: {
        auto repository = std::make_shared<managechoice::ManageChoiceRepository>(client);
        auto controller = std::make_shared<managechoice::ManageChoiceController>(*repository, sync);
        auto *screen = new managechoice::ManageChoiceScreen(*controller, parent);
        tab.keep = std::make_shared<std::pair<decltype(repository), decltype(controller)>>(repository, controller);
        readMasterList(tab, screen);
        tab.rows = [screen] { return namesOf(screen->shownChoices(), &managechoice::ManageChoiceModel::choiceName); };
        break;
    }
    case Tab::Extras: {
        auto repository = std::make_shared<manageextra::ManageExtraRepository>(client);
        // The screen takes over the controller, so only the repository has to be kept, and it is
        // released after the screen is deleted.
        auto *screen = new manageextra::ManageExtraScreen(
            std::make_unique<manageextra::ManageExtraController>(*repository, sync), parent);
        tab.keep = repository;
        readMasterList(tab, screen);
        tab.rows = [screen] {
            QStringList names;
            // Looks for the one name that the extras row of the data table sends. The literal must
            // match that row: with another name the list would stay empty and the wait after Retry
            // would time out.
            for (QLabel *label : screen->findChildren<QLabel *>())
                if (label->isVisibleTo(screen) && label->text() == QLatin1String("Dips"))
                    names << label->text();
            return names;
        };
        break;
    }
    }
    return tab;
}

// Every text a label of `screen` shows.
QStringList shownTexts(QWidget *screen)
{
    QStringList texts;
    // isVisibleTo() tells whether the label would show if `screen` did, so a label on a hidden
    // page inside the screen does not count.
    for (QLabel *label : screen->findChildren<QLabel *>())
        if (label->isVisibleTo(screen) && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

}   // namespace

// Lets QTest store a Tab in a data column and fetch it again. The macro specialises a Qt template,
// so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Tab)

class TestMenuListFailures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void init();
    void cleanup();

    void failedLoadShowsItsFailureAndRetryLoadsAgain_data();
    void failedLoadShowsItsFailureAndRetryLoadsAgain();

private:
    // Members are destroyed from the last to the first, so the window and the folder of the
    // preferences go after everything that was built on them.
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<menutest::CountingNotices> m_notices;
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
    TabUnderTest m_tab;
};

void TestMenuListFailures::initTestCase()
{
    // A failed check here makes QTest skip the test rows, so they never run without looks,
    // preferences or window.
    QVERIFY(menutest::loadLooks());
    QVERIFY(menutest::openPrefs(m_dir, QStringLiteral("1001")));
    QVERIFY(menutest::showWindow(m_window));
}

void TestMenuListFailures::init()
{
    // The set-up goes from the server up: the client needs the server's address, the notices need
    // the client, and the sync needs the notices.
    CustomToast::closeAll();
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->start());
    m_client = menutest::clientOn(m_server->baseUrl());
    m_notices = std::make_unique<menutest::CountingNotices>(*m_client);
    m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
}

void TestMenuListFailures::cleanup()
{
    // The screen goes first, while the objects it refers to are still held by `keep`. If a row
    // fails before openTab(), the pointer is null and the delete does nothing.
    delete m_tab.screen;
    // Drops the callbacks that captured the deleted screen and releases the repository and state
    // holder while the client still exists.
    m_tab = {};
    m_sync.reset();
    m_notices.reset();
    m_client.reset();
    m_server.reset();
}

void TestMenuListFailures::failedLoadShowsItsFailureAndRetryLoadsAgain_data()
{
    QTest::addColumn<Tab>("tab");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("listed");
    QTest::addColumn<QString>("failureKey");
    // An empty list may be announced with more than one text, so this column is a list and the
    // test looks for each of them.
    QTest::addColumn<QStringList>("noneKeys");   // the texts of an empty list
    QTest::addColumn<QString>("row");

    QTest::newRow("items") << Tab::Items << "/api/MenuMaster/GetItemDetailsByShopIdMasterWithSoldOUtNew"
                           << QByteArray(R"({"data":[{"item_list":[{"item_id":11,"item_name":"Margherita",
                                  "cate_id":1,"cate_name":"Pizzas","status":1}]}]})")
                           << "managemenu_failed_to_get_items"
                           << QStringList{"menu_screen_no_item_found", "menu_screen_add_your_menu_in_seconds"}
                           << "Margherita";
    // Categories lie directly in `data`, while items, choices and extras are nested one list
    // deeper. Each reply follows the shape its own route is read in.
    QTest::newRow("categories") << Tab::Categories << "/api/MenuMaster/GetCategoryShopWiseSubcategories"
                                << QByteArray(R"({"data":[{"id":1,"cate_name":"Pizzas","status":1}]})")
                                << "managemenu_failed_to_get_categories"
                                << QStringList{"managemenu_no_categories_found", "managemenu_no_category_added"}
                                << "Pizzas";
    QTest::newRow("variants") << Tab::Variants << "/api/MenuMaster/GetVariantList"
                              << QByteArray(R"({"data":[{"size_id":4,"size_name":"Large","status":1}]})")
                              << "managemenu_failed_to_get_variants" << QStringList{"managemenu_no_variants_found"}
                              << "Large";
    QTest::newRow("choices") << Tab::Choices << "/api/BulkEdit/GetChoicesWithOptionWithSoldOut"
                             << QByteArray(R"({"data":[{"choices_list":[{"choice_id":3,"choice_name":"Spice",
                                    "is_active":1,"choice_options_list":[]}]}]})")
                             << "managemenu_failed_to_get_choices" << QStringList{"managemenu_no_choices_found"}
                             << "Spice";
    // "Dips" is also the text that openTab() filters the labels of this tab by.
    QTest::newRow("extras") << Tab::Extras << "/api/BulkEdit/GetExtraWithOptionWithSoldOut"
                            << QByteArray(R"({"data":[{"extraCategoryList":[{"custom_cat_id":15,
                                   "custom_cat_name":"Dips","status":1,"extraCategoryOptionList":[]}]}]})")
                            << "managemenu_failed_to_get_extras"
                            << QStringList{"managemenu_no_extra_categories_found", "managemenu_add_a_category_first"}
                            << "Dips";
}

void TestMenuListFailures::failedLoadShowsItsFailureAndRetryLoadsAgain()
{
    QFETCH(Tab, tab);
    QFETCH(QString, path);
    QFETCH(QByteArray, listed);
    QFETCH(QString, failureKey);
    QFETCH(QStringList, noneKeys);
    QFETCH(QString, row);

    // The first reply pairs status 500 with a well-formed empty list. A tab that looked at the
    // body alone would take it for "none found", which is the mistake this test is there to catch.
    m_server->replySequence("GET", path,
                            {CannedReply::json(R"({"success":false,"data":[]})", 500), CannedReply::json(listed)});
    m_tab = openTab(tab, *m_client, *m_sync, &m_window);
    // A child added to a window that is already shown stays hidden until show(), and no layout
    // sizes it here.
    m_tab.screen->resize(m_window.size());
    m_tab.screen->show();

    // The failure in place of the list, with Retry; nothing to act on.
    const QString failure = l10n::tr(failureKey);
    // If the key had no translation, the comparisons below could pass on the bare key.
    QVERIFY(failure != failureKey);
    // The load runs on the event loop; this spins it until the text appears or 15 seconds have
    // passed.
    QTRY_COMPARE_WITH_TIMEOUT(m_tab.failureText(), failure, 15000);
    QVERIFY(!m_tab.loading());
    QVERIFY(m_tab.retry()->isVisibleTo(m_tab.screen));
    QVERIFY(m_tab.rows().isEmpty());
    const QStringList shown = shownTexts(m_tab.screen);
    // failureText() is only what the screen reports; this checks that a visible label really
    // carries it.
    QVERIFY2(shown.contains(failure), qPrintable(shown.join(QLatin1Char('|'))));
    for (const QString &key : std::as_const(noneKeys))
        QVERIFY2(!shown.contains(l10n::tr(key)), qPrintable(key));
    for (QWidget *control : std::as_const(m_tab.acting))
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    // One request so far: the tab must not try again by itself.
    QCOMPARE(m_server->requestsTo(path).size(), 1);

    // Retry asks again and shows the rows.
    m_tab.retry()->click();
    // The whole list is compared, so a missing row fails and so does a doubled one.
    QTRY_COMPARE_WITH_TIMEOUT(m_tab.rows(), QStringList{row}, 15000);
    QCOMPARE(m_server->requestsTo(path).size(), 2);
    QCOMPARE(m_tab.failureText(), QString());
    QVERIFY(!m_tab.retry()->isVisibleTo(m_tab.screen));
    // Only the search field is checked here, being the first entry.
    QVERIFY(m_tab.acting.first()->isEnabled());
    for (const QString &key : std::as_const(noneKeys))
        QVERIFY(!shownTexts(m_tab.screen).contains(l10n::tr(key)));
}

QTEST_MAIN(TestMenuListFailures)
#include "tst_menu_list_failures.moc"
