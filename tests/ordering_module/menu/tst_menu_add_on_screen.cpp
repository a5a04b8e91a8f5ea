// The add-on screen built offscreen against the real cart, and the
// open-price dialog it and the item tiles open.
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "ordering_module/menu/view/menu_view_entries.h"
#include "ordering_module/menu/view/screens/menu_add_on_screen.h"
#include "ordering_module/menu/view/widgets/change_item_price_dialog.h"
#include "ordering_module/menu/view/widgets/menu_add_on/add_on_controls.h"
#include "ordering_module/menu/view/widgets/menu_add_on/add_on_sections.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/program_looks.h"
#include "support/ui_lookups.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace menu;

namespace {

using json = nlohmann::ordered_json;

// Sizes Regular 7 and Large 9; Toppings (several): Cheese 1 (Large 1.5),
// Avocado 2 (sold out); Base (one of, mandatory): Rice, Quinoa 0.5; Spice
// (mandatory): Mild, Hot.
const char *kBowlJson = R"({
  "ItemId": 702, "ItemName": "Build Your Bowl", "Price": 7.0, "SizeId": "",
  "IsSizeAvailable": 1, "SizeListWidget": [
    {"SizeId": "r", "SizeName": "Regular", "Price": 7.0}, {"SizeId": "l", "SizeName": "Large", "Price": 9.0}],
  "IsCustom": 1, "FoodItemCustomizationwidgetList": [
    {"CustomCatId": 31, "CustomCatName": "Toppings", "SelectionType": 1, "MaxVal": 3, "ingredientwidgetList": [
      {"IngredientId": 311, "IngredientName": "Cheese", "Price": 1.0, "IsSizeAvalilable": 1,
       "FoodSubTypeList": [{"SizeName": "Regular", "Price": 1.0}, {"SizeName": "Large", "Price": 1.5}]},
      {"IngredientId": 312, "IngredientName": "Avocado", "Price": 2.0, "sold_out_flag": 1}]},
    {"CustomCatId": 32, "CustomCatName": "Base", "SelectionType": 0, "IsMandatory": 1, "ingredientwidgetList": [
      {"IngredientId": 321, "IngredientName": "Rice", "Price": 0.0},
      {"IngredientId": 322, "IngredientName": "Quinoa", "Price": 0.5}]}],
  "IsPreference": 1, "FooditemprefrencewidgetList": [
    {"Id": "41", "Name": "Spice", "IsMandatory": 1, "max_selection": 1,
     "PrefOptionList": [{"Name": "Mild", "option_id": 411}, {"Name": "Hot", "option_id": 412}]}]
})";

// Parses anew on each call, so the model given to the state and the one given to the screen are
// separate objects with equal content.
MenuItemModel bowl(const char *text = kBowlJson)
{
    return MenuItemModel::fromJson(json::parse(text));
}

// Turns on all three sections and leaves onSaved unset, which makes the add button put the item in
// the cart.
MenuAddOnScreen::Options everything()
{
    MenuAddOnScreen::Options options;
    options.showVariants = true;
    options.showPreferences = true;
    options.showExtras = true;
    return options;
}

// Finds a size or preference card by its exact title and returns null when there is none. Search
// again after a size change instead of keeping an old pointer. Hidden cards are found as well,
// since the search goes through the widget tree.
AddOnSelectionCard *cardTitled(QWidget *root, const QString &title)
{
    for (AddOnSelectionCard *card : root->findChildren<AddOnSelectionCard *>()) {
        const QLabel *label = card->findChild<QLabel *>(QStringLiteral("cardTitle"));
        // A card without a title label is passed over and not treated as a match.
        if (label && label->text() == title)
            return card;
    }
    return nullptr;
}

// Works like cardTitled for the extras. Its null result is also used as proof that a row has left
// the screen.
ExtraItemRowWidget *rowNamed(QWidget *root, const QString &name)
{
    for (ExtraItemRowWidget *row : root->findChildren<ExtraItemRowWidget *>()) {
        const QLabel *label = row->findChild<QLabel *>(QStringLiteral("extraName"));
        if (label && label->text() == name)
            return row;
    }
    return nullptr;
}

using testsupport::toastTexts;

}   // namespace

class TestMenuAddOnScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buildsOneLineAndMergesAnIdenticalOne();
    void mandatoryGroupsStopTheAdd();
    void changingTheSizeHidesExtrasWithoutItsPrice();
    void soldOutExtraCannotBeChosen();
    void extrasOfAnItemWithoutSizes();
    void freeExtraLowersTheTotal();
    void choicesShowOnTheProgramLook_data();
    void choicesShowOnTheProgramLook();
    void openPriceItemAsksForThePrice();
    void dealItemHandsTheResultBack();
    void itemTileOpensTheScreen();
    void priceFieldInput_data();
    void priceFieldInput();
    void priceDialogConfirms_data();
    void priceDialogConfirms();

private:
    QWidget m_window;
    // Stands outside the slots section so that Qt Test does not run it as a test of its own.
    void chooseLargeWithCheeseTwiceRiceAndHot(MenuAddOnScreen &screen);

    QTemporaryDir m_dir;
    // Screens are given this cart as a raw pointer and the state below by reference, so both must
    // outlive any screen a test builds on them.
    std::unique_ptr<CartProvider> m_cart;
    std::unique_ptr<ItemCustomizationProvider> m_state;
};

void TestMenuAddOnScreen::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    // The store path comes first, then init(), and only then the setters, so that the values end
    // up in the temporary file.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // The expected texts such as "$ 12.00" and "2 x Cheese($ 1.50)" depend on this currency sign
    // and on the two decimal places set next.
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$")));
    QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));
    CustomToast::setHost(&m_window);
}

void TestMenuAddOnScreen::init()
{
    // Several tests compare the full list of toast texts, so leftovers from an earlier test would
    // fail them.
    CustomToast::closeAll();
    m_cart = std::make_unique<CartProvider>();
    m_state = std::make_unique<ItemCustomizationProvider>();
}

void TestMenuAddOnScreen::cleanup()
{
    // Runs after the test function has returned, when its local screens are already gone and
    // nothing uses the providers any more.
    m_cart.reset();
    m_state.reset();
}

// Makes the choices several tests share, which come to 9 for Large, 2 x 1.5 for Cheese and 0 for
// Rice: 12 in total. The preference Hot has no price. It needs a screen showing sizes, extras and
// preferences.
void TestMenuAddOnScreen::chooseLargeWithCheeseTwiceRiceAndHot(MenuAddOnScreen &screen)
{
    AddOnSelectionCard *large = cardTitled(&screen, QStringLiteral("Large"));
    QVERIFY(large);
    large->tap();
    // Looked up after the size is tapped, because a size change can take extra rows away or bring
    // them back.
    ExtraItemRowWidget *cheese = rowNamed(&screen, QStringLiteral("Cheese"));
    QVERIFY(cheese);
    QTest::mouseClick(cheese->checkBox(), Qt::LeftButton);
    // Ticking the box already counts as one piece, so one press on plus makes two.
    QTest::mouseClick(cheese->stepper()->plus(), Qt::LeftButton);
    ExtraItemRowWidget *rice = rowNamed(&screen, QStringLiteral("Rice"));
    QVERIFY(rice);
    QTest::mouseClick(rice->checkBox(), Qt::LeftButton);
    AddOnSelectionCard *hot = cardTitled(&screen, QStringLiteral("Hot"));
    QVERIFY(hot);
    hot->tap();
}

void TestMenuAddOnScreen::buildsOneLineAndMergesAnIdenticalOne()
{
    // The second round repeats the same choices on a new screen and the same cart. It must raise
    // the quantity of the existing line to 2 instead of adding a second line.
    for (int round = 1; round <= 2; ++round) {
        // The reset comes before the screen is built: it drops the choices of the round before and
        // selects the first size, which gives the opening total of 7.00.
        m_state->resetForItem(bowl());
        auto screen = std::make_unique<MenuAddOnScreen>(bowl(), everything(), *m_state, m_cart.get());
        screen->show();
        QCOMPARE(screen->totalLabel()->text(), QStringLiteral("$ 7.00"));   // Regular preselected
        chooseLargeWithCheeseTwiceRiceAndHot(*screen);
        // A failing QVERIFY inside the helper returns only from the helper, so the failure has to
        // be checked here to stop the test as well.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(screen->totalLabel()->text(), QStringLiteral("$ 12.00"));   // 9 + 2 x 1.5
        QCOMPARE(screen->addButton()->text(), l10n::tr("order_detail_add_to_cart"));
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);

        const QList<CartItemModel> lines = m_cart->cartItems();
        QCOMPARE(lines.size(), 1);
        const CartItemModel &line = lines.first();
        // QCOMPARE needs both sides to have the same type, hence the cast of the loop counter.
        QCOMPARE(line.quantity, qint64(round));
        QCOMPARE(line.orderSize, QStringLiteral("Large"));
        QCOMPARE(line.orderItemSubtypeId, QStringLiteral("l"));
        QCOMPARE(line.orderSizePrice, 9.0);
        // This is the price of one piece. It stays 12.0 in the second round, when the quantity is
        // 2.
        QCOMPARE(line.orderItemPrice, 12.0);
        // Each extra shows its count and the price of a single piece at the chosen size, so two
        // Cheese read 1.50 and not 3.00. An extra that costs nothing is still listed with its
        // price, and " *** " separates the groups.
        QCOMPARE(line.customizationDetails,
                 QStringLiteral("Toppings: 2 x Cheese($ 1.50), *** Base: 1 x Rice($ 0.00),"));
        QCOMPARE(line.preferenceNames, QStringLiteral("Spice:Hot"));
        // One entry for each extras group with a choice, here Toppings and Base. The Spice
        // preference is kept apart in preferenceNames.
        QCOMPARE(line.customDesc.size(), 2);
        // Unlike the details text above, this form puts a plus sign before the price and leaves
        // out the group name.
        QCOMPARE(line.customDesc.first().itemCustValues, QStringLiteral("2 x Cheese(+$ 1.50),"));
        // The id appears once however many pieces are taken, and the comma at the end is part of
        // the value.
        QCOMPARE(line.customIds.first().customItemId, QStringLiteral("311,"));
    }
    // Counts each add, including the one that was merged into the existing line.
    QCOMPARE(m_cart->itemAddedCount(), 2);
}

void TestMenuAddOnScreen::mandatoryGroupsStopTheAdd()
{
    m_state->resetForItem(bowl());
    MenuAddOnScreen screen(bowl(), everything(), *m_state, m_cart.get());
    screen.show();
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    // Both a base and a spice are missing at this point, but extras are checked first and only one
    // message is shown.
    QCOMPARE(toastTexts(), QStringList{QStringLiteral("Please Select Required Add-Ons")});
    QTest::mouseClick(rowNamed(&screen, QStringLiteral("Quinoa"))->checkBox(), Qt::LeftButton);
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    // With the base chosen, the check goes on to the preferences. The latest message is expected
    // at the front of the list.
    QCOMPARE(toastTexts().first(), QStringLiteral("Please Select Required Choices"));
    QVERIFY(m_cart->cartItems().isEmpty());
    cardTitled(&screen, QStringLiteral("Mild"))->tap();
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    QCOMPARE(m_cart->cartItems().size(), 1);
    // Regular 7.0 plus Quinoa 0.5; Mild has no price.
    QCOMPARE(m_cart->cartItems().first().orderItemPrice, 7.5);
}

void TestMenuAddOnScreen::changingTheSizeHidesExtrasWithoutItsPrice()
{
    // Cheese has no price for "Family": it leaves its group when that size is chosen.
    const QByteArray withFamily = QByteArray(kBowlJson).replace(
        R"({"SizeId": "l", "SizeName": "Large", "Price": 9.0}])",
        R"({"SizeId": "l", "SizeName": "Large", "Price": 9.0}, {"SizeId": "f", "SizeName": "Family", "Price": 12.0}])");
    // Built from the edited fixture. QByteArray::replace changes nothing when the searched text is
    // not found, so that text must match the fixture to the letter or there will be no Family card
    // to tap.
    const MenuItemModel item = bowl(withFamily.constData());
    m_state->resetForItem(item);
    MenuAddOnScreen screen(item, everything(), *m_state, m_cart.get());
    screen.show();
    QTest::mouseClick(rowNamed(&screen, QStringLiteral("Cheese"))->checkBox(), Qt::LeftButton);
    // Regular 7.0 plus Cheese at its Regular price of 1.0.
    QCOMPARE(screen.shownTotal(), 8.0);
    cardTitled(&screen, QStringLiteral("Family"))->tap();
    QVERIFY(!rowNamed(&screen, QStringLiteral("Cheese")));
    // The choice is dropped from the state and not just hidden; otherwise Cheese would still reach
    // the cart. Groups are keyed by their id as text, ingredients by number.
    QCOMPARE(m_state->getExtraIngredientQty(QStringLiteral("31"), 311), 0);
    QCOMPARE(screen.shownTotal(), 12.0);
    cardTitled(&screen, QStringLiteral("Regular"))->tap();
    // Going back to Regular brings the row back but not the earlier tick, so the customer has to
    // choose Cheese again.
    ExtraItemRowWidget *back = rowNamed(&screen, QStringLiteral("Cheese"));
    QVERIFY(back);
    QVERIFY(!back->checkBox()->isChecked());
}

void TestMenuAddOnScreen::soldOutExtraCannotBeChosen()
{
    m_state->resetForItem(bowl());
    MenuAddOnScreen screen(bowl(), everything(), *m_state, m_cart.get());
    screen.show();
    ExtraItemRowWidget *avocado = rowNamed(&screen, QStringLiteral("Avocado"));
    // The check box, minus and free buttons are disabled, while plus and the row itself still
    // respond, so that a tap can explain why nothing happens.
    QVERIFY(!avocado->checkBox()->isEnabled());
    QVERIFY(!avocado->stepper()->minus()->isEnabled());
    QVERIFY(!avocado->freeButton()->isEnabled());
    QTest::mouseClick(avocado->stepper()->plus(), Qt::LeftButton);
    avocado->tapRow();
    // One message for each of the two taps. The extra parentheses keep the macro from splitting
    // the list at its comma.
    QCOMPARE(toastTexts(), (QStringList{l10n::tr("menu_screen_sold_out"), l10n::tr("menu_screen_sold_out")}));
    QCOMPARE(m_state->getExtraIngredientQty(QStringLiteral("31"), 312), 0);
}

// An item without sizes shows its extras from the start and prices them.
void TestMenuAddOnScreen::extrasOfAnItemWithoutSizes()
{
    const char *burger = R"({
      "ItemId": 301, "ItemName": "Classic Burger", "Price": 8.5, "IsCustom": 1,
      "FoodItemCustomizationwidgetList": [
        {"CustomCatId": 12, "CustomCatName": "Dips", "SelectionType": 1, "MaxVal": 2, "ingredientwidgetList": [
          {"IngredientId": 1201, "IngredientName": "Garlic Mayo", "Price": 0.5},
          {"IngredientId": 1202, "IngredientName": "BBQ Sauce", "Price": 0.5}]}]
    })";
    // With no size to select, the reset leaves the item at its own price of 8.5.
    m_state->resetForItem(bowl(burger));
    MenuAddOnScreen screen(bowl(burger), everything(), *m_state, m_cart.get());
    screen.show();
    QCOMPARE(screen.findChildren<ExtraItemRowWidget *>().size(), 2);
    ExtraItemRowWidget *mayo = rowNamed(&screen, QStringLiteral("Garlic Mayo"));
    // isVisible() is true only when the parents are shown too, so this relies on the show() above.
    QVERIFY(mayo && mayo->isVisible());
    QTest::mouseClick(mayo->checkBox(), Qt::LeftButton);
    // 8.5 for the burger plus 0.5 for one dip.
    QCOMPARE(screen.shownTotal(), 9.0);
}

void TestMenuAddOnScreen::freeExtraLowersTheTotal()
{
    m_state->resetForItem(bowl());
    MenuAddOnScreen screen(bowl(), everything(), *m_state, m_cart.get());
    screen.show();
    ExtraItemRowWidget *cheese = rowNamed(&screen, QStringLiteral("Cheese"));
    QVERIFY(!cheese->freeButton()->isEnabled());   // not chosen yet
    QTest::mouseClick(cheese->checkBox(), Qt::LeftButton);
    QTest::mouseClick(cheese->freeButton(), Qt::LeftButton);
    // The 1.0 for Cheese is taken off again: 8.0 goes back to 7.0.
    QCOMPARE(screen.shownTotal(), 7.0);
    QTest::mouseClick(cheese->stepper()->plus(), Qt::LeftButton);
    // Free applies to the whole row, so a second piece adds nothing either.
    QCOMPARE(screen.shownTotal(), 7.0);
    QTest::mouseClick(cheese->stepper()->minus(), Qt::LeftButton);
    // The count goes from 2 to 1 to 0, and reaching 0 unticks the row just as a click on its box
    // would.
    QTest::mouseClick(cheese->stepper()->minus(), Qt::LeftButton);
    QVERIFY(!cheese->checkBox()->isChecked());
    QVERIFY(!cheese->freeButton()->isEnabled());
    // The free mark is cleared in the state as well, so it does not linger on an extra that is no
    // longer chosen.
    QVERIFY(!m_state->isExtraFree(QStringLiteral("31"), 311));
}

void TestMenuAddOnScreen::choicesShowOnTheProgramLook_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QColor>("fill");
    // The fill is the background expected after the choice. All rows start from white, which the
    // test checks first.
    QTest::newRow("a size card") << QStringLiteral("size") << theme::color(theme::kBrandTeal);
    QTest::newRow("No on a preference") << QStringLiteral("no") << theme::color(theme::kFailureRed);
    QTest::newRow("a free extra") << QStringLiteral("free") << theme::color(theme::kBrandTeal);
}

// A choice made on the shown screen changes the look of what was chosen,
// from white to its colour with white text.
void TestMenuAddOnScreen::choicesShowOnTheProgramLook()
{
    QFETCH(QString, choice);
    QFETCH(QColor, fill);
    // Made before the screen and kept until the end of the test, so the widgets live entirely
    // within its lifetime.
    const testsupport::ProgramLooks looks;
    m_state->resetForItem(bowl());
    MenuAddOnScreen screen(bowl(), everything(), *m_state, m_cart.get());
    screen.resize(1000, 800);
    screen.show();
    // The pictures taken below need a window that has been laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    ExtraItemRowWidget *cheese = rowNamed(&screen, QStringLiteral("Cheese"));
    // The free button is disabled until its extra is chosen, so a click on it would otherwise do
    // nothing.
    if (choice == QLatin1String("free"))
        QTest::mouseClick(cheese->checkBox(), Qt::LeftButton);
    // The cast gives the branches of the conditional a common type. The fixture has a single
    // preference, so the first No button found is the one for Spice.
    QWidget *chosen = choice == QLatin1String("size")
                          ? static_cast<QWidget *>(cardTitled(&screen, QStringLiteral("Large")))
                      : choice == QLatin1String("no") ? screen.findChild<NoButtonWidget *>()
                                                      : cheese->freeButton();
    // A card shows its text in a child label, whereas the two buttons carry their own.
    QWidget *text = choice == QLatin1String("size") ? chosen->findChild<QLabel *>(QStringLiteral("cardTitle")) : chosen;
    QVERIFY(chosen && text);
    // Grabs the widget anew on each call and reads one pixel close to the left edge at half
    // height. name() gives "#rrggbb", which makes both comparisons plain text.
    const auto background = [chosen] {
        const QImage picture = chosen->grab().toImage();
        return picture.pixelColor(5, picture.height() / 2).name();
    };
    // Without this first check, a widget that had the final colour all along would pass too.
    QCOMPARE(background(), QStringLiteral("#ffffff"));

    // Cards are tapped through their own method. The other two are buttons, and only for them is
    // the cast to QAbstractButton below valid.
    if (choice == QLatin1String("size"))
        cardTitled(&screen, QStringLiteral("Large"))->tap();
    else
        QTest::mouseClick(static_cast<QAbstractButton *>(chosen), Qt::LeftButton);
    // Lets pending style and paint updates finish before the second picture is taken.
    QCoreApplication::processEvents();
    QCOMPARE(background(), fill.name());
    QCOMPARE(text->palette().color(text->foregroundRole()).name(), QStringLiteral("#ffffff"));
    // A free extra also shows its price struck through, besides the filled button.
    if (choice == QLatin1String("free"))
        QVERIFY(cheese->findChild<QLabel *>(QStringLiteral("extraPrice"))->font().strikeOut());
}

void TestMenuAddOnScreen::openPriceItemAsksForThePrice()
{
    // The searched text must match the fixture exactly, comma included, or the item silently stays
    // one with a fixed price.
    const QByteArray open = QByteArray(kBowlJson).replace(R"("ItemId": 702,)", R"("ItemId": 702, "open_price": 1,)");
    const MenuItemModel item = bowl(open.constData());
    m_state->resetForItem(item);
    MenuAddOnScreen screen(item, everything(), *m_state, m_cart.get());
    screen.show();
    // A missing mandatory choice comes first: no dialog.
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    QVERIFY(!screen.findChild<ChangeItemPriceDialog *>());
    QTest::mouseClick(rowNamed(&screen, QStringLiteral("Quinoa"))->checkBox(), Qt::LeftButton);
    cardTitled(&screen, QStringLiteral("Mild"))->tap();
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    // The click has already returned, so the dialog does not block, and it is found as a child of
    // the screen.
    ChangeItemPriceDialog *dialog = screen.findChild<ChangeItemPriceDialog *>();
    QVERIFY(dialog);
    // Starts with the price of 7.0, without the 0.5 for Quinoa, and with one decimal place instead
    // of the two used for totals.
    QCOMPARE(dialog->priceField()->text(), QStringLiteral("7.0"));
    dialog->priceField()->setText(QStringLiteral("4.25"));
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QCOMPARE(m_cart->cartItems().size(), 1);
    // The entered price replaces the 7.0 and the extras are added to it: 4.25 + 0.5.
    QCOMPARE(m_cart->cartItems().first().orderItemPrice, 4.75);   // the entered price and the extras
}

void TestMenuAddOnScreen::dealItemHandsTheResultBack()
{
    m_state->resetForItem(bowl());
    MenuAddOnScreen::Options options = everything();
    // The callback writes to this list by reference, so it is declared before the options and the
    // screen and outlives both.
    QList<DealItemCustomizationResult> saved;
    options.onSaved = [&saved](const DealItemCustomizationResult &result) { saved << result; };
    MenuAddOnScreen screen(bowl(), options, *m_state, m_cart.get());
    screen.show();
    // Having onSaved set changes the button's text and sends the result to the callback in place
    // of the cart.
    QCOMPARE(screen.addButton()->text(), l10n::tr("order_detail_save"));
    chooseLargeWithCheeseTwiceRiceAndHot(screen);
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    QVERIFY(m_cart->cartItems().isEmpty());
    QCOMPARE(saved.size(), 1);
    // Extras alone, 2 x 1.5 plus 0 for Rice. The size's 9.0 is handed over separately, so the
    // receiver decides how to charge it.
    QCOMPARE(saved.first().extrasTotal, 3.0);
    QCOMPARE(saved.first().sizeName, QStringLiteral("Large"));
    QCOMPARE(saved.first().sizePrice, 9.0);
    QCOMPARE(saved.first().sizeId, QStringLiteral("l"));
    QCOMPARE(saved.first().preferenceNames, QStringLiteral("Spice:Hot"));
    QCOMPARE(saved.first().customIds.size(), 2);
}

// With the menu's entries provided, a tile of an item with options opens the
// screen on the navigator, reset for that item.
void TestMenuAddOnScreen::itemTileOpensTheScreen()
{
    // The menu entries are not handed a cart or state, so this test registers its own pair and
    // checks these, not m_cart and m_state.
    CartProvider &cart = getIt().registerInstance<CartProvider>(std::make_unique<CartProvider>());
    ItemCustomizationProvider &state =
        getIt().registerInstance<ItemCustomizationProvider>(std::make_unique<ItemCustomizationProvider>());
    nav::Registry entries;
    provideMenuViewEntries(entries);
    QStackedWidget host;
    navigatorKey().attach(&host);
    // A page below is needed so that the add-on screen has something to return to when it closes.
    navigatorKey().pushAndRemoveAll(new QWidget);        // the ordering screen below
    state.toggleNoForPreference(QStringLiteral("41"));   // left over from another item
    // All three sections are switched on, as the shared helper needs sizes, extras and
    // preferences.
    entries.call<nav::Id::OpenAddOn>(bowl(), true, true, true);
    auto *screen = qobject_cast<MenuAddOnScreen *>(navigatorKey().current());
    QVERIFY(screen);
    // Opening through the entry must do the reset that the other tests do by hand.
    QVERIFY(!state.isNoModeOn(QStringLiteral("41")));
    QCOMPARE(state.selectedVariantName().value_or(QString()), QStringLiteral("Regular"));
    chooseLargeWithCheeseTwiceRiceAndHot(*screen);
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    QCOMPARE(cart.cartItems().size(), 1);
    // The pointer is only compared here and not followed, since the screen may be gone once it has
    // been closed.
    QVERIFY(navigatorKey().current() != screen);

    double entered = 0;
    // A price of 0 opens the dialog with an empty field, so only the placeholder shows 0.00 and
    // typing does not have to clear anything first.
    entries.call<nav::Id::OpenOpenPrice>(QStringLiteral("Chef's Special"), 0.0,
                                         [&entered](double price) { entered = price; });
    // Searched from the top-level window, which covers a dialog placed anywhere in it.
    auto *dialog = host.window()->findChild<ChangeItemPriceDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->priceField()->text(), QString());
    QCOMPARE(dialog->priceField()->placeholderText(), QStringLiteral("0.00"));
    QTest::keyClicks(dialog->priceField(), QStringLiteral("12.5"));
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QCOMPARE(entered, 12.5);
    // The navigator outlives this test while the host is a local, so it must be detached before
    // the host is destroyed.
    navigatorKey().attach(nullptr);
}

void TestMenuAddOnScreen::priceFieldInput_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");   // typed at the end
    QTest::addColumn<QString>("after");
    QTest::newRow("a letter") << "12"
                              << "a"
                              << "12";
    QTest::newRow("a comma") << "12"
                             << ","
                             << "12";
    QTest::newRow("a minus") << "12"
                             << "-"
                             << "12";
    QTest::newRow("a second point") << "1.5"
                                    << "."
                                    << "1.5";
    // A point with nothing before it has to be allowed while typing, or ".5" could not be entered.
    // Whether it counts as a price is decided on confirming.
    QTest::newRow("a point alone") << ""
                                   << "."
                                   << ".";
    QTest::newRow("digits after the point") << "7."
                                            << "25"
                                            << "7.25";
}

void TestMenuAddOnScreen::priceFieldInput()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    ChangeItemPriceDialog dialog(QStringLiteral("Special"), 0, [](double) {});
    dialog.priceField()->setText(before);
    // Puts the cursor at the end without selecting, so the typed keys follow the text instead of
    // replacing it.
    dialog.priceField()->end(false);
    QTest::keyClicks(dialog.priceField(), typed);
    // QTEST compares with the column "after" of the current row, which is why that column is not
    // fetched above.
    QTEST(dialog.priceField()->text(), "after");

    // Pasting keeps only digits and points, and is refused when two points remain.
    PriceInputValidator rule;
    // validate() takes the text and cursor position by reference and rewrites both, so they must
    // be variables.
    QString pasted = QStringLiteral("a1b2.5c");
    int pos = int(pasted.size());
    QCOMPARE(rule.validate(pasted, pos), QValidator::Acceptable);
    QCOMPARE(pasted, QStringLiteral("12.5"));
    // The cursor started at 7, behind the last character, and is moved to the end of the shortened
    // text.
    QCOMPARE(pos, 4);
    // Dropping the x leaves "1.2.3", which still has two points and cannot be a price.
    QString twoPoints = QStringLiteral("1.2x.3");
    QCOMPARE(rule.validate(twoPoints, pos), QValidator::Invalid);
}

void TestMenuAddOnScreen::priceDialogConfirms_data()
{
    QTest::addColumn<double>("initial");
    QTest::addColumn<QString>("initialText");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("calls");
    // The calls column says how often the callback runs: once for a price above zero and not at
    // all for zero, a lone point or an empty field.
    QTest::newRow("opened with a price") << 12.5 << "12.5"
                                         << "7.25" << 1;
    QTest::newRow("whole price") << 10.0 << "10.0"
                                 << "10.0" << 1;
    QTest::newRow("zero") << 0.0 << ""
                          << "0" << 0;
    QTest::newRow("zero with places") << 0.0 << ""
                                      << "0.00" << 0;
    QTest::newRow("a point alone") << 0.0 << ""
                                   << "." << 0;
    QTest::newRow("empty") << 3.0 << "3.0"
                           << "" << 0;
}

void TestMenuAddOnScreen::priceDialogConfirms()
{
    QFETCH(double, initial);
    QFETCH(QString, entered);
    QFETCH(int, calls);
    // Both dialogs below append to this list by reference, so it is declared before them.
    QList<double> prices;
    ChangeItemPriceDialog dialog(QStringLiteral("Special"), initial, [&prices](double price) { prices << price; });
    dialog.show();
    QTEST(dialog.priceField()->text(), "initialText");
    dialog.priceField()->setText(entered);
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QCOMPARE(prices.size(), calls);
    // The dialog closes only when it has handed over a price; otherwise it stays open for another
    // try.
    QCOMPARE(dialog.isVisible(), calls == 0);
    if (calls)
        QCOMPARE(prices.first(), entered.toDouble());
    // The close button hands nothing.
    ChangeItemPriceDialog closing(QStringLiteral("Special"), 5.0, [&prices](double price) { prices << price; });
    closing.show();
    QTest::mouseClick(closing.closeButton(), Qt::LeftButton);
    QVERIFY(!closing.isVisible());
    // The count is the same as before the second dialog, so closing did not hand over its 5.0.
    QCOMPARE(prices.size(), calls);
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMenuAddOnScreen)
#include "tst_menu_add_on_screen.moc"
