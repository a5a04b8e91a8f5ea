#include "settings/marketing/marketing_repository.h"

#include "core/network/api_client.h"

#include <chrono>

namespace settings {

namespace {

using namespace std::chrono_literals;

const QString kPosterFolder = QStringLiteral("/MarketingMaterialPosterImages/");

// The poster routes set no time-out of their own; a transfer that stalls
// is given up after this instead of holding the download for ever.
constexpr std::chrono::milliseconds kPatience = 300s;

ApiRequest imageRequest(const QString &name)
{
    // One path segment: a name from the server never reaches another folder.
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin,
                                         kPosterFolder + QString::fromLatin1(QUrl::toPercentEncoding(name.trimmed())));
    request.successRule = SuccessRule::AnyBody;
    request.timeout = kPatience;
    request.acceptingAnyReply();
    return request;
}

}   // namespace

QCoro::Task<ApiResult> MarketingRepository::getMarketingMaterials()
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixRMS/GetMarketingMaterialRMS"));
    request.query.addQueryItem(QStringLiteral("type"), QStringLiteral("1"));
    request.successRule = SuccessRule::AnyBody;
    request.timeout = kPatience;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> MarketingRepository::getImage(const QString &name)
{
    return m_client.send(imageRequest(name));
}

QUrl MarketingRepository::imageUrl(const QString &name) const
{
    return m_client.urlFor(imageRequest(name));
}

QString MarketingRepository::imageBaseUrl() const
{
    return m_client.urlFor(ApiRequest::get(ApiEndpoint::Admin, kPosterFolder)).toString();
}

}   // namespace settings
