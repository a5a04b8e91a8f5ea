/*
 * Turns one version entry of the back end's JSON into an UpdateModel, checking the type of both
 * fields before reading them. The first mismatch ends the parse with a reason, and `error` is left
 * untouched on success.
 */
#include "core/update_checker/update_model.h"

#include <limits>

std::optional<UpdateModel> UpdateModel::fromJson(const nlohmann::ordered_json &json, QString *error)
{
    const auto fail = [error](const char *why) -> std::optional<UpdateModel> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (!json.is_object())
        return fail("the version entry is not an object");
    const auto version = json.find("w_desktop_version");
    if (version == json.end() || !version->is_string())
        return fail("\"w_desktop_version\" is missing or not a text");
    const auto type = json.find("update_type");
    if (type == json.end() || !type->is_number_integer())
        return fail("\"update_type\" is missing or not an integer");
    // Any value other than 0 is mandatory, so an out-of-range one stays mandatory.
    int updateType = 1;
    // The library keeps unsigned and signed integers apart, so each is range-checked in its own
    // type. A plain cast of 4294967296 to int would give 0 and make the update optional; here it
    // becomes 1.
    if (type->is_number_unsigned()) {
        const auto value = type->get<std::uint64_t>();
        updateType = value <= std::uint64_t(std::numeric_limits<int>::max()) ? int(value) : 1;
    } else {
        const auto value = type->get<std::int64_t>();
        updateType =
            value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() ? int(value) : 1;
    }
    UpdateModel model;
    model.wDesktopVersion = QString::fromStdString(version->get<std::string>());
    model.updateType = updateType;
    return model;
}
