#pragma once

#include "local_database_source/models/order_item_model.h"
#include "local_database_source/models/order_tax_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace print {
struct PrintLine;
}

// One display row of a line's customisation or preference, as the cart panel
// and the printed estimate show it.
struct DisplayExtra {
    QString label;
    QString value;
    std::optional<QString> price;

    friend bool operator==(const DisplayExtra &, const DisplayExtra &) = default;
};

// One cart line. Its JSON form uses the order line's keys plus
// "order_size_price", so the order line reads it with OrderItemModel::fromMap.
struct CartItemModel {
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
    double orderSizePrice = 0;
    QString itemNotes;
    qint64 itemStatus = 0;
    qint64 quantity = 0;
    qint64 cancelQuantity = 0;
    QString orderItemSubtypeId;
    QList<orders::OrderCustomizationIdModel> customIds;
    QList<orders::OrderCustomDescModel> customDesc;
    QString customizationDetails;
    QString preferenceNames;
    QString shopId;
    QList<orders::OrderItemTaxModel> itemTax;

    orders::Json toJson() const;
    // A missing or null key reads as empty, 0 or an empty list; throws
    // textform::MapFormError when a key holds a value of another kind or a
    // list element is not a map.
    static CartItemModel fromJson(const orders::Json &json);

    // Fields left out keep their value.
    struct Changes {
        std::optional<qint64> quantity, orderItemQty;
        std::optional<QString> weight;
        std::optional<double> subTotal, itemCartSubTotal;
        std::optional<QString> itemNotes;
    };
    CartItemModel copyWith(const Changes &changes) const;

    // One row per customisation description: commas dropped, the first
    // parenthesised part split off as the price.
    QList<DisplayExtra> getDisplayExtras() const;
    // One row per ","-separated preference piece; a piece without ":" is
    // labelled "Preference".
    QList<DisplayExtra> getDisplayPreferences() const;

    friend bool operator==(const CartItemModel &, const CartItemModel &) = default;
};

// The line as the printer takes it: name, size, quantity, prices, notes and the
// customisation and preference rows as the estimate shows them.
print::PrintLine toPrintLine(const CartItemModel &line);
