// A new restaurant's sign-up on the stand-in: the e-mail and web-store
// address checks, the one-time code it makes, "sends" (written to its log,
// as it has no mail or text messages) and checks, the website account, its
// password, which makes the shop and its administrator, and the setup
// questions asked afterwards. Everything is kept in the one store under the
// seed's "signup" and "onboarding" objects.
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRandomGenerator>

#include <cstdio>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::jsonBody;
using stubroutes::lowered;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// How long a code is good for, and how many wrong tries lock it.
constexpr qint64 kCodeLifetimeSeconds = 10 * 60;
// The first miss leaves four tries, the fourth leaves one and the fifth locks the entry.
constexpr int kCodeTries = 5;
// The first shop id a sign-up hands out; the seeded shop's lies below.
constexpr long long kFirstSignupShopId = 5001;

// Compares without stopping at the first difference, so that the time taken
// tells nothing of how much of a guess was right.
bool sameCode(const std::string &a, const std::string &b)
{
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    // With unequal lengths a is compared with itself: the loop still runs a.size() times and never
    // reads past the end of a shorter b, while the 1 set above keeps the result false.
    const std::string &other = a.size() == b.size() ? b : a;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ other[i]);
    return difference == 0;
}

// A phone target is its digits alone: "+91 98..." and "9198..." are one.
std::string targetKey(const std::string &target)
{
    // An '@' decides that the target is an e-mail. Its lower-case form is the key
    // SaveFreeRestaurantWebsiteWD looks up again, so the two have to stay the same.
    if (target.find('@') != std::string::npos)
        return lowered(target);
    std::string digits;
    for (const char c : target)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

json defaultCuisines()
{
    return json::array({{{"id", 1}, {"name", "Indian"}},
                        {{"id", 2}, {"name", "Chinese"}},
                        {{"id", 3}, {"name", "Italian"}},
                        {{"id", 4}, {"name", "Mexican"}},
                        {{"id", 5}, {"name", "Cafe"}},
                        {{"id", 6}, {"name", "Fast Food"}}});
}

json defaultQuestions()
{
    const auto option = [](int id, const char *name) { return json{{"optionId", id}, {"optionText", name}}; };
    return json::array(
        {{{"questionId", 1},
          {"questionText", "What kind of restaurant do you run?"},
          {"subtitleText", "We set up the counter to match."},
          {"questionType", "Single"},
          {"options",
           {option(11, "Fine dining"), option(12, "Casual dining"), option(13, "Quick service"),
            option(14, "Cafe or bakery")}}},
         {{"questionId", 2},
          {"questionText", "How do you take orders?"},
          {"subtitleText", "Choose all that apply."},
          {"questionType", "Multiple"},
          {"options",
           {option(21, "Dine in"), option(22, "Take away"), option(23, "Home delivery"), option(24, "Online orders")}}},
         {{"questionId", 3},
          {"questionText", "How many tills will you use?"},
          {"subtitleText", ""},
          {"questionType", "Single"},
          {"options", {option(31, "One"), option(32, "Two to five"), option(33, "More than five")}}}});
}

}   // namespace

void BackendStub::setLogSink(std::function<void(const QString &)> sink)
{
    m_logSink = std::move(sink);
}

void BackendStub::setClock(std::function<QDateTime()> clock)
{
    // Code issue times and expiry both come through now(), so a replaced clock can make a code
    // expire without waiting: moving it on 601 seconds is enough.
    m_clock = std::move(clock);
}

QDateTime BackendStub::now() const
{
    return m_clock ? m_clock() : appclock::nowUtc();
}

void BackendStub::log(const QString &line)
{
    if (m_logSink) {
        m_logSink(line);
        return;
    }
    std::printf("backend_stub: %s\n", qPrintable(line));
    // Flushed by hand because stdout is usually block-buffered when it goes to a pipe or file, and
    // a sign-up code would otherwise sit unseen in the buffer.
    std::fflush(stdout);
}

// Looks up the shop level by level with find(), which adds nothing to the store, and gives nullptr
// when the shop or its details can't be found. The pointer leads into m_seed and holds until the
// store changes: ordered_json keeps members in a vector, so adding one can move the others.
const json *BackendStub::signedUpShopDetails(const std::string &shopId) const
{
    // By reference into the store: value() would hand back copies, and the
    // pointer would outlive them.
    const auto signup = m_seed.find("signup");
    if (signup == m_seed.end() || !signup->is_object())
        return nullptr;
    const auto shops = signup->find("shops");
    if (shops == signup->end() || !shops->is_object())
        return nullptr;
    const auto found = shops->find(shopId);
    if (found == shops->end() || !found->is_object())
        return nullptr;
    const auto details = found->find("details");
    return details == found->end() ? nullptr : &*details;
}

json *BackendStub::signedUpShop(const std::string &shopId)
{
    json &shops = m_seed["signup"]["shops"];
    // The order matters: contains() has to come before shops[shopId], since operator[] would add
    // an empty entry for an unknown id and so change the shop count that new ids are made from.
    if (!shops.is_object() || shopId.empty() || !shops.contains(shopId) || !shops[shopId].is_object())
        return nullptr;
    json &shop = shops[shopId];
    if (!shop["menu"].is_object())
        shop["menu"] = {{"CategoryList", json::array()}, {"DealList", json::array()}};
    return &shop;
}

// The seeded shop's methods lie at the top of the seed and a signed-up shop's inside its own
// record, so callers get one pointer for either and nullptr for an unknown id.
json *BackendStub::shopPaymentMethods(const std::string &shopId)
{
    json *methods = nullptr;
    if (stubroutes::isSeededShop(m_seed, shopId))
        methods = &m_seed["payment_methods"];
    else if (json *shop = signedUpShop(shopId))
        methods = &(*shop)["payment_methods"];
    // operator[] above leaves null for a missing key, so this also covers a list that was never
    // there; callers get an array they can append to.
    if (methods && !methods->is_array())
        *methods = json::array();
    return methods;
}

void BackendStub::registerSignupRoutes()
{
    // The handlers below index these objects without checking their types, so they have to be in
    // place before the first request. Seed content of the right type is kept.
    json &signup = m_seed["signup"];
    if (!signup.is_object())
        signup = json::object();
    // signup[key] adds null for a missing key, and null is no object, so one test catches both a
    // missing and a wrongly typed entry.
    for (const char *key : {"codes", "websites", "shops"})
        if (!signup[key].is_object())
            signup[key] = json::object();
    if (!signup["cuisine_types"].is_array())
        signup["cuisine_types"] = defaultCuisines();
    // Adding a member to m_seed can move the ones already there, so signup is not to be used from
    // here on.
    json &onboarding = m_seed["onboarding"];
    if (!onboarding.is_object())
        onboarding = json::object();
    if (!onboarding["questions"].is_array())
        onboarding["questions"] = defaultQuestions();
    if (!onboarding["responses"].is_object())
        onboarding["responses"] = json::object();

    // Whether an administrator or a signed-up website already has the e-mail.
    const auto emailTaken = [this](const std::string &email) {
        const std::string wanted = lowered(email);
        for (const json &user : m_seed.value("login", json::object()).value("users", json::array()))
            if (lowered(text(user.value("email_id", json()))) == wanted)
                return true;
        // A website counts from the moment it is saved, before a password has made its
        // administrator; without this loop the same e-mail could be registered twice in between.
        for (const auto &[id, website] : m_seed["signup"]["websites"].items())
            if (lowered(text(website.value("email", json()))) == wanted)
                return true;
        return false;
    };
    const auto subdomainTaken = [this](const std::string &subdomain) {
        const std::string seeded = text(m_seed.value("shop_details", json::object()).value("websitename", json()));
        // The seeded name is a full host name, so the subdomain is matched from the start up to
        // its dot: with cafe.example seeded, cafe is taken and caf is free.
        if (!subdomain.empty() && seeded.rfind(subdomain + ".", 0) == 0)
            return true;
        for (const auto &[id, website] : m_seed["signup"]["websites"].items())
            if (text(website.value("subdomain", json())) == subdomain)
                return true;
        return false;
    };

    // The details of a shop: a signed-up shop's own or the seeded shop's.
    const auto shopDetails = [this](const std::string &shopId) -> json * {
        // Gives a pointer into the store so that callers write straight to the shop's details.
        // contains() comes first, as indexing an unknown id would create a shop.
        json &shops = m_seed["signup"]["shops"];
        if (shops.contains(shopId))
            return &shops[shopId]["details"];
        if (stubroutes::isSeededShop(m_seed, shopId))
            return &m_seed["shop_details"];
        return nullptr;
    };

    // The positive answer is the one word "Available".
    route(QStringLiteral("/api/TablorixWD/CheckEmailAvailability"), QHttpServerRequest::Method::Get,
          [emailTaken](const QHttpServerRequest &request) {
              const std::string email = queryValue(request, "Email");
              return reply(json(emailTaken(email) ? "Not Available" : "Available"));
          });
    route(QStringLiteral("/verify-email/email-check.php"), QHttpServerRequest::Method::Get,
          [](const QHttpServerRequest &request) {
              const std::string email = queryValue(request, "email");
              // The check goes by form alone. The search for a dot starts at the '@', so a dot in
              // the part before it doesn't count: a host such as shop fails and shop.example
              // passes.
              const size_t at = email.find('@');
              // A mail host under ".invalid" never takes mail.
              const bool deliverable = at != std::string::npos && email.find('.', at) != std::string::npos
                                       && lowered(email).find(".invalid") == std::string::npos;
              return reply({{"status", "success"}, {"result", deliverable ? "valid" : "invalid"}});
          });

    route(QStringLiteral("/api/TablorixWD/SendSignupOTP"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              const std::string channel = text(body.value("channel", json()));
              const std::string target = targetKey(text(body.value("target", json())));
              if (target.empty() || (channel != "sms" && channel != "email" && channel != "whatsapp"))
                  return reply({{"success", false}, {"message", "Give a channel and a target"}},
                               QHttpServerResponse::StatusCode::BadRequest);
              // bounded(900000) gives 0 to 899999, so the code runs from 100000 to 999999 and has
              // six digits, with no leading zero to lose.
              const std::string code = std::to_string(100000 + QRandomGenerator::system()->bounded(900000));
              // Assigning the whole entry makes a resend a fresh start: the earlier code stops
              // working, the wrong tries go back to zero, and a verification already gained has to
              // be earned again.
              m_seed["signup"]["codes"][target] = {
                  {"code", code}, {"issued_at", now().toSecsSinceEpoch()}, {"wrong_tries", 0}, {"verified", false}};
              // The reply doesn't carry the code, so this line is where it can be read. The
              // three-argument arg() fills the places in one pass, which leaves a per cent sign in
              // the target alone.
              log(QStringLiteral("%1 to %2: your sign-up code is %3")
                      .arg(QString::fromStdString(channel), QString::fromStdString(target),
                           QString::fromStdString(code)));
              return reply({{"success", true}, {"message", "OTP sent"}});
          });

    route(QStringLiteral("/api/TablorixWD/VerifySignupOTP"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              const std::string target = targetKey(text(body.value("target", json())));
              const std::string typed = text(body.value("otp", json()));
              json &codes = m_seed["signup"]["codes"];
              const auto refuse = [](const char *status, const char *message, int left) {
                  return reply({{"success", false}, {"status", status}, {"message", message}, {"triesLeft", left}});
              };
              if (target.empty() || !codes.contains(target))
                  return refuse("expired", "No code was sent", 0);
              json &entry = codes[target];
              int wrong = entry.value("wrong_tries", 0);
              // The lock is tested before the code is compared, so the right code after five
              // misses is refused too. Sending a new code is what clears it.
              if (wrong >= kCodeTries)
                  return refuse("locked", "Too many wrong codes: ask for a new one", 0);
              // A code still passes at exactly 600 seconds and fails at 601. An entry without
              // issued_at counts from the epoch and so is long expired.
              if (now().toSecsSinceEpoch() - entry.value("issued_at", qint64(0)) > kCodeLifetimeSeconds)
                  return refuse("expired", "The code has expired: ask for a new one", 0);
              if (!sameCode(typed, text(entry.value("code", json())))) {
                  // The miss goes into the store before the reply, so it counts for the next
                  // request. With four stored, ++wrong makes five and this same reply already says
                  // locked.
                  entry["wrong_tries"] = ++wrong;
                  if (wrong >= kCodeTries)
                      return refuse("locked", "Too many wrong codes: ask for a new one", 0);
                  return refuse("wrong", "Wrong code", kCodeTries - wrong);
              }
              // Used once: the next sign-up step needs the verification, not the code.
              entry["code"] = "";
              entry["verified"] = true;
              return reply({{"success", true}, {"message", "Verified"}});
          });

    route(QStringLiteral("/api/RestaurantProfile/GetShopTypesAndCuisine"), QHttpServerRequest::Method::Get, [this] {
        return reply({{"success", true},
                      {"message", "Success"},
                      {"data", {{"cuisineTypes", m_seed["signup"]["cuisine_types"]}}}});
    });

    route(QStringLiteral("/api/TablorixWD/CheckSubdomainAvailability"), QHttpServerRequest::Method::Get,
          [subdomainTaken](const QHttpServerRequest &request) {
              const std::string subdomain = lowered(queryValue(request, "subdomain"));
              if (subdomain.empty())
                  return reply({{"success", false}, {"message", "Give a subdomain"}});
              return reply({{"success", true}, {"message", subdomainTaken(subdomain) ? "Not Available" : "Available"}});
          });

    // The website account of a verified owner; its password comes next.
    route(QStringLiteral("/api/TablorixWD/SaveFreeRestaurantWebsiteWD"), QHttpServerRequest::Method::Get,
          [this, emailTaken, subdomainTaken](const QHttpServerRequest &request) {
              const std::string email = queryValue(request, "uemail");
              const std::string subdomain = lowered(queryValue(request, "subdomain"));
              // Has to come out equal to the key the code was sent to: +91 and 98-76 join to
              // 919876, so a code requested without the country code isn't found here.
              const std::string phone =
                  targetKey(queryValue(request, "country_code") + queryValue(request, "txt_user_mobileno"));
              const json &codes = m_seed["signup"]["codes"];
              const auto verified = [&codes](const std::string &key) {
                  return !key.empty() && codes.contains(key) && codes[key].value("verified", false);
              };
              const auto refuse = [](const char *message) {
                  return reply({{"response_code", "0"}, {"message", message}, {"data", nullptr}});
              };
              // One verified channel is enough, since the owner may have taken the code by phone
              // or by e-mail.
              if (!verified(lowered(email)) && !verified(phone))
                  return refuse("The owner's e-mail or phone is not verified");
              if (email.empty() || emailTaken(email))
                  return refuse("The e-mail is already registered");
              if (subdomain.empty() || subdomainTaken(subdomain))
                  return refuse("The subdomain is taken");
              json &websites = m_seed["signup"]["websites"];
              // The first website gets 701, the second 702. Counting keeps ids unique as long as
              // websites are added and not removed.
              const std::string lastId = std::to_string(700 + websites.size() + 1);
              json website = json::object();
              for (const char *key :
                   {"fname", "lname", "shopname", "country_code", "txt_user_mobileno", "txt_user_promocode",
                    "txt_country", "txt_state", "txt_city", "txt_area", "txt_address", "cuisine_type"})
                  website[key] = queryValue(request, key);
              website["email"] = email;
              website["subdomain"] = subdomain;
              websites[lastId] = std::move(website);
              return reply({{"response_code", "1"}, {"message", "Website created"}, {"data", lastId}});
          });

    // The password arrives in the body. Makes the shop and its administrator
    // once; a repeat for the same website sets the password again.
    route(QStringLiteral("/api/TablorixWD/UpdateFreeRestaurantWebsiteRMS"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              const std::string lastId = text(body.value("last_id", json()));
              const std::string password = text(body.value("password", json()));
              json &websites = m_seed["signup"]["websites"];
              if (lastId.empty() || !websites.contains(lastId) || password.size() < 8)
                  return reply({{"success", false}, {"message", "No such website or no password"}, {"data", nullptr}});
              json &website = websites[lastId];
              json &shops = m_seed["signup"]["shops"];
              json &users = m_seed["login"]["users"];
              json &restaurants = m_seed["login"]["restaurants"];
              if (!restaurants.is_array())
                  restaurants = json::array();
              // An empty shop_id means the password is being set for the first time; a stored one
              // sends a repeat to the else branch.
              std::string shopId = text(website.value("shop_id", json()));
              if (shopId.empty()) {
                  // With no shops yet this gives 5001, with one 5002; as with websites, that stays
                  // unique as long as none is removed.
                  shopId = std::to_string(kFirstSignupShopId + static_cast<long long>(shops.size()));
                  // This mark is what stops a repeated request from making a second shop and
                  // administrator.
                  website["shop_id"] = shopId;
                  const std::string country = text(website.value("txt_country", json()));
                  // No country counts as India: an empty field, or India in upper or lower case,
                  // gives "Rs.", while another country gets an empty symbol.
                  const bool rupees = country.empty() || lowered(country) == "india";
                  // The record has the shape the lookups above rely on: details for
                  // signedUpShopDetails, menu for signedUpShop and payment_methods for
                  // shopPaymentMethods.
                  shops[shopId] = {{"website", lastId},
                                   {"details",
                                    {{"ShopName", text(website.value("shopname", json()))},
                                     {"currency_symbol", rupees ? "Rs." : ""},
                                     {"websitename", text(website.value("subdomain", json())) + ".tablorix.example"},
                                     {"is_real_or_dummy", 1}}},
                                   {"menu", {{"CategoryList", json::array()}, {"DealList", json::array()}}},
                                   // A new shop takes cash and cards until the owner sets its own methods.
                                   {"payment_methods", json::array()}};
                  // The id comes from the list's size before the append, so Cash gets 1 and Card
                  // gets 2. created_date is an object with a value member here, while the user's
                  // below is plain text.
                  for (const char *method : {"Cash", "Card"})
                      shops[shopId]["payment_methods"].push_back(
                          {{"id", (long long)shops[shopId]["payment_methods"].size() + 1},
                           {"shop_id", std::stoll(shopId)},
                           {"payment_method_name", method},
                           {"status", 1},
                           {"created_date", {{"value", now().toString(Qt::ISODate).toStdString()}}}});
                  // The owner signs the terminal in to the new shop with the same e-mail and password.
                  restaurants.push_back(
                      {{"email", text(website.value("email", json()))}, {"password", password}, {"shop_id", shopId}});
                  // One above the highest id in use, across all shops; ids 3 and 8 give 9.
                  // number() turns an unreadable id into 0, so it can't raise the result past 1.
                  long long nextUser = 1;
                  for (const json &user : users)
                      nextUser =
                          std::max(nextUser, static_cast<long long>(stubroutes::number(user.value("id", json()))) + 1);
                  // user_type 3 together with shop_id is how a repeat finds this account again.
                  // shop_id is a number here and text in restaurants, which is why the comparisons
                  // go through text().
                  users.push_back({{"id", nextUser},
                                   {"user_name", "Admin"},
                                   {"email_id", text(website.value("email", json()))},
                                   {"password", password},
                                   {"first_name", text(website.value("fname", json()))},
                                   {"last_name", text(website.value("lname", json()))},
                                   {"user_type", 3},
                                   {"shop_id", std::stoll(shopId)},
                                   {"status", 1},
                                   {"user_mobile_no", text(website.value("txt_user_mobileno", json()))},
                                   {"created_date", now().toString(Qt::ISODate).toStdString()},
                                   {"is_default_password", 0}});
              } else {
                  // The password is held in two places, with the administrator and with the
                  // terminal sign-in, and both have to change together or one would keep the old
                  // one.
                  for (json &user : users)
                      if (text(user.value("shop_id", json())) == shopId && user.value("user_type", 0) == 3)
                          user["password"] = password;
                  for (json &restaurant : restaurants)
                      if (text(restaurant.value("shop_id", json())) == shopId)
                          restaurant["password"] = password;
              }
              return reply({{"success", true}, {"message", "Password set"}, {"data", shopId + "|" + lastId}});
          });

    route(QStringLiteral("/api/DashboardMaster/SetStoreBusinessType"), QHttpServerRequest::Method::Get,
          [shopDetails](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "shop_id");
              json *details = shopDetails(shopId);
              if (!details)
                  return stubroutes::refusal("Unknown shop");
              (*details)["business_type_id"] = queryValue(request, "type_id");
              return stubroutes::accepted();
          });
    // A new shop that starts from the template gets the demo restaurant's menu as its own.
    route(QStringLiteral("/api/TablorixWD/AddDemoDataForPOSCustomer"), QHttpServerRequest::Method::Get,
          [this, shopDetails](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "shop_id");
              json *details = shopDetails(shopId);
              if (!details)
                  return stubroutes::refusal("Unknown shop");
              (*details)["is_real_or_dummy"] = 0;
              // The menu is copied, so later edits to one shop's menu leave the other's alone. An
              // id without a sign-up record, such as the seeded shop's, gets just the changed
              // flag.
              if (json *shop = signedUpShop(shopId))
                  (*shop)["menu"] = m_seed.value("menu", json::object());
              return stubroutes::accepted();
          });

    route(QStringLiteral("/api/Onboarding/Questions"), QHttpServerRequest::Method::Get, [this] {
        return reply({{"success", true}, {"data", m_seed["onboarding"]["questions"]}});
    });
    route(QStringLiteral("/api/Onboarding/Responses"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              const std::string shopId = text(body.value("shopId", json()));
              const json responses = body.value("responses", json());
              if (shopId.empty() || !responses.is_array())
                  return reply({{"success", false}, {"message", "Give a shop and its responses"}});
              // Stored whole under the shop's id, so sending again replaces the earlier answers
              // rather than adding to them.
              m_seed["onboarding"]["responses"][shopId] = responses;
              return reply({{"success", true}, {"message", "Responses saved"}});
          });
}
