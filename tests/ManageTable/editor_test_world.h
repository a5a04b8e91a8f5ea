/*
 * Builds on TableWorld: start brings up its store and server, points the kitchen display endpoint
 * at that server as well, then creates the three state holders over the same api and store.
 * context hands these objects out together, so it needs a successful start first.
 */
#pragma once

// The table editor's screens on a fresh store and a fake back end: the three
// state holders, the QR download and the context the screens take.
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/controllers/service_provider.h"
#include "ManageTable/service_management/view/editor/editor_context.h"
#include "ManageTable/service_management/view/editor/qr_download_service.h"
#include "table_test_world.h"

namespace tabletest {

class EditorWorld {
public:
    bool start()
    {
        if (!world.start())
            return false;
        ApiSettings settings = world.client->settings();
        settings.setBaseUrl(ApiEndpoint::KitchenDisplay, QUrl(world.server.baseUrl()));
        world.client->setSettings(settings);
        editor = std::make_unique<managetable::MainPageProvider>(*world.api, *world.store);
        addState = std::make_unique<managetable::AddServiceProvider>(*world.api, *world.store);
        move = std::make_unique<managetable::ServiceProvider>(*world.api, *world.store);
        makeQr(std::chrono::milliseconds(60000));
        world.reply("POST", "updateChildServiceInBulk", ok());
        return true;
    }

    void makeQr(std::chrono::milliseconds timeout)
    {
        managetable::QRDownloadService::Options options;
        // Both lambdas read through this at call time, so a test can move the clock by changing
        // nowMs; the EditorWorld must stay at its address while qr lives.
        options.folder = [this] { return world.dir.filePath(QStringLiteral("Documents")); };
        options.nowMs = [this] { return nowMs; };
        options.timeout = timeout;
        qr = std::make_unique<managetable::QRDownloadService>(*world.client, options);
    }

    managetable::EditorContext context()
    {
        return managetable::EditorContext{*editor, *addState, *move, *world.api, *world.store, *qr};
    }

    // Declared first and so destroyed last, after the objects built on its client, api and store.
    TableWorld world;
    std::unique_ptr<managetable::MainPageProvider> editor;
    std::unique_ptr<managetable::AddServiceProvider> addState;
    std::unique_ptr<managetable::ServiceProvider> move;
    std::unique_ptr<managetable::QRDownloadService> qr;
    qint64 nowMs = 1760000000000;
};

// A table at a stored rectangle.
inline shop::TableChild placedTable(const char *id, const char *number, double x, double y, double side = 80,
                                    const char *floor = "1")
{
    shop::TableChild t = table(id, number, floor);
    t.positionX = x;
    t.positionY = y;
    // One side serves as width and height, so the default of 80 makes a square of 80 x 80.
    t.width = side;
    t.height = side;
    return t;
}

}   // namespace tabletest
