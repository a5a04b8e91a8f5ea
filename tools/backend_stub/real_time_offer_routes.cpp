// The real-time offers on the stand-in: the offer lists by status, the
// dashboard figures, saving, changing and switching an offer, the banner
// upload and its picture, the day's claims, one offer's report, the
// messaging service's trigger, and the web page's claim of an offer. Offers,
// claims and banners are kept under "real_time_offers"; the checkout's
// customer-offer search (checkout_routes.cpp) answers from the same claims,
// and a counter order that used a claim redeems it.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// Sunday comes first because Qt numbers the days from Monday 1 to Sunday 7 and runsAt() takes that
// number modulo 7: Sunday gives 7 % 7 = 0, Monday 1, Saturday 6. The spelling must match the names
// stored in an offer's "days", apart from case.
const char *const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Gives a reference into the seed itself, so what callers write through it is kept. Each call
// restores the expected shape first, which is why the other functions may index "offers", "claims"
// and "banners" without checking them. ordered_json stores object members in a vector, so adding a
// new top-level key to the seed can invalidate the reference; fetch it anew for each request.
json &offerState(json &seed)
{
    json &kept = seed["real_time_offers"];
    if (!kept.is_object())
        kept = json::object();
    for (const char *list : {"offers", "claims"})
        if (!kept[list].is_array())
            kept[list] = json::array();
    if (!kept["banners"].is_object())
        kept["banners"] = json::object();
    return kept;
}

// Reads an integer from a JSON number or from its text, since query values and stored fields may
// hold either. "12" and " 12 " give 12; an empty or non-numeric text gives the fallback, which
// callers choose so that a missing value is either harmless or fails their next check.
long long integerOf(const json &value, long long fallback = 0)
{
    if (value.is_number_integer())
        return value.get<long long>();
    bool ok = false;
    const long long read = QString::fromStdString(text(value)).trimmed().toLongLong(&ok);
    return ok ? read : fallback;
}

// Joins a day and a time of day to a local moment. Only the first ten characters of the day count,
// so "2026-03-05 18:30:00" is read as 5 March. An unreadable time becomes midnight, but an
// unreadable day leaves the result invalid, and callers have to test isValid().
QDateTime momentOf(const std::string &day, const std::string &time)
{
    const QDate date = QDate::fromString(QString::fromStdString(day).left(10), QStringLiteral("yyyy-MM-dd"));
    QTime at = QTime::fromString(QString::fromStdString(time), QStringLiteral("HH:mm:ss"));
    if (!at.isValid())
        at = QTime(0, 0);
    // Without a time zone argument this is local time, so the moments compared with it are
    // converted with toLocalTime() first.
    return QDateTime(date, at);
}

// Whether the offer runs at `now`: switched on, between its start and end
// moments, on one of its days.
bool runsAt(const json &offer, const QDateTime &now)
{
    if (integerOf(offer.value("status", json())) != 1)
        return false;
    const QDateTime start =
        momentOf(text(offer.value("start_date_str", json())), text(offer.value("start_time", json())));
    const QDateTime end = momentOf(text(offer.value("end_date_str", json())), text(offer.value("end_time", json())));
    // Both ends are inclusive. The two moments bound one unbroken span: with a start on 5 March at
    // 10:00 and an end on 7 March at 14:00, 6 March at 20:00 is inside it.
    if (!start.isValid() || !end.isValid() || now < start || now > end)
        return false;
    // An offer that names no days runs on every day of its span.
    const QString days = QString::fromStdString(text(offer.value("days", json())));
    if (days.trimmed().isEmpty())
        return true;
    const QString today = QString::fromLatin1(kWeekdays[now.date().dayOfWeek() % 7]);
    // Names are trimmed and compared without case, so "monday, Friday" matches on a Monday. Only
    // full names match; "Mon" does not.
    for (const QString &day : days.split(u','))
        if (day.trimmed().compare(today, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Looks at the end moment alone, not at the status or the days, so that claimStatus() can tell an
// offer that is over from one that is merely not running. An offer whose end cannot be read never
// counts as ended.
bool ended(const json &offer, const QDateTime &now)
{
    const QDateTime end = momentOf(text(offer.value("end_date_str", json())), text(offer.value("end_time", json())));
    return end.isValid() && now > end;
}

// Returns a pointer into `state`, or null when no offer has the id; it must not be used after the
// offers list has changed. `state` has to come from offerState(), because indexing a const JSON
// object with a missing key is undefined.
const json *offerById(const json &state, long long id)
{
    for (const json &offer : state["offers"])
        if (integerOf(offer.value("id", json())) == id)
            return &offer;
    return nullptr;
}

// An offer as the lists answer it: its counts from its claims.
json listedOffer(const json &state, const json &offer)
{
    const long long id = integerOf(offer.value("id", json()));
    long long claimed = 0, redeemed = 0;
    double sales = 0, discount = 0;
    // The counts are worked out anew from the claims at each listing, so no counter is stored with
    // the offer that could drift from them. A claim counts as redeemed once its "redeem_date" is
    // not empty.
    for (const json &claim : state["claims"]) {
        if (integerOf(claim.value("offer_id", json())) != id)
            continue;
        ++claimed;
        if (!text(claim.value("redeem_date", json())).empty()) {
            ++redeemed;
            // "order_value" is the bill before the discount, as redeemOfferClaim() stores it, so
            // the discount is taken off again for "net_sales" below. An order value of 20 with a
            // discount of 2 is listed as net sales "18.00".
            sales += stubroutes::number(claim.value("order_value", json()));
            discount += stubroutes::number(claim.value("discount_amount", json()));
        }
    }
    const long long total = integerOf(offer.value("total", json()));
    // The row is a copy, so dropping the picture's name and adding the counts leaves the stored
    // offer as it is.
    json row = offer;
    row.erase("offer_image");
    row["start_date"] = text(offer.value("start_date_str", json())) + " " + text(offer.value("start_time", json()));
    row["end_date"] = text(offer.value("end_date_str", json())) + " " + text(offer.value("end_time", json()));
    row["claimed"] = claimed;
    row["redeemed"] = redeemed;
    // An update may lower the total below the claims already made. With a total of 5 and 8 claims
    // the difference is -3, and the list shows 0 places instead.
    row["available"] = std::max(0LL, total - claimed);
    row["net_sales"] = QString::number(sales - discount, 'f', 2).toStdString();
    row["total_discount"] = QString::number(discount, 'f', 2).toStdString();
    return row;
}

// What the save and update bodies may carry, checked; why not otherwise.
std::optional<std::string> checkedOffer(const json &body, json &offer)
{
    // The fallback of -1 lies outside the allowed range, so a missing or unreadable discount is
    // refused by the same test as 0 or 101. The total below works the same way.
    const long long discount = integerOf(body.value("discount", json()), -1);
    if (discount < 1 || discount > 100)
        return "discount must be a whole percentage from 1 to 100";
    const long long total = integerOf(body.value("total", json()), -1);
    if (total < 1)
        return "total must be a whole number above 0";
    const std::string startDay = text(body.value("start_date_str", json()));
    const std::string endDay = text(body.value("end_date_str", json()));
    const std::string startTime = text(body.value("start_time", json()));
    const std::string endTime = text(body.value("end_time", json()));
    const QDateTime start = momentOf(startDay, startTime);
    const QDateTime end = momentOf(endDay, endTime);
    // Only the dates are compared here, so an offer may start and end on the same day. The times
    // have a stricter test of their own below.
    if (!start.isValid() || !end.isValid() || start.date() > end.date())
        return "start_date_str and end_date_str must be dates, the end not before the start";
    // The times are parsed again because momentOf() turns an unreadable time into midnight, which
    // would hide a missing one.
    const QTime from = QTime::fromString(QString::fromStdString(startTime), QStringLiteral("HH:mm:ss"));
    const QTime to = QTime::fromString(QString::fromStdString(endTime), QStringLiteral("HH:mm:ss"));
    // secsTo() is negative when the second time is the earlier one, so a window across midnight is
    // refused too: 22:00:00 to 02:00:00 gives -72000. From 10:00:00 to 11:00:00 gives exactly 3600
    // and passes.
    if (!from.isValid() || !to.isValid() || from.secsTo(to) < 3600)
        return "start_time and end_time must be times at least an hour apart";
    const std::string methods = text(body.value("offer_order_method", json()));
    if (methods.find('1') == std::string::npos && methods.find('2') == std::string::npos)
        return "offer_order_method must name take away (1) or dine in (2)";
    // Nothing is written to `offer` until every check has passed, so a refused body leaves it as
    // it came in. Fields not set here, such as "id", "status" and "offer_image", keep their
    // values.
    offer["discount"] = discount;
    // The title is the bare percentage as text, "20" for a discount of 20, and
    // customerOfferClaims() answers it as "offerTitle".
    offer["title"] = std::to_string(discount);
    offer["total"] = total;
    offer["start_date_str"] = startDay;
    offer["start_time"] = startTime;
    offer["end_date_str"] = endDay;
    offer["end_time"] = endTime;
    offer["offer_order_method"] = methods;
    offer["term_condition"] = text(body.value("term_condition", json()));
    offer["days"] = text(body.value("days", json()));
    return std::nullopt;
}

// A banner sent as base64 (PNG or JPEG), kept under a name of its own.
std::optional<std::string> keepBanner(json &state, const std::string &encoded)
{
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(encoded));
    // The kind of picture is told from its leading bytes, not from anything the sender says.
    // fromBase64() skips characters that are not base64 rather than failing, so this test is also
    // what turns away text that is no picture.
    const bool png = bytes.startsWith("\x89PNG");
    const bool jpeg = bytes.startsWith("\xff\xd8");
    if (!png && !jpeg)
        return std::nullopt;
    json &banners = state["banners"];
    std::string name;
    // Numbering starts one above the count of banners and goes up until the name is free; the
    // empty name forces the first pass. With two banners kept, a new PNG becomes
    // "offer_banner_3.png".
    for (std::size_t n = banners.size() + 1; name.empty() || banners.contains(name); ++n)
        name = "offer_banner_" + std::to_string(n) + (png ? ".png" : ".jpg");
    banners[name] = bytes.toBase64().toStdString();
    // This comes after the last use of `banners`: the first time, it adds a key to `state`, which
    // can move the other members and leave that reference dangling.
    state["last_offer_image"] = name;
    return name;
}

// The plain answer of the saving, claiming and switching routes. A refusal is told by "success"
// being false, not by an HTTP error status.
QHttpServerResponse said(bool ok, const std::string &message)
{
    return reply({{"success", ok}, {"message", message}});
}

// The value under `key` anywhere in `value`, first found.
const json *findKey(const json &value, const char *key)
{
    if (value.is_object()) {
        // An object's own key wins over the same key nested inside it. Otherwise the members are
        // searched in order, each one to its full depth before the next. The result points into
        // `value` and lives only as long as it does.
        if (value.contains(key))
            return &value[key];
        for (const auto &member : value.items())
            if (const json *found = findKey(member.value(), key))
                return found;
    } else if (value.is_array()) {
        for (const json &element : value)
            if (const json *found = findKey(element, key))
                return found;
    }
    return nullptr;
}

// The order of the tests matters. A used claim stays "Redeemed" even after its offer has ended,
// and a claim whose offer is gone counts as "Expired". What remains is "Claimed" while the offer
// runs, and "NOT_ACTIVE" when it is switched off, has not begun yet or skips today.
std::string claimStatus(const json &state, const json &claim, const QDateTime &now)
{
    if (!text(claim.value("redeem_date", json())).empty())
        return "Redeemed";
    const json *offer = offerById(state, integerOf(claim.value("offer_id", json())));
    if (!offer || ended(*offer, now))
        return "Expired";
    return runsAt(*offer, now) ? "Claimed" : "NOT_ACTIVE";
}

}   // namespace

// Finds claims whose full name or mobile number contains `keyword`. The name is lowered before the
// search but the keyword is not, so callers must pass it in lower case. An empty keyword finds
// nothing rather than every claim.
nlohmann::ordered_json BackendStub::customerOfferClaims(const std::string &keyword)
{
    json &state = offerState(m_seed);
    const QDateTime at = now().toLocalTime();
    json found = json::array();
    for (const json &claim : state["claims"]) {
        const std::string name = text(claim.value("name", json())) + " " + text(claim.value("last_name", json()));
        const std::string mobile = text(claim.value("mobile_no", json()));
        if (keyword.empty()
            || (stubroutes::lowered(name).find(keyword) == std::string::npos
                && mobile.find(keyword) == std::string::npos))
            continue;
        // The offer may be missing; the claim is still listed, with an empty title and a null
        // discount.
        const json *offer = offerById(state, integerOf(claim.value("offer_id", json())));
        const std::string status = claimStatus(state, claim, at);
        // The note stays null for "Claimed" and "Expired"; only the other two states get a text.
        json note = nullptr;
        if (status == "Redeemed")
            note = "Used on " + text(claim.value("redeem_date", json())).substr(0, 10);
        else if (status == "NOT_ACTIVE")
            note = "Not running now";
        found.push_back({{"userOfferId", claim.value("id", json())},
                         {"offerId", claim.value("offer_id", json())},
                         {"userId", claim.value("user_id", json())},
                         {"customerName", QString::fromStdString(name).trimmed().toStdString()},
                         {"mobile", mobile},
                         {"offerTitle", offer ? text(offer->value("title", json())) : ""},
                         {"offerDiscount", offer ? offer->value("discount", json()) : json()},
                         {"status", status},
                         {"statusMessage", note}});
    }
    return found;
}

// Marks the claim behind a counter order as used. The link is the pair of "offer_id" and
// "offer_user_id", looked up at any depth of the order object. An order without both, or with an
// offer id of 0, changes nothing.
void BackendStub::redeemOfferClaim(const nlohmann::ordered_json &order)
{
    // The order object is itself JSON kept as text. Parsing with exceptions off gives a discarded
    // value for broken text, so such an order is passed over instead of failing the caller.
    json object = json::parse(text(order.value("pos_order_object", json())), nullptr, false);
    if (object.is_discarded())
        return;
    const json *offerId = findKey(object, "offer_id");
    const json *userId = findKey(object, "offer_user_id");
    if (!offerId || !userId || integerOf(*offerId) == 0)
        return;
    json &state = offerState(m_seed);
    for (json &claim : state["claims"]) {
        // Claims already used are skipped, so a date and amounts once recorded are not
        // overwritten. A customer with two open claims on one offer uses up the first of them and
        // keeps the second.
        if (integerOf(claim.value("offer_id", json())) != integerOf(*offerId)
            || integerOf(claim.value("user_id", json())) != integerOf(*userId)
            || !text(claim.value("redeem_date", json())).empty())
            continue;
        // The counter's order object carries what was paid as
        // "final_total_amount"; its "total_amount" is the bill before the
        // discount. Read the paid total where there is one.
        const json *paid = findKey(object, "final_total_amount");
        const json *total = paid ? paid : findKey(object, "total_amount");
        const json *discount = findKey(object, "discounted_amount");
        claim["redeem_date"] = now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        claim["order_id"] = text(order.value("order_id", json()));
        claim["discount_amount"] = discount ? stubroutes::number(*discount) : 0.0;
        // The discount has to be stored first, since it is read back here. Paid 18 with a discount
        // of 2 gives an order value of 20, the bill before the discount, which the lists and
        // reports rely on when they subtract the discount.
        claim["order_value"] = (total ? stubroutes::number(*total) : 0.0) + claim["discount_amount"].get<double>();
        // One order redeems at most one claim.
        return;
    }
}

// Dates the seeded claims first, then registers the handlers. The handlers run later, one per
// request, and each fetches the offer state again instead of holding a reference to it from here.
void BackendStub::registerRealTimeOfferRoutes()
{
    // Claims seeded with a day offset are dated from the store's first day,
    // so that the bookings of "today" hold some on a new store.
    for (json &claim : offerState(m_seed)["claims"]) {
        if (!claim.contains("claim_day_offset"))
            continue;
        // An offset of 0 is the store's first day and -1 the day before it. A claim without a time
        // is dated at noon.
        const QDate day = m_firstDay.addDays(integerOf(claim["claim_day_offset"]));
        claim["claim_date"] = day.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " "
                              + text(claim.value("claim_time", json("12:00:00")));
        // Removing the offset marks the claim as dated, so a later start on the same kept store
        // leaves its date alone.
        claim.erase("claim_day_offset");
        claim.erase("claim_time");
    }

    route(QStringLiteral("/api/OfferMaster/GetAllRestaurantsOffersRMS2026"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return reply({{"success", false}, {"message", "unknown shop"}, {"data", nullptr}});
              // A status of 2, also used when the value is missing or unreadable, lists every
              // offer; 0 and 1 list only the offers switched off or on.
              const long long status = integerOf(json(queryValue(request, "status")), 2);
              json &state = offerState(m_seed);
              json rows = json::array();
              for (const json &offer : state["offers"])
                  if (status == 2 || integerOf(offer.value("status", json())) == status)
                      rows.push_back(listedOffer(state, offer));
              return reply({{"success", true}, {"data", rows}});
          });
    route(QStringLiteral("/api/OfferMaster/GetHappyHourDashboard"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              json &state = offerState(m_seed);
              const QDateTime at = now().toLocalTime();
              long long active = 0, redeemed = 0;
              double sales = 0, discount = 0;
              // The set counts each mobile number once, so a customer with three claims is one
              // customer.
              std::set<std::string> customers;
              // An offer counts as active only if it runs at this moment; being switched on is not
              // enough.
              for (const json &offer : state["offers"])
                  active += runsAt(offer, at) ? 1 : 0;
              for (const json &claim : state["claims"]) {
                  customers.insert(text(claim.value("mobile_no", json())));
                  if (text(claim.value("redeem_date", json())).empty())
                      continue;
                  ++redeemed;
                  sales += stubroutes::number(claim.value("order_value", json()));
                  discount += stubroutes::number(claim.value("discount_amount", json()));
              }
              return reply({{"success", true},
                            {"data",
                             {{"activeOffers", active},
                              {"totalCustomers", static_cast<long long>(customers.size())},
                              {"offersRedeemed", redeemed},
                              {"salesGenerated", sales - discount},
                              {"discountGiven", discount}}}});
          });
    route(QStringLiteral("/api/OfferMaster/UploadRestaurantImageRMS"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return said(false, "unknown shop");
              const std::optional<std::string> name =
                  keepBanner(offerState(m_seed), text(body.value("shop_image", json())));
              if (!name)
                  return said(false, "shop_image must be a PNG or JPEG picture in base64");
              // On success the message carries the name under which the banner was kept, which
              // GetLastOfferImageForRMS then answers as "offer_image".
              return said(true, *name);
          });
    route(QStringLiteral("/api/OfferMaster/GetLastOfferImageForRMS"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json &state = offerState(m_seed);
              const std::string last = text(state.value("last_offer_image", json()));
              // An unknown shop and a store without any banner get the same answer, a success with
              // an empty list.
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")) || last.empty())
                  return reply({{"success", true}, {"data", json::array()}});
              return reply({{"success", true}, {"data", json::array({{{"offer_image", last}}})}});
          });
    route(QStringLiteral("/ShopDescriptionImage/<arg>/<arg>"), QHttpServerRequest::Method::Get,
          [this](const QString &shop, const QString &file) {
              json &state = offerState(m_seed);
              const json &banners = state["banners"];
              const auto found = banners.find(file.toStdString());
              // The shop is part of the path but not of the stored key: banners are kept under the
              // file name alone.
              if (!isSeededShop(m_seed, shop.toStdString()) || found == banners.end() || !found->is_string())
                  return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
              const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(found->get<std::string>()));
              // The content type comes from the bytes again. keepBanner() lets in only PNG and
              // JPEG, so whatever is not PNG is JPEG.
              return QHttpServerResponse(bytes.startsWith("\x89PNG") ? "image/png" : "image/jpeg", bytes);
          });
    // Shared by the save and update routes, which differ only in `update`. An update must name an
    // existing offer by its id, while a save ignores any id in the body and gives out a new one.
    const auto saving = [this](const QHttpServerRequest &request, bool update) {
        const json body = stubroutes::jsonBody(request);
        if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
            return said(false, "unknown shop");
        json &state = offerState(m_seed);
        json *kept = nullptr;
        if (update) {
            const long long id = integerOf(body.value("id", json()));
            for (json &offer : state["offers"])
                if (integerOf(offer.value("id", json())) == id)
                    kept = &offer;
            if (!kept)
                return said(false, "no offer with this id");
        }
        // The changes are made on a copy, so an update refused by checkedOffer() or for its
        // picture leaves the stored offer untouched.
        json offer = kept ? *kept : json::object();
        if (const std::optional<std::string> wrong = checkedOffer(body, offer))
            return said(false, *wrong);
        const std::string image = text(body.value("offer_image", json()));
        // A body without a picture is accepted, and an updated offer then keeps the banner it had.
        // This runs after checkedOffer(), so a body refused there stores no banner.
        if (!image.empty()) {
            const std::optional<std::string> name = keepBanner(state, image);
            if (!name)
                return said(false, "offer_image must be a PNG or JPEG picture in base64");
            offer["offer_image"] = *name;
        }
        if (kept) {
            *kept = offer;
            return said(true, "Offer updated successfully");
        }
        // The new id is one above the highest in use, not the count of offers: ids 1, 2 and 5 give
        // 6, and an empty list gives 1.
        long long next = 1;
        for (const json &existing : state["offers"])
            next = std::max(next, integerOf(existing.value("id", json())) + 1);
        // The id and shop are set first because ordered_json keeps insertion order, so they lead
        // the stored offer.
        json made = {{"id", next}, {"shop_id", text(body.value("shop_id", json()))}};
        for (auto &[key, value] : offer.items())
            made[key] = value;
        // A new offer is switched on unless the body says 0. An update does not touch the status,
        // which changes through ChangeRestaurantOfferStatusRMS.
        made["status"] = integerOf(body.value("status", json()), 1) == 0 ? 0 : 1;
        state["offers"].push_back(made);
        return said(true, "Offer saved successfully");
    };
    // `saving` is captured by value because it is a local of this function and is gone by the time
    // a request arrives.
    route(QStringLiteral("/api/OfferMaster/SaveStoreOfferRMSNew"), QHttpServerRequest::Method::Post,
          [saving](const QHttpServerRequest &request) { return saving(request, false); });
    route(QStringLiteral("/api/OfferMaster/UpdateRestaurantOfferRMSNew"), QHttpServerRequest::Method::Post,
          [saving](const QHttpServerRequest &request) { return saving(request, true); });
    route(QStringLiteral("/api/OfferMaster/ChangeRestaurantOfferStatusRMS"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const long long id = integerOf(json(queryValue(request, "id")), -1);
              // The fallback of -1 makes a missing status a refusal; with 0 it would silently
              // switch the offer off.
              const long long status = integerOf(json(queryValue(request, "status")), -1);
              if (status != 0 && status != 1)
                  return said(false, "status must be 0 or 1");
              for (json &offer : offerState(m_seed)["offers"])
                  if (integerOf(offer.value("id", json())) == id) {
                      offer["status"] = status;
                      return said(true, status == 1 ? "Offer activated" : "Offer deactivated");
                  }
              return said(false, "no offer with this id");
          });
    route(QStringLiteral("/api/TablorixRMS/GetAllOfferBookings_withoutusingoffer_idNew"),
          QHttpServerRequest::Method::Get, [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return reply({{"data", json::array()}});
              // Flag 2 asks for redeemed claims; a missing flag or another value asks for those
              // still open.
              const bool redeemedOnes = integerOf(json(queryValue(request, "flag"))) == 2;
              const std::string day = queryValue(request, "filter_date");
              json &state = offerState(m_seed);
              json rows = json::array();
              for (const json &claim : state["claims"]) {
                  const std::string redeemedOn = text(claim.value("redeem_date", json()));
                  if (redeemedOnes != !redeemedOn.empty())
                      continue;
                  // Redeemed claims are listed under the day they were used, open ones under the
                  // day they were made. A claim made on 4 March and used on 5 March appears only
                  // for flag 2 on 5 March.
                  const std::string on = redeemedOnes ? redeemedOn : text(claim.value("claim_date", json()));
                  // The day is compared as text, so "filter_date" has to be written as yyyy-MM-dd;
                  // without it no claim that has a date matches.
                  if (on.substr(0, 10) != day)
                      continue;
                  const json *offer = offerById(state, integerOf(claim.value("offer_id", json())));
                  rows.push_back({{"user_id", claim.value("user_id", json())},
                                  {"offer_id", claim.value("offer_id", json())},
                                  {"name", claim.value("name", json(""))},
                                  {"last_name", claim.value("last_name", json(""))},
                                  {"mobile_no", claim.value("mobile_no", json(""))},
                                  {"discount", offer ? text(offer->value("discount", json())) : ""},
                                  {"claim_date_str", claim.value("claim_date", json(""))},
                                  {"arrival_time", claim.value("arrival_time", json(""))},
                                  {"party_size", claim.value("party_size", json(""))},
                                  {"redeem_date", redeemedOn},
                                  {"status", redeemedOnes ? "Redeemed" : "Claimed"}});
              }
              // The back end sends the list as JSON text.
              return reply({{"data", rows.dump()}});
          });
    route(QStringLiteral("/api/OfferMaster/GetHappyHourDetailsReport"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json &state = offerState(m_seed);
              const json *offer = offerById(state, integerOf(json(queryValue(request, "offer_id")), -1));
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")) || !offer)
                  return reply({{"success", false}, {"message", "no offer with this id"}, {"data", nullptr}});
              long long claims = 0, redeemed = 0;
              double gross = 0, discount = 0;
              json table = json::array();
              for (const json &claim : state["claims"]) {
                  if (integerOf(claim.value("offer_id", json())) != integerOf(offer->value("id", json())))
                      continue;
                  ++claims;
                  const std::string redeemedOn = text(claim.value("redeem_date", json()));
                  const double value = stubroutes::number(claim.value("order_value", json()));
                  const double off = stubroutes::number(claim.value("discount_amount", json()));
                  // Only redeemed claims enter the totals, while the table below lists the open
                  // ones as well, with an empty "redeemedAt".
                  if (!redeemedOn.empty()) {
                      ++redeemed;
                      gross += value;
                      discount += off;
                  }
                  table.push_back({{"claimedAt", claim.value("claim_date", json(""))},
                                   {"mobile", claim.value("mobile_no", json(""))},
                                   {"customerName", QString::fromStdString(text(claim.value("name", json())) + " "
                                                                           + text(claim.value("last_name", json())))
                                                        .trimmed()
                                                        .toStdString()},
                                   {"redeemedAt", redeemedOn},
                                   {"orderId", claim.value("order_id", json(""))},
                                   {"orderValue", value},
                                   {"discount", off}});
              }
              // Two redeemed orders of 20 and 30 with 5 off in all give a gross of 50 and a net of
              // 45. The average order value further down is taken from the gross, 25, and is 0
              // when nothing was redeemed, which avoids dividing by zero.
              const double net = gross - discount;
              return reply({{"success", true},
                            {"data",
                             {{"performance",
                               {{"claims", claims},
                                {"totalAllowed", integerOf(offer->value("total", json()))},
                                {"redeemed", redeemed},
                                {"orders", redeemed},
                                {"totalDiscount", discount},
                                {"netSales", net}}},
                              {"revenue",
                               {{"grossSales", gross},
                                {"discountGiven", discount},
                                {"netSales", net},
                                {"averageOrderValue", redeemed > 0 ? gross / double(redeemed) : 0.0}}},
                              {"claimsTable", table}}}});
          });
    // The web page's claim: a customer takes one of the day's places.
    route(QStringLiteral("/api/OfferMaster/ClaimRestaurantOffer"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              json &state = offerState(m_seed);
              const json *offer =
                  body.is_object() ? offerById(state, integerOf(body.value("offer_id", json()), -1)) : nullptr;
              const QDateTime at = now().toLocalTime();
              // The same test as for the dashboard's active offers, so an offer that is switched
              // off, outside its span or not on today's list of days takes no claims.
              if (!offer || !runsAt(*offer, at))
                  return said(false, "this offer is not running now");
              const std::string mobile = text(body.value("mobile_no", json()));
              if (mobile.empty() || text(body.value("name", json())).empty())
                  return said(false, "name and mobile_no are required");
              // One pass finds both the next free claim id and the number of places taken.
              long long taken = 0, next = 1;
              for (const json &claim : state["claims"]) {
                  next = std::max(next, integerOf(claim.value("id", json())) + 1);
                  if (integerOf(claim.value("offer_id", json())) == integerOf(offer->value("id", json())))
                      ++taken;
              }
              // Each kept claim on the offer takes a place, whether used or not and whatever its
              // date. With a total of 10, the tenth claim is accepted and the eleventh refused.
              if (taken >= integerOf(offer->value("total", json())))
                  return said(false, "no places are left on this offer");
              // The user id is derived from the claim id, so claim 7 gets user 3007 and a second
              // claim by the same customer gets another one. The empty "redeem_date" is what marks
              // the claim as open for redeemOfferClaim().
              state["claims"].push_back(
                  {{"id", next},
                   {"offer_id", offer->value("id", json())},
                   {"user_id", 3000 + next},
                   {"name", text(body.value("name", json()))},
                   {"last_name", text(body.value("last_name", json()))},
                   {"mobile_no", mobile},
                   {"party_size", text(body.value("party_size", json()))},
                   {"arrival_time", text(body.value("arrival_time", json()))},
                   {"claim_date", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()},
                   {"redeem_date", ""}});
              return said(true, "Offer claimed");
          });
    // The messaging service: one message per trigger, to a number of the
    // shop's customers that is on WhatsApp.
    route(QStringLiteral("/api/v2/campaign/api/trigger"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              QByteArray authorization;
              // HTTP header names are case-insensitive, so "authorization" has to match too.
              for (const auto &[name, value] : request.headers())
                  if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
                      authorization = value;
              // "Bearer " is seven characters long, so after trimming there must be more than
              // seven for a token to follow; the bare word trims to six and is refused.
              if (!authorization.startsWith("Bearer ") || authorization.trimmed().size() <= 7)
                  return reply({{"success", false}, {"message", "Unauthorized"}},
                               QHttpServerResponse::StatusCode::Unauthorized);
              const json body = stubroutes::jsonBody(request);
              const std::string destination = body.is_object() ? text(body.value("destination", json())) : "";
              const std::string code = body.is_object() ? text(body.value("country_code", json())) : "";
              bool onWhatsApp = false;
              // A number may be known from either of two lists, the credit customers and the
              // customer register, which spell their keys differently; one match in either is
              // enough.
              const json customers = m_seed.value("credit", json::object()).value("customers", json::array());
              for (const json &customer : customers) {
                  std::string number = text(customer.value("whatsappNumber", json()));
                  std::string dial = text(customer.value("whatsappCountryCode", json()));
                  // The plus sign is dropped so that a stored "+44" equals a "country_code" of
                  // "44". The code in the request is compared as it comes, so it must be sent
                  // without the sign.
                  dial.erase(std::remove(dial.begin(), dial.end(), '+'), dial.end());
                  onWhatsApp = onWhatsApp || (!number.empty() && number == destination && dial == code);
              }
              for (const json &customer : m_seed.value("customer_register", json::array())) {
                  std::string dial = text(customer.value("whatsapp_country_code", json()));
                  dial.erase(std::remove(dial.begin(), dial.end(), '+'), dial.end());
                  onWhatsApp = onWhatsApp
                               || (text(customer.value("whatsapp_number", json())) == destination
                                   && !destination.empty() && dial == code);
              }
              // Past this point the body is known to be an object: any other body leaves the
              // destination empty, and an empty destination matches no customer. The value() calls
              // below depend on that, since they throw on a value that is not an object.
              if (!onWhatsApp)
                  return reply({{"success", false}, {"message", "The number is not on WhatsApp"}});
              // offerState() does not create this list, so it is made at the first message.
              json &sent = offerState(m_seed)["messages"];
              if (!sent.is_array())
                  sent = json::array();
              // The message is only recorded with the store; the handler itself sends nothing on.
              sent.push_back(
                  {{"destination", destination},
                   {"country_code", code},
                   {"campaignName", body.value("campaignName", json(""))},
                   {"template_name", body.value("payload", json::object()).value("template_name", json(""))}});
              return reply({{"success", true}, {"message", "Message sent successfully"}});
          });
}
