#pragma once

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/extras/model/manage_extra_models.h"
#include "admin_module/manage_menu/extras/state/extra_item_form_controller.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace menusync {
class MenuSyncProvider;
}   // namespace menusync

namespace manageextra {

class ManageExtraRepository;
struct ExtraWriteResult;

// Where the sizes for per-size prices come from: the variant masters of an
// outlet, in their own order. Throws on failure.
using ExtraSizeSource = std::function<QCoro::Task<QList<ExtraSize>>(QString outletId)>;

// The extras master of one visit of its tab: every extra category of the
// outlet with its extras (largest id first), the search, the sizes offered
// for per-size prices and the busy markers of running requests. Each change
// the server accepts is followed by the menu-change notice. Every request is
// awaited for at most kRequestLimit; a later answer is ignored. After
// dispose() nothing is notified any more.
class ManageExtraController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{15};

    // `menuSync` gives the outlet and sends the notice; `sizes` loads the
    // variant masters. `timers` bounds the waits; tests fire them by hand.
    ManageExtraController(ManageExtraRepository &repository, menusync::MenuSyncProvider &menuSync,
                          ExtraSizeSource sizes = {}, IntervalTimerFactory timers = {}, QObject *parent = nullptr);

    const QList<ManageExtraCategoryModel> &categories() const { return m_categories; }
    const QList<ManageExtraCategoryModel> &filteredCategories() const { return m_filteredCategories; }
    const QString &searchQuery() const { return m_searchQuery; }
    const QList<ExtraSize> &sizes() const { return m_sizes; }
    bool isLoading() const { return m_load.isRunning(); }
    const managemenu::ListLoad &listLoad() const { return m_load; }
    bool isSavingCategory() const { return m_isSavingCategory; }
    bool isSavingItem() const { return m_isSavingItem; }
    bool isLoadingSizes() const { return m_isLoadingSizes; }
    bool isDeletingCategory(qint64 id) const { return m_categoryDeletingIds.contains(id); }
    bool isDeletingItem(qint64 id) const { return m_itemDeletingIds.contains(id); }
    bool isUpdatingCategoryStatus(qint64 id) const { return m_categoryStatusUpdatingIds.contains(id); }
    bool isUpdatingItemStatus(qint64 id) const { return m_itemStatusUpdatingIds.contains(id); }
    bool isUpdatingItemStock(qint64 id) const { return m_itemStockUpdatingIds.contains(id); }

    // The variant masters as sizes, for when they are known already; a
    // later loadSizesIfNeeded() then asks for nothing.
    void setVariantMasters(QList<ExtraSize> sizes);

    // None of these fails: failures are toasts and a false result.
    QCoro::Task<> getExtras();
    void resetViewState();
    void filterCategories(const QString &query);
    QCoro::Task<> loadSizesIfNeeded();
    std::optional<ManageExtraCategoryModel> findCategoryById(std::optional<qint64> id) const;
    // Adds when `id` is none or 0, else renames.
    QCoro::Task<bool> saveCategory(std::optional<qint64> id, QString name);
    QCoro::Task<bool> deleteCategory(ManageExtraCategoryModel category);
    QCoro::Task<bool> deleteItem(ManageExtraCategoryModel category, ManageExtraItemModel item);
    // Updates when the extra has an id, else adds it to the category.
    QCoro::Task<bool> saveItem(qint64 categoryId, ManageExtraItemModel item);
    QCoro::Task<> toggleCategoryStatus(ManageExtraCategoryModel category);
    QCoro::Task<> toggleItemStatus(ManageExtraCategoryModel category, ManageExtraItemModel item);
    QCoro::Task<> toggleItemStock(ManageExtraCategoryModel category, ManageExtraItemModel item);
    bool isDuplicateCategoryName(const QString &name, std::optional<qint64> excludeId = std::nullopt) const;

    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    void changed();

private:
    template<typename T>
    QCoro::Task<T> bounded(QCoro::Task<T> task);
    void notify();
    // Sends the write; once the server accepts it, `applied` runs, its
    // message shows, the menu-change notice goes out and, with `refresh`,
    // the list is fetched again. False after the failure toast.
    QCoro::Task<bool> write(QCoro::Task<ExtraWriteResult> request, const char *failureKey,
                            std::function<void()> applied = {}, bool refresh = false);
    // The same for a switch of status or stock, with its own message.
    QCoro::Task<> switchOver(QCoro::Task<bool> request, const char *failureKey, std::function<void()> applied,
                             QString message);
    QString outletId() const;
    QCoro::Task<> refreshSilently();
    ManageExtraCategoryModel current(const ManageExtraCategoryModel &category) const;
    void replaceCategory(const ManageExtraCategoryModel &category);
    void replaceItem(const ManageExtraCategoryModel &category, const ManageExtraItemModel &item);
    void setCategories(QList<ManageExtraCategoryModel> categories);

    ManageExtraRepository &m_repository;
    menusync::MenuSyncProvider &m_menuSync;
    ExtraSizeSource m_sizeSource;
    IntervalTimerFactory m_timers;
    QList<ManageExtraCategoryModel> m_categories;
    QList<ManageExtraCategoryModel> m_filteredCategories;
    QString m_searchQuery;
    QList<ExtraSize> m_sizes;
    managemenu::ListLoad m_load;
    bool m_isSavingCategory = false;
    bool m_isSavingItem = false;
    bool m_isLoadingSizes = false;
    QSet<qint64> m_categoryDeletingIds;
    QSet<qint64> m_itemDeletingIds;
    QSet<qint64> m_categoryStatusUpdatingIds;
    QSet<qint64> m_itemStatusUpdatingIds;
    QSet<qint64> m_itemStockUpdatingIds;
    bool m_disposed = false;
};

}   // namespace manageextra
