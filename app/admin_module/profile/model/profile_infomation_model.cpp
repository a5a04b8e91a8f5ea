#include "admin_module/profile/model/profile_infomation_model.h"

#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

namespace profile {

namespace {

std::optional<QString> textAt(const nlohmann::ordered_json &json, const char *key)
{
    return textform::textOf(textform::at(json, key));
}

}   // namespace

ProfileInfomationModel ProfileInfomationModel::fromJson(const nlohmann::ordered_json &json)
{
    return {textAt(json, "shop_name"),    textAt(json, "first_name"),  textAt(json, "last_name"),
            textAt(json, "email_id"),     textAt(json, "owner_eamil"), textAt(json, "mobileno"),
            textAt(json, "owner_phoneno")};
}

ProfileAddressModel ProfileAddressModel::fromJson(const nlohmann::ordered_json &json)
{
    return {textAt(json, "houseno"),
            textAt(json, "address"),
            textAt(json, "address1"),
            textAt(json, "area"),
            textAt(json, "city"),
            textAt(json, "state"),
            textAt(json, "pincode"),
            textform::realOf(textform::at(json, "latitude")),
            textform::realOf(textform::at(json, "longitude"))};
}

}   // namespace profile
