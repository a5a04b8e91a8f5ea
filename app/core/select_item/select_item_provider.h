#pragma once

#include "core/select_item/select_item_models.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class SelectItemRepository;

// The shared state of the item-selection screen: the menu loaded last, the
// filter and search, the expanded items and the chosen rows in the order
// they were chosen.
class SelectItemProvider : public QObject {
    Q_OBJECT

public:
    static constexpr auto kAllCategories = "All Categories";

    explicit SelectItemProvider(SelectItemRepository &repository, QObject *parent = nullptr);

    // Loads the menu into categories(); a failure is only logged and keeps
    // the previous menu. When loads overlap, only the newest one's menu and
    // loading flag count.
    QCoro::Task<> fetchMenu();
    void initSelection(const std::optional<QList<selectitem::SelectedItem>> &initialSelection, bool singleSelection);
    void toggleItem(const selectitem::SelectedItem &row);
    void setCategory(const QString &name);
    void setSearchQuery(const QString &text);
    void toggleExpanded(const QString &itemName);

    bool isExpanded(const QString &itemName) const { return m_expandedItems.contains(itemName); }
    bool isSelected(const QString &key) const { return m_selectedKeys.contains(key); }
    bool isLoading() const { return m_isLoading; }
    bool singleSelection() const { return m_singleSelection; }
    const QList<selectitem::MenuCategory> &categories() const { return m_categories; }
    const QString &selectedCategory() const { return m_selectedCategory; }
    const QString &searchQuery() const { return m_searchQuery; }
    const QSet<QString> &selectedKeys() const { return m_selectedKeys; }

    QList<selectitem::MenuItem> filteredItems() const;
    QStringList categoryNames() const;
    QList<selectitem::SelectedItem> selectedItems() const;

signals:
    // Any change.
    void changed();
    // Finer signals, so that a view rebuilds only what it shows.
    void itemsChanged();   // categories, filter, search or loading flag
    void selectionChanged();
    void expansionChanged();

private:
    void put(const selectitem::SelectedItem &row);
    void clearSelection();

    SelectItemRepository &m_repository;
    QList<selectitem::MenuCategory> m_categories;
    QString m_selectedCategory;
    QString m_searchQuery;
    QSet<QString> m_expandedItems;
    QSet<QString> m_selectedKeys;
    QStringList m_selectedOrder;   // keys of m_selectedMap in insertion order
    QHash<QString, selectitem::SelectedItem> m_selectedMap;
    bool m_singleSelection = false;
    bool m_isLoading = false;
    RequestSequence m_loads;   // only the latest menu load fills the lists
};
