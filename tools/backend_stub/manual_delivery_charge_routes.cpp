// The shop's manual delivery charges: the amounts as the text of a JSON
// array of numbers and the switch, one record per shop. A save replaces the
// record for the rest of the run and across restarts.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using json = nlohmann::ordered_json;

constexpr std::size_t kMaxCharges = 10;

// Whether `text` is what the back office writes: a JSON array of at most
// ten different amounts, each a number or a number text, none negative.
bool readableAmounts(const std::string &text)
{
    // With exceptions switched off, unreadable text gives a discarded value, which is not an array
    // and is refused by the next test. An empty array passes and means no charges.
    const json amounts = json::parse(text, nullptr, false);
    if (!amounts.is_array() || amounts.size() > kMaxCharges)
        return false;
    std::vector<double> seen;
    for (const json &amount : amounts) {
        if (!amount.is_number() && !amount.is_string())
            return false;
        double value = 0;
        if (amount.is_string()) {
            // This inner name hides the parameter: from here to the end of the branch it is the
            // single amount, not the whole list.
            const std::string &text = amount.get_ref<const std::string &>();
            char *end = nullptr;
            value = std::strtod(text.c_str(), &end);
            // The number must use up the whole text: "2.50" passes, "2.5x" stops at the x and is
            // refused. Empty text needs its own test, because strtod() then stops at the
            // terminator and would look like a complete read of 0.
            if (text.empty() || *end != '\0')
                return false;
        } else {
            value = amount.get<double>();
        }
        // strtod() also accepts texts such as "inf" and "nan", which are sorted out here.
        if (!std::isfinite(value) || value < 0)
            return false;
        // Amounts are compared as numbers, so 5 and "5.00" count as the same and the list is
        // refused. With at most ten entries a plain scan is enough.
        for (double other : seen)
            if (other == value)
                return false;
        seen.push_back(value);
    }
    return true;
}

}   // namespace

void BackendStub::registerManualDeliveryChargeRoutes()
{
    // Only the seed's own shop has a record. The test for empty text comes first so that a seed
    // without a shop_id, which reads as empty here, does not match a request without one.
    const auto seededShop = [this](const std::string &shopId) {
        return !shopId.empty() && shopId == m_seed.value("shop", json::object()).value("shop_id", "");
    };
    // Set only when missing, so a record already in the state is kept. The default is an empty
    // list with the switch at 0.
    if (!m_seed.contains("manual_delivery_charge"))
        m_seed["manual_delivery_charge"] = {{"delivery_charges", "[]"}, {"status", 0}};

    route(QStringLiteral("/api/UserMaster/GetTablorixDeliveryChargeManual"), QHttpServerRequest::Method::Get,
          [this, seededShop](const QHttpServerRequest &request) {
              const std::string shopId = stubroutes::queryValue(request, "shop_id");
              if (!seededShop(shopId))
                  return stubroutes::reply({{"message", "No record found"}, {"data", nullptr}});
              json record = m_seed.value("manual_delivery_charge", json::object());
              return stubroutes::reply(
                  {{"message", "Success"},
                   {"data", json::array({{{"shop_id", shopId},
                                          {"delivery_charges", record.value("delivery_charges", "[]")},
                                          {"status", record.value("status", 0)}}})}});
          });

    route(QStringLiteral("/api/UserMaster/AddTablorixDeliveryChargeManual"), QHttpServerRequest::Method::Post,
          [this, seededShop](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // The shop is named twice, in the query and in the body, and both must be the seeded
              // one. The is_object() test must stay first, because value() throws on other JSON
              // types.
              if (!body.is_object() || !seededShop(stubroutes::queryValue(request, "shop_id"))
                  || !seededShop(stubroutes::text(body.value("shop_id", json()))))
                  return stubroutes::reply({{"success", false}, {"message", "Unknown shop"}},
                                           QHttpServerResponse::StatusCode::BadRequest);
              // value() returns a copy; binding it to a const reference keeps that copy alive to
              // the end of the handler.
              const json &charges = body.value("delivery_charges", json());
              const json &status = body.value("status", json());
              if (!charges.is_string() || !readableAmounts(charges.get<std::string>()))
                  return stubroutes::reply(
                      {{"success", false}, {"message", "delivery_charges is not a list of amounts"}},
                      QHttpServerResponse::StatusCode::BadRequest);
              // Strict about the type: "1", true and 1.0 are all refused, since none of them is a
              // JSON integer.
              if (!status.is_number_integer() || (status.get<int>() != 0 && status.get<int>() != 1))
                  return stubroutes::reply({{"success", false}, {"message", "status must be 0 or 1"}},
                                           QHttpServerResponse::StatusCode::BadRequest);
              // Reached only after all checks, so a refused request leaves the old record as it
              // was. The amounts are kept as the very text that was sent, not parsed and written
              // anew, and the listing returns that text.
              m_seed["manual_delivery_charge"] = {{"delivery_charges", charges}, {"status", status}};
              return stubroutes::reply({{"message", "Success"}});
          });
}
