#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QList>

namespace manageitem {

class ItemOptionsController;

// What the assignment screens hand back changes the options holder in one
// of two ways: a screen that stored its records on the server returns only
// those the server took, which are merged by id (the rest of the item stays
// as it was); one that stored nothing returns the whole new selection.
void mergeVariants(ItemOptionsController &options, const QList<AssignedVariantModel> &incoming);
void mergeChoices(ItemOptionsController &options, const QList<AssignedChoiceModel> &incoming);
void mergeExtras(ItemOptionsController &options, const QList<AssignedExtraModel> &incoming);
void replaceChoices(ItemOptionsController &options, const QList<AssignedChoiceModel> &choices);
void replaceExtras(ItemOptionsController &options, const QList<AssignedExtraModel> &extras);

// The order offered for the current assignment: the stored order's entries
// still assigned, named as assigned now, then the groups assigned since, the
// choice groups before the extra categories.
QList<CustomizationSequenceModel> deriveCustomizationOrder(const QList<AssignedChoiceModel> &choices,
                                                           const QList<AssignedExtraModel> &extras,
                                                           const QList<CustomizationSequenceModel> &stored);
QList<CustomizationSequenceModel> customizationSequence(const ItemOptionsController &options);
// Keeps `order` as the stored order.
void applySequence(ItemOptionsController &options, const QList<CustomizationSequenceModel> &order);

// "choice_12", "extra_7": tells entries apart across lists.
QString sequenceKey(const CustomizationSequenceModel &entry);

}   // namespace manageitem
