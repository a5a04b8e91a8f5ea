/*
 * Keeps the extra categories of the selected outlet and carries out changes to them. m_categories
 * is the full sorted list and m_filteredCategories the searched view; a change goes into the
 * first, then filterCategories rebuilds the second and signals. Adds and edits pass through write
 * and end in a silent reload, while deletes and switches patch the list once the server has
 * agreed. Flags and id sets block a repeated action while one is running. The controller may be
 * destroyed during any wait, so a QPointer is tested before members are touched again.
 */
#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/shared/master_list_steps.h"
#include "core/utils/time_bound.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace manageextra {

namespace {

// A change of the extras: the menu module's failure texts, else `key`'s.
Operation extraOperation(const char *key)
{
    return managemenu::menuOperation(QString::fromLatin1(key) + QStringLiteral(": "), QString::fromLatin1(key));
}

}   // namespace

ManageExtraController::ManageExtraController(ManageExtraRepository &repository, menusync::MenuSyncProvider &menuSync,
                                             ExtraSizeSource sizes, IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_menuSync(menuSync), m_sizeSource(std::move(sizes)),
      m_timers(std::move(timers))
{
}

// Serves the silent reload, the size load and both write helpers; getExtras gives the same limit
// and text to boundedLoad instead.
template<typename T>
QCoro::Task<T> ManageExtraController::bounded(QCoro::Task<T> task)
{
    return asyncutil::boundedBy(std::move(task), kRequestLimit, QStringLiteral("the extras request timed out"),
                                m_timers);
}

void ManageExtraController::notify()
{
    // After dispose, requests still running may update the lists, but listeners hear nothing more.
    if (!m_disposed)
        emit changed();
}

void ManageExtraController::dispose()
{
    m_disposed = true;
}

QString ManageExtraController::outletId() const
{
    // Read anew for each request instead of being stored, so a call goes to the outlet selected
    // when it starts.
    return m_menuSync.selectedOutletId();
}

void ManageExtraController::setVariantMasters(QList<ExtraSize> sizes)
{
    // A list that is not empty also makes loadSizesIfNeeded return at once; an empty one lets it
    // ask again.
    m_sizes = std::move(sizes);
    notify();
}

void ManageExtraController::setCategories(QList<ManageExtraCategoryModel> categories)
{
    managemenu::sortNewestFirst(categories, &ManageExtraCategoryModel::customCatId);
    m_categories = std::move(categories);
    // Running the stored query again keeps an active search across a reload, and it sends the
    // signal as well.
    filterCategories(m_searchQuery);
}

QCoro::Task<> ManageExtraController::getExtras()
{
    const QPointer<ManageExtraController> self(this);
    // Started before notify, so listeners already see the load as running.
    m_load.start();
    notify();
    auto loading = managemenu::boundedLoad(
        m_repository.getExtras(outletId()), kRequestLimit, QStringLiteral("the extras request timed out"), m_timers,
        QStringLiteral("Error getting extras:"), QStringLiteral("managemenu_failed_to_get_extras"),
        QString::fromLatin1(managemenu::kNoConnectionKey));
    managemenu::LoadOutcome<ManageExtraCategoryModel> loaded = co_await std::move(loading);
    // The result is dropped when the controller is gone; every line below uses its members.
    if (!self)
        co_return;
    managemenu::settleLoad(
        m_load, std::move(loaded),
        [this](QList<ManageExtraCategoryModel> categories) { setCategories(std::move(categories)); },
        [this] {
            // Both lists are emptied by hand, without a signal; the notify at the end tells the
            // listeners.
            m_categories.clear();
            m_filteredCategories.clear();
        });
    notify();
}

QCoro::Task<> ManageExtraController::refreshSilently()
{
    const QPointer<ManageExtraController> self(this);
    // The change itself was saved: whatever stops the reload, this says so.
    const QString notRefreshed = l10n::tr("managemenu_saved__but_the_list_could_not_be_refreshed");
    Operation operation = loggedOperation(nullptr, QStringLiteral("Silent extra refresh failed: "), notRefreshed);
    operation.texts = OperationTexts{notRefreshed, notRefreshed, notRefreshed};
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        // m_load is left alone, so listeners see no new load begin. A failed reload throws before
        // setCategories, so the old list stays on screen.
        auto loading = bounded(m_repository.getExtras(outletId()));
        QList<ManageExtraCategoryModel> loaded = co_await std::move(loading);
        if (self)
            setCategories(std::move(loaded));
    });
    co_await std::move(running);
}

// Sends no signal, unlike filterCategories; a caller that needs a redraw has to bring it about.
void ManageExtraController::resetViewState()
{
    m_searchQuery.clear();
    m_filteredCategories = m_categories;
}

void ManageExtraController::filterCategories(const QString &query)
{
    // Callers pass m_searchQuery itself to repeat the search, so query can be the very member
    // assigned here and must not be read afterwards. It also means that normalising a text twice
    // has to give the same result as once.
    m_searchQuery = managemenu::normalisedName(query);
    if (m_searchQuery.isEmpty()) {
        m_filteredCategories = m_categories;
    } else {
        m_filteredCategories.clear();
        for (const ManageExtraCategoryModel &category : std::as_const(m_categories)) {
            // One matching extra keeps its category with all its extras: a search for "che" keeps
            // "Toppings" for its "Cheese", and the other toppings stay listed too.
            const bool matches =
                category.customCatName.toLower().contains(m_searchQuery)
                || std::any_of(category.items.begin(), category.items.end(), [this](const ManageExtraItemModel &item) {
                       return item.ingredientName.toLower().contains(m_searchQuery);
                   });
            if (matches)
                m_filteredCategories.append(category);
        }
    }
    notify();
}

QCoro::Task<> ManageExtraController::loadSizesIfNeeded()
{
    // Sizes are fetched once and then reused. An empty answer is not remembered as loaded, so the
    // next call asks again.
    if (!m_sizes.isEmpty() || m_isLoadingSizes || !m_sizeSource)
        co_return;
    const QPointer<ManageExtraController> self(this);
    Operation operation = extraOperation("managemenu_failed_to_load_sizes");
    operation.owner = this;
    // The operation gets the address of the very flag the guard above reads.
    operation.busy = &m_isLoadingSizes;
    operation.notify = [this] { notify(); };
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        auto loading = bounded(m_sizeSource(outletId()));
        QList<ExtraSize> loaded = co_await std::move(loading);
        if (self)
            m_sizes = std::move(loaded);
    });
    co_await std::move(running);
}

QCoro::Task<bool> ManageExtraController::write(QCoro::Task<ExtraWriteResult> request, const char *failureKey,
                                               std::function<void()> applied, bool refresh)
{
    const QPointer<ManageExtraController> self(this);
    bool accepted = false;
    Operation operation = extraOperation(failureKey);
    // The lambda refers to this coroutine's parameters and locals. That holds because the
    // operation is awaited below, before this frame ends.
    auto running =
        runOperation(std::move(operation), [this, self, &request, &applied, &accepted, refresh]() -> QCoro::Task<> {
            auto writing = bounded(std::move(request));
            const ExtraWriteResult result = co_await std::move(writing);
            // Set before the lifetime test, because it belongs to the waiting coroutine and not to
            // the controller: the caller learns the server's answer even when the controller is
            // gone. Trouble in the later notice or reload does not reset it.
            accepted = result.success;
            if (!self)
                co_return;
            if (!accepted) {
                CustomToast::showDetailedFailedCustomToast(result.message);
                co_return;
            }
            // The list is patched before the next wait, so the screen does not show a deleted row
            // while the menu notice is under way.
            if (applied)
                applied();
            CustomToast::showCustomToast(result.message);
            auto notice = m_menuSync.updateMenuChange();
            co_await std::move(notice);
            // Tested again, since the controller can also vanish during the notice.
            if (refresh && self) {
                auto refreshing = refreshSilently();
                co_await std::move(refreshing);
            }
        });
    co_await std::move(running);
    co_return accepted;
}

QCoro::Task<> ManageExtraController::switchOver(QCoro::Task<bool> request, const char *failureKey,
                                                std::function<void()> applied, QString message)
{
    const QPointer<ManageExtraController> self(this);
    Operation operation = extraOperation(failureKey);
    auto running =
        runOperation(std::move(operation), [this, self, &request, &applied, &message, failureKey]() -> QCoro::Task<> {
            auto switching = bounded(std::move(request));
            const bool switched = co_await std::move(switching);
            if (!self)
                co_return;
            if (!switched) {
                // A switch returns no server text, so the toast comes from the same key that names
                // the operation's failure.
                CustomToast::showFailedCustomToast(l10n::tr(failureKey));
                co_return;
            }
            // Called without a test, unlike in write, so callers must pass a real function;
            // calling an empty std::function throws.
            applied();
            CustomToast::showCustomToast(message);
            auto notice = m_menuSync.updateMenuChange();
            co_await std::move(notice);
        });
    co_await std::move(running);
}

// Returns a copy, which stays valid when the list is replaced; changes to it must go back through
// replaceCategory.
std::optional<ManageExtraCategoryModel> ManageExtraController::findCategoryById(std::optional<qint64> id) const
{
    if (!id)
        return std::nullopt;
    for (const ManageExtraCategoryModel &category : m_categories)
        if (category.customCatId == *id)
            return category;
    return std::nullopt;
}

// saveCategory does not ask this itself, so a caller that wants to refuse duplicates has to check
// first.
bool ManageExtraController::isDuplicateCategoryName(const QString &name, std::optional<qint64> excludeId) const
{
    return managemenu::hasNameClash(m_categories, name, excludeId, &ManageExtraCategoryModel::customCatId,
                                    &ManageExtraCategoryModel::customCatName);
}

ManageExtraCategoryModel ManageExtraController::current(const ManageExtraCategoryModel &category) const
{
    // Fetches the newest state of a category that was handed over before a wait; if it has left
    // the list, the passed copy stands in.
    return findCategoryById(category.customCatId).value_or(category);
}

void ManageExtraController::replaceCategory(const ManageExtraCategoryModel &category)
{
    // An unknown id changes nothing and sends no signal, so a category deleted during a switch is
    // not put back.
    for (ManageExtraCategoryModel &kept : m_categories) {
        if (kept.customCatId == category.customCatId) {
            kept = category;
            filterCategories(m_searchQuery);
            return;
        }
    }
}

void ManageExtraController::replaceItem(const ManageExtraCategoryModel &category, const ManageExtraItemModel &item)
{
    // Starts from the stored category and swaps one extra, so changes made to its other extras
    // during the wait survive.
    ManageExtraCategoryModel latest = current(category);
    for (ManageExtraItemModel &kept : latest.items)
        if (kept.ingredientId == item.ingredientId)
            kept = item;
    replaceCategory(latest);
}

QCoro::Task<bool> ManageExtraController::saveCategory(std::optional<qint64> id, QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_isSavingCategory)
        co_return false;
    if (id && *id != 0) {
        const std::optional<ManageExtraCategoryModel> stored = findCategoryById(id);
        // An unchanged name counts as success without a request, menu notice or reload. Names are
        // compared exactly, so a change of case is still sent.
        if (stored && stored->customCatName == trimmed) {
            CustomToast::showCustomToast(l10n::tr("managemenu_no_changes_to_save"));
            co_return true;
        }
    }
    const QPointer<ManageExtraController> self(this);
    m_isSavingCategory = true;
    notify();
    // There is no local patch, because the result carries no id for a new category; the reload
    // brings it.
    auto saving =
        write(m_repository.saveCategory(id, trimmed, outletId()), "managemenu_failed_to_save_extra_category", {}, true);
    const bool accepted = co_await std::move(saving);
    if (!self)
        co_return accepted;
    m_isSavingCategory = false;
    notify();
    co_return accepted;
}

QCoro::Task<bool> ManageExtraController::deleteCategory(ManageExtraCategoryModel category)
{
    const qint64 id = category.customCatId;
    // Blocks a second delete of the same category while others can still be deleted alongside.
    if (m_categoryDeletingIds.contains(id))
        co_return false;
    const QPointer<ManageExtraController> self(this);
    m_categoryDeletingIds.insert(id);
    notify();
    // The callback refers to locals of this coroutine, which is sound because the write is awaited
    // before they go out of scope.
    auto deleting = write(m_repository.deleteCategory(id), "managemenu_failed_to_delete_extra_category", [&] {
        m_categories.removeIf([id](const ManageExtraCategoryModel &kept) { return kept.customCatId == id; });
        filterCategories(m_searchQuery);
    });
    const bool accepted = co_await std::move(deleting);
    if (!self)
        co_return accepted;
    // Cleared after a refusal too, so the delete can be tried again.
    m_categoryDeletingIds.remove(id);
    notify();
    co_return accepted;
}

QCoro::Task<bool> ManageExtraController::deleteItem(ManageExtraCategoryModel category, ManageExtraItemModel item)
{
    const qint64 id = item.ingredientId;
    if (m_itemDeletingIds.contains(id))
        co_return false;
    const QPointer<ManageExtraController> self(this);
    m_itemDeletingIds.insert(id);
    notify();
    auto deleting = write(m_repository.deleteItem(id), "managemenu_failed_to_delete_extra", [&] {
        // Looked up when the answer arrives. If extras 1 and 2 are being deleted together and 2
        // finishes first, working from the passed category would bring 2 back.
        ManageExtraCategoryModel latest = current(category);
        latest.items.removeIf([id](const ManageExtraItemModel &kept) { return kept.ingredientId == id; });
        replaceCategory(latest);
    });
    const bool accepted = co_await std::move(deleting);
    if (!self)
        co_return accepted;
    m_itemDeletingIds.remove(id);
    notify();
    co_return accepted;
}

QCoro::Task<bool> ManageExtraController::saveItem(qint64 categoryId, ManageExtraItemModel item)
{
    if (m_isSavingItem)
        co_return false;
    const QPointer<ManageExtraController> self(this);
    m_isSavingItem = true;
    notify();
    // An ingredientId of 0 means a new extra, and categoryId matters in that case alone; an update
    // leaves it unused.
    auto saving = write(item.ingredientId != 0 ? m_repository.updateItem(item)
                                               : m_repository.addItem(categoryId, item, outletId()),
                        "managemenu_failed_to_save_extra", {}, true);
    const bool accepted = co_await std::move(saving);
    if (!self)
        co_return accepted;
    m_isSavingItem = false;
    notify();
    co_return accepted;
}

QCoro::Task<> ManageExtraController::toggleCategoryStatus(ManageExtraCategoryModel category)
{
    const qint64 id = category.customCatId;
    if (m_categoryStatusUpdatingIds.contains(id))
        co_return;
    const QPointer<ManageExtraController> self(this);
    m_categoryStatusUpdatingIds.insert(id);
    notify();
    // Worked out from the category as the caller saw it: 1 becomes 0, and every other value
    // becomes 1.
    const int status = category.status == 1 ? 0 : 1;
    auto switching = switchOver(
        m_repository.updateCategoryStatus(id, status), "managemenu_failed_to_update_status",
        [&] { replaceCategory(current(category).copyWith(std::nullopt, status)); },
        status == 1 ? l10n::tr("managemenu_extra_category_enabled") : l10n::tr("managemenu_extra_category_disabled"));
    co_await std::move(switching);
    if (!self)
        co_return;
    m_categoryStatusUpdatingIds.remove(id);
    notify();
}

namespace {

// The extra as the category now holds it; the given one when it is gone.
ManageExtraItemModel currentItem(const ManageExtraCategoryModel &latest, const ManageExtraItemModel &item)
{
    // Lets a switch build on the newest values of the extra instead of those passed in before the
    // wait.
    for (const ManageExtraItemModel &kept : latest.items)
        if (kept.ingredientId == item.ingredientId)
            return kept;
    return item;
}

}   // namespace

QCoro::Task<> ManageExtraController::toggleItemStatus(ManageExtraCategoryModel category, ManageExtraItemModel item)
{
    const qint64 id = item.ingredientId;
    if (m_itemStatusUpdatingIds.contains(id))
        co_return;
    const QPointer<ManageExtraController> self(this);
    m_itemStatusUpdatingIds.insert(id);
    notify();
    const int status = item.status == 1 ? 0 : 1;
    // Status and stock have separate guards, so both switches can run on one extra. If stock
    // becomes sold out while this request waits, a copy made from the passed item would set it
    // back to available; currentItem keeps it.
    auto switching = switchOver(
        m_repository.updateItemStatus(id, status), "managemenu_failed_to_update_status",
        [&] { replaceItem(category, currentItem(current(category), item).copyWith(std::nullopt, status)); },
        status == 1 ? l10n::tr("managemenu_extra_enabled") : l10n::tr("managemenu_extra_disabled"));
    co_await std::move(switching);
    if (!self)
        co_return;
    m_itemStatusUpdatingIds.remove(id);
    notify();
}

QCoro::Task<> ManageExtraController::toggleItemStock(ManageExtraCategoryModel category, ManageExtraItemModel item)
{
    const qint64 id = item.ingredientId;
    if (m_itemStockUpdatingIds.contains(id))
        co_return;
    const QPointer<ManageExtraController> self(this);
    m_itemStockUpdatingIds.insert(id);
    notify();
    // Any value other than 0 counts as sold out, so 2 turns into 0, whereas a status counts as on
    // just when it is 1.
    const int flag = item.soldOutFlag == 0 ? 1 : 0;
    // copyWith takes the sold-out flag first and the status second. Both have the same type, so
    // swapped arguments would still compile and change the wrong field.
    auto switching = switchOver(
        m_repository.updateItemSoldOut(flag, id, outletId()), "managemenu_failed_to_update_stock_status",
        [&] { replaceItem(category, currentItem(current(category), item).copyWith(flag, std::nullopt)); },
        flag == 1 ? l10n::tr("managemenu_extra_marked_as_sold_out") : l10n::tr("managemenu_extra_marked_as_available"));
    co_await std::move(switching);
    if (!self)
        co_return;
    // Released on success and failure alike, or this extra's stock could not be switched again.
    m_itemStockUpdatingIds.remove(id);
    notify();
}

}   // namespace manageextra
