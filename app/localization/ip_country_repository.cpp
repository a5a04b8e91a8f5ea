/*
 * Sends a single GET for the country lookup and returns the client's result untouched.
 */
#include "localization/ip_country_repository.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"

#include <chrono>

namespace {

constexpr std::chrono::seconds kLookupTimeout{10};

}   // namespace

QCoro::Task<ApiResult> IpCountryRepository::lookup()
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/json"));
    request.service = serviceName();
    request.timeout = kLookupTimeout;
    request.successRule = SuccessRule::AnyBody;
    // The shared client is fetched at call time, so constructing the repository does not need it.
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    return client.send(std::move(request));
}
