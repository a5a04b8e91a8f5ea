#include "local_database_source/models/order_deal_model.h"

#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

namespace orders {

using jsonutil::str;
using textform::integer;
using textform::real;
using textform::text;

Json OrderDealItemModel::toMap() const
{
    Json m = Json::object();
    m["deal_id"] = dealId;
    m["group_no"] = groupNo;
    m["itemCartSubTotal"] = itemCartSubTotal;
    m["itemString"] = str(itemString);
    m["item_notes"] = str(itemNotes);
    m["order_itemCategory"] = orderItemCategory;
    m["ordere_item_cust_price"] = orderItemCustPrice;
    m["order_itm_price"] = orderItemPrice;
    m["order_item_qty"] = orderItemQty;
    m["order_item_subtype_id"] = str(orderItemSubtypeId);
    m["order_itemid"] = orderItemId;
    m["order_itemname"] = str(orderItemName);
    m["order_size"] = str(orderSize);
    m["preference_names"] = str(preferenceNames);
    m["subTotal"] = subTotal;
    m["totalDealIngredientPrice"] = totalDealIngredientPrice;
    m["custom_ids"] = textform::listToJson(customIds);
    m["custom_desc"] = textform::listToJson(customDesc);
    m["baseprice"] = basePrice;
    return m;
}

OrderDealItemModel OrderDealItemModel::fromMap(const Json &map)
{
    OrderDealItemModel r;
    r.dealId = integer(map, "deal_id");
    r.groupNo = integer(map, "group_no", 1);
    r.itemCartSubTotal = real(map, "itemCartSubTotal");
    r.itemString = text(map, "itemString");
    r.itemNotes = text(map, "item_notes");
    r.orderItemCategory = integer(map, "order_itemCategory");
    r.orderItemCustPrice = real(map, "ordere_item_cust_price");
    r.orderItemPrice = real(map, "order_itm_price");
    r.orderItemQty = integer(map, "order_item_qty", 1);
    r.orderItemSubtypeId = text(map, "order_item_subtype_id");
    r.orderItemId = integer(map, "order_itemid");
    r.orderItemName = text(map, "order_itemname");
    r.orderSize = text(map, "order_size");
    r.preferenceNames = text(map, "preference_names");
    r.subTotal = real(map, "subTotal");
    r.totalDealIngredientPrice = real(map, "totalDealIngredientPrice");
    r.customIds = textform::list<OrderCustomizationIdModel>(map, "custom_ids", OrderCustomizationIdModel::fromMap);
    r.customDesc = textform::list<OrderCustomDescModel>(map, "custom_desc", OrderCustomDescModel::fromMap);
    r.basePrice = real(map, "baseprice");
    return r;
}

OrderDealModel OrderDealModel::copyWith(std::optional<qint64> newQty, std::optional<double> newSubTotal,
                                        std::optional<qint64> newCancelQuantity) const
{
    OrderDealModel copy = *this;
    copy.orderDealQty = newQty.value_or(orderDealQty);
    copy.subTotal = newSubTotal.value_or(subTotal);
    copy.cancelQuantity = newCancelQuantity.value_or(cancelQuantity);
    return copy;
}

Json OrderDealModel::toMap() const
{
    Json m = Json::object();
    m["applyDiscount"] = applyDiscount;
    m["deal_item_string"] = str(dealItemString);
    m["deal_taxes"] = textform::listToJson(dealTaxes);
    m["min_deal_qty"] = minDealQty;
    m["order_deal_discount_amount"] = str(orderDealDiscountAmount);
    m["order_deal_discount_percent"] = str(orderDealDiscountPercent);
    m["order_deal_price"] = orderDealPrice;
    m["order_deal_qty"] = orderDealQty;
    m["order_dealdesc"] = str(orderDealDesc);
    m["order_dealid"] = orderDealId;
    m["order_dealname"] = str(orderDealName);
    m["order_total_deal_price"] = str(orderTotalDealPrice);
    m["total_tax_price"] = str(totalTaxPrice);
    m["with_customize_price"] = withCustomizePrice;
    m["subTotal"] = subTotal;
    m["items"] = textform::listToJson(items);
    m["kot_no"] = str(kotNo);
    m["cancel_quantity"] = cancelQuantity;
    return m;
}

OrderDealModel OrderDealModel::fromMap(const Json &map)
{
    OrderDealModel r;
    r.applyDiscount = integer(map, "applyDiscount");
    r.dealItemString = text(map, "deal_item_string");
    r.dealTaxes = textform::list<OrderDealTaxModel>(map, "deal_taxes", OrderDealTaxModel::fromMap);
    r.minDealQty = integer(map, "min_deal_qty", 1);
    r.orderDealDiscountAmount = text(map, "order_deal_discount_amount");
    r.orderDealDiscountPercent = text(map, "order_deal_discount_percent");
    r.orderDealPrice = real(map, "order_deal_price");
    r.orderDealQty = integer(map, "order_deal_qty", 1);
    r.orderDealDesc = text(map, "order_dealdesc");
    r.orderDealId = integer(map, "order_dealid");
    r.orderDealName = text(map, "order_dealname");
    r.orderTotalDealPrice = text(map, "order_total_deal_price", QStringLiteral("0"));
    r.totalTaxPrice = text(map, "total_tax_price", QStringLiteral("0.00"));
    r.withCustomizePrice = real(map, "with_customize_price");
    r.subTotal = real(map, "subTotal");
    r.items = textform::list<OrderDealItemModel>(map, "items", OrderDealItemModel::fromMap);
    r.kotNo = text(map, "kot_no");
    r.cancelQuantity = integer(map, "cancel_quantity");
    return r;
}

OrderDealItemModelAdapter::OrderDealItemModelAdapter() : RecordAdapter(localdb::TypeIds::OrderDealItemModel) {}

OrderDealItemModel OrderDealItemModelAdapter::read(localdb::FieldReader &in) const
{
    OrderDealItemModel r;
    r.dealId = in.get<qint64>(0, 0);
    r.groupNo = in.get<qint64>(1, 1);
    r.itemCartSubTotal = in.get(2, 0.0);
    r.itemString = in.text(3);
    r.itemNotes = in.text(4);
    r.orderItemCategory = in.get<qint64>(5, 0);
    r.orderItemCustPrice = in.get(6, 0.0);
    r.orderItemPrice = in.get(7, 0.0);
    r.orderItemQty = in.get<qint64>(8, 1);
    r.orderItemSubtypeId = in.text(9);
    r.orderItemId = in.get<qint64>(10, 0);
    r.orderItemName = in.text(11);
    r.orderSize = in.text(12);
    r.preferenceNames = in.text(13);
    r.subTotal = in.get(14, 0.0);
    r.totalDealIngredientPrice = in.get(15, 0.0);
    r.customIds = in.list<OrderCustomizationIdModel>(16);
    r.customDesc = in.list<OrderCustomDescModel>(17);
    r.basePrice = in.get(18, 0.0);
    return r;
}

void OrderDealItemModelAdapter::write(localdb::FieldWriter &out, const OrderDealItemModel &r) const
{
    out.put(0, r.dealId);
    out.put(1, r.groupNo);
    out.put(2, r.itemCartSubTotal);
    out.put(3, r.itemString);
    out.put(4, r.itemNotes);
    out.put(5, r.orderItemCategory);
    out.put(6, r.orderItemCustPrice);
    out.put(7, r.orderItemPrice);
    out.put(8, r.orderItemQty);
    out.put(9, r.orderItemSubtypeId);
    out.put(10, r.orderItemId);
    out.put(11, r.orderItemName);
    out.put(12, r.orderSize);
    out.put(13, r.preferenceNames);
    out.put(14, r.subTotal);
    out.put(15, r.totalDealIngredientPrice);
    out.put(16, r.customIds);
    out.put(17, r.customDesc);
    out.put(18, r.basePrice);
}

OrderDealModelAdapter::OrderDealModelAdapter() : RecordAdapter(localdb::TypeIds::OrderDealModel) {}

OrderDealModel OrderDealModelAdapter::read(localdb::FieldReader &in) const
{
    OrderDealModel r;
    r.applyDiscount = in.get<qint64>(0, 0);
    r.dealItemString = in.text(1);
    r.dealTaxes = in.list<OrderDealTaxModel>(2);
    r.minDealQty = in.get<qint64>(3, 1);
    r.orderDealDiscountAmount = in.text(4);
    r.orderDealDiscountPercent = in.text(5);
    r.orderDealPrice = in.get(6, 0.0);
    r.orderDealQty = in.get<qint64>(7, 1);
    r.orderDealDesc = in.text(8);
    r.orderDealId = in.get<qint64>(9, 0);
    r.orderDealName = in.text(10);
    r.orderTotalDealPrice = in.get(11, "0");
    r.totalTaxPrice = in.get(12, "0.00");
    r.withCustomizePrice = in.get(13, 0.0);
    r.subTotal = in.get(14, 0.0);
    r.items = in.list<OrderDealItemModel>(15);
    r.kotNo = in.text(16);
    r.cancelQuantity = in.get<qint64>(17, 0);
    return r;
}

void OrderDealModelAdapter::write(localdb::FieldWriter &out, const OrderDealModel &r) const
{
    out.put(0, r.applyDiscount);
    out.put(1, r.dealItemString);
    out.put(2, r.dealTaxes);
    out.put(3, r.minDealQty);
    out.put(4, r.orderDealDiscountAmount);
    out.put(5, r.orderDealDiscountPercent);
    out.put(6, r.orderDealPrice);
    out.put(7, r.orderDealQty);
    out.put(8, r.orderDealDesc);
    out.put(9, r.orderDealId);
    out.put(10, r.orderDealName);
    out.put(11, r.orderTotalDealPrice);
    out.put(12, r.totalTaxPrice);
    out.put(13, r.withCustomizePrice);
    out.put(14, r.subTotal);
    out.put(15, r.items);
    out.put(16, r.kotNo);
    out.put(17, r.cancelQuantity);
}

} // namespace orders
