// The shop's void reasons on the stand-in: adding, changing, switching and
// deleting one. Changes live in the seed copy for the length of the run, so
// that the next download of the shop's reasons shows them.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <algorithm>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// A refusal carries success false in the body and also HTTP 400, so a client may check either one.
QHttpServerResponse refused(const std::string &message)
{
    return reply({{"success", false}, {"message", message}}, QHttpServerResponse::StatusCode::BadRequest);
}

QHttpServerResponse done()
{
    return reply({{"success", true}, {"message", "Success"}});
}

// A whole number of the query, or nothing.
std::optional<int> queryNumber(const QHttpServerRequest &request, const char *name)
{
    // toInt clears ok for empty, non-numeric or out-of-range text, so all of these come back as
    // nothing, while a sent 0 stays a real value.
    bool ok = false;
    const int value = QString::fromStdString(queryValue(request, name)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The seeded shop's reason of that id, or nullptr; nullptr too for another shop.
json *findReason(json &seed, const QHttpServerRequest &request)
{
    const std::optional<int> id = queryNumber(request, "id");
    // The shop id is compared as text, so it has to match the seed's written form exactly: "07"
    // does not match 7.
    if (!id || queryValue(request, "shop_id") != text(seed.value("shop", json::object()).value("shop_id", json())))
        return nullptr;
    // On a non-const json, operator[] creates a missing key as null, which is why the array check
    // has to follow.
    json &reasons = seed["void_reasons"]["shop"];
    if (!reasons.is_array())
        return nullptr;
    // The loop runs by reference because the returned pointer must reach into the seed itself. It
    // holds only until the array grows or loses an entry.
    for (json &reason : reasons) {
        if (reason.value("id", 0) == *id)
            return &reason;
    }
    return nullptr;
}

}   // namespace

// The handlers run later, on each request, and reach m_seed through the captured this, so the stub
// has to outlive its routes.
void BackendStub::registerVoidReasonRoutes()
{
    route(QStringLiteral("/api/MasterReason/InsertShopVoidReason"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "shop_id");
              // reason_id is stored as the caller sends it; the entry's own id, which the other
              // routes look up, is worked out below.
              const std::optional<int> reasonId = queryNumber(request, "reason_id");
              if (shopId != text(m_seed.value("shop", json::object()).value("shop_id", json())))
                  return refused("unknown shop");
              if (!reasonId || queryValue(request, "reason").empty())
                  return refused("reason and reason_id are required");
              // A seed without this list yields null here, and it becomes an empty array so that
              // the first reason can be added.
              json &reasons = m_seed["void_reasons"]["shop"];
              if (!reasons.is_array())
                  reasons = json::array();
              // The new id is one above the highest present: ids 1, 2 and 5 give 6, and an empty
              // list gives 1. Once 5 is deleted, the next id is 3, so a deleted highest id can
              // come back.
              int next = 1;
              for (const json &reason : reasons)
                  next = std::max(next, reason.value("id", 0) + 1);
              // A missing or unreadable status is stored as 1.
              reasons.push_back({{"id", next},
                                 {"shop_id", QString::fromStdString(shopId).toInt()},
                                 {"reason", queryValue(request, "reason")},
                                 {"status", queryNumber(request, "status").value_or(1)},
                                 {"reason_id", *reasonId}});
              return done();
          });
    route(QStringLiteral("/api/MasterReason/UpdateShopVoidReason"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // The pointer leads into m_seed, so the assignments below change the stored entry in
              // place and leave its id, shop_id and status alone.
              json *reason = findReason(m_seed, request);
              const std::optional<int> reasonId = queryNumber(request, "reason_id");
              if (!reason || !reasonId || queryValue(request, "reason").empty())
                  return refused("no such reason");
              (*reason)["reason"] = queryValue(request, "reason");
              (*reason)["reason_id"] = *reasonId;
              return done();
          });
    route(QStringLiteral("/api/UserMaster/UpdateShopVoidReasonStatus"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json *reason = findReason(m_seed, request);
              const std::optional<int> status = queryNumber(request, "status");
              // Only 0 and 1 pass; a status of 2 gets the same refusal as an unknown id.
              if (!reason || !status || (*status != 0 && *status != 1))
                  return refused("no such reason");
              (*reason)["status"] = *status;
              return done();
          });
    route(QStringLiteral("/api/UserMaster/DeleteShopVoidReason"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json *reason = findReason(m_seed, request);
              if (!reason)
                  return refused("no such reason");
              json &reasons = m_seed["void_reasons"]["shop"];
              // The id is copied out first because remove_if moves entries: deleting 2 from 1, 2,
              // 3 shifts 3 into the slot that reason points to.
              const int id = reason->value("id", 0);
              // Every entry with this id goes, whereas the lookup stops at the first.
              reasons.erase(std::remove_if(reasons.begin(), reasons.end(),
                                           [id](const json &entry) { return entry.value("id", 0) == id; }),
                            reasons.end());
              return done();
          });
}
