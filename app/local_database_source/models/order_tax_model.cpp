#include "local_database_source/models/order_tax_model.h"

#include "core/local_db/record_type_ids.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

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
    if (primaryPrintScript == QLatin1String("polish")
        && (country == QLatin1String("poland") || country == QLatin1String("polska"))
        && taxType == QLatin1String("1")) {
        if (lowerName.contains(QLatin1String("w tym")) || lowerName.contains(QLatin1String("included")))
            return taxName;
        const QString rate = taxPercentage == std::trunc(taxPercentage)
                                 ? QString::number(qint64(taxPercentage))
                                 : QString::number(taxPercentage, 'g', 15);
        return taxName + QLatin1String(" (w tym ") + rate + QLatin1String("%)");
    }
    if (lowerName.contains(QLatin1String("included")) || lowerName.contains(QLatin1String("excluded")))
        return taxName;
    return taxName + QLatin1String(" (") + QString::number(taxPercentage, 'f', 2) + QLatin1String("% ")
        + (taxType == QLatin1String("1") ? QLatin1String("Included") : QLatin1String("Excluded"))
        + QLatin1String(")");
}

Json OrderTaxModel::toMap() const
{
    Json m = Json::object();
    m["tax_name"] = str(taxName);
    m["tax_amount"] = taxAmount;
    m["tax_type"] = str(taxType);
    m["taxpercentage"] = taxPercentage;
    return m;
}

OrderTaxModel OrderTaxModel::fromMap(const Json &map)
{
    return OrderTaxModel{textform::text(map, "tax_name"), textform::real(map, "tax_amount"),
                         textform::text(map, "tax_type", QStringLiteral("0")), textform::real(map, "taxpercentage")};
}

Json OrderItemTaxModel::toMap() const
{
    Json m = Json::object();
    m["taxname"] = str(taxName);
    m["taxamount"] = taxAmount;
    m["tax_type"] = str(taxType);
    m["taxpercentage"] = taxPercentage;
    return m;
}

OrderItemTaxModel OrderItemTaxModel::fromMap(const Json &map)
{
    return OrderItemTaxModel{textform::text(map, "taxname"), textform::real(map, "taxamount"),
                             textform::text(map, "tax_type", QStringLiteral("0")),
                             textform::real(map, "taxpercentage")};
}

Json OrderDealTaxModel::toMap() const
{
    Json m = Json::object();
    m["taxId"] = str(taxId);
    m["taxamount"] = taxAmount;
    m["taxType"] = str(taxType);
    m["taxname"] = str(taxName);
    m["tax_percentage"] = taxPercentage;
    return m;
}

OrderDealTaxModel OrderDealTaxModel::fromMap(const Json &map)
{
    return OrderDealTaxModel{textform::text(map, "taxId"), textform::real(map, "taxamount"),
                             textform::text(map, "taxType", QStringLiteral("0")), textform::text(map, "taxname"),
                             textform::real(map, "tax_percentage")};
}

OrderTaxModelAdapter::OrderTaxModelAdapter() : RecordAdapter(localdb::TypeIds::OrderTaxModel) {}

OrderTaxModel OrderTaxModelAdapter::read(localdb::FieldReader &in) const
{
    return OrderTaxModel{in.text(0), in.get(1, 0.0), in.get(2, "0"), in.get(3, 0.0)};
}

void OrderTaxModelAdapter::write(localdb::FieldWriter &out, const OrderTaxModel &r) const
{
    out.put(0, r.taxName);
    out.put(1, r.taxAmount);
    out.put(2, r.taxType);
    out.put(3, r.taxPercentage);
}

OrderItemTaxModelAdapter::OrderItemTaxModelAdapter() : RecordAdapter(localdb::TypeIds::OrderItemTaxModel) {}

OrderItemTaxModel OrderItemTaxModelAdapter::read(localdb::FieldReader &in) const
{
    return OrderItemTaxModel{in.text(0), in.get(1, 0.0), in.get(2, "0"), in.get(3, 0.0)};
}

void OrderItemTaxModelAdapter::write(localdb::FieldWriter &out, const OrderItemTaxModel &r) const
{
    out.put(0, r.taxName);
    out.put(1, r.taxAmount);
    out.put(2, r.taxType);
    out.put(3, r.taxPercentage);
}

OrderDealTaxModelAdapter::OrderDealTaxModelAdapter() : RecordAdapter(localdb::TypeIds::OrderDealTaxModel) {}

OrderDealTaxModel OrderDealTaxModelAdapter::read(localdb::FieldReader &in) const
{
    return OrderDealTaxModel{in.text(0), in.get(1, 0.0), in.get(2, "0"), in.text(3), in.get(4, 0.0)};
}

void OrderDealTaxModelAdapter::write(localdb::FieldWriter &out, const OrderDealTaxModel &r) const
{
    out.put(0, r.taxId);
    out.put(1, r.taxAmount);
    out.put(2, r.taxType);
    out.put(3, r.taxName);
    out.put(4, r.taxPercentage);
}

} // namespace orders
