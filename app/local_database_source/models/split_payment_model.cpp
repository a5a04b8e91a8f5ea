/*
 * Converts the parts of a split bill to maps and back. A payment is mapped by hand into a nested
 * shape, while a person's share goes through the generic record forms.
 */
#include "local_database_source/models/split_payment_model.h"

#include "local_database_source/models/order_fields.h"

#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

namespace orders {

SplitPaymentModel SplitPaymentModel::copyWith(std::optional<double> newAmount, std::optional<qint64> newPaymentId,
                                              std::optional<QString> newPaymentMethod) const
{
    // An absent argument keeps the current value, but a given zero or empty text replaces it:
    // copyWith(0.0) on an amount of 12.5 gives 0.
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
    // Stands in when there is no nested map, so id and method are read as missing keys and not
    // through a null pointer.
    const Json empty = Json::object();
    const Json &d = details ? *details : empty;
    return SplitPaymentModel{textform::real(map, "amount"), textform::integer(d, "id"), textform::text(d, "method")};
}

Json SplitPersonAmountModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

SplitPersonAmountModel SplitPersonAmountModel::fromMap(const Json &map)
{
    return recordfields::fromForm<SplitPersonAmountModel, recordfields::MapForm>(map);
}

}   // namespace orders
