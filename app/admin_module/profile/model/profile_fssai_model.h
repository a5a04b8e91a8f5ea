#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace profile {

// One food licence record: its number and the stored document's file name.
struct ProfileFssaiModel {
    int id = 0;
    QString fssaiNumber;
    QString image;

    // An "id" that is not a number throws textform::MapFormError.
    static ProfileFssaiModel fromJson(const nlohmann::ordered_json &json);
};

}   // namespace profile
