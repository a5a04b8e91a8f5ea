#include "admin_module/profile/repository/profile_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

namespace profile {

namespace {

using json = nlohmann::ordered_json;

ApiRequest read(const char *path, std::chrono::milliseconds timeout)
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/RestaurantProfile/") + QLatin1String(path));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(AppPref::getShopId().value_or(QString())));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = timeout;
    return request;
}

ProfileRepository::Failure failureOf(const ApiResult &result)
{
    if (result.answered() || result.error().kind == ApiErrorKind::ServerError)
        return ProfileRepository::Failure::None;
    if (result.error().kind == ApiErrorKind::Timeout)
        return ProfileRepository::Failure::Timeout;
    if (result.error().kind == ApiErrorKind::NoConnection)
        return ProfileRepository::Failure::NoConnection;
    return ProfileRepository::Failure::Other;
}

}   // namespace

QCoro::Task<ProfileRepository::Read<ProfileInfomationModel>> ProfileRepository::getRestaurantInformation()
{
    auto sending = m_client.send(read("GetRestaurantInformation", m_timeout));
    const ApiResult result = co_await std::move(sending);
    Read<ProfileInfomationModel> answer;
    answer.failure = failureOf(result);
    if (result.ok() && textform::flag(result.value().body, "success")) {
        const json &data = textform::at(result.value().body, "data");
        if (data.is_object())
            answer.record = ProfileInfomationModel::fromJson(data);
    }
    co_return answer;
}

QCoro::Task<ProfileRepository::Read<ProfileAddressModel>> ProfileRepository::getRestaurantAddress()
{
    auto sending = m_client.send(read("GetRestaurantAddress", m_timeout));
    const ApiResult result = co_await std::move(sending);
    Read<ProfileAddressModel> answer;
    answer.failure = failureOf(result);
    if (result.ok() && textform::flag(result.value().body, "success")) {
        const json &data = textform::at(result.value().body, "data");
        if (data.is_array() && !data.empty() && data.front().is_object())
            answer.record = ProfileAddressModel::fromJson(data.front());
    }
    co_return answer;
}

}   // namespace profile
