/*
 * Turns one user object of a login reply into plain text fields, keeping only the status as raw
 * JSON so that isActive() can test its type as well as its value.
 */
#include "authentication/data/login_models.h"

#include "core/utils/text_form.h"

PosUserData PosUserData::fromJson(const nlohmann::ordered_json &user)
{
    PosUserData data;
    data.userName = textform::text(user, "user_name");
    data.userType = textform::text(user, "user_type");
    const auto status = user.find("status");
    data.status = status != user.end() ? *status : nlohmann::ordered_json();
    data.id = textform::text(user, "id");
    data.shopId = textform::text(user, "shop_id");
    data.firstName = textform::text(user, "first_name");
    data.lastName = textform::text(user, "last_name");
    return data;
}

bool PosUserData::isActive() const
{
    // The numbers 1 and 1.0 pass; the text "1" and the boolean true do not.
    return status.is_number() && status.get<double>() == 1.0;
}
