#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The back end's newest desktop build.
struct UpdateModel {
    QString wDesktopVersion;   // "w_desktop_version"
    int updateType = 0;        // "update_type": 0 optional, anything else mandatory

    bool isMandatory() const { return updateType != 0; }

    // No value when "w_desktop_version" is not a text or "update_type" not
    // an integer; `error` (when given) then says which.
    static std::optional<UpdateModel> fromJson(const nlohmann::ordered_json &json, QString *error = nullptr);
};
