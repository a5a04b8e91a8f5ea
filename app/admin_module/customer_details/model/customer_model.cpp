/*
 * Converts a customer between the server's JSON, the CustomerModel used by the register and the
 * record kept in the local box. Reading is strict about types but lenient about absent values,
 * which get defaults. The conversions are not mirror images: the id and the synced flag are lost
 * on the way from the record to the model, and toJson() leaves the id out.
 */
#include "admin_module/customer_details/model/customer_model.h"

#include <nlohmann/json.hpp>

namespace customerdetails {

namespace {

using Json = nlohmann::ordered_json;

bool readText(const Json &object, const char *key, const QString &fallback, QString &into, QString *why)
{
    const auto found = object.find(key);
    // Absent and null both give the fallback, but an empty text is taken as it stands.
    if (found == object.end() || found->is_null()) {
        into = fallback;
        return true;
    }
    // Checked first because get<std::string>() throws on any other type; this way a bad value
    // becomes a false return with a reason, if the caller asked for one.
    if (!found->is_string()) {
        if (why)
            *why = QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key));
        return false;
    }
    into = QString::fromStdString(found->get<std::string>());
    return true;
}

bool readInteger(const Json &object, const char *key, std::optional<int> &into, QString *why)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        into.reset();
        return true;
    }
    // Neither the text "5" nor the number 5.0 passes, since only JSON integers count here.
    if (!found->is_number_integer()) {
        if (why)
            *why = QStringLiteral("\"%1\" is not a whole number").arg(QLatin1String(key));
        return false;
    }
    into = found->get<int>();
    return true;
}

}   // namespace

std::optional<CustomerModel> CustomerModel::fromJson(const Json &object, QString *why)
{
    if (!object.is_object()) {
        if (why)
            *why = QStringLiteral("a customer is not a JSON object");
        return std::nullopt;
    }
    CustomerModel customer;
    std::optional<int> shop;
    const QString dash = QStringLiteral("-");
    // The chain stops at the first value of a wrong type, so the reason names that key and the
    // half-filled customer is discarded. Absent keys do not stop it: an empty object gives a
    // customer named "Guest" with "-" in the other texts.
    if (!readInteger(object, "id", customer.id, why) || !readInteger(object, "shop_id", shop, why)
        || !readText(object, "name", QStringLiteral("Guest"), customer.name, why)
        || !readText(object, "email_id", dash, customer.emailId, why)
        || !readText(object, "phone_number", dash, customer.phoneNumber, why)
        || !readText(object, "country_code", dash, customer.countryCode, why)
        || !readText(object, "address", dash, customer.address, why)
        || !readText(object, "whatsapp_number", dash, customer.whatsappNumber, why)
        || !readText(object, "whatsapp_country_code", dash, customer.whatsappCountryCode, why)
        || !readText(object, "car_number", dash, customer.carNumber, why))
        return std::nullopt;
    // An absent shop becomes 0, while an absent id stays unset so that toOffline() can tell it
    // from a real one.
    customer.shopId = shop.value_or(0);
    return customer;
}

Json CustomerModel::toJson() const
{
    // The shop id goes out as text, 7 as "7", although fromJson() accepts it only as a number; the
    // output therefore cannot be read back by fromJson().
    return Json{{"shop_id", QString::number(shopId).toStdString()},
                {"name", name.toStdString()},
                {"email_id", emailId.toStdString()},
                {"phone_number", phoneNumber.toStdString()},
                {"country_code", countryCode.toStdString()},
                {"address", address.toStdString()},
                {"whatsapp_number", whatsappNumber.toStdString()},
                {"whatsapp_country_code", whatsappCountryCode.toStdString()},
                {"car_number", carNumber.toStdString()}};
}

shop::OfflineCustomerDataModel toOffline(const CustomerModel &customer, bool synced)
{
    shop::OfflineCustomerDataModel record;
    record.shopId = QString::number(customer.shopId);
    record.name = customer.name;
    record.emailId = customer.emailId;
    record.phoneNumber = customer.phoneNumber;
    record.countryCode = customer.countryCode;
    record.address = customer.address;
    // The model has no such flag, so the caller has to say whether the server already knows this
    // customer.
    record.synced = synced;
    record.whatsappNumber = customer.whatsappNumber;
    record.whatsappCountryCode = customer.whatsappCountryCode;
    record.carNumber = customer.carNumber;
    // Without a server id the record's customerId is left untouched, rather than set to a made-up
    // number.
    if (customer.id)
        record.customerId = QString::number(*customer.id);
    return record;
}

CustomerModel toApi(const shop::OfflineCustomerDataModel &record)
{
    CustomerModel customer;
    // toInt() gives 0 for a text that is not a number, the same value fromJson() uses for an
    // absent shop.
    customer.shopId = record.shopId.toInt();
    customer.name = record.name;
    customer.emailId = record.emailId;
    customer.phoneNumber = record.phoneNumber;
    customer.countryCode = record.countryCode;
    customer.address = record.address;
    // Unset optional texts become empty here, not the "-" that fromJson() puts in for absent ones,
    // so code showing a customer has to handle both.
    customer.whatsappNumber = record.whatsappNumber.value_or(QString());
    customer.whatsappCountryCode = record.whatsappCountryCode.value_or(QString());
    customer.carNumber = record.carNumber.value_or(QString());
    return customer;
}

}   // namespace customerdetails
