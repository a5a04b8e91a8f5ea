// The back end's stand-in started on its own seed, as the tests against it
// need it.
#pragma once

#include "backend_stub.h"
#include "core/network/api_client.h"

#include <QTest>
#include <QUrl>

#include <memory>

namespace standin {

// Every endpoint at the stand-in's address on 127.0.0.1.
inline ApiSettings settingsFor(quint16 port)
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    return settings;
}

// The stand-in on its seed, listening on a free port of 127.0.0.1. A failed
// step fails the test, and the caller ends there when
// QTest::currentTestFailed().
inline void start(std::unique_ptr<BackendStub> &stub, quint16 &port)
{
    nlohmann::ordered_json seed;
    QString error;
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error), qPrintable(error));
    stub = std::make_unique<BackendStub>(seed);
    port = stub->listen(0);
    QVERIFY(port != 0);
}

}   // namespace standin
