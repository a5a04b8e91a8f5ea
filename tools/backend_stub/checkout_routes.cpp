// What the stand-in answers at checkout: the customers' claimed offers found
// by name or mobile (the coupons are in coupon_routes.cpp, the credit
// accounts in credit_routes.cpp).
#include "backend_stub.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::lowered;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

}   // namespace

void BackendStub::registerCheckoutRoutes()
{
    route(QStringLiteral("/api/OfferMaster/SearchCustomerOffers"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string keyword = lowered(queryValue(request, "search_keyword"));
              json found = json::array();
              for (const json &offer : m_seed.value("customer_offers", json::array())) {
                  const std::string name = lowered(text(offer.value("customerName", json())));
                  const std::string mobile = text(offer.value("mobile", json()));
                  if (!keyword.empty()
                      && (name.find(keyword) != std::string::npos || mobile.find(keyword) != std::string::npos))
                      found.push_back(offer);
              }
              return reply({{"success", true}, {"data", found}});
          });
}
