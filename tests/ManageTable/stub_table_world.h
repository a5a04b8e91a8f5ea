#pragma once

// The back end's stand-in with its seed on a free 127.0.0.1 port, and a
// table world of the seeded shop whose main endpoint points at it.
#include "backend_stub.h"
#include "table_test_world.h"

namespace tabletest {

class StubTableWorld {
public:
    bool start(QString *error)
    {
        if (!BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, error))
            return false;
        stub = std::make_unique<BackendStub>(seed);
        const quint16 port = stub->listen(0);
        if (port == 0 || !world.start(seed["shop"]["shop_id"].get<std::string>().c_str())) {
            *error = QStringLiteral("the stand-in or the store did not start");
            return false;
        }
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Main, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        world.client->setSettings(settings);
        return true;
    }

    nlohmann::ordered_json seed;
    std::unique_ptr<BackendStub> stub;
    TableWorld world;
};

}   // namespace tabletest
