#include "local_database_source/models/shop/coupon_models.h"

#include "local_database_source/models/order_method.h"
#include "local_database_source/models/record_fields.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

#include <algorithm>
#include <cmath>

namespace shop {

namespace {

double decimalOrZero(const QString &text)
{
    return textform::decimalOfText(text).value_or(0.0);
}

} // namespace

bool CouponModel::isOfferable(const QDateTime &now) const
{
    if (status != 0 || (specificTo != 1 && specificTo != 3))
        return false;
    // An expired coupon must not come back from the offline copy.
    if (expires.isValid() && expires <= now)
        return false;
    return availability != 0;
}

bool CouponModel::suitsOrder(double itemTotal, int orderMethodId) const
{
    if (decimalOrZero(minOrderAmount) > itemTotal || !orderMethod)
        return false;
    const QString wanted = QString::number(orderMethodId);
    const QStringList tokens = orderMethod->split(QLatin1Char(','));
    for (const QString &token : tokens) {
        if (token.trimmed() == wanted)
            return true;
    }
    return false;
}

double CouponModel::discountFor(double itemTotal) const
{
    const double value = decimalOrZero(discount);
    const double taken = isPercentage() ? itemTotal * std::clamp(value, 0.0, 100.0) / 100.0 : value;
    return std::clamp(taken, 0.0, std::max(itemTotal, 0.0));
}

QString orderMethodName(int orderMethodId)
{
    const std::optional<orders::OrderMethod> method = orders::orderMethodFromId(orderMethodId);
    return method ? orders::deliveryMethodName(*method) : QStringLiteral("Other");
}

QList<CouponModel> offerableCoupons(const localdb::TypedBox<CouponModel> &box, const QDateTime &now)
{
    QList<CouponModel> offered;
    for (CouponModel &coupon : box.values()) {
        if (coupon.isOfferable(now))
            offered.append(std::move(coupon));
    }
    return offered;
}

localdb::Status storeCouponDownload(localdb::TypedBox<CouponModel> box, const CouponDownload &download)
{
    if (!download.succeeded || !download.coupons)
        return {};
    return box.replaceAll(*download.coupons);
}

localdb::Status replaceCharges(localdb::TypedBox<ChargeModel> box, const QList<std::pair<int, ChargeModel>> &charges)
{
    QList<std::pair<localdb::BoxKey, ChargeModel>> entries;
    for (const auto &[methodId, charge] : charges)
        entries.append({localdb::BoxKey(methodId), charge});
    return box.replaceEntries(entries);
}

ChargeModel chargeFor(const localdb::TypedBox<ChargeModel> &box, int orderMethodId)
{
    if (orderMethodId < 0)
        return {};
    return box.get(localdb::BoxKey(orderMethodId), ChargeModel{});
}

using recordfields::Of;
using recordfields::storedOnly;
using recordfields::table;
namespace TypeIds = localdb::TypeIds;

// The stored fields. required(): an absent or null field fails the read.
constexpr auto fieldsOf(Of<ItemList>)
{
    using R = ItemList;
    return table(TypeIds::ItemList, storedOnly(0, &R::itemId), storedOnly(1, &R::itemName)).required();
}

constexpr auto fieldsOf(Of<CategoryList>)
{
    using R = CategoryList;
    return table(TypeIds::CategoryList, storedOnly(0, &R::categoryId), storedOnly(1, &R::categoryName),
                 storedOnly(2, &R::itemList))
        .required();
}

constexpr auto fieldsOf(Of<CouponModel>)
{
    using R = CouponModel;
    return table(TypeIds::CouponModel, storedOnly(0, &R::id), storedOnly(1, &R::shopId), storedOnly(2, &R::type),
                 storedOnly(3, &R::description), storedOnly(4, &R::applyOn), storedOnly(5, &R::couponCode),
                 storedOnly(6, &R::expires), storedOnly(7, &R::discountIn), storedOnly(8, &R::discount),
                 storedOnly(9, &R::availability), storedOnly(10, &R::status), storedOnly(11, &R::minOrderAmount),
                 storedOnly(12, &R::autoApply), storedOnly(13, &R::specificTo), storedOnly(14, &R::isOnline),
                 storedOnly(15, &R::categoryList), storedOnly(16, &R::orderMethod))
        .required();
}

constexpr auto fieldsOf(Of<ChargeModel>)
{
    using R = ChargeModel;
    return table(TypeIds::ChargeModel, storedOnly(0, &R::name), storedOnly(1, &R::percentage),
                 storedOnly(2, &R::orderMethodName))
        .required();
}

void registerCouponAdapters(localdb::AdapterRegistry &adapters)
{
    recordfields::registerAdapters<ItemList, CategoryList, CouponModel, ChargeModel>(adapters);
}

} // namespace shop
