/*
 * Converts the three kinds of tax record to and from maps and builds the label a tax summary line
 * shows. The label depends on the tax's own name, type and rate and on two preferences, the print
 * script and the shop country. The overload without arguments reads those preferences and passes
 * them on, so the other one works from its arguments alone.
 */
#include "local_database_source/models/order_tax_model.h"

#include "local_database_source/models/order_fields.h"

#include "core/local_db/record_type_ids.h"
#include "core/prefs/app_pref.h"

#include <cmath>

namespace orders {

using jsonutil::str;

OrderTaxModel OrderTaxModel::copyWith(std::optional<double> amount) const
{
    OrderTaxModel copy = *this;
    copy.taxAmount = amount.value_or(taxAmount);
    return copy;
}

QString OrderTaxModel::displayName() const
{
    return displayName(AppPref::getPrimaryPrintScript(), AppPref::getShopCountry());
}

QString OrderTaxModel::displayName(const QString &primaryPrintScript, const QString &shopCountry) const
{
    const QString lowerName = taxName.toLower();
    const QString country = shopCountry.trimmed().toLower();
    // The script must match exactly, while the country is compared without case or outer spaces. A
    // tax of another type falls through to the English label even in a Polish shop.
    if (primaryPrintScript == QLatin1String("polish")
        && (country == QLatin1String("poland") || country == QLatin1String("polska"))
        && taxType == QLatin1String("1")) {
        // A name that already says the tax is included is shown as it is, so the note is not added
        // twice.
        if (lowerName.contains(QLatin1String("w tym")) || lowerName.contains(QLatin1String("included")))
            return taxName;
        // A whole rate prints without decimals: "VAT" at 23 becomes "VAT (w tym 23%)", and at 5.5
        // it becomes "VAT (w tym 5.5%)".
        const QString rate = taxPercentage == std::trunc(taxPercentage) ? QString::number(qint64(taxPercentage))
                                                                        : QString::number(taxPercentage, 'g', 15);
        return taxName + QLatin1String(" (w tym ") + rate + QLatin1String("%)");
    }
    if (lowerName.contains(QLatin1String("included")) || lowerName.contains(QLatin1String("excluded")))
        return taxName;
    // Two decimals are fixed here: "VAT" at 8 with type "0" gives "VAT (8.00% Excluded)".
    return taxName + QLatin1String(" (") + QString::number(taxPercentage, 'f', 2) + QLatin1String("% ")
           + (taxType == QLatin1String("1") ? QLatin1String("Included") : QLatin1String("Excluded"))
           + QLatin1String(")");
}

Json OrderTaxModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}
OrderTaxModel OrderTaxModel::fromMap(const Json &map)
{
    return recordfields::fromForm<OrderTaxModel, recordfields::MapForm>(map);
}
Json OrderItemTaxModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}
OrderItemTaxModel OrderItemTaxModel::fromMap(const Json &map)
{
    return recordfields::fromForm<OrderItemTaxModel, recordfields::MapForm>(map);
}
Json OrderDealTaxModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}
OrderDealTaxModel OrderDealTaxModel::fromMap(const Json &map)
{
    return recordfields::fromForm<OrderDealTaxModel, recordfields::MapForm>(map);
}

}   // namespace orders
