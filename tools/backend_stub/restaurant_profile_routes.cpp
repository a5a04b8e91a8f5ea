// The restaurant profile's two reads on the stand-in: the information, from
// the shop's details and its administrator, and the address, kept under
// "restaurant_address".
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

}   // namespace

void BackendStub::registerRestaurantProfileRoutes()
{
    route(QStringLiteral("/api/RestaurantProfile/GetRestaurantInformation"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              const json &details = m_seed.value("shop_details", json::object());
              json owner = json::object();
              for (const json &user : m_seed.value("login", json::object()).value("users", json::array()))
                  if (user.value("user_type", 0) == 3) {
                      owner = user;
                      break;
                  }
              return reply({{"success", true},
                            {"message", "Success"},
                            {"data",
                             {{"shop_name", text(details.value("ShopName", json()))},
                              {"first_name", text(owner.value("first_name", json()))},
                              {"last_name", text(owner.value("last_name", json()))},
                              {"email_id", text(details.value("ShopOwenerEmail", json()))},
                              {"owner_eamil", text(owner.value("email_id", json()))},
                              {"mobileno", text(details.value("MobileNo", json()))},
                              {"owner_phoneno", text(owner.value("user_mobile_no", json()))}}}});
          });
    route(QStringLiteral("/api/RestaurantProfile/GetRestaurantAddress"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              json data = json::array();
              const json &address = m_seed.value("restaurant_address", json());
              if (address.is_object())
                  data.push_back(address);
              return reply({{"success", true}, {"message", "Success"}, {"data", data}});
          });
}
