#pragma once

#include "core/network/api_client.h"
#include "core/select_item/select_item_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>

// The shop's web menu for item selection, from one admin-endpoint call.
class SelectItemRepository {
public:
    // `basePath` is joined to the admin endpoint ("/api/TablorixRMS").
    SelectItemRepository(ApiClient &client, QString basePath);
    virtual ~SelectItemRepository() = default;

    // GET <base>/GetItemGroupAddDealWD?shopId=<stored shop id>&locale_name;
    // the reply's "data" is a JSON text of the category list. Throws
    // OperationFailure with "Failed to fetch menu: <cause>".
    virtual QCoro::Task<QList<selectitem::MenuCategory>> fetchMenu();

    ApiRequest menuRequest() const;
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // The categories of a reply body (for tests and callers holding a reply).
    static QList<selectitem::MenuCategory> parseMenuReply(const nlohmann::ordered_json &body);

private:
    ApiClient &m_client;
    QString m_basePath;
    std::chrono::milliseconds m_timeout{15000};
};
