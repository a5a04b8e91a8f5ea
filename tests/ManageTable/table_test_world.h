/*
 * Sets up a throwaway environment in a temporary folder: start runs the fake server, aims the
 * client at it, opens the preferences and then the local store with its boxes. The other methods
 * seed and read records, set replies and list the requests received, and the free functions build
 * records and reply bodies. Call start before anything that touches client, api or store, which
 * are null until then.
 */
#pragma once

// What the dining-area tests work on: preferences and a local store in a
// fresh folder, the shop id 42, and the table client pointed at a fake back
// end on 127.0.0.1.
#include "ManageTable/data/repositories/api_repository.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/table_models.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <memory>

namespace tabletest {

using Json = nlohmann::ordered_json;

inline const QString kPrefix = QStringLiteral("/api/TableMaster/");

class TableWorld {
public:
    // Pending preference writes land before the folder goes; written at
    // the process's end they would make the removed folder again.
    ~TableWorld()
    {
        if (AppPref::isOpen())
            QCoro::waitFor(AppPref::flush());
    }

    bool start(const char *shopId = "42")
    {
        // The server starts first because its base URL is needed for the settings below.
        if (!server.start())
            return false;
        ApiSettings settings;
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(server.baseUrl()));
        client = std::make_unique<ApiClient>(settings);
        api = std::make_unique<managetable::ApiRepository>(*client);
        AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // A null shopId skips this step, for tests that want no shop id set here.
        if (shopId)
            QCoro::waitFor(AppPref::setShopId(QString::fromLatin1(shopId)));
        store = std::make_unique<localdb::LocalStore>();
        store->init(dir.path());
        shop::registerTableAdapters(store->adapters());
        for (const char *box : {shop::kServiceBox, shop::kFloorBox, "pickup_counter"})
            if (!store->openBox(QString::fromLatin1(box)).ok())
                return false;
        return true;
    }

    localdb::TypedBox<shop::ServiceModel> services()
    {
        return store->box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox));
    }
    localdb::TypedBox<shop::OfflineFloorModel> floors()
    {
        return store->box<shop::OfflineFloorModel>(QString::fromLatin1(shop::kFloorBox));
    }

    // The record supplies its own key: "Hall" without a section, "Stand / North" with one.
    void put(const shop::ServiceModel &service) { services().put(service.boxKey(), service); }
    // The stored record, linked to its box; an empty one when there is none.
    shop::ServiceModel stored(const QString &key) { return services().get(key).value_or(shop::ServiceModel()); }

    void reply(const char *method, const char *path, const Json &body)
    {
        // Callers give the path after the prefix, so "getAllServices" answers
        // /api/TableMaster/getAllServices.
        server.reply(method, kPrefix + QString::fromLatin1(path),
                     testsupport::CannedReply::json(QByteArray::fromStdString(body.dump())));
    }
    QList<testsupport::RecordedRequest> requestsTo(const char *path) const
    {
        return server.requestsTo(kPrefix + QString::fromLatin1(path));
    }

    // Declared first and so removed last, after the store that was given this folder has gone.
    QTemporaryDir dir;
    testsupport::FakeHttpServer server;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<localdb::LocalStore> store;
    std::unique_ptr<managetable::ApiRepository> api;
};

inline shop::TableChild table(const char *id, const char *number, const char *floor = "1")
{
    shop::TableChild t(QString::fromLatin1(id), shop::ServiceShape::square, QString::fromLatin1(number));
    // A null floor leaves the table's floor as its constructor made it.
    if (floor)
        t.floor = QString::fromLatin1(floor);
    return t;
}

inline shop::ServiceModel service(const char *type, const char *name, const char *section,
                                  QList<shop::TableChild> tables, const char *serviceId = "1")
{
    shop::ServiceModel s;
    s.serviceType = QString::fromLatin1(type);
    s.serviceId = QString::fromLatin1(serviceId);
    s.childName = QString::fromLatin1(name);
    s.sectionName = QString::fromLatin1(section);
    s.tables = std::move(tables);
    return s;
}

inline Json ok(Json data = Json::array())
{
    // Each inner pair starts with a string, so the braces form an object, and the ordered type
    // dumps the keys in this order.
    return Json{{"success", true}, {"message", "Success"}, {"responseCode", 1}, {"data", std::move(data)}};
}

// The refusal lies in the body: success is false, responseCode is 0 and data is an empty list,
// beside the message given.
inline Json refused(const char *message)
{
    return Json{{"success", false}, {"message", message}, {"responseCode", 0}, {"data", Json::array()}};
}

}   // namespace tabletest
