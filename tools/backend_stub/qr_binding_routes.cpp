// The dynamic QR identifiers of the stand-in: a printed identifier bound to
// the ordering link of a table or of the take-away point, kept with the
// store. An identifier already bound to another link is refused.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;

json failed(const std::string &message)
{
    return {{"response_code", "0"}, {"message", message}};
}

}   // namespace

void BackendStub::registerQrBindingRoutes()
{
    route(QStringLiteral("/api/tablorixwd/UpdateDynamicQRBindingFromAppDynamicURL"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string subDomain = queryValue(request, "subdomain");
              const std::string qrId = queryValue(request, "qr_id");
              const std::string url = queryValue(request, "url");
              const std::string shopSubDomain =
                  m_seed.value("shop_details", json::object()).value("ShopSubDomain", std::string());
              if (subDomain.empty() || subDomain != shopSubDomain)
                  return reply(failed("Unknown subdomain"));
              if (qrId.empty() || url.empty())
                  return reply(failed("qr_id and url are required"));
              json &bindings = m_seed["qr_bindings"];
              if (!bindings.is_object())
                  bindings = json::object();
              if (bindings.contains(qrId) && bindings[qrId].value("url", std::string()) != url)
                  return reply(failed("This QR id is bound to another link"));
              bindings[qrId] = {{"subdomain", subDomain}, {"url", url}};
              return reply({{"response_code", "1"}, {"message", "SUCCESS"}});
          });
}
