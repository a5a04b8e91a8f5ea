/*
 * Turns one geocoding result into separate address fields and joins them again into one line of
 * text. fromApiResult() finds each part by its type tag through component(), which answers "" for
 * a part that is missing or of the wrong JSON type, so a malformed result gives empty parts
 * instead of an exception.
 */
#include "core/geocoding/geocoded_address.h"

#include <QStringList>

namespace {

using json = nlohmann::ordered_json;

// The "long_name" of the first component whose "types" hold `type`.
QString component(const json &components, const char *type)
{
    if (!components.is_array())
        return {};
    for (const json &entry : components) {
        if (!entry.is_object())
            continue;
        const auto types = entry.find("types");
        if (types == entry.end() || !types->is_array())
            continue;
        // A component can carry several types, such as "locality" and "political". The first match
        // decides, even when its name is missing.
        for (const json &t : *types) {
            if (t.is_string() && t.get<std::string>() == type) {
                const auto name = entry.find("long_name");
                return name != entry.end() && name->is_string() ? QString::fromStdString(name->get<std::string>())
                                                                : QString();
            }
        }
    }
    return {};
}

}   // namespace

GeocodedAddress GeocodedAddress::fromApiResult(const nlohmann::ordered_json &result)
{
    GeocodedAddress address;
    if (!result.is_object())
        return address;
    const auto found = result.find("address_components");
    const json components = found != result.end() ? *found : json::array();

    const QString number = component(components, "street_number");
    const QString route = component(components, "route");
    // "12" and "High Street" give "12, High Street"; a route alone is used as it is, and a number
    // without a route gives "".
    address.street = !number.isEmpty() && !route.isEmpty() ? number + QStringLiteral(", ") + route : route;
    address.area = component(components, "sublocality");
    if (address.area.isEmpty())
        address.area = component(components, "neighborhood");
    address.city = component(components, "locality");
    address.state = component(components, "administrative_area_level_1");
    address.country = component(components, "country");
    address.postalCode = component(components, "postal_code");

    const auto formatted = result.find("formatted_address");
    if (formatted != result.end() && formatted->is_string())
        address.formattedAddress = QString::fromStdString(formatted->get<std::string>());
    return address;
}

QString GeocodedAddress::toCommaJoinedParts() const
{
    QStringList parts;
    // The order here is the order of the output. With only the city "Leeds" and the postal code
    // "LS1" set, the result is "Leeds, LS1".
    for (const QString *part : {&street, &area, &city, &state, &country, &postalCode}) {
        if (!part->isEmpty())
            parts.append(*part);
    }
    return parts.join(QStringLiteral(", "));
}
