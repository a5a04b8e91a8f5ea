/*
 * Converts the payout records to and from JSON. Reading goes through two tolerant helpers that
 * give an empty text or 0 where a value is missing or does not parse, so a partial account still
 * yields a usable record. Writing uses an ordered JSON type, so the keys leave in the order they
 * are listed here.
 */
#include "admin_module/online_order_payout/model/payout_models.h"

#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

namespace payout {

namespace {

using json = nlohmann::ordered_json;

QString textAt(const json &map, const char *key)
{
    return textform::textOf(textform::at(map, key)).value_or(QString());
}

// Goes through the text form, so " 42 " reads as 42. Text such as "4.5" or a number beyond 64 bits
// fails to parse and gives 0.
qint64 wholeAt(const json &map, const char *key)
{
    bool ok = false;
    const qint64 value = textAt(map, key).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// The JSON library stores UTF-8 std::string values and has no conversion from QString; toStdString
// encodes as UTF-8.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

}   // namespace

// An empty object is valid input and gives ids of 0 and empty texts; the repository relies on that
// for list entries that are not objects. Keys not read here are ignored.
RazorpayBankDetailModel RazorpayBankDetailModel::fromJson(const json &map)
{
    RazorpayBankDetailModel account;
    account.id = wholeAt(map, "id");
    account.restaurantId = wholeAt(map, "restaurant_id");
    account.razorpayAccountId = textAt(map, "razorpay_account_id");
    account.accountStatus = textAt(map, "account_status");
    account.customerFacingBusinessName = textAt(map, "customer_facing_business_name");
    account.legalName = textAt(map, "legal_name");
    account.email = textAt(map, "email");
    account.phone = textAt(map, "phone");
    account.contactName = textAt(map, "contact_name");
    account.businessType = textAt(map, "business_type");
    account.category = textAt(map, "category");
    account.subcategory = textAt(map, "subcategory");
    account.pan = textAt(map, "pan");
    account.gst = textAt(map, "gst");
    account.street1 = textAt(map, "street1");
    account.street2 = textAt(map, "street2");
    account.city = textAt(map, "city");
    account.state = textAt(map, "state");
    account.postalCode = textAt(map, "postal_code");
    account.ifscCode = textAt(map, "ifsc_code");
    account.accountNumber = textAt(map, "account_number");
    account.beneficiaryName = textAt(map, "beneficiary_name");
    return account;
}

// A list made up only of pairs that start with a string becomes a JSON object. The keys match
// those of fromJson, so a field added to one belongs in the other as well.
json RazorpayBankDetailModel::toJson() const
{
    return {{"id", id},
            {"restaurant_id", restaurantId},
            {"razorpay_account_id", utf8(razorpayAccountId)},
            {"account_status", utf8(accountStatus)},
            {"customer_facing_business_name", utf8(customerFacingBusinessName)},
            {"legal_name", utf8(legalName)},
            {"email", utf8(email)},
            {"phone", utf8(phone)},
            {"contact_name", utf8(contactName)},
            {"business_type", utf8(businessType)},
            {"category", utf8(category)},
            {"subcategory", utf8(subcategory)},
            {"pan", utf8(pan)},
            {"gst", utf8(gst)},
            {"street1", utf8(street1)},
            {"street2", utf8(street2)},
            {"city", utf8(city)},
            {"state", utf8(state)},
            {"postal_code", utf8(postalCode)},
            {"ifsc_code", utf8(ifscCode)},
            {"account_number", utf8(accountNumber)},
            {"beneficiary_name", utf8(beneficiaryName)}};
}

// Only the status differs in the copy. The provider uses this to change an account's connection
// state without altering the list it is reading.
RazorpayBankDetailModel RazorpayBankDetailModel::copyWith(const QString &status) const
{
    RazorpayBankDetailModel copy = *this;
    copy.accountStatus = status;
    return copy;
}

// The keys are capitalised here, unlike the snake_case ones of the account record, so the two
// mappings cannot be shared. Empty fields are sent as empty strings and not left out. ShopId goes
// as a number and TncAccepted as a boolean.
json PayoutOnboardingModel::toJson() const
{
    return {{"ShopId", shopId},
            {"LegalName", utf8(legalName)},
            {"Email", utf8(email)},
            {"Phone", utf8(phone)},
            {"BusinessType", utf8(businessType)},
            {"ContactName", utf8(contactName)},
            {"CustomerFacingBusinessName", utf8(customerFacingBusinessName)},
            {"Category", utf8(category)},
            {"Subcategory", utf8(subcategory)},
            {"Street1", utf8(street1)},
            {"Street2", utf8(street2)},
            {"City", utf8(city)},
            {"State", utf8(state)},
            {"PostalCode", utf8(postalCode)},
            {"Country", utf8(country)},
            {"Pan", utf8(pan)},
            {"Gst", utf8(gst)},
            {"IfscCode", utf8(ifscCode)},
            {"AccountNumber", utf8(accountNumber)},
            {"BeneficiaryName", utf8(beneficiaryName)},
            {"TncAccepted", tncAccepted}};
}

}   // namespace payout
