#pragma once

#include "local_database_source/models/order_deal_model.h"

#include <QDateTime>

namespace orders {

// One kitchen ticket: the items and deals sent to the kitchen in one go.
struct OrderKotModel {
    QString kotId;
    QString kotStatus = QStringLiteral("Cooking");
    QString orderNotes;
    QList<OrderItemModel> itemList;
    QList<OrderDealModel> deals;
    QString kotDateTime = currentTimeText();

    // The current local time as tickets show it ("dd MMM yyyy hh:mm a").
    static QString currentTimeText();

    // The list arguments of a copy never share a list with this ticket.
    OrderKotModel copyWith(std::optional<QString> kotId = std::nullopt, std::optional<QString> kotStatus = std::nullopt,
                           std::optional<QString> orderNotes = std::nullopt,
                           std::optional<QList<OrderItemModel>> itemList = std::nullopt,
                           std::optional<QList<OrderDealModel>> deals = std::nullopt) const;

    Json toMap() const;
    // Throws textform::MapFormError when "deals" is no list or an element
    // of "item_list" or "deals" is not a map.
    static OrderKotModel fromMap(const Json &map);

    friend bool operator==(const OrderKotModel &, const OrderKotModel &) = default;
};

}   // namespace orders
