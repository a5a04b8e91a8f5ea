#pragma once

#include "admin_module/manage_menu/items/form/item_form_controller.h"

namespace manageitem {

enum class AddItemIntent {
    quickAdd,      // save and return to the list
    addMoreInfo,   // save and go on to the item's options
};

// The form of a new item: saves it once, and remembers which add action
// started the save while it runs.
class AddItemFormController : public ItemFormController {
    Q_OBJECT

public:
    using ItemFormController::ItemFormController;

    // Present exactly while a save runs.
    const std::optional<AddItemIntent> &intent() const { return m_intent; }
    // The server's id of the item after the last successful save; 0 before.
    qint64 savedItemId() const { return m_savedItemId; }

    // True when the item was created. A call while a save runs sends
    // nothing and gives false.
    QCoro::Task<bool> save(AddItemIntent intent = AddItemIntent::quickAdd);

private:
    std::optional<AddItemIntent> m_intent;
    qint64 m_savedItemId = 0;
};

}   // namespace manageitem
