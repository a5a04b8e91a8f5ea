/*
 * Converts accounts and user types between the server's JSON and the app's structs. Reading is
 * strict, so a value of the wrong kind throws and the caller's whole parse fails; writing uses the
 * request's key names, which differ in one place.
 */
#include "admin_module/manage_staff/model/staff_user_model.h"

#include "core/utils/text_form.h"

namespace managestaff {

namespace {

using Json = jsonutil::Json;

// A null value is refused along with a missing key, so a user type never gets a default id or
// name.
const Json &required(const Json &json, const char *key)
{
    const Json &value = textform::at(json, key);
    if (value.is_null())
        throw textform::MapFormError(std::string("a user type has no \"") + key + "\"");
    return value;
}

}   // namespace

StaffUserModel StaffUserModel::fromJson(const Json &json)
{
    StaffUserModel user;
    user.id = textform::strictIntegerAt(json, "id");
    user.userName = textform::strictTextAt(json, "user_name");
    user.emailId = textform::strictTextAt(json, "email_id");
    user.password = textform::strictTextAt(json, "password");
    user.firstName = textform::strictTextAt(json, "first_name");
    user.lastName = textform::strictTextAt(json, "last_name");
    user.userType = textform::strictIntegerAt(json, "user_type");
    // Read leniently, unlike its neighbours: a shop id that gives no text becomes "0" instead of
    // throwing.
    user.shopId = textform::textOf(textform::at(json, "shop_id")).value_or(QStringLiteral("0"));
    user.status = textform::strictIntegerAt(json, "status");
    user.userMobileNo = textform::strictTextAt(json, "user_mobile_no");
    return user;
}

// Not the mirror of fromJson, which reads the type from "user_type", so the output does not read
// back unchanged.
Json StaffUserModel::toJson() const
{
    Json json = Json::object();
    json["user_name"] = jsonutil::toStd(userName);
    json["email_id"] = jsonutil::toStd(emailId);
    json["password"] = jsonutil::toStd(password);
    json["first_name"] = jsonutil::toStd(firstName);
    json["last_name"] = jsonutil::toStd(lastName);
    json["userTypeId"] = userType;
    json["shop_id"] = jsonutil::toStd(shopId);
    json["status"] = status;
    json["user_mobile_no"] = jsonutil::toStd(userMobileNo);
    // Only an absent id is left out; an id of 0, as the add form sets it, is sent.
    if (id)
        json["id"] = *id;
    return json;
}

UserTypeModel UserTypeModel::fromJson(const Json &json)
{
    UserTypeModel type;
    type.id = textform::strictInteger(required(json, "id"), "id");
    type.typeName = textform::strictText(required(json, "type_name"), "type_name");
    return type;
}

}   // namespace managestaff
