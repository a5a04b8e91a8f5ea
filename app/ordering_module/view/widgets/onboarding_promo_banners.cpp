/*
 * Builds the website banner and, on wide windows, a second one that invites a test order. The
 * stored sub-domain decides once, in the constructor, whether the site counts as live; that choice
 * sets the texts and which buttons are enabled. The clicks run copies of the handlers in Actions,
 * so the struct need not outlive the constructor. A later change of sub-domain or width shows only
 * in a newly built widget.
 */
#include "ordering_module/view/widgets/onboarding_promo_banners.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// The parent supplies the style the icon is drawn from and also owns the returned label.
QLabel *bannerIcon(QWidget *parent, QStyle::StandardPixmap which)
{
    auto *icon = new QLabel(parent);
    icon->setPixmap(parent->style()->standardIcon(which).pixmap(32, 32));
    return icon;
}

}   // namespace

QUrl webStoreUrl(const QString &subDomain, const QString &storefrontDomain)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // Spaces around the name are dropped, so " cafe " gives "cafe", and a name of spaces only
    // counts as empty.
    const QString sub = subDomain.trimmed().isEmpty() ? QStringLiteral("yourrestaurant") : subDomain.trimmed();
    url.setHost(sub + QLatin1Char('.') + storefrontDomain);
    return url;
}

OnboardingPromoBanners::OnboardingPromoBanners(Actions actions, const QString &storefrontDomain, bool narrow,
                                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("onboardingPromoBanners"));
    const QString subDomain = AppPref::getShopSubDomain();
    // Uses the same trimmed test as webStoreUrl, so the placeholder name cannot appear on a banner
    // shown as live.
    const bool live = !subDomain.trimmed().isEmpty();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *website = new QFrame(this);
    website->setObjectName(QStringLiteral("websiteLiveBanner"));
    auto *texts = new QVBoxLayout;
    m_caption = new ElidedLabel(live ? l10n::tr("menu_screen_website_built_by_us_live_now")
                                     : l10n::tr("menu_screen_website_built_by_us"),
                                website);
    m_caption->setObjectName(QStringLiteral("websiteCaption"));
    m_caption->setProperty("role", "strong");
    // Only the host is shown, without the scheme; building it through webStoreUrl keeps the line
    // in step with the address that function gives.
    m_site = new ElidedLabel(
        live ? webStoreUrl(subDomain, storefrontDomain).host() : l10n::tr("menu_screen_website_being_set_up"), website);
    m_site->setObjectName(QStringLiteral("websiteSite"));
    for (QLabel *label : {m_caption, m_site}) {
        // The text width must not hold the banner open, so long lines can give way to the buttons.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(label);
    }
    auto *lead = new QHBoxLayout;
    lead->addWidget(bannerIcon(website, QStyle::SP_DriveNetIcon));
    lead->addLayout(texts, 1);

    m_visit = new QPushButton(website);
    m_visit->setObjectName(QStringLiteral("visitWebsiteButton"));
    m_visit->setProperty("variant", "outlined");
    // A narrow window has room for the icon only, so the wording moves to the tooltip.
    if (narrow) {
        m_visit->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        m_visit->setToolTip(l10n::tr("menu_screen_place_live_order_on_your_website"));
    } else {
        m_visit->setText(l10n::tr("menu_screen_place_live_order_on_your_website"));
    }
    // Needs both a live site and a handler; a site still being set up leaves the button visible
    // but disabled.
    m_visit->setEnabled(live && bool(actions.openWebsite));
    connect(m_visit, &QPushButton::clicked, this, [open = actions.openWebsite] {
        if (open)
            open();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_visit);
    // Without this action m_start stays null and no button is made, so startButton() may return
    // nullptr. The lambda can call its copy unchecked because of this test.
    if (actions.startTakingOrders) {
        m_start = new QPushButton(l10n::tr("menu_screen_start_taking_orders") + QStringLiteral(" \u2192"), website);
        m_start->setObjectName(QStringLiteral("startTakingOrdersButton"));
        connect(m_start, &QPushButton::clicked, this, [start = actions.startTakingOrders] { start(); });
        buttons->addWidget(m_start);
    }
    for (QPushButton *button : {m_visit, m_start}) {
        // m_start may be missing, so the loop has to skip null.
        if (button)
            button->setMinimumHeight(45);
    }
    if (narrow) {
        auto *inner = new QVBoxLayout(website);
        inner->addLayout(lead);
        inner->addSpacing(14);
        // The stretch after the buttons keeps them together at the leading edge instead of
        // spreading them over the line.
        buttons->addStretch();
        inner->addLayout(buttons);
    } else {
        auto *inner = new QHBoxLayout(website);
        inner->addLayout(lead, 1);
        inner->addLayout(buttons);
    }
    column->addWidget(website);

    // Whatever follows exists on wide windows only; anything meant for both widths has to go above
    // this return.
    if (narrow)
        return;
    auto *tryIt = new QFrame(this);
    tryIt->setObjectName(QStringLiteral("tryAsCustomerBanner"));
    auto *row = new QHBoxLayout(tryIt);
    row->addWidget(bannerIcon(tryIt, QStyle::SP_DialogApplyButton));
    auto *tryTexts = new QVBoxLayout;
    auto *title = new ElidedLabel(l10n::tr("menu_screen_try_it_like_a_customer_would"), tryIt);
    title->setProperty("role", "strong");
    auto *line = new ElidedLabel(l10n::tr("menu_screen_open_site_place_test_order_desc"), tryIt);
    for (QLabel *label : {title, line}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tryTexts->addWidget(label);
    }
    row->addLayout(tryTexts, 1);
    m_testOrder = new QPushButton(l10n::tr("menu_screen_place_an_online_test_order"), tryIt);
    m_testOrder->setObjectName(QStringLiteral("promoTestOrderButton"));
    m_testOrder->setProperty("variant", "primary");
    m_testOrder->setMinimumHeight(45);
    // Enabled by the live site alone, unlike the visit button; a missing handler is caught at the
    // click.
    m_testOrder->setEnabled(live);
    connect(m_testOrder, &QPushButton::clicked, this, [test = actions.placeTestOrder] {
        if (test)
            test();
    });
    row->addWidget(m_testOrder);
    column->addWidget(tryIt);
}

QString OnboardingPromoBanners::captionText() const
{
    return m_caption->text();
}

QString OnboardingPromoBanners::siteText() const
{
    return m_site->text();
}
