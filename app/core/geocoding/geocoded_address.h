#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One address suggestion broken into the parts the shop's address fields
// take; a part the reply lacks is "".
struct GeocodedAddress {
    QString formattedAddress;
    QString street;
    QString area;
    QString city;
    QString state;
    QString country;
    QString postalCode;

    // One entry of the reply's "results".
    static GeocodedAddress fromApiResult(const nlohmann::ordered_json &result);
    // street, area, city, state, country and postal code, the empty ones
    // left out, joined with ", ".
    QString toCommaJoinedParts() const;

    bool operator==(const GeocodedAddress &) const = default;
};
