/*
 * Builds the profile editor's small records from JSON objects: id and name pairs, the shop
 * configuration lists made of them, time zones and currencies. Pairs and time zones go through the
 * strict readers, while gallery pictures and the texts of a currency fall back to defaults.
 */
#include "admin_module/profile/model/profiel_common_model.h"

#include "admin_module/profile/model/profile_files.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

namespace profile {

namespace {

using json = nlohmann::ordered_json;

// Braces evaluate left to right, so the id is read before the name.
ProfielCommonModel strictPair(const json &map, const char *idKey, const char *nameKey)
{
    return {textform::strictIntegerAt(map, idKey), textform::strictTextAt(map, nameKey)};
}

}   // namespace

ProfielCommonModel ProfielCommonModel::fromJson(const json &map)
{
    return strictPair(map, "id", "name");
}

ProfielCommonModel ProfielCommonModel::fromBussinessTypeJson(const json &map)
{
    return strictPair(map, "id", "category");
}

ProfielCommonModel ProfielCommonModel::fromFacilityJson(const json &map)
{
    return strictPair(map, "facilityId", "facilityName");
}

ProfielCommonModel ProfielCommonModel::fromGalleryJson(const json &map)
{
    const std::optional<qint64> id = textform::integerOf(textform::at(map, "gallery_id"));
    // Checked before narrowing to int: an id of 3000000000 does not fit and becomes 0, as does one
    // that gives no integer.
    const bool fits = id && *id >= std::numeric_limits<int>::min() && *id <= std::numeric_limits<int>::max();
    return {fits ? int(*id) : 0, textform::anyTextAt(map, "gallery_image").value_or(QString())};
}

QString ProfielCommonModel::getImageUrl(const QString &shopId) const
{
    // For a gallery record the name holds the "gallery_image" text, looked up in the shop's own
    // folder, "GalleryImages/7/" for shop "7".
    return profileFileUrl(QStringLiteral("GalleryImages/") + shopId + QLatin1Char('/'), name);
}

ProfielShopConfigurationModel ProfielShopConfigurationModel::fromJson(const json &map)
{
    return {textform::list<ProfielCommonModel>(map, "shopTypes", &ProfielCommonModel::fromJson),
            textform::list<ProfielCommonModel>(map, "cuisineTypes", &ProfielCommonModel::fromJson),
            textform::list<ProfielCommonModel>(map, "shopBusinessTypes", &ProfielCommonModel::fromBussinessTypeJson)};
}

ProfileTimezoneModel ProfileTimezoneModel::fromJson(const json &map)
{
    return {textform::strictTextAt(map, "Text"), textform::strictTextAt(map, "Value")};
}

json ProfileTimezoneModel::toJson() const
{
    // Uses the same capitalised keys that fromJson reads.
    return json{{"Text", textform::optionalText(text)}, {"Value", textform::optionalText(value)}};
}

ProfileCurrencyModel ProfileCurrencyModel::fromJson(const json &map)
{
    // Only a JSON integer passes, so "5" in quotes or 5.0 throws here, before any other field is
    // read.
    if (!textform::at(map, "id").is_number_integer())
        throw textform::MapFormError("\"id\" of a currency is not a whole number");
    return {textform::strictIntegerAt(map, "id"), textform::anyTextAt(map, "currency").value_or(QString()),
            textform::anyTextAt(map, "symbol").value_or(QString())};
}

}   // namespace profile
