/*
 * Reads one page of a partner's restaurants from the reply's "data" object, building each kept row
 * with PartnerRestaurant::fromJson. Odd numbers fall back to 0, while a "data" of the wrong type
 * throws.
 */
#include "authentication/data/partner_restaurant.h"

#include "authentication/data/partner_login_result.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

qint64 wholeNumberOf(const Json &value)
{
    bool ok = false;
    // Text that is not entirely a whole number, such as "12.5" or "12a", gives 0, the same as a
    // real 0.
    const qint64 number = textform::textOr(value).trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

}   // namespace

PartnerRestaurant PartnerRestaurant::fromJson(const Json &row)
{
    PartnerRestaurant restaurant;
    restaurant.shopId = wholeNumberOf(textform::at(row, "shop_id"));
    restaurant.name = partnerjson::trimmedText(row, "shop_name");
    restaurant.address = partnerjson::trimmedText(row, "address");
    restaurant.isMenuUploaded = partnerjson::isCodeOne(textform::at(row, "menu_status"));
    restaurant.adminPassword = partnerjson::trimmedText(row, "admin_password");
    return restaurant;
}

PartnerRestaurantPage PartnerRestaurantPage::fromJson(const Json &reply)
{
    PartnerRestaurantPage page;
    const Json &data = textform::at(reply, "data");
    // Null "data" means an empty page, not an error.
    if (data.is_null())
        return page;
    if (!data.is_object())
        throw textform::MapFormError("\"data\" is not an object");
    const Json &items = textform::at(data, "items");
    if (items.is_array()) {
        // A row whose "shop_id" is present but null is kept, with shopId 0. The total is read
        // separately and can exceed the number of rows kept.
        for (const Json &row : items)
            if (row.is_object() && row.contains("shop_id"))
                page.items.append(PartnerRestaurant::fromJson(row));
    }
    page.totalRecords = wholeNumberOf(textform::at(data, "totalRecords"));
    return page;
}
