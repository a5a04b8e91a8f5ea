// The web store's settings on the stand-in: the store's online switch,
// missed-order minutes, delivery options, tips, login, the daily e-mail,
// the order methods with their setting per menu, their payment methods and
// the customer details asked on QR orders. All of it lives in one record of
// the store; the menus are the shop's additional menus, as their own routes
// keep them.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <algorithm>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// These are the words a delivery option text may hold, spelled exactly so.
const char *const kDeliveryModes[] = {"shop", "thirdparty", "self"};

// One method's setting on one menu, with every key the wire carries.
json settingRow(int id, int orderMethodId, int menuId, int methodStatus, int emailNotify)
{
    // The types differ by key: the switches are numbers, while the preparation time and the
    // amounts are text. Only the ids, the method status and the e-mail switch vary between new
    // rows.
    return {{"id", id},
            {"shop_id", 1001},
            {"order_method_id", orderMethodId},
            {"menu_id", menuId},
            {"method_status", methodStatus},
            {"preorder_status", 0},
            {"order_approval", 1},
            {"prep_time", "20"},
            {"custom_notes", ""},
            {"email_notify", emailNotify},
            {"other_email", nullptr},
            {"other_email_verify", 0},
            {"token_enable", 0},
            {"token_start_from", 1},
            {"email_notify_customer", 0},
            {"custom_label_method", ""},
            {"order_method_charge_label", ""},
            {"order_method_charge_amount", ""},
            {"min_order_amount", "0"}};
}

// This is the record a store starts with when the seed brings none. "comments_required" begins as
// an empty object and is filled per order method, with the method's id as text for its key.
json seededSettings()
{
    json settings = {{"online_ordering", 1},
                     {"shop_delivery_option", "shop,self"},
                     {"missed_order_min", 3},
                     {"tip", 0},
                     {"tip_type", 0},
                     {"automatic_endday", 0},
                     {"otp_verified", 0},
                     {"comments_required", json::object()},
                     {"order_methods", json::array({{{"id", 1}, {"delivery_method_name", "Take Away"}},
                                                    {{"id", 2}, {"delivery_method_name", "Dine In"}},
                                                    {{"id", 3}, {"delivery_method_name", "Home Delivery"}}})},
                     {"payment_methods", json::array({{{"id", 1}, {"method_name", "Cash"}},
                                                      {{"id", 2}, {"method_name", "Card"}},
                                                      {{"id", 3}, {"method_name", "Pay Online"}},
                                                      {{"id", 4}, {"method_name", "Pay At Counter"}}})},
                     {"method_settings", json::array()},
                     {"payment_assignments", json::array()},
                     {"user_options", {{"id", 1}, {"first_name", 1}, {"last_name", 0}, {"email", 0}, {"phone_no", 1}}}};
    // Every method takes orders on the main menu, paid in cash or by card.
    int row = 1;
    // The pass gives three setting rows with ids 1 to 3, all on menu 0, and six payment
    // assignments: payment methods 1 and 2 for each order method.
    for (int method : {1, 2, 3}) {
        settings["method_settings"].push_back(settingRow(row++, method, 0, 1, 1));
        for (int payment : {1, 2})
            settings["payment_assignments"].push_back(
                {{"order_method_id", method}, {"menu_id", 0}, {"payment_method_id", payment}});
    }
    return settings;
}

// The web endpoint's list replies carry their list as a JSON text.
json listReply(const json &list)
{
    // dump() turns the list into a string, so an empty list goes out as the text "[]" and the
    // receiver has to parse "data" a second time.
    return {{"message", "SUCCESS"}, {"data", list.dump()}};
}

// These endpoints have no success field: a message other than "SUCCESS" is what marks the refusal.
QHttpServerResponse webRefusal(const std::string &message)
{
    return reply({{"message", message}});
}

// An empty text, trailing letters as in "12a" and a number too large for an int all give no value,
// so a caller can tell bad input from a real 0. That matters because menu 0 is a valid menu.
std::optional<int> integerOf(const std::string &value)
{
    bool ok = false;
    const int number = QString::fromStdString(value).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Three outcomes are kept apart: on, off and neither. Words such as "true" give no value, and the
// routes refuse them instead of reading them as off.
std::optional<bool> yesNo(const std::string &value)
{
    if (value == "1")
        return true;
    if (value == "0")
        return false;
    return std::nullopt;
}

// The text must be a comma-separated list of known words without repeats. "shop,self" passes;
// "shop, self" fails because the blank belongs to the second part, and an empty text fails because
// it splits into one empty part.
bool knownDeliveryText(const std::string &options)
{
    const QStringList parts = QString::fromStdString(options).split(QLatin1Char(','));
    for (const QString &part : parts) {
        if (std::none_of(std::begin(kDeliveryModes), std::end(kDeliveryModes),
                         [&](const char *mode) { return part == QLatin1String(mode); }))
            return false;
    }
    // A repeated word makes the set smaller than the list: "shop,shop" has two parts but one
    // distinct word, so it is refused.
    return parts.size() == QSet<QString>(parts.begin(), parts.end()).size();
}

}   // namespace

// The record is made on first use and kept in the seed, and the reference leads to that kept copy.
// A record already there is taken as it is, with no missing keys filled in, so many reads below
// bring a default of their own.
json &BackendStub::onlineOrderSettings()
{
    json &kept = m_seed["online_order_settings"];
    if (!kept.is_object())
        kept = seededSettings();
    return kept;
}

// A row is identified by its order method and menu together. Without `create` a missing row gives
// null; with it the row is made and returned. The pointer holds until another row is added.
// Whether the method and menu exist is not checked here, so a caller that creates must do so
// first.
json *BackendStub::orderMethodSetting(int orderMethodId, int menuId, bool create)
{
    json &rows = onlineOrderSettings()["method_settings"];
    for (json &row : rows) {
        if (row.value("order_method_id", 0) == orderMethodId && row.value("menu_id", 0) == menuId)
            return &row;
    }
    if (!create)
        return nullptr;
    // The new id is one above the highest in use: rows 1, 2 and 3 give 4, and an empty list gives
    // 1.
    int next = 1;
    for (const json &row : rows)
        next = std::max(next, row.value("id", 0) + 1);
    // A row made on demand starts with the method and its e-mail switched off, unlike the seeded
    // rows, which have both on.
    rows.push_back(settingRow(next, orderMethodId, menuId, 0, 0));
    return &rows.back();
}

// The method is not const because reading the settings may create the record first.
bool BackendStub::knownOrderMethod(int orderMethodId)
{
    for (const json &method : onlineOrderSettings()["order_methods"])
        if (method.value("id", 0) == orderMethodId)
            return true;
    return false;
}

bool BackendStub::knownMenu(int menuId) const
{
    // Menu 0 is the main menu. It has no entry among the additional menus, so it is accepted
    // before the search.
    if (menuId == 0)
        return true;
    // The menus are read from the seed at each call, so one added or removed during the run counts
    // at once. Their ids are compared as text.
    for (const json &menu : m_seed.value("additional_menus", json::array()))
        if (text(menu.value("id", json())) == std::to_string(menuId))
            return true;
    return false;
}

void BackendStub::registerOnlineOrderSettingRoutes()
{
    // The record is built now, so it is in the seed before the first request arrives.
    onlineOrderSettings();
    const QString web = QStringLiteral("/api/TablorixWD/");
    // All the routes below are GETs, those that write included; their values come in the query.
    const auto get = QHttpServerRequest::Method::Get;

    // This list and the payment methods below are answered without a look at the request, so no
    // shop is asked for.
    route(web + QStringLiteral("GetOrderingMethods"), get,
          [this] { return reply(listReply(onlineOrderSettings()["order_methods"])); });
    route(web + QStringLiteral("GetPaymentMethods"), get,
          [this] { return reply(listReply(onlineOrderSettings()["payment_methods"])); });
    route(web + QStringLiteral("GetOrderMethodForShopAndMenu"), get, [this](const QHttpServerRequest &request) {
        const auto method = integerOf(queryValue(request, "order_method_id"));
        const auto menu = integerOf(queryValue(request, "menu_id"));
        // Bad input is answered with an empty list, the same as a method without a row on that
        // menu.
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")) || !method || !menu)
            return reply(listReply(json::array()));
        // Passing false keeps this a pure read: asking for a missing setting must not create one.
        const json *row = orderMethodSetting(*method, *menu, false);
        return reply(listReply(row ? json::array({*row}) : json::array()));
    });
    // One value of a method's setting on a menu; a row is made on first use.
    route(web + QStringLiteral("InsertDefaultEntryForShopOrderMethod"), get, [this](const QHttpServerRequest &request) {
        const auto method = integerOf(queryValue(request, "order_method_id"));
        const auto menu = integerOf(queryValue(request, "menu_id"));
        // The order of the tests matters: `method` and `menu` are known to hold values before they
        // are dereferenced further along. Passing this check is also what allows the rows below to
        // be created.
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")) || !method || !menu || !knownOrderMethod(*method)
            || !knownMenu(*menu))
            return webRefusal("Unknown shop, order method or menu");
        const std::string flag = queryValue(request, "flag");
        // The new value comes in "method_status" whatever the flag is, so for some flags it holds
        // a label or a note and not a status.
        const std::string value = queryValue(request, "method_status");
        // An empty result means that the value was stored. The value is checked before the row is
        // asked for, so a refused one does not leave a new row behind.
        const auto toggles = [&](const char *key) -> std::optional<QHttpServerResponse> {
            const std::optional<bool> on = yesNo(value);
            if (!on)
                return webRefusal("method_status must be 1 or 0");
            (*orderMethodSetting(*method, *menu, true))[key] = *on ? 1 : 0;
            return std::nullopt;
        };
        std::optional<QHttpServerResponse> refused;
        // The flag "order_method" sets the key "method_status"; the other three switches use their
        // own name as the key.
        if (flag == "order_method")
            refused = toggles("method_status");
        else if (flag == "preorder_status")
            refused = toggles("preorder_status");
        else if (flag == "email_notify")
            refused = toggles("email_notify");
        else if (flag == "email_notify_customer")
            refused = toggles("email_notify_customer");
        else if (flag == "custom_label")
            (*orderMethodSetting(*method, *menu, true))["custom_label_method"] = value;
        else if (flag == "custom_notes")
            (*orderMethodSetting(*method, *menu, true))["custom_notes"] = value;
        else if (flag == "order_method_charge") {
            // Label and amount share one value: in "Delivery****2.50" the cut is at 8 and the
            // amount starts at 12, past the four stars.
            const std::size_t cut = value.find("****");
            if (cut == std::string::npos)
                return webRefusal("the charge is label****amount");
            const std::string amount = value.substr(cut + 4);
            bool isNumber = false;
            QString::fromStdString(amount).toDouble(&isNumber);
            // An empty amount is not a number either, so "Delivery****" is refused. An empty label
            // is let through.
            if (!isNumber || amount.find("****") != std::string::npos)
                return webRefusal("the charge amount is not a number");
            // The row is asked for after the checks, so a bad charge changes nothing. The amount
            // is stored as the text sent, and "2.50" keeps its last zero.
            json &row = *orderMethodSetting(*method, *menu, true);
            row["order_method_charge_label"] = value.substr(0, cut);
            row["order_method_charge_amount"] = amount;
        } else
            return webRefusal("Unknown flag");
        // A response can be moved but not copied, hence the move out of the optional.
        if (refused)
            return std::move(*refused);
        return reply({{"message", "SUCCESS"}});
    });
    route(web + QStringLiteral("GetShopPaymentMethodFromOrderMethod"), get, [this](const QHttpServerRequest &request) {
        const auto method = integerOf(queryValue(request, "order_method_id"));
        const auto menu = integerOf(queryValue(request, "menu_id"));
        json list = json::array();
        // Failed checks leave the list empty, which reads the same as a method with no payment
        // assigned.
        if (isSeededShop(m_seed, queryValue(request, "shop_id")) && method && menu)
            for (const json &row : onlineOrderSettings()["payment_assignments"])
                if (row.value("order_method_id", 0) == *method && row.value("menu_id", 0) == *menu)
                    list.push_back({{"payment_method_id", row.value("payment_method_id", 0)}});
        return reply(listReply(list));
    });
    // Both routes share one handler and differ in `assign`, which each captures by value. Their
    // checks and their removal step are thus the same.
    for (const bool assign : {true, false}) {
        route(
            web
                + (assign ? QStringLiteral("AssignPaymentMethodToShop")
                          : QStringLiteral("DeAssignPaymentMethodToShop")),
            get, [this, assign](const QHttpServerRequest &request) {
                const auto method = integerOf(queryValue(request, "order_method_id"));
                const auto menu = integerOf(queryValue(request, "menu_id"));
                const auto payment = integerOf(queryValue(request, "payment_method_id"));
                json &settings = onlineOrderSettings();
                // The test for a value comes first, as the search dereferences `payment`.
                const bool knownPayment =
                    payment
                    && std::any_of(settings["payment_methods"].begin(), settings["payment_methods"].end(),
                                   [&](const json &m) { return m.value("id", 0) == *payment; });
                if (!isSeededShop(m_seed, queryValue(request, "shop_id")) || !method || !menu || !knownPayment
                    || !knownOrderMethod(*method) || !knownMenu(*menu))
                    return webRefusal("Unknown shop, order method, menu or payment method");
                json &rows = settings["payment_assignments"];
                const auto same = [&](const json &row) {
                    return row.value("order_method_id", 0) == *method && row.value("menu_id", 0) == *menu
                           && row.value("payment_method_id", 0) == *payment;
                };
                // The same assignment is removed in both cases and then added again when
                // assigning. Assigning twice therefore keeps one row, now at the end of the list,
                // and removing an assignment that is not there still succeeds.
                rows.erase(std::remove_if(rows.begin(), rows.end(), same), rows.end());
                if (assign)
                    rows.push_back({{"order_method_id", *method}, {"menu_id", *menu}, {"payment_method_id", *payment}});
                return reply({{"message", "SUCCESS"}});
            });
    }
    route(web + QStringLiteral("getUserOptionDetails"), get, [this](const QHttpServerRequest &request) {
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
            return reply(listReply(json::array()));
        // This is a copy, so the shop id added below goes into the reply and not into the kept
        // record.
        json options = onlineOrderSettings()["user_options"];
        options["shop_id"] = 1001;
        return reply(listReply(json::array({options})));
    });
    route(web + QStringLiteral("MakeUserDetailsOptional"), get, [this](const QHttpServerRequest &request) {
        const std::string key = queryValue(request, "id");
        const std::optional<bool> checked = yesNo(queryValue(request, "is_checked"));
        // The query names differ from the stored keys: "f_name" switches "first_name" and "l_name"
        // switches "last_name". Another id, "email" among them, gives null and is refused below.
        const char *field = key == "f_name"     ? "first_name"
                            : key == "l_name"   ? "last_name"
                            : key == "phone_no" ? "phone_no"
                                                : nullptr;
        // `field` has to be tested before it is used as a key, since it may be null.
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")) || !field || !checked)
            return webRefusal("Unknown shop or option");
        onlineOrderSettings()["user_options"][field] = *checked ? 1 : 0;
        return reply({{"message", "SUCCESS"}});
    });

    route(QStringLiteral("/api/DashboardMaster/GetStoreOrderOnlineStatus"), get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return reply({{"responseCode", "0"}, {"message", "Unknown shop"}, {"data", json::array()}});
              // The defaults cover a seeded record that lacks these keys: the store then counts as
              // offline, with "shop" as its delivery option.
              const json &s = onlineOrderSettings();
              return reply(
                  {{"responseCode", "1"},
                   {"message", "Success"},
                   {"data", json::array({{{"online_ordering", s.value("online_ordering", 0)},
                                          {"shop_delivery_option", s.value("shop_delivery_option", "shop")}}})}});
          });
    route(QStringLiteral("/api/DashboardMaster/UpdateStoreOrderOnlineStatus"), get,
          [this](const QHttpServerRequest &request) {
              // A status that is neither 1 nor 0 is refused, and the store's switch stays as it
              // was.
              const std::optional<bool> on = yesNo(queryValue(request, "status"));
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")) || !on)
                  return reply({{"responseCode", "0"}, {"success", false}, {"message", "Unknown shop or status"}});
              onlineOrderSettings()["online_ordering"] = *on ? 1 : 0;
              return reply({{"responseCode", "1"}, {"message", "Success"}});
          });
    route(QStringLiteral("/api/WidgetMaster/GetMissedOrderTiming"), get, [this](const QHttpServerRequest &request) {
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
            return reply({{"message", "Unknown shop"}, {"data", json::array()}});
        // The single value is wrapped in an object inside a list, so this reply has the same shape
        // as the empty list given to an unknown shop.
        return reply(
            {{"message", "Success"},
             {"data", json::array({{{"missed_order_min", onlineOrderSettings().value("missed_order_min", 3)}}})}});
    });
    route(QStringLiteral("/api/WidgetMaster/UpdateMissedOrderTiming"), get, [this](const QHttpServerRequest &request) {
        const auto minutes = integerOf(queryValue(request, "timing"));
        // The minutes may run from 1 to 999: 0, 1000 and text that is no number are answered
        // "Fail", and the kept value stays.
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")) || !minutes || *minutes < 1 || *minutes > 999)
            return reply({{"message", "Fail"}});
        onlineOrderSettings()["missed_order_min"] = *minutes;
        return reply({{"message", "Success"}});
    });
    route(QStringLiteral("/api/WidgetMaster/UpdateShopDeliveryOption"), get, [this](const QHttpServerRequest &request) {
        const std::string options = queryValue(request, "shop_delivery_option");
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")) || !knownDeliveryText(options))
            return reply({{"responseCode", "0"}, {"message", "Fail"}});
        // The text is stored as sent, so the order of the words is kept: "self,shop" is read back
        // as "self,shop".
        onlineOrderSettings()["shop_delivery_option"] = options;
        return reply({{"responseCode", "1"}, {"message", "Success"}});
    });

    // The comment, tip, login and daily e-mail switches: reads name the shop
    // shop_id, writes shopId.
    const QString comments = QStringLiteral("/api/OrderMethodComments/");
    // This builds a handler for one switch. The key is captured as a pointer, which works because
    // the callers pass string literals, and it also names the field in the reply. A missing switch
    // reads as 0.
    const auto readFlag = [this](const char *key) {
        return [this, key](const QHttpServerRequest &request) {
            if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                return reply({{"success", false}, {"message", "Unknown shop"}});
            return reply({{"success", true}, {"data", {{key, onlineOrderSettings().value(key, 0)}}}});
        };
    };
    // The stored key and the name in the query are given separately because they differ:
    // "automaticEndDay" in the query sets "automatic_endday" in the record.
    const auto writeFlag = [this](const char *key, const char *queryKey) {
        return [this, key, queryKey](const QHttpServerRequest &request) {
            const std::optional<bool> on = yesNo(queryValue(request, queryKey));
            if (!isSeededShop(m_seed, queryValue(request, "shopId")) || !on)
                return reply({{"success", false}, {"message", "Unknown shop or value"}});
            onlineOrderSettings()[key] = *on ? 1 : 0;
            return reply({{"success", true}, {"message", "Updated"}});
        };
    };
    route(comments + QStringLiteral("GetAutoSendEmail"), get, readFlag("automatic_endday"));
    route(comments + QStringLiteral("UpdateAutoSendEmail"), get, writeFlag("automatic_endday", "automaticEndDay"));
    route(comments + QStringLiteral("GetLoginRequired"), get, readFlag("otp_verified"));
    route(comments + QStringLiteral("UpdateLoginRequired"), get, writeFlag("otp_verified", "otpVerified"));
    route(comments + QStringLiteral("GetCommentsRequired"), get, [this](const QHttpServerRequest &request) {
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
            return reply({{"success", false}, {"message", "Unknown shop"}});
        // The entries are looked up by the text of the method's id. A method that was never set
        // has no entry and reads as 0, and so does an unknown method.
        const json &kept = onlineOrderSettings()["comments_required"];
        return reply({{"success", true},
                      {"data", {{"comments_required", kept.value(queryValue(request, "order_method_id"), 0)}}}});
    });
    route(comments + QStringLiteral("UpdateCommentsRequired"), get, [this](const QHttpServerRequest &request) {
        const auto method = integerOf(queryValue(request, "orderMethodId"));
        const std::optional<bool> on = yesNo(queryValue(request, "commentsRequired"));
        // The method has to be a known one, so the object does not gather entries for methods that
        // do not exist.
        if (!isSeededShop(m_seed, queryValue(request, "shopId")) || !method || !knownOrderMethod(*method) || !on)
            return reply({{"success", false}, {"message", "Unknown shop, order method or value"}});
        // The key is made from the parsed number, not from the text sent: "02" is stored under
        // "2", where a read for method 2 finds it.
        onlineOrderSettings()["comments_required"][std::to_string(*method)] = *on ? 1 : 0;
        return reply({{"success", true}, {"message", "Updated"}});
    });
    route(comments + QStringLiteral("GetTip"), get, [this](const QHttpServerRequest &request) {
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
            return reply({{"success", false}, {"message", "Unknown shop"}});
        // Both values come from one record and are read together; each falls back to 0 if the
        // record lacks it.
        const json &s = onlineOrderSettings();
        return reply({{"success", true}, {"data", {{"tip", s.value("tip", 0)}, {"tip_type", s.value("tip_type", 0)}}}});
    });
    route(comments + QStringLiteral("UpdateTip"), get, [this](const QHttpServerRequest &request) {
        const std::optional<bool> on = yesNo(queryValue(request, "tipVerified"));
        const auto type = integerOf(queryValue(request, "tipType"));
        // Switch and type are both checked before either is written, so a refused call cannot
        // leave half a change. The type may be 0, 1 or 2.
        if (!isSeededShop(m_seed, queryValue(request, "shopId")) || !on || !type || *type < 0 || *type > 2)
            return reply({{"success", false}, {"message", "Unknown shop or tip"}});
        json &s = onlineOrderSettings();
        s["tip"] = *on ? 1 : 0;
        // The type is stored even when the tip is switched off, so it must be sent with each
        // update.
        s["tip_type"] = *type;
        return reply({{"success", true}, {"message", "Updated"}});
    });
}
