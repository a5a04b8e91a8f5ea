// The restaurant referral programme on the stand-in: the shop's referral
// profile, the overview, the referrals with the shop's running plans, one
// referral's details, registering a referral and claiming its free month,
// and the place search the refer page asks for restaurants. The referrals
// and plans live in the store's "restaurant_referrals"; a claim moves the
// referral to claimed and pushes the chosen plan's renewal one month on, so
// the overview, the list and the details all answer from what was done.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include "core/utils/app_clock.h"

#include <QDate>
#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <algorithm>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// A step that is still ahead is given an empty date here, while the create route leaves the date
// key out of its pending steps, so whatever reads a timeline has to accept both forms.
json step(const char *title, const char *subtitle, const char *date, bool done)
{
    return {{"title", title}, {"subtitle", subtitle}, {"date", date}, {"done", done}};
}

// What a new shop starts with: a code and link, two running plans, and three
// referrals at different points of their way.
json seededProgramme(const json &seed)
{
    // Reading the id through text() lets the seed hold it as a number or as a string. Without a
    // shop id the code is the bare prefix, and the referral link below ends in that same code.
    const std::string shopId = text(seed.value("shop", json::object()).value("shop_id", json()));
    const std::string code = "TBX" + shopId;
    json referrals = json::array();
    referrals.push_back(
        {{"id", "1"},
         {"restaurant_name", "Saffron Table"},
         {"plan_progress", "Annual plan started \u00B7 reward ready"},
         {"invited_on", "2026-10-02T11:20:00"},
         {"status", "eligible_for_claim"},
         {"orders_done", 3},
         {"orders_target", 3},
         {"whatsapp_number", "+14155550123"},
         {"email", "owner@saffron-table.test"},
         {"timeline", json::array({step("Intro sent", "Shared on WhatsApp", "2026-10-02T11:20:00", true),
                                   step("Signed up", "Created their account", "2026-10-04T09:05:00", true),
                                   step("Committed", "Started an annual plan", "2026-10-20T15:40:00", true)})}});
    referrals.push_back(
        {{"id", "2"},
         {"restaurant_name", "Harbour Noodle Bar"},
         {"plan_progress", "Monthly plan \u00B7 1 of 3 orders"},
         {"invited_on", "2026-11-12T18:05:00"},
         {"status", "in_progress_monthly"},
         {"orders_done", 1},
         {"orders_target", 3},
         {"whatsapp_number", ""},
         {"email", "hello@harbour-noodles.test"},
         {"timeline", json::array({step("Intro sent", "Shared by e-mail", "2026-11-12T18:05:00", true),
                                   step("Signed up", "Created their account", "2026-11-15T10:30:00", true),
                                   step("Committed", "Three real orders on a monthly plan", "", false)})}});
    referrals.push_back(
        {{"id", "3"},
         {"restaurant_name", "Olive & Ember"},
         {"plan_progress", "Annual plan \u00B7 month added to POS"},
         {"invited_on", "2026-06-08T13:45:00"},
         {"status", "claimed"},
         {"orders_done", 3},
         {"orders_target", 3},
         {"whatsapp_number", "+14155550188"},
         {"email", ""},
         {"timeline", json::array({step("Intro sent", "Shared on WhatsApp", "2026-06-08T13:45:00", true),
                                   step("Signed up", "Created their account", "2026-06-10T08:15:00", true),
                                   step("Committed", "Started an annual plan", "2026-06-30T12:00:00", true),
                                   step("Reward claimed", "One month added to POS", "2026-07-02T09:30:00", true)})}});
    json plans = json::array();
    plans.push_back(
        {{"planId", 11}, {"planName", "POS Annual"}, {"planType", "pos_yearly"}, {"expiryDate", "2027-03-31"}});
    plans.push_back(
        {{"planId", 12}, {"planName", "Online Ordering"}, {"planType", "online_order"}, {"expiryDate", "2027-01-15"}});
    // next_id is a number while the referrals carry their ids as strings. It has to stay above
    // every id already in the list, hence 4 after the seeded "1" to "3", because the create route
    // hands it out without looking for a clash.
    return {{"referral_code", code},
            {"referral_link", "https://join.demo-kitchen.test/r/" + code},
            {"next_id", 4},
            {"referrals", std::move(referrals)},
            {"plans", std::move(plans)}};
}

// Returns a reference into the seed itself, so what a handler changes through it is what the next
// request reads. Indexing adds the key as null when it is missing, and anything that is not an
// object is replaced by the starting programme, while an object already there is kept untouched.
// Don't hold the reference while adding top-level keys to the seed: an ordered_json object keeps
// its members in a vector, which may move them.
json &programmeOf(json &seed)
{
    json &kept = seed["restaurant_referrals"];
    if (!kept.is_object())
        kept = seededProgramme(seed);
    return kept;
}

// A referral without a status gives an empty string, which the overview counts as in progress and
// the claim route turns down.
std::string status(const json &referral)
{
    return text(referral.value("status", json()));
}

// Days left before a plan's renewal, as the back end adds it.
long long remainingDays(const json &plan)
{
    // An expiry of 2027-01-15 read on 2027-01-10 gives 5. A date already past would come out
    // negative and is held at 0, and a missing or unreadable date gives 0 as well.
    const QDate expiry = QDate::fromString(QString::fromStdString(text(plan.value("expiryDate", json()))), Qt::ISODate);
    return expiry.isValid() ? std::max<qint64>(0, appclock::now().date().daysTo(expiry)) : 0;
}

json activePlans(const json &programme)
{
    json plans = json::array();
    // The loop variable is a copy on purpose: remainingDays depends on today's date, so it goes
    // into the answer and is never written to the stored plans, where it would go stale.
    for (json plan : programme.value("plans", json::array())) {
        plan["remainingDays"] = remainingDays(plan);
        plans.push_back(std::move(plan));
    }
    return plans;
}

json listEntry(const json &referral)
{
    // Works on a copy, so the stored referral keeps its timeline for the details route, which
    // sends the referral whole.
    json entry = referral;
    entry.erase("timeline");
    return entry;
}

// Gives a pointer into the stored list so that the claim can change the referral in place, or null
// when no id matches. The pointer is good only until the list grows or shrinks. An empty id finds
// nothing, even if a stored referral has no id and would compare equal to it.
json *referralWithId(json &programme, const std::string &id)
{
    for (json &referral : programme["referrals"])
        if (!id.empty() && text(referral.value("id", json())) == id)
            return &referral;
    return nullptr;
}

// Both the duplicate check and the place search compare through this form, so case and outer
// spaces make no difference; spaces inside a name still count.
QString lowerTrimmed(const json &value)
{
    return QString::fromStdString(text(value)).trimmed().toLower();
}

// The name the shop goes by, as its profile keeps it.
std::string shopName(const json &seed)
{
    // The profile's ShopName wins, and shop_name from the shop record steps in when the profile is
    // missing or its name is null or empty.
    const std::string name = text(seed.value("shop_details", json::object()).value("ShopName", json()));
    return name.empty() ? text(seed.value("shop", json::object()).value("shop_name", json())) : name;
}

// A place of the restaurant search.
json place(const char *name, const char *address)
{
    return {{"name", name}, {"formatted_address", address}};
}

// The list is built on the first call and then shared by every search, so it is handed out as
// const.
const json &knownPlaces()
{
    static const json places = json::array(
        {place("Saffron Table", "12 Market Street, Springfield"),
         place("Harbour Noodle Bar", "4 Quay Road, Springfield"), place("Olive & Ember", "88 Hill Avenue, Springfield"),
         place("Blue Door Bistro", "3 Elm Lane, Springfield"), place("Bistro Verde", "210 Park Row, Shelbyville"),
         place("Corner Curry House", "57 Station Road, Springfield"),
         place("Golden Dumpling", "19 River Walk, Shelbyville"),
         place("Pasta Piccola", "7 Church Street, Springfield")});
    return places;
}

}   // namespace

// Puts the referral and place-search handlers on the stub. The handlers that capture this read and
// write m_seed directly, so the stub must outlive its routes, and each of them calls programmeOf()
// afresh instead of keeping a reference from an earlier request.
void BackendStub::registerRestaurantReferRoutes()
{
    // Seeds the programme before any route can be called, so the key already stands in m_seed when
    // the first request arrives.
    programmeOf(m_seed);
    // The GET routes of the programme carry the shop id in the query string. The two POST routes
    // read it from the JSON body instead and make the same isSeededShop() check themselves.
    const auto knownShop = [this](const QHttpServerRequest &request) {
        return isSeededShop(m_seed, queryValue(request, "shop_id"));
    };
    route(QStringLiteral("/api/referral/profile"), QHttpServerRequest::Method::Get,
          [this, knownShop](const QHttpServerRequest &request) {
              if (!knownShop(request))
                  return refusal("unknown shop");
              const json &programme = programmeOf(m_seed);
              return reply({{"success", true},
                            {"data",
                             {{"referral_code", programme.value("referral_code", "")},
                              {"referral_link", programme.value("referral_link", "")},
                              {"restaurant_name", shopName(m_seed)}}}});
          });
    route(QStringLiteral("/api/referral/overview"), QHttpServerRequest::Method::Get,
          [this, knownShop](const QHttpServerRequest &request) {
              if (!knownShop(request))
                  return refusal("unknown shop");
              const json &programme = programmeOf(m_seed);
              long long earned = 0;
              long long inProgress = 0;
              for (const json &referral : programme.value("referrals", json::array())) {
                  const std::string state = status(referral);
                  // Only these two states count as an earned month; every other one, a reward that
                  // is ready but unclaimed included, counts as in progress. The seeded referrals
                  // give 1 earned and 2 in progress, and claiming referral 1 turns that into 2 and
                  // 1.
                  if (state == "claimed" || state == "free_month_added")
                      ++earned;
                  else
                      ++inProgress;
              }
              // The next renewal among the running plans.
              std::string renewal;
              for (const json &plan : programme.value("plans", json::array())) {
                  const std::string expiry = text(plan.value("expiryDate", json()));
                  // Dates written as year-month-day sort the same as text and as dates, so a
                  // string comparison finds the earliest: "2027-01-15" comes before "2027-03-31".
                  // Plans without a date are passed over, and with none left renewal stays empty,
                  // which brings in the message below.
                  if (!expiry.empty() && (renewal.empty() || expiry < renewal))
                      renewal = expiry;
              }
              json data = {{"free_months_earned", earned},
                           {"referrals_in_progress", inProgress},
                           {"renewal_date", renewal},
                           {"active_plans", activePlans(programme)}};
              if (renewal.empty())
                  data["message"] = "No active plan";
              return reply({{"success", true}, {"data", data}});
          });
    route(QStringLiteral("/api/referral/list"), QHttpServerRequest::Method::Get,
          [this, knownShop](const QHttpServerRequest &request) {
              if (!knownShop(request))
                  return refusal("unknown shop");
              const json &programme = programmeOf(m_seed);
              json list = json::array();
              // The timelines are left out of the list; a caller that wants one asks for the
              // referral by its id.
              for (const json &referral : programme.value("referrals", json::array()))
                  list.push_back(listEntry(referral));
              return reply({{"success", true}, {"data", {{"list", list}, {"active_plans", activePlans(programme)}}}});
          });
    route(QStringLiteral("/api/referral/create"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // A body that is not valid JSON comes back from jsonBody() as a discarded value,
              // which is no object. That test must come first, since value() throws on anything
              // but an object.
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              const QString name = QString::fromStdString(text(body.value("restaurant_name", json()))).trimmed();
              const std::string number = text(body.value("whatsapp_number", json()));
              const std::string email = text(body.value("email", json()));
              // The name was trimmed above, so one made only of spaces is refused too.
              if (name.isEmpty())
                  return refusal("restaurant_name is required");
              // Either contact is enough; only a request with neither is refused.
              if (number.empty() && email.empty())
                  return refusal("a WhatsApp number or an e-mail is required");
              json &programme = programmeOf(m_seed);
              // The check covers referrals in every state, claimed ones too, so " saffron TABLE "
              // meets the seeded "Saffron Table". The answer is still a success, with duplicate
              // set to true, and it comes before next_id is touched, so nothing is stored and no
              // id is used up.
              for (const json &referral : programme["referrals"])
                  if (lowerTrimmed(referral.value("restaurant_name", json())) == name.toLower())
                      return reply({{"success", true},
                                    {"message", "This restaurant is already registered"},
                                    {"data", {{"duplicate", true}}}});
              // The first registration on the seeded programme takes id "4" and leaves 5 behind. A
              // next_id that is missing, zero or negative starts the count at 1.
              const long long next = std::max<long long>(1, programme.value("next_id", 1));
              programme["next_id"] = next + 1;
              // Taken once, so that invited_on and the date of the first timeline step are exactly
              // the same.
              const std::string now = appclock::now().toString(Qt::ISODate).toStdString();
              // The new referral starts as invite_pending, so the overview counts it as in
              // progress at once and the claim route refuses it in this state.
              programme["referrals"].push_back(
                  {{"id", std::to_string(next)},
                   {"restaurant_name", name.toStdString()},
                   {"plan_progress", "Invite sent \u00B7 waiting for sign-up"},
                   {"invited_on", now},
                   {"status", "invite_pending"},
                   {"orders_done", 0},
                   {"orders_target", 3},
                   {"whatsapp_number", number},
                   {"email", email},
                   {"country_code", text(body.value("country_code", json()))},
                   {"timeline",
                    json::array(
                        {{{"title", "Intro sent"}, {"subtitle", "Referral registered"}, {"date", now}, {"done", true}},
                         {{"title", "Signed up"}, {"subtitle", "Creates their account"}, {"done", false}},
                         {{"title", "Committed"},
                          {"subtitle", "An annual plan or three real orders"},
                          {"done", false}}})}});
              // The id goes back as a string, the form in which the details and claim routes look
              // a referral up.
              return reply({{"success", true},
                            {"message", "Referral created"},
                            {"data", {{"duplicate", false}, {"id", std::to_string(next)}}}});
          });
    // All the checks of a claim come before its first change, so a refused claim leaves both the
    // referral and the plan as they were. Keep that order when adding a check, or a month could be
    // added without the referral being marked claimed.
    route(
        QStringLiteral("/api/referral/claim"), QHttpServerRequest::Method::Post,
        [this](const QHttpServerRequest &request) {
            const json body = stubroutes::jsonBody(request);
            if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                return refusal("unknown shop");
            json &programme = programmeOf(m_seed);
            // Points into the stored list. Nothing is added to that list while the claim runs, so
            // the pointer holds to the end of the handler.
            json *referral = referralWithId(programme, text(body.value("referral_progress_id", json())));
            if (!referral)
                return reply({{"success", false}, {"status", 0}, {"message", "No such referral"}});
            // This is also what stops a second claim: a successful one sets the status to claimed,
            // and the same request sent again ends here.
            if (status(*referral) != "eligible_for_claim")
                return reply({{"success", false}, {"status", 0}, {"message", "This referral has no reward to claim"}});
            json &plans = programme["plans"];
            const std::string planId = text(body.value("plan_id", json()));
            // Plan ids are stored as numbers, yet the body may send 11 or "11"; text() turns both
            // into "11" before they are compared.
            const auto plan = std::find_if(plans.begin(), plans.end(), [&](const json &each) {
                return text(each.value("planId", json())) == planId;
            });
            if (plan == plans.end())
                return reply({{"success", false}, {"status", 0}, {"message", "Choose one of your running plans"}});
            const QDate expiry =
                QDate::fromString(QString::fromStdString(text(plan->value("expiryDate", json()))), Qt::ISODate);
            // The month is added to the current expiry, not to today, so no paid days are lost;
            // today is used only when the plan has no readable date. addMonths() stops at the end
            // of a shorter month: 2027-03-31 becomes 2027-04-30, and a further claim on that plan
            // gives 2027-05-30.
            const QDate from = expiry.isValid() ? expiry : appclock::now().date();
            (*plan)["expiryDate"] = from.addMonths(1).toString(Qt::ISODate).toStdString();
            (*referral)["status"] = "claimed";
            // The plan's name is repeated in the progress line, the new timeline step and the
            // message, so the list, the details and this answer agree on where the month went.
            const std::string service = text(plan->value("planName", json()));
            (*referral)["plan_progress"] = "Month added to " + service;
            (*referral)["timeline"].push_back({{"title", "Reward claimed"},
                                               {"subtitle", "One month added to " + service},
                                               {"date", appclock::now().toString(Qt::ISODate).toStdString()},
                                               {"done", true}});
            return reply({{"success", true}, {"status", 1}, {"message", "One free month added to " + service}});
        });
    // After the fixed paths, which it would otherwise take.
    route(QStringLiteral("/api/referral/<arg>"), QHttpServerRequest::Method::Get,
          [this, knownShop](const QString &id, const QHttpServerRequest &request) {
              if (!knownShop(request))
                  return refusal("unknown shop");
              // The id is whatever stands in the path after /api/referral/, so an unknown word
              // there ends as NotFound like an unknown number.
              json *referral = referralWithId(programmeOf(m_seed), id.toStdString());
              if (!referral)
                  return reply({{"success", false}, {"message", "No such referral"}},
                               QHttpServerResponse::StatusCode::NotFound);
              // Sends the stored referral with its timeline, so a step added by a claim shows on
              // the next request.
              return reply({{"success", true}, {"data", *referral}});
          });
    // The place-search service: restaurants whose name or address holds the words.
    route(QStringLiteral("/maps/api/place/textsearch/json"), QHttpServerRequest::Method::Get,
          [](const QHttpServerRequest &request) {
              // The query is matched as one phrase, against the name and the address separately:
              // "bistro" finds Blue Door Bistro and Bistro Verde, but "noodle springfield" finds
              // nothing. An empty query matches no place, where contains() alone would accept them
              // all.
              const QString query = QString::fromStdString(queryValue(request, "query")).trimmed().toLower();
              json results = json::array();
              for (const json &each : knownPlaces())
                  if (!query.isEmpty()
                      && (lowerTrimmed(each["name"]).contains(query)
                          || lowerTrimmed(each["formatted_address"]).contains(query)))
                      results.push_back(each);
              // Finding nothing is told through the status word beside an empty list, not as an
              // error. No shop id is asked for on this route.
              return reply({{"status", results.empty() ? "ZERO_RESULTS" : "OK"}, {"results", results}});
          });
}
