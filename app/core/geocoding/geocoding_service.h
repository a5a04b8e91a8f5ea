#pragma once

#include "core/geocoding/geocoded_address.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

class ApiClient;

// Address suggestions for a typed address or postcode, from the geocoding
// service named "geocoding" in the API settings (its URL and key are
// settings, never built in). Keeps no state; never fails: every failure
// gives an empty list and a debug line that never carries the key.
class GeocodingService {
public:
    // `client`: the client to use; the shared one when null.
    explicit GeocodingService(ApiClient *client = nullptr);

    // Fewer than 3 characters after trimming sends nothing.
    QCoro::Task<QList<GeocodedAddress>> search(QString query, std::optional<QString> regionCode);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    ApiClient *m_client;
    std::chrono::milliseconds m_timeout{10000};
};
