#pragma once

// The back-end stand-in of the menu tests that run against it: started from
// the shipped seed with its push channel, and a client on both.
#include "backend_stub.h"
#include "core/network/api_client.h"

#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <memory>

namespace menutest {

// False, with the reason logged, when the seed does not load or a port
// does not open; `port` gets the stand-in's port when asked.
inline bool startStub(std::unique_ptr<BackendStub> &stub, std::unique_ptr<ApiClient> &client, quint16 *port = nullptr)
{
    nlohmann::ordered_json seed;
    QString error;
    if (!BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    stub = std::make_unique<BackendStub>(seed);
    const quint16 listening = stub->listen(0);
    const quint16 push = listening != 0 ? stub->listenPush(0) : 0;
    if (listening == 0 || push == 0)
        return false;
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(listening)));
    settings.setBaseUrl(ApiEndpoint::KitchenDisplay, QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(push)));
    client = std::make_unique<ApiClient>(settings);
    if (port)
        *port = listening;
    return true;
}

}   // namespace menutest
