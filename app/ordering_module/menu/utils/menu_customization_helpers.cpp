/*
 * Turns the extras and preferences picked for a menu item into a price, texts and id records, and
 * checks that mandatory groups are filled. The selection state is held in maps keyed by group, so
 * lookups must use the key functions defined here. The extras builders all read the state through
 * one filter that walks the menu's own list, which makes their output follow menu order rather
 * than the order of picking. Nothing here changes the state.
 */
#include "ordering_module/menu/utils/menu_customization_helpers.h"

#include "core/utils/currency_formatter.h"

#include <algorithm>

namespace menu {

namespace {

// A chosen extra of a group, in menu order, with its quantity.
struct ChosenExtra {
    // Points into the group's own ingredient list, so the group must outlive this entry and its
    // list must not change meanwhile.
    const MenuIngredientModel *extra;
    int quantity;
};

// Accepts null quantities, as returned by a failed map lookup, and gives an empty list. Ids in the
// map that the group doesn't list are dropped.
QList<ChosenExtra> chosenExtras(const MenuCustomizationModel &group, const ExtraQuantityMap *quantities)
{
    QList<ChosenExtra> chosen;
    if (!quantities || quantities->isEmpty() || !group.ingredientwidgetList)
        return chosen;
    for (const MenuIngredientModel &extra : *group.ingredientwidgetList) {
        // An entry can remain in the map with quantity 0; it counts as not chosen.
        const int *quantity = quantities->find(extraIdOf(extra));
        if (quantity && *quantity >= 1)
            chosen.append({&extra, *quantity});
    }
    return chosen;
}

// "2 x Cheese($ 20.00)," — the unit price, never times the quantity.
QString extraText(const ChosenExtra &chosen, const std::optional<QString> &sizeName, bool withPlus)
{
    return QString::number(chosen.quantity) + QStringLiteral(" x ") + chosen.extra->ingredientName.value_or(QString())
           + (withPlus ? QStringLiteral("(+") : QStringLiteral("("))
           + CurrencyFormatter::toCurrency(chosen.extra->getEffectivePriceForSize(sizeName)) + QStringLiteral("),");
}

// Each entry keeps its closing comma, the last one too: "2 x Cheese($ 20.00),1 x Olives($
// 10.00),".
QString groupItemsText(const QList<ChosenExtra> &chosen, const std::optional<QString> &sizeName)
{
    QString text;
    for (const ChosenExtra &entry : chosen)
        text += extraText(entry, sizeName, false);
    return text;
}

// Tests a single extra, despite the plural sense of the name; it is the predicate for the all_of
// check on a group.
bool allSoldOut(const MenuIngredientModel &extra)
{
    return extra.soldOutFlag.value_or(0) == 1;
}

}   // namespace

// Groups without an id all share the empty key, and therefore one selection entry.
QString extrasGroupKey(const MenuCustomizationModel &group)
{
    return group.customCatId ? QString::number(*group.customCatId) : QString();
}

// Extras without an id all map to 0, so within a group they share one quantity.
int extraIdOf(const MenuIngredientModel &extra)
{
    return extra.ingredientId.value_or(0);
}

QString preferenceGroupKey(const MenuPreferenceModel &group)
{
    return group.id.value_or(QString());
}

// The preferenceOptionId wins when both ids are present. Selections must be stored under this same
// key or the lookups below miss them.
QString preferenceOptionKey(const MenuPreferenceOptionModel &option)
{
    if (option.preferenceOptionId)
        return QString::number(*option.preferenceOptionId);
    if (option.optionId)
        return QString::number(*option.optionId);
    return QString();
}

// For example, 2 paid units at 20.00 plus 1 free extra at 15.00 give 40.00.
double MenuExtrasHelper::calculateExtrasTotalPrice(const QList<MenuCustomizationModel> &groups,
                                                   const FreeExtras &freeExtras, const ExtraQuantities &quantities,
                                                   const std::optional<QString> &sizeName)
{
    double total = 0;
    for (const MenuCustomizationModel &group : groups) {
        const QString key = extrasGroupKey(group);
        const QSet<int> *free = freeExtras.find(key);
        for (const ChosenExtra &chosen : chosenExtras(group, quantities.find(key))) {
            // Being free covers the extra's whole quantity, not just one unit.
            if (free && free->contains(extraIdOf(*chosen.extra)))
                continue;
            total += chosen.extra->getEffectivePriceForSize(sizeName) * chosen.quantity;
        }
    }
    return total;
}

// Groups with nothing chosen are left out, so two filled groups read "Toppings: 2 x Cheese($
// 20.00), *** Sauces: 1 x Mayo($ 5.00),". Free extras aren't marked and show their normal price
// here, because this text doesn't receive the free set.
QString MenuExtrasHelper::buildCustomizationDetails(const QList<MenuCustomizationModel> &groups,
                                                    const ExtraQuantities &quantities,
                                                    const std::optional<QString> &sizeName)
{
    QStringList parts;
    for (const MenuCustomizationModel &group : groups) {
        const QString items = groupItemsText(chosenExtras(group, quantities.find(extrasGroupKey(group))), sizeName);
        if (!items.isEmpty())
            parts.append(group.customCatName.value_or(QString()) + QStringLiteral(": ") + items);
    }
    return parts.join(QStringLiteral(" *** "));
}

QList<orders::OrderCustomDescModel> MenuExtrasHelper::buildCustomDesc(const QList<MenuCustomizationModel> &groups,
                                                                      const FreeExtras &freeExtras,
                                                                      const ExtraQuantities &quantities,
                                                                      const std::optional<QString> &sizeName)
{
    QList<orders::OrderCustomDescModel> records;
    for (const MenuCustomizationModel &group : groups) {
        const QString key = extrasGroupKey(group);
        const QSet<int> *free = freeExtras.find(key);
        for (const ChosenExtra &chosen : chosenExtras(group, quantities.find(key))) {
            // A free extra keeps its unit price in the text and only gains the prefix, as in "Free
            // - 1 x Cheese(+$ 20.00),".
            const bool isFree = free && free->contains(extraIdOf(*chosen.extra));
            records.append({group.customCatName.value_or(QString()),
                            (isFree ? QStringLiteral("Free - ") : QString()) + extraText(chosen, sizeName, true)});
        }
    }
    return records;
}

// Extras 7 and 9 of one group become a single record with the ids "7,9,". Quantities appear only
// in the record's text, not in its id list.
QList<orders::OrderCustomizationIdModel> MenuExtrasHelper::buildCustomIds(const QList<MenuCustomizationModel> &groups,
                                                                          const ExtraQuantities &quantities,
                                                                          const std::optional<QString> &sizeName)
{
    QList<orders::OrderCustomizationIdModel> records;
    for (const MenuCustomizationModel &group : groups) {
        const QString key = extrasGroupKey(group);
        const QList<ChosenExtra> chosen = chosenExtras(group, quantities.find(key));
        if (chosen.isEmpty())
            continue;
        QString ids;
        for (const ChosenExtra &entry : chosen)
            ids += QString::number(extraIdOf(*entry.extra)) + QLatin1Char(',');
        records.append({key, group.customCatName.value_or(QString()), ids, groupItemsText(chosen, sizeName)});
    }
    return records;
}

// Sums the raw map, unlike the builders: ids that the group doesn't list count as well. Null gives
// 0.
int MenuExtrasHelper::totalSelected(const ExtraQuantityMap *quantities)
{
    int total = 0;
    if (quantities) {
        for (const auto &[id, quantity] : *quantities)
            total += quantity;
    }
    return total;
}

bool MenuExtrasHelper::validateMandatoryExtras(const QList<MenuCustomizationModel> &groups,
                                               const ExtraQuantities &quantities)
{
    for (const MenuCustomizationModel &group : groups) {
        if (group.isMandatory.value_or(0) != 1)
            continue;
        const QList<MenuIngredientModel> extras = group.ingredientwidgetList.value_or(QList<MenuIngredientModel>());
        // all_of is true for an empty list, so the emptiness test keeps a mandatory group without
        // extras from being exempted.
        if (!extras.isEmpty() && std::all_of(extras.begin(), extras.end(), allSoldOut))
            continue;
        const int minimum = group.minVal.value_or(0);
        // A missing, zero or negative minimum still demands one unit. The minimum counts units,
        // not different extras: with a minimum of 3, 2 of one extra and 1 of another are enough.
        const int required = minimum > 0 ? minimum : 1;
        if (totalSelected(quantities.find(extrasGroupKey(group))) < required)
            return false;
    }
    return true;
}

// Walks the menu's groups and options, so the text is the same whatever order the options were
// picked in. With "Hot" chosen under "Spice" and "Onion" chosen and marked as no under "Salad",
// the result is "Spice:Hot,Salad:NO Onion".
QString MenuPreferenceHelper::buildPreferenceString(const NoPreferenceOptions &noOptions,
                                                    const QList<MenuPreferenceModel> &groups,
                                                    const PreferenceSelections &chosen)
{
    QStringList parts;
    for (const MenuPreferenceModel &group : groups) {
        const QString key = preferenceGroupKey(group);
        const QStringList *chosenKeys = chosen.find(key);
        if (!chosenKeys || chosenKeys->isEmpty() || !group.prefOptionList)
            continue;
        const QSet<QString> *noSet = noOptions.find(key);
        const QString name = group.name.value_or(QString());
        for (const MenuPreferenceOptionModel &option : *group.prefOptionList) {
            const QString optionKey = preferenceOptionKey(option);
            // The no mark alone adds nothing: an option must also be among the chosen keys to
            // appear.
            if (!chosenKeys->contains(optionKey))
                continue;
            const bool no = noSet && noSet->contains(optionKey);
            parts.append(name + (no ? QStringLiteral(":NO ") : QStringLiteral(":")) + option.name.value_or(QString()));
        }
    }
    return parts.join(QLatin1Char(','));
}

bool MenuPreferenceHelper::validateMandatoryPreferences(const QList<MenuPreferenceModel> &groups,
                                                        const PreferenceSelections &chosen)
{
    for (const MenuPreferenceModel &group : groups) {
        // Optional groups and groups marked sold out as a whole never block the item.
        if (group.isMandatory.value_or(0) != 1 || group.soldOutFlag.value_or(0) == 1)
            continue;
        const QList<MenuPreferenceOptionModel> options =
            group.prefOptionList.value_or(QList<MenuPreferenceOptionModel>());
        // A group whose options are all sold out is exempt too, but one with no options at all
        // still needs a selection.
        if (!options.isEmpty() && std::all_of(options.begin(), options.end(), [](const MenuPreferenceOptionModel &o) {
                return o.soldOutFlag.value_or(0) == 1;
            }))
            continue;
        // One stored key is enough; it isn't compared with the group's options.
        const QStringList *keys = chosen.find(preferenceGroupKey(group));
        if (!keys || keys->isEmpty())
            return false;
    }
    return true;
}

bool MenuPreferenceHelper::isPreferenceOptionSelected(const QString &optionKey, const QString &groupKey,
                                                      const PreferenceSelections &chosen)
{
    const QStringList *keys = chosen.find(groupKey);
    return keys && keys->contains(optionKey);
}

// Reads only the no marks, so it can be true for an option that isn't selected.
bool MenuPreferenceHelper::isPreferenceOptionNoSelected(const NoPreferenceOptions &noOptions, const QString &optionKey,
                                                        const QString &groupKey)
{
    const QSet<QString> *keys = noOptions.find(groupKey);
    return keys && keys->contains(optionKey);
}

}   // namespace menu
