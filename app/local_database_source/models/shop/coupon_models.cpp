/*
 * Decides which stored coupons can be offered, how much each takes off an order and which charge
 * applies to an order method, and keeps both kinds of record in local boxes. A downloaded coupon
 * is built from JSON, written to its box with the rest of the download, then filtered by
 * isOfferable() when the list is shown; suitsOrder() and discountFor() work on one coupon and an
 * item total. Charges are stored under their order method id, and chargeFor() relies on that key.
 * The fieldsOf() tables drive both the stored form and the JSON reading, while
 * CouponModel::toJson() is written out by hand.
 */
#include "local_database_source/models/shop/coupon_models.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include "local_database_source/models/order_method.h"
#include "local_database_source/models/record_fields.h"
#include "local_database_source/models/record_forms.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace shop {

namespace {

// Amounts are kept as text, and text that does not parse counts as 0: such a minimum blocks no
// order with a total of 0 or more, and such a discount takes nothing off.
double decimalOrZero(const QString &text)
{
    return textform::decimalOfText(text).value_or(0.0);
}

}   // namespace

bool CouponModel::isOfferable(const QDateTime &now) const
{
    if (status != 0 || (specificTo != 1 && specificTo != 3))
        return false;
    // An expired coupon must not come back from the offline copy.
    if (expires.isValid() && expires <= now)
        return false;
    // An absent availability compares unequal to 0, so a coupon without one is still offered; only
    // an explicit 0 withholds it.
    return availability != 0;
}

bool CouponModel::suitsOrder(double itemTotal, int orderMethodId) const
{
    // A total equal to the minimum passes. A coupon with no order method list suits no order.
    if (decimalOrZero(minOrderAmount) > itemTotal || !orderMethod)
        return false;
    const QString wanted = QString::number(orderMethodId);
    const QStringList tokens = orderMethod->split(QLatin1Char(','));
    for (const QString &token : tokens) {
        // Whole trimmed tokens are compared, so "1, 12" matches ids 1 and 12 but not 2; a plain
        // substring search would match 2 as well.
        if (token.trimmed() == wanted)
            return true;
    }
    return false;
}

double CouponModel::discountFor(double itemTotal) const
{
    const double value = decimalOrZero(discount);
    // A percentage is held within 0 to 100 before use: 20 on a total of 250 takes 50, and 150
    // takes the full 250. A fixed amount is limited only by the clamp below.
    const double taken = isPercentage() ? itemTotal * std::clamp(value, 0.0, 100.0) / 100.0 : value;
    // A fixed 30 on a total of 20 takes 20, and a negative discount takes 0. The upper bound is
    // raised to 0 for a negative total because std::clamp needs its low bound not to exceed its
    // high one.
    return std::clamp(taken, 0.0, std::max(itemTotal, 0.0));
}

QString orderMethodName(int orderMethodId)
{
    const std::optional<orders::OrderMethod> method = orders::orderMethodFromId(orderMethodId);
    // An id that maps to no order method still gets a label, "Other".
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
    // A failed download, or one without a list, returns before the box is touched, so the coupons
    // already stored stay usable offline. A list that is present but empty does go on to
    // replaceAll().
    if (!download.succeeded || !download.coupons)
        return {};
    return box.replaceAll(*download.coupons);
}

localdb::Status replaceCharges(localdb::TypedBox<ChargeModel> box, const QList<std::pair<int, ChargeModel>> &charges)
{
    QList<std::pair<localdb::BoxKey, ChargeModel>> entries;
    // The method id becomes the box key, which is how chargeFor() finds the charge again.
    for (const auto &[methodId, charge] : charges)
        entries.append({localdb::BoxKey(methodId), charge});
    return box.replaceEntries(entries);
}

ChargeModel chargeFor(const localdb::TypedBox<ChargeModel> &box, int orderMethodId)
{
    // A negative id skips the lookup and gives the same default charge as an id with no entry.
    if (orderMethodId < 0)
        return {};
    return box.get(localdb::BoxKey(orderMethodId), ChargeModel{});
}

using recordfields::field;
using recordfields::Of;
using recordfields::storedOnly;
using recordfields::table;
namespace TypeIds = localdb::TypeIds;

// The stored fields. required(): an absent or null field fails the read.
constexpr auto fieldsOf(Of<ItemList>)
{
    using R = ItemList;
    // strict() acts on the JSON form only: a value of another kind throws, while an absent or null
    // one keeps the member's default. The indexes identify the fields in records already written,
    // so renumbering them would misread those.
    return table(TypeIds::ItemList, field(0, "item_id", &R::itemId), field(1, "item_name", &R::itemName))
        .required()
        .strict();
}

constexpr auto fieldsOf(Of<CategoryList>)
{
    using R = CategoryList;
    return table(TypeIds::CategoryList, field(0, "category_id", &R::categoryId),
                 field(1, "category_name", &R::categoryName), field(2, "item_list", &R::itemList))
        .required()
        .strict();
}

constexpr auto fieldsOf(Of<CouponModel>)
{
    using R = CouponModel;
    // Every field is required but the expiry, which a coupon may lack.
    return table(TypeIds::CouponModel, field(0, "id", &R::id).strict(), field(1, "shop_id", &R::shopId),
                 field(2, "type", &R::type).strict(), field(3, "description", &R::description).strict(),
                 field(4, "applyon", &R::applyOn).strict(), field(5, "couponcode", &R::couponCode).strict(),
                 field(6, "expires", &R::expires), field(7, "discount_in", &R::discountIn).strict().required(),
                 field(8, "discount", &R::discount).required(),
                 field(9, "availability", &R::availability).strict().required(),
                 field(10, "status", &R::status).strict().required(),
                 field(11, "min_order_amount", &R::minOrderAmount).required(),
                 field(12, "auto_apply", &R::autoApply).strict().required(),
                 field(13, "specific_to", &R::specificTo).strict().required(),
                 field(14, "is_online", &R::isOnline).strict().required(),
                 field(15, "category_list", &R::categoryList).required(),
                 field(16, "order_method", &R::orderMethod).required())
        .requiredBelow(6);
}

constexpr auto fieldsOf(Of<ChargeModel>)
{
    using R = ChargeModel;
    // With no keys, these fields are skipped by the JSON and map forms; a charge is read and
    // written by index alone.
    return table(TypeIds::ChargeModel, storedOnly(0, &R::name), storedOnly(1, &R::percentage),
                 storedOnly(2, &R::orderMethodName))
        .required();
}

ItemList ItemList::fromJson(const nlohmann::ordered_json &json)
{
    return recordfields::fromForm<ItemList>(json);
}

CategoryList CategoryList::fromJson(const nlohmann::ordered_json &json)
{
    return recordfields::fromForm<CategoryList>(json);
}

CouponModel CouponModel::fromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object())
        throw textform::MapFormError("a coupon is not a JSON object");
    // A missing amount is none off, at any order total.
    CouponModel c;
    // Both defaults must be set before readForm(), which leaves a member as it is when its key is
    // absent or null.
    c.discount = QStringLiteral("0");
    c.minOrderAmount = QStringLiteral("0");
    // For an optional list member the form reader would quietly turn a non-list into no value, so
    // a wrong kind is refused here first; absent or null passes.
    if (const auto &categories = textform::at(json, "category_list"); !categories.is_null() && !categories.is_array())
        throw textform::MapFormError("\"category_list\" is not a list");
    // Fills the prepared record in place; fromForm() would start from a fresh one and lose the "0"
    // amounts.
    recordfields::readForm(json, c);
    return c;
}

nlohmann::ordered_json CouponModel::toJson() const
{
    using Json = nlohmann::ordered_json;
    // The local date-time without a zone; QDateTime holds milliseconds, so
    // the fraction always has three digits.
    const Json expiry =
        expires.isValid()
            ? Json(expires.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString())
            : Json(nullptr);
    // A missing availability is written as null, but a missing order method as an empty string,
    // which suitsOrder() matches to no id when read back.
    return Json{{"id", id},
                {"shop_id", shopId.toStdString()},
                {"type", type.toStdString()},
                {"description", description.toStdString()},
                {"applyon", applyOn},
                {"couponcode", couponCode.toStdString()},
                {"expires", expiry},
                {"discount_in", discountIn},
                {"discount", discount.toStdString()},
                {"availability", availability ? Json(*availability) : Json(nullptr)},
                {"status", status},
                {"min_order_amount", minOrderAmount.toStdString()},
                {"auto_apply", autoApply},
                {"specific", specificTo},
                {"is_online", isOnline},
                {"order_method", orderMethod.value_or(QString()).toStdString()},
                {"items", nullptr}};
}

void registerCouponAdapters(localdb::AdapterRegistry &adapters)
{
    recordfields::registerAdapters<ItemList, CategoryList, CouponModel, ChargeModel>(adapters);
}

}   // namespace shop
