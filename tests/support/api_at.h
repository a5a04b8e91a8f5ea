#pragma once

// A client's settings with the back end's endpoints at one address: a fake
// server's, the stand-in's, or one where nothing listens.
#include "core/network/api_settings.h"

#include <QString>
#include <QUrl>

#include <initializer_list>

namespace testsupport {

inline ApiSettings settingsAt(const QString &baseUrl, std::initializer_list<ApiEndpoint> endpoints = {
                                                          ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : endpoints)
        settings.setBaseUrl(endpoint, QUrl(baseUrl));
    return settings;
}

}   // namespace testsupport
