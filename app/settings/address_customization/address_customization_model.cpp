/*
 * Converts one address field between its JSON map and the struct that is edited. Reading is
 * strict: addressKey asks for the key, addressInteger adds the type and range checks, and the
 * first miss throws, so the caller never gets a half-read field. Writing takes the shop id from
 * the caller, because the struct does not hold one.
 */
#include "settings/address_customization/address_customization_model.h"

#include "core/utils/text_form.h"

#include <limits>
#include <string>

namespace settings {

namespace {

// The reference points into the caller's map, so it is valid only while that map lives and stays
// unchanged.
const jsonutil::Json &addressKey(const jsonutil::Json &json, const char *key)
{
    const auto found = json.find(key);
    if (found == json.end())
        throw textform::MapFormError(std::string("an address field has no \"") + key + "\"");
    return *found;
}

int addressInteger(const jsonutil::Json &json, const char *key)
{
    const jsonutil::Json &value = addressKey(json, key);
    // A fraction such as 3.0, a quoted "3" and null all fail here instead of being converted.
    if (!value.is_number_integer())
        throw textform::MapFormError(std::string("\"") + key + "\" of an address field is not an integer");
    // Read as 64 bits so that the check sees the number before it is narrowed: 2147483648 is one
    // above the int maximum and throws.
    const auto number = value.get<qint64>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw textform::MapFormError(std::string("\"") + key + "\" of an address field is out of range");
    return int(number);
}

}   // namespace

AddressCustomizationModel AddressCustomizationModel::fromJson(const jsonutil::Json &json)
{
    if (!json.is_object())
        throw textform::MapFormError("an address field is not a map");
    AddressCustomizationModel field;
    field.id = addressInteger(json, "id");
    field.addressMasterId = addressInteger(json, "address_master_id");
    const jsonutil::Json &label = addressKey(json, "custom_label");
    if (!label.is_string())
        throw textform::MapFormError("\"custom_label\" of an address field is not a text");
    field.customLabel = QString::fromStdString(label.get<std::string>());
    field.displayPosition = addressInteger(json, "display_position");
    field.isVisible = addressInteger(json, "is_visible");
    return field;
}

jsonutil::Json AddressCustomizationModel::toJson(const QString &shopId) const
{
    jsonutil::Json json = jsonutil::Json::object();
    json["id"] = id;
    json["shop_id"] = shopId.toStdString();
    json["address_master_id"] = addressMasterId;
    json["custom_label"] = customLabel.toStdString();
    json["display_position"] = displayPosition;
    json["is_visible"] = isVisible;
    return json;
}

// An unset argument keeps the present value, while an empty label counts as given and replaces the
// old one.
AddressCustomizationModel AddressCustomizationModel::copyWith(std::optional<QString> label, std::optional<int> position,
                                                              std::optional<int> visible) const
{
    AddressCustomizationModel copy = *this;
    if (label)
        copy.customLabel = std::move(*label);
    if (position)
        copy.displayPosition = *position;
    if (visible)
        copy.isVisible = *visible;
    return copy;
}

}   // namespace settings
