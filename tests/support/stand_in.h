// The back end's stand-in started on its own seed, as the tests against it
// need it.
#pragma once

#include "backend_stub.h"
#include "stub_store.h"
#include "core/network/api_client.h"
#include "support/api_at.h"

#include <QString>
#include <QTest>
#include <QUrl>

#include <memory>

namespace standin {

// "http://127.0.0.1:<port>"
inline QString urlOf(quint16 port)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Main, Admin and Web at the stand-in on `port`. With a push port, the
// kitchen display's endpoint and both push channels at its push channel too,
// so that nothing reaches a stand-in another run left on the default ports.
inline ApiSettings settingsFor(quint16 port, quint16 pushPort = 0)
{
    ApiSettings settings = testsupport::settingsAt(urlOf(port));
    if (pushPort != 0) {
        const QUrl push(QStringLiteral("ws://127.0.0.1:%1").arg(pushPort));
        settings.setBaseUrl(ApiEndpoint::KitchenDisplay, push);
        for (PushEndpoint channel : {PushEndpoint::OnlineOrder, PushEndpoint::KitchenDisplay})
            settings.setPushUrl(channel, push);
    }
    return settings;
}

struct Options {
    // The seed to start on in place of the shipped one: one the test loaded
    // and changed, or keeps to compare with.
    const nlohmann::ordered_json *seed = nullptr;
    // When set, the push channel opens too, on a free port, given here.
    quint16 *pushPort = nullptr;
};

// The shipped seed; false with the reason in `*error` when it does not load.
inline bool tryLoadSeed(nlohmann::ordered_json &seed, QString *error)
{
    return BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, error);
}

// The same for a test function: a failure fails the test, and the caller
// ends there when QTest::currentTestFailed().
inline void loadSeed(nlohmann::ordered_json &seed)
{
    QString error;
    QVERIFY2(tryLoadSeed(seed, &error), qPrintable(error));
}

// The stand-in on its seed, listening on a free port of 127.0.0.1; false,
// with the reason in `*error`, when the seed does not load or a port does
// not open. For callers that cannot end on a failed check.
inline bool tryStart(std::unique_ptr<BackendStub> &stub, quint16 &port, QString *error, const Options &options = {})
{
    nlohmann::ordered_json seed;
    if (options.seed)
        seed = *options.seed;
    else if (!tryLoadSeed(seed, error))
        return false;
    stub = std::make_unique<BackendStub>(std::move(seed));
    port = stub->listen(0);
    if (port == 0) {
        *error = QStringLiteral("the stand-in found no free port");
        return false;
    }
    if (options.pushPort && (*options.pushPort = stub->listenPush(0)) == 0) {
        *error = QStringLiteral("the stand-in's push channel found no free port");
        return false;
    }
    return true;
}

// The stand-in for the length of one test function:
//     const standin::Local standIn;
//     QVERIFY2(standIn.started(), qPrintable(standIn.error));
struct Local {
    explicit Local(const Options &options = {}) { tryStart(stub, port, &error, options); }
    bool started() const { return error.isEmpty(); }
    ApiSettings settings() const { return settingsFor(port); }
    QString url() const { return urlOf(port); }

    std::unique_ptr<BackendStub> stub;
    quint16 port = 0;
    QString error;
};

// The stand-in on the shipped seed over the store file at `path`, its state
// written, listening on a free port given in `port`: for tests of what a
// restart keeps. Null when the store, the seed or a port fails.
inline std::unique_ptr<BackendStub> onStore(const QString &path, quint16 &port)
{
    QString error;
    std::unique_ptr<StubStore> store = StubStore::open(path, &error);
    if (!store)
        return nullptr;
    nlohmann::ordered_json seed;
    if (!tryLoadSeed(seed, &error))
        return nullptr;
    auto stub = std::make_unique<BackendStub>(std::move(seed), std::move(store));
    if (!stub->keepState())
        return nullptr;
    port = stub->listen(0);
    return port ? std::move(stub) : nullptr;
}

// The same for a test function: a failed step fails the test, and the
// caller ends there when QTest::currentTestFailed().
inline void start(std::unique_ptr<BackendStub> &stub, quint16 &port, const Options &options = {})
{
    QString error;
    QVERIFY2(tryStart(stub, port, &error, options), qPrintable(error));
}

}   // namespace standin
