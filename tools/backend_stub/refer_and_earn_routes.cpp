// The shop's customer referral campaigns on the stand-in: the paged list,
// one campaign, adding, changing, switching and deleting one, and the
// standee design kept per campaign. Campaigns are kept under
// "refer_campaigns", designs under "refer_campaign_standees"; a store made
// before they existed starts with two campaigns the program's rules accept.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// Builds the two campaigns a store starts with. Both pass the rules in keptCampaign: the Money one
// has two rewards of 5.0 and a welcome amount of 3.0, the Percentage one has 10.0, which lies
// above 0 and at most 100, and a milestone of 5 referrals for 20.0. Change these figures only
// within those rules.
json seededCampaigns(const std::string &shopId)
{
    json money = {{"campaignId", 1},
                  {"shopId", shopId},
                  {"campaignName", "Bring a Friend"},
                  {"rewardType", "Money"},
                  {"rewardDescription", ""},
                  {"isActive", true},
                  {"isLifetime", true},
                  {"friendReward", 5.0},
                  {"referrerReward", 5.0},
                  {"percentage", 0.0},
                  {"freeItemId", 0},
                  {"freeItemSizeId", 0},
                  {"welcomeRewardEnabled", true},
                  {"welcomeRewardAmount", 3.0},
                  {"milestoneEnabled", false},
                  {"milestoneReferralCount", 0},
                  {"milestoneRewardAmount", 0.0},
                  {"expiryDate", nullptr},
                  {"createdBy", 1},
                  {"modifiedBy", 0}};
    // Copying the first campaign and overwriting what differs gives both the same set of keys, so
    // a key added to the first one reaches the second as well.
    json percent = money;
    percent["campaignId"] = 2;
    percent["campaignName"] = "Weekend Referral";
    percent["rewardType"] = "Percentage";
    percent["friendReward"] = 0.0;
    percent["referrerReward"] = 0.0;
    percent["percentage"] = 10.0;
    percent["welcomeRewardEnabled"] = false;
    percent["welcomeRewardAmount"] = 0.0;
    percent["milestoneEnabled"] = true;
    percent["milestoneReferralCount"] = 5;
    percent["milestoneRewardAmount"] = 20.0;
    return json::array({money, percent});
}

// Hands out the kept list itself, so callers change the store in place. Indexing a missing key
// creates a null, which is not an array, and that is what triggers the seeding. A list emptied by
// deletions is still an array and stays empty, so the starting campaigns do not come back.
json &campaignsOf(json &seed)
{
    json &kept = seed["refer_campaigns"];
    if (!kept.is_array())
        kept = seededCampaigns(text(seed.value("shop", json::object()).value("shop_id", json())));
    return kept;
}

// Works like campaignsOf but starts from an empty list, because a campaign has no design until one
// is posted.
json &standeesOf(json &seed)
{
    json &kept = seed["refer_campaign_standees"];
    if (!kept.is_array())
        kept = json::array();
    return kept;
}

// Reads an id, page or size given as text. Anything that is not a whole number, the empty text
// included, becomes -1. The callers rely on that being out of range: ids are handed out from 1 and
// sizes of logos start at 0.
long long wholeOf(const std::string &value)
{
    bool ok = false;
    const long long number = QString::fromStdString(value).trimmed().toLongLong(&ok);
    return ok ? number : -1;
}

// Returns a pointer into the list, which stays valid only until entries are added to or removed
// from it. The type is tested before the number is read because get throws on a value of another
// type; an entry whose key is not a whole number is passed over.
json *findById(json &list, const char *key, long long id)
{
    for (json &entry : list)
        if (entry.value(key, json()).is_number_integer() && entry.value(key, json()).get<long long>() == id)
            return &entry;
    return nullptr;
}

// Takes one more than the highest id in use, not the count, so deleting from the middle cannot
// produce a duplicate: ids 1 and 3 give 4. An empty list gives 1. The id of a deleted last entry
// is handed out again, so whatever is filed under a campaign's id has to go with the campaign.
long long nextId(const json &list, const char *key)
{
    long long next = 1;
    for (const json &entry : list)
        if (entry.value(key, json()).is_number_integer())
            next = std::max(next, entry.value(key, json()).get<long long>() + 1);
    return next;
}

// NaN has to be turned away here because it compares false with everything, so a later test such
// as "less than 0" would let it through.
bool isNumber(const json &value)
{
    return value.is_number() && std::isfinite(value.get<double>());
}

// The kept campaign of a save or update body, or why it is refused.
std::optional<std::string> keptCampaign(const json &body, const QDate &today, json &campaign)
{
    // Trimming comes before the empty test, so a name of blanks is refused, and the trimmed form
    // is the one kept.
    const std::string name = QString::fromStdString(text(body.value("campaignName", json()))).trimmed().toStdString();
    if (name.empty())
        return "campaignName is required";
    const std::string type = text(body.value("rewardType", json()));
    if (type != "Money" && type != "Percentage" && type != "FreeItem")
        return "rewardType must be Money, Percentage or FreeItem";
    // These amounts are checked whatever the reward type is. The rules further down read them with
    // get<double>(), which throws on a missing or non-numeric value, so this loop has to stay
    // ahead of them.
    for (const char *key :
         {"friendReward", "referrerReward", "percentage", "welcomeRewardAmount", "milestoneRewardAmount"})
        if (!isNumber(body.value(key, json())) || body.value(key, json()).get<double>() < 0)
            return std::string(key) + " must be a number of 0 or more";
    // A whole number must also be written as one: 5 passes, while 5.0 is a floating value in JSON
    // and is refused.
    for (const char *key : {"freeItemId", "freeItemSizeId", "milestoneReferralCount"})
        if (!body.value(key, json()).is_number_integer() || body.value(key, json()).get<long long>() < 0)
            return std::string(key) + " must be a whole number of 0 or more";
    for (const char *key : {"welcomeRewardEnabled", "milestoneEnabled", "isLifetime", "isActive"})
        if (!body.value(key, json()).is_boolean())
            return std::string(key) + " must be true or false";
    // From here on each reward type answers for its own figures only. A Percentage campaign may
    // carry rewards of 0, as the second seeded one does.
    if (type == "Money" && (body["friendReward"].get<double>() <= 0 || body["referrerReward"].get<double>() <= 0))
        return "both rewards must be above 0";
    // The upper bound is included: 100 passes, while 0 and 100.5 are refused.
    if (type == "Percentage" && (body["percentage"].get<double>() <= 0 || body["percentage"].get<double>() > 100))
        return "percentage must be above 0 and at most 100";
    if (type == "FreeItem" && body["freeItemId"].get<long long>() < 1)
        return "a free item is required";
    // The amount of a reward that is switched off may stay 0; it has to be above 0 only once its
    // switch is on.
    if (body["welcomeRewardEnabled"].get<bool>() && body["welcomeRewardAmount"].get<double>() <= 0)
        return "welcomeRewardAmount must be above 0";
    if (body["milestoneEnabled"].get<bool>()
        && (body["milestoneReferralCount"].get<long long>() < 1 || body["milestoneRewardAmount"].get<double>() <= 0))
        return "the milestone needs a count and a bonus";
    // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the function. The date is looked at only for a campaign that is not lifetime.
    const json &expiry = body.value("expiryDate", json());
    if (!body["isLifetime"].get<bool>()) {
        const QDateTime when = QDateTime::fromString(QString::fromStdString(text(expiry)), Qt::ISODateWithMs);
        if (!expiry.is_string() || !when.isValid())
            return "expiryDate is required for a campaign that expires";
        // Dates are compared without their time, so a campaign that expires today is still
        // accepted even if the hour has already passed.
        if (when.date() < today)
            return "expiryDate is in the past";
    }
    // The result is built from known keys instead of copying the body. Unknown keys are dropped,
    // and a body cannot bring its own campaignId, createdBy or modifiedBy; the routes set those
    // themselves.
    campaign = {{"shopId", text(body.value("shopId", json()))},
                {"campaignName", name},
                {"rewardType", type},
                {"rewardDescription", ""}};
    for (const char *key : {"isActive", "isLifetime", "friendReward", "referrerReward", "percentage", "freeItemId",
                            "freeItemSizeId", "welcomeRewardEnabled", "welcomeRewardAmount", "milestoneEnabled",
                            "milestoneReferralCount", "milestoneRewardAmount"})
        campaign[key] = body[key];
    // A lifetime campaign stores null even if the body sent a date. When an update turns an
    // expiring campaign into a lifetime one, this null replaces the old date.
    campaign["expiryDate"] = body["isLifetime"].get<bool>() ? json() : expiry;
    return std::nullopt;
}

// The kept design of a standee body, or why it is refused.
std::optional<std::string> keptStandee(const json &body, json &design)
{
    design = json::object();
    // All of these have to be sent as text, logoSize included, and are kept just as they came. On
    // a refusal the design may be half filled, so callers must not use it then.
    for (const char *key :
         {"restaurantName", "subTitle", "offerText", "buttonText", "footerText", "logoSize", "backgroundColor"}) {
        if (!body.value(key, json()).is_string())
            return std::string(key) + " must be a text";
        design[key] = body[key];
    }
    // The number is checked but the text is what stays in the design: "120" passes, "12.5" and the
    // empty text do not.
    if (wholeOf(body["logoSize"].get<std::string>()) < 0)
        return "logoSize must be a whole number";
    return std::nullopt;
}

}   // namespace

// The handlers hold this object's pointer, so it has to outlive the server's routes. Saves and
// updates run their checks before they touch a list, which leaves the kept campaigns and designs
// as they were when a body is refused.
void BackendStub::registerReferAndEarnRoutes()
{
    // Needs an object, since value() throws on other JSON. The handlers therefore test is_object()
    // first and rely on the short circuit of the "or".
    const auto shopOf = [this](const json &body) { return isSeededShop(m_seed, text(body.value("shopId", json()))); };
    route(QStringLiteral("/api/refercampaign/pagination-list"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shopId")))
                  return refusal("unknown shop");
              // A missing or unreadable pageSize arrives as -1 and is raised to 1, and 500 is
              // lowered to 100. The size is a divisor below, so it must never reach 0.
              const long long size = std::clamp(wholeOf(queryValue(request, "pageSize")), 1LL, 100LL);
              const long long page = std::max(wholeOf(queryValue(request, "pageNumber")), 1LL);
              const json &campaigns = campaignsOf(m_seed);
              // The list is kept oldest first and read from its end. With 7 campaigns and a size
              // of 3, page 1 gives the indexes 6, 5 and 4, page 3 gives index 0 alone, and page 4
              // starts at -3 and gives an empty list.
              const long long total = (long long)campaigns.size();
              json items = json::array();
              // Newest first, as the back end lists them.
              for (long long i = total - 1 - (page - 1) * size; i >= 0 && i > total - 1 - page * size; --i)
                  items.push_back(campaigns[size_t(i)]);
              // The page count is rounded up: 7 campaigns at 3 a page make (7 + 2) / 3 = 3 pages,
              // and no campaigns make 0.
              return reply({{"success", true},
                            {"data",
                             {{"items", items},
                              {"totalRecords", total},
                              {"totalPages", (total + size - 1) / size},
                              {"currentPage", page},
                              {"pageSize", size}}}});
          });
    route(QStringLiteral("/api/refercampaign/getbyid/<arg>"), QHttpServerRequest::Method::Get,
          [this](const QString &id, const QHttpServerRequest &) {
              // An id that is not a number becomes -1 and ends in the same "not found" answer as
              // an unknown one.
              const json *campaign = findById(campaignsOf(m_seed), "campaignId", wholeOf(id.toStdString()));
              if (!campaign)
                  return reply({{"success", false}, {"message", "Campaign not found"}},
                               QHttpServerResponse::StatusCode::NotFound);
              return reply({{"success", true}, {"data", *campaign}});
          });
    route(QStringLiteral("/api/refercampaign/save"), QHttpServerRequest::Method::Post,
          [this, shopOf](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !shopOf(body))
                  return refusal("unknown shop");
              json campaign;
              if (const std::optional<std::string> problem = keptCampaign(body, now().date(), campaign))
                  return refusal(*problem);
              json &campaigns = campaignsOf(m_seed);
              const long long id = nextId(campaigns, "campaignId");
              // The id goes in first because this JSON type keeps the order of insertion.
              // keptCampaign returns no campaignId, so the update that follows cannot replace it.
              json kept = {{"campaignId", id}};
              kept.update(campaign);
              kept["createdBy"] = body.value("createdBy", json(0));
              kept["modifiedBy"] = 0;
              campaigns.push_back(kept);
              return reply({{"success", true}, {"message", "Campaign saved"}, {"data", kept}});
          });
    route(QStringLiteral("/api/refercampaign/update"), QHttpServerRequest::Method::Put,
          [this, shopOf](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !shopOf(body))
                  return refusal("unknown shop");
              // The id has to be a JSON whole number here; the text "1" does not match campaign 1
              // and is answered as not found.
              const json &id = body.value("campaignId", json());
              json *kept =
                  id.is_number_integer() ? findById(campaignsOf(m_seed), "campaignId", id.get<long long>()) : nullptr;
              if (!kept)
                  return refusal("Campaign not found");
              json campaign;
              if (const std::optional<std::string> problem = keptCampaign(body, now().date(), campaign))
                  return refusal(*problem);
              // Merges key by key, so campaignId and createdBy keep their values while all the
              // fields that keptCampaign returns are replaced.
              kept->update(campaign);
              (*kept)["modifiedBy"] = body.value("modifiedBy", json(0));
              return reply({{"success", true}, {"message", "Campaign updated"}, {"data", *kept}});
          });
    // Flips the kept state and does not read a wanted state from the body, so sending the same
    // request twice ends where it began. A kept campaign without the field counts as active and
    // becomes inactive.
    route(QStringLiteral("/api/refercampaign/status/update"), QHttpServerRequest::Method::Put,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // A body that is not an object yields a null id, which falls through to the "not
              // found" refusal without value() being called on it.
              const json &id = body.is_object() ? body.value("campaignId", json()) : json();
              json *kept =
                  id.is_number_integer() ? findById(campaignsOf(m_seed), "campaignId", id.get<long long>()) : nullptr;
              if (!kept)
                  return refusal("Campaign not found");
              (*kept)["isActive"] = !kept->value("isActive", true);
              return reply({{"success", true}, {"message", "Status updated"}});
          });
    route(QStringLiteral("/api/refercampaign/delete/<arg>"), QHttpServerRequest::Method::Delete,
          [this](const QString &id, const QHttpServerRequest &) {
              const long long wanted = wholeOf(id.toStdString());
              json &campaigns = campaignsOf(m_seed);
              if (!findById(campaigns, "campaignId", wanted))
                  return refusal("Campaign not found");
              for (json *list : {&campaigns, &standeesOf(m_seed)})
                  list->erase(std::remove_if(list->begin(), list->end(),
                                             [&](const json &entry) {
                                                 return entry.value("campaignId", json()).is_number_integer()
                                                        && entry["campaignId"].get<long long>() == wanted;
                                             }),
                              list->end());
              return reply({{"success", true}, {"message", "Campaign deleted"}});
          });
    route(QStringLiteral("/api/refercampaign/qr"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shopId")))
                  return refusal("unknown shop");
              const json *design =
                  findById(standeesOf(m_seed), "campaignId", wholeOf(queryValue(request, "campaignId")));
              // Having no design yet is a success with null data, so the caller can tell it from a
              // refused request.
              if (!design)
                  return reply({{"success", true}, {"message", "No QR details"}, {"data", nullptr}});
              return reply({{"success", true}, {"data", *design}});
          });
    route(QStringLiteral("/api/refercampaign/qr/save"), QHttpServerRequest::Method::Post,
          [this, shopOf](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !shopOf(body))
                  return refusal("unknown shop");
              const json &campaign = body.value("campaignId", json());
              if (!campaign.is_number_integer()
                  || !findById(campaignsOf(m_seed), "campaignId", campaign.get<long long>()))
                  return refusal("Campaign not found");
              json &designs = standeesOf(m_seed);
              // One design per campaign: a second create is refused, as the back end does.
              if (findById(designs, "campaignId", campaign.get<long long>()))
                  return refusal("QR details already exist for this campaign");
              json design;
              if (const std::optional<std::string> problem = keptStandee(body, design))
                  return refusal(*problem);
              // Designs have their own run of ids, apart from the campaign ids, so a qrId and a
              // campaignId with the same number need not belong together.
              json kept = {{"qrId", nextId(designs, "qrId")},
                           {"campaignId", campaign},
                           {"shopId", body.value("shopId", json(0))}};
              // keptStandee returns only the text fields, so merging the design leaves the ids and
              // the shop set above untouched.
              kept.update(design);
              kept["createdBy"] = body.value("createdBy", json(0));
              kept["modifiedBy"] = 0;
              designs.push_back(kept);
              return reply({{"success", true}, {"message", "QR details saved"}, {"data", {{"qrId", kept["qrId"]}}}});
          });
    route(QStringLiteral("/api/refercampaign/qr/update"), QHttpServerRequest::Method::Put,
          [this, shopOf](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !shopOf(body))
                  return refusal("unknown shop");
              const json &id = body.value("qrId", json());
              json *kept = id.is_number_integer() ? findById(standeesOf(m_seed), "qrId", id.get<long long>()) : nullptr;
              // Both ids have to fit the same record, so a design cannot be changed by way of
              // another campaign. The JSON values are compared with their types: the number 3 and
              // the text "3" differ.
              if (!kept || kept->value("campaignId", json()) != body.value("campaignId", json()))
                  return refusal("QR details not found");
              json design;
              if (const std::optional<std::string> problem = keptStandee(body, design))
                  return refusal(*problem);
              kept->update(design);
              (*kept)["modifiedBy"] = body.value("modifiedBy", json(0));
              return reply({{"success", true}, {"message", "QR details updated"}});
          });
}
