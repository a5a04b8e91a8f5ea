#pragma once

// The back end's stand-in with its seed on a free 127.0.0.1 port, and a
// table world of the seeded shop whose endpoints point at it.
#include "support/stand_in.h"
#include "table_test_world.h"

namespace tabletest {

class StubTableWorld {
public:
    bool start(QString *error)
    {
        quint16 port = 0;
        if (!standin::tryLoadSeed(seed, error) || !standin::tryStart(stub, port, error, {.seed = &seed}))
            return false;
        if (!world.start(seed["shop"]["shop_id"].get<std::string>().c_str())) {
            *error = QStringLiteral("the store did not start");
            return false;
        }
        world.client->setSettings(standin::settingsFor(port));
        return true;
    }

    nlohmann::ordered_json seed;
    std::unique_ptr<BackendStub> stub;
    TableWorld world;
};

}   // namespace tabletest
