#pragma once

#include "admin_module/manage_menu/choices/model/manage_choice_model.h"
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
namespace managechoice {
class ManageChoiceRepository;
}

namespace manageitem {

class ManageItemRepository;

// The state of one opened choice group assignment: the outlet's groups, the
// chosen ones with their mandatory and multiple marks and maxima, and the
// save that hands them back or assigns them on the server one at a time.
class AssignChoiceController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{15};

    AssignChoiceController(qint64 itemId, const QList<AssignedChoiceModel> &assigned, bool saveOnAssign,
                           managechoice::ManageChoiceRepository &choices, ManageItemRepository &items,
                           menusync::MenuSyncProvider &menuSync, IntervalTimerFactory timers = {},
                           QObject *parent = nullptr);

    qint64 itemId() const { return m_itemId; }
    bool saveOnAssign() const { return m_saveOnAssign; }
    // Highest id first.
    const QList<managechoice::ManageChoiceModel> &groups() const { return m_groups; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    int selectedCount() const { return int(m_selectedIds.size()); }
    bool isSelected(int id) const { return m_selectedIds.contains(id); }
    bool isMandatory(int id) const { return m_mandatoryIds.contains(id); }
    bool isMultiple(int id) const { return m_multipleIds.contains(id); }
    // 2 until a maximum is stored.
    int maxSelectionFor(int id) const { return m_maxSelectionById.value(id, 2); }
    // 1 for a group the list does not hold.
    int optionCountFor(int id) const;

    // Never fails: failures are toasts.
    QCoro::Task<> loadChoices();
    // After a group was created elsewhere: the groups new to the list are chosen.
    QCoro::Task<> reloadAndSelectNew();
    void toggleSelection(int id);
    void toggleMandatory(int id);
    void toggleMultiple(int id);
    void setMaxSelection(int id, int maximum);
    // The chosen groups, or none when the screen must stay open.
    QCoro::Task<std::optional<QList<AssignedChoiceModel>>> save();

signals:
    void changed();

private:
    QCoro::Task<std::optional<QList<AssignedChoiceModel>>> assignOnServer(QList<AssignedChoiceModel> chosen);

    qint64 m_itemId;
    bool m_saveOnAssign;
    managechoice::ManageChoiceRepository &m_choices;
    ManageItemRepository &m_items;
    menusync::MenuSyncProvider &m_menuSync;
    IntervalTimerFactory m_timers;
    QList<managechoice::ManageChoiceModel> m_groups;
    bool m_isLoading = false;
    bool m_isSaving = false;
    QSet<int> m_selectedIds;
    QSet<int> m_mandatoryIds;
    QSet<int> m_multipleIds;
    QHash<int, int> m_maxSelectionById;
};

}   // namespace manageitem
