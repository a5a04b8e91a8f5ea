#pragma once

// The back-end stand-in of the menu tests that run against it: started from
// the shipped seed with its push channel, and a client on both.
#include "support/stand_in.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace menutest {

// False, with the reason logged, when the seed does not load or a port
// does not open; `port` gets the stand-in's port when asked.
inline bool startStub(std::unique_ptr<BackendStub> &stub, std::unique_ptr<ApiClient> &client, quint16 *port = nullptr)
{
    quint16 listening = 0;
    quint16 push = 0;
    QString error;
    if (!standin::tryStart(stub, listening, &error, {.pushPort = &push})) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    client = std::make_unique<ApiClient>(standin::settingsFor(listening, push));
    if (port)
        *port = listening;
    return true;
}

}   // namespace menutest
