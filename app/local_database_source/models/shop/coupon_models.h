#pragma once

// Coupons and service charges as the counter keeps them to work offline.

#include "core/local_db/managed_object.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace localdb {
class AdapterRegistry;
}

namespace shop {

inline constexpr char kCouponBox[] = "CouponModel";
inline constexpr char kCategoryListBox[] = "CategoryList";
inline constexpr char kItemListBox[] = "ItemList";
inline constexpr char kChargeBox[] = "ChargeModel";

// The back end's coupon and its offline copy are one record; its JSON form
// and its stored form come from its field table.
struct ItemList : localdb::ManagedObject<ItemList> {
    int itemId = 0;
    QString itemName;
    // Id and name must be of their kind, else it throws.
    static ItemList fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const ItemList &, const ItemList &) = default;
};

struct CategoryList : localdb::ManagedObject<CategoryList> {
    int categoryId = 0;
    QString categoryName;
    QList<ItemList> itemList;
    static CategoryList fromJson(const nlohmann::ordered_json &json);
    friend bool operator==(const CategoryList &, const CategoryList &) = default;
};

struct CouponModel : localdb::ManagedObject<CouponModel> {
    int id = 0;
    QString shopId;
    QString type;
    QString description;
    int applyOn = 0;
    QString couponCode;
    QDateTime expires;    // invalid: the back end gave none that reads as a date
    int discountIn = 0;   // 1: percent of the item total; any other: an amount
    QString discount;
    std::optional<int> availability;   // uses left; none when the back office keeps no count
    int status = 0;                    // 0: active
    QString minOrderAmount;
    int autoApply = 0;
    int specificTo = 3;   // 1: counter, 2: online, 3: both
    int isOnline = 0;
    std::optional<QList<CategoryList>> categoryList;
    std::optional<QString> orderMethod;   // ids joined with ", "

    // The back end's form. Whole numbers must be JSON integers and the name,
    // description and code JSON texts, else it throws; any JSON value of the
    // other texts is taken as its text form; an absent or unreadable expiry
    // stays invalid, so that an edit does not send back one made up here.
    static CouponModel fromJson(const nlohmann::ordered_json &json);
    // The body of an add or an update: the applicable-for value under
    // "specific", the expiry as local ISO text (null when there is none),
    // "items" always null and no categories.
    nlohmann::ordered_json toJson() const;

    // The coupon rule, for checkout's list, its tiles and the discount alike.
    // A percentage of the item total only with discount_in 1.
    bool isPercentage() const { return discountIn == 1; }
    // Active, meant for counter sales, not expired at `now` (no valid expiry
    // never expires) and not used up: only a count of zero is; a coupon
    // without a count is offered.
    bool isOfferable(const QDateTime &now) const;
    // The minimum reached by this item total, and the order method among
    // the coupon's ("1, 2, 5": 1 is listed, 12 is not).
    bool suitsOrder(double itemTotal, int orderMethodId) const;
    // What it takes off an order of this item total: the percentage (at most
    // 100) of it or the amount, never below 0 nor above the item total.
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

}   // namespace shop
