// The store settings the back office changes: the shop mode, the date
// format, the decimal places, the service charges and the POS payment
// methods. Each change replaces the seeded value, so the next download shows
// it, as on the real back end.
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::reply;
using stubroutes::text;

// The update route compares against these texts exactly, case included, so "dd/mm/yyyy" is
// refused.
const std::array<const char *, 7> kDatePatterns{"DD/MM/YYYY", "MM/DD/YYYY",  "YYYY-MM-DD",  "DD-MM-YYYY",
                                                "YYYY/MM/DD", "DD MMM YYYY", "MMM DD, YYYY"};

// A query value read from the raw query, empty pairs skipped: the shop-mode
// change arrives as "shop_id=1&&mod=2".
std::string looseQueryValue(const QHttpServerRequest &request, const char *name)
{
    // The query is split while still encoded, so a "%26" inside a value cannot be mistaken for a
    // separator between pairs.
    const QString query = request.url().query(QUrl::FullyEncoded);
    for (const QString &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // A pair without "=" counts as a key with an empty value. The first pair with the wanted
        // key wins, and a missing key gives the same empty string as an empty value.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(equals < 0 ? pair.size() : equals);
        if (key == QLatin1String(name)) {
            const QString value = equals < 0 ? QString() : pair.mid(equals + 1);
            // The plus signs become spaces before percent decoding; the other way round, a real
            // plus sent as "%2B" would turn into a space too.
            return QUrl::fromPercentEncoding(value.toUtf8().replace('+', ' ')).toStdString();
        }
    }
    return {};
}

std::optional<long long> wholeNumber(const std::string &value)
{
    // Digits only, so a sign, a space or a decimal point gives no number, and callers that read
    // text need to check just the upper limit. Nine digits at most (999999999) keep stoll from
    // overflowing, which would throw. "007" is accepted as 7.
    if (value.empty() || value.size() > 9
        || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(value);
}

// A value of a request body as a whole number: a JSON integer or its text.
std::optional<long long> wholeNumber(const json &value)
{
    // 2 and "2" both give 2. A JSON number with a fraction part, such as 2.0, is not an integer
    // type and gives no number, as do null, booleans and objects.
    if (value.is_number_integer())
        return value.get<long long>();
    return value.is_string() ? wholeNumber(value.get<std::string>()) : std::nullopt;
}

// A charge's share of the bill: 0 to 100, fractions allowed.
bool isPercentageText(const std::string &value)
{
    bool ok = false;
    const double percentage = QString::fromStdString(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(percentage) && percentage >= 0 && percentage <= 100;
}

std::string seededShopId(const json &seed)
{
    // A seed without a shop gives an empty id. The id has to be a JSON string in the seed, since
    // value() throws when the stored type does not convert to the default's type.
    return seed.value("shop", json::object()).value("shop_id", "");
}

json settingOk(json data)
{
    return {{"success", true}, {"message", "Success"}, {"data", std::move(data)}};
}

json refused(const char *message)
{
    // Only the body is built here; each caller decides whether to pass an error status to reply
    // along with it.
    return {{"success", false}, {"message", message}};
}

json chargeReply(const char *code, const char *message)
{
    // The service charge routes signal their outcome through this code, "1" for done and "0" for
    // refused, and pass no HTTP status of their own.
    return {{"response_code", code}, {"message", message}};
}

std::string lowerTrimmed(const std::string &name)
{
    // Used for comparing only: " VIP " and "vip" count as the same name, while the stored name
    // keeps the spelling it was sent with.
    return stubroutes::lowered(QString::fromStdString(name).trimmed().toStdString());
}

// The charge whose name another charge of the shop already has.
bool nameTaken(const json &charges, const std::string &name, long long exceptId)
{
    // An update passes the id of the charge being changed, so that a charge may keep its own name
    // or change just its letter case. An add passes -1, which leaves no charge with an ordinary id
    // out of the check.
    return std::any_of(charges.begin(), charges.end(), [&](const json &charge) {
        return charge.value("id", 0LL) != exceptId
               && lowerTrimmed(text(charge.value("name", json()))) == lowerTrimmed(name);
    });
}

}   // namespace

void BackendStub::registerShopSettingRoutes()
{
    route(QStringLiteral("/api/FoodUserMaster/GetShopModSetting"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // Another shop's id is not an error here: the reply is a success with an empty list.
              const std::string shopId = stubroutes::queryValue(request, "shop_id");
              if (shopId != seededShopId(m_seed))
                  return reply(settingOk(json::array()));
              // The braces matter: the array holds one object with both members, not two separate
              // pairs. A seed without a mode reports 2.
              return reply(settingOk(json::array({{{"shop_id", shopId}, {"mods", m_seed.value("shop_mode", 2)}}})));
          });
    route(QStringLiteral("/api/FoodUserMaster/UpdateShopModSetting"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // Read with the loose reader because this request puts an empty pair between its two
              // values.
              if (looseQueryValue(request, "shop_id") != seededShopId(m_seed))
                  return reply(refused("Unknown shop"), QHttpServerResponse::StatusCode::BadRequest);
              const std::optional<long long> mode = wholeNumber(looseQueryValue(request, "mod"));
              // The lower limit needs no check, as wholeNumber takes no sign from a text. A
              // missing "mod" arrives as an empty string and is refused by the same test.
              if (!mode || *mode > 2)
                  return reply(refused("mod must be 0, 1 or 2"), QHttpServerResponse::StatusCode::BadRequest);
              // The value is changed in place in the seed the read route above answers from. The
              // route wrapper keeps the change before the reply goes out.
              m_seed["shop_mode"] = *mode;
              return reply({{"success", true}, {"message", "Shop mode updated"}});
          });

    route(QStringLiteral("/api/ShopSettings/GetDateFormat"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // Both date format routes refuse without passing a status, unlike the shop mode
              // update, so a client has to look at "success" in the body.
              if (stubroutes::queryValue(request, "shop_id") != seededShopId(m_seed))
                  return reply(refused("Unknown shop"));
              return reply(settingOk({{"dateFormat", m_seed.value("date_format", "DD/MM/YYYY")}}));
          });
    route(QStringLiteral("/api/ShopSettings/UpdateDateFormat"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (stubroutes::queryValue(request, "shop_id") != seededShopId(m_seed))
                  return reply(refused("Unknown shop"));
              const std::string pattern = stubroutes::queryValue(request, "dateformat");
              // The list holds C strings, but the pattern is a std::string, so the texts are
              // compared and not the pointers.
              if (std::find(kDatePatterns.begin(), kDatePatterns.end(), pattern) == kDatePatterns.end())
                  return reply(refused("Unknown date format"));
              m_seed["date_format"] = pattern;
              return reply({{"success", true}, {"message", "Date format updated"}});
          });

    // GetDecimalPoint serves the value kept here.
    route(QStringLiteral("/api/DashboardMaster/UpdateDecimalPoint"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (stubroutes::queryValue(request, "shop_id") != seededShopId(m_seed))
                  return reply(refused("Unknown shop"), QHttpServerResponse::StatusCode::BadRequest);
              const std::optional<long long> places = wholeNumber(stubroutes::queryValue(request, "decimal_point"));
              // Checked before anything is stored, so a refused request leaves the old value in
              // force: "3" is kept, "4", "-1" and "1.5" are not.
              if (!places || *places > 3)
                  return reply(refused("decimal_point must be 0 to 3"), QHttpServerResponse::StatusCode::BadRequest);
              m_seed["decimal_point"] = *places;
              return reply({{"success", true}, {"message", "Decimal point updated"}});
          });

    // The charge and payment method routes are registered from here, so whoever sets up the shop
    // settings needs only this one call.
    registerServiceChargeRoutes();
    registerPaymentMethodWriteRoutes();
}

// The charges travel as a JSON text in "data", with a response code text.
void BackendStub::registerServiceChargeRoutes()
{
    route(QStringLiteral("/api/tablorixwd/getServiceCharge"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // An unknown shop gets an empty list with the success code. The list is dumped to
              // text before it goes into "data", so the client has to parse twice: the reply
              // first, then that text.
              const json charges = stubroutes::queryValue(request, "shop_id") == seededShopId(m_seed)
                                       ? m_seed.value("service_charges", json::array())
                                       : json::array();
              return reply({{"response_code", "1"}, {"message", "Success"}, {"data", charges.dump()}});
          });

    // Add and update take one body; an update names its charge.
    const auto save = [this](const QHttpServerRequest &request, bool update) {
        // Every check comes before the first change to a charge, so a refused request leaves the
        // stored charges as they were. The order of the checks also decides which message a body
        // with several mistakes gets.
        const json body = stubroutes::jsonBody(request);
        // The object test has to come first: value() throws on a body that is an array, a plain
        // value or null.
        if (!body.is_object() || text(body.value("shop_id", json())) != seededShopId(m_seed))
            return reply(chargeReply("0", "Unknown shop"));
        const std::string name = text(body.value("name", json()));
        const std::optional<long long> methodId = wholeNumber(body.value("order_method_id", json()));
        const std::string percentage = text(body.value("percentage", json()));
        // The name is trimmed for this test only, so a name of spaces is refused. A missing
        // percentage passes here as an empty text and is turned down by the range check that
        // follows.
        if (QString::fromStdString(name).trimmed().isEmpty() || !methodId)
            return reply(chargeReply("0", "name, order_method_id and percentage are required"));
        if (!isPercentageText(percentage))
            return reply(chargeReply("0", "percentage must be a number from 0 to 100"));
        // operator[] adds a null member when the seed has no charges, and the next lines turn it
        // into an empty array. The reference goes on pointing into the seed, so the changes below
        // need no writing back.
        json &charges = m_seed["service_charges"];
        if (!charges.is_array())
            charges = json::array();
        // The 0 for an add is a filler that is not read again; its real id is worked out at the
        // end.
        const std::optional<long long> chargeId =
            update ? wholeNumber(body.value("charge_id", json())) : std::optional<long long>(0);
        auto found = charges.end();
        if (update) {
            // A missing or malformed charge_id matches no charge and ends in "charge not found".
            // Past this block an update therefore has a chargeId that can be dereferenced.
            found = std::find_if(charges.begin(), charges.end(),
                                 [&](const json &charge) { return chargeId && charge.value("id", 0LL) == *chargeId; });
            if (found == charges.end())
                return reply(chargeReply("0", "charge not found"));
        }
        if (nameTaken(charges, name, update ? *chargeId : -1))
            return reply(chargeReply("0", "name already exist"));
        // The id is put in first as 0 because the ordered object keeps insertion order: setting it
        // later changes the value but leaves it the first member. The percentage stays the text
        // that was sent.
        json charge = {{"id", 0}, {"name", name}, {"percentage", percentage}, {"method_id", *methodId}};
        if (update) {
            // The new charge replaces the old one whole, in the same place in the list. The
            // iterator still holds because nothing was added or erased since the search.
            charge["id"] = *chargeId;
            *found = std::move(charge);
            return reply(chargeReply("1", "Service charge updated"));
        }
        // One more than the highest id: charges 1, 2 and 5 give 6, and an empty list gives 1. Gaps
        // are not filled, but the highest id is given out again once its charge is deleted.
        long long next = 1;
        for (const json &existing : charges)
            next = std::max(next, existing.value("id", 0LL) + 1);
        charge["id"] = next;
        charges.push_back(std::move(charge));
        return reply(chargeReply("1", "Service charge added"));
    };
    // Each route holds its own copy of save, which captures just this, so the local may go out of
    // scope once registration ends.
    route(QStringLiteral("/api/tablorixwd/addServiceCharge"), QHttpServerRequest::Method::Post,
          [save](const QHttpServerRequest &request) { return save(request, false); });
    route(QStringLiteral("/api/tablorixwd/updateServiceCharge"), QHttpServerRequest::Method::Post,
          [save](const QHttpServerRequest &request) { return save(request, true); });

    route(QStringLiteral("/api/tablorixwd/deleteServiceCharge"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (stubroutes::queryValue(request, "shop_id") != seededShopId(m_seed))
                  return reply(chargeReply("0", "Unknown shop"));
              const std::optional<long long> id = wholeNumber(stubroutes::queryValue(request, "id"));
              json &charges = m_seed["service_charges"];
              // A malformed id and a charge list that is not an array both count as an unmatched
              // id, so one test below answers all three cases.
              const auto found = !id || !charges.is_array()
                                     ? charges.end()
                                     : std::find_if(charges.begin(), charges.end(),
                                                    [&](const json &charge) { return charge.value("id", 0LL) == *id; });
              if (found == charges.end())
                  return reply(chargeReply("0", "charge not found"));
              charges.erase(found);
              return reply(chargeReply("1", "Service charge deleted"));
          });
}

// GetPosPaymentMethodConfiguration (download_routes.cpp) serves the list kept here.
void BackendStub::registerPaymentMethodWriteRoutes()
{
    route(QStringLiteral("/api/PaymentConfiguration/InsertPospaymentMethodConfiguration"),
          QHttpServerRequest::Method::Post, [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // A body that is not an object gives an empty shop id, so value() is not called on
              // it at this point.
              const std::string shopId = body.is_object() ? text(body.value("shop_id", json())) : std::string();
              json *shopMethods = shopPaymentMethods(shopId);
              if (!shopMethods)
                  return reply(refused("Unknown shop"), QHttpServerResponse::StatusCode::BadRequest);
              const std::string name = text(body.value("payment_method_name", json()));
              const std::optional<long long> status = wholeNumber(body.value("status", json()));
              // The status may come as a number or as text, so 1 and "1" are both taken. A name of
              // spaces is refused, though an accepted name is stored untrimmed.
              if (QString::fromStdString(name).trimmed().isEmpty() || !status || *status > 1)
                  return reply(refused("payment_method_name and status are required"),
                               QHttpServerResponse::StatusCode::BadRequest);
              json &methods = *shopMethods;
              // Ids are counted within this list: methods 3 and 8 make the next one 9, and an
              // empty list starts at 1.
              long long next = 1;
              for (const json &method : methods)
                  next = std::max(next, method.value("id", 0LL) + 1);
              // The list behind the pointer is extended in place. The creation time is an object
              // with a "value" member, holding UTC time as ISO text, and the shop id is stored as
              // a number, or 0 if its text is not a whole number.
              methods.push_back(
                  {{"id", next},
                   {"shop_id", wholeNumber(shopId).value_or(0)},
                   {"payment_method_name", name},
                   {"status", *status},
                   {"created_date", {{"value", appclock::nowUtc().toString(Qt::ISODate).toStdString()}}}});
              return reply({{"success", true}, {"message", "Payment method added"}});
          });
    route(QStringLiteral("/api/PaymentConfiguration/UpdatePosPaymentMethodConfiguration"),
          QHttpServerRequest::Method::Post, [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              json *shopMethods =
                  shopPaymentMethods(body.is_object() ? text(body.value("shop_id", json())) : std::string());
              if (!shopMethods)
                  return reply(refused("Unknown shop"), QHttpServerResponse::StatusCode::BadRequest);
              const std::optional<long long> id = wholeNumber(body.value("payment_method_id", json()));
              const std::string name = text(body.value("payment_method_name", json()));
              const std::optional<long long> status = wholeNumber(body.value("status", json()));
              // Incomplete fields are reported before the list is searched, so a bad status with
              // an unknown id gets this message and not the "not found" one.
              if (!id || QString::fromStdString(name).trimmed().isEmpty() || !status || *status > 1)
                  return reply(refused("payment_method_id, payment_method_name and status are required"),
                               QHttpServerResponse::StatusCode::BadRequest);
              // Iterated by reference so that the assignments reach the stored method. Only the
              // name and status are replaced; its id, shop and creation date stay.
              for (json &method : *shopMethods) {
                  if (method.value("id", 0LL) == *id) {
                      method["payment_method_name"] = name;
                      method["status"] = *status;
                      return reply({{"success", true}, {"message", "Payment method updated"}});
                  }
              }
              return reply(refused("payment method not found"), QHttpServerResponse::StatusCode::BadRequest);
          });
}
