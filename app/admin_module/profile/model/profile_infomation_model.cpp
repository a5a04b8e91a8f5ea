/*
 * Converts the restaurant's information and address between the server's JSON and the two records.
 * Reading goes through small helpers that differ in how strict they are about a value's type, and
 * a value of a forbidden type ends the conversion with textform::MapFormError. Writing lists its
 * keys explicitly, because the owner form and the store form each carry a different part of the
 * same record.
 */
#include "admin_module/profile/model/profile_infomation_model.h"

#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

namespace profile {

namespace {

using json = nlohmann::ordered_json;

std::optional<QString> textAt(const json &map, const char *key)
{
    return textform::textOf(textform::at(map, key));
}

// Used where a wrong type should stop the conversion instead of being turned into text; anyTextAt
// is the lenient counterpart for the ids.
std::optional<QString> strictTextAt(const json &map, const char *key)
{
    return textform::strictOptionalTextAt(map, key);
}

// Null stays null; any other value in its text form.
std::optional<QString> anyTextAt(const json &map, const char *key)
{
    return textform::anyTextAt(map, key);
}

json textOrNull(const std::optional<QString> &value)
{
    return textform::optionalText(value);
}

}   // namespace

ProfileInfomationModel ProfileInfomationModel::fromJson(const json &map)
{
    // The server also sends the currency's name and the chosen types as
    // lists; the record keeps the id texts only. Their shape is still checked.
    (void)strictTextAt(map, "currency");
    // The converter ignores the entries and the list is thrown away; the call is made only for the
    // exception a wrong shape raises.
    for (const char *key : {"cuisineTypes", "shopTypes"})
        (void)textform::list<int>(map, key, [](const json &) { return 0; });
    ProfileInfomationModel info;
    info.shopId = anyTextAt(map, "shop_id");
    info.shopName = strictTextAt(map, "shop_name");
    info.firstName = strictTextAt(map, "first_name");
    info.lastName = strictTextAt(map, "last_name");
    info.emailId = strictTextAt(map, "email_id");
    info.ownerEamil = strictTextAt(map, "owner_eamil");
    info.mobileno = strictTextAt(map, "mobileno");
    info.countryCode = strictTextAt(map, "countryCode");
    info.ownerPhoneno = strictTextAt(map, "owner_phoneno");
    info.promoCode = strictTextAt(map, "promo_code");
    info.timezone = strictTextAt(map, "timezone");
    info.subdomain = strictTextAt(map, "subdomain");
    info.shoplogo = strictTextAt(map, "shoplogo");
    info.shopType = strictTextAt(map, "shop_type");
    info.cuisineType = strictTextAt(map, "cuisine_type");
    info.businessTypeId = strictTextAt(map, "business_type_id");
    info.instaUrl = strictTextAt(map, "insta_url");
    info.currencyId = anyTextAt(map, "currency_id");
    return info;
}

// Each key is written whatever its field holds, so an unset field does not drop out of the
// request. Some keys differ from those fromJson reads: "first_name" comes in and "firstName" goes
// out, "owner_phoneno" comes in and "phoneno" goes out.
json ProfileInfomationModel::toJsonOwnerInfo() const
{
    return json{{"shop_id", textOrNull(shopId)},       {"firstName", textOrNull(firstName)},
                {"lastName", textOrNull(lastName)},    {"owner_email", textOrNull(ownerEamil)},
                {"phoneno", textOrNull(ownerPhoneno)}, {"promo_code", textOrNull(promoCode)}};
}

// Carries the store page's fields without the owner's names, e-mail and phone. "countryCode" is
// read but "CountryCode" is sent, so a key changed on one side must not be copied blindly to the
// other.
json ProfileInfomationModel::toJsonStoreInfo() const
{
    return json{{"shop_id", textOrNull(shopId)},
                {"shop_name", textOrNull(shopName)},
                {"email_id", textOrNull(emailId)},
                {"mobileno", textOrNull(mobileno)},
                {"CountryCode", textOrNull(countryCode)},
                {"timezone", textOrNull(timezone)},
                {"subdomain", textOrNull(subdomain)},
                {"shoplogo", textOrNull(shoplogo)},
                {"business_type_id", textOrNull(businessTypeId)},
                {"cuisine_type", textOrNull(cuisineType)},
                {"shop_type", textOrNull(shopType)},
                {"insta_url", textOrNull(instaUrl)},
                {"currency_id", textOrNull(currencyId)}};
}

ProfileAddressModel ProfileAddressModel::fromJson(const json &map)
{
    ProfileAddressModel address;
    const json &id = textform::at(map, "id");
    // A null id is a valid state and leaves id unset, which toJson sends back as null; a text such
    // as "5" or a fraction such as 5.0 throws.
    if (!id.is_null()) {
        if (!id.is_number_integer())
            throw textform::MapFormError("\"id\" is not a whole number");
        address.id = id.get<qint64>();
    }
    address.houseno = textAt(map, "houseno");
    address.address = textAt(map, "address");
    address.address1 = textAt(map, "address1");
    address.country = textAt(map, "country");
    address.state = textAt(map, "state");
    address.city = textAt(map, "city");
    address.area = textAt(map, "area");
    address.pincode = textAt(map, "pincode");
    // A coordinate that cannot be read as a number leaves its field unset and does not throw,
    // unlike a wrong id.
    address.latitude = textform::realOf(textform::at(map, "latitude"));
    address.longitude = textform::realOf(textform::at(map, "longitude"));
    return address;
}

json ProfileAddressModel::toJson() const
{
    // Goes through a JSON number to get its text form, so a set coordinate is sent as text and an
    // unset one as null.
    const auto coordinate = [](const std::optional<double> &value) {
        return value ? textOrNull(textform::textOf(json(*value))) : json();
    };
    return json{
        {"id", id ? json(*id) : json()},    {"houseno", textOrNull(houseno)},    {"address", textOrNull(address)},
        {"address1", textOrNull(address1)}, {"country", textOrNull(country)},    {"state", textOrNull(state)},
        {"city", textOrNull(city)},         {"area", textOrNull(area)},          {"pincode", textOrNull(pincode)},
        {"latitude", coordinate(latitude)}, {"longitude", coordinate(longitude)}};
}

}   // namespace profile
