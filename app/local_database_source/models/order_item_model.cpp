#include "local_database_source/models/order_item_model.h"

#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

#include <vector>

namespace orders {

using jsonutil::str;
using textform::integer;
using textform::real;
using textform::text;

Json OrderCustomizationIdModel::toMap() const
{
    Json m = Json::object();
    m["custom_cat_id"] = str(customCatId);
    m["item_cust_category"] = str(itemCustCategory);
    m["custom_item_id"] = str(customItemId);
    m["item_cust_values"] = str(itemCustValues);
    return m;
}

OrderCustomizationIdModel OrderCustomizationIdModel::fromMap(const Json &map)
{
    return OrderCustomizationIdModel{text(map, "custom_cat_id"), text(map, "item_cust_category"),
                                     text(map, "custom_item_id"), text(map, "item_cust_values")};
}

Json OrderCustomDescModel::toMap() const
{
    Json m = Json::object();
    m["item_cust_category"] = str(itemCustCategory);
    m["item_cust_values"] = str(itemCustValues);
    return m;
}

OrderCustomDescModel OrderCustomDescModel::fromMap(const Json &map)
{
    return OrderCustomDescModel{text(map, "item_cust_category"), text(map, "item_cust_values")};
}

OrderItemModel OrderItemModel::copyWith(std::optional<qint64> newQuantity, std::optional<qint64> newOrderItemQty,
                                        std::optional<double> newSubTotal,
                                        std::optional<double> newItemCartSubTotal,
                                        std::optional<qint64> newCancelQuantity) const
{
    OrderItemModel copy = *this;
    copy.quantity = newQuantity.value_or(quantity);
    copy.orderItemQty = newOrderItemQty.value_or(orderItemQty);
    copy.subTotal = newSubTotal.value_or(subTotal);
    copy.itemCartSubTotal = newItemCartSubTotal.value_or(itemCartSubTotal);
    copy.cancelQuantity = newCancelQuantity.value_or(cancelQuantity);
    copy.onlineCombineLines.clear();
    return copy;
}

namespace {

QString mergeKey(const OrderItemModel &line)
{
    // 17 significant digits give one text per distinct double.
    return line.orderItemName + QLatin1Char('_') + QString::number(line.orderItemPrice, 'g', 17) + QLatin1Char('_')
        + line.orderSize + QLatin1Char('_') + line.customizationDetails + QLatin1Char('_') + line.preferenceNames;
}

// The sum of two weight texts; the first one when either is no number.
QString addWeights(const QString &first, const QString &second)
{
    bool okFirst = false;
    bool okSecond = false;
    const double a = first.trimmed().toDouble(&okFirst);
    const double b = second.trimmed().toDouble(&okSecond);
    if (!okFirst || !okSecond)
        return first;
    return QString::number(a + b, 'g', 15);
}

} // namespace

QList<OrderItemModel> OrderItemModel::aggregate(const QList<OrderItemModel> &lines, bool keepSeparate)
{
    if (keepSeparate)
        return lines;
    QList<OrderItemModel> result;
    std::vector<QString> keys;
    for (const OrderItemModel &line : lines) {
        const QString key = mergeKey(line);
        qsizetype at = -1;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                at = qsizetype(i);
                break;
            }
        }
        if (at < 0) {
            keys.push_back(key);
            result.append(line);
            continue;
        }
        const OrderItemModel &merged = result[at];
        OrderItemModel sum = merged.copyWith(merged.quantity + line.quantity, merged.orderItemQty + line.orderItemQty,
                                             merged.subTotal + line.subTotal,
                                             merged.itemCartSubTotal + line.itemCartSubTotal);
        sum.weight = addWeights(merged.weight, line.weight);
        result[at] = sum;
    }
    return result;
}

QStringList OrderItemModel::formattedPreferences() const
{
    QStringList out;
    if (preferenceNames.isEmpty())
        return out;
    for (const QString &piece : preferenceNames.split(QLatin1Char(','))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        const QString group = parts.value(0).trimmed();
        const QString option = parts.size() > 1 ? parts.at(1).trimmed() : QString();
        out.append(group + QLatin1String(": ") + option);
    }
    return out;
}

QStringList OrderItemModel::formattedCustomizations() const
{
    QStringList out;
    for (const OrderCustomDescModel &desc : customDesc)
        out.append(desc.itemCustCategory + QLatin1String(": ") + desc.itemCustValues);
    return out;
}

Json OrderItemModel::toMap() const
{
    Json m = Json::object();
    m["order_itemCategory"] = str(orderItemCategory);
    m["item_category_id"] = itemCategoryId;
    m["order_item_price_weight"] = orderItemPriceWeight;
    m["item_shop_id"] = str(itemShopId);
    m["order_item_price"] = orderItemPrice;
    m["order_item_cust_price"] = orderItemCustPrice;
    m["subTotal"] = subTotal;
    m["itemCartSubTotal"] = itemCartSubTotal;
    m["unit"] = str(unit);
    m["weight"] = str(weight);
    m["order_item_qty"] = orderItemQty;
    m["order_itemid"] = orderItemId;
    m["order_itemname"] = str(orderItemName);
    m["order_size"] = str(orderSize);
    m["item_notes"] = str(itemNotes);
    m["item_status"] = itemStatus;
    m["quantity"] = quantity;
    m["cancel_quantity"] = cancelQuantity;
    m["order_item_subtype_id"] = str(orderItemSubtypeId);
    m["custom_ids"] = textform::listToJson(customIds);
    m["custom_desc"] = textform::listToJson(customDesc);
    m["customization_details"] = str(customizationDetails);
    m["preference_names"] = str(preferenceNames);
    m["shop_id"] = str(shopId);
    m["item_tax"] = textform::listToJson(itemTax);
    return m;
}

OrderItemModel OrderItemModel::fromMap(const Json &map)
{
    OrderItemModel r;
    r.orderItemCategory = text(map, "order_itemCategory");
    r.itemCategoryId = integer(map, "item_category_id");
    r.orderItemPriceWeight = real(map, "order_item_price_weight");
    r.itemShopId = text(map, "item_shop_id");
    r.orderItemPrice = real(map, "order_item_price");
    r.orderItemCustPrice = real(map, "order_item_cust_price");
    r.subTotal = real(map, "subTotal");
    r.itemCartSubTotal = real(map, "itemCartSubTotal");
    r.unit = text(map, "unit");
    r.weight = text(map, "weight");
    r.orderItemQty = integer(map, "order_item_qty");
    r.orderItemId = integer(map, "order_itemid");
    r.orderItemName = text(map, "order_itemname");
    r.orderSize = text(map, "order_size");
    r.itemNotes = text(map, "item_notes");
    r.itemStatus = integer(map, "item_status");
    r.quantity = integer(map, "quantity");
    r.cancelQuantity = integer(map, "cancel_quantity");
    r.orderItemSubtypeId = text(map, "order_item_subtype_id");
    r.customIds = textform::list<OrderCustomizationIdModel>(map, "custom_ids", OrderCustomizationIdModel::fromMap);
    r.customDesc = textform::list<OrderCustomDescModel>(map, "custom_desc", OrderCustomDescModel::fromMap);
    r.customizationDetails = text(map, "customization_details");
    r.preferenceNames = text(map, "preference_names");
    r.shopId = text(map, "shop_id");
    r.itemTax = textform::list<OrderItemTaxModel>(map, "item_tax", OrderItemTaxModel::fromMap);
    return r;
}

OrderCustomizationIdModelAdapter::OrderCustomizationIdModelAdapter()
    : RecordAdapter(localdb::TypeIds::OrderCustomizationIdModel)
{
}

OrderCustomizationIdModel OrderCustomizationIdModelAdapter::read(localdb::FieldReader &in) const
{
    return OrderCustomizationIdModel{in.text(0), in.text(1), in.text(2), in.text(3)};
}

void OrderCustomizationIdModelAdapter::write(localdb::FieldWriter &out, const OrderCustomizationIdModel &r) const
{
    out.put(0, r.customCatId);
    out.put(1, r.itemCustCategory);
    out.put(2, r.customItemId);
    out.put(3, r.itemCustValues);
}

OrderCustomDescModelAdapter::OrderCustomDescModelAdapter() : RecordAdapter(localdb::TypeIds::OrderCustomDescModel) {}

OrderCustomDescModel OrderCustomDescModelAdapter::read(localdb::FieldReader &in) const
{
    return OrderCustomDescModel{in.text(0), in.text(1)};
}

void OrderCustomDescModelAdapter::write(localdb::FieldWriter &out, const OrderCustomDescModel &r) const
{
    out.put(0, r.itemCustCategory);
    out.put(1, r.itemCustValues);
}

OrderItemModelAdapter::OrderItemModelAdapter() : RecordAdapter(localdb::TypeIds::OrderItemModel) {}

OrderItemModel OrderItemModelAdapter::read(localdb::FieldReader &in) const
{
    OrderItemModel r;
    r.orderItemCategory = in.text(0);
    r.itemCategoryId = in.get<qint64>(1, 0);
    r.orderItemPriceWeight = in.get(2, 0.0);
    r.itemShopId = in.text(3);
    r.orderItemPrice = in.get(4, 0.0);
    r.orderItemCustPrice = in.get(5, 0.0);
    r.subTotal = in.get(6, 0.0);
    r.itemCartSubTotal = in.get(7, 0.0);
    r.unit = in.text(8);
    r.weight = in.text(9);
    r.orderItemQty = in.get<qint64>(10, 0);
    r.orderItemId = in.get<qint64>(11, 0);
    r.orderItemName = in.text(12);
    r.orderSize = in.text(13);
    r.itemNotes = in.text(14);
    r.itemStatus = in.get<qint64>(15, 0);
    r.quantity = in.get<qint64>(16, 0);
    r.cancelQuantity = in.get<qint64>(17, 0);
    r.orderItemSubtypeId = in.text(18);
    r.customIds = in.list<OrderCustomizationIdModel>(19);
    r.customDesc = in.list<OrderCustomDescModel>(20);
    r.customizationDetails = in.text(21);
    r.preferenceNames = in.text(22);
    r.shopId = in.text(23);
    r.itemTax = in.list<OrderItemTaxModel>(24);
    return r;
}

void OrderItemModelAdapter::write(localdb::FieldWriter &out, const OrderItemModel &r) const
{
    out.put(0, r.orderItemCategory);
    out.put(1, r.itemCategoryId);
    out.put(2, r.orderItemPriceWeight);
    out.put(3, r.itemShopId);
    out.put(4, r.orderItemPrice);
    out.put(5, r.orderItemCustPrice);
    out.put(6, r.subTotal);
    out.put(7, r.itemCartSubTotal);
    out.put(8, r.unit);
    out.put(9, r.weight);
    out.put(10, r.orderItemQty);
    out.put(11, r.orderItemId);
    out.put(12, r.orderItemName);
    out.put(13, r.orderSize);
    out.put(14, r.itemNotes);
    out.put(15, r.itemStatus);
    out.put(16, r.quantity);
    out.put(17, r.cancelQuantity);
    out.put(18, r.orderItemSubtypeId);
    out.put(19, r.customIds);
    out.put(20, r.customDesc);
    out.put(21, r.customizationDetails);
    out.put(22, r.preferenceNames);
    out.put(23, r.shopId);
    out.put(24, r.itemTax);
}

} // namespace orders
