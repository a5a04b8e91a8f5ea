// A dozen settled orders of the demo shop on the last day of its made-up
// history (the day before it trades here), so the past board has something to
// show on a first run; the reports count them on that day, and the days the
// program trades on hold only what it sends.
#include "backend_stub.h"
#include "route_helpers.h"

#include <QDateTime>
#include <QTime>

namespace {

using json = nlohmann::ordered_json;

// Builds one cart line in the full shape of an order item, with the unused fields present but
// blank. The line total is price times quantity, so 2 at 9.5 gives 19.0 in both subtotal fields,
// and the quantity is likewise written twice. The order's subtotal is later summed from
// itemCartSubTotal, so that field must stay a number.
json seedItem(const std::string &name, int quantity, double price, const std::string &size = {},
              const std::string &notes = {}, const std::string &preferences = {})
{
    return {{"order_itemCategory", ""},
            {"item_category_id", 0},
            {"order_item_price_weight", 0.0},
            {"item_shop_id", "1001"},
            {"order_item_price", price},
            {"order_item_cust_price", 0.0},
            {"subTotal", price * quantity},
            {"itemCartSubTotal", price * quantity},
            {"unit", ""},
            {"weight", ""},
            {"order_item_qty", quantity},
            {"order_itemid", 0},
            {"order_itemname", name},
            {"order_size", size},
            {"item_notes", notes},
            {"item_status", 0},
            {"quantity", quantity},
            {"cancel_quantity", 0},
            {"order_item_subtype_id", ""},
            {"custom_ids", json::array()},
            {"custom_desc", json::array()},
            {"customization_details", ""},
            {"preference_names", preferences},
            {"shop_id", "1001"},
            {"item_tax", json::array()}};
}

// Builds a deal with two fixed parts, a small Margherita and a Lemonade. The money sits on the
// deal, price times quantity in subTotal, while the parts carry zero prices so the deal is not
// charged again through them.
json seedDeal(const std::string &name, int quantity, double price)
{
    json item = {{"deal_id", 1},
                 {"group_no", 1},
                 {"itemCartSubTotal", 0.0},
                 {"itemString", ""},
                 {"item_notes", ""},
                 {"order_itemCategory", 0},
                 {"ordere_item_cust_price", 0.0},
                 {"order_itm_price", 0.0},
                 {"order_item_qty", 1},
                 {"order_item_subtype_id", ""},
                 {"order_itemid", 0},
                 {"order_itemname", "Margherita"},
                 {"order_size", "Small"},
                 {"preference_names", "Crust: Thin"},
                 {"subTotal", 0.0},
                 {"totalDealIngredientPrice", 0.0},
                 {"custom_ids", json::array()},
                 {"custom_desc", json::array()},
                 {"baseprice", 0.0}};
    // Copied from the first part so both have the same set of keys; just the name, size and
    // preferences differ.
    json drink = item;
    drink["order_itemname"] = "Lemonade";
    drink["order_size"] = "";
    drink["preference_names"] = "";
    return {{"applyDiscount", 0},
            {"deal_item_string", ""},
            {"deal_taxes", json::array()},
            {"min_deal_qty", 1},
            {"order_deal_discount_amount", ""},
            {"order_deal_discount_percent", ""},
            {"order_deal_price", price},
            {"order_deal_qty", quantity},
            {"order_dealdesc", ""},
            {"order_dealid", 1},
            {"order_dealname", name},
            {"order_total_deal_price", "0"},
            {"total_tax_price", "0.00"},
            {"with_customize_price", 0.0},
            {"subTotal", price * quantity},
            {"items", json::array({item, drink})},
            {"kot_no", ""},
            {"cancel_quantity", 0}};
}

// One row of the demo table below: the facts that vary by hand, while quantities, deals, discount
// and time are worked out from the row's position. The pointers aim at string literals, so nothing
// is owned or freed.
struct SeedOrder {
    const char *method;
    int methodId;
    // Goes into table_no as written, so "2,3" stands for an order on two tables; empty for orders
    // that are not dine-in.
    const char *table;
    const char *customer;
    const char *mobile;
    // Left empty, with paymentId 0, this marks an order paid in parts, for which the split is
    // built below.
    const char *payment;
    int paymentId;
    // Uses the same words as the order routes, "Settled" or "Refunded", because they compare this
    // text.
    const char *status;
};

}   // namespace

// Fills the order table with DEMO-001 to DEMO-012. It has to run after registerOrderRoutes(),
// which resets the table to empty, and after the seed is loaded, since the cashier's name is read
// from it. Running it again writes the same keys anew, so a demo order voided meanwhile would be
// back to its first status.
void BackendStub::seedPastOrders()
{
    static const SeedOrder kOrders[] = {
        {"Take Away", 1, "", "Maya Brook", "5550101", "Cash", 1, "Settled"},
        {"Dine In", 2, "5", "", "", "Card", 2, "Settled"},
        {"Home Delivery", 5, "", "Ravi Lal", "5550102", "Cash", 1, "Settled"},
        {"Dine In", 2, "2,3", "Ola Finn", "", "", 0, "Settled"},
        {"Take Away", 1, "", "Noor Adel", "5550103", "Card", 2, "Refunded"},
        {"Dine In", 2, "7", "Ben Ross", "5550104", "Cash", 1, "Settled"},
        {"Take Away", 1, "", "", "", "Cash", 1, "Settled"},
        {"Home Delivery", 5, "", "Ada Moss", "5550105", "Card", 2, "Settled"},
        {"Dine In", 2, "1", "Tom Ide", "", "Cash", 1, "Settled"},
        {"Take Away", 1, "", "Lea Vogt", "5550106", "Card", 2, "Settled"},
        {"Dine In", 2, "4", "Sam Ortiz", "5550107", "Cash", 1, "Settled"},
        {"Take Away", 1, "", "Ida Park", "5550108", "Card", 2, "Settled"},
    };
    json &orders = m_orderState["orders"];
    // Nine in the morning of the day before the first trading day; the order times are counted
    // from here.
    const QDateTime start = QDateTime(firstTradingDay().addDays(-1), QTime(9, 0));
    // Taken by the shop's cashier.
    std::string cashier;
    // The first user of type 1 with a non-empty name is taken. Without one the name stays empty
    // and the orders are seeded all the same.
    for (const json &user : m_seed.value("login", json::object()).value("users", json::array()))
        if (user.is_object() && user.value("user_type", json()) == 1 && cashier.empty())
            cashier = stubroutes::text(user.value("user_name", json()));
    int number = 0;
    for (const SeedOrder &seed : kOrders) {
        // Counts from 1 and drives the variations below, so adding or moving a row shifts which
        // order gets the deal, the notes, the discount and the split by guest.
        ++number;
        char id[16];
        // Padded to three digits, which keeps the keys equally long; snprintf cuts at the buffer
        // size rather than overrunning it.
        std::snprintf(id, sizeof id, "DEMO-%03d", number);
        // The pizza quantity runs 2, 3, 1 and round again: order 1 has 1 + 1 % 3 = 2. The "No ice"
        // note falls on orders 4, 8 and 12, the preferences on 5 and 10.
        json items = json::array({seedItem("Margherita", 1 + number % 3, 9.5, "Small"),
                                  seedItem("Lemonade", 1, 3.0, {}, number % 4 == 0 ? "No ice" : "",
                                           number % 5 == 0 ? "Sugar: Less, Ice" : "")});
        json deals = json::array();
        // Orders 3, 6, 9 and 12 carry a deal.
        if (number % 3 == 0)
            deals.push_back(seedDeal("Lunch Box", 1, 12.0));
        // Summed from the built lines, so the order's amounts agree with its items. Order 1 comes
        // to 19.0 + 3.0 = 22.0, order 3 to 9.5 + 3.0 + 12.0 = 24.5.
        double subtotal = 0;
        for (const json &item : items)
            subtotal += item["itemCartSubTotal"].get<double>();
        for (const json &deal : deals)
            subtotal += deal["subTotal"].get<double>();
        const double discount = number == 6 ? 2.0 : 0.0;
        const double delivery = seed.methodId == 5 ? 3.5 : 0.0;
        // Order 3 is a delivery: 24.5 + 3.5 = 28.0. Order 6 has the discount: 24.5 - 2.0 = 22.5.
        const double total = subtotal - discount + delivery;
        json split = json::array();
        // Only order 4 has no payment method. Its total of 22.0 is split into 12.0 cash and 10.0
        // by card; the total must stay above 10 or the cash part would not be positive.
        if (seed.payment[0] == '\0')
            split = json::array({{{"amount", total - 10.0}, {"payment_details", {{"id", 1}, {"method", "Cash"}}}},
                                 {{"amount", 10.0}, {"payment_details", {{"id", 2}, {"method", "Card"}}}}});
        json persons = json::array();
        // Order 9 is shared by two guests, one of them unnamed: 24.5 gives 12.25 each, which adds
        // up to the total again.
        if (number == 9)
            persons = json::array({{{"guest", "Tom"}, {"amount", total / 2}}, {{"guest", ""}, {"amount", total / 2}}});
        // Orders are 25 minutes apart: the first at 09:25, the twelfth 300 minutes after the
        // start, at 14:00. A much longer table would run past midnight and spill into the first
        // trading day.
        const QDateTime at = start.addSecs(qint64(number) * 25 * 60);
        const std::string placedAt = at.toString(QStringLiteral("dd MMM yyyy hh:mm AP")).toStdString();
        // The order as the counter would have sent it. subtotal_amount and total_amount leave out
        // discount and delivery; paid_amount and final_total_amount include both.
        const json object = {{"currency", "$"},
                             {"decimal_point", "2"},
                             {"delivery_method", seed.method},
                             {"delivery_method_id", seed.methodId},
                             {"payment_method_id", seed.paymentId},
                             {"custom_menu_id", "0"},
                             {"device_id", "demo"},
                             {"driver_id", ""},
                             {"device_token", ""},
                             {"device_type", "0"},
                             {"deals", deals},
                             {"payment_charges", 0.0},
                             {"online_discounted_amount", 0.0},
                             {"promo_code", ""},
                             {"couponcode", ""},
                             {"extra_charge_label", nullptr},
                             {"payment_method", seed.payment},
                             {"split_payment_details", split},
                             {"delivery_charges", delivery},
                             {"shop_id", "1001"},
                             {"food_shop_address_id", ""},
                             {"discounted_amount", discount},
                             {"table_no", seed.table},
                             {"seat_no", 0},
                             {"trans_status", "1"},
                             {"delivery_datetime", placedAt},
                             {"order_menu_type", "POS"},
                             {"order_status_time", "now"},
                             {"order_person_name", "Demo Guest"},
                             {"card_authorization_code", ""},
                             {"paid_amount", total},
                             {"subtotal_amount", subtotal},
                             {"total_amount", subtotal},
                             {"final_total_amount", total},
                             {"items", items},
                             {"taxes", json::array()},
                             {"splitByPersomAmt", persons},
                             {"user_name", seed.customer},
                             {"user_id", ""},
                             {"user_mobile", seed.mobile},
                             {"user_country_code", ""},
                             {"user_email", ""},
                             {"user_type", "G"},
                             {"user_address", ""},
                             {"whatsapp_number", ""},
                             {"whatsapp_country_code", ""},
                             {"car_number", ""},
                             {"order_id", 9000 + number},
                             {"captain_name", number % 2 ? "Demo Guest" : "Lina"},
                             {"no_of_person", "2"},
                             {"floor_name", ""},
                             {"section_name", ""},
                             {"child_name", ""},
                             {"service_charge", 0.0},
                             {"online_order_id", ""},
                             {"pos_order_id", id},
                             {"order_notes", number == 2 ? "Birthday table" : ""},
                             {"driver_name", ""},
                             {"offer_id", 0},
                             {"offer_user_id", 0}};
        // Stored as text like an uploaded order, because the void and refund path parses it and
        // the past-order list passes it on. The order_id, "9001" to "9012", repeats the number
        // inside the object, so the desk can refund or void a demo order by it. The status is
        // compared through std::string, since comparing two char pointers would compare addresses;
        // a refunded row also gets a reason.
        orders[id] = {{"object", object.dump()},
                      {"order_id", std::to_string(9000 + number)},
                      {"date", at.toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
                      {"ms", at.toMSecsSinceEpoch()},
                      {"status", seed.status},
                      {"reason", seed.status == std::string("Refunded") ? "Customer complaint" : ""},
                      {"pos_user_name", cashier}};
    }
}
