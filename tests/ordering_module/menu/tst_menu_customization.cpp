// The customisation state of one item and the texts, ids and prices it turns
// into for the cart line.
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "ordering_module/menu/utils/menu_customization_helpers.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace menu;

namespace {

using json = nlohmann::ordered_json;

// Toppings (several, up to 3): Cheese 20 (Large 30, priced per size),
// Olives 10; Sauces (one of): Mayo 5, Ketchup 4 (sold out).
const char *kGroupsJson = R"([
  {"CustomCatId": 1, "CustomCatName": "Toppings", "SelectionType": 1, "MaxVal": 3, "MinVal": 0, "IsMandatory": 0,
   "ingredientwidgetList": [
     {"IngredientId": 12, "IngredientName": "Cheese", "Price": 20.0, "IsSizeAvalilable": 1,
      "FoodSubTypeList": [{"SizeName": "Small", "Price": 20.0}, {"SizeName": "Large", "Price": 30.0}]},
     {"IngredientId": 15, "IngredientName": "Olives", "Price": 10.0}]},
  {"CustomCatId": 2, "CustomCatName": "Sauces", "SelectionType": 0, "IsMandatory": 1,
   "ingredientwidgetList": [
     {"IngredientId": 21, "IngredientName": "Mayo", "Price": 5.0},
     {"IngredientId": 22, "IngredientName": "Ketchup", "Price": 4.0, "sold_out_flag": 1}]}
])";

// Spice must be answered with one option; Onion is optional and takes two. Red onion has two
// different ids, 3 and 30, so a test can tell which of them identifies an option.
const char *kPrefsJson = R"([
  {"Id": "p1", "Name": "Spice", "IsMandatory": 1, "max_selection": 1,
   "PrefOptionList": [{"Name": "Mild", "option_id": 1}, {"Name": "Medium", "option_id": 2}]},
  {"Id": "p2", "Name": "Onion", "IsMandatory": 0, "max_selection": 2,
   "PrefOptionList": [{"Name": "Red onion", "option_id": 3, "preference_option_id": 30},
                      {"Name": "Spring onion", "option_id": 4}, {"Name": "Shallot", "option_id": 5}]}
])";

// T needs a static fromJson, and the text must be a JSON array, since its entries are read one by
// one. Malformed text makes parse throw.
template<typename T>
QList<T> listFrom(const char *text)
{
    QList<T> list;
    for (const json &entry : json::parse(text))
        list.append(T::fromJson(entry));
    return list;
}

// Builds a new list on each call. Keep the result in a variable while references from extra() are
// in use.
QList<MenuCustomizationModel> groups()
{
    return listFrom<MenuCustomizationModel>(kGroupsJson);
}
QList<MenuPreferenceModel> prefs()
{
    return listFrom<MenuPreferenceModel>(kPrefsJson);
}

// Returns a reference into the group's own list, so the group has to outlive it. The list must be
// present and the index within it; neither is checked here.
const MenuIngredientModel &extra(const MenuCustomizationModel &group, int index)
{
    return group.ingredientwidgetList->at(index);
}

}   // namespace

// Each test makes its own ItemCustomizationProvider, so choices never carry over. What the tests
// do share is the process-wide preferences, set once, and the toasts, cleared before each test.
class TestMenuCustomization : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void extrasTextsIdsAndTotal();
    void freeExtraKeepsItsTextsButCostsNothing();
    void preferenceText();
    void unitPriceFollowsTheSize_data();
    void unitPriceFollowsTheSize();
    void mandatoryExtras_data();
    void mandatoryExtras();
    void mandatoryPreferences_data();
    void mandatoryPreferences();
    void extrasChoiceLimits_data();
    void extrasChoiceLimits();
    void preferenceChoiceLimits_data();
    void preferenceChoiceLimits();
    void singleChoiceGroupKeepsOneExtra();
    void decrementRemovesTheLastUnit();
    void noSwitchMarksOnlyLaterChoices();
    void firstSizeIsPreselected_data();
    void firstSizeIsPreselected();
    void changingTheSizeDropsExtrasWithoutItsPrice();

private:
    QWidget m_window;
    // Holds the preferences file, whose path is set just once, so it must last for the whole run.
    QTemporaryDir m_dir;
};

void TestMenuCustomization::initTestCase()
{
    // The path is set before init() so that the preferences work on a file in the temporary
    // directory from the start.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // Currency and decimals shape the price texts compared below: with "$" and 2, a price of 20
    // reads "$ 20.00".
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$")));
    QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));
    CustomToast::setHost(&m_window);
}

void TestMenuCustomization::init()
{
    // The limit tests expect exactly one toast or none, so one left from an earlier test would
    // spoil their count.
    CustomToast::closeAll();
}

void TestMenuCustomization::extrasTextsIdsAndTotal()
{
    ItemCustomizationProvider state;
    const QList<MenuCustomizationModel> all = groups();
    // In a group that allows several choices, each toggle adds a unit instead of switching off:
    // two taps make 2 x Cheese.
    state.toggleExtraIngredient(all[0], extra(all[0], 0));
    state.toggleExtraIngredient(all[0], extra(all[0], 0));
    state.toggleExtraIngredient(all[1], extra(all[1], 0));
    state.toggleExtraIngredient(all[0], extra(all[0], 1));   // chosen after Mayo, listed by menu order

    // The price in brackets is that of one unit, not of the line. Each extra ends with a comma,
    // the last one too, and " *** " stands between the groups.
    QCOMPARE(state.buildCustomizationDetails(all),
             QStringLiteral("Toppings: 2 x Cheese($ 20.00),1 x Olives($ 10.00), *** Sauces: 1 x Mayo($ 5.00),"));
    // 2 x 20 + 1 x 10 + 1 x 5 = 55. No size is chosen, so Cheese counts with its own price and not
    // one from its size list.
    QCOMPARE(state.getExtrasTotalPrice(all), 55.0);
    const QList<orders::OrderCustomDescModel> desc = state.buildCustomDesc(all);
    // This form has one entry per extra, three here, so Toppings appears twice, and its prices
    // carry a plus sign. buildCustomIds below has one entry per group, two here.
    QCOMPARE(desc.size(), 3);
    QCOMPARE(desc[0].itemCustCategory, QStringLiteral("Toppings"));
    QCOMPARE(desc[0].itemCustValues, QStringLiteral("2 x Cheese(+$ 20.00),"));
    QCOMPARE(desc[2].itemCustCategory, QStringLiteral("Sauces"));
    QCOMPARE(desc[2].itemCustValues, QStringLiteral("1 x Mayo(+$ 5.00),"));
    const QList<orders::OrderCustomizationIdModel> ids = state.buildCustomIds(all);
    QCOMPARE(ids.size(), 2);
    // Each id is listed once whatever its quantity: two Cheese and one Olives give "12,15,", again
    // with a closing comma.
    QCOMPARE(ids[0], (orders::OrderCustomizationIdModel{QStringLiteral("1"), QStringLiteral("Toppings"),
                                                        QStringLiteral("12,15,"),
                                                        QStringLiteral("2 x Cheese($ 20.00),1 x Olives($ 10.00),")}));
    QCOMPARE(ids[1], (orders::OrderCustomizationIdModel{QStringLiteral("2"), QStringLiteral("Sauces"),
                                                        QStringLiteral("21,"), QStringLiteral("1 x Mayo($ 5.00),")}));

    // Left-over quantities of extras the groups do not hold are ignored.
    ExtraQuantities stray;
    // Group 1 exists but has no extra 99; extra 12 exists, but not in a group 7. An entry counts
    // only when both the group and the extra in it are found.
    stray[QStringLiteral("1")][99] = 4;
    stray[QStringLiteral("7")][12] = 1;
    QCOMPARE(MenuExtrasHelper::buildCustomizationDetails(all, stray, std::nullopt), QString());
    QVERIFY(MenuExtrasHelper::buildCustomIds(all, stray, std::nullopt).isEmpty());
    // The empty second argument holds the free marks, the last one the chosen size.
    QCOMPARE(MenuExtrasHelper::calculateExtrasTotalPrice(all, {}, stray, std::nullopt), 0.0);
    QVERIFY(ItemCustomizationProvider().buildCustomDesc(all).isEmpty());
}

void TestMenuCustomization::freeExtraKeepsItsTextsButCostsNothing()
{
    ItemCustomizationProvider state;
    const QList<MenuCustomizationModel> all = groups();
    // Three units is as many as Toppings allows, so none of these taps is refused.
    for (int i = 0; i < 3; ++i)
        state.toggleExtraIngredient(all[0], extra(all[0], 0));
    // The mark belongs to the extra, not to one unit: all three Cheese become free, and the total
    // is 0 instead of 60.
    state.toggleFreeForExtra(QStringLiteral("1"), 12);
    QCOMPARE(state.getExtrasTotalPrice(all), 0.0);
    // Of the three forms only this one says "Free"; the other two read as if the extra were paid.
    // The unit price stays in all of them.
    QCOMPARE(state.buildCustomDesc(all).first().itemCustValues, QStringLiteral("Free - 3 x Cheese(+$ 20.00),"));
    QCOMPARE(state.buildCustomizationDetails(all), QStringLiteral("Toppings: 3 x Cheese($ 20.00),"));
    QCOMPARE(state.buildCustomIds(all).first().itemCustValues, QStringLiteral("3 x Cheese($ 20.00),"));
}

void TestMenuCustomization::preferenceText()
{
    ItemCustomizationProvider state;
    const QList<MenuPreferenceModel> all = prefs();
    // The switch is set before the option is chosen, because an option takes over the switch's
    // state at that moment.
    state.toggleNoForPreference(QStringLiteral("p2"));
    // The last argument is the most options the group allows. Medium in the next line has no
    // preference_option_id and goes by its option_id.
    state.togglePreferenceOption(QStringLiteral("p2"), QStringLiteral("30"), 2);   // the preference_option_id
    state.togglePreferenceOption(QStringLiteral("p1"), QStringLiteral("2"), 1);
    // Spice comes first although Onion was chosen first: the text follows the menu order. Unlike
    // the extras, it has no closing comma.
    QCOMPARE(state.getPrefrenceString(all), QStringLiteral("Spice:Medium,Onion:NO Red onion"));
    QCOMPARE(ItemCustomizationProvider().getPrefrenceString(all), QString());
}

void TestMenuCustomization::unitPriceFollowsTheSize_data()
{
    QTest::addColumn<QString>("extraJson");
    QTest::addColumn<QString>("size");   // "-" for none
    QTest::addColumn<double>("price");
    // LARGE has a price of its own and Small has none, so one extra covers both the match by size
    // and the fallback to the base price of 2.0.
    const QString perSize = QStringLiteral(
        R"({"IngredientId":1,"Price":2.0,"IsSizeAvalilable":1,"FoodSubTypeList":[{"SizeName":"LARGE","Price":3.5},{"SizeName":"Small"}]})");
    QTest::newRow("size entry, other case") << perSize << "large" << 3.5;
    QTest::newRow("size entry without price") << perSize << "Small" << 2.0;
    QTest::newRow("no size chosen") << perSize << "-" << 2.0;
    // The size list is ignored unless the extra is flagged as priced per size, so the 9.0 is never
    // used.
    QTest::newRow("not priced per size") << QStringLiteral(
        R"({"IngredientId":1,"Price":2.0,"FoodSubTypeList":[{"SizeName":"Large","Price":9.0}]})")
                                         << "Large" << 2.0;
    // A missing price counts as 0 and does not fail the calculation.
    QTest::newRow("no price at all") << QStringLiteral(R"({"IngredientId":1})") << "Large" << 0.0;
}

void TestMenuCustomization::unitPriceFollowsTheSize()
{
    QFETCH(QString, extraJson);
    QFETCH(QString, size);
    QFETCH(double, price);
    // Built by hand with just the fields the calculation needs. The number 1 in customCatId must
    // match the text key "1" in the quantities.
    MenuCustomizationModel group;
    group.customCatId = 1;
    group.selectionType = 1;
    group.ingredientwidgetList =
        QList<MenuIngredientModel>{MenuIngredientModel::fromJson(json::parse(extraJson.toStdString()))};
    ExtraQuantities quantities;
    quantities[QStringLiteral("1")][1] = 2;
    // The explicit optional gives both branches of the conditional a common type; std::nullopt and
    // a plain QString have none.
    const std::optional<QString> sizeName = size == QLatin1String("-") ? std::nullopt : std::optional<QString>(size);
    // The unit price is read through the total of two units: a price of 3.5 must give 7.0.
    QCOMPARE(MenuExtrasHelper::calculateExtrasTotalPrice({group}, {}, quantities, sizeName), 2 * price);
}

void TestMenuCustomization::mandatoryExtras_data()
{
    QTest::addColumn<QString>("groupJson");
    QTest::addColumn<QList<int>>("quantities");   // per extra of the group, in order
    QTest::addColumn<bool>("valid");
    const QString two = QStringLiteral(
        R"({"CustomCatId":5,"IsMandatory":1,"MinVal":%1,"ingredientwidgetList":[{"IngredientId":1},{"IngredientId":2}]})");
    // The minimum counts units, not different extras: 2 + 0 and 1 + 1 both reach 2.
    QTest::newRow("min 2, one extra twice") << two.arg(2) << QList<int>{2, 0} << true;
    QTest::newRow("min 2, two extras once") << two.arg(2) << QList<int>{1, 1} << true;
    QTest::newRow("min 2, one unit") << two.arg(2) << QList<int>{1, 0} << false;
    // Mandatory with a minimum of 0 still asks for one unit, as the next row shows from the other
    // side.
    QTest::newRow("min 0, one unit") << two.arg(0) << QList<int>{0, 1} << true;
    QTest::newRow("min 0, nothing") << two.arg(0) << QList<int>{0, 0} << false;
    QTest::newRow("not mandatory") << QStringLiteral(
        R"({"CustomCatId":5,"IsMandatory":0,"ingredientwidgetList":[{"IngredientId":1}]})")
                                   << QList<int>{0} << true;
    // A customer cannot choose what is sold out, so such a group must not block the item. An empty
    // list is another case and stays invalid.
    QTest::newRow("all sold out") << QStringLiteral(
        R"({"CustomCatId":5,"IsMandatory":1,"ingredientwidgetList":[{"IngredientId":1,"sold_out_flag":1}]})")
                                  << QList<int>{0} << true;
    QTest::newRow("no extras at all") << QStringLiteral(
        R"({"CustomCatId":5,"IsMandatory":1,"ingredientwidgetList":[]})")
                                      << QList<int>{} << false;
}

void TestMenuCustomization::mandatoryExtras()
{
    QFETCH(QString, groupJson);
    QFETCH(QList<int>, quantities);
    const MenuCustomizationModel group = MenuCustomizationModel::fromJson(json::parse(groupJson.toStdString()));
    ExtraQuantities chosen;
    // The ids in the table run from 1 in list order, so position i stands for id i + 1. Zeros are
    // left out, as an extra that was not chosen has no entry: {2, 0} becomes one entry, id 1 with
    // 2 units.
    for (int i = 0; i < quantities.size(); ++i) {
        if (quantities[i] > 0)
            chosen[QStringLiteral("5")][i + 1] = quantities[i];
    }
    // QTEST fetches the column "valid" itself and compares with it, so no QFETCH is needed for it.
    QTEST(MenuExtrasHelper::validateMandatoryExtras({group}, chosen), "valid");
}

void TestMenuCustomization::mandatoryPreferences_data()
{
    QTest::addColumn<QString>("groupJson");
    QTest::addColumn<bool>("chooseOne");
    QTest::addColumn<bool>("valid");
    // Each arg() in the rows fills the lowest marker left, so the order is always mandatory flag,
    // sold-out flag, options.
    const QString base = QStringLiteral(R"({"Id":"g","IsMandatory":%1,"sold_out_flag":%2,"PrefOptionList":%3})");
    const QString options = QStringLiteral(R"([{"Name":"A","option_id":1},{"Name":"B","option_id":2}])");
    QTest::newRow("mandatory, chosen") << base.arg(1).arg(0).arg(options) << true << true;
    QTest::newRow("mandatory, nothing") << base.arg(1).arg(0).arg(options) << false << false;
    QTest::newRow("optional, nothing") << base.arg(0).arg(0).arg(options) << false << true;
    // A sold-out group asks for nothing even though its options are still available; the next row
    // reaches the same result through the options.
    QTest::newRow("group sold out") << base.arg(1).arg(1).arg(options) << false << true;
    QTest::newRow("options all sold out")
        << base.arg(1).arg(0).arg(QStringLiteral(R"([{"Name":"A","option_id":1,"sold_out_flag":1}])")) << false << true;
    // As with the extras, an empty list does not count as sold out, so the mandatory group remains
    // unanswered.
    QTest::newRow("no options") << base.arg(1).arg(0).arg(QStringLiteral("[]")) << false << false;
}

void TestMenuCustomization::mandatoryPreferences()
{
    QFETCH(QString, groupJson);
    QFETCH(bool, chooseOne);
    const MenuPreferenceModel group = MenuPreferenceModel::fromJson(json::parse(groupJson.toStdString()));
    PreferenceSelections chosen;
    // Without a choice the group is missing from the map altogether, which validation has to treat
    // as nothing chosen.
    if (chooseOne)
        chosen[QStringLiteral("g")] = QStringList{QStringLiteral("1")};
    QTEST(MenuPreferenceHelper::validateMandatoryPreferences({group}, chosen), "valid");
}

void TestMenuCustomization::extrasChoiceLimits_data()
{
    // A text and not a number, because it is put into the JSON as it stands and so can also be
    // null.
    QTest::addColumn<QString>("maxVal");    // JSON, "null" for absent
    QTest::addColumn<int>("tappedExtra");   // 0 Cheese, 1 Olives, 2 a third extra
    QTest::addColumn<bool>("refused");
    // Chosen before the tap: Cheese twice and Olives once.
    QTest::newRow("max 3, Cheese again") << "3" << 0 << true;
    // The limit counts units over the whole group: 2 Cheese + 1 Olives = 3, so a maximum of 3
    // refuses every further tap, whichever extra it is on.
    QTest::newRow("max 3, Olives again") << "3" << 1 << true;
    QTest::newRow("max 3, a third extra") << "3" << 2 << true;
    QTest::newRow("max 4, a third extra") << "4" << 2 << false;
    QTest::newRow("max 0 is no limit") << "0" << 0 << false;
    QTest::newRow("no max is no limit") << "null" << 2 << false;
}

void TestMenuCustomization::extrasChoiceLimits()
{
    QFETCH(QString, maxVal);
    QFETCH(int, tappedExtra);
    QFETCH(bool, refused);
    const MenuCustomizationModel group = MenuCustomizationModel::fromJson(
        json::parse(QStringLiteral(R"({"CustomCatId":1,"SelectionType":1,"MaxVal":%1,"ingredientwidgetList":[
            {"IngredientId":12},{"IngredientId":15},{"IngredientId":16}]})")
                        .arg(maxVal)
                        .toStdString()));
    ItemCustomizationProvider state;
    state.toggleExtraIngredient(group, extra(group, 0));
    state.toggleExtraIngredient(group, extra(group, 0));
    state.toggleExtraIngredient(group, extra(group, 1));
    // Created after the three setup taps, so it counts the signal of the tested tap alone.
    QSignalSpy spy(&state, &ItemCustomizationProvider::changed);
    state.toggleExtraIngredient(group, extra(group, tappedExtra));
    // A refused tap leaves the total at 3, sends no change signal and shows one toast; an accepted
    // one gives 4, one signal and no toast.
    QCOMPARE(state.getTotalSelectedInCategory(QStringLiteral("1")), refused ? 3 : 4);
    QCOMPARE(spy.count(), refused ? 0 : 1);
    QCOMPARE(CustomToast::shown().size(), refused ? 1 : 0);
    if (refused)
        QCOMPARE(CustomToast::shown().first().message, l10n::tr("menu_screen_you_have_reached_maximum_selection"));
}

void TestMenuCustomization::preferenceChoiceLimits_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("alreadyChosen");
    QTest::addColumn<bool>("refused");
    QTest::newRow("max 2 with two chosen") << 2 << 2 << true;
    QTest::newRow("max 2 with one chosen") << 2 << 1 << false;
    QTest::newRow("max 0 is no limit") << 0 << 2 << false;
    QTest::newRow("max 0, first option") << 0 << 0 << false;
}

void TestMenuCustomization::preferenceChoiceLimits()
{
    QFETCH(int, maximum);
    QFETCH(int, alreadyChosen);
    QFETCH(bool, refused);
    ItemCustomizationProvider state;
    // The setup passes 0, which means no limit, so it is never refused whatever maximum the row
    // tests.
    for (int i = 0; i < alreadyChosen; ++i)
        state.togglePreferenceOption(QStringLiteral("p"), QString::number(i), 0);
    QSignalSpy spy(&state, &ItemCustomizationProvider::changed);
    // Option "9" is not among those set up, so this is always a new choice.
    state.togglePreferenceOption(QStringLiteral("p"), QStringLiteral("9"), maximum);
    QCOMPARE(state.isPreferenceOptionSelected(QStringLiteral("p"), QStringLiteral("9")), !refused);
    QCOMPARE(spy.count(), refused ? 0 : 1);
    QCOMPARE(CustomToast::shown().size(), refused ? 1 : 0);
    // Un-choosing is always allowed.
    if (alreadyChosen > 0) {
        // Runs with the limit already reached in the first row: two of two are chosen, and
        // toggling "0" must remove it instead of being refused. With nothing chosen before, the
        // same call would select "0", hence the condition.
        state.togglePreferenceOption(QStringLiteral("p"), QStringLiteral("0"), maximum);
        QVERIFY(!state.isPreferenceOptionSelected(QStringLiteral("p"), QStringLiteral("0")));
    }
}

void TestMenuCustomization::singleChoiceGroupKeepsOneExtra()
{
    ItemCustomizationProvider state;
    // Copied by value, because the list that groups() returns is gone after this statement.
    const MenuCustomizationModel sauces = groups()[1];
    state.toggleExtraIngredient(sauces, extra(sauces, 0));
    state.toggleFreeForExtra(QStringLiteral("2"), 21);
    state.toggleExtraIngredient(sauces, extra(sauces, 0));   // again: stays at 1, loses its free mark
    QCOMPARE(state.getExtraIngredientQty(QStringLiteral("2"), 21), 1);
    QVERIFY(!state.isExtraFree(QStringLiteral("2"), 21));
    state.toggleFreeForExtra(QStringLiteral("2"), 21);
    // Choosing Ketchup removes Mayo together with its free mark, so coming back to Mayo later
    // starts at full price. Ketchup is marked sold out, which this state does not look at.
    state.toggleExtraIngredient(sauces, extra(sauces, 1));
    QCOMPARE(state.getExtraIngredientQty(QStringLiteral("2"), 21), 0);
    QCOMPARE(state.getExtraIngredientQty(QStringLiteral("2"), 22), 1);
    QVERIFY(!state.isExtraFree(QStringLiteral("2"), 21));
}

void TestMenuCustomization::decrementRemovesTheLastUnit()
{
    ItemCustomizationProvider state;
    const MenuCustomizationModel toppings = groups()[0];
    QSignalSpy spy(&state, &ItemCustomizationProvider::changed);
    // Taking away from an extra that was not chosen must change nothing: no signal and no negative
    // quantity.
    state.decrementExtraIngredient(toppings, extra(toppings, 0));   // not chosen
    QCOMPARE(spy.count(), 0);
    state.toggleExtraIngredient(toppings, extra(toppings, 0));
    state.toggleFreeForExtra(QStringLiteral("1"), 12);
    // Goes from 1 to 0, which removes the entry and its free mark; otherwise the next Cheese would
    // be free without anyone asking for it.
    state.decrementExtraIngredient(toppings, extra(toppings, 0));
    QCOMPARE(state.getExtraIngredientQty(QStringLiteral("1"), 12), 0);
    QVERIFY(!state.isExtraFree(QStringLiteral("1"), 12));
    QCOMPARE(state.getExtrasTotalPrice({toppings}), 0.0);
}

void TestMenuCustomization::noSwitchMarksOnlyLaterChoices()
{
    ItemCustomizationProvider state;
    const QString group = QStringLiteral("p2");
    // On for A, off again for B. A keeps its mark although the switch changed after it was chosen.
    state.toggleNoForPreference(group);
    state.togglePreferenceOption(group, QStringLiteral("A"), 3);
    state.toggleNoForPreference(group);
    state.togglePreferenceOption(group, QStringLiteral("B"), 3);
    QVERIFY(state.isPreferenceOptionNoSelected(group, QStringLiteral("A")));
    QVERIFY(state.isPreferenceOptionSelected(group, QStringLiteral("B")));
    QVERIFY(!state.isPreferenceOptionNoSelected(group, QStringLiteral("B")));
    // Un-choosing A also clears its mark, although the switch is off by now.
    state.togglePreferenceOption(group, QStringLiteral("A"), 3);
    QVERIFY(!state.isPreferenceOptionSelected(group, QStringLiteral("A")));
    QVERIFY(!state.isPreferenceOptionNoSelected(group, QStringLiteral("A")));
}

void TestMenuCustomization::firstSizeIsPreselected_data()
{
    QTest::addColumn<QString>("itemJson");
    QTest::addColumn<QString>("sizeId");   // "-" for none
    QTest::addColumn<QString>("sizeName");
    // Size a is sold out, so the choice moves on to b.
    QTest::newRow("first not sold out") << QStringLiteral(
        R"({"IsSizeAvailable":1,"SizeListWidget":[{"SizeId":"a","SizeName":"S","sold_out_flag":1},{"SizeId":"b","SizeName":"M"}]})")
                                        << "b"
                                        << "M";
    // With nothing left to sell, the first size is taken, so an item with sizes still has one
    // selected.
    QTest::newRow("all sold out") << QStringLiteral(
        R"({"IsSizeAvailable":1,"SizeListWidget":[{"SizeId":"a","SizeName":"S","sold_out_flag":1},{"SizeId":"b","SizeName":"M","sold_out_flag":1}]})")
                                  << "a"
                                  << "S";
    // The flag decides, not the list: one size is listed, but none is preselected.
    QTest::newRow("no sizes") << QStringLiteral(
        R"({"IsSizeAvailable":0,"SizeListWidget":[{"SizeId":"a","SizeName":"S"}]})")
                              << "-"
                              << "-";
}

void TestMenuCustomization::firstSizeIsPreselected()
{
    QFETCH(QString, itemJson);
    QFETCH(QString, sizeId);
    QFETCH(QString, sizeName);
    ItemCustomizationProvider state;
    const QList<MenuCustomizationModel> all = groups();
    // Olives are chosen beforehand so that the last check shows resetForItem dropping the choices
    // of the item before.
    state.toggleExtraIngredient(all[0], extra(all[0], 1));
    state.resetForItem(MenuItemModel::fromJson(json::parse(itemJson.toStdString())));
    QCOMPARE(state.selectedVariantId().value_or(QStringLiteral("-")), sizeId);
    QCOMPARE(state.selectedVariantName().value_or(QStringLiteral("-")), sizeName);
    QVERIFY(state.extraQuantities().isEmpty());
}

void TestMenuCustomization::changingTheSizeDropsExtrasWithoutItsPrice()
{
    ItemCustomizationProvider state;
    QList<MenuCustomizationModel> all = groups();
    state.setSelectedVariant(QStringLiteral("s"), QStringLiteral("Small"));
    state.toggleExtraIngredient(all[0], extra(all[0], 0));   // Cheese, priced per size
    state.toggleExtraIngredient(all[0], extra(all[0], 1));   // Olives, one price
    state.toggleFreeForExtra(QStringLiteral("1"), 12);

    QSignalSpy spy(&state, &ItemCustomizationProvider::changed);
    // The same size again is no change, so no signal is sent. The groups are passed so that extras
    // can be checked against the new size.
    state.setSelectedVariant(QStringLiteral("s"), QStringLiteral("Small"), all);
    QCOMPARE(spy.count(), 0);
    // Size names are matched without regard to case, so "large" finds "Large" and Cheese stays,
    // still marked as free.
    state.setSelectedVariant(QStringLiteral("l"), QStringLiteral("large"), all);   // Cheese has "Large"
    QCOMPARE(state.getExtraIngredientQty(QStringLiteral("1"), 12), 1);
    // Olives alone: 10. Without the free mark the large Cheese would add 30.
    QCOMPARE(state.getExtrasTotalPrice(all), 10.0);   // Cheese free
    // Cheese has no price for "Family", so it goes along with its free mark. Olives have one price
    // for all sizes and stay.
    state.setSelectedVariant(QStringLiteral("x"), QStringLiteral("Family"), all);
    QCOMPARE(state.getExtraIngredientQty(QStringLiteral("1"), 12), 0);
    QVERIFY(!state.isExtraFree(QStringLiteral("1"), 12));
    QCOMPARE(state.getExtraIngredientQty(QStringLiteral("1"), 15), 1);
}

QTEST_MAIN(TestMenuCustomization)
#include "tst_menu_customization.moc"
