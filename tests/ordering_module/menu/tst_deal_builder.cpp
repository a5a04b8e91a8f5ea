/*
 * Exercises building a meal deal: fixtures are parsed from JSON, a deal is made current in a
 * DealProvider, and one item per group is picked by zero-based index until the last pick puts the
 * deal in the CartProvider. Most checks call the builder's free functions directly; a DealScreen
 * is built only where its back button, cards or step pills matter. Both providers are new for each
 * test, while the settings file and toast host are set up once. The cart line appears at once on
 * the last pick, but the closing callback and the builder reset come later from the event loop, so
 * tests must wait for those.
 */
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/deal_provider.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "ordering_module/menu/view/screens/deal_screen.h"
#include "ordering_module/menu/view/screens/menu_add_on_screen.h"
#include "ordering_module/menu/view/widgets/menu_item_grid.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace menu;

namespace {

// Three groups; group 1's first item has sizes, group 3 is one drink.
const char *kDeal = R"({"DealId":9,"DealName":"Pizza Night","DealPrice":20.0,"DealStatus":1,"OrderMethod":"1,2",
  "tax_list":[{"taxId":1,"taxName":"Tax","taxpercentage":8.0,"taxType":0}],
  "ItemGroupList":[
    {"GroupNo":1,"CategoryList":[{"CategryId":1,"CategryName":"Pizzas","ItemListWidget":[
      {"ItemId":11,"ItemName":"Pepperoni","Price":9.0,"IsSizeAvailable":1,"SizeListWidget":[{"SizeId":"a","SizeName":"Large","Price":4.0}]},
      {"ItemId":12,"ItemName":"Margherita","Price":8.0}]}]},
    {"GroupNo":2,"CategoryList":[{"CategryId":2,"CategryName":"Sides","ItemListWidget":[
      {"ItemId":21,"ItemName":"Fries","Price":3.0},{"ItemId":22,"ItemName":"Wings","Price":5.0,"NonVegType":1}]}]},
    {"GroupNo":3,"CategoryList":[{"CategryId":3,"CategryName":"Empty","ItemListWidget":[]},
      {"CategryId":4,"CategryName":"Drinks","ItemListWidget":[{"ItemId":31,"ItemName":"Cola","Price":2.0}]}]}]})";

// Malformed text makes parse() throw, so a typo in a fixture ends the test with an exception and
// not with a failed comparison.
MenuDealModel dealFrom(const char *json)
{
    return MenuDealModel::fromJson(nlohmann::ordered_json::parse(json));
}

// Takes the group's last category, which is how group 2 skips the category without items and gives
// Cola. Both lists are dereferenced and indexed unchecked, so the deal must have the groups,
// categories and items asked for.
MenuItemModel itemAt(const MenuDealModel &deal, int group, int index)
{
    return deal.itemGroupList->at(group).categoryList->last().itemListWidget->at(index);
}

}   // namespace

// Qt Test runs the private slots in the order they are declared. init() runs again before each
// test and before each data row, and a slot ending in _data supplies the rows for the test it is
// named after.
class TestDealBuilder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void orderMethodDecidesWhetherADealOpens_data();
    void orderMethodDecidesWhetherADealOpens();
    void picksInGroupOrderAddTheDealAtTheLastOne();
    void goingBackReplacesAnEarlierPick();
    void sizeAndExtrasArePricedOnTheDeal();
    void oneGroupDealIsAddedAtTheFirstPick();
    void noCurrentDealAddsNothing();
    void columns_data();
    void columns();
    void vegMark();
    void screenShowsGroupsAndTheNoItemText();

private:
    QTemporaryDir m_dir;
    // Hosts the toasts. It is declared before the providers, so it is destroyed after them.
    QWidget m_window;
    std::unique_ptr<DealProvider> m_deals;
    std::unique_ptr<CartProvider> m_cart;
};

void TestDealBuilder::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    // The path is set before init() so that the settings live in the temporary folder, which is
    // deleted along with the test object.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
    getIt().registerLazySingleton<ItemCustomizationProvider>(
        [] { return std::make_unique<ItemCustomizationProvider>(); });
}

void TestDealBuilder::init()
{
    // Toasts can outlast the test that raised them, and the order method test counts them exactly.
    CustomToast::closeAll();
    m_deals = std::make_unique<DealProvider>();
    m_cart = std::make_unique<CartProvider>();
    // waitFor() runs an event loop until the coroutine is done, so the method is in place before a
    // test opens a deal. Take away is 1 in the rows below, which the fixture's "1,2" allows.
    QCoro::waitFor(m_cart->setSelectedMethod(orders::OrderMethod::TakeAway));
}

void TestDealBuilder::orderMethodDecidesWhetherADealOpens_data()
{
    QTest::addColumn<QString>("methods");   // "absent" leaves the key out
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("opens");
    QTest::newRow("take away in 1,2") << "1,2" << 1 << true;
    QTest::newRow("dine in in 1,2") << "1,2" << 2 << true;
    QTest::newRow("delivery not in 1,2") << "1,2" << 5 << false;
    // A deal that names no order methods is refused; a missing key does not mean "open for all".
    QTest::newRow("absent") << "absent" << 1 << false;
}

void TestDealBuilder::orderMethodDecidesWhetherADealOpens()
{
    QFETCH(QString, methods);
    QFETCH(int, method);
    QFETCH(bool, opens);
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(kDeal);
    // The JSON is edited before it becomes a model, so the "absent" row really tests a missing key
    // and not an empty string.
    if (methods == QLatin1String("absent"))
        json.erase("OrderMethod");
    else
        json["OrderMethod"] = methods.toStdString();
    QCoro::waitFor(m_cart->setSelectedMethod(orders::OrderMethod(method)));
    QCOMPARE(openDeal(MenuDealModel::fromJson(json), *m_deals, *m_cart), opens);
    // The return value and the provider must agree: a refused deal may not be left behind as the
    // current one.
    QCOMPARE(m_deals->currentDeal().has_value(), opens);
    // A refusal raises exactly one toast and a success none. QCOMPARE leaves the test on a
    // mismatch, so first() below is not reached with an empty list.
    QCOMPARE(CustomToast::shown().size(), opens ? 0 : 1);
    if (!opens)
        QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Deal is not available for this order method"));
}

void TestDealBuilder::picksInGroupOrderAddTheDealAtTheLastOne()
{
    const MenuDealModel deal = dealFrom(kDeal);
    QVERIFY(openDeal(deal, *m_deals, *m_cart));
    int closed = 0;
    // Captures the counter by reference and is called only after the last pick has returned, so
    // the counter must live until the wait below is over.
    const auto close = [&closed] { ++closed; };
    // Index 1 is Margherita, which has no sizes and is therefore taken straight away. The selected
    // group then moves from 0 to 1.
    pickDealItem(*m_deals, *m_cart, 0, itemAt(deal, 0, 1), close);
    QCOMPARE(m_deals->selectedGroupIndex(), 1);
    pickDealItem(*m_deals, *m_cart, 1, itemAt(deal, 1, 0), close);
    QCOMPARE(m_deals->selectedGroupIndex(), 2);
    // With two of three groups picked the cart is still empty; nothing is added in parts.
    QVERIFY(m_cart->dealCartItems().isEmpty());
    pickDealItem(*m_deals, *m_cart, 2, itemAt(deal, 2, 0), close);
    QCOMPARE(m_cart->dealCartItems().size(), 1);
    const CartDealModel added = m_cart->dealCartItems().first();
    QCOMPARE(added.dealId, 9);
    QCOMPARE(added.quantity, 1);
    QCOMPARE(added.taxList.size(), 1);
    QCOMPARE(added.orderMethod, QStringLiteral("1,2"));
    QCOMPARE(added.items.size(), 3);
    QCOMPARE(added.items.at(0).itemName, QStringLiteral("Margherita"));
    // The stored index counts from zero, so the drink from GroupNo 3 carries 2.
    QCOMPARE(added.items.at(2).groupIndex, 2);
    // The three picks count as one addition, because the deal is one cart line.
    QCOMPARE(m_cart->itemAddedCount(), 1);
    // The screen closes and the builder resets after this frame.
    QCOMPARE(closed, 0);
    // QTRY_COMPARE keeps the event loop running until the value matches or its timeout ends; a
    // plain compare would still see 0.
    QTRY_COMPARE(closed, 1);
    QVERIFY(!m_deals->currentDeal());
}

void TestDealBuilder::goingBackReplacesAnEarlierPick()
{
    const MenuDealModel deal = dealFrom(kDeal);
    // Setting the deal directly skips the order method check that openDeal makes.
    m_deals->setCurrentDeal(deal);
    pickDealItem(*m_deals, *m_cart, 0, itemAt(deal, 0, 1), {});
    pickDealItem(*m_deals, *m_cart, 1, itemAt(deal, 1, 0), {});
    // The screen is built after two picks, so it starts at group 2, and each back click lowers the
    // index by one: 2, 1, 0.
    DealScreen screen(*m_deals, *m_cart);
    QTest::mouseClick(screen.backButton(), Qt::LeftButton);
    QTest::mouseClick(screen.backButton(), Qt::LeftButton);
    QCOMPARE(m_deals->selectedGroupIndex(), 0);
    // Margherita was picked; Pepperoni has sizes, so take it as a plain pick.
    selectSimpleDealItem(*m_deals, *m_cart, 0, itemAt(deal, 0, 0), {});
    // The builder moves on by one group, to 1, even though that group already has a pick.
    QCOMPARE(m_deals->selectedGroupIndex(), 1);
    // Picks are kept by group index, so the second pick for group 0 takes the place of Margherita
    // and the count stays at 2.
    QCOMPARE(m_deals->selectedItems().size(), 2);
    QCOMPARE(m_deals->selectedItems().value(0).itemName, QStringLiteral("Pepperoni"));
    QCOMPARE(m_deals->selectedItems().value(1).itemName, QStringLiteral("Fries"));   // later picks stay
}

void TestDealBuilder::sizeAndExtrasArePricedOnTheDeal()
{
    const MenuDealModel deal = dealFrom(kDeal);
    m_deals->setCurrentDeal(deal);
    // Filled by hand with what a customization would hand back, so no add-on screen is needed
    // here.
    DealItemCustomizationResult result;
    result.sizeName = QStringLiteral("Large");
    result.sizePrice = 4.0;
    result.sizeId = QStringLiteral("a");
    result.extrasTotal = 2.5;
    result.customizationDetails = QStringLiteral("not carried");
    takeCustomizedDealItem(*m_deals, *m_cart, 0, itemAt(deal, 0, 0), result, {});
    pickDealItem(*m_deals, *m_cart, 1, itemAt(deal, 1, 0), {});
    pickDealItem(*m_deals, *m_cart, 2, itemAt(deal, 2, 0), {});
    const CartDealModel added = m_cart->dealCartItems().first();
    QCOMPARE(added.dealPrice, 20.0);
    // The base price is the chosen size's 4.0, not the 9.0 of the item itself.
    QCOMPARE(added.items.first().basePrice, 4.0);
    QCOMPARE(added.items.first().extraPrice, 2.5);
    QCOMPARE(added.items.first().sizeName, QStringLiteral("Large"));
    // Only the extras come on top of the deal price: 20.0 + 2.5 = 22.5. The size's 4.0 is recorded
    // but not charged, and the 8 percent tax is not part of the subtotal.
    QCOMPARE(added.subTotal(), 22.5);
}

void TestDealBuilder::oneGroupDealIsAddedAtTheFirstPick()
{
    const MenuDealModel deal = dealFrom(R"({"DealId":5,"DealName":"Solo","DealPrice":4.0,"OrderMethod":"1",
        "ItemGroupList":[{"GroupNo":1,"CategoryList":[{"CategryId":1,"ItemListWidget":[{"ItemId":1,"ItemName":"Tea"}]}]}]})");
    QVERIFY(openDeal(deal, *m_deals, *m_cart));
    int closed = 0;
    // The only group is also the last one, so this single pick completes the deal. Tea has no
    // price in the JSON, and the subtotal stays at the deal's 4.0.
    pickDealItem(*m_deals, *m_cart, 0, itemAt(deal, 0, 0), [&closed] { ++closed; });
    QCOMPARE(m_cart->dealCartItems().size(), 1);
    QCOMPARE(m_cart->dealCartItems().first().subTotal(), 4.0);
    QTRY_COMPARE(closed, 1);
}

void TestDealBuilder::noCurrentDealAddsNothing()
{
    const MenuDealModel deal = dealFrom(kDeal);
    int closed = 0;
    // The item is real, but the deal it comes from was never set on the provider, so the pick has
    // nothing to belong to.
    selectSimpleDealItem(*m_deals, *m_cart, 0, itemAt(deal, 2, 0), [&closed] { ++closed; });
    QVERIFY(m_cart->dealCartItems().isEmpty());
    // Gives a deferred close the chance to run; without this, a count of 0 would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(closed, 0);
}

void TestDealBuilder::columns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    // The rows sit on both sides of the limits 600, 1200 and 1350. A width equal to a limit still
    // belongs to the narrower layout: 1200 gives 6 columns and 1201 gives 8.
    QTest::newRow("600") << 600.0 << 2;
    QTest::newRow("601") << 601.0 << 4;
    QTest::newRow("900") << 900.0 << 4;
    QTest::newRow("1200") << 1200.0 << 6;
    QTest::newRow("1201") << 1201.0 << 8;
    QTest::newRow("1350") << 1350.0 << 8;
    QTest::newRow("1351") << 1351.0 << 9;
}

void TestDealBuilder::columns()
{
    QFETCH(double, width);
    QFETCH(int, columns);
    QCOMPARE(DealProvider::itemColumns(width), columns);
}

void TestDealBuilder::vegMark()
{
    // One non-veg item among several is enough to lose the mark. A deal without groups keeps it,
    // as does an item whose type is 0.
    QVERIFY(!DealProvider::isVeg(dealFrom(kDeal)));   // the wings
    QVERIFY(DealProvider::isVeg(dealFrom(R"({"DealId":1})")));
    QVERIFY(DealProvider::isVeg(dealFrom(
        R"({"DealId":1,"ItemGroupList":[{"CategoryList":[{"ItemListWidget":[{"ItemId":1,"NonVegType":0}]}]}]})")));
}

void TestDealBuilder::screenShowsGroupsAndTheNoItemText()
{
    const MenuDealModel deal = dealFrom(kDeal);
    m_deals->setCurrentDeal(deal);
    DealScreen screen(*m_deals, *m_cart);
    QCOMPARE(screen.itemCards().size(), 2);
    // Pills stay active for the steps already reached, so the count is the group index plus one: 1
    // at index 0 and 3 at index 2.
    QCOMPARE(screen.stepper()->findChildren<QLabel *>(QStringLiteral("stepPillActive")).size(), 1);
    // The screen follows the provider at once, with no event processing in between. The old cards
    // must be out of the widget tree by then, or the search would count them too.
    m_deals->setSelectedGroupIndex(2);
    QCOMPARE(screen.itemCards().size(), 1);   // the empty category gives no section
    QCOMPARE(screen.stepper()->findChildren<QLabel *>(QStringLiteral("stepPillActive")).size(), 3);

    // A group whose only category is empty, or a deal without groups.
    m_deals->setCurrentDeal(
        dealFrom(R"({"DealId":2,"ItemGroupList":[{"CategoryList":[{"CategryId":1,"ItemListWidget":[]}]}]})"));
    DealScreen empty(*m_deals, *m_cart);
    // An empty group must show its message label in place of the cards, hence both checks.
    QVERIFY(empty.itemCards().isEmpty());
    QVERIFY(empty.findChild<QLabel *>(QStringLiteral("dealNoItems")));
}

QTEST_MAIN(TestDealBuilder)
#include "tst_deal_builder.moc"
