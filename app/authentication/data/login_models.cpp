#include "authentication/data/login_models.h"

#include "core/utils/text_form.h"

namespace {

// The reply's value as text; a missing key or null is empty text, never the
// word "null", which would be stored and shown as a name.
QString textOrEmpty(const nlohmann::ordered_json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end())
        return QString();
    return textform::textOf(*found).value_or(QString());
}

}   // namespace

PosUserData PosUserData::fromJson(const nlohmann::ordered_json &user)
{
    PosUserData data;
    data.userName = textOrEmpty(user, "user_name");
    data.userType = textOrEmpty(user, "user_type");
    const auto status = user.find("status");
    data.status = status != user.end() ? *status : nlohmann::ordered_json();
    data.id = textOrEmpty(user, "id");
    data.shopId = textOrEmpty(user, "shop_id");
    data.firstName = textOrEmpty(user, "first_name");
    data.lastName = textOrEmpty(user, "last_name");
    return data;
}

bool PosUserData::isActive() const
{
    return status.is_number() && status.get<double>() == 1.0;
}
