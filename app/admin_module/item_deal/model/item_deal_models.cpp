#include "admin_module/item_deal/model/item_deal_models.h"

#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

namespace itemdeal {

namespace {

using textform::MapFormError;

[[noreturn]] void wrongKind(const char *key, const char *kind)
{
    throw MapFormError("\"" + std::string(key) + "\" is not " + kind);
}

// Null gives nullopt, but nothing is converted: 12.0 is a float to the JSON library and "12" a
// text, so both throw.
std::optional<int> optionalInt(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number_integer())
        wrongKind(key, "an integer");
    return textform::intOf(value);
}

std::optional<QString> optionalText(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrongKind(key, "a text");
    return QString::fromStdString(value.get<std::string>());
}

// Checked for its kind though the record does not keep it.
void checkInt(const Json &map, const char *key)
{
    (void)optionalInt(map, key);
}

void checkText(const Json &map, const char *key)
{
    (void)optionalText(map, key);
}

}   // namespace

// Asks whether the preferences are open first, so a call before that gives an empty id instead of
// reading them.
QString storedShopId()
{
    return AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString();
}

double toDouble(const Json &value)
{
    if (value.is_null())
        return 0;
    if (value.is_number())
        return value.get<double>();
    // A value that is neither null, number nor text is read through its JSON form, so true reaches
    // the decimal reader as "true".
    const QString text =
        value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
    return textform::decimalOfText(text).value_or(0);
}

ItemDealModel ItemDealModel::fromJson(const Json &json)
{
    const auto field = [&json](const char *key) { return textform::textOr(textform::at(json, key)); };
    return {field("deal_id"), field("deal_name"), field("deal_price"), field("status"), field("deal_image")};
}

DealInfo DealInfo::fromJson(const Json &json)
{
    DealInfo info;
    info.dealId = optionalInt(json, "DealId");
    info.dealName = optionalText(json, "DealName");
    info.dealDesc = optionalText(json, "DealDesc");
    info.dealImage = optionalText(json, "DealImage");
    info.dealPrice = toDouble(textform::at(json, "DealPrice"));
    info.dealMrp = toDouble(textform::at(json, "DealMRP"));
    info.dealStatus = optionalInt(json, "DealStatus");
    info.orderMethod = optionalText(json, "OrderMethod");
    // A wrong kind under one of these keys still rejects the detail. ContainFoodItem sent as true
    // would throw, because the JSON library does not count a boolean as an integer.
    for (const char *key : {"DealMinOrder", "DealTypeId", "ShopId", "ContainFoodItem", "applyDiscount"})
        checkInt(json, key);
    for (const char *key : {"ItemDeals_name", "ItemDeals_desc", "PaymentMethod"})
        checkText(json, key);
    return info;
}

GroupSizeList GroupSizeList::fromJson(const Json &json)
{
    return {optionalInt(json, "SizeId"), optionalInt(json, "ItemSizeId")};
}

GroupItemList GroupItemList::fromJson(const Json &json)
{
    return {optionalInt(json, "ItemId"), textform::list<GroupSizeList>(json, "SizeList", GroupSizeList::fromJson)};
}

GroupCategoryList GroupCategoryList::fromJson(const Json &json)
{
    return {optionalInt(json, "CategoryId"), optionalInt(json, "DealCategoryId"),
            textform::list<GroupItemList>(json, "ItemList", GroupItemList::fromJson)};
}

ItemGroupList ItemGroupList::fromJson(const Json &json)
{
    ItemGroupList group{optionalInt(json, "GroupNo"), optionalText(json, "old_catlist"),
                        textform::list<GroupCategoryList>(json, "CategoryList", GroupCategoryList::fromJson)};
    checkInt(json, "totalItems");
    checkText(json, "offerName");
    return group;
}

TaxList TaxList::fromJson(const Json &json)
{
    TaxList tax{optionalInt(json, "taxId"), optionalText(json, "taxName"), toDouble(textform::at(json, "taxAmount"))};
    checkInt(json, "taxPKId");
    return tax;
}

DealDetailsModel DealDetailsModel::fromJson(const Json &json)
{
    DealDetailsModel detail;
    // Without a DealInfo object the field stays unset and the groups and taxes are still read, so
    // callers must check it before use.
    if (const Json *info = textform::nestedMap(json, "DealInfo"))
        detail.dealInfo = DealInfo::fromJson(*info);
    detail.itemGroupList = textform::list<ItemGroupList>(json, "ItemGroupList", ItemGroupList::fromJson);
    detail.taxList = textform::list<TaxList>(json, "TaxList", TaxList::fromJson);
    return detail;
}

}   // namespace itemdeal
