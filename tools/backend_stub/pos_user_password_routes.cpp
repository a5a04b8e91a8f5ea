// A new password or PIN for one POS user, set from the back office. It
// replaces the one the logins check, for the rest of the run and across
// restarts.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <algorithm>

void BackendStub::registerPosUserPasswordRoutes()
{
    using json = nlohmann::ordered_json;
    // The back end's wire: the password travels in the query of a GET.
    route(QStringLiteral("/api/UserMaster/UpdatePOSUserPassword"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string id = stubroutes::queryValue(request, "id");
              const std::string password = stubroutes::queryValue(request, "password");
              const bool digits = !password.empty() && std::all_of(password.begin(), password.end(), [](char c) {
                  return c >= '0' && c <= '9';
              });
              json &users = m_seed["login"]["users"];
              for (json &user : users) {
                  if (id.empty() || stubroutes::text(user.value("id", json())) != id)
                      continue;
                  // The administrator's at least six digits, a PIN exactly four.
                  const bool admin = stubroutes::lowered(stubroutes::text(user.value("user_name", json()))) == "admin";
                  if (!digits || (admin ? password.size() < 6 : password.size() != 4))
                      return stubroutes::reply({{"success", false}, {"message", "The password does not meet the rule"}},
                                               QHttpServerResponse::StatusCode::BadRequest);
                  user["password"] = password;
                  if (user.contains("is_default_password"))
                      user["is_default_password"] = 0;
                  return stubroutes::reply({{"message", "Success"}});
              }
              return stubroutes::reply({{"success", false}, {"message", "No such user"}},
                                       QHttpServerResponse::StatusCode::NotFound);
          });
}
