#include "local_database_source/models/order_customer_model.h"

#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

namespace orders {

namespace {

// Map key of each field, in field index order.
constexpr const char *kKeys[] = {"user_id",        "user_type",       "user_name",
                                 "user_country_code", "user_mobile", "whatsapp_number",
                                 "whatsapp_country_code", "user_email", "user_address",
                                 "car_number"};

template<typename F>
void forEachField(OrderCustomerModel &r, F f)
{
    QString *fields[] = {&r.userId,     &r.userType,           &r.userName,  &r.userCountryCode, &r.userMobile,
                         &r.whatsappNumber, &r.whatsappCountryCode, &r.userEmail, &r.userAddress,     &r.carNumber};
    for (int i = 0; i < 10; ++i)
        f(i, *fields[i]);
}

} // namespace

Json OrderCustomerModel::toMap() const
{
    Json m = Json::object();
    OrderCustomerModel copy = *this;
    forEachField(copy, [&](int i, QString &field) { m[kKeys[i]] = jsonutil::str(field); });
    return m;
}

OrderCustomerModel OrderCustomerModel::fromMap(const Json &map)
{
    OrderCustomerModel r;
    forEachField(r, [&](int i, QString &field) { field = textform::text(map, kKeys[i], field); });
    return r;
}

OrderCustomerModelAdapter::OrderCustomerModelAdapter() : RecordAdapter(localdb::TypeIds::OrderCustomerModel) {}

OrderCustomerModel OrderCustomerModelAdapter::read(localdb::FieldReader &in) const
{
    OrderCustomerModel r;
    forEachField(r, [&](int i, QString &field) { field = in.get(i, field); });
    return r;
}

void OrderCustomerModelAdapter::write(localdb::FieldWriter &out, const OrderCustomerModel &r) const
{
    OrderCustomerModel copy = r;
    forEachField(copy, [&](int i, QString &field) { out.put(i, field); });
}

} // namespace orders
