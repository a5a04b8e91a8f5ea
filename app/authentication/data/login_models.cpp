#include "authentication/data/login_models.h"

#include "core/utils/text_form.h"

namespace {

// The reply's value as text; a missing key or null reads "null", as the
// back end's own clients write it.
QString textOrNull(const nlohmann::ordered_json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end())
        return QStringLiteral("null");
    return textform::textOf(*found).value_or(QStringLiteral("null"));
}

} // namespace

PosUserData PosUserData::fromJson(const nlohmann::ordered_json &user)
{
    PosUserData data;
    data.userName = textOrNull(user, "user_name");
    data.userType = textOrNull(user, "user_type");
    const auto status = user.find("status");
    data.status = status != user.end() ? *status : nlohmann::ordered_json();
    data.id = textOrNull(user, "id");
    data.shopId = textOrNull(user, "shop_id");
    data.firstName = textOrNull(user, "first_name");
    data.lastName = textOrNull(user, "last_name");
    return data;
}

bool PosUserData::isActive() const
{
    return status.is_number() && status.get<double>() == 1.0;
}
