#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace profile {

// An id and a name: a store type, cuisine, business type, facility or
// gallery picture, each list read by its own conversion.
struct ProfielCommonModel {
    int id = 0;
    QString name;

    // Store types and cuisines: "id" must be a whole number (0 when absent
    // or null), "name" a text; another type throws textform::MapFormError.
    static ProfielCommonModel fromJson(const nlohmann::ordered_json &json);
    // Business types: "id" and "category".
    static ProfielCommonModel fromBussinessTypeJson(const nlohmann::ordered_json &json);
    // Facilities: "facilityId" and "facilityName".
    static ProfielCommonModel fromFacilityJson(const nlohmann::ordered_json &json);
    // Gallery pictures: "gallery_id" through its text form (0 when it is not
    // a whole number) and "gallery_image", the file name.
    static ProfielCommonModel fromGalleryJson(const nlohmann::ordered_json &json);

    // A gallery picture's address on the public site.
    QString getImageUrl(const QString &shopId) const;

    bool operator==(const ProfielCommonModel &) const = default;
};

// What the server offers for the store page.
struct ProfielShopConfigurationModel {
    QList<ProfielCommonModel> shopTypes;
    QList<ProfielCommonModel> cuisineTypes;
    QList<ProfielCommonModel> shopBusinessTypes;

    static ProfielShopConfigurationModel fromJson(const nlohmann::ordered_json &json);
};

// One entry of the time-zone list: its long name and the value stored with
// the restaurant.
struct ProfileTimezoneModel {
    QString text;
    QString value;

    static ProfileTimezoneModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

// One entry of the currency list; the symbol is what the till shows.
struct ProfileCurrencyModel {
    int id = 0;
    QString currency;
    QString symbol;

    // "id" must be a whole number; absent or null throws too.
    static ProfileCurrencyModel fromJson(const nlohmann::ordered_json &json);
    // "Indian Rupee (₹)"
    QString label() const { return currency + QStringLiteral(" (") + symbol + QLatin1Char(')'); }
};

}   // namespace profile
