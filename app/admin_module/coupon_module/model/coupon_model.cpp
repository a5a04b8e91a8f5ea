/*
 * Builds a coupon from the back end's JSON and copies it field by field to and from the
 * shop::CouponModel record. fromJson works down from the coupon through its categories to their
 * items and fills in a default where some values are absent. toStored and fromStored mirror each
 * other, so a field added to one has to be added to the other and to fromJson, or it is lost on
 * the way.
 */
#include "admin_module/coupon_module/model/coupon_model.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

namespace coupon {

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 kDefaultLifeSeconds = 63072000;

// Any JSON value taken as its text form; absent or null gives `fallback`.
QString anyText(const Json &json, const char *key, const QString &fallback)
{
    // A discount sent as the number 5 and one sent as the text "5" both end up as text, so the
    // reply may use either form.
    return textform::textOf(textform::at(json, key)).value_or(fallback);
}

ItemList itemFromJson(const Json &json)
{
    return {textform::strictIntegerAt(json, "item_id"), textform::strictTextAt(json, "item_name")};
}

CategoryList categoryFromJson(const Json &json)
{
    CategoryList category;
    category.categoryId = textform::strictIntegerAt(json, "category_id");
    category.categoryName = textform::strictTextAt(json, "category_name");
    category.itemList = textform::list<ItemList>(json, "item_list", itemFromJson);
    return category;
}

} // namespace

CouponModel CouponModel::fromJson(const Json &json, const QDateTime &now)
{
    if (!json.is_object())
        throw textform::MapFormError("a coupon is not a JSON object");
    // Fields not assigned below keep the defaults of the model, which matters for availability and
    // categoryList, as both are skipped when null.
    CouponModel c;
    c.id = textform::strictIntegerAt(json, "id");
    c.shopId = anyText(json, "shop_id", QString());
    c.type = textform::strictTextAt(json, "type");
    c.description = textform::strictTextAt(json, "description");
    c.applyOn = textform::strictIntegerAt(json, "applyon");
    c.couponCode = textform::strictTextAt(json, "couponcode");
    // An absent, null or unreadable date becomes an empty or failing text here, and the invalid
    // result is replaced by `now` plus 63072000 seconds, which is 730 days of 86400 seconds. Such
    // a coupon therefore gets a fresh expiry each time it is read.
    const QDateTime expires = QDateTime::fromString(anyText(json, "expires", QString()), Qt::ISODateWithMs);
    c.expires = expires.isValid() ? expires : now.addSecs(kDefaultLifeSeconds);
    c.discountIn = textform::strictIntegerAt(json, "discount_in");
    c.discount = anyText(json, "discount", QStringLiteral("0"));
    if (const Json &count = textform::at(json, "availability"); !count.is_null())
        c.availability = textform::strictInteger(count, "availability");
    c.status = textform::strictIntegerAt(json, "status");
    c.minOrderAmount = anyText(json, "min_order_amount", QStringLiteral("0"));
    c.autoApply = textform::strictIntegerAt(json, "auto_apply");
    const Json &specific = textform::at(json, "specific_to");
    // Without a value the coupon counts as 3, one of the two values that getAllCoupons offers at
    // the counter.
    c.specificTo = specific.is_null() ? 3 : textform::strictInteger(specific, "specific_to");
    c.isOnline = textform::strictIntegerAt(json, "is_online");
    c.orderMethod = anyText(json, "order_method", QString());
    // Null or absent leaves the optional unset, so having no category list stays distinct from
    // having an empty one.
    if (!textform::at(json, "category_list").is_null())
        c.categoryList = textform::list<CategoryList>(json, "category_list", categoryFromJson);
    return c;
}

shop::CouponModel CouponModel::toStored() const
{
    shop::CouponModel s;
    s.id = id;
    s.shopId = shopId;
    s.type = type;
    s.description = description;
    s.applyOn = applyOn;
    s.couponCode = couponCode;
    s.expires = expires;
    s.discountIn = discountIn;
    s.discount = discount;
    s.availability = availability;
    s.status = status;
    s.minOrderAmount = minOrderAmount;
    s.autoApply = autoApply;
    s.specificTo = specificTo;
    s.isOnline = isOnline;
    s.orderMethod = orderMethod;
    // An unset list stays unset in the record; writing an empty list instead would lose that
    // difference when the record is read back.
    if (categoryList) {
        QList<shop::CategoryList> categories;
        for (const CategoryList &category : *categoryList) {
            shop::CategoryList stored;
            stored.categoryId = category.categoryId;
            stored.categoryName = category.categoryName;
            for (const ItemList &item : category.itemList) {
                shop::ItemList storedItem;
                storedItem.itemId = item.itemId;
                storedItem.itemName = item.itemName;
                stored.itemList.append(storedItem);
            }
            categories.append(stored);
        }
        s.categoryList = categories;
    }
    return s;
}

CouponModel CouponModel::fromStored(const shop::CouponModel &s)
{
    CouponModel c;
    c.id = s.id;
    c.shopId = s.shopId;
    c.type = s.type;
    c.description = s.description;
    c.applyOn = s.applyOn;
    c.couponCode = s.couponCode;
    c.expires = s.expires;
    c.discountIn = s.discountIn;
    c.discount = s.discount;
    c.availability = s.availability;
    c.status = s.status;
    c.minOrderAmount = s.minOrderAmount;
    c.autoApply = s.autoApply;
    c.specificTo = s.specificTo;
    c.isOnline = s.isOnline;
    // An unset order method comes back as an empty text, so a record that goes through fromStored
    // and toStored ends with a set but empty value.
    c.orderMethod = s.orderMethod.value_or(QString());
    if (s.categoryList) {
        QList<CategoryList> categories;
        for (const shop::CategoryList &stored : *s.categoryList) {
            CategoryList category{stored.categoryId, stored.categoryName, {}};
            for (const shop::ItemList &item : stored.itemList)
                category.itemList.append({item.itemId, item.itemName});
            categories.append(category);
        }
        c.categoryList = categories;
    }
    return c;
}

} // namespace coupon
