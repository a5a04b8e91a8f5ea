#pragma once

#include "local_database_source/models/order_customer_model.h"
#include "local_database_source/models/order_deal_model.h"

#include <QDateTime>

namespace orders {

// A cart parked by the hold action. It has no map form.
struct HoldOrderModel {
    QList<OrderItemModel> itemList;
    OrderCustomerModel customerDetails;
    QString orderType;
    QDateTime holdTime;
    QString orderNotes;
    std::optional<QString> tableNo;
    std::optional<qint64> noOfPerson;
    std::optional<QList<OrderDealModel>> deals;

    // The order type id that a recalled order gets back.
    int orderTypeId() const;

    friend bool operator==(const HoldOrderModel &, const HoldOrderModel &) = default;
};

}   // namespace orders
