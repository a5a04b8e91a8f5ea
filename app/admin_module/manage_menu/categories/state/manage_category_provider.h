#pragma once

#include "admin_module/manage_menu/categories/model/manage_category_item_model.h"
#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "core/utils/interval_timer.h"
#include "core/operation/request_sequence.h"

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
class MenuSyncRepository;
}   // namespace menusync

namespace managecategory {

class ManageCategoryRepository;

// One node of the category tree the tree views show: the root (key "/", no
// category) or a category (key "cat_<id>") with its sub-categories.
struct CategoryTreeNode {
    QString key;
    std::optional<ManageCategoryItemModel> data;
    QList<CategoryTreeNode> children;
};

// The categories master: every category of the outlet as last loaded (top
// level newest first, sub-categories in the server's order), the search and
// the tree built from it, the category last picked in the select-category
// dialog, and every change with its toasts. Each change the server accepts
// is followed by the menu-change notice. Every request is awaited for at most
// kRequestLimit; a later answer is ignored. One instance for the process.
class ManageCategoryProvider : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{10};

    // `menuSync` gives the outlet; `menuSyncRepository` sends the notice.
    // `timers` bounds the waits; tests hand in timers they fire themselves.
    ManageCategoryProvider(ManageCategoryRepository &repository, menusync::MenuSyncProvider &menuSync,
                           menusync::MenuSyncRepository &menuSyncRepository, IntervalTimerFactory timers = {},
                           QObject *parent = nullptr);

    const QList<ManageCategoryItemModel> &categories() const { return m_categories; }
    // What matches the search, each with only its matching descendants;
    // the same as categories() while the search is empty.
    const QList<ManageCategoryItemModel> &filteredCategories() const { return m_filteredCategories; }
    const CategoryTreeNode &categoryTreeRoot() const { return m_treeRoot; }
    // Counts the rebuilds of the tree, so views redraw it only when it changed.
    int treeGeneration() const { return m_treeGeneration; }
    const QString &searchQuery() const { return m_searchQuery; }
    const std::optional<ManageCategoryItemModel> &selectedCategoryForDialog() const { return m_selectedForDialog; }
    const std::optional<QString> &selectedImagePath() const { return m_selectedImagePath; }
    bool isLoading() const { return m_load.isRunning(); }
    const managemenu::ListLoad &listLoad() const { return m_load; }
    bool isAdding() const { return m_isAdding; }
    bool isUpdating() const { return m_isUpdating; }
    bool isUploadingImage() const { return m_isUploadingImage; }
    bool isDeletingId(qint64 id) const { return m_deletingIds.contains(id); }
    bool isUpdatingStatusCategoryId(qint64 id) const { return m_statusUpdatingIds.contains(id); }

    // None of these fails: failures are toasts (and, for the list,
    // listLoad()'s failure).
    QCoro::Task<> getCategories();
    void filterCategories(const QString &text);
    void syncCategoryTree();
    // The new id, or 0.
    QCoro::Task<qint64> addCategory(ManageCategoryItemModel category, bool isSubCategory);
    QCoro::Task<> updateCategory(ManageCategoryItemModel category);
    QCoro::Task<> deleteCategory(qint64 id);
    // `status`: "1" active, "0" inactive. A second change of a category whose
    // change still runs is ignored.
    QCoro::Task<> updateStatusOfCategory(QString id, QString status);
    QCoro::Task<> uploadCategoryImage(QString id, std::optional<QString> image);
    // Never fails: a failure goes to the debug log.
    QCoro::Task<> updateMenuChange();
    QCoro::Task<QString> socketAPIUpdateMenu();

    void setSelectedImagePath();
    void setSelectedCategoryForDialog(const ManageCategoryItemModel &category);
    // Depth first, the first match winning; `list` defaults to categories().
    std::optional<ManageCategoryItemModel> findCategoryById(qint64 id) const;
    static std::optional<ManageCategoryItemModel> findCategoryById(qint64 id,
                                                                   const QList<ManageCategoryItemModel> &list);
    // Clears the search and the dialog's choice without notifying.
    void resetViewState();

    // The categories whose name, or a descendant's, contains `query` (lower
    // case); each keeps only its matching descendants.
    static QList<ManageCategoryItemModel> filtered(const QList<ManageCategoryItemModel> &list, const QString &query);

signals:
    void changed();

private:
    template<typename T>
    QCoro::Task<T> bounded(QCoro::Task<T> task);
    // Sends the change with `id` marked busy in `busyIds`; once it is done,
    // says `successKey`, sends the menu-change notice and loads the list
    // again.
    QCoro::Task<> changeAndReload(std::function<QCoro::Task<bool>()> request, QSet<qint64> &busyIds, qint64 id,
                                  const char *successKey, const char *failureKey);
    QString outletId() const;

    ManageCategoryRepository &m_repository;
    menusync::MenuSyncProvider &m_menuSync;
    menusync::MenuSyncRepository &m_menuSyncRepository;
    IntervalTimerFactory m_timers;
    // Loads overlap (a dialog opening while a delete reloads): only the
    // latest one's answer is applied.
    RequestSequence m_loads;
    QList<ManageCategoryItemModel> m_categories;
    QList<ManageCategoryItemModel> m_filteredCategories;
    CategoryTreeNode m_treeRoot{QStringLiteral("/"), std::nullopt, {}};
    int m_treeGeneration = 0;
    QString m_searchQuery;
    std::optional<ManageCategoryItemModel> m_selectedForDialog;
    std::optional<QString> m_selectedImagePath;
    managemenu::ListLoad m_load;
    bool m_isAdding = false;
    bool m_isUpdating = false;
    bool m_isUploadingImage = false;
    QSet<qint64> m_deletingIds;
    QSet<qint64> m_statusUpdatingIds;
};

}   // namespace managecategory
