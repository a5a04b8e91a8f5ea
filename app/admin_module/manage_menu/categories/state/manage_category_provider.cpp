/*
 * Holds the category list for the menu screens, with its search, its tree and the busy marks, and
 * runs the changes to it. A load replaces the full list, applies the current search again and
 * rebuilds the tree. Changes run through runOperation with a bounded wait for the server, and all
 * but the image upload then send the menu notice; only deleting and changing a status reload the
 * list afterwards. Waits can outlast the object, so the coroutines hold a QPointer to it and test
 * that before touching members again.
 */
#include "admin_module/manage_menu/categories/state/manage_category_provider.h"

#include "admin_module/manage_menu/categories/repository/manage_category_repository.h"
#include "core/utils/time_bound.h"
#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/shared/master_list_steps.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace managecategory {

namespace {

// The words of a refusal that gave some.
QString refusalWords(const std::exception_ptr &error)
{
    // An exception_ptr can be inspected only by rethrowing it. Errors other than a refusal give an
    // empty text, as does a refusal without words.
    try {
        std::rethrow_exception(error);
    } catch (const CategoryRefusal &refusal) {
        return refusal.message();
    } catch (...) {
        return {};
    }
}

// A change of the categories: the menu module's failure texts, the server's
// own words for a refusal that gave some, else the operation's `key`.
Operation categoryOperation(ManageCategoryProvider *provider, const char *key, bool *busy = nullptr)
{
    Operation operation =
        managemenu::menuOperation(QString::fromLatin1(key) + QStringLiteral(": "), QString::fromLatin1(key));
    operation.owner = provider;
    operation.busy = busy;
    // Without a busy flag no notify is set; changeAndReload relies on this and sends its own
    // signals around the id it marks.
    if (busy)
        operation.notify = [provider] { emit provider->changed(); };
    operation.serverWords = refusalWords;
    return operation;
}

CategoryTreeNode nodeOf(const ManageCategoryItemModel &category)
{
    // Category 12 gets the key "cat_12", and one without an id gets "cat_0".
    CategoryTreeNode node{QStringLiteral("cat_") + QString::number(category.id.value_or(0)), category, {}};
    for (const ManageCategoryItemModel &child : category.children)
        node.children.append(nodeOf(child));
    return node;
}

}   // namespace

ManageCategoryProvider::ManageCategoryProvider(ManageCategoryRepository &repository,
                                               menusync::MenuSyncProvider &menuSync,
                                               menusync::MenuSyncRepository &menuSyncRepository,
                                               IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_menuSync(menuSync), m_menuSyncRepository(menuSyncRepository),
      m_timers(std::move(timers))
{
}

template<typename T>
QCoro::Task<T> ManageCategoryProvider::bounded(QCoro::Task<T> task)
{
    // Limits only the wait for the one request passed in, not the notice or reload that may follow
    // it.
    return asyncutil::boundedBy(std::move(task), kRequestLimit, QStringLiteral("the category request timed out"),
                                m_timers);
}

QString ManageCategoryProvider::outletId() const
{
    // Read anew for each request, so a change of outlet takes effect with the next call without
    // being stored here.
    return m_menuSync.selectedOutletId();
}

QCoro::Task<> ManageCategoryProvider::getCategories()
{
    // The object may be destroyed while the reply is awaited. The QPointer then turns null, and
    // the code after the wait must test it before using any member.
    const QPointer<ManageCategoryProvider> self(this);
    // Loads can overlap, for example when a status change reloads during a refresh. Each start
    // makes the earlier ones outdated, and the check after the wait drops their replies, so a slow
    // old answer cannot overwrite a newer list.
    const int load = m_loads.start();
    m_load.start();
    emit changed();
    auto loading = managemenu::boundedLoad(
        m_repository.getCategories(outletId()), kRequestLimit, QStringLiteral("the category request timed out"),
        m_timers, QStringLiteral("Error getting categories:"), QStringLiteral("managemenu_failed_to_get_categories"),
        QStringLiteral("managemenu_no_internet_connection"));
    managemenu::LoadOutcome<ManageCategoryItemModel> loaded = co_await std::move(loading);
    if (!self || !m_loads.isCurrent(load))
        co_return;
    managemenu::settleLoad(
        m_load, std::move(loaded),
        [this](QList<ManageCategoryItemModel> categories) {
            // Highest id first, with a missing id counted as 0: ids 3, none and 7 become 7, 3,
            // none. Equal ids keep the server's order, and the children are not sorted.
            std::stable_sort(categories.begin(), categories.end(),
                             [](const auto &a, const auto &b) { return a.id.value_or(0) > b.id.value_or(0); });
            m_categories = std::move(categories);
            // Runs the search again on the new list, so a reload does not undo what the user has
            // typed; this also rebuilds the tree.
            filterCategories(m_searchQuery);
        },
        [this] {
            m_categories.clear();
            m_filteredCategories.clear();
            syncCategoryTree();
        });
    emit changed();
}

QList<ManageCategoryItemModel> ManageCategoryProvider::filtered(const QList<ManageCategoryItemModel> &list,
                                                                const QString &query)
{
    // The query must already be in lower case, since only the names are lowered here. A category
    // stays if its own name matches or if a descendant was kept.
    QList<ManageCategoryItemModel> kept;
    for (const ManageCategoryItemModel &category : list) {
        // The children are filtered whether or not the parent matches. With "Tea" under "Drinks",
        // the query "tea" keeps both, while "drinks" keeps the parent without the child.
        QList<ManageCategoryItemModel> children = filtered(category.children, query);
        const bool matches = category.cateName.value_or(QString()).toLower().contains(query);
        if (matches || !children.isEmpty())
            kept.append(category.copyWith(std::nullopt, std::nullopt, std::move(children)));
    }
    return kept;
}

void ManageCategoryProvider::filterCategories(const QString &text)
{
    // The trimmed text is stored in the user's letter case, and a lowered copy goes to the filter.
    // Blank input shows the full list again.
    m_searchQuery = text.trimmed();
    if (m_searchQuery.isEmpty())
        m_filteredCategories = m_categories;
    else
        m_filteredCategories = filtered(m_categories, m_searchQuery.toLower());
    syncCategoryTree();
}

void ManageCategoryProvider::syncCategoryTree()
{
    // Call this after the lists and the query are set, since it picks its source by the query.
    const QList<ManageCategoryItemModel> &shown = m_searchQuery.isEmpty() ? m_categories : m_filteredCategories;
    m_treeRoot.children.clear();
    for (const ManageCategoryItemModel &category : shown)
        m_treeRoot.children.append(nodeOf(category));
    // The nodes are all replaced, so the counter marks each rebuild as a new tree. It has to move
    // before the signal, or a listener would still see the old number.
    ++m_treeGeneration;
    emit changed();
}

QCoro::Task<qint64> ManageCategoryProvider::addCategory(ManageCategoryItemModel category, bool isSubCategory)
{
    // The lambda below borrows category and id from this coroutine's frame. That holds because
    // this coroutine waits for the operation to end before it returns.
    const QPointer<ManageCategoryProvider> self(this);
    qint64 id = 0;
    Operation operation = categoryOperation(this, "managemenu_failed_to_add_category_1", &m_isAdding);
    auto running = runOperation(std::move(operation), [this, self, &category, &id, isSubCategory]() -> QCoro::Task<> {
        auto adding = bounded(m_repository.addCategory(std::move(category), isSubCategory, outletId()));
        id = co_await std::move(adding);
        // An id of 0 means the name was taken; the repository has shown its toast for that, so no
        // success is announced and no notice sent.
        if (self && id != 0) {
            CustomToast::showCustomToast(isSubCategory ? l10n::tr("managemenu_subcategory_added_successfully")
                                                       : l10n::tr("managemenu_category_added_successfully"));
            auto notice = updateMenuChange();
            co_await std::move(notice);
        }
    });
    // Covers a failure after the id was already assigned: callers get an id only when the whole
    // operation succeeded, and 0 otherwise. The list is not reloaded here.
    if (co_await std::move(running) != OperationOutcome::Succeeded)
        id = 0;
    co_return id;
}

QCoro::Task<> ManageCategoryProvider::updateCategory(ManageCategoryItemModel category)
{
    const QPointer<ManageCategoryProvider> self(this);
    Operation operation = categoryOperation(this, "managemenu_failed_to_update_category", &m_isUpdating);
    auto running = runOperation(std::move(operation), [this, self, &category]() -> QCoro::Task<> {
        auto updating = bounded(m_repository.updateCategory(std::move(category), outletId()));
        const bool updated = co_await std::move(updating);
        if (!self)
            co_return;
        // False comes back only for a taken name; a refusal or a failed request throws and is
        // reported by the operation. As with adding, the list is not reloaded.
        if (updated) {
            CustomToast::showCustomToast(l10n::tr("managemenu_category_updated_successfully"));
            auto notice = updateMenuChange();
            co_await std::move(notice);
        } else {
            CustomToast::showFailedCustomToast(l10n::tr("managemenu_failed_to_update_category"));
        }
    });
    co_await std::move(running);
}

QCoro::Task<> ManageCategoryProvider::deleteCategory(qint64 id)
{
    // Not a coroutine itself, so the lambda must hold the id by value: it is still needed after
    // this function has returned.
    return changeAndReload([this, id] { return m_repository.deleteCategory(id); }, m_deletingIds, id,
                           "managemenu_category_deleted_successfully", "managemenu_failed_to_delete_category");
}

QCoro::Task<> ManageCategoryProvider::updateStatusOfCategory(QString id, QString status)
{
    // The text id becomes a number only to mark the row as busy, and the request sends the text
    // unchanged. Texts that do not parse share the mark 0.
    bool ok = false;
    qint64 number = id.trimmed().toLongLong(&ok, 10);
    if (!ok)
        number = 0;
    // A category without an id is guarded too: its second tap would send the
    // same request again.
    if (m_statusUpdatingIds.contains(number))
        co_return;
    auto sending = changeAndReload(
        [this, id = std::move(id), status = std::move(status)]() mutable {
            // The texts are moved out, so this request can be made only once.
            return m_repository.updateStatusOfCategory(std::move(id), std::move(status));
        },
        m_statusUpdatingIds, number, "managemenu_status_updated_successfully",
        "managemenu_failed_to_update_status_of_category");
    co_await std::move(sending);
}

QCoro::Task<> ManageCategoryProvider::changeAndReload(std::function<QCoro::Task<bool>()> request, QSet<qint64> &busyIds,
                                                      qint64 id, const char *successKey, const char *failureKey)
{
    // Shared by deleting and status changes. busyIds refers to one of this object's own sets, so
    // it must not be touched once the object is gone.
    const QPointer<ManageCategoryProvider> self(this);
    busyIds.insert(id);
    emit changed();
    Operation operation = categoryOperation(this, failureKey);
    auto running = runOperation(std::move(operation), [this, self, &request, successKey]() -> QCoro::Task<> {
        auto sending = bounded(request());
        // The returned bool is dropped, as both requests used with this either return true or
        // throw.
        co_await std::move(sending);
        if (!self)
            co_return;
        CustomToast::showCustomToast(l10n::tr(successKey));
        auto notice = updateMenuChange();
        co_await std::move(notice);
        // Tested again because sending the notice is a further wait in which the object can go
        // away.
        if (self) {
            auto reload = getCategories();
            co_await std::move(reload);
        }
    });
    co_await std::move(running);
    if (!self)
        co_return;
    // Reached only after the reload inside the operation, so the row stays busy until the new list
    // is in. The outcome is not looked at, so a failed change frees the id too.
    busyIds.remove(id);
    emit changed();
}

QCoro::Task<> ManageCategoryProvider::uploadCategoryImage(QString id, std::optional<QString> image)
{
    const QPointer<ManageCategoryProvider> self(this);
    Operation operation = categoryOperation(this, "managemenu_failed_to_upload_category_image", &m_isUploadingImage);
    auto running = runOperation(std::move(operation), [this, self, &id, &image]() -> QCoro::Task<> {
        // A missing image is passed on as an empty text, and the request is still made.
        auto uploading = bounded(m_repository.uploadCategoryImage(std::move(id), image.value_or(QString())));
        co_await std::move(uploading);
        if (!self)
            co_return;
        CustomToast::showCustomToast(l10n::tr("managemenu_category_image_uploaded_successfully"));
        // Clears the chosen picture only after a successful upload, so that it is still there for
        // another try after a failure.
        setSelectedImagePath();
    });
    co_await std::move(running);
}

QCoro::Task<> ManageCategoryProvider::updateMenuChange()
{
    const QPointer<ManageCategoryProvider> self(this);
    // The shared notice; it never fails towards its caller.
    auto notice = m_menuSync.updateMenuChange();
    co_await std::move(notice);
    // The signal lets listeners read the state again after the notice; it is skipped if the object
    // went away in the meantime.
    if (self)
        emit changed();
}

QCoro::Task<QString> ManageCategoryProvider::socketAPIUpdateMenu()
{
    return m_menuSyncRepository.socketAPIUpdateMenu();
}

void ManageCategoryProvider::setSelectedImagePath()
{
    // Takes no path: despite its name it only clears the chosen one.
    m_selectedImagePath.reset();
    emit changed();
}

void ManageCategoryProvider::setSelectedCategoryForDialog(const ManageCategoryItemModel &category)
{
    // Choosing an equal category again sends no signal, which spares the listeners a needless
    // update.
    if (m_selectedForDialog && *m_selectedForDialog == category)
        return;
    m_selectedForDialog = category;
    emit changed();
}

std::optional<ManageCategoryItemModel> ManageCategoryProvider::findCategoryById(qint64 id) const
{
    // Searches the full list, so a category hidden by the current search is found as well.
    return findCategoryById(id, m_categories);
}

std::optional<ManageCategoryItemModel>
ManageCategoryProvider::findCategoryById(qint64 id, const QList<ManageCategoryItemModel> &list)
{
    // Goes depth first and returns a copy of the first match, so changing the result leaves the
    // list as it was. A category without an id never matches, not even for id 0.
    for (const ManageCategoryItemModel &category : list) {
        if (category.id == id)
            return category;
        if (std::optional<ManageCategoryItemModel> found = findCategoryById(id, category.children))
            return found;
    }
    return std::nullopt;
}

void ManageCategoryProvider::resetViewState()
{
    // Drops the search and the dialog choices but keeps the loaded categories, and sends no
    // signal.
    m_searchQuery.clear();
    m_filteredCategories = m_categories;
    m_selectedForDialog.reset();
    m_selectedImagePath.reset();
}

}   // namespace managecategory
