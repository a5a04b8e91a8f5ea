#include "admin_module/manage_menu/items/form/add_item_form_controller.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/form/item_form_texts.h"
#include "admin_module/manage_menu/items/form/within_limit.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

namespace manageitem {

QCoro::Task<bool> AddItemFormController::save(AddItemIntent intent)
{
    if (isSaving())
        co_return false;
    std::optional<SaveItemInventoryRequest> request = buildInventoryRequest();
    if (!request)
        co_return false;
    m_intent = intent;
    setSaving(true);

    QPointer<AddItemFormController> alive(this);
    menusync::MenuSyncProvider &menuSync = m_menuSync;
    std::optional<ItemSaveResult> result;
    std::exception_ptr failure;
    try {
        auto saving =
            withinLimit(m_repository.saveItem(std::move(*request), menuSync.selectedOutletId()), requestLimit());
        result = co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return result && result->success;

    bool saved = false;
    if (result && result->success) {
        m_savedItemId = result->itemId;
        CustomToast::showCustomToast(result->message);
        auto announcing = announceMenuChange();
        co_await std::move(announcing);
        if (!alive)
            co_return true;
        clearImage();
        saved = true;
    } else if (result) {
        // The server's own reason: the form keeps everything as typed.
        CustomToast::showDetailedFailedCustomToast(result->message);
    } else {
        showCallFailure(failure, "managemenu_failed_to_add_item");
    }
    m_intent.reset();
    setSaving(false);
    co_return saved;
}

}   // namespace manageitem
