#pragma once

#include "local_database_source/models/order_tax_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orders {

// One customisation group chosen for an item, with the ids of its options.
struct OrderCustomizationIdModel {
    QString customCatId;
    QString itemCustCategory;
    QString customItemId;
    QString itemCustValues;

    Json toMap() const;
    static OrderCustomizationIdModel fromMap(const Json &map);

    friend bool operator==(const OrderCustomizationIdModel &, const OrderCustomizationIdModel &) = default;
};

// One chosen customisation option as readable text.
struct OrderCustomDescModel {
    QString itemCustCategory;
    QString itemCustValues;

    Json toMap() const;
    static OrderCustomDescModel fromMap(const Json &map);

    friend bool operator==(const OrderCustomDescModel &, const OrderCustomDescModel &) = default;
};

// One ordered item line.
struct OrderItemModel {
    QString orderItemCategory;
    qint64 itemCategoryId = 0;
    double orderItemPriceWeight = 0;
    QString itemShopId;
    double orderItemPrice = 0;
    double orderItemCustPrice = 0;
    double subTotal = 0;
    double itemCartSubTotal = 0;
    QString unit;
    QString weight;
    qint64 orderItemQty = 0;
    qint64 orderItemId = 0;
    QString orderItemName;
    QString orderSize;
    QString itemNotes;
    qint64 itemStatus = 0;
    qint64 quantity = 0;
    qint64 cancelQuantity = 0;
    QString orderItemSubtypeId;
    QList<OrderCustomizationIdModel> customIds;
    QList<OrderCustomDescModel> customDesc;
    QString customizationDetails;
    QString preferenceNames;
    QString shopId;
    QList<OrderItemTaxModel> itemTax;
    // Filled only while an online order is printed; never stored or mapped.
    QStringList onlineCombineLines;

    OrderItemModel copyWith(std::optional<qint64> quantity = std::nullopt,
                            std::optional<qint64> orderItemQty = std::nullopt,
                            std::optional<double> subTotal = std::nullopt,
                            std::optional<double> itemCartSubTotal = std::nullopt,
                            std::optional<qint64> cancelQuantity = std::nullopt) const;

    // The fields a cart line and a stored line share, copied from one to
    // the other; the cart line's size price has no place here.
    template<typename From, typename To>
    static void copySharedLineFields(const From &from, To &to)
    {
        to.orderItemCategory = from.orderItemCategory;
        to.itemCategoryId = from.itemCategoryId;
        to.orderItemPriceWeight = from.orderItemPriceWeight;
        to.itemShopId = from.itemShopId;
        to.orderItemPrice = from.orderItemPrice;
        to.orderItemCustPrice = from.orderItemCustPrice;
        to.subTotal = from.subTotal;
        to.itemCartSubTotal = from.itemCartSubTotal;
        to.unit = from.unit;
        to.weight = from.weight;
        to.orderItemQty = from.orderItemQty;
        to.orderItemId = from.orderItemId;
        to.orderItemName = from.orderItemName;
        to.orderSize = from.orderSize;
        to.itemNotes = from.itemNotes;
        to.itemStatus = from.itemStatus;
        to.quantity = from.quantity;
        to.cancelQuantity = from.cancelQuantity;
        to.orderItemSubtypeId = from.orderItemSubtypeId;
        to.customIds = from.customIds;
        to.customDesc = from.customDesc;
        to.customizationDetails = from.customizationDetails;
        to.preferenceNames = from.preferenceNames;
        to.shopId = from.shopId;
        to.itemTax = from.itemTax;
    }

    // The stored line made from a cart line, field by field. Never fails.
    template<typename CartLine>
    static OrderItemModel fromCartItem(const CartLine &c)
    {
        OrderItemModel o;
        copySharedLineFields(c, o);
        return o;
    }

    // One line per item name, price, size, customisations and preferences,
    // in the order first met, with quantities, totals and weights added up;
    // with `keepSeparate` the lines are returned as they are.
    static QList<OrderItemModel> aggregate(const QList<OrderItemModel> &lines, bool keepSeparate);

    QStringList formattedPreferences() const;
    QStringList formattedCustomizations() const;

    Json toMap() const;
    // Throws textform::MapFormError for a list key that holds no list of maps.
    static OrderItemModel fromMap(const Json &map);

    friend bool operator==(const OrderItemModel &, const OrderItemModel &) = default;
};

}   // namespace orders
