#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class QWidget;

namespace manageitem {

class ItemFormController;

// Opens the stock dialog of one variant of the form's item and waits. Save
// marks the variant as set up; cancel puts its stock and prices back. A
// variant that has no stock yet starts from the item's units.
QCoro::Task<> showVariantStockDialog(QWidget *parent, QPointer<ItemFormController> form, AssignedVariantModel variant,
                                     bool editsPrice = false, bool asksBatchTracking = false);

}   // namespace manageitem
