/*
 * Posts the stored shop id to the kitchen display service and returns the reply body as text;
 * without a stored id an empty string is sent.
 */
#include "admin_module/manage_menu/core/sync/menu_sync_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "shared/operation/run_operation.h"

namespace menusync {

QCoro::Task<QString> MenuSyncRepository::socketAPIUpdateMenu()
{
    // The shop id goes as text: shop 1234 sends "1234".
    jsonutil::Json body = jsonutil::Json::object();
    body["shopId"] = jsonutil::str(AppPref::getShopId().value_or(QString()));
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::KitchenDisplay, QStringLiteral("/api/v1/order/updatemenu"), std::move(body));
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (result)
        co_return QString::fromUtf8(result.value().raw);
    const ApiError &error = result.error();
    // A server error ends as an empty string and does not throw, so the caller goes on as after a
    // success; other kinds of error are thrown.
    if (error.kind == ApiErrorKind::ServerError)
        co_return QString();
    throw OperationFailure(error);
}

}   // namespace menusync
