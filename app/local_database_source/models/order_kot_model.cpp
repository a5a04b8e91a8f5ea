#include "local_database_source/models/order_kot_model.h"

#include "core/local_db/record_type_ids.h"
#include "core/utils/date_text.h"
#include "core/utils/text_form.h"

namespace orders {

QString OrderKotModel::currentTimeText()
{
    return DateText::format(QDateTime::currentDateTime(), QStringLiteral("dd MMM yyyy hh:mm a"));
}

OrderKotModel OrderKotModel::copyWith(std::optional<QString> newKotId, std::optional<QString> newStatus,
                                      std::optional<QString> newNotes, std::optional<QList<OrderItemModel>> newItems,
                                      std::optional<QList<OrderDealModel>> newDeals) const
{
    OrderKotModel copy;
    copy.kotId = newKotId.value_or(kotId);
    copy.kotStatus = newStatus.value_or(kotStatus);
    copy.orderNotes = newNotes.value_or(orderNotes);
    // QList shares its data implicitly; detach so no list is shared.
    copy.itemList = newItems.value_or(itemList);
    copy.itemList.detach();
    copy.deals = newDeals.value_or(deals);
    copy.deals.detach();
    copy.kotDateTime = kotDateTime;
    return copy;
}

Json OrderKotModel::toMap() const
{
    Json m = Json::object();
    m["kot_id"] = jsonutil::str(kotId);
    m["status"] = jsonutil::str(kotStatus);
    m["order_notes"] = jsonutil::str(orderNotes);
    m["item_list"] = textform::listToJson(itemList);
    m["deals"] = textform::listToJson(deals);
    m["kot_date_time"] = jsonutil::str(kotDateTime);
    return m;
}

OrderKotModel OrderKotModel::fromMap(const Json &map)
{
    OrderKotModel r;
    // Only a list holds items; any other value (a text included) gives none.
    if (textform::at(map, "item_list").is_array())
        r.itemList = textform::list<OrderItemModel>(map, "item_list", OrderItemModel::fromMap);
    r.kotId = textform::text(map, "kot_id");
    r.kotStatus = textform::text(map, "status", QStringLiteral("Cooking"));
    r.orderNotes = textform::text(map, "order_notes");
    r.deals = textform::list<OrderDealModel>(map, "deals", OrderDealModel::fromMap);
    if (const std::optional<QString> time = textform::textOf(textform::at(map, "kot_date_time")))
        r.kotDateTime = *time;
    return r;
}

OrderKotModelAdapter::OrderKotModelAdapter() : RecordAdapter(localdb::TypeIds::OrderKotModel) {}

OrderKotModel OrderKotModelAdapter::read(localdb::FieldReader &in) const
{
    OrderKotModel r;
    r.kotId = in.text(0);
    r.kotStatus = in.get(1, "Cooking");
    r.orderNotes = in.text(2);
    r.itemList = in.list<OrderItemModel>(3);
    r.deals = in.list<OrderDealModel>(4);
    if (in.contains(5))
        r.kotDateTime = in.text(5);
    return r;
}

void OrderKotModelAdapter::write(localdb::FieldWriter &out, const OrderKotModel &r) const
{
    out.put(0, r.kotId);
    out.put(1, r.kotStatus);
    out.put(2, r.orderNotes);
    out.put(3, r.itemList);
    out.put(4, r.deals);
    out.put(5, r.kotDateTime);
}

} // namespace orders
