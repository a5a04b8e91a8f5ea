/*
 * Turns a sub-domain and the configured endpoints into the restaurant's scheme-less links and the
 * admin login address.
 */
#include "admin_module/admin_dashboard/restaurant_links.h"
#include "core/network/api_settings.h"

#include "core/network/api_client.h"

namespace {

// QUrl::port() gives -1 when the URL names no port, so only the host comes back then; with port
// 8080 the result is "host:8080".
QString hostOf(const QUrl &url)
{
    // The port belongs to the host of a link (the stand-in listens on one).
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

}   // namespace

RestaurantLinks RestaurantLinks::build(const QString &subDomain, const QString &storefrontDomain,
                                       const QString &webHost)
{
    return RestaurantLinks{subDomain + QLatin1Char('.') + storefrontDomain, webHost + QLatin1Char('/') + subDomain};
}

RestaurantLinkSettings RestaurantLinkSettings::fromEnvironment()
{
    const ApiSettings endpoints = serverSettings();
    RestaurantLinkSettings settings;
    settings.webHost = hostOf(endpoints.baseUrl(ApiEndpoint::Web));
    settings.adminHost = hostOf(endpoints.baseUrl(ApiEndpoint::Admin));
    settings.storefrontDomain = endpoints.storefrontDomain();
    return settings;
}

QString RestaurantLinkSettings::adminLoginAddress() const
{
    // The scheme is added here because adminHost holds just a host and perhaps a port.
    return QStringLiteral("https://") + adminHost + QStringLiteral("/RestaurantLogin");
}
