// The shop's courier integrations on the public web endpoint: the saved
// Porter and Lalamove credentials, saving them, and Lalamove's markets. The
// seeded shop has Lalamove linked and no Porter account yet.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>

namespace {

using json = nlohmann::ordered_json;

// The one shop these routes answer for. A seed without a "shop" object falls back to an empty one,
// so the lookup does not throw.
std::string shopIdOf(const json &seed)
{
    return stubroutes::text(seed.value("shop", json::object()).value("shop_id", json()));
}

// Fills in only what is absent, so courier data already in the seed stays. Afterwards "markets",
// "lalamove" and "porter" all exist, which the const lookups in savedReply and isMarket depend on.
// Porter starts as null, which savedReply turns into an empty list.
void seedCouriers(json &seed)
{
    json &couriers = seed["couriers"];
    if (!couriers.is_object())
        couriers = json::object();
    if (!couriers.contains("markets"))
        couriers["markets"] = json::array({{{"country", "Hong Kong"}},
                                           {{"country", "Malaysia"}},
                                           {{"country", "Philippines"}},
                                           {{"country", "Singapore"}},
                                           {{"country", "Thailand"}}});
    if (!couriers.contains("lalamove"))
        couriers["lalamove"] = {{"api_key", "pk-demo-lalamove-1001"},
                                {"api_secret", "sk-demo-lalamove-1001"},
                                {"delivery_process", "1"},
                                {"country", "Malaysia"}};
    if (!couriers.contains("porter"))
        couriers["porter"] = nullptr;
}

// The saved record of a courier, as the web endpoint wraps it.
QHttpServerResponse savedReply(const json &seed, const QHttpServerRequest &request, const char *courier)
{
    // Another shop's id or a courier with no record still gets status true, only with an empty
    // list: {"Result": {"status": true, "result": []}}. A saved record is the list's single
    // element.
    json result = json::array();
    // On a const json, operator[] does not create a missing key and must not be used for one;
    // seedCouriers has put both levels there.
    const json &saved = seed["couriers"][courier];
    if (stubroutes::queryValue(request, "ShopId") == shopIdOf(seed) && saved.is_object())
        result.push_back(saved);
    return stubroutes::reply({{"Result", {{"status", true}, {"result", result}}}});
}

// This file's own refusal, sent with HTTP status 400. The helpers from stubroutes are called by
// their qualified names here, so the plain name means this function.
QHttpServerResponse refusal(const char *message)
{
    return stubroutes::reply({{"success", false}, {"message", message}}, QHttpServerResponse::StatusCode::BadRequest);
}

// Compares with text, so the strings "0" and "1" pass while the numbers 0 and 1 are refused.
bool isDispatchMode(const json &value)
{
    return value == "0" || value == "1";
}

// The name must match a listed market exactly, letter case included: "Malaysia" is found,
// "malaysia" is not.
bool isMarket(const json &seed, const json &country)
{
    if (!country.is_string())
        return false;
    for (const json &market : seed["couriers"]["markets"])
        if (market.value("country", json()) == country)
            return true;
    return false;
}

// Gives empty text for a body that is not an object, so the handlers can call it before they know
// what was posted.
std::string trimmedText(const json &body, const char *key)
{
    std::string value = body.is_object() ? stubroutes::text(body.value(key, json())) : std::string();
    // Both searches give npos when the text is blank throughout, hence the test before substr. For
    // "  ab " first is 2 and last is 3, so two characters are kept.
    const auto first = value.find_first_not_of(" \t\r\n");
    const auto last = value.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

}   // namespace

void BackendStub::registerCourierRoutes()
{
    // Has to run before a request is served, because the handlers look up the courier keys without
    // creating them.
    seedCouriers(m_seed);
    route(QStringLiteral("/api/Delivery/GetPorterdetaildsWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) { return savedReply(m_seed, request, "porter"); });
    route(QStringLiteral("/api/Delivery/GetlalamoveWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) { return savedReply(m_seed, request, "lalamove"); });
    route(QStringLiteral("/api/Delivery/GetLalaMoveMarket"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &) {
              // The markets are the same for any caller, and unlike the saved records they are not
              // wrapped in "Result".
              return stubroutes::reply({{"status", true}, {"result", m_seed["couriers"]["markets"]}});
          });
    route(QStringLiteral("/api/Delivery/SavePorterData"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // The "t1" test also stops a body that is not an object, since its text comes out
              // empty. The value() and at() calls further down rely on that.
              if (trimmedText(body, "shopId") != shopIdOf(m_seed) || trimmedText(body, "t1") != "Porter")
                  return refusal("Invalid request");
              const std::string key = trimmedText(body, "ApiKey");
              if (key.empty())
                  return refusal("API key is required");
              if (!isDispatchMode(body.value("delivery_process", json())))
                  return refusal("Invalid delivery process");
              // Replaces the whole record, so nothing of an earlier one remains. The key is stored
              // trimmed, the delivery process just as it was sent.
              m_seed["couriers"]["porter"] = {{"api_key", key}, {"delivery_process", body.at("delivery_process")}};
              return stubroutes::reply({{"success", true}, {"message", "Porter details saved"}});
          });
    route(QStringLiteral("/api/Delivery/SaveLalaMoveData"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (trimmedText(body, "shopId") != shopIdOf(m_seed) || trimmedText(body, "t1") != "LalaMove")
                  return refusal("Invalid request");
              const std::string key = trimmedText(body, "ApiKey");
              const std::string secret = trimmedText(body, "ApiSecret");
              if (key.empty() || secret.empty())
                  return refusal("API key and secret are required");
              // A missing country reads as null, which isMarket refuses, so at("country") below
              // cannot throw.
              if (!isMarket(m_seed, body.value("country", json())))
                  return refusal("Please select a country");
              // Lalamove posts this value under "delivery_process_lala", but it is kept as
              // "delivery_process", the key Porter's record has too.
              if (!isDispatchMode(body.value("delivery_process_lala", json())))
                  return refusal("Invalid delivery process");
              // Nothing is written until each check has passed, so a refused save leaves the
              // earlier record as it was.
              m_seed["couriers"]["lalamove"] = {{"api_key", key},
                                                {"api_secret", secret},
                                                {"delivery_process", body.at("delivery_process_lala")},
                                                {"country", body.at("country")}};
              return stubroutes::reply({{"success", true}, {"message", "Lalamove details saved"}});
          });
}
