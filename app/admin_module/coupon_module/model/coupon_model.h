#pragma once

#include "local_database_source/models/shop/coupon_models.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace coupon {

struct ItemList {
    int itemId = 0;
    QString itemName;
    friend bool operator==(const ItemList &, const ItemList &) = default;
};

struct CategoryList {
    int categoryId = 0;
    QString categoryName;
    QList<ItemList> itemList;
    friend bool operator==(const CategoryList &, const CategoryList &) = default;
};

// A coupon as the back end lists it; the stored coupon is its offline copy.
struct CouponModel {
    int id = 0;
    QString shopId;
    QString type;
    QString description;
    int applyOn = 0;
    QString couponCode;
    QDateTime expires;
    int discountIn = 0;
    QString discount = QStringLiteral("0");
    std::optional<int> availability;   // none when the reply has no count
    int status = 0;
    QString minOrderAmount = QStringLiteral("0");
    int autoApply = 0;
    int specificTo = 3;
    int isOnline = 0;
    QString orderMethod;
    std::optional<QList<CategoryList>> categoryList;

    // Integers must be JSON integers and the name, description and code JSON
    // texts, else it throws; an absent or unreadable expiry is `now` + 730 days.
    static CouponModel fromJson(const nlohmann::ordered_json &json, const QDateTime &now);

    shop::CouponModel toStored() const;
    static CouponModel fromStored(const shop::CouponModel &stored);

    friend bool operator==(const CouponModel &, const CouponModel &) = default;
};

} // namespace coupon
