/*
 * Turns typed texts, coupon values and offer percentages into a discount in money. Custom input is
 * refused with a message when it goes over its limit, while offers are silently capped, so a
 * typing mistake is shown but a generous offer still applies. The functions keep no state and work
 * only on their arguments.
 */
#include "ordering_module/checkout/helper/discount_rules.h"

#include "core/utils/currency_formatter.h"
#include "core/utils/text_form.h"

#include <algorithm>
#include <cmath>

namespace {

double typedDecimal(const QString &text)
{
    return textform::decimalOfText(text).value_or(0.0);
}

}   // namespace

double cappedPercentage(double percentage)
{
    return std::clamp(percentage, 0.0, 100.0);
}

double capDiscount(double discount, double discountBase)
{
    // The upper bound is raised to 0 first, because std::clamp needs its low bound not above its
    // high one; a base of -5 gives 0.
    return std::clamp(discount, 0.0, std::max(discountBase, 0.0));
}

DiscountOutcome customDiscount(const QString &type, const QString &amountText, const QString &percentText,
                               double discountBase)
{
    if (type == QLatin1String("Amount")) {
        const double amount = typedDecimal(amountText);
        // An amount equal to the base is accepted, which brings the items down to 0.
        if (amount > discountBase)
            return DiscountRefusal{QStringLiteral("Discount cannot be more than subtotal")};
        return amount;
    }
    if (type == QLatin1String("Percentage")) {
        const double percent = typedDecimal(percentText);
        if (percent > 100)
            return DiscountRefusal{QStringLiteral("Discount can't be greater than 100%")};
        // 12.5 typed on a base of 200 gives 25.
        return discountBase * percent / 100.0;
    }
    return 0.0;
}

QString couponTileText(const shop::CouponModel &coupon)
{
    if (coupon.isPercentage())
        return coupon.discount + QStringLiteral("% OFF");
    return CurrencyFormatter::toCurrency(typedDecimal(coupon.discount));
}

double offerDiscount(double percentage, double discountBase)
{
    // 150% on a base of 80 counts as 100% and gives 80.
    return capDiscount(discountBase * cappedPercentage(percentage) / 100.0, discountBase);
}
