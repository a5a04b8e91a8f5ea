// The bill round-off rule of the shop on the stand-in: the rule the menu
// refresh and the customisation screen read, and its two writes. The rule is
// kept as the back end keeps it: a list of one object, either {"flag": 0}
// while off or {"name", "value"} while on; switching on brings back the rule
// kept before.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::accepted;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::refusal;

bool isStepIndex(const std::string &value)
{
    bool ok = false;
    const int index = QString::fromStdString(value).toInt(&ok);
    return ok && index >= 0 && index <= 7;
}

}   // namespace

void BackendStub::registerCustomizationRoutes()
{
    route(QStringLiteral("/api/tablorixwd/updateRoundoffType"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return refusal("Unknown shop");
              const std::string name = queryValue(request, "name");
              const std::string value = queryValue(request, "value");
              if (name.rfind("Round Off ", 0) != 0 || !isStepIndex(value))
                  return refusal("name must be a round-off rule and value a step from 0 to 7");
              m_seed["round_off_rule"] = {{"name", name}, {"value", value}};
              m_seed["round_off"] = json::array({m_seed["round_off_rule"]});
              return accepted();
          });
    route(QStringLiteral("/api/tablorixwd/updateRoundoffFlage"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return refusal("Unknown shop");
              const std::string flag = queryValue(request, "flag");
              if (flag != "0" && flag != "1")
                  return refusal("flag must be 0 or 1");
              json &rules = m_seed["round_off"];
              // The rule in force before it was switched off.
              if (rules.is_array() && !rules.empty() && rules.front().contains("name"))
                  m_seed["round_off_rule"] = rules.front();
              if (flag == "0")
                  rules = json::array({{{"flag", 0}}});
              else if (m_seed.contains("round_off_rule") && m_seed["round_off_rule"].is_object())
                  rules = json::array({m_seed["round_off_rule"]});
              else
                  rules = json::array({{{"flag", 1}}});
              return accepted();
          });
}
