#pragma once

#include "core/network/api_client.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>

// The stock-image search. Its address and access key are the settings of the
// outside service "pixabay" (ApiSettings: TABLORIX_SERVICE_PIXABAY_URL / _KEY
// or the settings file); the search path "/api/" is joined to the address.
class PixabayRepository {
public:
    static constexpr auto kServiceName = "pixabay";

    explicit PixabayRepository(ApiClient &client) : m_client(client) {}

    // The first page of photo results for `query` as typed: the reply's
    // "hits" when its "total" is above 0, else empty. Throws OperationFailure
    // ("Failed to get pixabay images: <status> <body>" for a bad status).
    QCoro::Task<QList<nlohmann::ordered_json>> getPixabayImages(QString query, std::chrono::milliseconds timeout);

    // The request as sent (for tests): key, q, image_type, pretty in that order.
    ApiRequest searchRequest(const QString &query) const;

private:
    ApiClient &m_client;
};
