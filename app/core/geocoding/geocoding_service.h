#pragma once

#include "core/geocoding/geocoded_address.h"

#include <QCoro/QCoroTask>
#include <QHash>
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
    // What a reverse lookup of a position gave.
    struct ReverseResult {
        enum class Outcome {
            Found,       // status 200 with an "address" map (in `address`, texts by key)
            NoAddress,   // status 200 without one
            Refused,     // another status
            Failed,      // no connection, the time-out, or a reply that does not read
        };
        Outcome outcome = Outcome::Failed;
        QHash<QString, QString> address;
    };

    // `client`: the client to use; the shared one when null.
    explicit GeocodingService(ApiClient *client = nullptr);

    // Fewer than 3 characters after trimming sends nothing.
    QCoro::Task<QList<GeocodedAddress>> search(QString query, std::optional<QString> regionCode);

    // The address at a position, from the same service's "/reverse" route
    // (an OpenStreetMap Nominatim-compatible reply), waiting at most the
    // reverse time-out (15 s unless set).
    QCoro::Task<ReverseResult> reverse(double latitude, double longitude);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setReverseTimeout(std::chrono::milliseconds timeout) { m_reverseTimeout = timeout; }

private:
    ApiClient *m_client;
    std::chrono::milliseconds m_timeout{10000};
    std::chrono::milliseconds m_reverseTimeout{15000};
};
