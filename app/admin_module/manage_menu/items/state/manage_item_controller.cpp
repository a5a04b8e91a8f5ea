/*
 * Holds the item list beside the server: a load replaces it, a search narrows it, and an accepted
 * change is applied to the copy held here instead of loading again. Rows change through setItems()
 * or updateEntry(), and the filtered list is a separate copy that has to be derived again
 * afterwards. The switches and the delete refuse a second request for a busy id, send with a time
 * limit, then update the list and send the menu notice. The controller may be destroyed during a
 * wait, so the coroutines check a QPointer before touching members again.
 */
#include "admin_module/manage_menu/items/state/manage_item_controller.h"

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/shared/master_list_steps.h"
#include "core/utils/time_bound.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace manageitem {

using managemenu::BusyMark;
using managemenu::kTimeoutKey;

ManageItemController::ManageItemController(ManageItemRepository &repository, menusync::MenuSyncProvider &menuSync,
                                           IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_menuSync(menuSync), m_timers(std::move(timers))
{
}

QString ManageItemController::shopId() const
{
    return m_menuSync.selectedOutletId();
}

QCoro::Task<> ManageItemController::getItems()
{
    m_load.start();
    emit changed();
    QPointer<ManageItemController> self(this);
    auto loading = managemenu::boundedLoad(m_repository.getItems(shopId()), kRequestLimit, QStringLiteral("getItems"),
                                           m_timers, QStringLiteral("Error getting items:"),
                                           QStringLiteral("managemenu_failed_to_get_items"));
    managemenu::LoadOutcome<ManageItemModel> loaded = co_await std::move(loading);
    if (!self)
        co_return;
    managemenu::settleLoad(
        m_load, std::move(loaded),
        [this](QList<ManageItemModel> items) {
            // Ids are unique: the newest item, the highest id, comes first.
            std::sort(items.begin(), items.end(),
                      [](const ManageItemModel &a, const ManageItemModel &b) { return a.itemId > b.itemId; });
            setItems(std::move(items));
            // Runs after setItems(), as it reads the lower-case names by row. A search text
            // entered before or during the load thus narrows the new rows too.
            applySearch();
        },
        [this] {
            // Both lists are emptied without applySearch(), which would emit changed(); the search
            // text stays for the next load.
            setItems({});
            m_filteredItems.clear();
        });
    emit changed();
}

void ManageItemController::filterItems(const QString &text)
{
    // The stored names are in lower case, so the text must be too: " Piz " becomes "piz" and finds
    // "Pizza". Spaces alone become an empty text, which shows the whole list.
    m_searchText = text.trimmed().toLower();
    applySearch();
}

void ManageItemController::resetViewState()
{
    m_searchText.clear();
    m_filteredItems = m_items;
}

// m_searched must keep the row order of m_items, so the two are filled together. m_filteredItems
// still holds the old rows afterwards, and the caller has to refresh it.
void ManageItemController::setItems(QList<ManageItemModel> items)
{
    m_items = std::move(items);
    m_searched.clear();
    m_searched.reserve(m_items.size());
    for (const ManageItemModel &item : std::as_const(m_items))
        m_searched.append({item.itemName.toLower(), item.categoryName.toLower()});
}

void ManageItemController::applySearch()
{
    if (m_searchText.isEmpty()) {
        m_filteredItems = m_items;
    } else {
        m_filteredItems.clear();
        for (qsizetype row = 0; row < m_items.size(); ++row) {
            const auto &[name, category] = m_searched.at(row);
            if (name.contains(m_searchText) || category.contains(m_searchText))
                m_filteredItems.append(m_items.at(row));
        }
    }
    emit changed();
}

// The names stay as they are, so the rows of m_searched still fit. m_filteredItems holds copies,
// so the caller runs applySearch() for the change to show. An unknown id changes nothing.
void ManageItemController::updateEntry(qint64 itemId, std::optional<int> soldOutFlag, std::optional<int> status)
{
    for (ManageItemModel &item : m_items) {
        if (item.itemId == itemId)
            item = item.copyWith(soldOutFlag, status);
    }
}

QCoro::Task<> ManageItemController::toggleActive(ManageItemModel item)
{
    return runSwitch(std::move(item), Switch::Status);
}

QCoro::Task<> ManageItemController::toggleAvailable(ManageItemModel item)
{
    return runSwitch(std::move(item), Switch::SoldOut);
}

// The two kinds keep separate sets of busy ids, so one item can have a status and a sold-out
// request under way together, but not two of the same kind.
QCoro::Task<> ManageItemController::runSwitch(ManageItemModel item, Switch which)
{
    const qint64 id = item.itemId;
    const bool soldOutSwitch = which == Switch::SoldOut;
    QSet<qint64> &requests = soldOutSwitch ? m_soldOutRequests : m_statusRequests;
    if (requests.contains(id))
        co_return;
    const auto entry = std::find_if(m_items.cbegin(), m_items.cend(),
                                    [id](const ManageItemModel &stored) { return stored.itemId == id; });
    if (entry == m_items.cend())
        co_return;
    requests.insert(id);
    emit changed();
    QPointer<ManageItemController> self(this);
    // The closure reaches a member set through the reference, so it may run only while the
    // controller lives; self goes along for that.
    const BusyMark mark(self, [this, &requests, id] {
        requests.remove(id);
        emit changed();
    });
    // Status: 1 and 0 swap, anything else turns on. Sold out: any flag but 0
    // counts as sold out.
    const int value = soldOutSwitch ? (item.soldOutFlag != 0 ? 0 : 1) : (item.status == 1 ? 0 : 1);
    Operation operation = managemenu::menuOperation(
        QString::fromLatin1(soldOutSwitch ? "Error in updateSoldOutStatus: " : "Error in updateItemStatus: "),
        QString::fromLatin1(soldOutSwitch ? "managemenu_failed_to_update_stock_status"
                                          : "managemenu_failed_to_update_item_status"));
    const QString refused = operation.texts->failed;
    auto running =
        runOperation(std::move(operation), [this, self, id, value, soldOutSwitch, refused]() -> QCoro::Task<> {
            // The two calls take the id and the value in opposite order, and only the sold-out one
            // is given the shop.
            auto sending = soldOutSwitch ? m_repository.updateSoldOutStatus(value, id, shopId())
                                         : m_repository.updateItemStatus(id, value);
            auto bounded = asyncutil::boundedBy(
                std::move(sending), kRequestLimit,
                QString::fromLatin1(soldOutSwitch ? "updateSoldOutStatus" : "updateItemStatus"), m_timers);
            const bool accepted = co_await std::move(bounded);
            if (!self)
                co_return;
            if (!accepted) {
                CustomToast::showFailedCustomToast(refused);
                co_return;
            }
            if (soldOutSwitch) {
                // An item with soldOutFlag 2 sends 0, is stored with 0 and is announced as
                // available; one with 0 sends 1 and is announced as sold out.
                updateEntry(id, value, std::nullopt);
                CustomToast::showCustomToast(value == 0 ? l10n::tr("managemenu_item_marked_as_available")
                                                        : l10n::tr("managemenu_item_marked_as_sold_out"));
            } else {
                updateEntry(id, std::nullopt, value);
                CustomToast::showCustomToast(value == 0 ? l10n::tr("managemenu_item_status_disabled")
                                                        : l10n::tr("managemenu_item_status_enabled"));
            }
            applySearch();
            // Awaited within the operation, so runSwitch() has not ended yet and the id stays busy
            // until the notice is done.
            auto notice = m_menuSync.updateMenuChange();
            co_await std::move(notice);
        });
    co_await std::move(running);
}

QCoro::Task<bool> ManageItemController::deleteItem(ManageItemModel item)
{
    const qint64 id = item.itemId;
    if (m_deleteRequests.contains(id))
        co_return false;
    m_deleteRequests.insert(id);
    emit changed();
    QPointer<ManageItemController> self(this);
    const BusyMark mark(self, [this, id] {
        m_deleteRequests.remove(id);
        emit changed();
    });
    bool deleted = false;
    Operation operation = managemenu::menuOperation(QStringLiteral("Error deleting item: "),
                                                    QStringLiteral("managemenu_failed_to_delete_item"));
    // The variable deleted lives in this coroutine's frame, which waits for the operation below,
    // so the reference stays valid.
    auto running = runOperation(std::move(operation), [this, self, id, &deleted]() -> QCoro::Task<> {
        auto sending = m_repository.deleteItem(id, shopId());
        auto bounded = asyncutil::boundedBy(std::move(sending), kRequestLimit, QStringLiteral("deleteItem"), m_timers);
        const ItemWriteResult result = co_await std::move(bounded);
        // Set before the check on self, so the caller learns of the deletion even when the
        // controller has gone. A timeout or exception never gets here and leaves it false.
        deleted = result.success;
        if (!self)
            co_return;
        if (!result.success) {
            CustomToast::showDetailedFailedCustomToast(result.message);
            co_return;
        }
        // Removing a row shifts those after it, so the list goes through setItems() to rebuild
        // m_searched as well.
        QList<ManageItemModel> left = m_items;
        left.removeIf([id](const ManageItemModel &stored) { return stored.itemId == id; });
        setItems(std::move(left));
        applySearch();
        CustomToast::showCustomToast(result.message);
        auto notice = m_menuSync.updateMenuChange();
        co_await std::move(notice);
    });
    co_await std::move(running);
    co_return deleted;
}

}   // namespace manageitem
