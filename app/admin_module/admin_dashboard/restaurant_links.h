#pragma once

#include <QString>

// The restaurant's two public links, without a scheme: its web store (the
// sub-domain under the storefront domain) and its link page (on the public
// web host).
struct RestaurantLinks {
    QString orderingLink;   // "<sub-domain>.<storefront domain>"
    QString linkPageLink;   // "<public web host>/<sub-domain>"

    // The links of a sub-domain (empty when none is stored).
    static RestaurantLinks build(const QString &subDomain, const QString &storefrontDomain, const QString &webHost);
};

// Where the restaurant links point.
//
// The storefront domain is read from the environment
// (TABLORIX_STOREFRONT_DOMAIN), else the key "storefront_domain" of the
// endpoints' settings file (TABLORIX_SETTINGS_FILE, else "endpoints.json" in
// the user's app config folder), else the host of the public web endpoint.
// The public web host and the admin host are those of the configured
// endpoints (see ApiSettings).
struct RestaurantLinkSettings {
    QString storefrontDomain;
    QString webHost;
    QString adminHost;

    static RestaurantLinkSettings fromEnvironment();

    // "https://<admin host>/RestaurantLogin"
    QString adminLoginAddress() const;
};
