// Payout onboarding on the stand-in's admin routes: the shop's payout
// accounts, a new one from the onboarding form (checked as the payment
// service would: the e-mail not yet used, the IFSC and phone in form), and
// the choice of the connected one ("created"; the others "disconnected").
// Kept under "payout_accounts".
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>

#include <algorithm>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// Returns a reference into the seed itself, so edits and new entries made through it stay there. A
// missing key is created as null and then becomes an empty array, which lets callers loop without
// a check. Creating the key can move the seed's other members, since an ordered_json object keeps
// them in a vector; take references to those after this call, not before.
json &accountsOf(json &seed)
{
    json &kept = seed["payout_accounts"];
    if (!kept.is_array())
        kept = json::array();
    return kept;
}

// A refusal differs from a success only by the status flag in the body: no HTTP status is passed
// on to reply.
QHttpServerResponse answer(bool status, const std::string &message)
{
    return reply({{"status", status}, {"message", message}});
}

// The anchored pattern has to cover the whole value. Without it a valid number inside a longer
// text, as in "x9876543210y", would pass.
bool matches(const char *pattern, const std::string &value)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)))
        .match(QString::fromStdString(value))
        .hasMatch();
}

// What the payment service would refuse in an onboarding body, or nothing.
std::optional<std::string> problemOf(const json &seed, const json &body)
{
    // The first field that fails decides the message, in the order of this list. The type test
    // with its null default comes first because reading a missing key of a const object with [] is
    // undefined. Once the loop is through, these keys are known to hold strings, and the rest of
    // the onboarding reads them directly.
    for (const char *key :
         {"LegalName", "Email", "Phone", "BusinessType", "ContactName", "CustomerFacingBusinessName", "Street1", "City",
          "State", "PostalCode", "Pan", "IfscCode", "AccountNumber", "BeneficiaryName"})
        if (!body.value(key, json()).is_string() || text(body[key]).empty())
            return std::string(key) + " is required";
    // Only a JSON true passes: a missing key gives null, and a text "true" is no boolean, so both
    // are refused before the get.
    if (!body.value("TncAccepted", json()).is_boolean() || !body["TncAccepted"].get<bool>())
        return std::string("The terms must be accepted");
    // Ten digits starting with 6 to 9: 9876543210 passes, while 5876543210 and +919876543210 do
    // not.
    if (!matches("[6-9][0-9]{9}", text(body["Phone"])))
        return std::string("The phone format is invalid.");
    // Four capitals, a zero, then six capitals or digits: ABCD0123456 passes, abcd0123456 does
    // not.
    if (!matches("[A-Z]{4}0[A-Z0-9]{6}", text(body["IfscCode"])))
        return std::string("Invalid IFSC Code");
    const std::string email = stubroutes::lowered(text(body["Email"]));
    // Compares against the accounts of every shop, ignoring case on both sides. The seed is const
    // here, so the list is read with an empty array as default and the key is not created as
    // accountsOf would do.
    for (const json &account : seed.value("payout_accounts", json::array()))
        if (stubroutes::lowered(text(account.value("email", json()))) == email)
            return std::string("Merchant email already exists for account");
    return std::nullopt;
}

}   // namespace

// The two handlers that change accounts finish their checks before they alter one, so a refused
// request leaves the accounts as they were. After either succeeds, a single account in the list is
// "created".
void BackendStub::registerPayoutRoutes()
{
    route(QStringLiteral("/api/Stripe/GetRazorpayBankDetails"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shop = queryValue(request, "shopId");
              if (!isSeededShop(m_seed, shop))
                  return answer(false, "unknown shop");
              // A shop without accounts gets an empty list and still a true status. The shop is
              // compared as text because the query gives text while onboarding stores a number.
              json list = json::array();
              for (const json &account : accountsOf(m_seed))
                  if (text(account.value("restaurant_id", json())) == shop)
                      list.push_back(account);
              return reply({{"status", true}, {"message", "Success"}, {"result", list}});
          });
    route(QStringLiteral("/api/Stripe/OnboardRazorpay"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // The order of the tests matters: value() throws on anything but an object, and get
              // needs the integer already proved. A ShopId sent as text is refused.
              if (!body.is_object() || !body.value("ShopId", json()).is_number_integer()
                  || !isSeededShop(m_seed, std::to_string(body["ShopId"].get<long long>())))
                  return answer(false, "unknown shop");
              if (const std::optional<std::string> problem = problemOf(m_seed, body))
                  return answer(false, *problem);
              json &accounts = accountsOf(m_seed);
              // The new id is one above the highest, not the count, so gaps cause no repeat: ids 1
              // and 4 give 5, an empty list gives 1.
              long long next = 1;
              for (json &account : accounts) {
                  next = std::max(next, account.value("id", 0LL) + 1);
                  // The new account is the connected one.
                  if (text(account.value("account_status", json())) == "created")
                      account["account_status"] = "disconnected";
              }
              // Appended only after the loop, as growing the array may move the accounts it refers
              // to. Fields that problemOf has checked are read with []; the optional ones go
              // through value() with a null default, since the body may lack them.
              accounts.push_back({{"id", next},
                                  {"restaurant_id", body["ShopId"].get<long long>()},
                                  {"razorpay_account_id", "acc_stub" + std::to_string(next)},
                                  {"account_status", "created"},
                                  {"customer_facing_business_name", text(body["CustomerFacingBusinessName"])},
                                  {"legal_name", text(body["LegalName"])},
                                  {"email", text(body["Email"])},
                                  {"phone", text(body["Phone"])},
                                  {"contact_name", text(body["ContactName"])},
                                  {"business_type", text(body["BusinessType"])},
                                  {"category", text(body.value("Category", json()))},
                                  {"subcategory", text(body.value("Subcategory", json()))},
                                  {"pan", text(body["Pan"])},
                                  {"gst", text(body.value("Gst", json()))},
                                  {"street1", text(body["Street1"])},
                                  {"street2", text(body.value("Street2", json()))},
                                  {"city", text(body["City"])},
                                  {"state", text(body["State"])},
                                  {"postal_code", text(body["PostalCode"])},
                                  {"ifsc_code", text(body["IfscCode"])},
                                  {"account_number", text(body["AccountNumber"])},
                                  {"beneficiary_name", text(body["BeneficiaryName"])}});
              return answer(true, "Onboarding details submitted successfully");
          });
    route(QStringLiteral("/api/Stripe/ConnectRazorpay"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shop = queryValue(request, "shopId");
              if (!isSeededShop(m_seed, shop))
                  return answer(false, "unknown shop");
              const std::string id = queryValue(request, "id");
              json &accounts = accountsOf(m_seed);
              // Both the id and the shop must match, so an account of another shop is answered as
              // not found.
              const auto chosen = std::find_if(accounts.begin(), accounts.end(), [&](const json &account) {
                  return text(account.value("id", json())) == id
                         && text(account.value("restaurant_id", json())) == shop;
              });
              if (chosen == accounts.end())
                  return answer(false, "No such account");
              // Disconnect first, then mark the chosen one. The other way round, the chosen
              // account would be switched off again by this loop. Nothing is added in between, so
              // the iterator stays valid.
              for (json &account : accounts)
                  if (text(account.value("account_status", json())) == "created")
                      account["account_status"] = "disconnected";
              (*chosen)["account_status"] = "created";
              return answer(true, "Connected");
          });
}
