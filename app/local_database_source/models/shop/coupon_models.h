#pragma once

// Coupons and service charges as the counter keeps them to work offline.

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace shop {

inline constexpr char kCouponBox[] = "CouponModel";
inline constexpr char kCategoryListBox[] = "CategoryList";
inline constexpr char kItemListBox[] = "ItemList";
inline constexpr char kChargeBox[] = "ChargeModel";

struct ItemList : localdb::ManagedObject<ItemList> {
    int itemId = 0;
    QString itemName;
    friend bool operator==(const ItemList &, const ItemList &) = default;
};

struct CategoryList : localdb::ManagedObject<CategoryList> {
    int categoryId = 0;
    QString categoryName;
    QList<ItemList> itemList;
    friend bool operator==(const CategoryList &, const CategoryList &) = default;
};

struct CouponModel : localdb::ManagedObject<CouponModel> {
    int id = 0;
    QString shopId;
    QString type;
    QString description;
    int applyOn = 0;
    QString couponCode;
    QDateTime expires;
    int discountIn = 0; // 1: percent of the item total; 0: an amount
    QString discount;
    int availability = 0;
    int status = 0; // 0: active
    QString minOrderAmount;
    int autoApply = 0;
    int specificTo = 3; // 1: counter, 2: online, 3: both
    int isOnline = 0;
    std::optional<QList<CategoryList>> categoryList;
    std::optional<QString> orderMethod; // ids joined with ", "

    // Active, meant for counter sales and not expired at `now`.
    bool isOfferable(const QDateTime &now) const;
    // Offerable, and suiting an order of this item total and order method.
    bool suitsOrder(const QDateTime &now, double itemTotal, int orderMethodId) const;
    // The amount it takes off an order of this item total.
    double discountFor(double itemTotal) const;

    friend bool operator==(const CouponModel &, const CouponModel &) = default;
};

struct ChargeModel {
    QString name;
    double percentage = 0;
    QString orderMethodName;
    friend bool operator==(const ChargeModel &, const ChargeModel &) = default;
};

// "Take Away" (1), "Dine In" (2), "Home Delivery" (5), else "Other".
QString orderMethodName(int orderMethodId);

// The stored coupons that checkout may offer at `now`, in box order.
QList<CouponModel> offerableCoupons(const localdb::TypedBox<CouponModel> &box, const QDateTime &now);

// What a coupon download brought: whether the reply succeeded, and its data
// list (no value when the reply had none).
struct CouponDownload {
    bool succeeded = false;
    std::optional<QList<CouponModel>> coupons;
};
// Rewrites the box from a reply that succeeded and carried a data list (an
// empty list clears it); any other reply leaves the stored coupons alone.
localdb::Status storeCouponDownload(localdb::TypedBox<CouponModel> box, const CouponDownload &download);

// Rewrites the charges, one per order method id.
localdb::Status replaceCharges(localdb::TypedBox<ChargeModel> box, const QList<std::pair<int, ChargeModel>> &charges);
// The charge of an order method; percentage 0 and an empty name when none is stored.
ChargeModel chargeFor(const localdb::TypedBox<ChargeModel> &box, int orderMethodId);

void registerCouponAdapters(localdb::AdapterRegistry &adapters);

} // namespace shop
