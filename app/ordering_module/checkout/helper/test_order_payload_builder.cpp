/*
 * Builds the JSON of a complete one-item order from a menu item and a delivery time. The item's
 * price and taxes are worked out first, then written into the order line and the order's totals,
 * so both levels carry the same figures. Most other fields are fixed values for a guest,
 * take-away, card-paid order. Nothing is sent or stored here; the caller gets the finished object.
 */
#include "ordering_module/checkout/helper/test_order_payload_builder.h"

#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_models.h"
#include "core/utils/app_utils.h"

#include <QLocale>

namespace TestOrderPayloadBuilder {

namespace {

// Goes into both the payment charges field and the total, so the two agree when it is changed.
constexpr double kPaymentCharges = 20;
constexpr double kDeliveryCharges = 0;

// Money amounts of the order are written as texts with two decimals, whereas the line's prices
// stay JSON numbers.
std::string fixed2(double value)
{
    return AppUtils::formatPrice(value, 2).toStdString();
}

}   // namespace

jsonutil::Json buildFromMenuItem(const menu::MenuItemModel &item, const QDateTime &now)
{
    using jsonutil::Json;
    const double price = item.getEffectivePrice();
    bool numeric = false;
    // A shop id that is unset or not a whole number becomes 0, so the order is still built.
    const qint64 parsedShop = AppPref::getShopId().value_or(QString()).toLongLong(&numeric);
    const qint64 shop = numeric ? parsedShop : 0;

    Json itemTaxes = Json::array();
    Json orderTaxes = Json::array();
    // Sums only the taxes that come on top of the price. At a price of 100, a 5% tax of type "0"
    // adds 5, while a 5% tax of type "1" is listed with its 5 but adds nothing.
    double addedTaxes = 0;
    for (const menu::MenuItemTaxModel &tax : item.itemTaxList.value_or(QList<menu::MenuItemTaxModel>{})) {
        const double rate = tax.taxpercentage.value_or(0);
        const double amount = price * rate / 100;
        // A tax without a type counts as type "0" and is therefore added to the total.
        const std::string type = tax.taxType.value_or(QStringLiteral("0")).toStdString();
        const std::string name = tax.taxname.value_or(QString()).toStdString();
        // Included taxes are already part of the price.
        if (type == "0")
            addedTaxes += amount;
        Json itemTax = Json::object();
        itemTax["taxType"] = type;
        itemTax["taxname"] = name;
        itemTax["taxamount"] = amount;
        itemTax["tax_percentage"] = rate;
        itemTaxes.push_back(itemTax);
        // The same tax is written a second time for the order level, where the name and amount
        // keys are spelled differently: "tax_name" and "tax_amount" against "taxname" and
        // "taxamount". A change to one object usually needs its twin changed too.
        Json orderTax = Json::object();
        orderTax["tax_name"] = name;
        orderTax["tax_percentage"] = rate;
        orderTax["taxType"] = type;
        orderTax["tax_amount"] = amount;
        orderTaxes.push_back(orderTax);
    }

    const std::string name = item.itemName.value_or(QString()).toStdString();
    Json line = Json::object();
    // With a quantity of 1 and no options, the line's three price fields are all the plain item
    // price, before added taxes.
    line["itemCartSubTotal"] = price;
    line["order_item_price"] = price;
    line["subTotal"] = price;
    line["order_itemCategory"] = item.itemCategoryId.value_or(0);
    line["order_item_cust_price"] = 0;
    line["order_item_qty"] = 1;
    line["item_notes"] = "";
    line["order_itemid"] = item.itemId.value_or(0);
    line["order_itemname"] = name;
    line["preference_names"] = "";
    line["order_item_subtype_id"] = "";
    line["itemsPrefOptionList"] = Json::array();
    // An item named Tea gives "__Tea_no".
    line["itemString"] = "__" + name + "_no";
    line["item_shop_id"] = shop;
    line["minQty"] = 1;
    line["FooditemprefrencewidgetList"] = Json::array();
    line["custom_ids"] = Json::array();
    line["custom_desc"] = Json::array();
    line["size_id"] = item.sizeId.value_or(QString()).toStdString();
    line["order_size"] = "";
    line["combineList"] = "[]";
    line["item_tax"] = itemTaxes;

    Json order = Json::object();
    order["extra_charge_label"] = "TA CHARGE";
    order["couponcode"] = "";
    order["currency"] = "Rs.";
    order["delivery_charges"] = AppUtils::formatPrice(kDeliveryCharges, 0).toStdString();
    order["decimal_point"] = "0";
    order["delivery_method"] = "Take Away";
    order["delivery_method_id"] = 1;
    order["payment_method_id"] = 222;
    order["custom_menu_id"] = 0;
    order["device_id"] = "0";
    order["device_token"] = "0";
    order["device_type"] = "3";
    order["deals"] = Json::array();
    order["notes"] = "";
    order["payment_charges"] = AppUtils::formatPrice(kPaymentCharges, 0).toStdString();
    order["payment_method"] = "Card";
    order["shop_id"] = shop;
    // Written as an explicit JSON null, so the key is present in the order.
    order["food_shop_address_id"] = nullptr;
    order["subtotal_amount"] = fixed2(price);
    order["discounted_amount"] = "0.00";
    order["table_no"] = nullptr;
    // Json::array makes sure the single line is wrapped in a list instead of standing as the
    // object itself.
    order["items"] = Json::array({line});
    order["taxes"] = orderTaxes;
    // A price of 100 with 5 of added tax and the charges of 20 and 0 makes 125. Included taxes are
    // left out, as they would otherwise be paid twice.
    order["total_amount"] = fixed2(price + addedTaxes + kPaymentCharges + kDeliveryCharges);
    order["trans_status"] = "0";
    order["user_address"] = "";
    // The fixed English locale keeps month names and AM/PM the same whatever language the terminal
    // uses; 14:07 on 5 March 2024 is written "05 Mar 2024 02:07 PM".
    order["delivery_datetime"] =
        QLocale(QLocale::English).toString(now, QStringLiteral("dd MMM yyyy hh:mm AP")).toStdString();
    order["order_menu_type"] = "normal";
    order["order_status_time"] = "Now";
    order["user_country_code"] = "+91";
    order["user_name"] = "Demo";
    order["user_last_name"] = "User";
    order["user_type"] = "G";
    order["user_mobile"] = "8080808080";
    order["user_email"] = kDemoCustomerEmail;
    order["user_id"] = nullptr;
    return order;
}

}   // namespace TestOrderPayloadBuilder
