#pragma once

#include "admin_module/manage_menu/extras/model/manage_extra_models.h"
#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <chrono>
#include <optional>

namespace menusync {
class MenuSyncProvider;
}
namespace manageextra {
class ManageExtraRepository;
}

namespace manageitem {

class FormText;
class ManageItemRepository;

enum class ExtraCategorySelection { none, partial, all };

// The state of one opened extra category assignment: the outlet's active
// categories with their active extras, the chosen extras per category with
// the mandatory and multiple marks and the range texts, the open category,
// and the save that hands the result back or assigns it on the server.
class AssignExtraController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{15};

    AssignExtraController(qint64 itemId, const QList<AssignedExtraModel> &assigned, bool saveOnAssign,
                          manageextra::ManageExtraRepository &extras, ManageItemRepository &items,
                          menusync::MenuSyncProvider &menuSync, IntervalTimerFactory timers = {},
                          QObject *parent = nullptr);
    ~AssignExtraController() override;

    qint64 itemId() const { return m_itemId; }
    bool saveOnAssign() const { return m_saveOnAssign; }
    // Highest id first, each with its active extras, highest id first.
    const QList<manageextra::ManageExtraCategoryModel> &categories() const { return m_categories; }
    int count() const { return int(m_categories.size()); }
    int revision() const { return m_revision; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    std::optional<qint64> activeId() const { return m_activeId; }
    const manageextra::ManageExtraCategoryModel *activeCategory() const;

    ExtraCategorySelection selectionFor(const manageextra::ManageExtraCategoryModel &category) const;
    int selectedItemCount(qint64 categoryId) const;
    bool isItemSelected(qint64 categoryId, qint64 extraId) const;
    bool isMandatory(qint64 categoryId) const { return m_mandatoryIds.contains(categoryId); }
    bool isMultiple(qint64 categoryId) const { return m_multipleIds.contains(categoryId); }
    // Made with the text "1" on first use; kept for the holder's life.
    FormText &minControllerFor(qint64 categoryId);
    FormText &maxControllerFor(qint64 categoryId);

    // Never fails: failures are toasts.
    QCoro::Task<> loadExtras();
    // After a category or an extra was created: new extras are chosen and
    // their category (or the new category) opened.
    QCoro::Task<> reloadAfterCreate();
    void openCategory(qint64 categoryId);
    void toggleOpenCategory(qint64 categoryId);
    void toggleCategory(const manageextra::ManageExtraCategoryModel &category);
    void selectAllIn(const manageextra::ManageExtraCategoryModel &category);
    void clearCategory(qint64 categoryId);
    void toggleItem(qint64 categoryId, qint64 extraId);
    void toggleMandatory(qint64 categoryId);
    void toggleMultiple(qint64 categoryId);
    // The chosen categories, or none when the screen must stay open.
    QCoro::Task<std::optional<QList<AssignedExtraModel>>> save();

signals:
    void changed();

private:
    void forget(qint64 categoryId);
    void dropSelectionsThatVanished();
    FormText &controllerIn(QHash<qint64, FormText *> &map, qint64 categoryId);
    // None after the toast of the first refused category.
    std::optional<QList<AssignedExtraModel>> validated();
    QCoro::Task<std::optional<QList<AssignedExtraModel>>> assignOnServer(QList<AssignedExtraModel> chosen);

    qint64 m_itemId;
    bool m_saveOnAssign;
    manageextra::ManageExtraRepository &m_extras;
    ManageItemRepository &m_items;
    menusync::MenuSyncProvider &m_menuSync;
    IntervalTimerFactory m_timers;
    QList<manageextra::ManageExtraCategoryModel> m_categories;
    int m_revision = 0;
    bool m_isLoading = false;
    bool m_isSaving = false;
    QHash<qint64, QSet<qint64>> m_selectedByCategory;
    QSet<qint64> m_mandatoryIds;
    QSet<qint64> m_multipleIds;
    QHash<qint64, FormText *> m_minTexts;
    QHash<qint64, FormText *> m_maxTexts;
    std::optional<qint64> m_activeId;
};

}   // namespace manageitem
