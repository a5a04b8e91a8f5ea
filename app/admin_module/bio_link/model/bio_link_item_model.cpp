/*
 * Converts menu items and feedback rows between JSON and plain structs. Item rows come in two
 * shapes with different key names, so each has its own reader, and both accept a second spelling
 * of every key they look up. toJson() writes the capitalised keys that fromSelectItemJson() tries
 * first. Missing values get defaults, while a value of the wrong kind in a checked field throws
 * and no struct is returned.
 */
#include "admin_module/bio_link/model/bio_link_item_model.h"

#include "admin_module/bio_link/model/bio_link_json.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <stdexcept>

namespace biolink {

namespace {

using Json = nlohmann::ordered_json;

// The value under the first key that holds one, or null.
const Json &firstOf(const Json &json, const char *key, const char *otherKey)
{
    // A key that is present but null counts as missing: with "ShopId" null and "shopId" "7", the
    // result is "7". The result is a reference, so use it while the row is alive.
    const Json &value = textform::at(json, key);
    return value.is_null() ? textform::at(json, otherKey) : value;
}

int integerOf(const Json &value, const char *key)
{
    // Null becomes 0, but a text such as "5" still throws.
    return wire::optionalInteger(value, key).value_or(0);
}

}   // namespace

BioLinkItemModel BioLinkItemModel::fromSelectItemJson(const Json &json)
{
    BioLinkItemModel item;
    const Json &shop = firstOf(json, "ShopId", "shopId");
    // Null is handled before anyText(), which would turn it into an empty text instead of "0".
    item.shopId = shop.is_null() ? QStringLiteral("0") : wire::anyText(shop);
    item.itemId = integerOf(firstOf(json, "ItemId", "itemId"), "ItemId");
    item.categoryId = integerOf(firstOf(json, "CategoryId", "categoryId"), "CategoryId");
    item.itemName = wire::optionalText(firstOf(json, "ItemName", "itemName"), "ItemName");
    item.position = integerOf(firstOf(json, "Position", "position"), "Position");
    // A row of a saved list is by definition a chosen item; the other reader leaves this false.
    item.isSelected = true;
    return item;
}

BioLinkItemModel BioLinkItemModel::fromJson(const Json &json, const QString &shopId)
{
    BioLinkItemModel item;
    // In this shape "id" is the category's id, and the item has its own "itemId".
    item.categoryId = integerOf(firstOf(json, "id", "Id"), "id");
    item.itemId = integerOf(firstOf(json, "itemId", "ItemId"), "itemId");
    item.categoryName = wire::anyText(firstOf(json, "categoryName", "CategoryName"));
    item.itemName = wire::anyText(firstOf(json, "itemNames", "ItemNames"));
    item.shopId = shopId;
    return item;
}

Json BioLinkItemModel::toJson() const
{
    // Every entry is a pair starting with a text, so the list becomes a JSON object. categoryName
    // and isSelected are not written.
    return Json{{"ShopId", jsonutil::toStd(shopId)},
                {"ItemId", itemId},
                {"CategoryId", categoryId},
                {"ItemName", jsonutil::toStd(itemName)},
                {"Position", position}};
}

BioLinkItemModel BioLinkItemModel::copyWith(std::optional<bool> selected, std::optional<int> newPosition) const
{
    // An empty argument keeps the current value: copyWith(std::nullopt, 3) moves the item to
    // position 3 and leaves its selection alone.
    BioLinkItemModel copy = *this;
    if (selected)
        copy.isSelected = *selected;
    if (newPosition)
        copy.position = *newPosition;
    return copy;
}

BioLinkFeedbackModel BioLinkFeedbackModel::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::runtime_error("a feedback row is not a map");
    BioLinkFeedbackModel feedback;
    // The date is expected as a map with its text under "value". A bare text in "trans_date" fails
    // the row, while a missing one does not.
    const Json &date = textform::at(json, "trans_date");
    if (!date.is_null() && !date.is_object())
        throw std::runtime_error("trans_date is not a map");
    // A row without a readable date is still shown, with "-" for its date.
    const Json &value = textform::at(date, "value");
    // A value that is no text, or a text that is not an ISO date, leaves transDate empty instead
    // of throwing.
    if (value.is_string()) {
        const QDateTime when = QDateTime::fromString(jsonutil::toQString(value.get<std::string>()), Qt::ISODate);
        if (when.isValid())
            feedback.transDate = when.toString(QStringLiteral("dd/MM/yyyy"));
    }
    const Json &id = textform::at(json, "id");
    if (!id.is_null() && !id.is_number_integer())
        throw std::runtime_error("id is not a whole number");
    // Read as 64 bits to fit the field; a missing id becomes 0.
    feedback.id = id.is_null() ? 0 : id.get<qint64>();
    feedback.name = wire::optionalText(textform::at(json, "name"), "name");
    feedback.mobileNo = wire::optionalText(textform::at(json, "mobile_no"), "mobile_no");
    feedback.emailId = wire::optionalText(textform::at(json, "email_id"), "email_id");
    feedback.experience = wire::optionalText(textform::at(json, "experience"), "experience");
    feedback.message = wire::optionalText(textform::at(json, "message"), "message");
    return feedback;
}

}   // namespace biolink
