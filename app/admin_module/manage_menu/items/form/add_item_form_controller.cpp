/*
 * Carries one save from the form's check to its outcome: the request is built first, sent under a
 * time limit, and settleSave() turns the answer or the exception into the final result.
 */
#include "admin_module/manage_menu/items/form/add_item_form_controller.h"

#include "core/utils/time_bound.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/form/item_form_texts.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"

#include <QPointer>

namespace manageitem {

QCoro::Task<bool> AddItemFormController::save(AddItemIntent intent)
{
    if (isSaving())
        co_return false;
    std::optional<SaveItemInventoryRequest> request = buildInventoryRequest();
    if (!request)
        co_return false;
    // Set before the saving flag goes up and cleared before it goes down, so the intent is already
    // right when the flag changes.
    m_intent = intent;
    setSaving(true);

    QPointer<AddItemFormController> alive(this);
    menusync::MenuSyncProvider &menuSync = m_menuSync;
    std::optional<ItemSaveResult> result;
    // The exception is kept for later because co_await is not allowed inside a catch block.
    std::exception_ptr failure;
    try {
        auto saving = asyncutil::boundedBy(m_repository.saveItem(std::move(*request), menuSync.selectedOutletId()),
                                           requestLimit(), formLimitPassed());
        result = co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    // The form may be gone after any wait; from here only locals may be used unless it is alive.
    if (!alive)
        co_return result && result->success;

    if (result && result->success)
        m_savedItemId = result->itemId;
    auto settling = settleSave(result ? std::optional<bool>(result->success) : std::nullopt,
                               result ? result->message : QString(), failure, "managemenu_failed_to_add_item");
    const bool saved = co_await std::move(settling);
    if (!alive)
        co_return saved;
    m_intent.reset();
    setSaving(false);
    co_return saved;
}

}   // namespace manageitem
