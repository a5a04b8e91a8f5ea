// The shop's coupons on the stand-in: the list the back office and the
// checkout download, and the back office's add, change, switch and delete.
// The list is kept with the back end's keys ("specific_to"); a body brings
// that value under "specific", as the program sends it.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <algorithm>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::accepted;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// Makes sure the seed holds a coupon array before anyone reads or changes it: a missing or
// non-array value is replaced by an empty array. The result is a reference into the seed, so
// whatever a handler pushes, overwrites or erases through it is what the next download sends.
json &couponsOf(json &seed)
{
    json &kept = seed["coupons"];
    if (!kept.is_array())
        kept = json::array();
    return kept;
}

// The form in which coupon codes are compared, without outer blanks and letter case: " Save10 "
// and "SAVE10" both become "save10". Only comparisons use it; the code is stored as it was sent.
std::string loweredCode(const json &value)
{
    return QString::fromStdString(text(value)).trimmed().toLower().toStdString();
}

// Returns a pointer into the kept array, so a handler can change the coupon in place. It holds
// only until the array grows or loses an element. Null means no match.
json *findCoupon(json &seed, const std::string &id)
{
    // Without this, a request with no id could match a coupon whose own id reads as empty text.
    if (id.empty())
        return nullptr;
    for (json &coupon : couponsOf(seed))
        if (text(coupon.value("id", json())) == id)
            return &coupon;
    return nullptr;
}

bool isDecimal(const json &value)
{
    if (value.is_number())
        return true;
    bool ok = false;
    QString::fromStdString(text(value)).trimmed().toDouble(&ok);
    return ok;
}

// What is wrong with an add or update body, or nothing.
std::optional<std::string> problemOf(const json &seed, const json &body, long long ownId)
{
    // Checks run in order and the first failure is the one reported. This one has to come first,
    // because value() throws on anything but an object.
    if (!body.is_object())
        return "the body is not a JSON object";
    // A missing key reads as null and so fails as well. An add must carry a whole "id" too,
    // although keptCoupon then replaces it.
    for (const char *key : {"id", "applyon", "discount_in", "status", "auto_apply", "specific", "is_online"})
        if (!body.value(key, json()).is_number_integer())
            return std::string(key) + " must be a whole number";
    for (const char *key : {"type", "description", "couponcode"})
        if (!body.value(key, json()).is_string() || QString::fromStdString(text(body[key])).trimmed().isEmpty())
            return std::string(key) + " is required";
    if (!isDecimal(body.value("discount", json())) || !isDecimal(body.value("min_order_amount", json())))
        return "discount and min_order_amount must be numbers";
    // Leaving "expires" out counts the same as sending null.
    const json &expires = body.value("expires", json());
    if (!expires.is_null() && !expires.is_string())
        return "expires must be a date text or null";
    // Codes have to be unique over the whole kept list, whichever shop a coupon belongs to. The
    // coupon with ownId is passed over, so that an update may keep its own code.
    const std::string code = loweredCode(body["couponcode"]);
    for (const json &coupon : seed.value("coupons", json::array()))
        if (loweredCode(coupon.value("couponcode", json())) == code
            && QString::fromStdString(text(coupon.value("id", json()))).toLongLong() != ownId)
            return "a coupon with this code exists";
    return std::nullopt;
}

// The kept form of a body: the back end's keys, the categories none.
json keptCoupon(const json &body, long long id)
{
    // With id 7, the body {"id": 0, "specific": 3, "items": []} becomes {"id": 7, "specific_to":
    // 3, "category_list": null}.
    json coupon = json::object();
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() == "items")
            continue;
        coupon[it.key() == "specific" ? std::string("specific_to") : it.key()] = it.value();
    }
    // Set after the copy, so that an "id" or "category_list" in the body cannot win over these
    // values.
    coupon["id"] = id;
    coupon["category_list"] = nullptr;
    return coupon;
}

}   // namespace

void BackendStub::registerCouponRoutes()
{
    // The handlers capture this and work on m_seed at the time of the request, so a change made by
    // one shows in the next reply of another.
    const QString base = QStringLiteral("/api/tablorixwd");
    // The list travels as JSON text inside the reply, as the back end sends it.
    route(base + QStringLiteral("/GetCouponByShopIDWDForPos"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "Shop_Id");
              json coupons = json::array();
              // A shop that is not known gets an empty list and success, not a refusal.
              for (const json &coupon : couponsOf(m_seed))
                  if (text(coupon.value("shop_id", json())) == shopId)
                      coupons.push_back(coupon);
              return reply({{"success", true}, {"data", coupons.dump()}});
          });
    route(base + QStringLiteral("/AddCouponWDForPos"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              // The -1 exempts no coupon this route has numbered from the duplicate code check,
              // since those ids start at 1.
              if (const std::optional<std::string> problem = problemOf(m_seed, body, -1))
                  return refusal(*problem);
              json &kept = couponsOf(m_seed);
              // The new id is one above the highest kept: ids 3 and 8 give 9, an empty list gives
              // 1. Once 8 is deleted the next add gets 4, so ids are not unique over the run.
              long long next = 1;
              for (const json &coupon : kept)
                  next = std::max(next, QString::fromStdString(text(coupon.value("id", json()))).toLongLong() + 1);
              kept.push_back(keptCoupon(body, next));
              return accepted();
          });
    route(base + QStringLiteral("/updateCouponWDForPos"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              json *coupon = findCoupon(m_seed, text(body.value("id", json())));
              if (!coupon)
                  return refusal("no such coupon");
              const long long id = QString::fromStdString(text(body["id"])).toLongLong();
              if (const std::optional<std::string> problem = problemOf(m_seed, body, id))
                  return refusal(*problem);
              // keptCoupon builds the record anew with no categories, so the old ones are set
              // aside here and put back afterwards. Any other field the body leaves out is lost.
              json categories = coupon->value("category_list", json());
              *coupon = keptCoupon(body, id);
              (*coupon)["category_list"] = std::move(categories);
              return accepted();
          });
    route(base + QStringLiteral("/UpdateCouponStatusWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "Shop_Id")))
                  return refusal("unknown shop");
              json *coupon = findCoupon(m_seed, queryValue(request, "Id"));
              const std::string status = queryValue(request, "Status");
              if (!coupon)
                  return refusal("no such coupon");
              // Only these two texts pass, and the status is then stored as an integer, the type
              // problemOf asks of a posted one.
              if (status != "0" && status != "1")
                  return refusal("Status must be 0 or 1");
              (*coupon)["status"] = status == "1" ? 1 : 0;
              return accepted();
          });
    route(base + QStringLiteral("/DeleteCouponWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // The shop's key is spelled "Shop_id" here, but "Shop_Id" in the list and status
              // routes.
              if (!isSeededShop(m_seed, queryValue(request, "Shop_id")))
                  return refusal("unknown shop");
              const std::string id = queryValue(request, "Id");
              // Looked up first so that an unknown id is answered with a refusal; the erase below
              // gives this handler no result to go by.
              if (!findCoupon(m_seed, id))
                  return refusal("no such coupon");
              stubroutes::eraseById(couponsOf(m_seed), id);
              return accepted();
          });
}
