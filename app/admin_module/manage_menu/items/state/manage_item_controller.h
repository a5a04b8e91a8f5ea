#pragma once

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/items/model/manage_item_model.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace menusync {
class MenuSyncProvider;
}

namespace manageitem {

class ManageItemRepository;

// The items list of the menu administration: every item of the shop, newest
// first, the part of it that matches the search, and the three per-item
// actions (active, sold out, delete). Each change the server accepts is
// followed by the menu-change notice. Every request is awaited for at most
// kRequestLimit; a later reply is ignored. One instance for the process.
class ManageItemController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{15};

    // `timers` bounds the waits; tests hand in timers they fire themselves.
    ManageItemController(ManageItemRepository &repository, menusync::MenuSyncProvider &menuSync,
                         IntervalTimerFactory timers = {}, QObject *parent = nullptr);

    const QList<ManageItemModel> &items() const { return m_items; }
    // What the list shows.
    const QList<ManageItemModel> &filteredItems() const { return m_filteredItems; }
    bool isLoading() const { return m_load.isRunning(); }
    const managemenu::ListLoad &listLoad() const { return m_load; }
    const QString &searchText() const { return m_searchText; }

    bool isDeleting(qint64 itemId) const { return m_deleteRequests.contains(itemId); }
    bool isUpdatingStatus(qint64 itemId) const { return m_statusRequests.contains(itemId); }
    bool isUpdatingStock(qint64 itemId) const { return m_soldOutRequests.contains(itemId); }

    // Never fails: failures are toasts and listLoad()'s failure.
    QCoro::Task<> getItems();
    void filterItems(const QString &text);
    // Clears the search without notifying.
    void resetViewState();

    // True when the server deleted it.
    QCoro::Task<bool> deleteItem(ManageItemModel item);
    QCoro::Task<> toggleActive(ManageItemModel item);
    QCoro::Task<> toggleAvailable(ManageItemModel item);

signals:
    void changed();

private:
    enum class Switch { Status, SoldOut };
    QCoro::Task<> runSwitch(ManageItemModel item, Switch which);
    void applySearch();
    // m_items and what the search reads of each, together.
    void setItems(QList<ManageItemModel> items);
    // Changes the entry with that id in the current list, if it still is
    // there; a switch of the other kind may have changed it meanwhile.
    void updateEntry(qint64 itemId, std::optional<int> soldOutFlag, std::optional<int> status);
    QString shopId() const;

    ManageItemRepository &m_repository;
    menusync::MenuSyncProvider &m_menuSync;
    IntervalTimerFactory m_timers;
    QList<ManageItemModel> m_items;
    // Each item's name and category in lower case, by the row of m_items,
    // made once per list rather than at every key.
    QList<std::pair<QString, QString>> m_searched;
    QList<ManageItemModel> m_filteredItems;
    managemenu::ListLoad m_load;
    QString m_searchText;
    QSet<qint64> m_soldOutRequests;
    QSet<qint64> m_statusRequests;
    QSet<qint64> m_deleteRequests;
};

}   // namespace manageitem
