/*
 * Holds the choices a user makes while assigning option groups to an item and turns them into a
 * result list. Loading fills the group list, the toggles edit sets keyed by group id, and save()
 * joins the two: only ids that are both chosen and in the loaded list get through. Depending on
 * the mode set at construction, that list is returned directly or first sent to the server entry
 * by entry. State changes are announced through changed(), and code after a wait checks that the
 * controller still exists before touching it.
 */
#include "admin_module/manage_menu/customization/choices/assign_choice_controller.h"

#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/assignment_parts.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "localization/app_keys.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

#include <algorithm>

namespace manageitem {

// The repositories and the menu sync are kept as references and must outlive the controller. An
// assigned group with a maximum of 3 starts as multiple with 3 stored; one with a maximum of 1 is
// only selected, and its mandatory mark is kept either way.
AssignChoiceController::AssignChoiceController(qint64 itemId, const QList<AssignedChoiceModel> &assigned,
                                               bool saveOnAssign, managechoice::ManageChoiceRepository &choices,
                                               ManageItemRepository &items, menusync::MenuSyncProvider &menuSync,
                                               IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_itemId(itemId), m_saveOnAssign(saveOnAssign), m_choices(choices), m_items(items),
      m_menuSync(menuSync), m_timers(std::move(timers))
{
    for (const AssignedChoiceModel &choice : assigned) {
        const int id = choice.choiceGroupId;
        m_selectedIds.insert(id);
        if (choice.isMandatory)
            m_mandatoryIds.insert(id);
        // A stored maximum of 1 is a single-choice group.
        if (choice.maxSelections > 1) {
            m_multipleIds.insert(id);
            m_maxSelectionById.insert(id, choice.maxSelections);
        }
    }
}

int AssignChoiceController::optionCountFor(int id) const
{
    for (const auto &group : m_groups) {
        if (group.choiceId == id)
            return int(group.options.size());
    }
    return 1;
}

// Selections are not touched by a load, whatever its result; they are matched against the groups
// in save().
QCoro::Task<> AssignChoiceController::loadChoices()
{
    m_isLoading = true;
    emit changed();
    QPointer<AssignChoiceController> self(this);
    auto loading = assignment::answerOf(
        this, [this] { return m_choices.getChoices(m_menuSync.selectedOutletId()); }, QStringLiteral("getChoices"),
        kRequestLimit, m_timers, "Error getting choices:", "managemenu_failed_to_get_choices");
    auto answer = co_await std::move(loading);
    // The controller may have been destroyed during the wait, so no member is used before this
    // check.
    if (!self)
        co_return;
    if (!answer.failed()) {
        auto &loaded = answer.value;
        // Ids 3, 9, 5 end up as 9, 5, 3; equal ids keep the order they arrived in.
        std::stable_sort(loaded.begin(), loaded.end(),
                         [](const auto &a, const auto &b) { return a.choiceId > b.choiceId; });
        m_groups = std::move(loaded);
    } else if (!answer.cutOff()) {
        // A cut-off call keeps what was shown; a failed one empties it.
        m_groups.clear();
    }
    m_isLoading = false;
    emit changed();
}

QCoro::Task<> AssignChoiceController::reloadAndSelectNew()
{
    // The ids are noted before the load replaces the list. With 4 and 7 known and 9, 7, 4 loaded,
    // only 9 gets selected, and an unticked 7 stays unticked. A failed load selects nothing, since
    // the list is then empty or unchanged.
    QSet<int> known;
    for (const auto &group : std::as_const(m_groups))
        known.insert(group.choiceId);
    QPointer<AssignChoiceController> self(this);
    auto loading = loadChoices();
    co_await std::move(loading);
    if (!self)
        co_return;
    for (const auto &group : std::as_const(m_groups)) {
        if (!known.contains(group.choiceId))
            m_selectedIds.insert(group.choiceId);
    }
    emit changed();
}

void AssignChoiceController::toggleSelection(int id)
{
    // remove() returns true only if the id was there, so one call both tests and unticks; the
    // other toggles work the same way.
    if (m_selectedIds.remove(id)) {
        // Ticked again later, the group starts optional and single.
        m_mandatoryIds.remove(id);
        m_multipleIds.remove(id);
        m_maxSelectionById.remove(id);
    } else {
        m_selectedIds.insert(id);
    }
    emit changed();
}

void AssignChoiceController::toggleMandatory(int id)
{
    if (!m_mandatoryIds.remove(id))
        m_mandatoryIds.insert(id);
    emit changed();
}

void AssignChoiceController::toggleMultiple(int id)
{
    if (m_multipleIds.remove(id)) {
        m_maxSelectionById.remove(id);
    } else {
        m_multipleIds.insert(id);
        const int options = optionCountFor(id);
        // With no maximum stored, maxSelectionFor() gives 2. A group with one option therefore
        // stores 1, while one with five options stores nothing and goes on reading 2.
        if (options < maxSelectionFor(id))
            m_maxSelectionById.insert(id, options);
    }
    emit changed();
}

void AssignChoiceController::setMaxSelection(int id, int maximum)
{
    // A first maximum of 2 is still stored, although it equals the default. The range is not
    // checked here; save() clamps it to the group's options.
    if (m_maxSelectionById.contains(id) && m_maxSelectionById.value(id) == maximum)
        return;
    m_maxSelectionById.insert(id, maximum);
    emit changed();
}

QCoro::Task<std::optional<QList<AssignedChoiceModel>>> AssignChoiceController::save()
{
    if (m_isSaving)
        co_return std::nullopt;
    // The pointers lead into m_groups and stay valid because nothing is awaited until `chosen`
    // holds its own copies. The result follows the order of the list, not the order of ticking.
    QList<const managechoice::ManageChoiceModel *> taken;
    for (const auto &group : std::as_const(m_groups)) {
        if (m_selectedIds.contains(group.choiceId))
            taken.append(&group);
    }
    // Without saving on the server an empty choice is a valid result: the caller gets an empty
    // list, which differs from none.
    if (taken.isEmpty() && m_saveOnAssign) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_please_select_at_least_one_choice"));
        co_return std::nullopt;
    }
    QList<AssignedChoiceModel> chosen;
    for (const managechoice::ManageChoiceModel *group : std::as_const(taken)) {
        // One group without options stops the whole save before anything is sent. It also keeps
        // the upper bound of the clamp below from dropping under 1.
        if (group->options.isEmpty()) {
            CustomToast::showFailedCustomToast(
                l10n::fillTokens(l10n::tr("managemenu_choice_has_no_options"), {{"{name}", group->choiceName}}));
            co_return std::nullopt;
        }
        const int id = group->choiceId;
        AssignedChoiceModel value;
        value.choiceGroupId = id;
        value.name = group->choiceName;
        value.isMandatory = m_mandatoryIds.contains(id);
        // A stored maximum of 5 on a group with three options becomes 3; a group not marked
        // multiple gets 1 whatever is stored.
        value.maxSelections =
            m_multipleIds.contains(id) ? std::clamp(maxSelectionFor(id), 1, int(group->options.size())) : 1;
        chosen.append(value);
    }
    if (!m_saveOnAssign)
        co_return chosen;
    auto assigning = assignOnServer(std::move(chosen));
    std::optional<QList<AssignedChoiceModel>> assigned = co_await std::move(assigning);
    co_return assigned;
}

QCoro::Task<std::optional<QList<AssignedChoiceModel>>>
AssignChoiceController::assignOnServer(QList<AssignedChoiceModel> chosen)
{
    // Set before the first wait, so a second save() during the run returns none at once.
    m_isSaving = true;
    emit changed();
    QPointer<AssignChoiceController> self(this);
    // The holder may go while a call runs; what the calls need is copied.
    const qint64 itemId = m_itemId;
    // The send callback captures the item id and a pointer to the repository instead of `this`, so
    // it stays usable if the controller is destroyed during a call; the repository has to live on.
    auto assigning = assignment::assignEach(
        this, std::move(chosen), [](const AssignedChoiceModel &value) { return value.name; },
        [itemId, items = &m_items](const AssignedChoiceModel &value) {
            return items->assignChoiceToItem(value.choiceGroupId, value.isMandatory, itemId, value.maxSelections);
        },
        {QStringLiteral("assignChoiceToItem"), "Error assigning choices:", "managemenu_failed_to_assign_choices",
         "managemenu_choice_assigned_successfully", kRequestLimit, m_timers, m_menuSync});
    std::optional<QList<AssignedChoiceModel>> outcome = co_await std::move(assigning);
    // The flag is reset after success and failure alike, so Save can be tried again.
    if (self) {
        m_isSaving = false;
        emit changed();
    }
    co_return outcome;
}

}   // namespace manageitem
