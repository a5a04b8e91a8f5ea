/*
 * Holds the outlet's choice groups in memory and turns user actions on them into time-limited
 * server requests. The full list is the source, and the filtered list is rebuilt from it by the
 * search step, which also emits the change signal. A write checks its input and busy guard, takes
 * a busy mark, awaits the server, and touches the object again only if it still exists. Accepted
 * changes to existing groups are patched into the list locally, while a new group or option leads
 * to a fresh fetch. The announcement step comes last, so listeners already have the patched list
 * when the user reads the message.
 */
#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"

#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/shared/master_list_steps.h"

#include <algorithm>

namespace managechoice {

namespace {

using managemenu::BusyMark;
using managemenu::markBusy;

}   // namespace

// Both the repository and the sync provider are kept as references, so they must outlive this
// controller and the requests it has started.
ManageChoiceController::ManageChoiceController(ManageChoiceRepository &repository, menusync::MenuSyncProvider &menuSync,
                                               IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_menuSync(menuSync), m_timers(std::move(timers))
{
}

// Read anew for each request, so a request goes to the outlet selected when it is built, not to
// the one whose list was loaded earlier.
QString ManageChoiceController::shopId() const
{
    return m_menuSync.selectedOutletId();
}

std::optional<ManageChoiceModel> ManageChoiceController::findChoiceById(int choiceId) const
{
    for (const ManageChoiceModel &choice : m_choices) {
        if (choice.choiceId == choiceId)
            return choice;
    }
    return std::nullopt;
}

ManageChoiceModel ManageChoiceController::current(const ManageChoiceModel &group) const
{
    return findChoiceById(group.choiceId).value_or(group);
}

// Does nothing, not even a signal, when the id is no longer in the list. A group deleted while a
// switch was pending is therefore not brought back by the late reply.
void ManageChoiceController::replaceChoice(const ManageChoiceModel &group)
{
    for (ManageChoiceModel &choice : m_choices) {
        if (choice.choiceId == group.choiceId) {
            choice = group;
            applySearch();
            return;
        }
    }
}

// Runs the search again on the new list, so a refetch keeps the filter the user has typed.
void ManageChoiceController::storeSorted(QList<ManageChoiceModel> choices)
{
    managemenu::sortNewestFirst(choices, &ManageChoiceModel::choiceId);
    m_choices = std::move(choices);
    applySearch();
}

// Emits changed() on every call, so callers that go through here need no signal of their own for
// the list.
void ManageChoiceController::applySearch()
{
    if (m_searchQuery.isEmpty()) {
        m_filteredChoices = m_choices;
    } else {
        // The names are lowered here but the query is not, and contains() is case-sensitive, so
        // m_searchQuery must already be in lower case. With the query "lar", a group "Size" that
        // has an option "Large" is kept with all its options, not just the matching one.
        m_filteredChoices.clear();
        for (const ManageChoiceModel &choice : std::as_const(m_choices)) {
            const bool optionMatches =
                std::any_of(choice.options.cbegin(), choice.options.cend(), [this](const ManageChoiceOptionModel &o) {
                    return o.optionName.toLower().contains(m_searchQuery);
                });
            if (choice.choiceName.toLower().contains(m_searchQuery) || optionMatches)
                m_filteredChoices.append(choice);
        }
    }
    emit changed();
}

void ManageChoiceController::filterChoices(const QString &text)
{
    // The query is normalised once here, not for each name compared in applySearch().
    m_searchQuery = managemenu::normalisedName(text);
    applySearch();
}

void ManageChoiceController::resetViewState()
{
    m_searchQuery.clear();
    // Assigned directly because applySearch() would emit changed(), which this method must not do.
    // With the query empty the result is the same list.
    m_filteredChoices = m_choices;
    m_newOptions.clear();
}

QCoro::Task<> ManageChoiceController::getChoices()
{
    // The load is started before the first signal, so a listener reading listLoad() in response
    // finds it already under way.
    m_load.start();
    emit changed();
    QPointer<ManageChoiceController> self(this);
    auto loading = managemenu::boundedLoad(
        m_repository.getChoices(shopId()), kRequestLimit, QStringLiteral("getChoices"), m_timers,
        QStringLiteral("Error getting choices:"), QStringLiteral("managemenu_failed_to_get_choices"));
    managemenu::LoadOutcome<ManageChoiceModel> loaded = co_await std::move(loading);
    // The controller may have been destroyed during the wait. This check has to come before
    // settleLoad(), whose callbacks use the raw this pointer.
    if (!self)
        co_return;
    // Storing a list already signals through applySearch(), but the clearing callback does not.
    // The changed() after this call covers that case and the settled state of m_load.
    managemenu::settleLoad(
        m_load, std::move(loaded), [this](QList<ManageChoiceModel> choices) { storeSorted(std::move(choices)); },
        [this] {
            m_choices.clear();
            m_filteredChoices.clear();
        });
    emit changed();
}

QCoro::Task<> ManageChoiceController::refreshSilently()
{
    QPointer<ManageChoiceController> self(this);
    // The save went through: whatever stops the refresh, the toast says so.
    const QString notRefreshed = l10n::tr("managemenu_saved__but_the_list_could_not_be_refreshed");
    Operation operation = loggedOperation(this, QStringLiteral("Silent choice refresh failed: "), notRefreshed);
    operation.texts = OperationTexts{notRefreshed, notRefreshed, notRefreshed};
    // The captures of a coroutine lambda live in the closure and not in the coroutine's frame, so
    // the closure must outlast the run. Keeping it in a named local until the await below ends
    // ensures that.
    auto work = [this, self]() -> QCoro::Task<> {
        auto loading = m_repository.getChoices(shopId());
        auto waiting = asyncutil::boundedBy(std::move(loading), kRequestLimit, QStringLiteral("getChoices"), m_timers);
        QList<ManageChoiceModel> choices = co_await std::move(waiting);
        // Checked inside the lambda because the wait happens here. A reply that arrives after the
        // controller is gone is dropped.
        if (self)
            storeSorted(std::move(choices));
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
}

QCoro::Task<> ManageChoiceController::announce(QString message, bool refresh)
{
    QPointer<ManageChoiceController> self(this);
    CustomToast::showCustomToast(message);
    auto notice = m_menuSync.updateMenuChange();
    co_await std::move(notice);
    // The notice is awaited first, so self has to be tested again before a member is called. The
    // toast and the notice themselves do not depend on that test.
    if (refresh && self) {
        auto refreshing = refreshSilently();
        co_await std::move(refreshing);
    }
}

// Not a coroutine itself: it adds the limit and the timers and hands on the task of boundedWrite()
// for the caller to await.
QCoro::Task<std::optional<ChoiceWriteResult>> ManageChoiceController::bounded(QCoro::Task<ChoiceWriteResult> write,
                                                                              QString what, QString failureKey)
{
    return managemenu::boundedWrite(std::move(write), kRequestLimit, std::move(what), m_timers, std::move(failureKey));
}

// A false result has two causes that must not both show a toast here: the request failed or ran
// out of time, or it completed and the server refused.
QCoro::Task<bool> ManageChoiceController::boundedSwitch(QCoro::Task<bool> request, QString what, QString failureKey)
{
    bool accepted = false;
    Operation operation =
        managemenu::menuOperation(QStringLiteral("Error in ") + what + QStringLiteral(" : "), failureKey);
    operation.owner = this;
    auto waiting = asyncutil::boundedBy(std::move(request), kRequestLimit, what, m_timers);
    // Captures by reference are valid because both locals sit in this coroutine's frame, which
    // stays alive until running has been awaited.
    auto work = [&waiting, &accepted]() -> QCoro::Task<> { accepted = co_await std::move(waiting); };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome outcome = co_await std::move(running);
    // Only a completed request with a refusal gets its toast here. For example, a reply of false
    // gives Succeeded with accepted still false, while a time-out gives another outcome and is
    // left to runOperation().
    if (!accepted && outcome == OperationOutcome::Succeeded)
        CustomToast::showFailedCustomToast(l10n::tr(failureKey));   // the server said no
    co_return accepted;
}

// The excluded id lets a group be renamed without clashing with itself; without one, every loaded
// group counts.
bool ManageChoiceController::isDuplicateChoiceName(const QString &name, std::optional<int> excludeChoiceId) const
{
    return managemenu::hasNameClash(m_choices, name, excludeChoiceId, &ManageChoiceModel::choiceId,
                                    &ManageChoiceModel::choiceName);
}

// Stores the trimmed text and compares without regard to case: after "Large", the input " large "
// is refused as a duplicate.
bool ManageChoiceController::addDraftOption(const QString &text)
{
    const QString option = text.trimmed();
    if (option.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_enter_valid_choice_option"));
        return false;
    }
    if (std::any_of(m_newOptions.cbegin(), m_newOptions.cend(),
                    [&](const QString &typed) { return typed.compare(option, Qt::CaseInsensitive) == 0; })) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_option_name_already_exists"));
        return false;
    }
    m_newOptions = QStringList(m_newOptions) << option;
    emit changed();
    return true;
}

// Matches the exact stored text, including letter case, so callers should pass an entry taken from
// newOptions().
void ManageChoiceController::removeDraftOption(const QString &text)
{
    // Removing from a copy keeps text valid even when it refers to an element of m_newOptions
    // itself.
    QStringList remaining = m_newOptions;
    remaining.removeAll(text);
    m_newOptions = remaining;
    emit changed();
}

void ManageChoiceController::clearDraftOptions()
{
    // No signal is sent when there was nothing to clear.
    if (m_newOptions.isEmpty())
        return;
    m_newOptions.clear();
    emit changed();
}

// Creates a group from the name and the draft options. An empty name or a save already running
// gives false without a toast, while a duplicate name or a missing option is explained to the
// user.
QCoro::Task<bool> ManageChoiceController::addChoice(QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_isSaving)
        co_return false;
    if (isDuplicateChoiceName(trimmed)) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_choice_name_already_exists"));
        co_return false;
    }
    if (m_newOptions.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_enter_valid_choice_option"));
        co_return false;
    }
    QPointer<ManageChoiceController> self(this);
    // The mark lives until the coroutine ends, so it also spans the announcement and the refetch.
    // m_isSaving is shared with updateChoiceName(), so a creation and a rename cannot overlap.
    const BusyMark mark = markBusy(self, m_isSaving);
    auto sending = bounded(m_repository.addChoice(trimmed, m_newOptions, shopId()), QStringLiteral("addChoice"),
                           QStringLiteral("managemenu_failed_to_add_choice"));
    const std::optional<ChoiceWriteResult> result = co_await std::move(sending);
    // If the controller is gone but the write succeeded, the caller still gets true, because the
    // server has made the change.
    if (!result || !self)
        co_return result.has_value();
    // Cleared only after success, so a failed attempt leaves the typed options in place for
    // another try.
    m_newOptions.clear();
    // The write result carries only a message and a success flag, not the id of the new group, so
    // the list has to be fetched again.
    auto announcing = announce(result->message, true);
    co_await std::move(announcing);
    co_return true;
}

// The group is taken by value because the coroutine uses it after suspending, when a caller's
// reference could have expired.
QCoro::Task<bool> ManageChoiceController::addOption(ManageChoiceModel group, QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_enter_valid_choice_option"));
        co_return false;
    }
    // One flag serves all groups, so only one option can be added at a time, whichever group it
    // belongs to.
    if (m_isAddingOption)
        co_return false;
    // The duplicate check uses the stored group, since the caller's copy may lack options that
    // were added since it was taken.
    const ManageChoiceModel fresh = current(group);
    const QString lowered = trimmed.toLower();
    if (std::any_of(fresh.options.cbegin(), fresh.options.cend(),
                    [&](const ManageChoiceOptionModel &option) { return option.optionName.toLower() == lowered; })) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_option_name_already_exists"));
        co_return false;
    }
    QPointer<ManageChoiceController> self(this);
    const BusyMark mark = markBusy(self, m_isAddingOption);
    auto sending = bounded(m_repository.addChoiceOption(group.choiceId, trimmed), QStringLiteral("addChoiceOption"),
                           QStringLiteral("managemenu_failed_to_add_option"));
    const std::optional<ChoiceWriteResult> result = co_await std::move(sending);
    if (!result || !self)
        co_return result.has_value();
    auto announcing = announce(result->message, true);
    co_await std::move(announcing);
    co_return true;
}

QCoro::Task<bool> ManageChoiceController::updateChoiceName(ManageChoiceModel group, QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_isSaving)
        co_return false;
    // This comparison is case-sensitive, unlike the duplicate check. Changing "size" to "Size" is
    // thus a real rename, and passing the group's own id below keeps it from being refused as a
    // clash.
    if (trimmed == group.choiceName) {
        CustomToast::showCustomToast(l10n::tr("managemenu_no_changes_to_save"));
        co_return true;
    }
    if (isDuplicateChoiceName(trimmed, group.choiceId)) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_choice_name_already_exists"));
        co_return false;
    }
    QPointer<ManageChoiceController> self(this);
    const BusyMark mark = markBusy(self, m_isSaving);
    auto sending = bounded(m_repository.updateChoiceName(group.choiceId, trimmed), QStringLiteral("updateChoiceName"),
                           QStringLiteral("managemenu_failed_to_update_choice"));
    const std::optional<ChoiceWriteResult> result = co_await std::move(sending);
    if (!result || !self)
        co_return result.has_value();
    // The group is looked up again after the wait, so a status or stock change stored in the
    // meantime is kept and only the name is replaced.
    replaceChoice(current(group).copyWith(trimmed));
    auto announcing = announce(result->message);
    co_await std::move(announcing);
    co_return true;
}

QCoro::Task<bool> ManageChoiceController::deleteChoice(ManageChoiceModel group)
{
    const int id = group.choiceId;
    // Guarded by id, so different groups can be deleted at the same time while a second tap on the
    // same one is ignored.
    if (isDeleting(id))
        co_return false;
    QPointer<ManageChoiceController> self(this);
    const BusyMark mark = markBusy(self, m_deletingIds, id);
    auto sending = bounded(m_repository.deleteChoice(id), QStringLiteral("deleteChoice"),
                           QStringLiteral("managemenu_failed_to_delete_choice"));
    const std::optional<ChoiceWriteResult> result = co_await std::move(sending);
    if (!result || !self)
        co_return result.has_value();
    // If a refetch has already dropped the group, nothing matches and the removal is harmless.
    m_choices.removeIf([id](const ManageChoiceModel &choice) { return choice.choiceId == id; });
    applySearch();
    auto announcing = announce(result->message);
    co_await std::move(announcing);
    co_return true;
}

QCoro::Task<> ManageChoiceController::toggleChoiceStatus(ManageChoiceModel group)
{
    const int id = group.choiceId;
    if (isUpdatingStatus(id))
        co_return;
    QPointer<ManageChoiceController> self(this);
    const BusyMark mark = markBusy(self, m_statusUpdatingIds, id);
    // The target comes from the stored group rather than the tapped copy, which may be out of
    // date. Only 1 counts as active: 1 becomes 0, and any other value becomes 1.
    const int status = current(group).isActive == 1 ? 0 : 1;
    auto sending = boundedSwitch(m_repository.updateChoiceStatus(id, status), QStringLiteral("updateChoiceStatus"),
                                 QStringLiteral("managemenu_failed_to_update_choice_status"));
    const bool accepted = co_await std::move(sending);
    if (!accepted || !self)
        co_return;
    // The list changes only after the server has accepted, so a refused switch needs no rollback.
    replaceChoice(current(group).copyWith(std::nullopt, status));
    auto announcing = announce(status == 0 ? l10n::tr("managemenu_choice_status_disabled")
                                           : l10n::tr("managemenu_choice_status_enabled"));
    co_await std::move(announcing);
}

QCoro::Task<> ManageChoiceController::toggleChoiceStock(ManageChoiceModel group)
{
    const int id = group.choiceId;
    if (isUpdatingStock(id))
        co_return;
    QPointer<ManageChoiceController> self(this);
    const BusyMark mark = markBusy(self, m_stockUpdatingIds, id);
    // Any value other than 0 counts as sold out, so the flag sent is 0 for those and 1 for a
    // stored 0. The old state is kept to choose the message after the wait.
    const bool wasSoldOut = current(group).soldOutFlag != 0;
    const int flag = wasSoldOut ? 0 : 1;
    auto sending =
        boundedSwitch(m_repository.updateChoiceSoldOut(id, flag, shopId()), QStringLiteral("updateChoiceSoldOut"),
                      QStringLiteral("managemenu_failed_to_update_stock_status"));
    const bool accepted = co_await std::move(sending);
    if (!accepted || !self)
        co_return;
    // Only the group's own flag is given a new value; the flags of its options are not passed on
    // for change.
    replaceChoice(current(group).copyWith(std::nullopt, std::nullopt, std::nullopt, flag));
    auto announcing = announce(wasSoldOut ? l10n::tr("managemenu_choice_marked_as_available")
                                          : l10n::tr("managemenu_choice_marked_as_sold_out"));
    co_await std::move(announcing);
}

QCoro::Task<bool> ManageChoiceController::deleteOption(ManageChoiceModel group, ManageChoiceOptionModel option)
{
    const int optionId = option.optionId;
    if (isDeletingOption(optionId))
        co_return false;
    // Counted on the stored group, so options already removed from it are not counted. A group
    // with no options is refused as well.
    if (current(group).options.size() <= 1) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_you_cannot_delete_the_last_option"));
        co_return false;
    }
    QPointer<ManageChoiceController> self(this);
    const BusyMark mark = markBusy(self, m_optionDeletingIds, optionId);
    auto sending = bounded(m_repository.deleteChoiceOption(optionId), QStringLiteral("deleteChoiceOption"),
                           QStringLiteral("managemenu_failed_to_delete_option"));
    const std::optional<ChoiceWriteResult> result = co_await std::move(sending);
    if (!result || !self)
        co_return result.has_value();
    // Starting from the stored group lets parallel deletions add up. With options A, B and C,
    // deleting B leaves A and C, and a pending deletion of C then leaves A; using the tapped copy
    // would bring B back.
    const ManageChoiceModel fresh = current(group);
    QList<ManageChoiceOptionModel> options = fresh.options;
    options.removeIf([optionId](const ManageChoiceOptionModel &entry) { return entry.optionId == optionId; });
    replaceChoice(fresh.copyWith(std::nullopt, std::nullopt, options));
    auto announcing = announce(result->message);
    co_await std::move(announcing);
    co_return true;
}

QCoro::Task<> ManageChoiceController::toggleOptionStock(ManageChoiceModel group, ManageChoiceOptionModel option)
{
    const int optionId = option.optionId;
    if (isUpdatingOption(optionId))
        co_return;
    QPointer<ManageChoiceController> self(this);
    const BusyMark mark = markBusy(self, m_optionUpdatingIds, optionId);
    // The passed option's flag is only a fallback for when the group or the option is no longer in
    // the list.
    int currentFlag = option.soldOutFlag;
    // The loop keeps the temporary group alive because options is a data member of it. A getter
    // returning a reference would not give that guarantee before C++23.
    for (const ManageChoiceOptionModel &entry : current(group).options) {
        if (entry.optionId == optionId)
            currentFlag = entry.soldOutFlag;
    }
    const bool wasSoldOut = currentFlag != 0;
    const int flag = wasSoldOut ? 0 : 1;
    auto sending = boundedSwitch(m_repository.updateOptionSoldOut(group.choiceId, flag, optionId),
                                 QStringLiteral("updateOptionSoldOut"),
                                 QStringLiteral("managemenu_failed_to_update_stock_status"));
    const bool accepted = co_await std::move(sending);
    if (!accepted || !self)
        co_return;
    // Read again after the wait, so changes to sibling options made meanwhile survive. Only the
    // entry with this id gets the new flag, and if it has gone the options are written back as
    // they were.
    const ManageChoiceModel fresh = current(group);
    QList<ManageChoiceOptionModel> options = fresh.options;
    for (ManageChoiceOptionModel &entry : options) {
        if (entry.optionId == optionId)
            entry = entry.copyWith(flag);
    }
    replaceChoice(fresh.copyWith(std::nullopt, std::nullopt, options));
    auto announcing = announce(wasSoldOut ? l10n::tr("managemenu_option_marked_as_available")
                                          : l10n::tr("managemenu_option_marked_as_sold_out"));
    co_await std::move(announcing);
}

}   // namespace managechoice
