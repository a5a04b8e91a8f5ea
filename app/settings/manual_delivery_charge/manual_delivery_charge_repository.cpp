/*
 * Turns the two calls for the manual delivery charges into API requests: one reads the shop's
 * record, the other replaces its amounts and switch. The record's parsing and the handling of
 * refusals stay with the caller.
 */
#include "settings/manual_delivery_charge/manual_delivery_charge_repository.h"

#include "core/network/api_client.h"
#include "core/utils/json_utils.h"

namespace settings {

namespace {

const QString kBase = QStringLiteral("/api/UserMaster");

}   // namespace

QCoro::Task<ApiResult> ManualDeliveryChargeRepository::fetch(QString shopId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, kBase + QStringLiteral("/GetTablorixDeliveryChargeManual"));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    // The caller goes on to read the record out of the body, so the reply has to be JSON.
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> ManualDeliveryChargeRepository::save(QString shopId, QString amountsText, bool enabled)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["shop_id"] = jsonutil::str(shopId);
    // A string that itself holds a JSON array, for example "[10.0, 12.5]", not a nested array. The
    // download expects the same form back.
    body["delivery_charges"] = jsonutil::str(amountsText);
    // Sent as a number because the download takes only the number 1 as on.
    body["status"] = enabled ? 1 : 0;
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, kBase + QStringLiteral("/AddTablorixDeliveryChargeManual"),
                                          std::move(body));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    // The reply's body is not read; a refusal in so many words still counts.
    request.successRule = SuccessRule::AnyBody;
    return m_client.send(std::move(request));
}

}   // namespace settings
