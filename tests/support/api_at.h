#pragma once

// A client's settings with the back end's endpoints at one address: a fake
// server's, the stand-in's, or one where nothing listens.
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/network/api_settings.h"

#include <QString>
#include <QUrl>

#include <initializer_list>
#include <memory>

namespace testsupport {

inline ApiSettings settingsAt(const QString &baseUrl, std::initializer_list<ApiEndpoint> endpoints = {
                                                          ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : endpoints)
        settings.setBaseUrl(endpoint, QUrl(baseUrl));
    return settings;
}

// The registry's server client, as the program's start registers it
// (settings from the environment); the first call registers it.
inline ApiClient &serverClient()
{
    if (ApiClient *client = getIt().find<ApiClient>())
        return *client;
    return getIt().registerInstance(std::make_unique<ApiClient>());
}

}   // namespace testsupport
