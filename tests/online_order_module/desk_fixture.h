#pragma once

// The online-order desk over its own client and repository, asking a fake
// back end at `baseUrl` on every endpoint.

#include "core/network/api_client.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/repository/online_order_repository.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace onlineordertest {

struct DeskFixture {
    explicit DeskFixture(const QString &baseUrl)
    {
        ApiSettings settings;
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(baseUrl));
        client = std::make_unique<OnlineOrderApiClient>(std::make_unique<ApiClient>(settings));
        repository = std::make_unique<OnlineOrderRepository>(client.get());
        desk = std::make_unique<OnlineOrderProvider>(repository.get());
    }

    std::unique_ptr<OnlineOrderApiClient> client;
    std::unique_ptr<OnlineOrderRepository> repository;
    std::unique_ptr<OnlineOrderProvider> desk;
};

}   // namespace onlineordertest
