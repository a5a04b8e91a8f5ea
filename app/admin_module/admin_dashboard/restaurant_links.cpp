#include "admin_module/admin_dashboard/restaurant_links.h"
#include "core/network/api_settings.h"

#include "core/network/api_client.h"

#include <QDebug>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

// A bare host name: no scheme, path, port or blanks; anything else is refused
// so that a setting cannot turn the link into another address.
bool isPlainHost(const QString &value)
{
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            return false;
    }
    return true;
}

QString hostOf(const QUrl &url)
{
    // The port belongs to the host of a link (the stand-in listens on one).
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

} // namespace

RestaurantLinks RestaurantLinks::build(const QString &subDomain, const QString &storefrontDomain, const QString &webHost)
{
    return RestaurantLinks{subDomain + QLatin1Char('.') + storefrontDomain, webHost + QLatin1Char('/') + subDomain};
}

RestaurantLinkSettings RestaurantLinkSettings::fromEnvironment()
{
    const ApiSettings &endpoints = ApiClient::shared().settings();
    RestaurantLinkSettings settings;
    settings.webHost = hostOf(endpoints.baseUrl(ApiEndpoint::Web));
    settings.adminHost = hostOf(endpoints.baseUrl(ApiEndpoint::Admin));

    QString domain = QString::fromLocal8Bit(qgetenv("TABLORIX_STOREFRONT_DOMAIN")).trimmed();
    if (domain.isEmpty()) {
        const json file = ApiSettings::settingsFile();
        const auto found = file.find("storefront_domain");
        if (found != file.end() && found->is_string())
            domain = QString::fromStdString(found->get<std::string>()).trimmed();
    }
    if (!domain.isEmpty() && !isPlainHost(domain)) {
        qWarning().noquote() << "settings: ignoring the storefront domain (not a plain host name)";
        domain.clear();
    }
    settings.storefrontDomain = domain.isEmpty() ? endpoints.baseUrl(ApiEndpoint::Web).host() : domain;
    return settings;
}

QString RestaurantLinkSettings::adminLoginAddress() const
{
    return QStringLiteral("https://") + adminHost + QStringLiteral("/RestaurantLogin");
}
