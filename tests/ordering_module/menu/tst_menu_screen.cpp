/*
 * Exercises the menu part of the ordering screen by clicking and typing into real MenuScreen,
 * grid, card and dropdown widgets and checking what reaches the provider, cart and toasts. The
 * usual path runs from menu JSON into a MenuProvider, through the local store or straight through
 * showMenu, and from there into a widget built on that provider and a cart. Dialogs of other
 * modules are replaced by hooks in a nav::Registry, either the shared one or a local one passed to
 * handleItemTap. Store, provider and cart are new for each test run, while the window and the
 * toast host are shared, so widgets must be gone before the provider they use.
 */
#include "fixture_menu.h"

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_store.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "core/network/api_client.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/menu/view/screens/menu_screen.h"
#include "ordering_module/menu/view/widgets/category_widgets.h"
#include "ordering_module/menu/view/widgets/menu_add_on/add_on_controls.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"
#include "ordering_module/menu/view/widgets/menu_item_grid.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/ordering/lifecycle_fixture.h"
#include "ordering_module/ordering/service/order_service.h"
#include "shared/controls/custom_search_field.h"
#include "shared/navigation/app_registry.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/program_looks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QtTest>

using namespace menu;

namespace {

// The real cart, remembering what reached it.
class RecordingCart : public CartProvider {
public:
    // The item is copied into the list before the base class runs, so the record shows what the
    // caller passed in, whatever the cart then makes of it. The base call has to stay: tests also
    // read the cart's own state, such as itemAddedCount(), and the screen reacts to real cart
    // changes.
    void addToCart(const MenuItemModel &item) override
    {
        added << item;
        CartProvider::addToCart(item);
    }
    // Items in the order they were added. Emptying the cart leaves this list alone, so a test
    // counts additions and not the lines now in the cart.
    QList<MenuItemModel> added;
};

// Malformed JSON makes the parser throw, so a typing error in a literal ends the test instead of
// giving an empty item.
MenuItemModel itemFrom(const char *json)
{
    return MenuItemModel::fromJson(nlohmann::ordered_json::parse(json));
}

// Finds the first card whose name label matches exactly, upper and lower case included, and
// returns null if there is none. Cards that are hidden but not yet deleted are skipped, which lets
// tests use the same call to prove that a card has gone. A card also counts as hidden while one of
// its parents is.
MenuItemCard *cardNamed(QWidget *root, const QString &name)
{
    for (MenuItemCard *card : root->findChildren<MenuItemCard *>()) {
        const QLabel *label = card->findChild<QLabel *>(QStringLiteral("itemName"));
        if (label && label->text() == name && card->isVisible())
            return card;
    }
    return nullptr;
}

// Same idea for the category list, matched by id because the entries that are not real categories
// have ids too: -2 is the deals entry. Returns null when no visible card has the id.
CategorySelectionCard *categoryCard(QWidget *root, int id)
{
    for (CategorySelectionCard *card : root->findChildren<CategorySelectionCard *>()) {
        if (card->categoryId() == id && card->isVisible())
            return card;
    }
    return nullptr;
}

}   // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, and init and cleanup run around each row of it, so no row
// sees the cart or provider of the row before. A new test has to be declared among these slots to
// run at all.
class TestMenuScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void columnRule_data();
    void columnRule();
    void weightUnits_data();
    void weightUnits();
    void tapRouting_data();
    void tapRouting();
    void weighedItemFromTheScale();
    void openPriceReportsThePrice();
    void soldOutCardIsRefusedWithAToast();
    void categoriesShownAndTapReachesTheCart();
    void addingToTheCartClearsTheSearch();
    void loaderThenErrorViewWithRetry();
    void failedFirstLoadShowsTheFailureAndRetries_data();
    void failedFirstLoadShowsTheFailureAndRetries();
    void tapsWithoutTheirDialogSaySo();
    void gridRebuildsOnlyWhenItsKeyChanges();
    void reloadedMenuReplacesTheShownItems();
    void gridKeepsTheCardsStillShown_data();
    void gridKeepsTheCardsStillShown();
    void staggeredCardsGoToTheShortestColumn();
    void freshMenuOpensOnItsFirstCategory_data();
    void freshMenuOpensOnItsFirstCategory();
    void emptyTextOnlyForAMenuWithoutItems_data();
    void emptyTextOnlyForAMenuWithoutItems();
    void changingTheViewLeavesNothingOfTheLast_data();
    void changingTheViewLeavesNothingOfTheLast();
    void categoryNamesShowTheirAmpersand();
    void categoryCardShowsItsChoice_data();
    void categoryCardShowsItsChoice();
    void priceStripShowsTheOwnersColour_data();
    void priceStripShowsTheOwnersColour();
    void categoryGridLayoutOpensAndReturns();
    void dropdownSwitchesMenus();
    void dropdownListShowsItsMenus();
    void customerButton();
    void smallSignsFitTheirButtons_data();
    void searchHintsFitAtPhoneWidth();
    void smallSignsFitTheirButtons();
    void ordersButtonFollowsTheStore_data();
    void ordersButtonFollowsTheStore();

private:
    // Kept out of the slots so that Qt Test doesn't run it as a test of its own. It needs the
    // store that init opened.
    void storeFixture();

    // Parent of the screens and of most grids. As a member it is created with the test object,
    // after QTEST_MAIN has made the application that widgets need.
    QWidget m_window;
    // Deletes its directory when destroyed, so the store opened on it has to be closed first.
    // Declaring it before the store gives that order on destruction, and cleanup has already
    // dropped the store when init replaces the directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<localdb::LocalStore> m_store;
    // Holds a plain pointer to the store, so it must be destroyed before the store is.
    std::unique_ptr<MenuProvider> m_menu;
    std::unique_ptr<RecordingCart> m_cart;
};

// The size matters to the tests: 1280 pixels is wide enough for the wide layout and gives five
// item columns. The window must be shown as well, because isVisible() is false for children of a
// hidden window and most checks here rest on it.
void TestMenuScreen::initTestCase()
{
    m_window.resize(1280, 800);
    m_window.show();
    CustomToast::setHost(&m_window);
}

// Toasts and navigation hooks are global, so leftovers are removed before anything is built:
// several tests compare the exact number of toasts, and a hook left behind would make a tap open a
// dialog that the test expects to be missing.
void TestMenuScreen::init()
{
    CustomToast::closeAll();
    nav::registry().clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = openMenuTestStore(*m_dir);
    m_menu = std::make_unique<MenuProvider>(m_store.get());
    // No pause after typing, which keeps the search tests quick. They still poll for the new
    // search text instead of expecting it at once.
    m_menu->setSearchDebounceInterval(0);
    m_cart = std::make_unique<RecordingCart>();
}

// Takes things down from the outside in: screens, then objects waiting for deletion, then the
// provider and cart those widgets work on, and the store last. Resetting the provider earlier
// would leave live widgets pointing at a destroyed object.
void TestMenuScreen::cleanup()
{
    // Only direct MenuScreen children go, so whatever else sits on the shared window is left
    // alone. Grids that tests put on the stack have already removed themselves from the window by
    // now.
    qDeleteAll(m_window.findChildren<MenuScreen *>(Qt::FindDirectChildrenOnly));
    // Objects given to deleteLater() are normally destroyed by the event loop, which may not run
    // again before the provider goes. Sending the deferred deletions here destroys them while the
    // provider and cart still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_menu.reset();
    m_cart.reset();
    m_store.reset();
    nav::registry().clear();
    // Waits until the preference task has finished, so that it doesn't run on into the next test.
    QCoro::waitFor(AppPref::flush());
}

// Stores two menus, the main fixture and a small Lunch menu, which is why the dropdown test
// expects two entries. Nothing reaches the provider until loadLocalMenu() is called. A failed
// check in here returns from this helper only, and the calling test goes on with its next line.
void TestMenuScreen::storeFixture()
{
    const QString box = QString::fromLatin1(kMenuBox);
    QVERIFY(m_store->openBox(box));
    MenuModel lunch = fixtureMenu(R"({"menuId":"5","menuName":"Lunch","CategoryList":[
        {"CategryId":50,"CategryName":"Soup","CategryStatus":1,"ItemListWidget":[{"ItemId":51,"ItemName":"Tomato"}]}]})");
    QVERIFY(replaceStoredMenus(m_store->box<MenuModel>(box), {fixtureMenu(), lunch}, QStringLiteral("1001")));
}

// The rows sit on both sides of the limits. A limit belongs to the lower count: 600 still gives 2
// columns and 600.5 gives 3, 900 gives 3 and 901 gives 4, 1350 gives 5 and 1351 gives 6. The
// widths are doubles so that a fraction above a limit counts.
void TestMenuScreen::columnRule_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("600") << 600.0 << 2;
    QTest::newRow("600.5") << 600.5 << 3;
    QTest::newRow("900") << 900.0 << 3;
    QTest::newRow("901") << 901.0 << 4;
    QTest::newRow("1200.5") << 1200.5 << 5;
    QTest::newRow("1350") << 1350.0 << 5;
    QTest::newRow("1351") << 1351.0 << 6;
}

void TestMenuScreen::columnRule()
{
    QFETCH(double, width);
    QFETCH(int, columns);
    QCOMPARE(crossAxisCount(width), columns);
}

// All rows start from a reading of 0.25 kg. The gram spellings give 0.25 × 1000 = 250, whatever
// their case and with blanks around them, while Kg and LB return the reading unchanged.
void TestMenuScreen::weightUnits_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("weight");
    QTest::newRow("gm with blanks") << " gm " << 250.0;
    QTest::newRow("G") << "G" << 250.0;
    QTest::newRow("grams") << "Grams" << 250.0;
    QTest::newRow("Kg") << "Kg" << 0.25;
    QTest::newRow("LB") << "LB" << 0.25;
}

void TestMenuScreen::weightUnits()
{
    QFETCH(QString, unit);
    QFETCH(double, weight);
    QCOMPARE(weightForUnit(0.25, unit), weight);
}

// The table fixes which rule wins when an item matches several. Sold out comes first, even with a
// scale reading ready; then weighing, even for an item with sizes and an open price; then sizes;
// then open price; and a plain item goes straight into the cart.
void TestMenuScreen::tapRouting_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<double>("scaleKg");   // negative: scale not in its success state
    QTest::addColumn<ItemTapOutcome>("outcome");
    QTest::newRow("plain item") << R"({"ItemId":1,"Price":2.0})" << -1.0 << ItemTapOutcome::addedToCart;
    QTest::newRow("sold out") << R"({"ItemId":1,"mark_sold_out":1})" << -1.0 << ItemTapOutcome::refusedSoldOut;
    QTest::newRow("sold-out weighed item, scale ready")
        << R"({"ItemId":1,"Unit":"kg","mark_sold_out":1})" << 1.0 << ItemTapOutcome::refusedSoldOut;
    QTest::newRow("sizes") << R"({"ItemId":1,"IsSizeAvailable":1,"SizeListWidget":[{"SizeId":"a","Price":1.0}]})"
                           << -1.0 << ItemTapOutcome::openedAddOn;
    QTest::newRow("sizes and open price open the add-on screen")
        << R"({"ItemId":1,"open_price":1,"IsSizeAvailable":1,"SizeListWidget":[{"SizeId":"a"}]})" << -1.0
        << ItemTapOutcome::openedAddOn;
    QTest::newRow("open price") << R"({"ItemId":1,"open_price":1,"Price":3.0})" << -1.0
                                << ItemTapOutcome::openedOpenPrice;
    QTest::newRow("weighed, no scale") << R"({"ItemId":1,"Unit":"kg"})" << -1.0 << ItemTapOutcome::openedWeight;
    // The reading has to be greater than 0.0001 kg to count. Exactly 0.0001 is treated like an
    // empty scale and opens the weight dialog, while 0.00011 adds the item directly.
    QTest::newRow("weighed, reading 0.0001") << R"({"ItemId":1,"Unit":"kg"})" << 0.0001 << ItemTapOutcome::openedWeight;
    QTest::newRow("weighed, reading 0.00011")
        << R"({"ItemId":1,"Unit":"kg"})" << 0.00011 << ItemTapOutcome::addedToCart;
    QTest::newRow("weighed with sizes and open price")
        << R"({"ItemId":1,"Unit":"kg","open_price":1,"IsSizeAvailable":1,"SizeListWidget":[{"SizeId":"a"}]})" << -1.0
        << ItemTapOutcome::openedWeight;
}

// Taps the item twice where it needs a dialog: first with a registry that offers all the dialogs,
// then with an empty one. The registry is a local one handed to handleItemTap, so the shared
// registry plays no part.
void TestMenuScreen::tapRouting()
{
    QFETCH(QString, json);
    QFETCH(double, scaleKg);
    QFETCH(ItemTapOutcome, outcome);
    const MenuItemModel item = MenuItemModel::fromJson(nlohmann::ordered_json::parse(json.toStdString()));
    int addOns = 0, weights = 0, prices = 0;
    nav::Registry hooks;
    // The table can't hold a missing value, so a negative number stands for it and is turned into
    // an empty optional here.
    hooks.provide<nav::Id::ScaleReadingKg>(
        [scaleKg]() -> std::optional<double> { return scaleKg < 0 ? std::nullopt : std::optional<double>(scaleKg); });
    // Both rows that get here have sizes, so the variants flag must be set. A failed check inside
    // the lambda leaves only the lambda, but still marks the test as failed.
    hooks.provide<nav::Id::OpenAddOn>([&](const MenuItemModel &, bool variants, bool, bool) {
        ++addOns;
        QVERIFY(variants);
    });
    // The hooks count the call and drop the callback they are given. The dialog is therefore never
    // confirmed, and the cart must stay empty for these outcomes.
    hooks.provide<nav::Id::OpenWeightDialog>(
        [&](const MenuItemModel &, std::function<void(double, double, double)>) { ++weights; });
    hooks.provide<nav::Id::OpenOpenPrice>([&](const QString &, double, std::function<void(double)>) { ++prices; });

    QCOMPARE(handleItemTap(item, *m_cart, hooks), outcome);
    // The expected size is 1 or 0 and doesn't add up over the table, because init makes a new cart
    // for each row.
    QCOMPARE(m_cart->added.size(), outcome == ItemTapOutcome::addedToCart ? 1 : 0);
    QCOMPARE(addOns, outcome == ItemTapOutcome::openedAddOn ? 1 : 0);
    QCOMPARE(weights, outcome == ItemTapOutcome::openedWeight ? 1 : 0);
    QCOMPARE(prices, outcome == ItemTapOutcome::openedOpenPrice ? 1 : 0);

    // Apart from the sold-out refusal, the first tap must raise no toast. This also ensures that
    // the single toast counted further down comes from the second tap.
    if (outcome != ItemTapOutcome::refusedSoldOut)
        QVERIFY(CustomToast::shown().isEmpty());

    // Without the screens of the other modules, those taps are not offered,
    // and a toast says so.
    if (outcome == ItemTapOutcome::openedAddOn || outcome == ItemTapOutcome::openedWeight
        || outcome == ItemTapOutcome::openedOpenPrice) {
        // The same item with no hooks at all. The cart is still empty at this point because the
        // first tap only opened a dialog, so a size of 0 shows that the refused tap added nothing
        // either.
        QCOMPARE(handleItemTap(item, *m_cart, nav::Registry()), ItemTapOutcome::notOffered);
        QCOMPARE(m_cart->added.size(), 0);
        QCOMPARE(CustomToast::shown().size(), 1);
        QCOMPARE(CustomToast::shown().first().message, l10n::tr("menu_screen_item_cannot_be_added_here_yet"));
    }
}

// Covers the two ways a weighed item gets its price: from the scale, and from the amount confirmed
// in the dialog.
void TestMenuScreen::weighedItemFromTheScale()
{
    nav::Registry hooks;
    hooks.provide<nav::Id::ScaleReadingKg>([] { return std::optional<double>(0.25); });
    // The scale gives 0.25 kg and the item is priced per gram, so the weight becomes 250 and the
    // line price 250 × 0.02 = 5.0. The base price stays at the unit price of 0.02.
    QCOMPARE(handleItemTap(itemFrom(R"({"ItemId":1,"Unit":" gm ","Price":0.02})"), *m_cart, hooks),
             ItemTapOutcome::addedToCart);
    QCOMPARE(m_cart->added.size(), 1);
    const MenuItemModel &line = m_cart->added.first();
    // The fallback of -1 can't equal an expected price, so a price that was never set fails the
    // comparison.
    QCOMPARE(line.basePrice.value_or(-1), 0.02);
    QCOMPARE(line.price.value_or(-1), 250 * 0.02);

    // Manual entry: the dialog's amount, weight and unit price.
    nav::Registry manual;
    // Kept so that the test can play the part of the dialog and confirm later, after handleItemTap
    // has returned.
    std::function<void(double, double, double)> confirm;
    manual.provide<nav::Id::OpenWeightDialog>(
        [&](const MenuItemModel &, std::function<void(double, double, double)> done) { confirm = done; });
    // The item is a temporary that is gone at the end of this statement, yet confirm() is called
    // after it. The callback must therefore hold its own copy of the item. Opening the dialog adds
    // nothing, so the cart still has the one line from the scale.
    QCOMPARE(handleItemTap(itemFrom(R"({"ItemId":2,"Unit":"kg","Price":4.0})"), *m_cart, manual),
             ItemTapOutcome::openedWeight);
    QCOMPARE(m_cart->added.size(), 1);
    // The arguments are amount, weight and unit price: 1.5 × 4.0 = 6.0. The amount becomes the
    // line's price and the unit price its base price.
    confirm(6.0, 1.5, 4.0);
    QCOMPARE(m_cart->added.size(), 2);
    QCOMPARE(m_cart->added.last().price.value_or(-1), 6.0);
    QCOMPARE(m_cart->added.last().basePrice.value_or(-1), 4.0);
}

// The item has no price, so the dialog is offered 0.0. askedPrice starts at -1 to tell that apart
// from a hook that was not called. The price reported back becomes both price and base price of
// the cart line.
void TestMenuScreen::openPriceReportsThePrice()
{
    nav::Registry hooks;
    std::function<void(double)> report;
    QString askedName;
    double askedPrice = -1;
    hooks.provide<nav::Id::OpenOpenPrice>([&](const QString &name, double price, std::function<void(double)> done) {
        askedName = name;
        askedPrice = price;
        report = done;
    });
    QCOMPARE(handleItemTap(itemFrom(R"({"ItemId":1,"ItemName":"Cake","open_price":1})"), *m_cart, hooks),
             ItemTapOutcome::openedOpenPrice);
    QCOMPARE(askedName, QStringLiteral("Cake"));
    QCOMPARE(askedPrice, 0.0);
    report(7.5);
    QCOMPARE(m_cart->added.size(), 1);
    QCOMPARE(m_cart->added.first().price.value_or(-1), 7.5);
    QCOMPARE(m_cart->added.first().basePrice.value_or(-1), 7.5);
}

// Builds a single card without screen or provider, to show that the card itself refuses the tap:
// its callback isn't called, and the toast appears although the card has no parent, on the host
// set in initTestCase.
void TestMenuScreen::soldOutCardIsRefusedWithAToast()
{
    int taps = 0;
    MenuItemCard card(
        QStringLiteral("Gone"), 1.0, QString(), [&] { ++taps; }, false, true, CardDisplay(), false);
    QVERIFY(card.findChild<QLabel *>(QStringLiteral("soldOutBadge")));
    QTest::mouseClick(&card, Qt::LeftButton);
    QCOMPARE(taps, 0);
    QVERIFY(!CustomToast::shown().isEmpty());
    QCOMPARE(CustomToast::shown().last().message, l10n::tr("menu_screen_out_of_stock"));
}

// Follows one user through the wide screen: category list, items of a category, one item into the
// cart, then down into a sub-category.
void TestMenuScreen::categoriesShownAndTapReachesTheCart()
{
    storeFixture();
    m_menu->loadLocalMenu();
    // Chooses the first entry by hand, which is the deals entry checked below.
    m_menu->setSelectedCategoryId(m_menu->visibleTopLevelCategories().first().categryId.value_or(0));
    auto *screen = new MenuScreen(MenuType::vertical, *m_menu, *m_cart, &m_window);
    screen->resize(m_window.size());
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    // Deals entry first, then the visible categories by position.
    QVERIFY(categoryCard(screen, -2));
    QVERIFY(categoryCard(screen, 20));
    QVERIFY(categoryCard(screen, 10));
    QVERIFY(!categoryCard(screen, 30));
    QVERIFY(categoryCard(screen, -2)->isSelectedCategory());
    // The cart column is embedded on a wide window.
    QVERIFY(screen->findChild<QWidget *>(QStringLiteral("menuGridScroll"))->isVisible());

    // The provider has to know the new category as soon as the click returns, while the item cards
    // may need a turn of the event loop and are polled for.
    QTest::mouseClick(categoryCard(screen, 10), Qt::LeftButton);
    QCOMPARE(m_menu->selectedCategoryId(), 10);
    QTRY_VERIFY_WITH_TIMEOUT(cardNamed(screen, QStringLiteral("Margherita")), 5000);
    QVERIFY(categoryCard(screen, 10)->isSelectedCategory());
    // The sub-category is offered above the items and opens into its own.
    SubCategoryCard *sub = screen->findChild<SubCategoryCard *>(QStringLiteral("subCategoryCard"));
    QVERIFY(sub);
    QTest::mouseClick(cardNamed(screen, QStringLiteral("Margherita")), Qt::LeftButton);
    QCOMPARE(m_cart->added.size(), 1);
    QCOMPARE(m_cart->added.first().itemId, 1);
    QCOMPARE(m_cart->itemAddedCount(), 1);

    // This pointer was fetched before the item was added, so adding to the cart must not rebuild
    // the sub-category card.
    QTest::mouseClick(sub, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(cardNamed(screen, QStringLiteral("Calzone Ham")), 5000);
    QVERIFY(screen->findChild<QWidget *>(QStringLiteral("breadcrumbBar")));
}

// Typing in the name field narrows the cards, and adding an item has to undo that in both places:
// the text in the field and the search text in the provider.
void TestMenuScreen::addingToTheCartClearsTheSearch()
{
    storeFixture();
    m_menu->loadLocalMenu();
    m_menu->setSelectedCategoryId(20);
    auto *screen = new MenuScreen(MenuType::horizontal, *m_menu, *m_cart, &m_window);
    screen->resize(m_window.size());
    screen->show();
    auto *name = screen->findChild<QLineEdit *>(QStringLiteral("itemNameSearch"));
    QVERIFY(name);
    QTest::keyClicks(name, QStringLiteral("Juice"));
    // The provider keeps the search text in lower case, so the typed "Juice" is compared as
    // "juice".
    QTRY_COMPARE_WITH_TIMEOUT(m_menu->searchItemName(), QStringLiteral("juice"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(cardNamed(screen, QStringLiteral("Apple Juice")), 5000);
    QVERIFY(!cardNamed(screen, QStringLiteral("cola")));

    // A cart change that adds nothing leaves the search.
    m_cart->clearCart();
    QCOMPARE(m_menu->searchItemName(), QStringLiteral("juice"));

    QTest::mouseClick(cardNamed(screen, QStringLiteral("Apple Juice")), Qt::LeftButton);
    QCOMPARE(m_cart->added.size(), 1);
    // Checked without polling: field and provider must both be empty by the time the click
    // returns.
    QCOMPARE(name->text(), QString());
    QCOMPARE(m_menu->searchItemName(), QString());
}

// Goes through the three states of the grid area: loader, error, items. Nothing is stored at
// first, so the new provider is still loading when the screen opens.
void TestMenuScreen::loaderThenErrorViewWithRetry()
{
    auto *screen = new MenuScreen(MenuType::vertical, *m_menu, *m_cart, &m_window);
    screen->resize(m_window.size());
    screen->show();
    QWidget *grid = screen->findChild<QWidget *>(QStringLiteral("menuGridScroll"));
    QWidget *error = screen->findChild<QWidget *>(QStringLiteral("menuErrorView"));
    QVERIFY(grid && error);
    QVERIFY(m_menu->isLoading());
    QVERIFY(!grid->isVisible() && !error->isVisible());   // the loader shows

    m_menu->setLoading(false);
    m_menu->setHasError(true);
    QVERIFY(error->isVisible());

    // Retry reloads the cached menu, which clears the error of the first load.
    storeFixture();
    // The store has been filled only just now, so the retry finds a menu that the first load could
    // not. The checks follow without waiting, so this reload has to be complete when the click
    // returns.
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("menuRetry")), Qt::LeftButton);
    QVERIFY(!m_menu->hasError());
    QVERIFY(m_menu->currentMenu());
    QVERIFY(grid->isVisible());
}

// All the rows are sent with status 200, so the failure has to be recognised from the body: an
// HTML page, nothing at all, or JSON that breaks off. Both the vertical layout and the category
// grid are covered.
void TestMenuScreen::failedFirstLoadShowsTheFailureAndRetries_data()
{
    QTest::addColumn<MenuType>("type");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("html, vertical") << MenuType::vertical << QByteArray("text/html")
                                    << QByteArray("<html>Bad gateway</html>");
    QTest::newRow("empty, vertical") << MenuType::vertical << QByteArray("application/json") << QByteArray();
    QTest::newRow("html, category grid") << MenuType::categoryGridView << QByteArray("text/html")
                                         << QByteArray("<html>Bad gateway</html>");
    QTest::newRow("garbled, category grid")
        << MenuType::categoryGridView << QByteArray("application/json") << QByteArray("{\"data\":[");
}

// The login's download fails and nothing is stored: the ordering screen's
// first load shows the failure with its retry, not an empty menu, and the
// retry downloads again.
void TestMenuScreen::failedFirstLoadShowsTheFailureAndRetries()
{
    QFETCH(MenuType, type);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    // Has to match the path the loader asks for, since the canned replies and the request count
    // both go by it.
    const QString path = QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026");
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    ApiSettings settings;
    // All three endpoints lead to the local server, so the test doesn't depend on which of them
    // the loader uses.
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, QUrl(server.baseUrl()));
    ApiClient client(settings);
    server.reply("GET", path, testsupport::CannedReply{200, body, contentType});
    MenuLoaderProvider loader(client, *m_store, m_menu.get());
    // The download has to be over before the local load starts. Only then does loadLocalMenu()
    // meet the state being tested: a failed download and an empty store.
    QCoro::waitFor(loader.refreshAllMenus());
    m_menu->loadLocalMenu();

    auto *screen = new MenuScreen(type, *m_menu, *m_cart, &m_window);
    screen->resize(m_window.size());
    screen->show();
    QWidget *error = screen->findChild<QWidget *>(QStringLiteral("menuErrorView"));
    QVERIFY(error);
    QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), 5000);
    for (QWidget *empty : screen->findChildren<QWidget *>(QStringLiteral("menuEmptyState")))
        QVERIFY(!empty->isVisible());
    for (QLabel *label : screen->findChildren<QLabel *>())
        QVERIFY(!(label->text() == QLatin1String("No categories found") && label->isVisible()));

    // Replaces the broken reply for the same path, so the request made by the retry gets a usable
    // menu.
    server.reply("GET", path,
                 testsupport::CannedReply::json(
                     "{\"data\":{\"CategoryList\":[{\"CategryId\":1,\"CategryName\":\"Pizzas\","
                     "\"CategryStatus\":1,\"ItemListWidget\":[{\"ItemId\":101,\"ItemName\":\"Margherita\"}]}]}}"));
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("menuRetry")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_menu->currentMenu().has_value(), 10000);
    // One request from refreshAllMenus() and one from the retry. A third would mean that the
    // loader repeats a failed download by itself or that opening the screen starts another.
    QCOMPARE(server.requestsTo(path).size(), 2);
    QVERIFY(!m_menu->hasError());
    QTRY_VERIFY_WITH_TIMEOUT(!error->isVisible(), 5000);
}

// Taps whose dialog is not in this program say so; plain items still go
// straight to the cart.
void TestMenuScreen::tapsWithoutTheirDialogSaySo()
{
    storeFixture();
    m_menu->loadLocalMenu();
    // The grid is a stack object with a parent. It is destroyed when the test function returns,
    // ahead of cleanup, and takes itself off the shared window, so the window won't delete it a
    // second time.
    MenuItemGridView grid(*m_menu, *m_cart, &m_window);
    grid.resize(m_window.size());
    grid.show();
    const QString notHere = l10n::tr("menu_screen_item_cannot_be_added_here_yet");
    m_menu->setSelectedCategoryId(10);
    QTest::mouseClick(cardNamed(&grid, QStringLiteral("Pepperoni")), Qt::LeftButton);   // has sizes
    QCOMPARE(m_cart->added.size(), 0);
    QCOMPARE(CustomToast::shown().size(), 1);
    QCOMPARE(CustomToast::shown().first().message, notHere);
    QTest::mouseClick(cardNamed(&grid, QStringLiteral("Margherita")), Qt::LeftButton);
    QCOMPARE(m_cart->added.size(), 1);
    // The count is still 1: the plain item went into the cart without a toast of its own.
    QCOMPARE(CustomToast::shown().size(), 1);

    m_menu->setSelectedCategoryId(MenuProvider::kDealsCategoryId);
    MenuItemCard *deal = cardNamed(&grid, QStringLiteral("Combo"));
    QVERIFY(deal);
    QTest::mouseClick(deal, Qt::LeftButton);
    QCOMPARE(CustomToast::shown().size(), 2);
    QCOMPARE(CustomToast::shown().first().message, notHere);

    // With the deal dialog offered, the tap opens it and says nothing.
    int opened = 0;
    // The hook is added while the deal's card is already on screen. It has to be looked up at the
    // time of the tap; a card that fetched it when built would still say that the item can't be
    // added.
    nav::registry().provide<nav::Id::OpenDeal>([&](const MenuDealModel &) { ++opened; });
    QTest::mouseClick(deal, Qt::LeftButton);
    QCOMPARE(opened, 1);
    QCOMPARE(CustomToast::shown().size(), 2);
}

// Loading state and menu tab don't affect which cards are shown, so changing them must leave the
// rebuild count alone. A new category must raise it by exactly one, and at once. The grid is never
// shown here, as counting doesn't need it.
void TestMenuScreen::gridRebuildsOnlyWhenItsKeyChanges()
{
    storeFixture();
    m_menu->loadLocalMenu();
    MenuItemGridView grid(*m_menu, *m_cart);
    const int built = grid.rebuildCount();
    m_menu->setLoading(true);
    m_menu->setLoading(false);
    m_menu->setSelectedMenuTab(2);
    QCOMPARE(grid.rebuildCount(), built);
    m_menu->setSelectedCategoryId(10);
    QCOMPARE(grid.rebuildCount(), built + 1);
}

// A menu fetched again while its category is on screen: a tap adds the
// item as the new menu has it, not the copy the old card held.
void TestMenuScreen::reloadedMenuReplacesTheShownItems()
{
    m_menu->showMenu(fixtureMenu());
    MenuItemGridView grid(*m_menu, *m_cart, &m_window);
    grid.resize(m_window.size());
    grid.show();
    m_menu->setSelectedCategoryId(10);
    QByteArray changed(kFixtureMenuJson);
    changed.replace(R"("ItemName": "Margherita", "item_code": "P01", "barcode": "abc1", "Price": 8.5)",
                    R"("ItemName": "Margherita", "item_code": "P01", "barcode": "abc1", "Price": 9.75)");
    // replace() leaves the text as it was when it finds no match, for example after an edit to the
    // fixture. Without this check the price comparison at the end would fail for a misleading
    // reason.
    QVERIFY(changed != QByteArray(kFixtureMenuJson));
    // Only the price differs, 8.5 against 9.75, while the item's name and code and the chosen
    // category stay the same. The grid has to replace the old item even so.
    m_menu->showMenu(fixtureMenu(changed.constData()));
    QCOMPARE(m_menu->selectedCategoryId(), 10);

    QTest::mouseClick(cardNamed(&grid, QStringLiteral("Margherita")), Qt::LeftButton);
    QCOMPARE(m_cart->added.size(), 1);
    QCOMPARE(m_cart->added.first().price.value_or(0), 9.75);
}

// One category with plain items, and one that shows a sub-category card as well, because both
// views have to keep their cards.
void TestMenuScreen::gridKeepsTheCardsStillShown_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("gone");
    QTest::newRow("drinks narrowed") << 20 << "juice"
                                     << "Apple Juice"
                                     << "cola";
    QTest::newRow("pizzas narrowed") << 10 << "marg"
                                     << "Margherita"
                                     << "Pepperoni";
}

// A narrowing search keeps the card of an item still shown, and the kept
// card's tap still adds its item.
void TestMenuScreen::gridKeepsTheCardsStillShown()
{
    QFETCH(int, category);
    QFETCH(QString, search);
    QFETCH(QString, kept);
    QFETCH(QString, gone);
    storeFixture();
    m_menu->loadLocalMenu();
    MenuItemGridView grid(*m_menu, *m_cart, &m_window);
    grid.resize(m_window.size());
    grid.show();
    m_menu->setSelectedCategoryId(category);
    MenuItemCard *card = cardNamed(&grid, kept);
    QVERIFY(card);
    QVERIFY(cardNamed(&grid, gone));
    // Taken after the category has settled, so the one further rebuild expected below belongs to
    // the search.
    const int built = grid.rebuildCount();

    m_menu->setSearchItemName(search);
    QTRY_COMPARE_WITH_TIMEOUT(grid.rebuildCount(), built + 1, 5000);
    QVERIFY(!cardNamed(&grid, gone));
    // Compares pointers: it must be the same widget, not a new card with the same name.
    QCOMPARE(cardNamed(&grid, kept), card);

    QTest::mouseClick(card, Qt::LeftButton);
    QCOMPARE(m_cart->added.size(), 1);
    QCOMPARE(m_cart->added.first().itemName.value_or(QString()), kept);
}

// Checks how cards of uneven height are spread over the columns, and that the fixed card setting
// turns this off.
void TestMenuScreen::staggeredCardsGoToTheShortestColumn()
{
    // Without pictures the long name makes the first card clearly taller than the others, which
    // the expected columns depend on.
    QCoro::waitFor(AppPref::setISItemImage(QStringLiteral("false")));
    m_menu->showMenu(fixtureMenu(R"({"menuId":"0","menuName":"Main Menu","CategoryList":[{"CategryId":1,
        "CategryName":"All","CategryStatus":1,"ItemListWidget":[
        {"ItemId":1,"ItemName":"A very long name that wraps over several lines of its card","Price":1.0},
        {"ItemId":2,"ItemName":"B","Price":1.0},{"ItemId":3,"ItemName":"C","Price":1.0},
        {"ItemId":4,"ItemName":"D","Price":1.0},{"ItemId":5,"ItemName":"E","Price":1.0},
        {"ItemId":6,"ItemName":"F","Price":1.0}]}],"DealList":[]})"));
    MenuItemGridView grid(*m_menu, *m_cart, &m_window);
    grid.resize(m_window.size());
    grid.show();
    m_menu->setSelectedCategoryId(1);
    QCOMPARE(crossAxisCount(1280), 5);
    QList<int> columns;
    // Cards 1 to 5 take columns 0 to 4. Column 0 then holds the tall card and columns 1 to 4 are
    // equally short, so the sixth card goes to the first of those, column 1. Simply counting round
    // would have put it in column 0.
    for (MenuItemCard *card : grid.cards())
        columns << grid.staggeredColumnOf(card);
    // The sixth card goes below a short one, not below the tall first card.
    QCOMPARE(columns, (QList<int>{0, 1, 2, 3, 4, 1}));

    QCoro::waitFor(AppPref::setIsFixedItemCard(true));
    // Moves to another category so that the grid is built again with the new setting. Fixed cards
    // have no staggered column, which is reported as -1.
    m_menu->setSelectedCategoryId(MenuProvider::kAllItemsCategoryId);
    QVERIFY(!grid.cards().isEmpty());
    QCOMPARE(grid.staggeredColumnOf(grid.cards().first()), -1);
    // init doesn't reset preferences, so the test puts both of them back for the tests after it.
    QCoro::waitFor(AppPref::setIsFixedItemCard(false));
    QCoro::waitFor(AppPref::setISItemImage(QStringLiteral("true")));
}

namespace {

// The fixture menu as the server sends it, without its deals.
QString fixtureWithoutDeals()
{
    nlohmann::ordered_json menu = nlohmann::ordered_json::parse(kFixtureMenuJson);
    menu.erase("DealList");
    return QString::fromStdString(menu.dump());
}

// The texts shown under `root`, its own visible labels and buttons.
QStringList shownTexts(QWidget *root)
{
    // Labels come first and then buttons, so the order isn't the one on screen. That is enough for
    // its two uses: looking for a text, and listing what was shown when a check fails.
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text();
    return texts;
}

}   // namespace

// With deals, their entry comes first. Without them it is category 20 and not 10, because the list
// goes by position and not by id. Both ways for a menu to arrive are covered, since each has to
// choose the category.
void TestMenuScreen::freshMenuOpensOnItsFirstCategory_data()
{
    QTest::addColumn<QString>("menuJson");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("card");
    const QString withDeals = QString::fromLatin1(kFixtureMenuJson);
    QTest::newRow("stored, with deals") << withDeals << true << int(MenuProvider::kDealsCategoryId) << "Combo";
    QTest::newRow("downloaded, with deals") << withDeals << false << int(MenuProvider::kDealsCategoryId) << "Combo";
    QTest::newRow("stored, no deals") << fixtureWithoutDeals() << true << 20 << "cola";
    QTest::newRow("downloaded, no deals") << fixtureWithoutDeals() << false << 20 << "cola";
}

// Right after a login nobody has chosen a category yet: the menu shows its
// first one, chosen in the list, instead of an empty page.
void TestMenuScreen::freshMenuOpensOnItsFirstCategory()
{
    QFETCH(QString, menuJson);
    QFETCH(bool, stored);
    QFETCH(int, category);
    QFETCH(QString, card);
    const MenuModel menu = fixtureMenu(menuJson.toUtf8().constData());
    // The stored menu comes in through loadLocalMenu(). The other branch hands the menu over
    // directly and has to end the loading state itself, as a new provider starts out loading.
    if (stored) {
        const QString box = QString::fromLatin1(kMenuBox);
        QVERIFY(m_store->openBox(box));
        QVERIFY(replaceStoredMenus(m_store->box<MenuModel>(box), {menu}, QStringLiteral("1001")));
        m_menu->loadLocalMenu();
    } else {
        m_menu->setLoading(false);
        m_menu->showMenu(menu);
    }
    auto *screen = new MenuScreen(MenuType::vertical, *m_menu, *m_cart, &m_window);
    screen->resize(m_window.size());
    screen->show();
    // The test has set no category up to here, so this one was chosen by the provider or the
    // screen.
    QCOMPARE(m_menu->selectedCategoryId(), category);
    QVERIFY(categoryCard(screen, category));
    QVERIFY(categoryCard(screen, category)->isSelectedCategory());
    QVERIFY2(cardNamed(screen, card), qPrintable(shownTexts(screen).join(u'|')));
    for (QWidget *empty : screen->findChildren<QWidget *>(QStringLiteral("menuEmptyState")))
        QVERIFY(!empty->isVisible());

    // A choice that the next menu still shows is kept.
    m_menu->setSelectedCategoryId(10);
    // The same menu arrives again while category 10 is chosen. Going back to the first category
    // here would move the user away from what they were looking at.
    m_menu->showMenu(menu);
    QCOMPARE(m_menu->selectedCategoryId(), 10);
}

// In the first menu only "Soup" has an item, so both "Soon" and a search for "zzz" show nothing
// although the menu isn't empty. In the second menu no category has items, and only there may the
// text about an empty menu appear.
void TestMenuScreen::emptyTextOnlyForAMenuWithoutItems_data()
{
    QTest::addColumn<QString>("menuJson");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("menuEmpty");
    const char *withEmptyCategory = R"({"menuId":"0","menuName":"Main Menu","CategoryList":[
        {"CategryId":1,"CategryName":"Soon","CategryStatus":1,"CategryPosition":1},
        {"CategryId":2,"CategryName":"Soup","CategryStatus":1,"CategryPosition":2,
         "ItemListWidget":[{"ItemId":21,"ItemName":"Tomato","Price":4.0}]}]})";
    const char *nothing = R"({"menuId":"0","menuName":"Main Menu","CategoryList":[
        {"CategryId":1,"CategryName":"Soon","CategryStatus":1}]})";
    QTest::newRow("empty category of a full menu") << withEmptyCategory << 1 << "" << false;
    QTest::newRow("search that matches nothing") << withEmptyCategory << 2 << "zzz" << false;
    QTest::newRow("menu without items") << nothing << 1 << "" << true;
}

// "Your menu is empty" asks the owner to add items: shown only when the
// menu has none, not for one category or a search that shows nothing.
void TestMenuScreen::emptyTextOnlyForAMenuWithoutItems()
{
    QFETCH(QString, menuJson);
    QFETCH(int, category);
    QFETCH(QString, search);
    QFETCH(bool, menuEmpty);
    m_menu->showMenu(fixtureMenu(menuJson.toUtf8().constData()));
    m_menu->setSelectedCategoryId(category);
    MenuItemGridView grid(*m_menu, *m_cart, &m_window);
    grid.resize(m_window.size());
    grid.show();
    if (!search.isEmpty()) {
        m_menu->setSearchItemName(search);
        // Comparing with the text as given works because it is in lower case already, the form in
        // which the provider keeps it.
        QTRY_COMPARE_WITH_TIMEOUT(m_menu->searchItemName(), search, 5000);
    }
    // A widget added to a shown grid shows from the event loop.
    const QString expected = l10n::tr(menuEmpty ? "order_detail_your_menu_is_empty" : "menu_screen_no_item_found");
    QTRY_VERIFY2_WITH_TIMEOUT(shownTexts(&grid).contains(expected), qPrintable(shownTexts(&grid).join(u'|')), 5000);
    const QString other = l10n::tr(menuEmpty ? "menu_screen_no_item_found" : "order_detail_your_menu_is_empty");
    QVERIFY(!shownTexts(&grid).contains(other));
}

void TestMenuScreen::changingTheViewLeavesNothingOfTheLast_data()
{
    // From a category with a sub-category and items, or from inside the
    // sub-category, to another view.
    QTest::addColumn<bool>("openSubCategory");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("gone");
    // All the texts shown for category 10, headings included. The last row begins inside the
    // sub-category and so lists the texts of that view.
    const QStringList pizza{"Calzone", "Categories", "Items", "Margherita", "Pepperoni", "Pizza"};
    QTest::newRow("to the deals") << false << int(MenuProvider::kDealsCategoryId) << "Combo" << pizza;
    QTest::newRow("to another category") << false << 20 << "cola" << pizza;
    QTest::newRow("from a sub-category") << true << 20 << "cola"
                                         << QStringList{"Calzone", "Calzone Ham", "Items", "Pizza"};
}

// What the last view showed goes as the view changes, before any deletion
// runs: nothing of it stays painted over the new tiles.
void TestMenuScreen::changingTheViewLeavesNothingOfTheLast()
{
    QFETCH(bool, openSubCategory);
    QFETCH(int, next);
    QFETCH(QString, shown);
    QFETCH(QStringList, gone);
    m_menu->showMenu(fixtureMenu());
    MenuItemGridView grid(*m_menu, *m_cart, &m_window);
    grid.resize(m_window.size());
    grid.show();
    m_menu->setSelectedCategoryId(10);
    // Widgets added to a shown grid show from the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(grid.findChild<SubCategoryCard *>() && grid.findChild<SubCategoryCard *>()->isVisible(),
                             5000);
    // The test waits until the sub-category is really on screen. Otherwise its texts would be
    // missing later simply because they had never been shown.
    if (openSubCategory) {
        m_menu->navigateToSubCategory(m_menu->visibleSubCategories().first());
        QTRY_VERIFY_WITH_TIMEOUT(grid.findChild<QWidget *>(QStringLiteral("breadcrumbBar"))
                                     && grid.findChild<QWidget *>(QStringLiteral("breadcrumbBar"))->isVisible(),
                                 5000);
        QVERIFY(cardNamed(&grid, QStringLiteral("Calzone Ham")));
    }

    // From here on the event loop isn't run, so widgets left to deleteLater() still exist. They
    // have to be hidden already for the checks below to pass, and the new card has to be visible.
    m_menu->setSelectedCategoryId(next);
    QVERIFY(cardNamed(&grid, shown));
    const QStringList texts = shownTexts(&grid);
    for (const QString &text : std::as_const(gone))
        QVERIFY2(!texts.contains(text), qPrintable(text + QStringLiteral(" still shown among: ") + texts.join(u'|')));
}

// A button reads "&" as a shortcut mark.
void TestMenuScreen::categoryNamesShowTheirAmpersand()
{
    MenuCategoryModel category;
    category.categryId = 4;
    category.categryName = QStringLiteral("Burgers & Wraps");
    CategorySelectionCard card(Qt::Vertical, category, false, *m_menu);
    // text() returns the stored string with the doubled sign; the button paints it as a single
    // "&".
    QCOMPARE(card.text(), QStringLiteral("Burgers && Wraps"));
}

void TestMenuScreen::categoryCardShowsItsChoice_data()
{
    // The card shows category 4; the choice moves from `before` to `after`.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("selected");
    QTest::newRow("becomes chosen") << 9 << 4 << true;
    QTest::newRow("loses the choice") << 4 << 5 << false;
}

// With the program's look, a choice made while the card is shown fills it,
// makes its name bold, and keeps the owner's text size.
void TestMenuScreen::categoryCardShowsItsChoice()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, selected);
    // The size is stored before the card is built. The check on 21 pixels then shows that neither
    // the program's style nor the bold font replaces it.
    QCoro::waitFor(AppPref::setCategoryNameFontSize(21));
    m_menu->setSelectedCategoryId(before);
    // Declared before the page so that it is destroyed after it, which keeps the look in place for
    // as long as the card exists.
    const testsupport::ProgramLooks looks;
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    MenuCategoryModel category;
    category.categryId = 4;
    category.categryName = QStringLiteral("Burgers");
    auto *card = new CategorySelectionCard(Qt::Vertical, category, false, *m_menu, &page);
    column->addWidget(card);
    page.resize(200, 80);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    m_menu->setSelectedCategoryId(after);
    QCoreApplication::processEvents();

    QCOMPARE(card->font().pixelSize(), 21);
    QCOMPARE(card->font().bold(), selected);
    const QImage picture = card->grab().toImage();
    // Samples one point at an eighth of the width and half the height, to read the card's fill and
    // not its name. A chosen card has the light shade of the brand colour, any other is white.
    const QColor fill = picture.pixelColor(picture.width() / 8, picture.height() / 2);
    const QColor expected = selected ? CustomColors::liteFrom(theme::color(theme::kBrandTeal)) : QColor(Qt::white);
    QCOMPARE(fill.name(), expected.name());
}

// The colour is stored with capital letters but expected in small ones, because QColor::name()
// writes them small. Without a choice the strip has the brand colour.
void TestMenuScreen::priceStripShowsTheOwnersColour_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("chosen colour") << QStringLiteral("#7B1FA2") << QStringLiteral("#7b1fa2");
    QTest::newRow("none chosen") << QString() << QColor(theme::color(theme::kBrandTeal)).name();
}

// Cards without pictures put the price on a strip of the colour the owner
// picked, on the program's look.
void TestMenuScreen::priceStripShowsTheOwnersColour()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCoro::waitFor(AppPref::setItemCardColor(stored));
    const testsupport::ProgramLooks looks;
    CardDisplay display;
    // The strip belongs to cards without pictures, so the picture has to be off before the card is
    // built.
    display.showImage = false;
    MenuItemCard card(QStringLiteral("Tea"), 2.5, QString(), {}, true, false, display, false);
    card.resize(140, 120);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    auto *price = card.findChild<QLabel *>(QStringLiteral("itemPrice"));
    QVERIFY(price);
    const QImage picture = price->grab().toImage();
    // Three pixels from the left edge, half-way down: a point on the strip itself, away from the
    // figures of the price.
    QCOMPARE(picture.pixelColor(3, picture.height() / 2).name(), shown);
}

// In this layout the categories fill the page as tiles. A tile opens its items, the back button
// returns to the tiles, and so does switching to another menu.
void TestMenuScreen::categoryGridLayoutOpensAndReturns()
{
    storeFixture();
    m_menu->loadLocalMenu();
    auto *screen = new MenuScreen(MenuType::categoryGridView, *m_menu, *m_cart, &m_window);
    screen->resize(m_window.size());
    screen->show();
    QWidget *categoryGrid = screen->findChild<QWidget *>(QStringLiteral("categoryGrid"));
    QTRY_VERIFY_WITH_TIMEOUT(categoryGrid->isVisible(), 5000);
    SubCategoryCard *pizza = nullptr;
    for (SubCategoryCard *card : categoryGrid->findChildren<SubCategoryCard *>()) {
        if (card->name() == QStringLiteral("Pizza"))
            pizza = card;
    }
    QVERIFY(pizza);
    QTest::mouseClick(pizza, Qt::LeftButton);
    QCOMPARE(m_menu->selectedCategoryId(), 10);
    QTRY_VERIFY_WITH_TIMEOUT(cardNamed(screen, QStringLiteral("Margherita")), 5000);
    QVERIFY(!categoryGrid->isVisible());
    auto *back = screen->findChild<QPushButton *>(QStringLiteral("backToCategory"));
    QVERIFY(back && back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(!m_menu->selectedGridCategory());
    QVERIFY(categoryGrid->isVisible());

    // A menu switch while a category is open returns to the category grid.
    QTest::mouseClick(pizza, Qt::LeftButton);
    // A name is enough for the switch. This menu has no categories, so the open one can't be found
    // in it.
    MenuModel lunch;
    lunch.menuName = QStringLiteral("Lunch");
    m_menu->switchMenu(lunch);
    QTRY_VERIFY_WITH_TIMEOUT(!m_menu->selectedGridCategory(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(categoryGrid->isVisible(), 5000);
}

void TestMenuScreen::dropdownSwitchesMenus()
{
    storeFixture();
    m_menu->loadLocalMenu();
    AdditionalMenuDropdown dropdown(*m_menu);
    QComboBox *combo = dropdown.comboBox();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("Main Menu"));
    const int lunch = combo->findText(QStringLiteral("Lunch"));
    QVERIFY(lunch >= 0);
    // Qt sends activated only when a user picks an entry, so the test sends it itself. That
    // doesn't move the combo box, so the new current text below shows that the dropdown followed
    // the provider.
    emit combo->activated(lunch);
    QCOMPARE(m_menu->selectedMenuName(), QStringLiteral("Lunch"));
    QCOMPARE(combo->currentText(), QStringLiteral("Lunch"));
}

// The chooser's white text sits on the brand colour; its open list is white
// and shows each menu's name in dark text.
void TestMenuScreen::dropdownListShowsItsMenus()
{
    // The style sheet is put on the page as in the program, since the fault this looks for, white
    // names on a white list, can only come from the styling.
    storeFixture();
    m_menu->loadLocalMenu();
    QWidget page;
    page.setStyleSheet(AppStyle::styleSheet());
    auto *column = new QVBoxLayout(&page);
    auto *dropdown = new AdditionalMenuDropdown(*m_menu, false, &page);
    column->addWidget(dropdown);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QComboBox *combo = dropdown->comboBox();
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    // Paints one row at a time and counts pixels with a grey value below 100. White text on white
    // would give none; more than 10 means that the name can be read.
    for (int row = 0; row < combo->count(); ++row) {
        const QRect cell = list->visualRect(combo->model()->index(row, 0));
        const QImage picture = list->viewport()->grab(cell).toImage();
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 100;
        QVERIFY2(dark > 10, qPrintable(combo->itemText(row)));
    }
    combo->hidePopup();
}

// Follows the customer button through order method, pending customer and clicks. The hook goes
// into the shared registry, as the screen is given no registry of its own.
void TestMenuScreen::customerButton()
{
    int opened = 0;
    nav::registry().provide<nav::Id::OpenCustomerPopup>([&] { ++opened; });
    auto *screen = new MenuScreen(MenuType::vertical, *m_menu, *m_cart, &m_window);
    screen->resize(m_window.size());
    screen->show();
    auto *button = screen->findChild<QPushButton *>(QStringLiteral("customerButton"));
    auto *cross = screen->findChild<QPushButton *>(QStringLiteral("clearPendingCustomer"));
    QVERIFY(button && cross);
    QCoro::waitFor(m_cart->setSelectedMethod(orders::OrderMethod::DineIn));   // dine in: no customer button
    QVERIFY(!button->isVisible());
    QCoro::waitFor(m_cart->setSelectedMethod(orders::OrderMethod::TakeAway));
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), l10n::tr("menu_screen_customer"));
    QVERIFY(!cross->isVisible());

    orders::OrderCustomerModel guest;
    // A guest is recognised despite blanks and capitals and isn't shown by name, so the button
    // keeps its general label. The cross still appears, because there is a customer to clear.
    guest.userName = QStringLiteral("  GUEST ");
    m_cart->setPendingCustomerDetails(guest);
    QCOMPARE(button->text(), l10n::tr("menu_screen_customer"));
    QVERIFY(cross->isVisible());
    orders::OrderCustomerModel ann;
    ann.userName = QStringLiteral(" Ann ");
    m_cart->setPendingCustomerDetails(ann);
    QCOMPARE(button->text(), QStringLiteral("Ann"));

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(opened, 1);
    QTest::mouseClick(cross, Qt::LeftButton);
    QVERIFY(!m_cart->pendingCustomerDetails());
    // Still 1: the click on the cross must not also count as a click on the customer button.
    QCOMPARE(opened, 1);
}

void TestMenuScreen::smallSignsFitTheirButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("breadcrumb back") << QStringLiteral("breadcrumbBack");
    QTest::newRow("stepper minus") << QStringLiteral("minusButton");
    QTest::newRow("stepper plus") << QStringLiteral("plusButton");
}

void TestMenuScreen::smallSignsFitTheirButtons()
{
    QFETCH(QString, button);
    // The program's look, with its padding on every button.
    QWidget page;
    page.setStyleSheet(AppStyle::styleSheet());
    auto *column = new QVBoxLayout(&page);
    // Both widgets are on the page in each row, and the row only picks the button to measure, by
    // its object name.
    column->addWidget(new BreadcrumbNavigationBar(
        {QStringLiteral("Drinks"), QStringLiteral("Hot")}, [] {}, {}, &page));
    auto *stepper = new QuantityStepperWidget(&page);
    stepper->set(
        2, [] {}, [] {});
    column->addWidget(stepper);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    auto *sign = page.findChild<QPushButton *>(button);
    QVERIFY(sign);
    // The option is filled by hand because the button's own method for it is protected. initFrom()
    // brings size, font and state, and the style then returns the area left for the text once
    // border and padding are taken off.
    QStyleOptionButton option;
    option.initFrom(sign);
    option.text = sign->text();
    option.features |= QStyleOptionButton::Flat;
    const QRect room = sign->style()->subElementRect(QStyle::SE_PushButtonContents, &option, sign);
    // If the sign is wider than this area it gets cut. The message gives the room in pixels, to
    // show how much is missing.
    QVERIFY2(QFontMetrics(sign->font()).horizontalAdvance(sign->text()) <= room.width(),
             qPrintable(QStringLiteral("%1 px of room").arg(room.width())));
}

// On a phone the two search fields share the width beside the categories:
// their hints show whole, not cut with an ellipsis.
void TestMenuScreen::searchHintsFitAtPhoneWidth()
{
    // The program's look and its English hints, as the user sees them.
    const testsupport::ProgramLooks looks;
    // The width of a hint depends on its language, so the real English texts are loaded instead of
    // whatever the other tests run with.
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    // Takes the loaded texts away again on any way out, a failed check included, as they are
    // shared by the whole program.
    const auto unload = qScopeGuard([] { l10n::AppLocalizations::resetCurrent(); });
    m_menu->showMenu(fixtureMenu());
    QWidget phone;
    phone.resize(400, 800);
    auto *column = new QVBoxLayout(&phone);
    // Without margins the screen gets the full 400 pixels, which the limit of 200 per field below
    // relies on.
    column->setContentsMargins(0, 0, 0, 0);
    // The screen takes its layout from the shown window's width.
    phone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&phone));
    column->addWidget(new MenuScreen(MenuType::vertical, *m_menu, *m_cart, &phone));
    QCoreApplication::processEvents();
    for (const char *name : {"itemCodeSearch", "itemNameSearch"}) {
        auto *field = phone.findChild<CustomSearchField *>(QLatin1String(name));
        QVERIFY(field);
        QVERIFY(field->width() < 200);   // the phone's half width
        const int hint = QFontMetrics(field->font()).horizontalAdvance(field->placeholderText());
        // The hint's full width has to fit the room the field reports. The check on the font size
        // after it rules out a hint that fits only because it became too small to read.
        QVERIFY2(hint <= field->hintRoom(),
                 qPrintable(QStringLiteral("%1: %2 px of hint in %3").arg(name).arg(hint).arg(field->hintRoom())));
        QVERIFY(field->font().pixelSize() >= CustomSearchField::kSmallestHintPixels);
    }
}

void TestMenuScreen::ordersButtonFollowsTheStore_data()
{
    QTest::addColumn<bool>("synced");
    QTest::newRow("placed here") << false;
    QTest::newRow("synced from another terminal") << true;
}

// The button's label has to follow the order store, whether an order was placed on this terminal
// or came in from another. The screen works on the fixture's own cart and orders here, not on
// m_cart.
void TestMenuScreen::ordersButtonFollowsTheStore()
{
    QFETCH(bool, synced);
    const auto prefs = ordertest::freshPrefs();
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    nav::registry().provide<nav::Id::OpenOrders>([] {});
    // Asks the store on each call, so the button gets the count of the moment. The lambda refers
    // to the fixture and may be used only while that exists.
    nav::registry().provide<nav::Id::ActiveOrderCount>([&f] { return f.orders.active.getActiveOrderCount(); });
    auto *screen = new MenuScreen(MenuType::vertical, *m_menu, f.cart, &m_window, &f.orders.active);
    screen->resize(m_window.size());
    screen->show();
    auto *button = screen->findChild<QPushButton *>(QStringLiteral("ordersButton"));
    QVERIFY(button);
    // With no active orders the label stands alone, without a "(0)".
    QCOMPARE(button->text(), l10n::tr("menu_screen_active_orders"));
    if (synced) {
        orders::ActiveOrderModel order;
        order.orderId = QStringLiteral("P2-001");
        order.shopId = QStringLiteral("77");
        order.orderDetails.deliveryMethod = QStringLiteral("Take Away");
        order.orderDetails.deliveryMethodId = 1;
        orders::OrderKotModel kot;
        kot.kotId = QStringLiteral("P2-1");
        kot.itemList = {orders::OrderItemModel{}};
        order.kotList = {kot};
        // Brings the order in as an event from another terminal, without the cart or the order
        // service taking part.
        QCoro::waitFor(
            f.orders.synced.applyEvent(netsync::PosNetworkEvent::upsert(QStringLiteral("peer"), order.toMap())));
    } else {
        QCoro::waitFor(f.cart.setSelectedMethod(orders::OrderMethod::TakeAway));
        f.cart.addToCart(ordertest::item(1, 10));
        QVERIFY(QCoro::waitFor(ordering::OrderService::placeAndSettleOrder(f.cart, &f.network, f.orders)));
    }
    // Checked as soon as the order is in, without polling, so the button has to be up to date by
    // the time the waited-for call returns.
    QCOMPARE(button->text(), l10n::tr("menu_screen_active_orders") + QStringLiteral(" (1)"));
    // The fixture is a local object and is gone before cleanup would delete the screen. Deleting
    // the screen here means it never outlives the cart and the order store it was given.
    delete screen;
}

// Creates the application, runs the slots and returns the result. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMenuScreen)
#include "tst_menu_screen.moc"
