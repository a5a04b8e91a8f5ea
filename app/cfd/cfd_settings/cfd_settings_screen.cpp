/*
 * Assembles the customer display settings page: an app bar at the top and a scrolling column of
 * sections under it. The constructor reads the current settings from the controller to fill four
 * text fields, then passes those fields to the sections that show them. The sections share the one
 * controller, and those for idle ads and branding also get the image picker. The screen itself
 * does no saving; it wires the parts together.
 */
#include "cfd/cfd_settings/cfd_settings_screen.h"

#include "cfd/cfd_settings/cfd_text_field.h"
#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/sections/branding_section.h"
#include "cfd/cfd_settings/sections/display_section.h"
#include "cfd/cfd_settings/sections/google_review_section.h"
#include "cfd/cfd_settings/sections/idle_ads_section.h"
#include "cfd/cfd_settings/sections/idle_welcome_section.h"
#include "cfd/cfd_settings/sections/privacy_section.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace cfd {

namespace {
// The example shown in the empty order-online link field.
constexpr char kOrderLinkExample[] = "https://order.example.com/your-restaurant";
constexpr int kSectionGap = 16;
}   // namespace

CfdSettingsScreen::CfdSettingsScreen(CfdSettingsController &controller, ImagePickerService &picker, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CfdSettingsScreen"));
    setAutoFillBackground(true);
    const shop::CustomerDisplaySettingsModel &settings = controller.settings();
    // The fields are made before the sections because the branding, welcome and review sections
    // take them as constructor arguments. They have no parent at this point.
    m_nameField = new CfdTextField(settings.restaurantName, l10n::tr("cfd_enter_restaurants_name"));
    m_offerField = new CfdTextField(settings.offerBannerText, l10n::tr("cfd_offer_banner_hint"));
    // A link that is not set becomes empty text, so the field shows its example instead.
    m_orderOnlineField = new CfdTextField(settings.orderOnlineQrUrl.value_or(QString()),
                                          QString::fromLatin1(kOrderLinkExample), Qt::ImhUrlCharactersOnly);
    m_reviewUrlField = new CfdTextField(settings.postOrderQrUrl.value_or(QString()), l10n::tr("cfd_enter_url"),
                                        Qt::ImhUrlCharactersOnly);
    m_nameField->setObjectName(QStringLiteral("cfd_restaurant_name"));
    m_offerField->setObjectName(QStringLiteral("cfd_offer_banner_text"));
    m_orderOnlineField->setObjectName(QStringLiteral("cfdOrderOnlineLink"));
    m_reviewUrlField->setObjectName(QStringLiteral("cfd_qr_url"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The registry is asked for a context if one is registered; otherwise the app bar gets a
    // default-constructed one.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    column->addWidget(
        new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("cfd_customer_display_settings"), chrome, this));

    // The app bar is outside the scroll area, so it stays in place while the sections move.
    auto *scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("cfdSettingsScroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the scroll area, which is why the horizontal scroll bar can be
    // off.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroller);
    page->setObjectName(QStringLiteral("cfdSettingsPage"));
    auto *sections = new QVBoxLayout(page);
    sections->setContentsMargins(24, 20, 24, 24);
    sections->setSpacing(kSectionGap);
    // The order of these calls is the order on the screen from top to bottom.
    sections->addWidget(new DisplaySection(controller, page));
    sections->addWidget(new IdleAdsSection(controller, picker, page));
    sections->addWidget(new BrandingSection(controller, picker, m_nameField, page));
    sections->addWidget(new IdleWelcomeSection(controller, m_offerField, m_orderOnlineField, page));
    sections->addWidget(new GoogleReviewSection(controller, m_reviewUrlField, page));
    sections->addWidget(new PrivacySection(controller, page));
    // Takes up the spare height in a tall window, so the sections stay together at the top instead
    // of spreading out.
    sections->addStretch(1);
    scroller->setWidget(page);
    // The stretch factor gives the scroll area the height that the app bar leaves.
    column->addWidget(scroller, 1);
}

}   // namespace cfd
