#pragma once

// What the store-settings tests share: a fake back end with a client that
// reaches it and one that finds no server, preferences holding the demo
// shop's id, toasts on a window of their own, and a fresh local store per
// test function.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace storesettingstest {

struct Backend {
    testsupport::FakeHttpServer server;
    std::unique_ptr<ApiClient> online;
    std::unique_ptr<ApiClient> offline;
    QTemporaryDir prefs;
    QWidget window;

    bool start()
    {
        if (!server.start())
            return false;
        ApiSettings reachable;
        ApiSettings unreachable;
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web}) {
            reachable.setBaseUrl(endpoint, QUrl(server.baseUrl()));
            unreachable.setBaseUrl(endpoint, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
        }
        online = std::make_unique<ApiClient>(reachable);
        offline = std::make_unique<ApiClient>(unreachable);
        AppPref::setStoreFile(prefs.filePath(QStringLiteral("preferences.json")));
        QCoro::waitFor(AppPref::init());
        window.resize(1280, 800);
        window.show();
        CustomToast::setHost(&window);
        return QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    }

    ApiClient &client(bool reachable) { return reachable ? *online : *offline; }
};

// A store with the boxes the store settings write, open.
struct Boxes {
    QTemporaryDir dir;
    localdb::LocalStore store;

    Boxes()
    {
        store.init(dir.path());
        shop::registerReferenceAdapters(store.adapters());
        shop::registerCouponAdapters(store.adapters());
        store.openBox(QString::fromLatin1(shop::kPaymentMethodBox));
        store.openBox(QString::fromLatin1(shop::kChargeBox));
    }
};

}   // namespace storesettingstest
