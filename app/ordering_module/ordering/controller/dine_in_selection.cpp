/*
 * Holds the chosen table and guest count, signals when they are set, and tells whether a dine-in
 * order has its table.
 */
#include "ordering_module/ordering/controller/dine_in_selection.h"

#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

namespace ordering {

DineInSelection::DineInSelection(QObject *parent) : QObject(parent) {}

void DineInSelection::setSelectedTableNumber(const QString &tableNo)
{
    m_selectedTableNumber = tableNo;
    emit changed();
}

void DineInSelection::setSelectPersonDialogGuestCount(int count)
{
    if (count < 1)
        return;
    m_selectPersonDialogGuestCount = count;
    emit changed();
}

// An empty number stands for no table chosen; orders that are not dine in pass without one.
bool DineInSelection::checkTableSelection(bool isDineIn) const
{
    if (isDineIn && m_selectedTableNumber.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_please_select_a_table"));
        return false;
    }
    return true;
}

}   // namespace ordering
