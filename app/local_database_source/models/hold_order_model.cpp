#include "local_database_source/models/hold_order_model.h"

#include "core/local_db/record_type_ids.h"

namespace orders {

int HoldOrderModel::orderTypeId() const
{
    if (orderType == QLatin1String("Dine In"))
        return 2;
    if (orderType == QLatin1String("Home Delivery"))
        return 5;
    return 1;
}

HoldOrderModelAdapter::HoldOrderModelAdapter() : RecordAdapter(localdb::TypeIds::HoldOrderModel) {}

HoldOrderModel HoldOrderModelAdapter::read(localdb::FieldReader &in) const
{
    HoldOrderModel r;
    r.itemList = in.req<QList<OrderItemModel>>(0);
    r.customerDetails = in.req<OrderCustomerModel>(1);
    r.orderType = in.req<QString>(2);
    r.holdTime = in.req<QDateTime>(3);
    r.orderNotes = in.text(4);
    r.tableNo = in.text(5);
    r.noOfPerson = in.get<qint64>(6, 0);
    r.deals = in.opt<QList<OrderDealModel>>(7);
    return r;
}

void HoldOrderModelAdapter::write(localdb::FieldWriter &out, const HoldOrderModel &r) const
{
    out.put(0, r.itemList);
    out.put(1, r.customerDetails);
    out.put(2, r.orderType);
    out.put(3, r.holdTime);
    out.put(4, r.orderNotes);
    out.put(5, r.tableNo);
    out.put(6, r.noOfPerson);
    out.put(7, r.deals);
}

} // namespace orders
