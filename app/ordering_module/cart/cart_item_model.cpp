/*
 * Converts a cart line to and from JSON, copies it with changes, and prepares it for display and
 * printing. Writing goes through the order line's own map, so both share their keys, while reading
 * takes each key by name. The display rows are parsed from the stored customisation and preference
 * texts, and toPrintLine() reuses them so that the printout matches the cart panel.
 */
#include "ordering_module/cart/cart_item_model.h"

#include "core/utils/text_form.h"
#include "print_module/controller/print_line.h"

#include <QRegularExpression>

namespace {

// Any JSON number is taken where a count belongs (2.0 included).
qint64 count(const orders::Json &json, const char *key)
{
    // The cast drops a fraction, so 2.7 counts as 2.
    return qint64(textform::strictNumberAt(json, key));
}

template<typename T, typename FromMap>
QList<T> listAt(const orders::Json &json, const char *key, FromMap fromMap)
{
    return textform::list<T>(json, key, fromMap);
}

}   // namespace

orders::Json CartItemModel::toJson() const
{
    const orders::Json line = orders::OrderItemModel::fromCartItem(*this).toMap();
    // "order_size_price" sits after "order_size", as the cart line's form has it.
    orders::Json out = orders::Json::object();
    // The price is added on meeting "order_size", so it would be lost if the order line's map
    // stopped writing that key.
    for (auto it = line.begin(); it != line.end(); ++it) {
        out[it.key()] = it.value();
        if (it.key() == "order_size")
            out["order_size_price"] = orderSizePrice;
    }
    return out;
}

CartItemModel CartItemModel::fromJson(const orders::Json &json)
{
    using textform::strictNumberAt;
    using textform::strictTextAt;
    if (!json.is_object())
        throw textform::MapFormError("a cart line is not a map");
    CartItemModel c;
    // The key spellings are uneven ("order_itemCategory", "order_itemid", "subTotal") and must
    // match what toJson() writes. A mistyped key would not throw: it reads as missing and quietly
    // leaves the field empty or 0.
    c.orderItemCategory = strictTextAt(json, "order_itemCategory");
    c.itemCategoryId = count(json, "item_category_id");
    c.orderItemPriceWeight = strictNumberAt(json, "order_item_price_weight");
    c.itemShopId = strictTextAt(json, "item_shop_id");
    c.orderItemPrice = strictNumberAt(json, "order_item_price");
    c.orderItemCustPrice = strictNumberAt(json, "order_item_cust_price");
    c.subTotal = strictNumberAt(json, "subTotal");
    c.itemCartSubTotal = strictNumberAt(json, "itemCartSubTotal");
    c.unit = strictTextAt(json, "unit");
    c.weight = strictTextAt(json, "weight");
    c.orderItemQty = count(json, "order_item_qty");
    c.orderItemId = count(json, "order_itemid");
    c.orderItemName = strictTextAt(json, "order_itemname");
    c.orderSize = strictTextAt(json, "order_size");
    c.orderSizePrice = strictNumberAt(json, "order_size_price");
    c.itemNotes = strictTextAt(json, "item_notes");
    c.itemStatus = count(json, "item_status");
    c.quantity = count(json, "quantity");
    c.cancelQuantity = count(json, "cancel_quantity");
    c.orderItemSubtypeId = strictTextAt(json, "order_item_subtype_id");
    c.customIds =
        listAt<orders::OrderCustomizationIdModel>(json, "custom_ids", orders::OrderCustomizationIdModel::fromMap);
    c.customDesc = listAt<orders::OrderCustomDescModel>(json, "custom_desc", orders::OrderCustomDescModel::fromMap);
    c.customizationDetails = strictTextAt(json, "customization_details");
    c.preferenceNames = strictTextAt(json, "preference_names");
    c.shopId = strictTextAt(json, "shop_id");
    c.itemTax = listAt<orders::OrderItemTaxModel>(json, "item_tax", orders::OrderItemTaxModel::fromMap);
    return c;
}

CartItemModel CartItemModel::copyWith(const Changes &changes) const
{
    // Nothing is recalculated: a caller that changes a quantity must pass the matching subTotal
    // and itemCartSubTotal as well.
    CartItemModel copy = *this;
    if (changes.quantity)
        copy.quantity = *changes.quantity;
    if (changes.orderItemQty)
        copy.orderItemQty = *changes.orderItemQty;
    if (changes.weight)
        copy.weight = *changes.weight;
    if (changes.subTotal)
        copy.subTotal = *changes.subTotal;
    if (changes.itemCartSubTotal)
        copy.itemCartSubTotal = *changes.itemCartSubTotal;
    if (changes.itemNotes)
        copy.itemNotes = *changes.itemNotes;
    return copy;
}

QList<DisplayExtra> CartItemModel::getDisplayExtras() const
{
    static const QRegularExpression pricePart(QStringLiteral("\\((.*?)\\)"));
    QList<DisplayExtra> rows;
    rows.reserve(customDesc.size());
    for (const orders::OrderCustomDescModel &desc : customDesc) {
        // Commas go first, then the brackets are looked for: "Extra cheese, (+1.50)" becomes
        // "Extra cheese (+1.50)", giving the value "Extra cheese" and the price "(+1.50)". The
        // price keeps its brackets because captured(0) is the whole match.
        const QString values = QString(desc.itemCustValues).remove(QLatin1Char(',')).trimmed();
        DisplayExtra row;
        row.label = desc.itemCustCategory;
        const QRegularExpressionMatch match = pricePart.match(values);
        if (match.hasMatch()) {
            row.price = match.captured(0);
            row.value = values.left(match.capturedStart(0)).trimmed();
        } else {
            row.value = values;
        }
        rows.append(row);
    }
    return rows;
}

QList<DisplayExtra> CartItemModel::getDisplayPreferences() const
{
    QList<DisplayExtra> rows;
    // Splitting an empty string still yields one empty piece, which would show up as a blank
    // "Preference" row.
    if (preferenceNames.isEmpty())
        return rows;
    for (const QString &piece : preferenceNames.split(QLatin1Char(','))) {
        // Only the first colon separates label from value; later ones are joined back. "Ready:
        // 12:30, No onions" gives "Ready" with "12:30", then "Preference" with "No onions".
        const QStringList parts = piece.split(QLatin1Char(':'));
        if (parts.size() < 2)
            rows.append({QStringLiteral("Preference"), piece.trimmed(), std::nullopt});
        else
            rows.append({parts.first().trimmed(), parts.mid(1).join(QLatin1Char(':')).trimmed(), std::nullopt});
    }
    return rows;
}

print::PrintLine toPrintLine(const CartItemModel &line)
{
    print::PrintLine printed;
    printed.name = line.orderItemName;
    printed.size = line.orderSize;
    // The printed count is orderItemQty and the total is subTotal. The line's quantity and
    // itemCartSubTotal are not read here, so changing those alone leaves the printout as it was.
    printed.quantity = line.orderItemQty;
    printed.unitPrice = line.orderItemPrice;
    printed.total = line.subTotal;
    printed.notes = line.itemNotes;
    printed.weight = line.weight;
    printed.unit = line.unit;
    for (const DisplayExtra &row : line.getDisplayPreferences())
        printed.preferences.append({row.label, row.value, row.price});
    for (const DisplayExtra &row : line.getDisplayExtras())
        printed.extras.append({row.label, row.value, row.price});
    return printed;
}
