/*
 * Keeps a working copy of the open featured list beside the copy last read from the server, and a
 * save turns the difference between them into delete and add requests. Loading fills both copies;
 * choosing, removing and reordering touch the working copy alone, except that emptying it deletes
 * the saved items straight away. The marks on the category rows are derived from the working copy
 * by item id. getSelectedItem comes first, as it sets the list type that the status, delete and
 * save requests read.
 */
#include "admin_module/bio_link/controller/bio_link_item_provider.h"

#include "admin_module/bio_link/controller/bio_link_operation.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"

#include <algorithm>

namespace biolink {

BioLinkItemProvider::BioLinkItemProvider(BioLinkRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

// The categories and the feedback are kept. Their rows get fresh marks from syncSelection when the
// next list or category load succeeds.
void BioLinkItemProvider::reset()
{
    m_selectedItems.clear();
    m_savedItems.clear();
    m_isSaving = false;
    m_isVisibleOnWebsite = false;
    m_isStatusUpdating = false;
    m_isLoading = false;
    m_listType.clear();
    emit changed();
}

bool BioLinkItemProvider::isChosen(int itemId) const
{
    return std::any_of(m_selectedItems.begin(), m_selectedItems.end(),
                       [itemId](const BioLinkItemModel &item) { return item.itemId == itemId; });
}

void BioLinkItemProvider::dropChosen(int itemId)
{
    m_selectedItems.removeIf([itemId](const BioLinkItemModel &item) { return item.itemId == itemId; });
}

// Recomputes the marks of all rows from m_selectedItems. Both loads call it after replacing their
// side, so the list and the categories may arrive in either order.
void BioLinkItemProvider::syncSelection()
{
    for (auto &[name, items] : m_categoryItems)
        for (BioLinkItemModel &item : items)
            item = item.copyWith(isChosen(item.itemId), std::nullopt);
}

QCoro::Task<> BioLinkItemProvider::getSelectedItem(QString listType)
{
    // Set before the request, so the type already names the new list while the read is still
    // running.
    m_listType = listType;
    Operation operation =
        bioLinkOperation(QStringLiteral("getSelectedItem"), this, &m_isLoading, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, listType]() -> QCoro::Task<> {
        auto reading = m_repository.getSelectedItem(isBestSelling(listType));
        QList<BioLinkItemModel> items = co_await std::move(reading);
        // A stable sort keeps the reply order for equal positions: 2, 0, 2 becomes 0, 2, 2 with
        // the same item 2 in front as before.
        std::stable_sort(items.begin(), items.end(),
                         [](const auto &a, const auto &b) { return a.position < b.position; });
        m_selectedItems = items;
        // Both copies start out equal, so a save without changes finds nothing to delete.
        m_savedItems = items;
        syncSelection();
    });
    co_await std::move(running);
}

QCoro::Task<> BioLinkItemProvider::getCategoryListWithItem()
{
    auto reading = m_repository.getCategoryListWithItem();
    const QList<BioLinkItemModel> rows = co_await std::move(reading);
    // Cleared after the reply has arrived, because a read that throws must leave the old
    // categories in place.
    m_categoryItems.clear();
    for (const BioLinkItemModel &row : rows) {
        // The linear search keeps categories in the order of their first row, which a sorted map
        // would lose: rows A, B, A give A with two items, then B.
        auto found = std::find_if(m_categoryItems.begin(), m_categoryItems.end(),
                                  [&row](const auto &entry) { return entry.first == row.categoryName; });
        if (found == m_categoryItems.end()) {
            m_categoryItems.append({row.categoryName, {}});
            // Appending may move the list's storage, so the iterator is taken anew.
            found = std::prev(m_categoryItems.end());
        }
        found->second.append(row);
    }
    // The marks follow the list that is open.
    syncSelection();
    emit changed();
}

QCoro::Task<> BioLinkItemProvider::getWebsideStatus()
{
    // No busy flag and no callback are passed here, hence the explicit signal after the wait.
    Operation operation = bioLinkOperation(QStringLiteral("getWebsideStatus"), this, nullptr, {});
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getWebsideStatus(isBestSelling(m_listType));
        m_isVisibleOnWebsite = co_await std::move(reading);
    });
    co_await std::move(running);
    emit changed();
}

QCoro::Task<> BioLinkItemProvider::updateItemSelection(QString categoryName, int index)
{
    auto category = std::find_if(m_categoryItems.begin(), m_categoryItems.end(),
                                 [&categoryName](const auto &entry) { return entry.first == categoryName; });
    // An unknown category or an index outside its rows is ignored without a signal.
    if (category == m_categoryItems.end() || index < 0 || index >= category->second.size())
        co_return;
    // This refers into m_categoryItems, which a reload may replace. It must not be used after the
    // signal or an await.
    BioLinkItemModel &item = category->second[index];
    if (item.isSelected) {
        dropChosen(item.itemId);
        item = item.copyWith(false, std::nullopt);
        emit changed();
        // Taking away the last item does not wait for a save: the saved items are deleted on the
        // server now.
        if (m_selectedItems.isEmpty()) {
            auto clearing = allSelectedItemDelete();
            co_await std::move(clearing);
        }
        co_return;
    }
    // The new item goes to the end. Positions count from 0, so with three items chosen it gets 3.
    m_selectedItems.append(item.copyWith(true, int(m_selectedItems.size())));
    item = item.copyWith(true, std::nullopt);
    emit changed();
}

// The item is taken by value, so it stays valid when dropChosen removes the list entry it may have
// come from.
QCoro::Task<> BioLinkItemProvider::removeSelectedItem(BioLinkItemModel item)
{
    dropChosen(item.itemId);
    syncSelection();
    emit changed();
    if (m_selectedItems.isEmpty()) {
        auto clearing = allSelectedItemDelete();
        co_await std::move(clearing);
    }
}

// Deletes the saved items that are no longer chosen, one after the other, then reloads both
// copies. With nothing saved it sends no request, which also spares the reload.
QCoro::Task<> BioLinkItemProvider::allSelectedItemDelete()
{
    if (m_savedItems.isEmpty())
        co_return;
    const bool bestSelling = isBestSelling(m_listType);
    // A copy, because a load finishing during one of the awaits may replace m_savedItems under the
    // loop.
    const QList<BioLinkItemModel> saved = m_savedItems;
    for (const BioLinkItemModel &item : saved) {
        if (isChosen(item.itemId))
            continue;
        auto deleting = m_repository.deleteSelectedItem(bestSelling, item);
        co_await std::move(deleting);
    }
    auto reload = getSelectedItem(m_listType);
    co_await std::move(reload);
}

void BioLinkItemProvider::reorderSelectedItems(int from, int to)
{
    const int count = int(m_selectedItems.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    QList<BioLinkItemModel> items = m_selectedItems;
    items.move(from, to);
    // All places are renumbered from 0: moving index 0 to 2 in A, B, C gives B 0, C 1, A 2.
    for (int i = 0; i < count; ++i)
        items[i] = items[i].copyWith(std::nullopt, i);
    m_selectedItems = std::move(items);
    emit changed();
}

// Deletes what was dropped, adds the whole working list, then reloads. The result is true when the
// add was accepted and the steps before it did not throw.
QCoro::Task<bool> BioLinkItemProvider::saveSelectedItems()
{
    bool saved = false;
    Operation operation =
        bioLinkOperation(QStringLiteral("saveSelectedItems"), this, &m_isSaving, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, &saved]() -> QCoro::Task<> {
        // Read once, so that the deletes and the add go to the same list even if another one is
        // opened meanwhile.
        const bool bestSelling = isBestSelling(m_listType);
        const QList<BioLinkItemModel> previous = m_savedItems;
        for (const BioLinkItemModel &item : previous) {
            if (isChosen(item.itemId))
                continue;
            auto deleting = m_repository.deleteSelectedItem(bestSelling, item);
            co_await std::move(deleting);
        }
        // Removals leave gaps that have to be closed before sending: positions 0 and 2 become 0
        // and 1.
        for (int i = 0; i < m_selectedItems.size(); ++i)
            m_selectedItems[i] = m_selectedItems[i].copyWith(std::nullopt, i);
        // Starts as true because an empty list sends no add request, and clearing the list counts
        // as a successful save.
        bool added = true;
        if (!m_selectedItems.isEmpty()) {
            auto adding = m_repository.addSelectedItems(bestSelling, m_selectedItems);
            added = co_await std::move(adding);
        }
        // Reloads after a refused add too, since the deletes may already have changed the list on
        // the server.
        auto reload = getSelectedItem(m_listType);
        co_await std::move(reload);
        saved = added;
    });
    co_await std::move(running);
    co_return saved;
}

QCoro::Task<> BioLinkItemProvider::updateWebsideStatus(int status)
{
    Operation operation =
        bioLinkOperation(QStringLiteral("updateWebsideStatus"), this, &m_isStatusUpdating, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, status]() -> QCoro::Task<> {
        auto sending = m_repository.updateWebsideStatus(isBestSelling(m_listType), status);
        // The shown state changes once the server has accepted it; 1 means visible, any other
        // status hidden.
        if (co_await std::move(sending))
            m_isVisibleOnWebsite = status == 1;
    });
    co_await std::move(running);
}

QCoro::Task<> BioLinkItemProvider::getBioLinkFeedbacks()
{
    Operation operation =
        bioLinkOperation(QStringLiteral("getBioLinkFeedbacks"), this, &m_isLoading, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto reading = m_repository.getFeedback();
        m_feedbackList = co_await std::move(reading);
    });
    co_await std::move(running);
}

QCoro::Task<> BioLinkItemProvider::deleteFeedback(qint64 id)
{
    Operation operation =
        bioLinkOperation(QStringLiteral("deleteFeedback"), this, &m_isDeletingFeedback, [this] { emit changed(); });
    auto running = runOperation(std::move(operation), [this, id]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteFeedback(id);
        // A refused delete leaves the shown feedback as it is.
        if (co_await std::move(deleting)) {
            // Not awaited: the loader covers the page while it runs.
            auto loading = getBioLinkFeedbacks();
            Q_UNUSED(loading);
        }
    });
    co_await std::move(running);
}

}   // namespace biolink
