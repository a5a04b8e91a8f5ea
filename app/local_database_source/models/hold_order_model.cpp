/*
 * Turns a parked cart's order type text back into its numeric id.
 */
#include "local_database_source/models/hold_order_model.h"

namespace orders {

int HoldOrderModel::orderTypeId() const
{
    if (orderType == QLatin1String("Dine In"))
        return 2;
    if (orderType == QLatin1String("Home Delivery"))
        return 5;
    // Other texts give 1, "dine in" included, since the comparisons are case-sensitive.
    return 1;
}

}   // namespace orders
