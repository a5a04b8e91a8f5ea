// What the stand-in answers at checkout: the customers' claimed offers found
// by name or mobile, from the offers' claims (real_time_offer_routes.cpp) (the coupons are in coupon_routes.cpp, the
// credit accounts in credit_routes.cpp).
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

}   // namespace

void BackendStub::registerCheckoutRoutes()
{
    route(QStringLiteral("/api/OfferMaster/SearchCustomerOffers"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string keyword = lowered(queryValue(request, "search_keyword"));
              const json found = customerOfferClaims(keyword);
              return reply({{"success", true}, {"data", found}});
          });
}
