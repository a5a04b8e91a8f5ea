#pragma once

#include "local_database_source/models/menu/menu_models.h"
#include "local_database_source/models/order_item_model.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace menu {

// A small map that keeps its keys in insertion order; the customisation
// state has a handful of groups, so lookups walk the list.
template<typename K, typename V>
class InsertionOrderedMap {
public:
    const V *find(const K &key) const
    {
        for (const auto &entry : m_entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    V *find(const K &key) { return const_cast<V *>(std::as_const(*this).find(key)); }
    // The value under the key, inserted empty when missing.
    V &operator[](const K &key)
    {
        if (V *value = find(key))
            return *value;
        m_entries.append({key, V()});
        return m_entries.last().second;
    }
    bool contains(const K &key) const { return find(key) != nullptr; }
    void remove(const K &key)
    {
        m_entries.removeIf([&key](const std::pair<K, V> &entry) { return entry.first == key; });
    }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }
    QList<K> keys() const
    {
        QList<K> all;
        for (const auto &entry : m_entries)
            all.append(entry.first);
        return all;
    }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    friend bool operator==(const InsertionOrderedMap &, const InsertionOrderedMap &) = default;

private:
    QList<std::pair<K, V>> m_entries;
};

using ExtraQuantityMap = InsertionOrderedMap<int, int>;                    // extra id -> quantity
using ExtraQuantities = InsertionOrderedMap<QString, ExtraQuantityMap>;    // extras group key -> ...
using FreeExtras = InsertionOrderedMap<QString, QSet<int>>;                // extras group key -> extra ids
using PreferenceSelections = InsertionOrderedMap<QString, QStringList>;    // preference group key -> option keys
using NoPreferenceOptions = InsertionOrderedMap<QString, QSet<QString>>;   // preference group key -> option keys

// The keys of the customisation state.
QString extrasGroupKey(const MenuCustomizationModel &group);
int extraIdOf(const MenuIngredientModel &extra);
QString preferenceGroupKey(const MenuPreferenceModel &group);
QString preferenceOptionKey(const MenuPreferenceOptionModel &option);

// What a cart line carries of its extras: the total added to the item's
// price, the details text that is part of the line's identity, one text
// record per chosen extra and one id record per extras group.
class MenuExtrasHelper {
public:
    static double calculateExtrasTotalPrice(const QList<MenuCustomizationModel> &groups, const FreeExtras &freeExtras,
                                            const ExtraQuantities &quantities, const std::optional<QString> &sizeName);
    static QString buildCustomizationDetails(const QList<MenuCustomizationModel> &groups,
                                             const ExtraQuantities &quantities, const std::optional<QString> &sizeName);
    static QList<orders::OrderCustomDescModel> buildCustomDesc(const QList<MenuCustomizationModel> &groups,
                                                               const FreeExtras &freeExtras,
                                                               const ExtraQuantities &quantities,
                                                               const std::optional<QString> &sizeName);
    static QList<orders::OrderCustomizationIdModel> buildCustomIds(const QList<MenuCustomizationModel> &groups,
                                                                   const ExtraQuantities &quantities,
                                                                   const std::optional<QString> &sizeName);
    // Every mandatory group holds at least its minimum of units (one when the
    // minimum is 0); a group whose extras are all sold out is exempt.
    static bool validateMandatoryExtras(const QList<MenuCustomizationModel> &groups, const ExtraQuantities &quantities);
    static int totalSelected(const ExtraQuantityMap *quantities);
};

// The preference text of a cart line ("Group:Option,Group:NO Option") and
// the mandatory check of the preference groups.
class MenuPreferenceHelper {
public:
    static QString buildPreferenceString(const NoPreferenceOptions &noOptions, const QList<MenuPreferenceModel> &groups,
                                         const PreferenceSelections &chosen);
    static bool validateMandatoryPreferences(const QList<MenuPreferenceModel> &groups,
                                             const PreferenceSelections &chosen);
    static bool isPreferenceOptionSelected(const QString &optionKey, const QString &groupKey,
                                           const PreferenceSelections &chosen);
    static bool isPreferenceOptionNoSelected(const NoPreferenceOptions &noOptions, const QString &optionKey,
                                             const QString &groupKey);
};

}   // namespace menu
