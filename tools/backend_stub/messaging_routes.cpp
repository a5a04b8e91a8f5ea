// The WhatsApp messaging campaigns on the stand-in: the outside service's
// token, one campaign record per kind of message and the count of messages
// sent, kept under "whatsapp". Replies say "Success" in `message`, as the
// back end's do; a refused one says "Fail" with status 200.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <algorithm>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// Returns the record inside the seed, creating it and its campaign list when missing or malformed.
// The handlers can thus index "campaigns" without checking, and what they write through the
// reference stays for later requests.
json &whatsappOf(json &seed)
{
    json &kept = seed["whatsapp"];
    if (!kept.is_object())
        kept = json::object();
    if (!kept.value("campaigns", json()).is_array())
        kept["campaigns"] = json::array();
    return kept;
}

// A null argument leaves "data" out altogether, while an empty array is still sent, so a caller
// can tell an empty list from a reply that carries none.
QHttpServerResponse success(json data = nullptr)
{
    json body = {{"message", "Success"}};
    if (!data.is_null())
        body["data"] = std::move(data);
    return reply(body);
}

QHttpServerResponse failure(const std::string &why)
{
    return reply({{"message", "Fail"}, {"error", why}});
}

}   // namespace

void BackendStub::registerMessagingRoutes()
{
    route(QStringLiteral("/api/WhatsappMaster/GetWhatsappApiKey"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return failure("unknown shop");
              // A shop without a key is answered with success and an empty list, not with a
              // refusal.
              const std::string key = text(whatsappOf(m_seed).value("api_key", json()));
              json data = json::array();
              if (!key.empty())
                  data.push_back({{"shop_id", queryValue(request, "shop_id")}, {"api_key", key}});
              return success(data);
          });
    route(QStringLiteral("/api/WhatsappMaster/AddWhatsappApiKey"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return failure("unknown shop");
              const std::string key = queryValue(request, "api_key");
              // The trimming serves only this test, which refuses a key of blanks; an accepted key
              // is stored as it was sent.
              if (QString::fromStdString(key).trimmed().isEmpty())
                  return failure("api_key is required");
              whatsappOf(m_seed)["api_key"] = key;
              return success();
          });
    route(QStringLiteral("/api/UserMaster/GetWhatsappNotificationCampaign"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return failure("unknown shop");
              return success(whatsappOf(m_seed)["campaigns"]);
          });
    route(QStringLiteral("/api/UserMaster/GetShopWhatsAppNotificationCount"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return failure("unknown shop");
              // The count is 0 until the record holds one.
              return success({{"total_message", whatsappOf(m_seed).value("total_message", 0)}});
          });
    route(QStringLiteral("/api/UserMaster/AddWhatsappNotificationCampaign"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // The object test has to come first, because value() throws on any other kind of
              // JSON.
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return failure("unknown shop");
              const std::string type = text(body.value("notification_type", json()));
              const std::string forWhom = text(body.value("for_whom", json()));
              const json &status = body.value("status", json());
              // The status must be a JSON integer here, so "1" in quotes is refused.
              if (type.empty() || (forWhom != "1" && forWhom != "2") || !status.is_number_integer())
                  return failure("notification_type, for_whom and status are required");
              json &campaigns = whatsappOf(m_seed)["campaigns"];
              // The kind alone decides, whatever for_whom says: a campaign of one kind for "1"
              // blocks another of that kind for "2".
              for (const json &campaign : campaigns)
                  if (text(campaign.value("notification_type", json())) == type)
                      return failure("a campaign of this kind exists");
              // One past the highest id in use, so ids 1 and 4 give 5, and an empty list gives 1.
              long long next = 1;
              for (const json &campaign : campaigns)
                  next = std::max(next, campaign.value("id", 0LL) + 1);
              // Any integer status other than 1 is stored as 0, so the list holds just the two
              // values that the update route accepts.
              campaigns.push_back({{"id", next},
                                   {"shop_id", text(body["shop_id"])},
                                   {"for_whom", forWhom},
                                   {"status", status.get<int>() == 1 ? 1 : 0},
                                   {"notification_type", type}});
              return success();
          });
    // Changes the stored campaign through a query alone, so the id and status arrive as text and
    // are compared as text.
    route(QStringLiteral("/api/UserMaster/UpdateWhatsappNotificationCampaignStatus"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return failure("unknown shop");
              const std::string id = queryValue(request, "id");
              const std::string status = queryValue(request, "status");
              if (status != "0" && status != "1")
                  return failure("status must be 0 or 1");
              // The loop variable is a reference, so the new status lands in the seed and not in a
              // copy.
              for (json &campaign : whatsappOf(m_seed)["campaigns"])
                  if (text(campaign.value("id", json())) == id) {
                      campaign["status"] = status == "1" ? 1 : 0;
                      // Setting the status a campaign already has also counts as success; only an
                      // id that matches none reaches the refusal below.
                      return success();
                  }
              return failure("no such campaign");
          });
}
