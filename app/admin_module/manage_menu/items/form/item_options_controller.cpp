/*
 * Holds an item's assigned choices, extras and variants with their order. seed replaces all four
 * lists before it emits changed once; replaceVariants swaps the variants alone and leaves the
 * order untouched. Both emit even when nothing differs.
 */
#include "admin_module/manage_menu/items/form/item_options_controller.h"

namespace manageitem {

void ItemOptionsController::seed(const QList<AssignedChoiceModel> &choices, const QList<AssignedExtraModel> &extras,
                                 const QList<AssignedVariantModel> &variants,
                                 const QList<CustomizationSequenceModel> &order)
{
    m_choices = choices;
    m_extras = extras;
    m_variants = variants;
    m_order = order;
    emit changed();
}

void ItemOptionsController::replaceVariants(const QList<AssignedVariantModel> &variants)
{
    m_variants = variants;
    emit changed();
}

}   // namespace manageitem
