// A stand-in for the items list state while its own implementation is not
// in this branch: the list newest first, the search, the request sets that
// refuse a second request for the same item, and the writes that change the
// list when the repository accepts. No time limits, no toasts.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"

#include <algorithm>

namespace manageitem {

ManageItemController::ManageItemController(ManageItemRepository &repository, menusync::MenuSyncProvider &menuSync,
                                           IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_menuSync(menuSync), m_timers(std::move(timers))
{
}

// The outlet is read at each call, so a request goes to the one selected when it starts.
QString ManageItemController::shopId() const
{
    return m_menuSync.selectedOutletId();
}

// Rebuilds the visible list from m_items and emits changed even if nothing differs. m_searchText
// must already be trimmed and lower case, as filterItems leaves it, because only the item side is
// lowered here.
void ManageItemController::applySearch()
{
    m_filteredItems.clear();
    for (const ManageItemModel &item : m_items)
        if (m_searchText.isEmpty() || item.itemName.toLower().contains(m_searchText)
            || item.categoryName.toLower().contains(m_searchText))
            m_filteredItems.append(item);
    emit changed();
}

// Touches m_items only, so the caller must run applySearch afterwards for the visible list to
// follow. An id that is not in the list changes nothing.
void ManageItemController::replaceEntry(const ManageItemModel &updated)
{
    for (ManageItemModel &entry : m_items)
        if (entry.itemId == updated.itemId)
            entry = updated;
}

QCoro::Task<> ManageItemController::getItems()
{
    m_isLoading = true;
    emit changed();
    auto loading = m_repository.getItems(shopId());
    m_items = co_await std::move(loading);
    std::sort(m_items.begin(), m_items.end(),
              [](const ManageItemModel &a, const ManageItemModel &b) { return a.itemId > b.itemId; });
    // Cleared before applySearch, whose changed signal then shows the new list and the end of
    // loading together.
    m_isLoading = false;
    applySearch();
}

void ManageItemController::filterItems(const QString &text)
{
    m_searchText = text.trimmed().toLower();
    applySearch();
}

// Shows the whole list again but, unlike filterItems, emits nothing.
void ManageItemController::resetViewState()
{
    m_searchText.clear();
    m_filteredItems = m_items;
}

// The item is taken by value because the coroutine still needs its id after the wait, when a
// reference into the list could be stale.
QCoro::Task<bool> ManageItemController::deleteItem(ManageItemModel item)
{
    // An id stays in the set while its request runs, so a second call returns false without
    // reaching the repository.
    if (m_deleteRequests.contains(item.itemId))
        co_return false;
    m_deleteRequests.insert(item.itemId);
    emit changed();
    auto deleting = m_repository.deleteItem(item.itemId, shopId());
    const ItemWriteResult result = co_await std::move(deleting);
    if (result.success)
        m_items.removeIf([&](const ManageItemModel &entry) { return entry.itemId == item.itemId; });
    // The id is released before applySearch, so listeners to changed no longer see the item as
    // busy.
    m_deleteRequests.remove(item.itemId);
    applySearch();
    co_return result.success;
}

QCoro::Task<> ManageItemController::toggleActive(ManageItemModel item)
{
    if (m_statusRequests.contains(item.itemId))
        co_return;
    m_statusRequests.insert(item.itemId);
    emit changed();
    // Status 1 becomes 0, and any other value becomes 1.
    const int status = item.status == 1 ? 0 : 1;
    auto sending = m_repository.updateItemStatus(item.itemId, status);
    if (co_await std::move(sending)) {
        // The entry is looked up again after the wait, since the list may have been reloaded
        // meanwhile. Copying from item would bring back its older fields, and an entry that is
        // gone stays gone.
        const auto current = std::find_if(m_items.cbegin(), m_items.cend(),
                                          [&](const ManageItemModel &entry) { return entry.itemId == item.itemId; });
        if (current != m_items.cend())
            replaceEntry(current->copyWith(std::nullopt, status));
    }
    m_statusRequests.remove(item.itemId);
    applySearch();
}

// Works like toggleActive but with its own request set, so both toggles can be under way for the
// same item.
QCoro::Task<> ManageItemController::toggleAvailable(ManageItemModel item)
{
    if (m_soldOutRequests.contains(item.itemId))
        co_return;
    m_soldOutRequests.insert(item.itemId);
    emit changed();
    // Here 0 becomes 1 and any other value becomes 0, the reverse of the fallback in toggleActive.
    const int flag = item.soldOutFlag == 0 ? 1 : 0;
    auto sending = m_repository.updateSoldOutStatus(flag, item.itemId, shopId());
    if (co_await std::move(sending)) {
        const auto current = std::find_if(m_items.cbegin(), m_items.cend(),
                                          [&](const ManageItemModel &entry) { return entry.itemId == item.itemId; });
        if (current != m_items.cend())
            replaceEntry(current->copyWith(flag, std::nullopt));
    }
    m_soldOutRequests.remove(item.itemId);
    applySearch();
}

}   // namespace manageitem
