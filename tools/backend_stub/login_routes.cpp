// The login calls of the stand-in: restaurant, admin and staff, demo and
// partner logins, terminal registration, users' device logins, the staff
// list and the forgotten-password mail. Accounts come from the seed's
// "login" object; its passwords and PINs are test values of the stand-in.
#include "backend_stub.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrlQuery>

#include <cstdio>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::jsonBody;
using stubroutes::lowered;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// A user as the login replies carry it: never its password.
json publicUser(const json &user)
{
    // Copies a user member by member and leaves out the two password members. Anything else the
    // seed gives a user goes out as it is, so a new member that clients must not see has to be
    // excluded here too. The login replies and the staff list both pass through this.
    json out = json::object();
    for (auto it = user.begin(); it != user.end(); ++it)
        if (it.key() != "password" && it.key() != "is_default_password")
            out[it.key()] = it.value();
    return out;
}

// Picks a shop's users in the order of the seed, which matters where callers take the first match.
// Both ids go through text(), so the comparison is between texts whatever JSON type the seed uses.
// A shop without users, or a seed without a "users" list, gives an empty array. The copies still
// hold the passwords, so a handler must use publicUser() before it sends one.
json usersOfShop(const json &login, const std::string &shopId)
{
    json users = json::array();
    for (const json &user : login.value("users", json::array()))
        if (text(user.value("shop_id", json())) == shopId)
            users.push_back(user);
    return users;
}

}   // namespace

// The handlers use two sources: accounts are read from m_seed and never changed here, while
// terminal ids and login statuses are written to m_loginState, under "devices" and "statuses".
void BackendStub::registerLoginRoutes()
{
    // Looks the accounts up anew on each call and returns a copy. The loops below can run over
    // login().value(...) directly, because value() returns its own copy, which the range-for keeps
    // alive after the temporary from login() is gone.
    const auto login = [this]() -> json { return m_seed.value("login", json::object()); };

    route(QStringLiteral("/api/UserMaster/AdminUserPOSLogin"), QHttpServerRequest::Method::Get,
          [login](const QHttpServerRequest &request) {
              const std::string email = lowered(queryValue(request, "email_id"));
              const std::string password = queryValue(request, "pwd");
              // Email and password must match in the same entry, so a second restaurant with the
              // same email is still tried when the first one's password differs. The email is
              // compared in lowered form, the password exactly.
              for (const json &restaurant : login().value("restaurants", json::array())) {
                  if (lowered(restaurant.value("email", "")) == email && restaurant.value("password", "") == password)
                      return reply({{"message", "Success"},
                                    {"data", json::array({{{"shop_id", restaurant.value("shop_id", json())}}})}});
              }
              return reply({{"message", "Invalid email or password"}, {"data", json::array()}});
          });

    // One handler serves both token logins below. It narrows the users to the body's shop, then
    // finds the name in lowered form, then checks status and password in that order.
    const auto userLogin = [login](const QHttpServerRequest &request) {
        const json body = jsonBody(request);
        // This has to come first, because value() throws on anything but a JSON object.
        if (!body.is_object())
            return reply({{"message", "the body is not a JSON object"}});
        const std::string userName = lowered(text(body.value("user_name", json())));
        const std::string password = text(body.value("password", json()));
        for (const json &user : usersOfShop(login(), text(body.value("shop_id", json())))) {
            if (lowered(text(user.value("user_name", json()))) != userName)
                continue;
            // Status is checked before the password, so a disabled user gets this message whatever
            // password was sent. A user without a "status" counts as 0 and is therefore disabled.
            if (user.value("status", 0) != 1)
                return reply({{"message", "User Account is Disabled"}});
            // The first user of that name decides: break ends the search, and a later user with
            // the same name is not tried. A wrong password and an unknown name thus end in the
            // same reply.
            if (text(user.value("password", json())) != password)
                break;
            return reply({{"message", "Success"}, {"data", json::array({publicUser(user)})}});
        }
        return reply({{"message", "Invalid Password"}, {"data", json::array()}});
    };
    route(QStringLiteral("/api/UserMaster/LoginPOSUserWithTokenFromAdmin"), QHttpServerRequest::Method::Post,
          userLogin);
    route(QStringLiteral("/api/UserMaster/LoginPOSUserWithTokenFromAdminPartner"), QHttpServerRequest::Method::Post,
          userLogin);

    route(QStringLiteral("/api/UserMaster/LoginPOSUser"), QHttpServerRequest::Method::Get,
          [login](const QHttpServerRequest &request) {
              // The demo login compares name and password exactly, without lowering the name as
              // the other user logins do.
              const json demo = login().value("demo_account", json::object());
              if (queryValue(request, "user_name") != demo.value("user_name", "")
                  || queryValue(request, "password") != demo.value("password", ""))
                  return reply({{"message", "Invalid demo account"}, {"data", json::array()}});
              const json users = usersOfShop(login(), text(demo.value("shop_id", json())));
              // The demo account stands for a shop, not a person: the reply carries the first user
              // of that shop with user_type 3, the type GetAdminPOSUserforShop looks for as well.
              // Without such a user the login still succeeds, with empty data.
              for (const json &user : users)
                  if (user.value("user_type", 0) == 3)
                      return reply({{"message", "Success"}, {"data", json::array({publicUser(user)})}});
              return reply({{"message", "Success"}, {"data", json::array()}});
          });

    // Each terminal gets the next short id once. A device that has uploaded
    // orders is told the highest of their numbers (as "T1-005"), so that a
    // sign-in or a reinstall goes on from there; a new one hears 0.
    route(QStringLiteral("/api/tablorixWD/GetSetPosDeviceId"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "shop_id");
              // The shop is part of the key, so one device registered in two shops gets two
              // entries and two short ids.
              const std::string key = shopId + "/" + queryValue(request, "device_id");
              json &devices = m_loginState["devices"];
              // operator[] has just created the member as null if it was missing. It must be an
              // object before keys are looked up in it.
              if (!devices.is_object())
                  devices = json::object();
              // The right side of an assignment is evaluated first (C++17), so size() does not yet
              // count the new key: an empty list gives T1, a list of two gives T3. The count runs
              // over all shops together. Entries must not be removed, or a later device would be
              // given a number already in use.
              if (!devices.contains(key))
                  devices[key] = "T" + std::to_string(devices.size() + 1);
              const std::string smallId = devices[key].get<std::string>();
              const long long highest = highestUploadedNumber(shopId, smallId);
              // The two answers differ in form: without uploaded orders "data" is plain text such
              // as "small_id:T2,pos_order_id:0", otherwise it is the text of a JSON array with one
              // object. A client has to read both.
              if (highest <= 0)
                  return reply({{"message", "SUCCESS"}, {"data", "small_id:" + smallId + ",pos_order_id:0"}});
              char number[32];
              // Pads to at least three digits and never cuts: 5 becomes 005, 1234 stays 1234. The
              // buffer of 32 has room for any long long.
              std::snprintf(number, sizeof number, "%03lld", highest);
              const json device = json::array({{{"small_id", smallId}, {"pos_order_id", smallId + "-" + number}}});
              return reply({{"message", "SUCCESS"}, {"data", device.dump()}});
          });

    route(QStringLiteral("/api/FoodUserMaster/GetPosUserDeviceRealtimeStatus"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // The key must be built just as setStatus below builds it, shop first and then user,
              // or a stored status is not found.
              const std::string key = queryValue(request, "shop_id") + "/" + queryValue(request, "user_id");
              const json statuses = m_loginState.value("statuses", json::object());
              // The test has to precede the lookup, since operator[] on a const object requires
              // that the key exists.
              if (!statuses.contains(key))
                  return reply({{"message", "No record found"}});
              return reply({{"message", "Success"}, {"data", json::array({statuses[key]})}});
          });
    // Add and update share this handler. It writes the whole record under the key, so adding twice
    // replaces the first record and updating an unknown user creates one.
    const auto setStatus = [this](const QHttpServerRequest &request) {
        const json body = jsonBody(request);
        if (!body.is_object())
            return reply({{"message", "the body is not a JSON object"}});
        json &statuses = m_loginState["statuses"];
        if (!statuses.is_object())
            statuses = json::object();
        const std::string key = text(body.value("shop_id", json())) + "/" + text(body.value("user_id", json()));
        // A body without login_status is stored as 0 and one without device_id as an empty text;
        // the values of the previous record are not carried over.
        statuses[key] = {{"login_status", body.value("login_status", 0)}, {"device_id", body.value("device_id", "")}};
        return reply({{"message", "Success"}});
    };
    route(QStringLiteral("/api/FoodUserMaster/AddPosUserDeviceRealtimeStatus"), QHttpServerRequest::Method::Post,
          setStatus);
    route(QStringLiteral("/api/FoodUserMaster/UpdatePosUserDeviceRealtimeStatus"), QHttpServerRequest::Method::Post,
          setStatus);

    route(QStringLiteral("/api/UserMaster/GetAllPOSUserforShop"), QHttpServerRequest::Method::Get,
          [login](const QHttpServerRequest &request) {
              // Disabled users are listed too, as nothing here looks at their status. An unknown
              // shop gets "Success" with an empty list.
              json users = json::array();
              for (const json &user : usersOfShop(login(), queryValue(request, "shop_id")))
                  users.push_back(publicUser(user));
              return reply({{"message", "Success"}, {"data", users}});
          });

    route(QStringLiteral("/api/UserMaster/GetAdminPOSUserforShop"), QHttpServerRequest::Method::Get,
          [login](const QHttpServerRequest &request) {
              // Answers for the first user with user_type 3. This is the one reply that tells
              // is_default_password, which publicUser() strips, so the reply is built by hand with
              // just the two members.
              for (const json &user : usersOfShop(login(), queryValue(request, "shop_id")))
                  if (user.value("user_type", 0) == 3)
                      return reply(
                          {{"message", "Success"},
                           {"data", json::array({{{"id", user.value("id", json())},
                                                  {"is_default_password", user.value("is_default_password", 0)}}})}});
              return reply({{"message", "No admin"}});
          });

    route(QStringLiteral("/api/TablorixRMS/ForgetPasswordWD"), QHttpServerRequest::Method::Get,
          [login](const QHttpServerRequest &request) {
              // Only the answer is produced, no mail is sent. response_code is 1 for a known email
              // and 0 for an unknown one.
              const std::string email = lowered(queryValue(request, "emailId"));
              for (const json &restaurant : login().value("restaurants", json::array()))
                  if (lowered(restaurant.value("email", "")) == email)
                      return reply({{"message", "Password reset mail sent"}, {"response_code", 1}});
              return reply({{"message", "Email not registered"}, {"response_code", 0}});
          });
}
