// The staff accounts and their permissions on the stand-in: the user types,
// adding, changing and switching accounts, and each staff user's permission
// table. Changes live in the seed copy for the length of the run.
#include "backend_stub.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrlQuery>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::jsonBody;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// Builds the same body as stubroutes::refusal but lets the caller pick the status, as the account
// routes tell 404 and 409 from 400.
QHttpServerResponse refuse(QHttpServerResponse::StatusCode status, const std::string &message)
{
    return reply({{"success", false}, {"message", message}}, status);
}

// The account of that id and shop in the seed, or nullptr.
json *findUser(json &seed, const std::string &id, const std::string &shopId = std::string())
{
    // Without a shopId the id alone decides, which is how UpdatePOSUserStatus calls it. Both are
    // compared as text, so a stored 7 matches a requested "7". The result points into the seed and
    // holds until users grows.
    json &users = seed["login"]["users"];
    if (!users.is_array())
        return nullptr;
    for (json &user : users) {
        if (text(user.value("id", json())) == id && (shopId.empty() || text(user.value("shop_id", json())) == shopId))
            return &user;
    }
    return nullptr;
}

// Copies the account fields of a request body onto `user`; a blank PIN keeps
// the stored one (the stand-in's list never sends PINs out).
// The server keeps its whole-number columns as numbers, whatever the
// request sent; the logins read them so.
json storedNumber(const json &value)
{
    // toLongLong has to read the whole text: "3" becomes 3, while "3a", an empty text and null
    // come back unchanged.
    bool isNumber = false;
    const qint64 number = QString::fromStdString(text(value)).toLongLong(&isNumber);
    return isNumber ? json(number) : value;
}

void applyAccount(json &user, const json &body)
{
    // These five are overwritten on each call, and one missing from the body becomes empty, so an
    // update has to send them all. The type and status below stay as they are when left out.
    for (const char *key : {"user_name", "email_id", "first_name", "last_name", "user_mobile_no"})
        user[key] = text(body.value(key, json()));
    if (body.contains("userTypeId"))
        user["user_type"] = storedNumber(body["userTypeId"]);
    if (body.contains("status"))
        user["status"] = storedNumber(body["status"]);
    const std::string pin = text(body.value("password", json()));
    // The second condition is for a new account, which gets a password field even when the body
    // has none.
    if (!pin.empty() || !user.contains("password"))
        user["password"] = pin;
}

// One group of the table: every seeded row with the user's flags.
json permissionGroup(const json &rows, const json &grants, const char *viewFlag, const char *exportFlag)
{
    json permissions = json::array();
    // Both start true, so a group without rows reports full access; a single row with a false flag
    // turns its column off.
    bool allView = true;
    bool allExport = true;
    for (const json &row : rows) {
        json out = row;
        // Grants are looked up by permission_key, and a missing grant or flag counts as true: a
        // user with no saved permissions is shown as allowed to view and export every row.
        const json grant = grants.value(row.value("permission_key", ""), json::object());
        out["can_view"] = grant.value("can_view", true);
        out["can_export"] = grant.value("can_export", true);
        allView = allView && out["can_view"].get<bool>();
        allExport = allExport && out["can_export"].get<bool>();
        permissions.push_back(out);
    }
    json group = json::object();
    group["all_access"] = allView && allExport;
    group[viewFlag] = allView;
    group[exportFlag] = allExport;
    group["permissions"] = std::move(permissions);
    return group;
}

// A row's flag: false when absent, none when it is not a boolean.
std::optional<bool> rowFlag(const json &row, const char *key)
{
    // Three outcomes: an absent key gives false, a boolean gives its value, and "yes" or 1 gives
    // nullopt.
    const json value = row.value(key, json(false));
    return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
}

}   // namespace

void BackendStub::registerStaffRoutes()
{
    route(QStringLiteral("/api/UserMaster/GetAllPOSUserType"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &) {
              return reply({{"message", "Success"}, {"data", m_seed.value("staff_user_types", json::array())}});
          });

    route(QStringLiteral("/api/UserMaster/InsertPOSUser"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              // A body that isn't JSON comes back discarded, which is no object either, so this
              // stops it before value() would throw.
              if (!body.is_object())
                  return refuse(QHttpServerResponse::StatusCode::BadRequest, "the body is not a JSON object");
              json &users = m_seed["login"]["users"];
              if (!users.is_array())
                  users = json::array();
              const std::string shopId = text(body.value("shop_id", json()));
              qint64 nextId = 1;
              for (const json &user : users) {
                  // Ids run across all shops: with 4 and 9 stored the new one is 10. Ids that are
                  // not whole numbers are passed over.
                  if (user.value("id", json()).is_number_integer())
                      nextId = std::max(nextId, user["id"].get<qint64>() + 1);
                  // A user name has to be unique within its shop only, compared with case. The
                  // refusal leaves before the new account is added.
                  if (text(user.value("shop_id", json())) == shopId
                      && text(user.value("user_name", json())) == text(body.value("user_name", json())))
                      return refuse(QHttpServerResponse::StatusCode::Conflict, "This username already exists");
              }
              json user = {{"id", nextId}};
              applyAccount(user, body);
              // shop_id isn't among applyAccount's fields, so it's set here, and as a number when
              // it reads as one.
              user["shop_id"] = storedNumber(shopId);
              users.push_back(user);
              return reply({{"success", true}, {"message", "Success"}, {"data", nextId}});
          });

    route(QStringLiteral("/api/UserMaster/UpdatePOSUser"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return refuse(QHttpServerResponse::StatusCode::BadRequest, "the body is not a JSON object");
              json *user = findUser(m_seed, text(body.value("id", json())), text(body.value("shop_id", json())));
              if (!user)
                  return refuse(QHttpServerResponse::StatusCode::NotFound, "No such user");
              // Works on the stored account itself. Its id and shop_id are not touched, so an
              // update can't move it to another shop.
              applyAccount(*user, body);
              return reply({{"success", true}, {"message", "Success"}});
          });

    route(QStringLiteral("/api/UserMaster/UpdatePOSUserStatus"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json *user = findUser(m_seed, queryValue(request, "id"));
              const std::string status = queryValue(request, "status");
              if (!user)
                  return refuse(QHttpServerResponse::StatusCode::NotFound, "No such user");
              if (status != "0" && status != "1")
                  return refuse(QHttpServerResponse::StatusCode::BadRequest, "status must be 0 or 1");
              (*user)["status"] = status == "1" ? 1 : 0;
              return reply({{"success", true}, {"message", "Success"}});
          });
}

void BackendStub::registerPermissionRoutes()
{
    route(QStringLiteral("/api/UserPermission/GetPermissions"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string userId = queryValue(request, "user_id");
              const json *user = findUser(m_seed, userId, queryValue(request, "shop_id"));
              if (!user)
                  return reply({{"success", false}, {"message", "No such user"}});
              const json table = m_seed.value("user_permissions", json::object());
              const json grants = table.value("users", json::object()).value(userId, json::object());
              json data = json::object();
              data["shop_id"] = user->value("shop_id", json());
              data["user_id"] = user->value("id", json());
              data["user_name"] = user->value("user_name", json());
              data["user_type"] = user->value("user_type", json());
              data["user_type_name"] = "";
              // The name stays empty when no type has that id. The comparison is between JSON
              // values, where 3 and "3" differ, so it depends on storedNumber having kept
              // user_type a number.
              for (const json &type : m_seed.value("staff_user_types", json::array()))
                  if (type.value("id", json()) == data["user_type"])
                      data["user_type_name"] = type.value("type_name", json());
              // Saving an empty list leaves no grants, so such a user counts as not customized.
              data["is_customized"] = !grants.empty();
              data["order_permissions"] =
                  permissionGroup(table.value("order", json::array()), grants, "all_access_view", "all_access_export");
              data["report_permissions"] =
                  permissionGroup(table.value("report", json::array()), grants, "all_access_view", "all_access_export");
              return reply({{"success", true}, {"message", "Success"}, {"data", data}});
          });

    route(QStringLiteral("/api/UserPermission/SavePermissions"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object() || !body.value("permissions", json()).is_array())
                  return reply({{"success", false}, {"message", "the body has no permissions"}});
              const std::string userId = text(body.value("user_id", json()));
              if (!findUser(m_seed, userId, text(body.value("shop_id", json()))))
                  return reply({{"success", false}, {"message", "No such user"}});
              json &table = m_seed["user_permissions"];
              // Rows are named by master id; grants are kept by key.
              json keys = json::object();
              // Both groups go into one table from master id to key: a row with master id 12 and
              // key K makes keys["12"] equal K, and the request's rows are checked against it.
              for (const char *group : {"order", "report"})
                  for (const json &row : table.value(group, json::array()))
                      keys[text(row.value("permission_master_id", json()))] = row.value("permission_key", "");
              // Collected apart from the store, so a bad row in the middle refuses the request
              // with the saved grants untouched.
              json grants = json::object();
              // A row that is no object, or a flag that is no boolean, is
              // refused rather than read (reading it would throw).
              for (const json &row : body["permissions"]) {
                  // The id is worked out before the test so that the message can name it; it stays
                  // empty for a row that is no object.
                  const std::string id = row.is_object() ? text(row.value("permission_master_id", json())) : "";
                  if (!row.is_object() || !keys.contains(id))
                      return reply({{"success", false}, {"message", "Unknown permission " + id}});
                  const std::optional<bool> view = rowFlag(row, "can_view");
                  const std::optional<bool> exported = rowFlag(row, "can_export");
                  // !view asks whether there is a value, not whether it is false; a false flag
                  // passes and is saved.
                  if (!view || !exported)
                      return reply({{"success", false}, {"message", "Bad flags of permission " + id}});
                  grants[text(keys[id])] = {{"can_view", *view}, {"can_export", *exported}};
              }
              // Replaces the user's earlier grants as a whole. A permission left out of the
              // request has no grant afterwards and so reads as allowed in GetPermissions, while a
              // sent row without a flag saves false.
              table["users"][userId] = grants;
              return reply({{"success", true}, {"message", "Permissions saved successfully"}});
          });
}
