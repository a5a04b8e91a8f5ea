#include "ordering_module/cart/cart_item_model.h"

#include "core/utils/text_form.h"
#include "print_module/controller/print_line.h"

#include <QRegularExpression>

namespace {

// The order line carries every key but the size price; going through it keeps
// the two forms from drifting apart.
orders::OrderItemModel asOrderLine(const CartItemModel &c)
{
    orders::OrderItemModel o;
    o.orderItemCategory = c.orderItemCategory;
    o.itemCategoryId = c.itemCategoryId;
    o.orderItemPriceWeight = c.orderItemPriceWeight;
    o.itemShopId = c.itemShopId;
    o.orderItemPrice = c.orderItemPrice;
    o.orderItemCustPrice = c.orderItemCustPrice;
    o.subTotal = c.subTotal;
    o.itemCartSubTotal = c.itemCartSubTotal;
    o.unit = c.unit;
    o.weight = c.weight;
    o.orderItemQty = c.orderItemQty;
    o.orderItemId = c.orderItemId;
    o.orderItemName = c.orderItemName;
    o.orderSize = c.orderSize;
    o.itemNotes = c.itemNotes;
    o.itemStatus = c.itemStatus;
    o.quantity = c.quantity;
    o.cancelQuantity = c.cancelQuantity;
    o.orderItemSubtypeId = c.orderItemSubtypeId;
    o.customIds = c.customIds;
    o.customDesc = c.customDesc;
    o.customizationDetails = c.customizationDetails;
    o.preferenceNames = c.preferenceNames;
    o.shopId = c.shopId;
    o.itemTax = c.itemTax;
    return o;
}

// A count may arrive as any JSON number (2.0 included); the order line's
// text-form reader alone would turn 2.0 into 0.
qint64 count(const orders::Json &json, std::string_view key, qint64 read)
{
    const orders::Json &value = textform::at(json, key);
    return value.is_number_float() ? qint64(value.get<double>()) : read;
}

} // namespace

orders::Json CartItemModel::toJson() const
{
    const orders::Json line = asOrderLine(*this).toMap();
    // "order_size_price" sits after "order_size", as the cart line's form has it.
    orders::Json out = orders::Json::object();
    for (auto it = line.begin(); it != line.end(); ++it) {
        out[it.key()] = it.value();
        if (it.key() == "order_size")
            out["order_size_price"] = orderSizePrice;
    }
    return out;
}

CartItemModel CartItemModel::fromJson(const orders::Json &json)
{
    const orders::OrderItemModel o = orders::OrderItemModel::fromMap(json);
    CartItemModel c;
    c.orderItemCategory = o.orderItemCategory;
    c.itemCategoryId = count(json, "item_category_id", o.itemCategoryId);
    c.orderItemPriceWeight = o.orderItemPriceWeight;
    c.itemShopId = o.itemShopId;
    c.orderItemPrice = o.orderItemPrice;
    c.orderItemCustPrice = o.orderItemCustPrice;
    c.subTotal = o.subTotal;
    c.itemCartSubTotal = o.itemCartSubTotal;
    c.unit = o.unit;
    c.weight = o.weight;
    c.orderItemQty = count(json, "order_item_qty", o.orderItemQty);
    c.orderItemId = count(json, "order_itemid", o.orderItemId);
    c.orderItemName = o.orderItemName;
    c.orderSize = o.orderSize;
    c.orderSizePrice = textform::real(json, "order_size_price");
    c.itemNotes = o.itemNotes;
    c.itemStatus = count(json, "item_status", o.itemStatus);
    c.quantity = count(json, "quantity", o.quantity);
    c.cancelQuantity = count(json, "cancel_quantity", o.cancelQuantity);
    c.orderItemSubtypeId = o.orderItemSubtypeId;
    c.customIds = o.customIds;
    c.customDesc = o.customDesc;
    c.customizationDetails = o.customizationDetails;
    c.preferenceNames = o.preferenceNames;
    c.shopId = o.shopId;
    c.itemTax = o.itemTax;
    return c;
}

QList<DisplayExtra> CartItemModel::getDisplayExtras() const
{
    static const QRegularExpression pricePart(QStringLiteral("\\((.*?)\\)"));
    QList<DisplayExtra> rows;
    rows.reserve(customDesc.size());
    for (const orders::OrderCustomDescModel &desc : customDesc) {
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
    if (preferenceNames.isEmpty())
        return rows;
    for (const QString &piece : preferenceNames.split(QLatin1Char(','))) {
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
    printed.quantity = line.orderItemQty;
    printed.unitPrice = line.orderItemPrice;
    printed.total = line.subTotal;
    printed.notes = line.itemNotes;
    QList<DisplayExtra> rows = line.getDisplayExtras();
    rows.append(line.getDisplayPreferences());
    for (const DisplayExtra &row : rows)
        printed.extras.append({row.label, row.value, row.price});
    return printed;
}
