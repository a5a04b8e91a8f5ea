#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

// Which back-end endpoint a request goes to. KitchenDisplay is the HTTP side
// of the kitchen-display push channel's server (its address, ws read as http).
enum class ApiEndpoint { Main, Admin, Web, KitchenDisplay };

// The back end's two push channels (Socket.IO).
enum class PushEndpoint { OnlineOrder, KitchenDisplay };

// Where the back end and the outside services are. Nothing here is built in
// beyond the local stand-in of the back end, used when nothing is set.
//
// Read, each value from the first place that has it:
//  1. the environment: TABLORIX_API_URL, TABLORIX_ADMIN_URL, TABLORIX_WEB_URL;
//     an outside service <name> as TABLORIX_SERVICE_<NAME>_URL and its key as
//     TABLORIX_SERVICE_<NAME>_KEY (name upper-cased);
//  2. the settings file (TABLORIX_SETTINGS_FILE, else "endpoints.json" in the
//     user's app config folder), a JSON object:
//       {"api_url": "...", "admin_url": "...", "web_url": "...",
//        "services": {"geocoding": {"url": "...", "key": "..."}}}
//  3. the stand-in, http://127.0.0.1:8787, for the endpoints; a service
//     without an address of its own is served by the main endpoint.
class ApiSettings {
public:
    struct Service {
        QUrl url;
        QString key;   // API key of the service; empty when none is set
    };

    static ApiSettings fromEnvironment();
    // The settings file as a JSON object; empty when it is missing or not an
    // object. Other modules read their own keys from it.
    static nlohmann::ordered_json settingsFile();
    static QUrl standInUrl();

    QUrl baseUrl(ApiEndpoint endpoint) const;
    void setBaseUrl(ApiEndpoint endpoint, const QUrl &url);

    // A push channel's address: TABLORIX_PUSH_ORDER_URL / TABLORIX_PUSH_KDS_URL,
    // else "push_order_url" / "push_kds_url" of the settings file, else the
    // stand-in's push port, http://127.0.0.1:8788 (http, https, ws or wss).
    // Unlike a service, a channel does not follow the main endpoint: it is a
    // server of its own, whose host and port the API's address does not tell;
    // left on the stand-in while the main endpoint is elsewhere, it warns.
    QUrl pushUrl(PushEndpoint endpoint) const;
    void setPushUrl(PushEndpoint endpoint, const QUrl &url);
    static QUrl pushStandInUrl();

    // The domain under which a shop's web store has its sub-domain:
    // TABLORIX_STOREFRONT_DOMAIN, else "storefront_domain" of the settings
    // file, else the host of the web endpoint. A value that is not a plain
    // host name is ignored, so that a setting cannot point the links
    // elsewhere. Read at each call.
    QString storefrontDomain() const;

    // An outside service by name ("geocoding", ...); its address, unless
    // one is set for it, is the main endpoint's.
    Service service(const QString &name) const;
    void setService(const QString &name, const Service &service);

private:
    QUrl m_main = standInUrl();
    QUrl m_admin = standInUrl();
    QUrl m_web = standInUrl();
    QUrl m_pushOrder = pushStandInUrl();
    QUrl m_pushKds = pushStandInUrl();
    QHash<QString, Service> m_services;
};
