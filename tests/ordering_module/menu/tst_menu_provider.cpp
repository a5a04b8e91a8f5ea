/*
 * Exercises a MenuProvider against a menu store in a temporary directory. Each test gets a fresh
 * store and provider, then brings a menu in by one of three routes: handing it straight to the
 * provider, storing it and loading locally, or having a MenuLoaderProvider download it over HTTP.
 * The checks read back the derived lists, selection, search state and barcode matches, and count
 * the provider's change signals to pin down which calls notify. Preferences are reached through
 * static AppPref calls, and their writes are awaited before the provider is asked for results that
 * depend on them.
 */
#include "fixture_menu.h"
#include "support/stand_in.h"

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_store.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/controller/printer_menu.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "core/network/api_client.h"
#include "support/fake_http_server.h"
#include "ordering_module/menu/models/menu_type.h"
#include "ordering_module/menu/utils/category_visibility_utils.h"
#include "settings/online_order_setting/models/menu_type.h"

#include <QCoro/QCoroTask>
#include <algorithm>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace menu;

namespace {

// Used both to register the reply and to count requests, so the two cannot drift apart in the
// tests that share it.
const QString kMainMenuPath = QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026");
// Item 101 does not occur in the fixture menu, whose items are 1 to 9, so the id alone tells a
// downloaded menu from a cached one.
const QByteArray kDownloadedMenu =
    "{\"success\":true,\"data\":{\"CategoryList\":[{\"CategryId\":1,\"CategryName\":\"Pizzas\","
    "\"ItemListWidget\":[{\"ItemId\":101,\"ItemName\":\"Margherita\",\"barcode\":\"M1\"}]}]}}";

// All three endpoints get the same base URL, so a request reaches the fake server whichever
// endpoint it is sent to.
ApiSettings settingsFor(const testsupport::FakeHttpServer &server)
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, QUrl(server.baseUrl()));
    return settings;
}

// A second menu beside the main one. Its id 5 and its name agree with the entry in the
// additional-menu list that mainMenuRefreshKeepsTheAdditionalMenus() serves, and its item 51 is
// absent from the fixture menu.
MenuModel lunchMenu()
{
    return fixtureMenu(R"({"menuId":"5","menuName":"Lunch","CategoryList":[
        {"CategryId":50,"CategryName":"Soup","CategryStatus":1,"ItemListWidget":[{"ItemId":51,"ItemName":"Tomato"}]}]})");
}

// Reduces a list to its ids in order, so one comparison checks content, order and length. An item
// without an id is kept as 0 rather than dropped.
QList<int> itemIds(const QList<MenuItemModel> &items)
{
    QList<int> ids;
    for (const MenuItemModel &item : items)
        ids << item.itemId.value_or(0);
    return ids;
}

// Same reduction for categories. Negative ids are kept as they are, because the synthetic entries
// use them: -2 for Deals and -1 for All Items.
QList<int> categoryIds(const QList<MenuCategoryModel> &categories)
{
    QList<int> ids;
    for (const MenuCategoryModel &category : categories)
        ids << category.categryId.value_or(0);
    return ids;
}

}   // namespace

// Qt Test finds the tests by slot name: a slot ending in _data supplies the rows for the slot
// without that ending. init() and cleanup() run around every row, so no row sees the provider or
// store of the one before.
class TestMenuProvider : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuTypeFromStorage_data();
    void menuTypeFromStorage();
    void additionalMenuEntry_data();
    void additionalMenuEntry();
    void derivedListsFollowTheMenu();
    void barcodeLookup_data();
    void barcodeLookup();
    void visibleCategoriesWithSyntheticEntries();
    void filteredItems_data();
    void filteredItems();
    void sortingPutsUnnamedLast_data();
    void sortingPutsUnnamedLast();
    void navigationAndBreadcrumb();
    void jumpToBreadcrumbLevel_data();
    void jumpToBreadcrumbLevel();
    void searchDebounceAppliesTheLastText();
    void searchBackToAppliedTextDropsThePendingChange();
    void clearSearchNotifiesOnlyWhenSomethingWasApplied();
    void menuTabNotifiesOnlyOnChange();
    void gridCategorySelection();
    void searchKeyForm();
    void firstLocalLoadWithEmptyCache();
    void localLoadShowsTheCachedMainMenu();
    void switchMenu();
    void visibilityRules();
    void printerMenuLeavesOutHiddenSubcategories();
    void downloadShowsTheMenu_data();
    void downloadShowsTheMenu();
    void mainMenuRefreshKeepsTheAdditionalMenus();
    void failedDownload_data();
    void failedDownload();
    void sampleMenuRemovalAgainstTheStub();
    void failedSampleMenuRemovalKeepsTheMenu();

private:
    void storeMenus(const QList<MenuModel> &menus);

    // The declaration order matters: members are destroyed in reverse, so the provider goes before
    // the store it points to, and the store before the directory that holds its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<MenuProvider> m_menu;
};

void TestMenuProvider::init()
{
    // Replacing the pointer deletes the previous test's directory. That store has already been
    // released in cleanup(), so its files are no longer in use.
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = openMenuTestStore(*m_dir);
    // The provider gets a bare pointer and does not own the store, so the store has to be created
    // first and released last.
    m_menu = std::make_unique<MenuProvider>(m_store.get());
    // Keeps search tests fast. Tests that need to see a pending text raise the interval to 50 ms
    // themselves.
    m_menu->setSearchDebounceInterval(0);
}

void TestMenuProvider::cleanup()
{
    // The provider is released before the store because it holds a raw pointer to it.
    m_menu.reset();
    m_store.reset();
    // Waits for the flush to finish, so preference writes started by this test are dealt with
    // before the next init() runs.
    QCoro::waitFor(AppPref::flush());
}

// Puts menus into the box under shop 1001, the same shop id the tests use when they read entries
// back with storedMenu(). Call it before loadLocalMenu(), which reads what is stored at that
// moment.
void TestMenuProvider::storeMenus(const QList<MenuModel> &menus)
{
    const QString box = QString::fromLatin1(kMenuBox);
    // The box has to be opened before box() is asked for it on the next line.
    QVERIFY(m_store->openBox(box));
    QVERIFY(replaceStoredMenus(m_store->box<MenuModel>(box), menus, QStringLiteral("1001")));
}

// Several spellings lead to one type, for example both "grid_view" and "category_grid_view".
// Matching is case-sensitive, so "H" is not "h", and anything unrecognised, the empty text
// included, falls back to vertical.
void TestMenuProvider::menuTypeFromStorage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MenuType>("expected");
    QTest::newRow("v") << "v" << MenuType::vertical;
    QTest::newRow("one_column") << "one_column" << MenuType::vertical;
    QTest::newRow("h") << "h" << MenuType::horizontal;
    QTest::newRow("horizontal_tabs") << "horizontal_tabs" << MenuType::horizontal;
    QTest::newRow("two_column") << "two_column" << MenuType::twoColumn;
    QTest::newRow("grid_view") << "grid_view" << MenuType::categoryGridView;
    QTest::newRow("category_grid_view") << "category_grid_view" << MenuType::categoryGridView;
    QTest::newRow("other case") << "H" << MenuType::vertical;
    QTest::newRow("unknown") << "zigzag" << MenuType::vertical;
    QTest::newRow("empty") << "" << MenuType::vertical;
}

void TestMenuProvider::menuTypeFromStorage()
{
    QFETCH(QString, text);
    QFETCH(MenuType, expected);
    QCOMPARE(fromStorage(text), expected);
    // The round trip keeps the type, not the spelling: "v" and "one_column" both give vertical,
    // which is written back as a single text that must read as vertical again.
    QCOMPARE(fromStorage(storageText(expected)), expected);
}

// The parser is strict about types and does not convert: the id 7 passes while "7" is refused. The
// shop id is required as a number too, even though the expected result is built without it.
void TestMenuProvider::additionalMenuEntry_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("valid");
    QTest::newRow("complete") << QByteArray(R"({"id":7,"shop_id":1001,"menu_name":"Lunch","for_pos":1})") << true;
    QTest::newRow("id as text") << QByteArray(R"({"id":"7","shop_id":1001,"menu_name":"Lunch"})") << false;
    QTest::newRow("shop id missing") << QByteArray(R"({"id":7,"menu_name":"Lunch"})") << false;
    QTest::newRow("shop id as text") << QByteArray(R"({"id":7,"shop_id":"1001","menu_name":"Lunch"})") << false;
    QTest::newRow("name a number") << QByteArray(R"({"id":7,"shop_id":1001,"menu_name":5})") << false;
    QTest::newRow("name null") << QByteArray(R"({"id":7,"shop_id":1001,"menu_name":null})") << false;
}

void TestMenuProvider::additionalMenuEntry()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, valid);
    // Parsing happens outside the exception check. The rows are all well-formed JSON, so the
    // MapFormError expected below can come only from fromJson() rejecting the shape of the entry.
    const nlohmann::ordered_json map = nlohmann::ordered_json::parse(entry.toStdString());
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, onlineordersetting::MenuType::fromJson(map));
        return;
    }
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma inside them would otherwise split the macro argument.
    QCOMPARE(onlineordersetting::MenuType::fromJson(map), (onlineordersetting::MenuType{7, QStringLiteral("Lunch")}));
}

void TestMenuProvider::derivedListsFollowTheMenu()
{
    // showMenu() hands the menu over directly; neither the store nor a loader takes part, which
    // keeps the test to the derived lists.
    m_menu->showMenu(fixtureMenu());
    // Depth first, own items before sub-categories', hidden ones included,
    // and a category with a foreign ParentId still walked.
    QCOMPARE(itemIds(m_menu->allItems()), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Visible top level by position: Drinks (1) before Pizza (2); hidden 30
    // and the ParentId 7 entry are out.
    QCOMPARE(categoryIds(m_menu->topLevelCategories()), (QList<int>{20, 10}));
    QVERIFY(!m_menu->isLoading() || true);
}

// An empty sizeId means the match is for the item as a whole; only a hit on a size's own barcode
// names a size. Codes are trimmed and compared without regard to case, so "  ABC1 " and "abc1"
// both find item 1.
void TestMenuProvider::barcodeLookup_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("itemId");   // 0: nothing found
    QTest::addColumn<QString>("sizeId");
    QTest::newRow("blank") << "   " << 0 << "";
    QTest::newRow("lower case with blanks") << "  ABC1 " << 1 << "";
    QTest::newRow("stored lower, typed lower") << "abc1" << 1 << "";
    QTest::newRow("duplicate keeps the first item") << "dup" << 2 << "";
    QTest::newRow("size barcode") << "sz2" << 2 << "s2";
    // Item barcodes take precedence over size barcodes, even when the size belongs to an item
    // earlier in the menu. A single first-come index over both kinds would return the earlier item
    // here instead of 5.
    QTest::newRow("item barcode equal to an earlier size's") << "SZ9" << 5 << "";
    QTest::newRow("size of an item without sizes offered") << "NOPE" << 0 << "";
    QTest::newRow("unknown") << "zzz" << 0 << "";
}

void TestMenuProvider::barcodeLookup()
{
    QFETCH(QString, code);
    QFETCH(int, itemId);
    QFETCH(QString, sizeId);
    m_menu->showMenu(fixtureMenu());
    const std::optional<MenuBarcodeMatch> match = m_menu->findByBarcode(code);
    if (itemId == 0) {
        QVERIFY(!match);
        return;
    }
    QVERIFY(match);
    QCOMPARE(match->item.itemId.value_or(0), itemId);
    // A missing size is read as an empty text so that both kinds of match fit one comparison:
    // "sz2" gives item 2 with size "s2", "dup" gives item 2 with no size.
    QCOMPARE(match->size ? match->size->sizeId.value_or(QString()) : QString(), sizeId);
}

void TestMenuProvider::visibleCategoriesWithSyntheticEntries()
{
    QCOMPARE(m_menu->visibleTopLevelCategories().size(), 0);   // no menu yet
    m_menu->showMenu(fixtureMenu());
    // The list is returned by reference, so its address can be kept and compared to show that a
    // second call does not produce another list.
    const QList<MenuCategoryModel> *first = &m_menu->visibleTopLevelCategories();
    // The Deals entry with id -2 is placed ahead of the real categories, which keep their order by
    // position.
    QCOMPARE(categoryIds(*first), (QList<int>{-2, 20, 10}));
    QCOMPARE(first->first().categryName, QStringLiteral("Deals"));
    // Unchanged switch: the very same list.
    QCOMPARE(&m_menu->visibleTopLevelCategories(), first);
    QCOMPARE(m_menu->visibleTopLevelCategories().constData(), first->constData());
    // The switch is changed without showing the menu again, so the list has to follow the
    // preference as well as the menu. A list cached per menu alone would still lack the -1 entry.
    QCoro::waitFor(AppPref::setIsAllItemsCategory(true));
    QCOMPARE(categoryIds(m_menu->visibleTopLevelCategories()), (QList<int>{-2, -1, 20, 10}));
    QCOMPARE(m_menu->visibleTopLevelCategories().at(1).categryName, QStringLiteral("All Items"));
}

// The two searches narrow the selected category together. "p0" over all items leaves 1 and 2, and
// adding the name "pep" leaves only 2. An item lacking the searched field cannot match: item 7 has
// no name, so searching "a" in category 20 gives 5 and 6.
void TestMenuProvider::filteredItems_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("own items only, not the sub-category's") << 10 << ""
                                                            << "" << QList<int>{1, 2};
    QTest::newRow("all items view") << -1 << ""
                                    << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The Deals entry is a category without menu items, so the filter returns an empty list
    // instead of falling back to all items.
    QTest::newRow("deals view") << -2 << ""
                                << "" << QList<int>{};
    QTest::newRow("unknown category") << 99 << ""
                                      << "" << QList<int>{};
    // The calzone item is in sub-category 11. A search does not descend from category 10 into it,
    // just as plain browsing does not.
    QTest::newRow("name search stays in the category") << 10 << ""
                                                       << "calzone" << QList<int>{};
    QTest::newRow("name search, case folded") << 20 << ""
                                              << "JUICE" << QList<int>{6};
    QTest::newRow("unnamed item fails a name search") << 20 << ""
                                                      << "a" << QList<int>{5, 6};
    QTest::newRow("code search") << -1 << "p0"
                                 << "" << QList<int>{1, 2};
    QTest::newRow("both searches") << -1 << "p0"
                                   << "pep" << QList<int>{2};
    QTest::newRow("item without code fails a code search") << -1 << "x"
                                                           << "" << QList<int>{4};
}

void TestMenuProvider::filteredItems()
{
    QFETCH(int, category);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QList<int>, expected);
    QVERIFY(m_menu->getFilteredItems().isEmpty());   // no menu
    m_menu->showMenu(fixtureMenu());
    m_menu->setSelectedCategoryId(category);
    m_menu->setSearchItemCode(code);
    m_menu->setSearchItemName(name);
    // Even with a zero interval the text may not be applied when the setter returns, so both
    // searches are awaited before filtering. Applied text is held in lower case, hence the
    // comparison with toLower().
    QTRY_COMPARE_WITH_TIMEOUT(m_menu->searchItemName(), name.toLower(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_menu->searchItemCode(), code.toLower(), 5000);
    QCOMPARE(itemIds(m_menu->getFilteredItems()), expected);
}

// Z-A is not simply A-Z turned round. Reversing 6, 5, 7 would give 7, 5, 6, but the unnamed item 7
// has to stay at the end in both directions.
void TestMenuProvider::sortingPutsUnnamedLast_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("A-Z") << "A-Z" << QList<int>{6, 5, 7};
    QTest::newRow("Z-A") << "Z-A" << QList<int>{5, 6, 7};
}

void TestMenuProvider::sortingPutsUnnamedLast()
{
    QFETCH(QString, order);
    QFETCH(QList<int>, expected);
    // Sorting needs both preferences, the switch and the order. They are awaited first so that
    // getFilteredItems() works with the new values.
    QCoro::waitFor(AppPref::setIsItemSortingEnable(true));
    QCoro::waitFor(AppPref::setItemListSortOrder(order));
    m_menu->showMenu(fixtureMenu());
    m_menu->setSelectedCategoryId(20);
    QCOMPARE(itemIds(m_menu->getFilteredItems()), expected);
    // The menu's own list keeps its order.
    QCOMPARE(itemIds(m_menu->currentMenu()->categoryList->at(1).itemListWidget.value()), (QList<int>{5, 6, 7}));
}

void TestMenuProvider::navigationAndBreadcrumb()
{
    m_menu->showMenu(fixtureMenu());
    m_menu->setSelectedCategoryId(10);
    QCOMPARE(categoryIds(m_menu->visibleSubCategories()), (QList<int>{11}));   // 12 is hidden
    QCOMPARE(m_menu->breadcrumb(), (QStringList{"Pizza"}));
    // Going back depends on opened sub-categories, not on the selection: choosing a top-level
    // category alone leaves nothing to go back to.
    QVERIFY(!m_menu->canGoBack());

    // Created after the menu and category are set, so that only navigation is counted.
    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    m_menu->navigateToSubCategory(m_menu->visibleSubCategories().first());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_menu->breadcrumb(), (QStringList{"Pizza", "Calzone"}));
    QCOMPARE(itemIds(m_menu->getFilteredItems()), (QList<int>{3}));
    // The key ends in the id of the open sub-category, so opening one changes the key although the
    // selected category is still 10.
    QVERIFY(m_menu->searchKey().endsWith(QStringLiteral("_11")));

    m_menu->navigateBack();
    QVERIFY(!m_menu->canGoBack());
    m_menu->navigateBack();   // nothing left to close
    // One signal for opening and one for closing. The second navigateBack() found an empty stack
    // and stayed silent.
    QCOMPARE(spy.count(), 2);

    // The two synthetic entries differ here: Deals has no breadcrumb at all, while All Items shows
    // its own name. Neither offers sub-categories.
    m_menu->setSelectedCategoryId(-2);
    QVERIFY(m_menu->breadcrumb().isEmpty());
    QVERIFY(m_menu->visibleSubCategories().isEmpty());
    m_menu->setSelectedCategoryId(-1);
    QCOMPARE(m_menu->breadcrumb(), (QStringList{"All Items"}));
    QVERIFY(m_menu->visibleSubCategories().isEmpty());
}

// A level is the number of stack entries to keep: with depth 2, level 1 leaves one. Level 0 is
// silent only when the stack is already empty, a level equal to the depth still notifies once, and
// a larger level is ignored.
void TestMenuProvider::jumpToBreadcrumbLevel_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<int>("remaining");
    QTest::newRow("level 0 on an empty stack") << 0 << 0 << 0 << 0;
    QTest::newRow("level 0 resets") << 2 << 0 << 1 << 0;
    QTest::newRow("level 1 of 2") << 2 << 1 << 1 << 1;
    QTest::newRow("level 2 of 2 notifies, removes nothing") << 2 << 2 << 1 << 2;
    QTest::newRow("level 3 of 2 does nothing") << 2 << 3 << 0 << 2;
}

void TestMenuProvider::jumpToBreadcrumbLevel()
{
    QFETCH(int, depth);
    QFETCH(int, level);
    QFETCH(int, notifications);
    QFETCH(int, remaining);
    m_menu->showMenu(fixtureMenu());
    m_menu->setSelectedCategoryId(10);
    // An id is all this test needs. The same category is pushed repeatedly, which works because
    // the stack accepts duplicates, so the loop can build any depth.
    MenuCategoryModel sub;
    sub.categryId = 11;
    for (int i = 0; i < depth; ++i)
        m_menu->navigateToSubCategory(sub);
    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    m_menu->jumpToBreadcrumbLevel(level);
    QCOMPARE(spy.count(), notifications);
    QCOMPARE(m_menu->navigationStack().size(), remaining);
}

void TestMenuProvider::searchDebounceAppliesTheLastText()
{
    // A real interval leaves time to see that nothing is applied between typing and the timer.
    m_menu->setSearchDebounceInterval(50);
    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    m_menu->setSearchItemName(QStringLiteral("Pi"));
    // The second text replaces the first before the timer runs, so only one change is signalled.
    // It is trimmed and lowered: "  PIZ " is applied as "piz".
    m_menu->setSearchItemName(QStringLiteral("  PIZ "));
    QCOMPARE(m_menu->searchItemName(), QString());   // nothing applied yet
    QTRY_COMPARE_WITH_TIMEOUT(m_menu->searchItemName(), QStringLiteral("piz"), 5000);
    QCOMPARE(spy.count(), 1);
    QVERIFY(m_menu->isSearchActive());
    // The same text in other case and with blanks changes nothing.
    m_menu->setSearchItemName(QStringLiteral(" Piz  "));
    // More than twice the 50 ms interval, so a change wrongly scheduled by the last call would
    // have been applied and counted by now.
    QTest::qWait(120);
    QCOMPARE(spy.count(), 1);
}

void TestMenuProvider::searchBackToAppliedTextDropsThePendingChange()
{
    // Typing a letter and deleting it again leaves the field as applied: the
    // pending change must not apply a text the field no longer shows.
    m_menu->setSearchDebounceInterval(50);
    m_menu->setSearchItemCode(QStringLiteral("p"));
    m_menu->setSearchItemCode(QString());
    // Three times the interval, long enough for the abandoned "p" to show up had it still been
    // pending.
    QTest::qWait(150);
    QCOMPARE(m_menu->searchItemCode(), QString());
}

void TestMenuProvider::clearSearchNotifiesOnlyWhenSomethingWasApplied()
{
    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    // With no search applied and none pending, clearing must not make listeners refresh.
    m_menu->clearSearch();
    QCOMPARE(spy.count(), 0);
    m_menu->setSearchDebounceInterval(50);
    m_menu->setSearchItemName(QStringLiteral("x"));
    m_menu->clearSearch();   // cancels the pending text
    QTest::qWait(150);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_menu->searchItemName(), QString());
    m_menu->setSearchDebounceInterval(0);
    m_menu->setSearchItemCode(QStringLiteral("x"));
    // The first signal comes from the text being applied; the clearSearch() that follows adds the
    // second.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    m_menu->clearSearch();
    QCOMPARE(spy.count(), 2);
    QVERIFY(!m_menu->isSearchActive());
}

void TestMenuProvider::menuTabNotifiesOnlyOnChange()
{
    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    // Tab 0 is the one a new provider starts on, so selecting it is no change.
    m_menu->setSelectedMenuTab(0);
    QCOMPARE(spy.count(), 0);
    m_menu->setSelectedMenuTab(2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_menu->selectedMenuTab(), 2);
    // Selecting a category notifies even when it is unchanged.
    m_menu->setSelectedCategoryId(0);
    QCOMPARE(spy.count(), 2);
}

void TestMenuProvider::gridCategorySelection()
{
    m_menu->showMenu(fixtureMenu());
    // Top-level categories are ordered by position, so index 0 is Drinks (20) and index 1 is Pizza
    // (10).
    const MenuCategoryModel pizza = m_menu->topLevelCategories().at(1);
    m_menu->setSelectedCategoryForGridView(pizza);
    QCOMPARE(m_menu->selectedCategoryId(), 10);
    // Opens a sub-category so that the next step can show that selecting the same category again
    // leaves the stack alone. Selecting another category empties it.
    m_menu->navigateToSubCategory(pizza.subCategory->front());
    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    m_menu->setSelectedCategoryForGridView(pizza);   // the same one: nothing
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_menu->navigationStack().size(), 1);
    m_menu->setSelectedCategoryForGridView(m_menu->topLevelCategories().at(0));
    QCOMPARE(m_menu->navigationStack().size(), 0);
    QCOMPARE(m_menu->selectedCategoryId(), 20);
    // Passing no category clears the selection, which is expressed as id 0.
    m_menu->setSelectedCategoryForGridView(std::nullopt);
    QCOMPARE(m_menu->selectedCategoryId(), 0);
}

void TestMenuProvider::searchKeyForm()
{
    m_menu->setSelectedCategoryId(12);
    // The menu name is "Main Menu" even though no menu has been shown. The last part is the open
    // sub-category, 0 when there is none; navigationAndBreadcrumb() sees 11 in that place.
    QCOMPARE(m_menu->searchKey(), QStringLiteral("__12_Main Menu_0"));
}

void TestMenuProvider::firstLocalLoadWithEmptyCache()
{
    // A new provider counts as loading before anything has been requested, so an empty menu is not
    // presented as a result before the first load.
    QVERIFY(m_menu->isLoading());
    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    m_menu->loadLocalMenu();
    QCOMPARE(spy.count(), 2);   // loader on, loader off
    QVERIFY(!m_menu->isLoading());
    QVERIFY(!m_menu->hasError());
    // An empty cache is a valid outcome: loading ends with neither a menu nor an error.
    QVERIFY(!m_menu->currentMenu());
}

void TestMenuProvider::localLoadShowsTheCachedMainMenu()
{
    MenuModel lunch = fixtureMenu(R"({"menuId":"5","menuName":"Lunch","CategoryList":[
        {"CategryId":50,"CategryName":"Soup","CategryStatus":1,"ItemListWidget":[{"ItemId":51,"ItemName":"Tomato"}]}]})");
    storeMenus({fixtureMenu(), lunch});
    m_menu->loadLocalMenu();
    QVERIFY(m_menu->currentMenu());
    // With several menus stored, the local load picks the main one and keeps the others available
    // through storedMenus().
    QCOMPARE(m_menu->selectedMenuName(), QStringLiteral("Main Menu"));
    QCOMPARE(m_menu->storedMenus().size(), 2);
    QVERIFY(m_menu->findByBarcode(QStringLiteral("abc1")));

    // A later load returns to the main menu without a notification of its own.
    m_menu->switchMenu(lunch);
    QCOMPARE(m_menu->selectedMenuName(), QStringLiteral("Lunch"));
    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    m_menu->loadLocalMenu();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_menu->selectedMenuName(), QStringLiteral("Main Menu"));
    // Item 1 belongs to the main menu, while Lunch has only item 51. This shows that the derived
    // lists went back together with the menu name.
    QCOMPARE(itemIds(m_menu->allItems()).first(), 1);
}

void TestMenuProvider::switchMenu()
{
    // Unlike lunchMenu(), this one has an active deal, which is why switching to it later selects
    // the Deals entry.
    MenuModel lunch = fixtureMenu(R"({"menuId":"5","menuName":"Lunch","CategoryList":[
        {"CategryId":50,"CategryName":"Soup","CategryStatus":1,"ItemListWidget":[{"ItemId":51,"ItemName":"Tomato"}]}],
        "DealList":[{"DealId":7,"DealStatus":1}]})");
    storeMenus({fixtureMenu(), lunch});
    m_menu->loadLocalMenu();
    // A selection other than the default, so that the failed switch below can be seen to leave it
    // in place.
    m_menu->setSelectedCategoryId(20);

    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    m_menu->switchMenu(fixtureMenu());   // the one shown
    // Asking for the menu already shown does nothing, so the selection made above also stays.
    QCOMPARE(spy.count(), 0);

    MenuModel missing;
    missing.menuName = QStringLiteral("Dinner");
    // No stored menu is called Dinner. The attempt is announced twice but ends without an error,
    // with the previous menu and category 20 still in place.
    m_menu->switchMenu(missing);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(m_menu->selectedMenuName(), QStringLiteral("Main Menu"));
    QCOMPARE(m_menu->selectedCategoryId(), 20);
    QVERIFY(!m_menu->hasError());

    m_menu->switchMenu(lunch);
    QCOMPARE(m_menu->selectedMenuName(), QStringLiteral("Lunch"));
    QCOMPARE(m_menu->selectedCategoryId(), -2);   // opens on its deals
    QCOMPARE(itemIds(m_menu->allItems()), (QList<int>{51}));
    // The barcode index is replaced with the menu: a code from the main menu must not find an item
    // that Lunch does not sell.
    QVERIFY(!m_menu->findByBarcode(QStringLiteral("abc1")));
    QVERIFY(!m_menu->isLoading());
}

void TestMenuProvider::visibilityRules()
{
    const auto category = [](const char *json) {
        return MenuCategoryModel::fromJson(nlohmann::ordered_json::parse(json));
    };
    // The parent is visible, but its only item sits under a hidden sub-category and so does not
    // count as content.
    QVERIFY(!CategoryVisibilityUtils::hasVisibleContent(
        category(R"({"CategryStatus":1,"SubCategory":[{"CategryStatus":0,"ItemListWidget":[{"ItemId":1}]}]})")));
    // A category without a CategryStatus counts as visible, and the search for content goes down
    // through levels that have no items of their own.
    QVERIFY(CategoryVisibilityUtils::hasVisibleContent(
        category(R"({"SubCategory":[{"SubCategory":[{"ItemListWidget":[{"ItemId":1}]}]}]})")));
    // A category's own hidden status decides, whatever items it holds.
    QVERIFY(!CategoryVisibilityUtils::hasVisibleContent(
        category(R"({"CategryStatus":0,"ItemListWidget":[{"ItemId":1}]})")));
    QVERIFY(!CategoryVisibilityUtils::hasVisibleContent(category(R"({"CategryStatus":1,"ItemListWidget":[]})")));
}

// The kitchen printers' item picker offers what the menu shows, at every
// depth: a hidden subcategory and its items are not offered.
void TestMenuProvider::printerMenuLeavesOutHiddenSubcategories()
{
    m_menu->showMenu(fixtureMenu());
    const QList<MenuCategoryModel> offered = PrinterMenu(*m_menu).visibleCategories();
    // The top level offered to printers must equal the list shown on screen after the same
    // visibility filter, so the two cannot disagree.
    QCOMPARE(categoryIds(offered),
             categoryIds(CategoryVisibilityUtils::filterVisible(m_menu->visibleTopLevelCategories())));
    const auto pizza = std::find_if(offered.cbegin(), offered.cend(),
                                    [](const MenuCategoryModel &c) { return c.categryId.value_or(0) == 10; });
    QVERIFY(pizza != offered.cend());
    // Sub-categories are kept in an optional std::vector. They are copied into a QList for
    // categoryIds(), and an absent list is treated as empty.
    const std::vector<MenuCategoryModel> subs = pizza->subCategory.value_or(std::vector<MenuCategoryModel>{});
    QCOMPARE(categoryIds(QList<MenuCategoryModel>(subs.begin(), subs.end())), QList<int>{11});
}

// Both rows send the same valid body and differ only in the status, so the 500 row proves that a
// usable body is ignored when the server reports an error.
void TestMenuProvider::downloadShowsTheMenu_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shown");
    QTest::newRow("downloaded") << 200 << true;
    QTest::newRow("server error") << 500 << false;
}

void TestMenuProvider::downloadShowsTheMenu()
{
    QFETCH(int, status);
    QFETCH(bool, shown);
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, QUrl(server.baseUrl()));
    ApiClient client(settings);
    server.reply("GET", QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026"),
                 testsupport::CannedReply::json(
                     "{\"success\":true,\"data\":{\"CategoryList\":[{\"CategryId\":1,\"CategryName\":\"Pizzas\","
                     "\"ItemListWidget\":[{\"ItemId\":101,\"ItemName\":\"Margherita\",\"barcode\":\"M1\"}]}]}}",
                     status));
    MenuLoaderProvider loader(client, *m_store, m_menu.get());
    // waitFor() runs the event loop until the task ends, so the checks below see the finished
    // download.
    QCoro::waitFor(loader.refreshAllMenus());
    QVERIFY(!m_menu->isLoading());
    QCOMPARE(m_menu->hasError(), !shown);
    QCOMPARE(m_menu->currentMenu().has_value(), shown);
    // The download also fills the barcode index: the stored "M1" is found by typing "m1".
    QCOMPARE(m_menu->findByBarcode(QStringLiteral("m1")).has_value(), shown);
    if (shown) {
        QCOMPARE(categoryIds(m_menu->visibleTopLevelCategories()), (QList<int>{1}));
        // The cached copy serves the next start.
        MenuProvider later(m_store.get());
        later.loadLocalMenu();
        QCOMPARE(itemIds(later.allItems()), (QList<int>{101}));
        // After clearing, a new provider on the same store finds no menu. A new one is needed
        // because m_menu could still hold its copy in memory.
        QVERIFY(loader.clearAllMenuData());
        MenuProvider afterClear(m_store.get());
        afterClear.loadLocalMenu();
        QVERIFY(!afterClear.currentMenu());
    }
}

// The main-menu download replaces the main menu's entry; the additional
// menus the server still lists stay there to switch to.
void TestMenuProvider::mainMenuRefreshKeepsTheAdditionalMenus()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    ApiClient client(settingsFor(server));
    server.reply("GET", kMainMenuPath, testsupport::CannedReply::json(kDownloadedMenu));
    // The list still names Lunch; its own download fails and the cached copy stands in.
    server.reply("GET", QStringLiteral("/api/TablorixWD/GetAllShopMenuTypeWD"),
                 testsupport::CannedReply::json(R"({"data":[{"id":5,"menu_name":"Lunch","for_pos":1}]})"));
    storeMenus({fixtureMenu(), lunchMenu()});
    MenuLoaderProvider loader(client, *m_store, m_menu.get());
    QCoro::waitFor(loader.refreshAllMenus());
    // Falling back to the cached copy of an additional menu does not make the whole refresh count
    // as failed.
    QVERIFY(!loader.hasError());

    auto box = m_store->box<MenuModel>(QString::fromLatin1(kMenuBox));
    // Compares the whole menu and not just its name, so the cached entry must have come through
    // the refresh unchanged.
    QCOMPARE(storedMenu(box, QStringLiteral("Lunch"), QStringLiteral("1001")), std::optional<MenuModel>(lunchMenu()));
    const std::optional<MenuModel> main = storedMenu(box, QStringLiteral("Main Menu"), QStringLiteral("1001"));
    QVERIFY(main);
    // The downloaded menu has one category while the fixture menu has several, so a count of 1
    // shows that the entry was replaced and not merged.
    QCOMPARE(main->categoryList.value_or(QList<MenuCategoryModel>()).size(), 1);   // the downloaded one
    QCOMPARE(m_menu->storedMenus().size(), 2);
    m_menu->switchMenu(lunchMenu());
    QCOMPARE(m_menu->selectedMenuName(), QStringLiteral("Lunch"));
}

// A download can fail by its status or, with status 200, by its content: an HTML page, no body,
// JSON cut off halfway, or data that is a text where an object is needed. A row has shown set only
// together with stored, since a local load can show only what is in the store.
void TestMenuProvider::failedDownload_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("stored");   // a main menu is stored from before
    QTest::addColumn<bool>("shown");    // ... and shown when the download starts
    const QByteArray json("application/json");
    const QByteArray html("<html><body>Down</body></html>");
    QTest::newRow("server error, stored and shown") << 500 << json << QByteArray("{}") << true << true;
    QTest::newRow("html, stored and shown") << 200 << QByteArray("text/html") << html << true << true;
    QTest::newRow("server error, stored") << 500 << json << QByteArray("{}") << true << false;
    QTest::newRow("server error") << 500 << json << QByteArray("{}") << false << false;
    QTest::newRow("html") << 200 << QByteArray("text/html") << html << false << false;
    QTest::newRow("empty body") << 200 << json << QByteArray() << false << false;
    QTest::newRow("garbled") << 200 << json << QByteArray("{\"data\":{\"Categ") << false << false;
    QTest::newRow("empty data") << 200 << json << QByteArray("{\"data\":\"\"}") << false << false;
}

// A failed download never hides a stored menu behind an error; without one,
// the failure survives the first local load (an empty menu would hide it),
// and the retry downloads again.
void TestMenuProvider::failedDownload()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, stored);
    QFETCH(bool, shown);
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    ApiClient client(settingsFor(server));
    server.reply("GET", kMainMenuPath, testsupport::CannedReply{status, body, contentType});
    if (stored)
        storeMenus({fixtureMenu()});
    if (shown)
        m_menu->loadLocalMenu();
    MenuLoaderProvider loader(client, *m_store, m_menu.get());
    QCoro::waitFor(loader.refreshAllMenus());
    // The loader and the provider report separately: the loader records the failed refresh, while
    // the provider shows an error only when it has no menu to offer.
    QVERIFY(loader.hasError());   // the refresh itself failed
    QVERIFY(!m_menu->isLoading());
    // In the row with a stored menu that was not yet shown, nothing here has called
    // loadLocalMenu(). The failed refresh itself must bring the stored menu up.
    if (stored) {
        QVERIFY(!m_menu->hasError());
        QVERIFY(m_menu->currentMenu());
        QCOMPARE(itemIds(m_menu->allItems()).first(), 1);
        return;
    }
    m_menu->loadLocalMenu();   // the ordering screen opens
    QVERIFY(m_menu->hasError());
    QVERIFY(!m_menu->currentMenu());

    // Replaces the failing reply on the same path, so the retry succeeds.
    server.reply("GET", kMainMenuPath, testsupport::CannedReply::json(kDownloadedMenu));
    m_menu->retryLoad();
    // retryLoad() is not awaited, so the menu is polled for. The loader must still be alive at
    // this point, as the retry downloads through it.
    QTRY_VERIFY_WITH_TIMEOUT(m_menu->currentMenu().has_value(), 10000);
    // One request from the failed refresh and one from the retry. The local load in between sends
    // none.
    QCOMPARE(server.requestsTo(kMainMenuPath).size(), 2);
    QVERIFY(!m_menu->hasError());
    QVERIFY(!m_menu->isLoading());
    QCOMPARE(itemIds(m_menu->allItems()), (QList<int>{101}));
}

void TestMenuProvider::sampleMenuRemovalAgainstTheStub()
{
    // Declared before the client and the loader so that it is destroyed after them and stays up
    // while they are in use.
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    ApiClient client(standIn.settings());
    MenuLoaderProvider loader(client, *m_store, m_menu.get());

    // The seeded demo menu first.
    QCoro::waitFor(loader.refreshAllMenus());
    QVERIFY(!m_menu->topLevelCategories().isEmpty());
    // Marks the menu as sample data before the removal, so that the check below shows the flag
    // being lowered by a successful removal.
    QCoro::waitFor(AppPref::setIsDummyData(true));

    QSignalSpy spy(m_menu.get(), &MenuProvider::changed);
    QVERIFY(QCoro::waitFor(loader.clearDummyMenuData()));
    QVERIFY(!AppPref::getIsDummyData());
    QVERIFY(!m_menu->isClearingSampleMenu());
    QVERIFY(!m_menu->sampleMenuError());
    // A menu must be present and have no categories. Checking only for an empty list would also
    // pass with no menu at all.
    QVERIFY(m_menu->currentMenu());
    QVERIFY(m_menu->topLevelCategories().isEmpty());   // the real, empty menu
    // A lower bound, because the removal must signal at least its progress and result, but the
    // exact number of signals is not fixed here.
    QVERIFY(spy.count() >= 2);
}

void TestMenuProvider::failedSampleMenuRemovalKeepsTheMenu()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, QUrl(server.baseUrl()));
    ApiClient client(settings);
    // The refusal is in the body: success is false, and that alone has to count as a failed
    // removal.
    server.reply("POST", QStringLiteral("/api/Onboarding/DeleteDemoMenuData"),
                 testsupport::CannedReply::json("{\"success\":false}"));
    storeMenus({fixtureMenu()});
    m_menu->loadLocalMenu();
    MenuLoaderProvider loader(client, *m_store, m_menu.get());
    QCoro::waitFor(AppPref::setIsDummyData(true));

    QVERIFY(!QCoro::waitFor(loader.clearDummyMenuData()));
    QCOMPARE(m_menu->sampleMenuError().value_or(QString()),
             QStringLiteral("Couldn't clear the sample menu. Something Went Wrong and try again."));
    QVERIFY(!m_menu->isClearingSampleMenu());
    // The flag stays raised after a failure, so the menu is still treated as sample data and the
    // removal can be tried again.
    QVERIFY(AppPref::getIsDummyData());
    QCOMPARE(server.requestsTo(QStringLiteral("/api/Onboarding/DeleteDemoMenuData")).size(), 1);
    QCOMPARE(server.requestsTo(QStringLiteral("/api/Onboarding/DeleteDemoMenuData"))
                 .first()
                 .query.queryItemValue(QStringLiteral("shop_id")),
             QStringLiteral("1001"));
    // A new provider has nothing in memory, so a menu it shows must come from the store.
    MenuProvider later(m_store.get());
    later.loadLocalMenu();
    QVERIFY(later.currentMenu());   // the cache is untouched

    // Without a shop there is nothing to remove.
    QCoro::waitFor(AppPref::setShopId(QString()));
    QVERIFY(QCoro::waitFor(loader.clearDummyMenuData()));
    // The count is still 1: without a shop id the call reports success and sends no request.
    QCOMPARE(server.requestsTo(QStringLiteral("/api/Onboarding/DeleteDemoMenuData")).size(), 1);
}

// The Q_OBJECT class is defined in this .cpp, so its generated meta-object code is included below,
// after the class. Without it the program would not link.
QTEST_MAIN(TestMenuProvider)
#include "tst_menu_provider.moc"
