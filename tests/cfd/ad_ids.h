#pragma once

// The ads of the customer display settings, told apart by their ids.

#include "local_database_source/models/shop/customer_display_settings_model.h"

#include <QList>
#include <QStringList>

namespace cfdtest {

// The ids of `ads`, in their order.
inline QStringList idsOf(const QList<shop::AdCreative> &ads)
{
    QStringList ids;
    for (const shop::AdCreative &a : ads)
        ids.append(a.id);
    return ids;
}

}   // namespace cfdtest
