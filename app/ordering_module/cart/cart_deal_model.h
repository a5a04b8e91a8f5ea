#pragma once

#include "local_database_source/models/menu/menu_models.h"
#include "local_database_source/models/order_item_model.h"

#include <QList>
#include <QString>

// The item chosen for one group of a deal in the cart.
struct CartDealItemModel {
    int groupIndex = 0;   // from 0; the stored order deal item counts from 1
    int itemId = 0;
    QString itemName;
    QString sizeName;
    double basePrice = 0;
    QString sizeId;
    QList<orders::OrderCustomizationIdModel> customIds;
    QList<orders::OrderCustomDescModel> customDesc;
    QString preferenceNames;
    double extraPrice = 0;

    friend bool operator==(const CartDealItemModel &, const CartDealItemModel &) = default;
};

// One deal in the cart. Deals never merge: each add is a deal of its own.
struct CartDealModel {
    int dealId = 0;
    QString dealName;
    QString dealDesc;
    double dealPrice = 0;
    int quantity = 1;
    QList<menu::MenuDealTaxModel> taxList;
    QList<CartDealItemModel> items;
    int applyDiscount = 0;
    QString orderMethod;
    QString paymentMethod;
    int dealMinOrder = 1;

    double extraPrice() const;
    double withCustomizePrice() const { return dealPrice + extraPrice(); }
    double subTotal() const { return withCustomizePrice() * quantity; }
    // What the deal's taxes apply to: its own price, not the extras of its items.
    double taxableAmount() const { return dealPrice * quantity; }
    // The deal's taxes as an order deal carries them, each amount for the
    // whole line by the item tax rule; a missing type is added on top.
    QList<orders::OrderDealTaxModel> orderDealTaxes() const;

    CartDealModel copyWith(int newQuantity) const;

    friend bool operator==(const CartDealModel &, const CartDealModel &) = default;
};
