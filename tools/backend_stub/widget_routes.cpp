// The web ordering page's look (its customer e-mail field and colour) and
// the e-mailed embed instructions. The look lives in the store beside the
// rest of the shop; each sent instruction is noted, as the mail queue of the
// back end would hold it.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QRegularExpression>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::reply;

// An empty id is turned away first, because a seed without a shop also yields "" here and the two
// would otherwise count as a match.
bool isSeededShop(const json &seed, const std::string &shopId)
{
    return !shopId.empty() && shopId == seed.value("shop", json::object()).value("shop_id", "");
}

// Needs the hash sign and six hex digits: "#0AA89E" passes, while "#FFF" and "red" do not.
bool isPageColour(const std::string &value)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return pattern.match(QString::fromStdString(value)).hasMatch();
}

// The pattern has no case-insensitive option, so an address with a capital letter fails. Neither
// character class holds a comma or a space, which keeps out a list of addresses.
bool isOneAddress(const std::string &value)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9._%+-]+@[a-z0-9.-]+\\.[a-z]{2,}$"));
    return pattern.match(QString::fromStdString(value)).hasMatch();
}

}   // namespace

// Fills in missing settings first, then adds the routes that read and change them. The handlers
// keep `this` and look the settings up in m_seed on each request, so the stub has to outlive its
// routes.
void BackendStub::registerWidgetRoutes()
{
    // Indexing creates the entry as null when it is absent, and the check below turns null or any
    // other type into an object. An ordered_json object keeps its members in a vector, so a new
    // key in m_seed can move this entry; don't hold the reference beyond this set-up.
    json &look = m_seed["widget_setting"];
    if (!look.is_object())
        look = json::object();
    // Only a missing key gets its default, so a choice already in the store survives.
    if (!look.contains("email_required"))
        look["email_required"] = 0;
    if (!look.contains("color_picker"))
        look["color_picker"] = "#0AA89E";
    // The type is checked too, since push_back() throws on a value that is neither an array nor
    // null.
    if (!look.contains("sent_instructions") || !look["sent_instructions"].is_array())
        look["sent_instructions"] = json::array();

    // The settings travel as JSON text of a list of one object.
    route(QStringLiteral("/api/TablorixWD/GetWidgetSetting"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // An unknown shop is answered as a success with an empty list, not as an error.
              if (!isSeededShop(m_seed, stubroutes::queryValue(request, "shpid")))
                  return reply({{"message", "SUCCESS"}, {"data", "[]"}});
              const json &kept = m_seed["widget_setting"];
              // The shop check has passed, so "shop" is already in m_seed and indexing it adds no
              // key that could move `kept`.
              const json settings = json::array({{{"shop_id", m_seed["shop"].value("shop_id", "")},
                                                  {"email_required", kept.value("email_required", 0)},
                                                  {"color_picker", kept.value("color_picker", "#000000")}}});
              // dump() makes "data" a string, so the client has to parse twice: the reply, then
              // the text inside it.
              return reply({{"message", "SUCCESS"}, {"data", settings.dump()}});
          });
    route(QStringLiteral("/api/TablorixWD/UpdateColorPickerWidgetSetting"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // is_object() has to come first, because value() throws on anything but an object.
              if (!body.is_object() || !isSeededShop(m_seed, stubroutes::text(body.value("shop_id", json()))))
                  return reply({{"message", "Shop not found"}}, QHttpServerResponse::StatusCode::NotFound);
              const std::string colour = stubroutes::text(body.value("color_picker", json()));
              // Checked before the store is touched, so a refused colour leaves the old one in
              // place.
              if (!isPageColour(colour))
                  return reply({{"message", "Invalid colour"}}, QHttpServerResponse::StatusCode::BadRequest);
              m_seed["widget_setting"]["color_picker"] = colour;
              return reply({{"message", "SUCCESS"}});
          });
    // "flag" 1 names the e-mail field; the choice is "status".
    route(QStringLiteral("/api/TablorixWD/UpdateWidgetSettingsWeb"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string status = stubroutes::queryValue(request, "status");
              // The values are compared as text, so a missing or empty status fails like any other
              // than "0" and "1". The failure is told in the body.
              if (!isSeededShop(m_seed, stubroutes::queryValue(request, "shop_id"))
                  || stubroutes::queryValue(request, "flag") != "1" || (status != "0" && status != "1"))
                  return reply({{"message", "Fail"}, {"response_code", "0"}});
              // Stored as a number, like the default 0, although it arrives as text.
              m_seed["widget_setting"]["email_required"] = status == "1" ? 1 : 0;
              return reply({{"message", "SUCCESS"}, {"response_code", "1"}});
          });
    route(QStringLiteral("/Widget/emailsendinstruction"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string address = stubroutes::queryValue(request, "email");
              if (!isOneAddress(address))
                  return reply({{"message", "Invalid email"}}, QHttpServerResponse::StatusCode::BadRequest);
              // Each accepted request adds an entry, so a repeated address is listed again.
              m_seed["widget_setting"]["sent_instructions"].push_back(address);
              return reply({{"message", "SUCCESS"}});
          });
}
