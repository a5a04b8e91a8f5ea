#include "local_database_source/models/shop/coupon_models.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"

#include <cmath>

namespace shop {

namespace {

double decimalOrZero(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace

bool CouponModel::isOfferable(const QDateTime &now) const
{
    // An expired coupon must not come back from the offline copy.
    return status == 0 && (specificTo == 1 || specificTo == 3) && expires.isValid() && expires > now;
}

bool CouponModel::suitsOrder(const QDateTime &now, double itemTotal, int orderMethodId) const
{
    if (!isOfferable(now) || decimalOrZero(minOrderAmount) > itemTotal || !orderMethod)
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
    return discountIn == 1 ? itemTotal * value / 100.0 : value;
}

QString orderMethodName(int orderMethodId)
{
    switch (orderMethodId) {
    case 1:
        return QStringLiteral("Take Away");
    case 2:
        return QStringLiteral("Dine In");
    case 5:
        return QStringLiteral("Home Delivery");
    default:
        return QStringLiteral("Other");
    }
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
    if (localdb::Status status = box.clear(); !status)
        return status;
    for (const CouponModel &coupon : *download.coupons) {
        localdb::Result<quint32> added = box.add(coupon);
        if (!added.ok())
            return added.status();
    }
    return {};
}

localdb::Status replaceCharges(localdb::TypedBox<ChargeModel> box, const QList<std::pair<int, ChargeModel>> &charges)
{
    if (localdb::Status status = box.clear(); !status)
        return status;
    QList<std::pair<localdb::BoxKey, ChargeModel>> entries;
    for (const auto &[methodId, charge] : charges)
        entries.append({localdb::BoxKey(methodId), charge});
    return box.putAll(entries);
}

ChargeModel chargeFor(const localdb::TypedBox<ChargeModel> &box, int orderMethodId)
{
    if (orderMethodId < 0)
        return {};
    return box.get(localdb::BoxKey(orderMethodId), ChargeModel{});
}

ItemListAdapter::ItemListAdapter() : RecordAdapter(localdb::TypeIds::ItemList) {}

ItemList ItemListAdapter::read(localdb::FieldReader &in) const
{
    ItemList r;
    r.itemId = in.req<int>(0);
    r.itemName = in.req<QString>(1);
    return r;
}

void ItemListAdapter::write(localdb::FieldWriter &out, const ItemList &r) const
{
    out.put(0, r.itemId);
    out.put(1, r.itemName);
}

CategoryListAdapter::CategoryListAdapter() : RecordAdapter(localdb::TypeIds::CategoryList) {}

CategoryList CategoryListAdapter::read(localdb::FieldReader &in) const
{
    CategoryList r;
    r.categoryId = in.req<int>(0);
    r.categoryName = in.req<QString>(1);
    r.itemList = in.req<QList<ItemList>>(2);
    return r;
}

void CategoryListAdapter::write(localdb::FieldWriter &out, const CategoryList &r) const
{
    out.put(0, r.categoryId);
    out.put(1, r.categoryName);
    out.put(2, r.itemList);
}

CouponModelAdapter::CouponModelAdapter() : RecordAdapter(localdb::TypeIds::CouponModel) {}

CouponModel CouponModelAdapter::read(localdb::FieldReader &in) const
{
    CouponModel r;
    r.id = in.req<int>(0);
    r.shopId = in.req<QString>(1);
    r.type = in.req<QString>(2);
    r.description = in.req<QString>(3);
    r.applyOn = in.req<int>(4);
    r.couponCode = in.req<QString>(5);
    r.expires = in.req<QDateTime>(6);
    r.discountIn = in.req<int>(7);
    r.discount = in.req<QString>(8);
    r.availability = in.req<int>(9);
    r.status = in.req<int>(10);
    r.minOrderAmount = in.req<QString>(11);
    r.autoApply = in.req<int>(12);
    r.specificTo = in.req<int>(13);
    r.isOnline = in.req<int>(14);
    r.categoryList = in.opt<QList<CategoryList>>(15);
    r.orderMethod = in.opt<QString>(16);
    return r;
}

void CouponModelAdapter::write(localdb::FieldWriter &out, const CouponModel &r) const
{
    out.put(0, r.id);
    out.put(1, r.shopId);
    out.put(2, r.type);
    out.put(3, r.description);
    out.put(4, r.applyOn);
    out.put(5, r.couponCode);
    out.put(6, r.expires);
    out.put(7, r.discountIn);
    out.put(8, r.discount);
    out.put(9, r.availability);
    out.put(10, r.status);
    out.put(11, r.minOrderAmount);
    out.put(12, r.autoApply);
    out.put(13, r.specificTo);
    out.put(14, r.isOnline);
    out.put(15, r.categoryList);
    out.put(16, r.orderMethod);
}

ChargeModelAdapter::ChargeModelAdapter() : RecordAdapter(localdb::TypeIds::ChargeModel) {}

ChargeModel ChargeModelAdapter::read(localdb::FieldReader &in) const
{
    ChargeModel r;
    r.name = in.req<QString>(0);
    r.percentage = in.req<double>(1);
    r.orderMethodName = in.req<QString>(2);
    return r;
}

void ChargeModelAdapter::write(localdb::FieldWriter &out, const ChargeModel &r) const
{
    out.put(0, r.name);
    out.put(1, r.percentage);
    out.put(2, r.orderMethodName);
}

void registerCouponAdapters(localdb::AdapterRegistry &adapters)
{
    adapters.registerAdapter<ItemListAdapter>();
    adapters.registerAdapter<CategoryListAdapter>();
    adapters.registerAdapter<CouponModelAdapter>();
    adapters.registerAdapter<ChargeModelAdapter>();
}

} // namespace shop
