/*
 * Shows either a button that opens the discount screen or a panel describing the applied discount
 * with a way to remove it. refresh() picks between the two from the checkout's state, once during
 * construction and again on each changed signal, so no copy of the discount is kept here. The
 * static summary functions turn that state into text and need no widget. Taps pass through
 * eligibility and permission checks before the checkout is touched.
 */
#include "ordering_module/checkout/view/widgets/apply_discount_button.h"

#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/view/screens/apply_discount_screen.h"
#include "shared/theme/app_style.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

ApplyDiscountButton::ApplyDiscountButton(CheckOutProvider &checkout, CustomerOfferProvider &offers,
                                         std::function<bool()> canDiscount, QWidget *parent)
    : QWidget(parent), m_checkout(checkout), m_offers(offers), m_canDiscount(std::move(canDiscount))
{
    setObjectName(QStringLiteral("applyDiscountButton"));
    auto *row = new QVBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_open = new QPushButton(l10n::tr("Settle_print_apply_discount"), this);
    m_open->setObjectName(QStringLiteral("openDiscountButton"));
    row->addWidget(m_open);
    m_applied = new QWidget(this);
    auto *applied = new QHBoxLayout(m_applied);
    auto *texts = new QVBoxLayout;
    m_title = new QLabel(m_applied);
    m_title->setObjectName(QStringLiteral("discountTitle"));
    m_line = new QLabel(m_applied);
    m_line->setObjectName(QStringLiteral("discountLine"));
    texts->addWidget(m_title);
    texts->addWidget(m_line);
    applied->addLayout(texts, 1);
    m_remove = new QPushButton(l10n::tr("printer_setting_remove"), m_applied);
    m_remove->setObjectName(QStringLiteral("removeDiscountButton"));
    applied->addWidget(m_remove);
    row->addWidget(m_applied);
    connect(m_open, &QPushButton::clicked, this, &ApplyDiscountButton::onTap);
    connect(m_remove, &QPushButton::clicked, this, &ApplyDiscountButton::removeDiscount);
    connect(&checkout, &CheckOutProvider::changed, this, &ApplyDiscountButton::refresh);
    refresh();
}

QString ApplyDiscountButton::summaryTitle(const CheckOutProvider &checkout)
{
    // A customer offer takes precedence over a coupon code on the order. The generic title is used
    // when neither exists.
    if (checkout.discount().selectedCustomerOffer())
        return l10n::tr("order_detail_happy_hour_discount");
    const QString code = checkout.order() ? checkout.order()->orderDetails.couponCode : QString();
    return code.isEmpty() ? l10n::tr("order_detail_discount_applied") : code;
}

QString ApplyDiscountButton::summaryLine(const CheckOutProvider &checkout)
{
    const CheckOutDiscountProvider &discount = checkout.discount();
    const QString tail = QStringLiteral(" OFF on item total");
    // The first source that has a value wins: customer offer, coupon, typed percentage, typed
    // amount, then the order's own figure. An offer of 12.5 is rounded half away from zero and
    // reads "13% OFF on item total".
    if (const auto &offer = discount.selectedCustomerOffer())
        return QString::number(qint64(std::llround(offer->percentage()))) + QStringLiteral("% OFF on item total");
    // Only a percentage coupon gets the sign: "10" reads "10% OFF on item total", or "10 OFF on
    // item total" for a flat one.
    if (const auto &coupon = discount.selectedCoupon())
        return coupon->discount + (coupon->isPercentage() ? QStringLiteral("%") : QString()) + tail;
    if (discount.discountType() == CheckOutDiscountProvider::kPercentage && !discount.discountPercentage().isEmpty())
        return discount.discountPercentage() + QStringLiteral("% OFF on item total");
    if (discount.discountType() == CheckOutDiscountProvider::kAmount && !discount.discountAmount().isEmpty())
        return discount.discountAmount() + tail;
    const double amount = checkout.order() ? checkout.order()->orderDetails.discountedAmount : 0.0;
    // Whole amounts keep one decimal, so 50 shows as "50.0". Others use Qt's default of six
    // significant digits, so 1234.567 shows as "1234.57".
    const QString shown = amount == std::floor(amount) ? QString::number(amount, 'f', 1) : QString::number(amount);
    return shown + tail;
}

void ApplyDiscountButton::refresh()
{
    const bool applied = m_checkout.discount().isDiscountApplied();
    m_open->setVisible(!applied);
    m_applied->setVisible(applied);
    // The button stays clickable even with nothing eligible, because onTap() answers that case
    // with a message. Only its look changes.
    m_open->setEnabled(true);
    AppStyle::setLook(m_open, "eligible", m_checkout.eligibleGroupDiscountTotal() > 0);
    if (applied) {
        m_title->setText(summaryTitle(m_checkout));
        m_line->setText(summaryLine(m_checkout));
    }
}

bool ApplyDiscountButton::removeDiscount()
{
    // An empty callback means no permission check is made. On refusal the discount stays and the
    // result is false.
    if (m_canDiscount && !m_canDiscount()) {
        CustomToast::showFailedCustomToast(l10n::tr("menu_screen_you_do_not_have_access"));
        return false;
    }
    m_checkout.clearDiscount();
    CustomToast::showCustomToast(l10n::tr("order_detail_discount_removed"));
    return true;
}

void ApplyDiscountButton::onTap()
{
    // Eligibility is tested first, then an existing discount, then permission. Removal can come
    // before the permission test below because removeDiscount() makes its own.
    if (m_checkout.eligibleGroupDiscountTotal() == 0) {
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_no_items_eligible_for_discount"));
        return;
    }
    if (m_checkout.discount().isDiscountApplied()) {
        removeDiscount();
        return;
    }
    if (m_canDiscount && !m_canDiscount()) {
        CustomToast::showFailedCustomToast(l10n::tr("menu_screen_you_do_not_have_access"));
        return;
    }
    // The screen starts from a cleared discount, and this happens only after every check has
    // passed, so a refused tap changes nothing.
    m_checkout.clearDiscount();
    m_checkout.discount().fetchCoupons();
    auto *screen = new ApplyDiscountScreen(m_checkout, m_offers, Responsive::isMobile(this));
    // Pops only while this screen is on top, so a late close request cannot remove another page.
    // With the screen as context, the connection ends when the screen is destroyed.
    connect(screen, &ApplyDiscountScreen::closeRequested, screen, [screen] {
        if (navigatorKey().current() == screen)
            navigatorKey().pop();
    });
    navigatorKey().push(screen);
}
