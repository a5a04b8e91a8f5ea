/*
 * Lays out the coupon page: a bar on top, chosen by window width, and the form in a scroll area
 * below it. Whether the page adds or edits is read once from the provider while building, so the
 * edit mode has to be set before the page is created.
 */
#include "admin_module/coupon_module/view/add_coupon_screen.h"

#include "admin_module/coupon_module/coupon_provider.h"
#include "admin_module/coupon_module/view/coupon_form_body.h"
#include "admin_module/coupon_module/view/coupon_screen.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace coupon {

AddCouponScreen::AddCouponScreen(CouponProvider &coupons, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AddCouponScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool editing = coupons.isEditMode();
    const bool narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    if (narrow) {
        column->addWidget(CouponScreen::mobileBar(l10n::tr(editing ? "update_coupon" : "add_coupon"), this));
    } else {
        ChromeContext chrome;
        if (getIt().isRegistered<ChromeContext>())
            chrome = getIt().get<ChromeContext>();
        column->addWidget(new CustomAdminAppbar(CustomAdminAppbar::CloseScreen,
                                                l10n::tr(editing ? "edit_discount_coupon" : "add_discount_coupon"),
                                                chrome, this));
    }
    // The form calls this after a saved edit, which may be long after the press. By then the page
    // may be gone, making self null, or another page may be on top; popping without the check
    // would close that other page.
    QPointer<AddCouponScreen> self(this);
    m_form = new CouponFormBody(
        coupons,
        [self] {
            if (self && navigatorKey().current() == self)
                navigatorKey().pop();
        },
        this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_form);
    column->addWidget(scroll, 1);
}

}   // namespace coupon
