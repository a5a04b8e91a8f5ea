/*
 * Turns the server's JSON into the tax structs and, for tax rates and items, back into JSON. The
 * fromJson methods read member by member through strict readers, so a value of the wrong kind
 * throws and no half-read record comes out. Nested tax lists are checked by mapList before their
 * entries are read. Items and rates keep an absent value apart from a real one, while deals and
 * registrations fill in defaults for some or all of their members.
 */
#include "admin_module/tax_module/model/tax_models.h"

#include "core/utils/text_form.h"

namespace tax {

namespace {

using Json = jsonutil::Json;

// The strict readers, with null or a missing key read as absent.
std::optional<int> optionalInteger(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    return textform::strictInteger(value, key);
}

std::optional<double> optionalNumber(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    return textform::strictNumber(value, key);
}

std::optional<bool> optionalFlag(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return std::nullopt;
    return textform::strictFlag(value, key);
}

template<typename T>
Json orNull(const std::optional<T> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Being no template, this overload is preferred for text, which then goes through textform and not
// through the Json constructor.
Json orNull(const std::optional<QString> &value)
{
    return textform::optionalText(value);
}

// A list whose elements must all be maps; null or absent is no list.
const Json *mapList(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    if (value.is_null())
        return nullptr;
    if (!value.is_array())
        throw textform::MapFormError("\"" + std::string(key) + "\" is not a list");
    // Every element is checked before the list is handed out, so callers can look up keys in an
    // entry without testing its kind.
    for (const Json &element : value) {
        if (!element.is_object())
            throw textform::MapFormError("an element of \"" + std::string(key) + "\" is not a map");
    }
    // This points at the value inside the document, not at a copy, so it must not be used after
    // `map` is gone. An empty list gives a pointer too, which keeps "no taxes" apart from "no
    // list".
    return &value;
}

}   // namespace

int taxTypeWire(TaxType type)
{
    // The enum counts the other way round, inclusive 0 and exclusive 1, so a plain cast would swap
    // the two on the wire.
    return type == TaxType::inclusive ? 1 : 0;
}

FoodShopTaxModel FoodShopTaxModel::fromJson(const jsonutil::Json &json)
{
    FoodShopTaxModel tax;
    tax.foodShopTaxId = optionalInteger(json, "food_shop_tax_id");
    tax.foodCountryTaxId = textform::anyTextAt(json, "food_country_tax_id");
    tax.shopId = optionalInteger(json, "shop_id");
    tax.taxName = textform::strictOptionalTextAt(json, "tax_name");
    tax.taxPercentage = optionalNumber(json, "tax_percentage");
    tax.isActive = optionalFlag(json, "is_active");
    tax.taxType = optionalInteger(json, "tax_type");
    return tax;
}

jsonutil::Json FoodShopTaxModel::toJson() const
{
    // Apart from "tax_type" these keys are spelt differently from the ones fromJson reads, so the
    // result cannot be read back with it. Absent members without a default go out as null and are
    // not left out.
    Json out = Json::object();
    out["shop_Id"] = orNull(shopId);
    out["tax_Name"] = orNull(taxName);
    out["tax_type"] = orNull(taxType);
    out["tax_Percentage"] = orNull(taxPercentage);   // a double: written with its fraction
    out["food_Shop_Tax_Id"] = orNull(foodShopTaxId);
    out["food_Country_Tax_Id"] = jsonutil::str(foodCountryTaxId.value_or(QString()));
    out["food_tax_name_lang"] = "ABC";
    out["is_Active"] = isActive.value_or(true);
    return out;
}

ItemTaxModel ItemTaxModel::fromJson(const jsonutil::Json &json)
{
    ItemTaxModel item;
    item.itemId = optionalInteger(json, "item_id");
    item.itemName = textform::strictOptionalTextAt(json, "item_name");
    item.itemPrice = optionalNumber(json, "item_price");
    item.itemSizeId = optionalInteger(json, "item_size_id");
    item.sizeName = textform::strictOptionalTextAt(json, "size_name");
    item.netPrice = optionalNumber(json, "net_price");
    item.finalAmount = optionalNumber(json, "final_amount");
    item.isTax = optionalFlag(json, "is_tax");
    item.isDiffrentTax = optionalFlag(json, "is_diffrent_tax");
    item.taxType = optionalInteger(json, "tax_type");
    if (const Json *list = mapList(json, "tax_list")) {
        QList<ItemTaxEntry> entries;
        entries.reserve(qsizetype(list->size()));
        for (const Json &entry : *list) {
            const std::optional<QString> amount = textform::textOf(textform::at(entry, "tax_amount"));
            // The whole entry is kept as bytes, so members that are not read here still go back to
            // the server.
            entries.append(ItemTaxEntry{jsonutil::dumpBytes(entry), amount.value_or(QString())});
        }
        item.taxList = std::move(entries);
    }
    return item;
}

jsonutil::Json ItemTaxModel::toJson() const
{
    Json out = Json::object();
    out["item_id"] = orNull(itemId);
    out["item_name"] = orNull(itemName);
    out["item_price"] = orNull(itemPrice);
    out["item_size_id"] = orNull(itemSizeId);
    out["size_name"] = orNull(sizeName);
    out["net_price"] = orNull(netPrice);
    out["final_amount"] = orNull(finalAmount);
    out["is_tax"] = orNull(isTax);
    out["is_diffrent_tax"] = orNull(isDiffrentTax);
    out["tax_type"] = orNull(taxType);
    if (taxList) {
        // An entry whose bytes do not parse becomes an empty map, which keeps the list at its
        // length.
        Json entries = Json::array();
        for (const ItemTaxEntry &entry : *taxList)
            entries.push_back(jsonutil::parse(entry.raw).value_or(Json::object()));
        out["tax_list"] = std::move(entries);
    } else {
        // An absent list goes out as null, a present but empty one as an empty array.
        out["tax_list"] = nullptr;
    }
    return out;
}

TaxList TaxList::fromJson(const jsonutil::Json &json)
{
    // Read for their kinds only: nothing uses them.
    textform::strictOptionalTextAt(json, "tax_name");
    // The value is dropped, but the call still throws on a wrong kind, and through
    // DealTaxModel::fromJson that fails the whole deal.
    optionalNumber(json, "tax_perc");
    optionalInteger(json, "tax_type");
    return TaxList{optionalNumber(json, "tax_amount")};
}

DealTaxModel DealTaxModel::fromJson(const jsonutil::Json &json)
{
    DealTaxModel deal;
    // The defaults stand in for null or absent members only; a wrong kind still throws. After this
    // a deal without an id looks the same as one with id 0.
    deal.dealId = optionalInteger(json, "deal_id").value_or(0);
    deal.dealName = textform::strictOptionalTextAt(json, "deal_name").value_or(QString());
    deal.dealPrice = optionalNumber(json, "deal_price").value_or(0);
    deal.isTax = optionalFlag(json, "is_tax").value_or(false);
    deal.isDiffrentTax = optionalFlag(json, "is_diffrent_tax").value_or(false);
    deal.taxType = optionalInteger(json, "tax_type");
    deal.netPrice = optionalNumber(json, "net_price");
    deal.finalAmount = optionalNumber(json, "final_amount");
    if (const Json *list = mapList(json, "tax_list")) {
        QList<TaxList> entries;
        entries.reserve(qsizetype(list->size()));
        for (const Json &entry : *list)
            entries.append(TaxList::fromJson(entry));
        deal.taxList = std::move(entries);
    }
    return deal;
}

TaxRegistrationModel TaxRegistrationModel::fromJson(const jsonutil::Json &json)
{
    // Any kind of value is accepted here, so a registration number sent as a JSON number is read
    // as well as one sent as text.
    return TaxRegistrationModel{textform::anyTextAt(json, "tax_label").value_or(QString()),
                                textform::anyTextAt(json, "tax_reg_no").value_or(QString())};
}

}   // namespace tax
