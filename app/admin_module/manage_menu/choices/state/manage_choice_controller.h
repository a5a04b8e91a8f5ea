#pragma once

#include "admin_module/manage_menu/choices/model/manage_choice_model.h"
#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace menusync {
class MenuSyncProvider;
}

namespace managechoice {

class ManageChoiceRepository;
struct ChoiceWriteResult;

// The choice groups of the outlet, newest first, the part that matches the
// search, the options typed for a new group, and the group and option
// changes with their guards against repeated taps. Each change the server
// accepts is followed by the menu-change notice. Every request is awaited
// for at most kRequestLimit; a later reply is ignored. One instance for the
// process.
class ManageChoiceController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{15};

    // `timers` bounds the waits; tests hand in timers they fire themselves.
    ManageChoiceController(ManageChoiceRepository &repository, menusync::MenuSyncProvider &menuSync,
                           IntervalTimerFactory timers = {}, QObject *parent = nullptr);

    const QList<ManageChoiceModel> &choices() const { return m_choices; }
    const QList<ManageChoiceModel> &filteredChoices() const { return m_filteredChoices; }
    bool isLoading() const { return m_load.isRunning(); }
    const managemenu::ListLoad &listLoad() const { return m_load; }
    bool isSaving() const { return m_isSaving; }
    bool isAddingOption() const { return m_isAddingOption; }
    const QString &searchQuery() const { return m_searchQuery; }
    const QStringList &newOptions() const { return m_newOptions; }

    bool isDeleting(int choiceId) const { return m_deletingIds.contains(choiceId); }
    bool isUpdatingStatus(int choiceId) const { return m_statusUpdatingIds.contains(choiceId); }
    bool isUpdatingStock(int choiceId) const { return m_stockUpdatingIds.contains(choiceId); }
    bool isUpdatingOption(int optionId) const { return m_optionUpdatingIds.contains(optionId); }
    bool isDeletingOption(int optionId) const { return m_optionDeletingIds.contains(optionId); }
    std::optional<ManageChoiceModel> findChoiceById(int choiceId) const;

    // Never fails: failures are toasts and listLoad()'s failure.
    QCoro::Task<> getChoices();
    // Clears the search and the typed options without notifying.
    void resetViewState();
    void filterChoices(const QString &text);

    bool addDraftOption(const QString &text);
    void removeDraftOption(const QString &text);
    void clearDraftOptions();

    // Trimmed and in any letter case, against every loaded group but the
    // excluded one.
    bool isDuplicateChoiceName(const QString &name, std::optional<int> excludeChoiceId = std::nullopt) const;

    // True when the change is done (a rename to the same name needs none).
    QCoro::Task<bool> addChoice(QString name);
    QCoro::Task<bool> addOption(ManageChoiceModel group, QString name);
    QCoro::Task<bool> updateChoiceName(ManageChoiceModel group, QString name);
    QCoro::Task<bool> deleteChoice(ManageChoiceModel group);

    QCoro::Task<> toggleChoiceStatus(ManageChoiceModel group);
    QCoro::Task<> toggleChoiceStock(ManageChoiceModel group);
    QCoro::Task<bool> deleteOption(ManageChoiceModel group, ManageChoiceOptionModel option);
    QCoro::Task<> toggleOptionStock(ManageChoiceModel group, ManageChoiceOptionModel option);

signals:
    void changed();

private:
    // The freshest copy of the group, or the group itself once it is gone.
    ManageChoiceModel current(const ManageChoiceModel &group) const;
    void replaceChoice(const ManageChoiceModel &group);
    void storeSorted(QList<ManageChoiceModel> choices);
    void applySearch();
    // Fetches the list again after a creation; a failure only says so.
    QCoro::Task<> refreshSilently();
    // Says the accepted change, sends the menu-change notice and, with
    // `refresh`, fetches the list again.
    QCoro::Task<> announce(QString message, bool refresh = false);
    // The bounded write's result when it succeeded; none after its failure
    // toast.
    QCoro::Task<std::optional<ChoiceWriteResult>> bounded(QCoro::Task<ChoiceWriteResult> write, QString what,
                                                          QString failureKey);
    // The bounded switch: true when accepted, false after its failure toast.
    QCoro::Task<bool> boundedSwitch(QCoro::Task<bool> request, QString what, QString failureKey);
    QString shopId() const;

    ManageChoiceRepository &m_repository;
    menusync::MenuSyncProvider &m_menuSync;
    IntervalTimerFactory m_timers;
    QList<ManageChoiceModel> m_choices;
    QList<ManageChoiceModel> m_filteredChoices;
    managemenu::ListLoad m_load;
    bool m_isSaving = false;
    bool m_isAddingOption = false;
    QString m_searchQuery;
    QStringList m_newOptions;
    QSet<int> m_deletingIds;
    QSet<int> m_statusUpdatingIds;
    QSet<int> m_stockUpdatingIds;
    QSet<int> m_optionUpdatingIds;
    QSet<int> m_optionDeletingIds;
};

}   // namespace managechoice
