#pragma once

#include "local_database_source/models/order_item_model.h"

namespace orders {

// One item chosen for a group of an ordered deal.
struct OrderDealItemModel {
    qint64 dealId = 0;
    qint64 groupNo = 1;
    double itemCartSubTotal = 0;
    QString itemString;
    QString itemNotes;
    qint64 orderItemCategory = 0;
    double orderItemCustPrice = 0;
    double orderItemPrice = 0;
    qint64 orderItemQty = 1;
    QString orderItemSubtypeId;
    qint64 orderItemId = 0;
    QString orderItemName;
    QString orderSize;
    QString preferenceNames;
    double subTotal = 0;
    double totalDealIngredientPrice = 0;
    QList<OrderCustomizationIdModel> customIds;
    QList<OrderCustomDescModel> customDesc;
    double basePrice = 0;
    // Filled only while an online order is printed; never stored or mapped.
    QStringList onlineCombineLines;

    Json toMap() const;
    static OrderDealItemModel fromMap(const Json &map);

    friend bool operator==(const OrderDealItemModel &, const OrderDealItemModel &) = default;
};

// One deal line of an order.
struct OrderDealModel {
    qint64 applyDiscount = 0;
    QString dealItemString;
    QList<OrderDealTaxModel> dealTaxes;
    qint64 minDealQty = 1;
    QString orderDealDiscountAmount;
    QString orderDealDiscountPercent;
    double orderDealPrice = 0;
    qint64 orderDealQty = 1;
    QString orderDealDesc;
    qint64 orderDealId = 0;
    QString orderDealName;
    QString orderTotalDealPrice = QStringLiteral("0");
    QString totalTaxPrice = QStringLiteral("0.00");
    double withCustomizePrice = 0;
    double subTotal = 0;
    QList<OrderDealItemModel> items;
    QString kotNo;
    qint64 cancelQuantity = 0;

    OrderDealModel copyWith(std::optional<qint64> orderDealQty = std::nullopt,
                            std::optional<double> subTotal = std::nullopt,
                            std::optional<qint64> cancelQuantity = std::nullopt) const;

    Json toMap() const;
    // Throws textform::MapFormError for a list key that holds no list of maps.
    static OrderDealModel fromMap(const Json &map);

    friend bool operator==(const OrderDealModel &, const OrderDealModel &) = default;
};

}   // namespace orders
