/*
 * Holds the menu and the choice behind a selection list and tells views what changed. The menu
 * comes in through fetchMenu(), which suspends while the repository answers, and goes out through
 * filteredItems(), which applies category and search at each call. The selection is spread over a
 * set, a map and an ordered list that share one key and must change together. Methods that change
 * state emit the finer signals first and changed() last.
 */
#include "core/select_item/select_item_provider.h"

#include "core/select_item/select_item_repository.h"

#include <QDebug>
#include <QPointer>

using selectitem::MenuCategory;
using selectitem::MenuItem;
using selectitem::SelectedItem;

SelectItemProvider::SelectItemProvider(SelectItemRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QCoro::Task<> SelectItemProvider::fetchMenu()
{
    // The number marks this load and is compared after the wait; self turns null if the provider
    // is destroyed while the coroutine is suspended.
    const int generation = m_loads.start();
    const QPointer<SelectItemProvider> self(this);
    m_isLoading = true;
    emit itemsChanged();
    emit changed();
    // Stays without a value on failure, which keeps a failed load apart from an empty menu.
    std::optional<QList<MenuCategory>> loaded;
    try {
        auto fetching = m_repository.fetchMenu();
        loaded = co_await std::move(fetching);
    } catch (const std::exception &e) {
        qDebug().noquote() << "SelectItemProvider.fetchMenu failed:" << QString::fromUtf8(e.what());
    }
    // A newer load has started meanwhile: its result and flag are the ones that count.
    if (!self || !m_loads.isCurrent(generation))
        co_return;
    // A new menu clears the search, but the chosen category, the expanded items and the selection
    // stay.
    if (loaded) {
        m_categories = std::move(*loaded);
        m_searchQuery.clear();
    }
    m_isLoading = false;
    emit itemsChanged();
    emit changed();
}

void SelectItemProvider::initSelection(const std::optional<QList<SelectedItem>> &initialSelection, bool singleSelection)
{
    m_singleSelection = singleSelection;
    m_selectedCategory.clear();
    m_searchQuery.clear();
    clearSelection();
    if (initialSelection) {
        for (const SelectedItem &row : *initialSelection)
            put(row);
    }
    emit itemsChanged();
    emit selectionChanged();
    emit changed();
}

void SelectItemProvider::toggleItem(const SelectedItem &row)
{
    const QString key = row.selectionKey();
    // In single mode, toggling the chosen row again keeps it chosen: it is cleared and put back.
    if (m_singleSelection) {
        clearSelection();
        put(row);
    } else if (m_selectedKeys.contains(key)) {
        // All three must drop the key; one left in the order list would make selectedItems()
        // return a default-made row.
        m_selectedKeys.remove(key);
        m_selectedMap.remove(key);
        m_selectedOrder.removeOne(key);
    } else {
        put(row);
    }
    emit selectionChanged();
    emit changed();
}

void SelectItemProvider::setCategory(const QString &name)
{
    m_selectedCategory = name;
    // Choosing a category drops the search, while setSearchQuery() keeps the category, so a search
    // looks within it.
    m_searchQuery.clear();
    emit itemsChanged();
    emit changed();
}

void SelectItemProvider::setSearchQuery(const QString &text)
{
    m_searchQuery = text;
    emit itemsChanged();
    emit changed();
}

void SelectItemProvider::toggleExpanded(const QString &itemName)
{
    // remove() is true when the name was there, which collapses it. Items that share a name expand
    // together.
    if (!m_expandedItems.remove(itemName))
        m_expandedItems.insert(itemName);
    emit expansionChanged();
    emit changed();
}

QList<MenuItem> SelectItemProvider::filteredItems() const
{
    const bool byCategory = !m_selectedCategory.isEmpty() && m_selectedCategory != QLatin1String(kAllCategories);
    const QString query = m_searchQuery.toLower();
    QList<MenuItem> items;
    for (const MenuCategory &category : m_categories) {
        if (byCategory && category.categoryName != m_selectedCategory)
            continue;
        for (const MenuItem &item : category.itemList) {
            // Both sides are lower-cased, so "PIZ" finds "Pizza".
            if (query.isEmpty() || item.itemName.toLower().contains(query))
                items.append(item);
        }
    }
    return items;
}

QStringList SelectItemProvider::categoryNames() const
{
    QStringList names{QString::fromLatin1(kAllCategories)};
    for (const MenuCategory &category : m_categories)
        names.append(category.categoryName);
    return names;
}

QList<SelectedItem> SelectItemProvider::selectedItems() const
{
    QList<SelectedItem> rows;
    rows.reserve(m_selectedOrder.size());
    for (const QString &key : m_selectedOrder)
        rows.append(m_selectedMap.value(key));
    return rows;
}

void SelectItemProvider::put(const SelectedItem &row)
{
    const QString key = row.selectionKey();
    // A key already present keeps its place in the order, and only the stored row is replaced.
    if (!m_selectedKeys.contains(key)) {
        m_selectedKeys.insert(key);
        m_selectedOrder.append(key);
    }
    m_selectedMap.insert(key, row);
}

// Emits nothing; the callers signal once the new selection is complete.
void SelectItemProvider::clearSelection()
{
    m_selectedKeys.clear();
    m_selectedMap.clear();
    m_selectedOrder.clear();
}
