#include "local_database_source/models/split_payment_model.h"

#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

namespace orders {

SplitPaymentModel SplitPaymentModel::copyWith(std::optional<double> newAmount, std::optional<qint64> newPaymentId,
                                              std::optional<QString> newPaymentMethod) const
{
    return SplitPaymentModel{newAmount.value_or(amount), newPaymentId.value_or(paymentId),
                             newPaymentMethod.value_or(paymentMethod)};
}

Json SplitPaymentModel::toMap() const
{
    Json details = Json::object();
    details["id"] = paymentId;
    details["method"] = jsonutil::str(paymentMethod);
    Json m = Json::object();
    m["amount"] = amount;
    m["payment_details"] = std::move(details);
    return m;
}

SplitPaymentModel SplitPaymentModel::fromMap(const Json &map)
{
    const Json *details = textform::nestedMap(map, "payment_details");
    const Json empty = Json::object();
    const Json &d = details ? *details : empty;
    return SplitPaymentModel{textform::real(map, "amount"), textform::integer(d, "id"), textform::text(d, "method")};
}

Json SplitPersonAmountModel::toMap() const
{
    Json m = Json::object();
    m["guest"] = jsonutil::str(guest);
    m["amount"] = amount;
    return m;
}

SplitPersonAmountModel SplitPersonAmountModel::fromMap(const Json &map)
{
    return SplitPersonAmountModel{textform::text(map, "guest"), textform::real(map, "amount")};
}

SplitPaymentModelAdapter::SplitPaymentModelAdapter() : RecordAdapter(localdb::TypeIds::SplitPaymentModel) {}

SplitPaymentModel SplitPaymentModelAdapter::read(localdb::FieldReader &in) const
{
    return SplitPaymentModel{in.get(0, 0.0), in.get<qint64>(1, 0), in.text(2)};
}

void SplitPaymentModelAdapter::write(localdb::FieldWriter &out, const SplitPaymentModel &r) const
{
    out.put(0, r.amount);
    out.put(1, r.paymentId);
    out.put(2, r.paymentMethod);
}

SplitPersonAmountModelAdapter::SplitPersonAmountModelAdapter()
    : RecordAdapter(localdb::TypeIds::SplitPersonAmountModel)
{
}

SplitPersonAmountModel SplitPersonAmountModelAdapter::read(localdb::FieldReader &in) const
{
    return SplitPersonAmountModel{in.text(0), in.get(1, 0.0)};
}

void SplitPersonAmountModelAdapter::write(localdb::FieldWriter &out, const SplitPersonAmountModel &r) const
{
    out.put(0, r.guest);
    out.put(1, r.amount);
}

} // namespace orders
