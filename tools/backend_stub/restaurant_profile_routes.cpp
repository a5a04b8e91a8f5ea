// The restaurant profile on the stand-in, on its one store: the information
// from the shop's details and its administrator (what the owner and store
// pages save is what the till downloads), the address kept under
// "restaurant_address", and the rest of the public profile under
// "restaurant_profile" (facilities, week, cover, gallery, story video,
// licence), its files under "restaurant_profile_files" in Base64. Also the
// outside address service's reverse lookup, and the masters the store page
// offers (time zones, types, cuisines, currencies).
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrlQuery>

#include <cmath>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::accepted;
using stubroutes::isSeededShop;
using stubroutes::jsonBody;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// "Text" is what a person picks from; "Value" is the Windows name of the zone.
const json kTimeZones = json::array({
    {{"Text", "(UTC-08:00) Pacific Time (US & Canada)"}, {"Value", "Pacific Standard Time"}},
    {{"Text", "(UTC-06:00) Central Time (US & Canada)"}, {"Value", "Central Standard Time"}},
    {{"Text", "(UTC-05:00) Eastern Time (US & Canada)"}, {"Value", "Eastern Standard Time"}},
    {{"Text", "(UTC+00:00) Dublin, Edinburgh, Lisbon, London"}, {"Value", "GMT Standard Time"}},
    {{"Text", "(UTC+04:00) Abu Dhabi, Muscat"}, {"Value", "Arabian Standard Time"}},
    {{"Text", "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi"}, {"Value", "India Standard Time"}},
});

// UpdateShopProfile accepts only the ids listed here and takes the symbol from the same entry, so
// a currency added here can be chosen at once.
const json kCurrencies = json::array({
    {{"id", 1}, {"currency", "US Dollar"}, {"symbol", "$"}},
    {{"id", 2}, {"currency", "Indian Rupee"}, {"symbol", "₹"}},
    {{"id", 3}, {"currency", "Euro"}, {"symbol", "€"}},
    {{"id", 4}, {"currency", "Pound Sterling"}, {"symbol", "£"}},
    {{"id", 5}, {"currency", "UAE Dirham"}, {"symbol", "AED"}},
});

const json kShopTypes = json::array({{{"id", 1}, {"name", "Restaurant"}},
                                     {{"id", 2}, {"name", "Cafe"}},
                                     {{"id", 3}, {"name", "Bakery"}},
                                     {{"id", 4}, {"name", "Cloud Kitchen"}}});
const json kCuisines = json::array({{{"id", 1}, {"name", "American"}},
                                    {{"id", 2}, {"name", "Indian"}},
                                    {{"id", 3}, {"name", "Italian"}},
                                    {{"id", 4}, {"name", "Mexican"}},
                                    {{"id", 5}, {"name", "Middle Eastern"}},
                                    {{"id", 6}, {"name", "Chinese"}},
                                    {{"id", 7}, {"name", "Vegan"}}});
const json kBusinessTypes = json::array({{{"id", 1}, {"category", "Fine Dining"}},
                                         {{"id", 2}, {"category", "Casual Dining"}},
                                         {{"id", 3}, {"category", "Quick Service"}}});
// The ids that the add and delete routes accept. The profile keeps bare ids, so a changed id here
// would leave the stored ones without a name.
const json kFacilities = json::array({{{"facilityId", 1}, {"facilityName", "Free Wi-Fi"}},
                                      {{"facilityId", 2}, {"facilityName", "Parking"}},
                                      {{"facilityId", 3}, {"facilityName", "Wheelchair Access"}},
                                      {{"facilityId", 4}, {"facilityName", "Outdoor Seating"}},
                                      {{"facilityId", 5}, {"facilityName", "Air Conditioning"}},
                                      {{"facilityId", 6}, {"facilityName", "Live Music"}}});

// The profile's own part of the store, made with the values the pages accept.
json &profileOf(json &seed)
{
    // operator[] makes a null entry when the key is missing, and that, like anything else that is
    // not an object, is replaced by an empty object before the defaults go in.
    json &kept = seed["restaurant_profile"];
    if (!kept.is_object())
        kept = json::object();
    // Adds a value only when the key is absent. What the seed gives and what a page has saved
    // therefore stays, even when it is empty or null, however often profileOf runs.
    const auto fill = [&kept](const char *key, json value) {
        if (!kept.contains(key))
            kept[key] = std::move(value);
    };
    fill("promo_code", "DEMO10");
    fill("shop_type", "1");
    fill("cuisine_type", "1,3");
    fill("business_type_id", "2");
    fill("insta_url", "");
    fill("currency_id", 1);
    fill("facilities", json::array({1, 2}));
    fill("facility_requests", json::array());
    fill("timings", json::array());
    // Null stands for "no cover yet"; the cover routes test for an object to tell the two apart.
    fill("cover", json());
    fill("gallery", json::array());
    fill("story_video", "");
    fill("fssai", json::array());
    // Start of the one counter behind nextId. A seed that lists its own records with ids of 100 or
    // more needs a higher "next_id" to keep them apart.
    fill("next_id", 100);
    return kept;
}

json &filesOf(json &seed)
{
    json &kept = seed["restaurant_profile_files"];
    if (!kept.is_object())
        kept = json::object();
    return kept;
}

// Returns the present count and stores the next one: the first call on a fresh profile gives 100
// and leaves 101. Logos, covers, gallery pictures, videos, licences and days of the week all draw
// on it, so the numbers within one kind may have gaps.
long long nextId(json &profile)
{
    const long long id = profile.value("next_id", 100LL);
    profile["next_id"] = id + 1;
    return id;
}

json &ownerOf(json &seed)
{
    // Stands in when no user has type 3, so that callers still get an object to work with. It is
    // not part of the seed, and it is emptied on each such call so that nothing written to it
    // shows up in a later one.
    static json none;
    json &users = seed["login"]["users"];
    if (users.is_array())
        for (json &user : users)
            if (user.value("user_type", 0) == 3)
                return user;
    none = json::object();
    return none;
}

// The file's name as the store keeps it: its last segment only.
std::string baseName(const std::string &name)
{
    // Both kinds of slash count, because a browser on Windows may send a backslash path:
    // "photos\menu/a.png" gives "a.png". A name that ends in a slash gives an empty name.
    const size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// Goes by the leading bytes alone, not by a file name or a type the client claims. PNG and JPEG
// are the only pictures it knows, so the routes that ask for "image/" refuse other formats, and
// empty input as well.
QByteArray typeOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return "image/png";
    if (bytes.startsWith("\xff\xd8"))
        return "image/jpeg";
    if (bytes.startsWith("%PDF"))
        return "application/pdf";
    return "application/octet-stream";
}

// `folder` must end in a slash, since it is simply put before the name to make the key. The same
// folder and name replace the earlier file, which is why callers build a fresh number into the
// name.
std::string keepFile(json &seed, const std::string &folder, const std::string &name, const QByteArray &bytes)
{
    // The store is JSON, whose strings have to be valid UTF-8, so raw bytes can't be kept as they
    // are; Base64 makes them plain text.
    filesOf(seed)[folder + baseName(name)] = bytes.toBase64().toStdString();
    return baseName(name);
}

// `key` has to be the folder and name that keepFile used. No type is stored beside a file, so it
// is worked out again from the decoded bytes; a video matches none of the known signatures and
// goes out as application/octet-stream.
QHttpServerResponse fileReply(json &seed, const std::string &key)
{
    const json &files = filesOf(seed);
    const auto found = files.find(key);
    if (found == files.end() || !found->is_string())
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(found->get<std::string>()));
    return QHttpServerResponse(typeOf(bytes), bytes);
}

// The one file part of a multipart form, and its text fields.
struct Upload {
    std::string fileName;
    QByteArray bytes;
    std::map<std::string, std::string> fields;
};

// Sorts the parts by whether they carry a file name: those without one become text fields, and a
// file counts only under the name `field` and with content. A repeated field or file keeps the
// last one sent. Without a file the result is empty even if text fields came along.
std::optional<Upload> uploadOf(const QHttpServerRequest &request, const char *field)
{
    const std::optional<QList<stubroutes::FormPart>> parts = stubroutes::formParts(request);
    if (!parts)
        return std::nullopt;
    Upload upload;
    bool found = false;
    for (const stubroutes::FormPart &part : *parts) {
        if (part.fileName.empty())
            upload.fields[part.name] = part.body.toStdString();
        else if (part.name == field && !part.body.isEmpty()) {
            upload.fileName = part.fileName;
            upload.bytes = part.body;
            found = true;
        }
    }
    return found ? std::optional<Upload>(upload) : std::nullopt;
}

// Tests the JSON type and not the clock format, so "" passes as well as "09:00", while a number or
// null does not.
bool isTime(const json &value)
{
    return value.is_string();
}

}   // namespace

void BackendStub::registerRestaurantProfileRoutes()
{
    // Puts the defaults into the store before the first request, so the handlers can rely on each
    // profile key being there.
    profileOf(m_seed);
    // The handlers below copy this lambda instead of referring to it, because they run long after
    // this function has returned.
    const auto shopOk = [this](const QHttpServerRequest &request, const char *key = "shop_id") {
        return isSeededShop(m_seed, queryValue(request, key));
    };

    // --- owner and store information
    route(QStringLiteral("/api/RestaurantProfile/GetRestaurantInformation"), QHttpServerRequest::Method::Get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              // value() returns a copy, which the const reference keeps alive; a seed without
              // "shop_details" gives an empty object here, and asking for a field then yields
              // null.
              const json &details = m_seed.value("shop_details", json::object());
              const json &owner = ownerOf(m_seed);
              json &profile = profileOf(m_seed);
              // Two mail addresses go out: "email_id" is the shop's own, saved by
              // UpdateShopProfile, and "owner_eamil" is the administrator's, saved by
              // SaveOwnerInformation. The spelling of the keys is part of what callers read, so it
              // has to stay.
              return reply({{"success", true},
                            {"message", "Success"},
                            {"data",
                             {{"shop_id", m_seed["shop"].value("shop_id", json())},
                              {"shop_name", text(details.value("ShopName", json()))},
                              {"first_name", text(owner.value("first_name", json()))},
                              {"last_name", text(owner.value("last_name", json()))},
                              {"email_id", text(details.value("ShopOwenerEmail", json()))},
                              {"owner_eamil", text(owner.value("email_id", json()))},
                              {"mobileno", text(details.value("MobileNo", json()))},
                              {"countryCode", text(details.value("country_code", json()))},
                              {"owner_phoneno", text(owner.value("user_mobile_no", json()))},
                              {"promo_code", profile["promo_code"]},
                              {"timezone", text(details.value("shop_timezone", json()))},
                              {"subdomain", text(details.value("ShopSubDomain", json()))},
                              {"shoplogo", text(details.value("ShopLogo", json()))},
                              {"shop_type", profile["shop_type"]},
                              {"cuisine_type", profile["cuisine_type"]},
                              {"business_type_id", profile["business_type_id"]},
                              {"insta_url", profile["insta_url"]},
                              {"currency_id", profile["currency_id"]},
                              {"currency", text(details.value("currency_symbol", json()))}}}});
          });
    route(QStringLiteral("/api/RestaurantProfile/SaveOwnerInformation"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              // The object test comes first because value() throws on JSON that is not an object.
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              // All required fields are checked before the first write, so a refused save leaves
              // the owner unchanged.
              for (const char *key : {"firstName", "lastName", "owner_email", "phoneno"})
                  if (text(body.value(key, json())).empty())
                      return refusal(std::string(key) + " is required");
              json &owner = ownerOf(m_seed);
              // `body` is const, and operator[] on a const object needs the key to exist. The
              // required keys may be read this way after the loop above; the optional promo code
              // goes through value() instead.
              owner["first_name"] = text(body["firstName"]);
              owner["last_name"] = text(body["lastName"]);
              owner["email_id"] = text(body["owner_email"]);
              owner["user_mobile_no"] = text(body["phoneno"]);
              profileOf(m_seed)["promo_code"] = text(body.value("promo_code", json()));
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/UpdateShopProfile"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              for (const char *key : {"shop_name", "email_id", "mobileno", "timezone", "cuisine_type"})
                  if (text(body.value(key, json())).empty())
                      return refusal(std::string(key) + " is required");
              json *currency = nullptr;
              // Ids are compared as text, so a page may send the currency as 3 or as "3".
              for (const json &entry : kCurrencies)
                  if (text(entry["id"]) == text(body.value("currency_id", json())))
                      currency = const_cast<json *>(&entry);
              if (!currency)
                  return refusal("unknown currency");
              // Writing starts only here, after the shop, the required fields and the currency
              // have all passed. The fields go to two places: what the till downloads into
              // "shop_details", the rest into the profile.
              json &details = m_seed["shop_details"];
              details["ShopName"] = text(body["shop_name"]);
              details["ShopOwenerEmail"] = text(body["email_id"]);
              details["MobileNo"] = text(body["mobileno"]);
              details["country_code"] = text(body.value("CountryCode", json()));
              details["shop_timezone"] = text(body["timezone"]);
              // UpdateShopLogo answers with a path, and the page may send it back here:
              // "LogoImages/logo_100.png" is kept as "logo_100.png".
              details["ShopLogo"] = baseName(text(body.value("shoplogo", json())));
              details["currency_symbol"] = (*currency)["symbol"];
              json &profile = profileOf(m_seed);
              profile["shop_type"] = text(body.value("shop_type", json()));
              profile["cuisine_type"] = text(body["cuisine_type"]);
              profile["business_type_id"] = text(body.value("business_type_id", json()));
              profile["insta_url"] = text(body.value("insta_url", json()));
              // The id and the symbol above both come from the matched entry and not from the
              // body, so they can't disagree, and the id stays a number even if it was sent as
              // text.
              profile["currency_id"] = (*currency)["id"];
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/UpdateShopLogo"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return reply({{"success", false}, {"message", "unknown shop"}, {"data", nullptr}});
              // Expects bare Base64. With a "data:image/png;base64," prefix, the letters of the
              // prefix would be decoded too, the signature would be lost and the logo refused
              // below.
              const QByteArray bytes =
                  QByteArray::fromBase64(QByteArray::fromStdString(text(body.value("new_logo", json()))));
              if (!typeOf(bytes).startsWith("image/"))
                  return reply({{"success", false}, {"message", "the logo is not a picture"}, {"data", nullptr}});
              json &profile = profileOf(m_seed);
              // Only PNG and JPEG get this far, so whatever is not PNG can be named ".jpg". On a
              // fresh profile the first PNG logo becomes "logo_100.png".
              const std::string name =
                  "logo_" + std::to_string(nextId(profile)) + (bytes.startsWith("\x89PNG") ? ".png" : ".jpg");
              keepFile(m_seed, "LogoImages/", name, bytes);
              // The file is stored but not yet in use: "ShopLogo" changes only when
              // UpdateShopProfile is sent this name.
              return reply({{"success", true}, {"message", "Success"}, {"data", "LogoImages/" + name}});
          });
    route(QStringLiteral("/api/RestaurantProfile/GetShopTypesAndCuisine"), QHttpServerRequest::Method::Get, [] {
        return reply(
            {{"success", true},
             {"message", "Success"},
             {"data",
              {{"shopTypes", kShopTypes}, {"cuisineTypes", kCuisines}, {"shopBusinessTypes", kBusinessTypes}}}});
    });
    route(QStringLiteral("/api/Master/GetCurrencyList"), QHttpServerRequest::Method::Get, [] {
        // The list is wrapped in a second array, so the currencies are the first element of "data"
        // and not "data" itself.
        return reply({{"message", "SUCCESS"}, {"data", json::array({kCurrencies})}});
    });
    route(QStringLiteral("/api/TablorixWD/GetTimeZoneList"), QHttpServerRequest::Method::Get, [] {
        // Unlike the currencies, the zones travel as JSON text inside "data".
        return reply({{"message", "SUCCESS"}, {"data", kTimeZones.dump()}});
    });

    // --- address
    route(QStringLiteral("/api/RestaurantProfile/GetRestaurantAddress"), QHttpServerRequest::Method::Get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              // The address goes out as a list of one, or as an empty list while none is stored.
              json data = json::array();
              const json &address = m_seed.value("restaurant_address", json());
              if (address.is_object())
                  data.push_back(address);
              return reply({{"success", true}, {"message", "Success"}, {"data", data}});
          });
    route(QStringLiteral("/api/RestaurantProfile/UpdateShopAddress"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return refusal("the body is not a JSON object");
              // The second address line, the area and the position may be left out; these six may
              // not.
              for (const char *key : {"houseno", "address", "city", "state", "country", "pincode"})
                  if (text(body.value(key, json())).empty())
                      return refusal(std::string(key) + " is required");
              json address = json::object();
              // Copies a fixed set of keys, so anything else in the body is dropped. A key that
              // was not sent is stored as null, and values keep the type they came with, number or
              // text.
              for (const char *key : {"id", "houseno", "address", "address1", "country", "state", "city", "area",
                                      "pincode", "latitude", "longitude"})
                  address[key] = body.value(key, json());
              // Covers a missing, null or text id. As there is one address only, a fixed 1 is
              // enough.
              if (!address["id"].is_number_integer())
                  address["id"] = 1;
              // Replaces the whole address instead of merging, so an area saved earlier is gone if
              // this request leaves it out.
              m_seed["restaurant_address"] = address;
              // The till prints the address the owner keeps.
              m_seed["shop_details"]["ShopAddress"] =
                  text(address["houseno"]) + " " + text(address["address"]) + ", " + text(address["city"]);
              return accepted();
          });

    // --- facilities
    route(QStringLiteral("/api/Facilities/GetFacilityList"), QHttpServerRequest::Method::Get, [] {
        return reply({{"message", "Success"}, {"result", {{"table1", kFacilities}}}});
    });
    route(QStringLiteral("/api/RestaurantProfile/GetShopFacilities"), QHttpServerRequest::Method::Get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              json data = json::array();
              // The store holds bare ids such as [1, 2]; callers get one object for each, without
              // the name, which they find in GetFacilityList.
              for (const json &id : profileOf(m_seed)["facilities"])
                  data.push_back({{"facilityId", id}});
              return reply({{"success", true}, {"message", "Success"}, {"data", data}});
          });
    // Shared by the add and the delete route, which differ only in `add`. The id is first taken
    // out of the list in both cases and put back at the end for an add, so the list never gains a
    // second copy. From [1, 2], adding 1 gives [2, 1] and deleting 1 gives [2].
    const auto facilityChange = [this, shopOk](const QHttpServerRequest &request, bool add) {
        if (!shopOk(request))
            return refusal("unknown shop");
        const std::string idText = queryValue(request, "facility_id");
        const json *known = nullptr;
        for (const json &facility : kFacilities)
            if (text(facility["facilityId"]) == idText)
                known = &facility;
        // An id outside kFacilities is refused for a delete as well. Deleting a known one that the
        // shop does not have is accepted and changes nothing.
        if (!known)
            return refusal("unknown facility");
        json &ids = profileOf(m_seed)["facilities"];
        json kept = json::array();
        for (const json &id : ids)
            if (text(id) != idText)
                kept.push_back(id);
        // Takes the number from the list of facilities, not the text from the query, so the stored
        // ids keep one type.
        if (add)
            kept.push_back((*known)["facilityId"]);
        ids = kept;
        return accepted();
    };
    route(QStringLiteral("/api/RestaurantProfile/AddShopFacilities"), QHttpServerRequest::Method::Get,
          [facilityChange](const QHttpServerRequest &request) { return facilityChange(request, true); });
    route(QStringLiteral("/api/RestaurantProfile/DeleteShopFacilities"), QHttpServerRequest::Method::Get,
          [facilityChange](const QHttpServerRequest &request) { return facilityChange(request, false); });
    route(QStringLiteral("/api/RestaurantProfile/AddShopFacilitiesRequest"), QHttpServerRequest::Method::Get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return refusal("unknown shop");
              const std::string asked = queryValue(request, "request");
              // Trimming serves the test alone: a request of spaces is refused, but an accepted
              // one is kept exactly as sent.
              if (QString::fromStdString(asked).trimmed().isEmpty())
                  return refusal("request is required");
              profileOf(m_seed)["facility_requests"].push_back(asked);
              return accepted();
          });

    // --- week
    route(QStringLiteral("/api/RestaurantProfile/GetShopTimings"), QHttpServerRequest::Method::Get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              return reply({{"success", true}, {"message", "Success"}, {"data", profileOf(m_seed)["timings"]}});
          });
    route(QStringLiteral("/api/RestaurantProfile/UpdateShopTimings"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              // The week's save reports through "responseCode", 1 for done and 0 for refused,
              // where the other profile routes use "success" or the shared helpers.
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return reply({{"responseCode", 0}, {"message", "unknown shop"}});
              const json &days = body.value("lstShopTimings", json());
              // The week is saved as a whole, so a partial list is refused instead of being merged
              // with the stored days.
              if (!days.is_array() || days.size() != 7)
                  return reply({{"responseCode", 0}, {"message", "seven days are needed"}});
              json &profile = profileOf(m_seed);
              // The new week is built aside and stored only after the last day has passed. A bad
              // time on the fifth day therefore leaves the old week as it was, though ids already
              // drawn for new days stay used.
              json kept = json::array();
              for (const json &day : days) {
                  json record = json::object();
                  long long id = day.value("id", 0LL);
                  // A day without an id, or with 0 or less, is new and gets the next number; a
                  // positive id is kept, so that saving a loaded week again does not renumber it.
                  if (id <= 0)
                      id = nextId(profile);
                  record["id"] = id;
                  record["shop_id"] = body["shop_id"];
                  record["days_name"] = text(day.value("days_name", json()));
                  for (const char *key :
                       {"open_time1", "close_time1", "open_time2", "close_time2", "open_time3", "close_time3"}) {
                      // A missing time is read as "" and passes; one that is present but not text,
                      // null included, ends the save.
                      if (!isTime(day.value(key, json(""))))
                          return reply({{"responseCode", 0}, {"message", std::string(key) + " must be a text"}});
                      record[key] = day.value(key, json(""));
                  }
                  record["close_day"] = day.value("close_day", 0);
                  record["Hrs_Day"] = day.value("Hrs_Day", 0);
                  record["timings"] = day.value("timings", false);
                  kept.push_back(record);
              }
              profile["timings"] = kept;
              return reply({{"responseCode", 1}, {"message", "Success"}});
          });

    // --- cover
    route(QStringLiteral("/api/RestaurantProfile/GetShopCoverImage"), QHttpServerRequest::Method::Get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              const json &cover = profileOf(m_seed)["cover"];
              // There is one cover at most, yet it is sent as a list: one element, or none while
              // the stored value is null.
              return reply({{"success", true},
                            {"message", "Success"},
                            {"data", cover.is_object() ? json::array({cover}) : json::array()}});
          });
    // Does both the add and the update. An add does not ask whether a cover exists, as the shop
    // has a single one; an update has to name the id.
    const auto coverSave = [this, shopOk](const QHttpServerRequest &request, bool update) {
        if (!shopOk(request))
            return refusal("unknown shop");
        const std::optional<Upload> upload = uploadOf(request, "imageFile");
        if (!upload || !typeOf(upload->bytes).startsWith("image/"))
            return refusal("imageFile must be a picture");
        json &profile = profileOf(m_seed);
        json &cover = profile["cover"];
        // An update names the stored cover; with none stored yet it keeps the id given.
        if (update && cover.is_object() && text(cover["id"]) != queryValue(request, "id"))
            return refusal("no cover picture of that id");
        // Kept apart from the number because toLongLong gives 0 on failure, which alone would look
        // like a real id. An add ignores the result.
        bool given = false;
        const long long askedId = QString::fromStdString(queryValue(request, "id")).toLongLong(&given);
        if (update && !given)
            return refusal("id must be a whole number");
        // An add draws two numbers, one for the record and one for the file: with the counter at
        // 100, id 100 and "cover_101.jpg". An update then keeps id 100 and draws only the file's
        // number, "cover_102.jpg", so the earlier file is not overwritten.
        const long long id = update ? askedId : nextId(profile);
        const std::string name = "cover_" + std::to_string(nextId(profile)) + ".jpg";
        keepFile(m_seed, "Testimonials_Images/", name, upload->bytes);
        cover = {{"id", id}, {"shop_id", m_seed["shop"].value("shop_id", json())}, {"image_name", name}};
        return accepted();
    };
    route(QStringLiteral("/api/RestaurantProfile/AddShopCoverImage"), QHttpServerRequest::Method::Post,
          [coverSave](const QHttpServerRequest &request) { return coverSave(request, false); });
    route(QStringLiteral("/api/RestaurantProfile/UpdateShopCoverImage"), QHttpServerRequest::Method::Post,
          [coverSave](const QHttpServerRequest &request) { return coverSave(request, true); });
    route(QStringLiteral("/api/RestaurantProfile/DeleteShopCoverImage"), QHttpServerRequest::Method::Delete,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return refusal("unknown shop");
              json &cover = profileOf(m_seed)["cover"];
              if (!cover.is_object())
                  return refusal("no cover picture");
              // Back to null, the "no cover" state that the read above turns into an empty list.
              // Only the record goes; the picture's bytes stay among the stored files.
              cover = json();
              return accepted();
          });

    // --- gallery (flag 2) and ambience (flag 4)
    route(QStringLiteral("/api/TablorixRMS/GetImagesByShopWD"), QHttpServerRequest::Method::Get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request, "ShopId"))
                  return reply({{"success", false}, {"data", ""}});
              json list = json::array();
              for (const json &image : profileOf(m_seed)["gallery"])
                  if (text(image["flag"]) == queryValue(request, "ImageFlag"))
                      list.push_back({{"gallery_id", image["gallery_id"]}, {"gallery_image", image["gallery_image"]}});
              // The list travels as JSON text, and without pictures "data" is an empty text and
              // not "[]", so a caller has to test for that before parsing.
              return reply({{"success", true}, {"data", list.empty() ? std::string() : list.dump()}});
          });
    route(
        QStringLiteral("/api/UploadImages/upload_shop_images"), QHttpServerRequest::Method::Post,
        [this](const QHttpServerRequest &request) {
            // This upload is a URL-encoded form with the picture in Base64, not a multipart one,
            // so uploadOf does not apply. QUrlQuery leaves a plain "+" alone instead of turning it
            // into a space, which matters because "+" is a Base64 digit.
            const QUrlQuery form(QString::fromUtf8(request.body()));
            const auto field = [&form](const char *name) {
                // Full decoding is needed: the default form would leave "%2B" encoded, and the
                // Base64 text would be damaged.
                return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
            };
            if (!isSeededShop(m_seed, field("shop_id")))
                return reply({{"success", false}, {"message", "unknown shop"}, {"data", json::array()}});
            const std::string flag = field("imageflag");
            const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(field("photo_0")));
            // Because the flag must be exactly "2" or "4" here, the std::stoi further down can't
            // throw.
            if ((flag != "2" && flag != "4") || !typeOf(bytes).startsWith("image/"))
                return reply({{"success", false}, {"message", "not a picture"}, {"data", json::array()}});
            json &profile = profileOf(m_seed);
            // One number serves both the record and the file, so picture 100 is "gallery_100.png"
            // or "gallery_100.jpg".
            const long long id = nextId(profile);
            const std::string name = "gallery_" + std::to_string(id) + (bytes.startsWith("\x89PNG") ? ".png" : ".jpg");
            // The shop's id is part of the folder, matching the two-part path under which the
            // gallery files are served at the end of this function.
            keepFile(m_seed, "GalleryImages/" + text(m_seed["shop"].value("shop_id", json())) + "/", name, bytes);
            profile["gallery"].push_back({{"gallery_id", id}, {"gallery_image", name}, {"flag", std::stoi(flag)}});
            return reply({{"success", true}, {"message", "Success"}, {"data", json::array({{{"image_name", name}}})}});
        });
    route(QStringLiteral("/api/TablorixRMS/DeleteRestaurantImagesByIdRMS"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json &gallery = profileOf(m_seed)["gallery"];
              const std::string id = queryValue(request, "galleryId");
              json kept = json::array();
              // Remembers whether the id turned up while the other pictures are copied; without it
              // an unknown id would look like a successful delete.
              bool found = false;
              for (const json &image : gallery) {
                  if (text(image["gallery_id"]) == id)
                      found = true;
                  else
                      kept.push_back(image);
              }
              if (!found)
                  return reply({{"success", false}, {"message", "no such picture"}},
                               QHttpServerResponse::StatusCode::NotFound);
              gallery = kept;
              return accepted();
          });

    // --- story video
    route(QStringLiteral("/api/RestaurantProfile/GetShopStoryVideo"), QHttpServerRequest::Method::Get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              return reply({{"success", true}, {"message", "Success"}, {"data", profileOf(m_seed)["story_video"]}});
          });
    route(QStringLiteral("/api/RestaurantProfile/AddShopStoryVideo"), QHttpServerRequest::Method::Post,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return refusal("unknown shop");
              const std::optional<Upload> upload = uploadOf(request, "videoFile");
              // Fails for a missing part, for one under another name and for an empty file alike.
              if (!upload)
                  return refusal("videoFile is required");
              json &profile = profileOf(m_seed);
              // The number in front keeps two uploads of the same name apart: "clip.mp4" may
              // become "story_104_clip.mp4". baseName drops a path the client may have sent along.
              const std::string name = "story_" + std::to_string(nextId(profile)) + "_" + baseName(upload->fileName);
              keepFile(m_seed, "Testimonials_Images/", name, upload->bytes);
              profile["story_video"] = name;
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/DeleteShopStoryVideo"), QHttpServerRequest::Method::Delete,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return refusal("unknown shop");
              json &profile = profileOf(m_seed);
              // An empty name is the "no video" state, so a second delete is refused.
              if (text(profile["story_video"]).empty())
                  return refusal("no story video");
              profile["story_video"] = "";
              return accepted();
          });

    // --- food licence
    route(QStringLiteral("/api/RestaurantProfile/GetShopFssaiDetails"), QHttpServerRequest::Method::Get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return reply({{"success", false}, {"message", "unknown shop"}});
              return reply({{"success", true}, {"message", "Success"}, {"data", profileOf(m_seed)["fssai"]}});
          });
    route(QStringLiteral("/api/RestaurantProfile/AddShopFssaiDetails"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              // The form is read first because the shop's id is one of its text fields here, not
              // part of the query. A request that lacks both is therefore told about the file.
              const std::optional<Upload> upload = uploadOf(request, "imagefile");
              if (!upload)
                  return refusal("imagefile is required");
              const auto shop = upload->fields.find("shop_id");
              if (shop == upload->fields.end() || !isSeededShop(m_seed, shop->second))
                  return refusal("unknown shop");
              const auto number = upload->fields.find("fssai_number");
              // A number made of spaces is refused, while one that passes is kept as sent, with
              // any spaces around it.
              if (number == upload->fields.end() || QString::fromStdString(number->second).trimmed().isEmpty())
                  return refusal("fssai_number is required");
              const QByteArray type = typeOf(upload->bytes);
              // A scanned licence is often a PDF, so this upload takes one where the covers and
              // the gallery take pictures only.
              if (!type.startsWith("image/") && type != "application/pdf")
                  return refusal("the licence must be a picture or a PDF");
              json &profile = profileOf(m_seed);
              const long long id = nextId(profile);
              const std::string name = "fssai_" + std::to_string(id) + "_" + baseName(upload->fileName);
              keepFile(m_seed, "Testimonials_Images/", name, upload->bytes);
              profile["fssai"].push_back({{"id", id},
                                          {"shop_id", m_seed["shop"].value("shop_id", json())},
                                          {"fssai_number", number->second},
                                          {"image", name}});
              return accepted();
          });

    // --- the public site's files
    route(QStringLiteral("/LogoImages/<arg>"), QHttpServerRequest::Method::Get,
          [this](const QString &name) { return fileReply(m_seed, "LogoImages/" + baseName(name.toStdString())); });
    // The folder and the name are joined just as keepFile joins them, which covers, story videos
    // and licences all share; the number in each name keeps them apart.
    route(QStringLiteral("/Testimonials_Images/<arg>"), QHttpServerRequest::Method::Get, [this](const QString &name) {
        return fileReply(m_seed, "Testimonials_Images/" + baseName(name.toStdString()));
    });
    route(QStringLiteral("/GalleryImages/<arg>/<arg>"), QHttpServerRequest::Method::Get,
          [this](const QString &shop, const QString &name) {
              // Each part is cut to its last segment on its own, then joined into the key that the
              // gallery upload used.
              return fileReply(m_seed,
                               "GalleryImages/" + baseName(shop.toStdString()) + "/" + baseName(name.toStdString()));
          });

    // --- the outside address service's reverse lookup: the restaurant's own
    // address near its stored position, a road named after the position elsewhere.
    route(QStringLiteral("/reverse"), QHttpServerRequest::Method::Get, [this](const QHttpServerRequest &request) {
        // Each number has its own flag, so a missing or unreadable one is told from a real 0,
        // which is a valid position.
        bool latOk = false;
        bool lonOk = false;
        const double lat = QString::fromStdString(queryValue(request, "lat")).toDouble(&latOk);
        const double lon = QString::fromStdString(queryValue(request, "lon")).toDouble(&lonOk);
        if (!latOk || !lonOk)
            return reply({{"error", "Unable to geocode"}}, QHttpServerResponse::StatusCode::BadRequest);
        const json &stored = m_seed.value("restaurant_address", json::object());
        const double storedLat = stubroutes::number(stored.value("latitude", json()));
        const double storedLon = stubroutes::number(stored.value("longitude", json()));
        // The fallbacks apply when a key is absent, as when no address has been saved yet; a
        // stored null would be taken as it is. The stored "pincode" goes out under the service's
        // name, "postcode".
        json address = {{"city", text(stored.value("city", json("Springfield")))},
                        {"state", text(stored.value("state", json("Illinois")))},
                        {"country", text(stored.value("country", json("United States")))},
                        {"postcode", text(stored.value("pincode", json("62701")))}};
        // Both differences must stay under 0.002 degrees, which is about 220 metres north to south
        // and less east to west away from the equator. With 40.0000 stored, 40.0015 counts as the
        // restaurant and 40.0030 does not.
        if (std::abs(lat - storedLat) < 0.002 && std::abs(lon - storedLon) < 0.002) {
            address["house_number"] = text(stored.value("houseno", json()));
            address["road"] = text(stored.value("address", json()));
            address["suburb"] = text(stored.value("area", json()));
        } else {
            // Four decimals, so that the same point gives the same road each time and nearby
            // points can share one: 40.71284 and -74.006 give "Road at 40.7128, -74.0060".
            address["road"] = "Road at " + QString::number(lat, 'f', 4).toStdString() + ", "
                              + QString::number(lon, 'f', 4).toStdString();
            address["neighbourhood"] = "Market Quarter";
        }
        // The position goes back as text, and std::to_string writes six decimals: 40.7128 becomes
        // "40.712800".
        return reply({{"lat", std::to_string(lat)}, {"lon", std::to_string(lon)}, {"address", address}});
    });
}
