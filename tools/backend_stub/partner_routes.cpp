// The partner account on the stand-in: its e-mail login, its password
// reset and its restaurant list, and the administrator's password reset by
// an e-mailed code. The list hands out each restaurant's administrator
// password, as the back end does, for the partner auto-login. Accounts come
// from the seed's "partner" object; changes last for the run.
#include "backend_stub.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::jsonBody;
using stubroutes::lowered;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// Returns the first account the predicate accepts, as a pointer into the seed itself, so a caller
// can change the account in place. Null means no match or no account list.
json *partnerAccount(json &seed, const std::function<bool(const json &)> &matches)
{
    json &accounts = seed["partner"]["accounts"];
    // operator[] above creates missing entries as null, so a seed without partner accounts ends
    // here instead of failing in the loop.
    if (!accounts.is_array())
        return nullptr;
    for (json &account : accounts)
        if (matches(account))
            return &account;
    return nullptr;
}

// The administrator's password of a shop, as the list carries it.
std::string adminPasswordOf(const json &seed, const std::string &shopId)
{
    // The first user of the shop with user_type 3 decides; a shop without one gives an empty
    // string. The seed is read on each call, so a password changed during the run shows up in the
    // next list.
    for (const json &user : seed.value("login", json::object()).value("users", json::array()))
        if (text(user.value("shop_id", json())) == shopId && user.value("user_type", 0) == 3)
            return text(user.value("password", json()));
    return std::string();
}

}   // namespace

// Wires the account routes, which share m_seed as their store: a password written by one handler
// is what the login check and the restaurant list read afterwards.
void BackendStub::registerPartnerRoutes()
{
    route(QStringLiteral("/api/UserMaster/PerformUserLoginWithEmailFromPOS"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return reply({{"responseCode", 0}, {"message", "the body is not a JSON object"}, {"data", nullptr}});
              // The e-mail is lowered on both sides and so compares without regard to case; the
              // password must match exactly.
              const std::string email = lowered(text(body.value("user_email", json())));
              const std::string password = text(body.value("password", json()));
              // E-mail and password are tested in one predicate, so an unknown address and a wrong
              // password end in the same reply.
              const json *account = partnerAccount(m_seed, [&](const json &a) {
                  return lowered(text(a.value("email", json()))) == email
                         && text(a.value("password", json())) == password;
              });
              if (!account)
                  return reply({{"responseCode", 0}, {"message", "Invalid email or password"}, {"data", nullptr}});
              // The fields are copied out one by one, which keeps the password and the shop list
              // out of the reply.
              return reply({{"responseCode", 1},
                            {"message", "Login successful"},
                            {"data",
                             {{"user_id", account->value("user_id", json())},
                              {"first_name", account->value("first_name", json())},
                              {"user_email", account->value("email", json())}}}});
          });

    route(QStringLiteral("/api/UserMaster/ResetPassword"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return reply({{"responseCode", 0}, {"message", "the body is not a JSON object"}});
              const std::string email = lowered(text(body.value("email", json())));
              const std::string password = text(body.value("newPassword", json()));
              // Taken as a non-const pointer because the new password is written through it into
              // the seed, where the next login finds it.
              json *account = partnerAccount(
                  m_seed, [&](const json &a) { return lowered(text(a.value("email", json()))) == email; });
              if (!account)
                  return reply({{"responseCode", 0}, {"message", "Email not registered"}});
              // The new password must be non-empty and equal to its confirmation; otherwise the
              // account keeps the old one. This runs after the lookup, so an unregistered e-mail
              // is reported first.
              if (password.empty() || password != text(body.value("confirmPassword", json())))
                  return reply({{"responseCode", 0}, {"message", "Passwords do not match"}});
              (*account)["password"] = password;
              return reply({{"responseCode", 1}, {"message", "Password reset successfully"}});
          });

    // Lists the partner's restaurants in seed order, filtered by name and cut into pages. An
    // unknown user_id gets a successful reply with no items and zero totals.
    route(QStringLiteral("/api/MenuMaster/GetUsermenudetailsPOS"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string userId = queryValue(request, "user_id");
              const std::string search = lowered(queryValue(request, "search"));
              // std::atoi gives 0 for empty or non-numeric text, so the floor of 1 covers missing
              // parameters. It also keeps the page division below from dividing by zero and the
              // start index from going negative.
              const int pageSize = std::max(1, std::atoi(queryValue(request, "pageSize").c_str()));
              const int pageNumber = std::max(1, std::atoi(queryValue(request, "pageNumber").c_str()));
              const json *account =
                  partnerAccount(m_seed, [&](const json &a) { return text(a.value("user_id", json())) == userId; });
              json matching = json::array();
              if (account) {
                  const json shops = account->value("shop_ids", json::array());
                  for (const json &restaurant : m_seed["partner"].value("restaurants", json::array())) {
                      const std::string shopId = text(restaurant.value("shop_id", json()));
                      // Both ids go through text(), so they are compared in the same form.
                      const bool owned =
                          std::any_of(shops.begin(), shops.end(), [&](const json &id) { return text(id) == shopId; });
                      // An empty search is found at position 0 of any name, so leaving it out
                      // lists all of the partner's restaurants.
                      if (owned
                          && lowered(text(restaurant.value("shop_name", json()))).find(search) != std::string::npos) {
                          // A copy, so the administrator password is added to the reply row and
                          // not to the restaurant in the seed.
                          json row = restaurant;
                          row["admin_password"] = adminPasswordOf(m_seed, shopId);
                          matching.push_back(std::move(row));
                      }
                  }
              }
              json items = json::array();
              // With 25 matches and a page size of 10, page 3 starts at index 20 and stops at the
              // end after 5 rows. A page past the end skips the loop and gives an empty list.
              for (size_t i = size_t(pageNumber - 1) * size_t(pageSize);
                   i < matching.size() && items.size() < size_t(pageSize); ++i)
                  items.push_back(matching[i]);
              const int total = int(matching.size());
              // The totals count all matches, not just this page. Adding pageSize - 1 rounds up:
              // 25 matches at 10 a page give (25 + 9) / 10 = 3 pages, and no matches give 0.
              return reply({{"responseCode", 1},
                            {"message", "Success"},
                            {"data",
                             {{"items", items},
                              {"totalRecords", total},
                              {"totalPages", (total + pageSize - 1) / pageSize},
                              {"currentPage", pageNumber}}}});
          });

    // The stand-in has no mail: the code "sent" is written to its own output,
    // so whoever runs it can read the code off the terminal.
    route(QStringLiteral("/api/TablorixWD/sendOTP_Email"), QHttpServerRequest::Method::Get,
          [](const QHttpServerRequest &request) {
              // The temporary strings live until the whole printf call is done, so their c_str()
              // pointers hold.
              std::printf("backend_stub: mail to %s: your code is %s\n", queryValue(request, "email").c_str(),
                          queryValue(request, "otp").c_str());
              // Output to a pipe or file is buffered; flushing makes the code show up at once
              // instead of when the buffer fills.
              std::fflush(stdout);
              return reply({{"success", true}, {"message", "OTP sent"}});
          });

    route(
        QStringLiteral("/api/UserMaster/UpdatePOSUserPassword"), QHttpServerRequest::Method::Get,
        [this](const QHttpServerRequest &request) {
            // The user is picked by id across all shops. An empty password matches nobody, so it
            // changes nothing and falls through to the 404 below.
            const std::string id = queryValue(request, "id");
            const std::string password = queryValue(request, "password");
            json &users = m_seed["login"]["users"];
            if (users.is_array())
                for (json &user : users)
                    if (text(user.value("id", json())) == id && !password.empty()) {
                        // Written into the seed, so for a user of type 3 this is also the password
                        // adminPasswordOf() puts into the partner's list from now on.
                        user["password"] = password;
                        // Cleared together with the change, so the user no longer counts as having
                        // the default password.
                        user["is_default_password"] = 0;
                        return reply({{"success", true}, {"message", "Password updated"}});
                    }
            return reply({{"success", false}, {"message", "No such user"}}, QHttpServerResponse::StatusCode::NotFound);
        });
}
