/*
 * Asks the main API for the stored partner's restaurants and reads the reply into a page. It
 * shares objectOn200 with the partner login, so failures surface as the same exceptions when the
 * task is awaited.
 */
#include "authentication/data/partner_restaurant_repository.h"

#include "authentication/data/partner_auth_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"

#include <nlohmann/json.hpp>

PartnerRestaurantRepository::PartnerRestaurantRepository(ApiClient &client) : m_client(client) {}

QCoro::Task<PartnerRestaurantPage> PartnerRestaurantRepository::fetchRestaurants(QString search)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/GetUsermenudetailsPOS"));
    request.successRule = SuccessRule::AnyJson;
    // The partner id is read from the preferences at call time; without a stored one the parameter
    // goes out empty.
    request.query.addQueryItem(QStringLiteral("user_id"),
                               queryLiteral(AppPref::getPartnerUserId().value_or(QString())));
    request.query.addQueryItem(QStringLiteral("pageNumber"), QStringLiteral("1"));
    request.query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("10"));
    // An empty search leaves the parameter out instead of sending it blank.
    if (!search.isEmpty())
        request.query.addQueryItem(QStringLiteral("search"), queryLiteral(search));
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return PartnerRestaurantPage::fromJson(partnerjson::objectOn200(result, "GetUsermenudetailsPOS"));
}
