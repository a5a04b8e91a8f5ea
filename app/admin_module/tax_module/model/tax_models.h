#pragma once

#include "core/utils/json_utils.h"

#include <QList>
#include <QString>

#include <optional>

namespace tax {

// On the wire a tax type is 1 for inclusive (contained in the item price)
// and 0 for exclusive (added to it).
enum class TaxType { inclusive, exclusive };
int taxTypeWire(TaxType type);

// One tax rate of the restaurant. Every field may be absent.
struct FoodShopTaxModel {
    std::optional<int> foodShopTaxId;
    std::optional<QString> foodCountryTaxId;   // any JSON value, kept as its text
    std::optional<int> shopId;
    std::optional<QString> taxName;
    std::optional<double> taxPercentage;
    std::optional<bool> isActive;
    std::optional<int> taxType;

    // Throws textform::MapFormError on a member of the wrong kind.
    static FoodShopTaxModel fromJson(const jsonutil::Json &json);
    // The save body: capitalised keys, "food_tax_name_lang" always "ABC",
    // "is_Active" true when absent, an absent country tax id as "".
    jsonutil::Json toJson() const;

    friend bool operator==(const FoodShopTaxModel &, const FoodShopTaxModel &) = default;
};

// One applied tax of an item size as the server lists it: the entry as
// received (sent back by ItemTaxModel::toJson) and its "tax_amount" turned
// into text (empty when absent).
struct ItemTaxEntry {
    QByteArray raw;
    QString amountText;

    friend bool operator==(const ItemTaxEntry &, const ItemTaxEntry &) = default;
};

// One size of a menu item as the server reports it for one store tax.
struct ItemTaxModel {
    std::optional<int> itemId;
    std::optional<QString> itemName;
    std::optional<double> itemPrice;
    std::optional<int> itemSizeId;
    std::optional<QString> sizeName;
    std::optional<double> netPrice;
    std::optional<double> finalAmount;
    std::optional<bool> isTax;           // the chosen tax is applied
    std::optional<bool> isDiffrentTax;   // a tax of the other type is applied
    std::optional<int> taxType;
    std::optional<QList<ItemTaxEntry>> taxList;

    static ItemTaxModel fromJson(const jsonutil::Json &json);
    jsonutil::Json toJson() const;

    friend bool operator==(const ItemTaxModel &, const ItemTaxModel &) = default;
};

// One applied tax of a deal; only its amount is kept.
struct TaxList {
    std::optional<double> taxAmount;

    static TaxList fromJson(const jsonutil::Json &json);

    friend bool operator==(const TaxList &, const TaxList &) = default;
};

// One deal as the server reports it for one store tax.
struct DealTaxModel {
    int dealId = 0;
    QString dealName;
    double dealPrice = 0;
    bool isTax = false;
    bool isDiffrentTax = false;
    std::optional<int> taxType;
    std::optional<double> netPrice;
    std::optional<double> finalAmount;
    std::optional<QList<TaxList>> taxList;

    static DealTaxModel fromJson(const jsonutil::Json &json);

    friend bool operator==(const DealTaxModel &, const DealTaxModel &) = default;
};

// A tax authority's label (GST, VAT, ...) with the restaurant's number.
struct TaxRegistrationModel {
    QString taxLabel;
    QString taxRegNo;

    bool hasRegistrationNo() const { return !taxRegNo.trimmed().isEmpty(); }

    static TaxRegistrationModel fromJson(const jsonutil::Json &json);

    friend bool operator==(const TaxRegistrationModel &, const TaxRegistrationModel &) = default;
};

}   // namespace tax
