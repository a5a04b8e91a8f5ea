/*
 * Keeps the choices made while customizing one menu item: the variant, the extras with their
 * quantities and free marks, and the preference options with their "no" marks. Extras are keyed by
 * group key and then extra id, preferences by preference key. The changing methods edit these maps
 * and emit changed(); the price, text and validation methods hand the maps to the helper classes
 * and change nothing. resetForItem() should come first for a new item, as the maps carry no link
 * to the item they were filled for.
 */
#include "ordering_module/menu/controller/item_customization_provider.h"

#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <algorithm>

namespace menu {

ItemCustomizationProvider::ItemCustomizationProvider(QObject *parent) : QObject(parent) {}

bool ItemCustomizationProvider::isNoModeOn(const QString &prefKey) const
{
    // A preference whose mode was never switched has no entry and counts as off.
    const bool *on = m_preferenceNoMode.find(prefKey);
    return on && *on;
}

void ItemCustomizationProvider::reset()
{
    m_selectedVariantId.reset();
    m_selectedVariantName.reset();
    m_selectedPreferenceOptions.clear();
    m_preferenceNoMode.clear();
    m_noPreferenceOptions.clear();
    m_extraQuantities.clear();
    m_freeExtras.clear();
    emit changed();
}

// Clears everything, then preselects the first available size when the item has variants.
// Listeners may hear changed() twice: once for the cleared state and once for the variant.
void ItemCustomizationProvider::resetForItem(const MenuItemModel &item)
{
    // Has to come before the variant is set: setSelectedVariant() ignores an unchanged variant,
    // and with the old one still in place it could stay silent.
    reset();
    if (!item.isVariantAvailable())
        return;
    const std::optional<QString> id = item.getFirstAvailableSizeId();
    const QList<MenuItemSizeModel> &sizes = *item.sizeListWidget;
    std::optional<QString> name;
    for (const MenuItemSizeModel &size : sizes) {
        if (size.sizeId == id) {
            name = size.sizeName;
            break;
        }
    }
    // When the search yields no name, the first size lends its own; the id is passed on as found.
    if (!name && !sizes.isEmpty())
        name = sizes.first().sizeName;
    setSelectedVariant(id, name);
}

void ItemCustomizationProvider::setSelectedVariant(const std::optional<QString> &sizeId,
                                                   const std::optional<QString> &sizeName,
                                                   const QList<MenuCustomizationModel> &extras)
{
    // An unchanged variant also skips the check of the extras, so nothing is dropped and no signal
    // is sent.
    if (sizeId == m_selectedVariantId && sizeName == m_selectedVariantName)
        return;
    m_selectedVariantId = sizeId;
    m_selectedVariantName = sizeName;
    // Without a list of extras the chosen ones are kept as they are.
    if (!extras.isEmpty())
        clearIncompatibleExtras(extras, sizeName);
    emit changed();
}

// Drops chosen extras that have no entry for the new size, along with their free marks. It sends
// no signal itself; setSelectedVariant() does so afterwards.
void ItemCustomizationProvider::clearIncompatibleExtras(const QList<MenuCustomizationModel> &extras,
                                                        const std::optional<QString> &sizeName)
{
    if (!sizeName)
        return;
    for (const MenuCustomizationModel &group : extras) {
        const QString key = extrasGroupKey(group);
        ExtraQuantityMap *quantities = m_extraQuantities.find(key);
        if (!quantities || quantities->isEmpty())
            continue;
        QList<int> dropped;
        const QList<MenuIngredientModel> list = group.ingredientwidgetList.value_or(QList<MenuIngredientModel>());
        for (const int id : quantities->keys()) {
            const auto extra = std::find_if(list.begin(), list.end(),
                                            [id](const MenuIngredientModel &e) { return extraIdOf(e) == id; });
            // Only extras priced by size can clash with a size. An extra that is not in the
            // group's list, or whose size flag is not 1, is kept.
            if (extra == list.end() || extra->isSizeAvalilable.value_or(0) != 1)
                continue;
            if (!extra->getSubTypeForSize(*sizeName))
                dropped.append(id);
        }
        // Ids are gathered first and removed here, so the map does not change while its keys are
        // being walked.
        QSet<int> *free = m_freeExtras.find(key);
        for (const int id : dropped) {
            quantities->remove(id);
            if (free)
                free->remove(id);
        }
    }
}

void ItemCustomizationProvider::refuseAtMaximum()
{
    CustomToast::showFailedCustomToast(l10n::tr("menu_screen_you_have_reached_maximum_selection"));
}

// Selection type 1 adds one piece per call; any other type allows a single extra in the group,
// which replaces the one before.
void ItemCustomizationProvider::toggleExtraIngredient(const MenuCustomizationModel &group,
                                                      const MenuIngredientModel &extra)
{
    const QString key = extrasGroupKey(group);
    const int id = extraIdOf(extra);
    const int maximum = group.maxVal.value_or(0);
    ExtraQuantityMap &quantities = m_extraQuantities[key];
    if (group.selectionType.value_or(0) == 1) {
        // The limit counts pieces across the whole group, not different extras: with a maximum of
        // 3, two of one extra and one of another refuse the next. A maximum of 0 or less means no
        // limit.
        if (maximum > 0 && getTotalSelectedInCategory(key) >= maximum) {
            refuseAtMaximum();
            return;
        }
        const int *current = quantities.find(id);
        quantities[id] = (current ? *current : 0) + 1;
    } else {
        // The free marks go with the quantities, so the newly chosen extra starts as a charged
        // one. Choosing the same extra again leaves it at 1 rather than removing it.
        quantities.clear();
        if (QSet<int> *free = m_freeExtras.find(key))
            free->clear();
        quantities[id] = 1;
    }
    emit changed();
}

// Takes one piece away: 3 becomes 2, and 1 removes the entry. An extra that was not chosen changes
// nothing and sends no signal.
void ItemCustomizationProvider::decrementExtraIngredient(const MenuCustomizationModel &group,
                                                         const MenuIngredientModel &extra)
{
    const QString key = extrasGroupKey(group);
    const int id = extraIdOf(extra);
    ExtraQuantityMap *quantities = m_extraQuantities.find(key);
    const int *current = quantities ? quantities->find(id) : nullptr;
    if (!current)
        return;
    // The entry is removed instead of being stored as 0, and the free mark goes too, so choosing
    // the extra again does not bring the mark back.
    if (*current <= 1) {
        quantities->remove(id);
        if (QSet<int> *free = m_freeExtras.find(key))
            free->remove(id);
    } else {
        (*quantities)[id] = *current - 1;
    }
    emit changed();
}

// Removes the extra whatever its quantity, together with its free mark. Unlike the decrement, it
// emits changed() even if there was nothing to remove.
void ItemCustomizationProvider::removeExtraIngredient(const MenuCustomizationModel &group,
                                                      const MenuIngredientModel &extra)
{
    const QString key = extrasGroupKey(group);
    const int id = extraIdOf(extra);
    if (ExtraQuantityMap *quantities = m_extraQuantities.find(key))
        quantities->remove(id);
    if (QSet<int> *free = m_freeExtras.find(key))
        free->remove(id);
    emit changed();
}

void ItemCustomizationProvider::toggleFreeForExtra(const QString &groupKey, int extraId)
{
    // The index operator supplies a set for a group that has none yet, so the first mark needs no
    // special case.
    QSet<int> &free = m_freeExtras[groupKey];
    if (free.contains(extraId))
        free.remove(extraId);
    else
        free.insert(extraId);
    emit changed();
}

int ItemCustomizationProvider::getTotalSelectedInCategory(const QString &groupKey) const
{
    // The lookup may give null for a group without an entry, and the pointer is passed on
    // unchecked, so the helper has to accept null.
    return MenuExtrasHelper::totalSelected(m_extraQuantities.find(groupKey));
}

int ItemCustomizationProvider::getExtraIngredientQty(const QString &groupKey, int extraId) const
{
    const ExtraQuantityMap *quantities = m_extraQuantities.find(groupKey);
    const int *quantity = quantities ? quantities->find(extraId) : nullptr;
    return quantity ? *quantity : 0;
}

bool ItemCustomizationProvider::isExtraFree(const QString &groupKey, int extraId) const
{
    const QSet<int> *free = m_freeExtras.find(groupKey);
    return free && free->contains(extraId);
}

bool ItemCustomizationProvider::isMaxSelectionReached(const QString &prefKey, int maxSelection) const
{
    // A group without a maximum would otherwise refuse every option.
    if (maxSelection <= 0)
        return false;
    const QStringList *chosen = m_selectedPreferenceOptions.find(prefKey);
    // Counts options, not pieces: with a maximum of 2, two chosen options make this true.
    return chosen && chosen->size() >= maxSelection;
}

void ItemCustomizationProvider::togglePreferenceOption(const QString &prefKey, const QString &optionKey,
                                                       int maxSelection)
{
    const QStringList *storedList = m_selectedPreferenceOptions.find(prefKey);
    const QSet<QString> *storedSet = m_noPreferenceOptions.find(prefKey);
    // Works on copies that are written back at the end, so a refused option leaves the stored
    // state untouched.
    QStringList chosen = storedList ? *storedList : QStringList();
    QSet<QString> noSet = storedSet ? *storedSet : QSet<QString>();
    if (chosen.contains(optionKey)) {
        chosen.removeAll(optionKey);
        noSet.remove(optionKey);
    } else {
        // Checked only when adding, so an option can still be deselected once the maximum is
        // reached.
        if (isMaxSelectionReached(prefKey, maxSelection)) {
            refuseAtMaximum();
            return;
        }
        chosen.append(optionKey);
        // The "no" mark is fixed at the moment of choosing. Switching the mode later affects the
        // options chosen after that, not those already in the list.
        if (isNoModeOn(prefKey))
            noSet.insert(optionKey);
    }
    m_selectedPreferenceOptions[prefKey] = chosen;
    m_noPreferenceOptions[prefKey] = noSet;
    emit changed();
}

void ItemCustomizationProvider::toggleNoForPreference(const QString &prefKey)
{
    const bool on = isNoModeOn(prefKey);
    m_preferenceNoMode[prefKey] = !on;
    emit changed();
}

bool ItemCustomizationProvider::isPreferenceOptionSelected(const QString &prefKey, const QString &optionKey) const
{
    return MenuPreferenceHelper::isPreferenceOptionSelected(optionKey, prefKey, m_selectedPreferenceOptions);
}

bool ItemCustomizationProvider::isPreferenceOptionNoSelected(const QString &prefKey, const QString &optionKey) const
{
    return MenuPreferenceHelper::isPreferenceOptionNoSelected(m_noPreferenceOptions, optionKey, prefKey);
}

// The variant name goes along because an extra can have its own entry for each size; the free
// marks go along too, which buildCustomizationDetails() does not pass.
double ItemCustomizationProvider::getExtrasTotalPrice(const QList<MenuCustomizationModel> &groups) const
{
    return MenuExtrasHelper::calculateExtrasTotalPrice(groups, m_freeExtras, m_extraQuantities, m_selectedVariantName);
}

QString ItemCustomizationProvider::buildCustomizationDetails(const QList<MenuCustomizationModel> &groups) const
{
    return MenuExtrasHelper::buildCustomizationDetails(groups, m_extraQuantities, m_selectedVariantName);
}

QList<orders::OrderCustomDescModel>
ItemCustomizationProvider::buildCustomDesc(const QList<MenuCustomizationModel> &groups) const
{
    return MenuExtrasHelper::buildCustomDesc(groups, m_freeExtras, m_extraQuantities, m_selectedVariantName);
}

QList<orders::OrderCustomizationIdModel>
ItemCustomizationProvider::buildCustomIds(const QList<MenuCustomizationModel> &groups) const
{
    return MenuExtrasHelper::buildCustomIds(groups, m_extraQuantities, m_selectedVariantName);
}

// Looks only at quantities; neither the free marks nor the variant are handed over.
bool ItemCustomizationProvider::validateMandatoryExtras(const QList<MenuCustomizationModel> &groups) const
{
    return MenuExtrasHelper::validateMandatoryExtras(groups, m_extraQuantities);
}

QString ItemCustomizationProvider::getPrefrenceString(const QList<MenuPreferenceModel> &prefs) const
{
    return MenuPreferenceHelper::buildPreferenceString(m_noPreferenceOptions, prefs, m_selectedPreferenceOptions);
}

// Checks the chosen options alone, without handing over which of them carry a "no" mark.
bool ItemCustomizationProvider::validateMandatoryPreferences(const QList<MenuPreferenceModel> &prefs) const
{
    return MenuPreferenceHelper::validateMandatoryPreferences(prefs, m_selectedPreferenceOptions);
}

}   // namespace menu
