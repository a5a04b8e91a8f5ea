// The upload of the shop's address fields. It replaces the seeded list that
// the address download serves, so a saved change reaches the next download,
// as on the real back end.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

namespace {

using json = nlohmann::ordered_json;

// A field as the download gives it: the five keys, integers where the
// download has integers.
bool readField(const json &field, json *out)
{
    if (!field.is_object())
        return false;
    for (const char *key : {"id", "address_master_id", "display_position", "is_visible"}) {
        if (!field.contains(key) || !field.at(key).is_number_integer())
            return false;
    }
    if (!field.contains("custom_label") || !field.at("custom_label").is_string())
        return false;
    *out = json{{"id", field.at("id")},
                {"address_master_id", field.at("address_master_id")},
                {"custom_label", field.at("custom_label")},
                {"display_position", field.at("display_position")},
                {"is_visible", field.at("is_visible")}};
    return true;
}

}   // namespace

void BackendStub::registerAddressCustomizationRoutes()
{
    route(QStringLiteral("/api/TablorixWD/UpdateAddressConfigurationForShop"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              const json address = body.is_object() ? body.value("address", json()) : json();
              const std::string seededShop = m_seed.value("shop", json::object()).value("shop_id", "");
              if (!address.is_array())
                  return stubroutes::reply({{"success", false}, {"message", "address is not a list"}},
                                           QHttpServerResponse::StatusCode::BadRequest);
              json fields = json::array();
              for (const json &field : address) {
                  json read;
                  if (!readField(field, &read) || !field.value("shop_id", json()).is_string()
                      || field.at("shop_id").get<std::string>() != seededShop)
                      return stubroutes::reply({{"success", false}, {"message", "an address field does not read"}},
                                               QHttpServerResponse::StatusCode::BadRequest);
                  fields.push_back(std::move(read));
              }
              m_seed["address_fields"] = std::move(fields);
              return stubroutes::reply({{"success", true}, {"message", "Success"}});
          });
}
