#pragma once

#include "admin_module/manage_menu/customization/variants/assign_variant_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace manageitem {

// Shows the variant assignment on top of the navigation stack, with a state
// holder over the registry's repositories and menu notice, and completes
// when it is left: the chosen list after Save, none otherwise.
QCoro::Task<std::optional<QList<AssignedVariantModel>>> openVariantAssignment(AssignVariantOptions options);

// For the screen shown after a new item was stored: the chosen variants are
// assigned on the server at Save, and only those it accepted come back
// (to be merged into the item's options by size id).
QCoro::Task<std::optional<QList<AssignedVariantModel>>> assignVariantsToStoredItem(qint64 itemId, QString itemName,
                                                                                   QList<AssignedVariantModel> current);

// Lends the item forms their variant picker. Needs the item form's hooks
// in the registry (manageitem::setupItemForm).
void setupVariantAssignment();

}   // namespace manageitem
