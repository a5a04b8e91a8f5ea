/*
 * Fills the phone ordering header once, from the stored preferences, in one of two layouts. Demo
 * mode gets a sign-up button and a notice, and the constructor returns early. Otherwise it shows
 * the shop, the user and, when offered, the scanner. Nothing here listens for changes, so new
 * preference values appear only in a newly built bar.
 */
#include "shared/app_bars/home_screen_app_bar.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QString HomeScreenAppBar::roleText(const std::optional<QString> &userType)
{
    // An empty optional is unequal to any string, so a user without a stored type falls through
    // both checks to the last text.
    if (userType == QStringLiteral("1"))
        return l10n::tr("order_detail_cashier");
    if (userType == QStringLiteral("2"))
        return l10n::tr("order_detail_waiter");
    return l10n::tr("order_detail_admin");
}

HomeScreenAppBar::HomeScreenAppBar(const ChromeContext &context, QWidget *parent) : QFrame(parent), m_context(context)
{
    setObjectName(QStringLiteral("homeScreenAppBar"));
    // This is a minimum, not a fixed height, which leaves the bar room to grow.
    setMinimumHeight(chrome::kBarHeight);
    const QColor black = theme::color(theme::kBlack);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 8, 4);
    row->setSpacing(8);

    // An unset demo flag counts as normal mode.
    if (AppPref::getIsDemoMode().value_or(false)) {
        if (nav::registry().offers(nav::Id::RestaurantOnboarding)) {
            auto *signup = new QPushButton(l10n::tr("order_detail_free_signup"), this);
            signup->setObjectName(QStringLiteral("signupButton"));
            AppTextStyles::semiBold(16, theme::color(theme::kWhite)).applyTo(signup);
            chrome::applyPrimaryLook(signup);
            connect(signup, &QPushButton::clicked, this, [] { chrome::openOnTop<nav::Id::RestaurantOnboarding>(); });
            row->addWidget(signup);
        }
        // The stretch keeps the notice at the right end, with or without the sign-up button.
        row->addStretch(1);
        auto *demo = new QLabel(l10n::tr("order_detail_demo_mode"), this);
        demo->setObjectName(QStringLiteral("demoModeText"));
        AppTextStyles::semiBold(18, theme::color(theme::kFailureRed)).applyTo(demo);
        row->addWidget(demo);
        return;
    }

    auto *shop = new QLabel(AppPref::getShopName().value_or(QString()), this);
    shop->setObjectName(QStringLiteral("shopTitle"));
    shop->setWordWrap(true);
    // Caps the wrapped name at two lines plus 2 pixels: a line spacing of 27 gives 56. It is
    // measured with the same font that is applied below.
    shop->setMaximumHeight(2 * QFontMetrics(AppTextStyles::poppins(black, 18, QFont::Normal).font).lineSpacing() + 2);
    shop->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::poppins(black, 18, QFont::Normal).applyTo(shop);
    row->addWidget(shop, 1);

    row->addWidget(chrome::pictureLabel(QStringLiteral("person"), 24, black, this));
    auto *who = new QVBoxLayout;
    who->setSpacing(0);
    auto *name = new QLabel(AppPref::getUserName().value_or(QString()), this);
    name->setObjectName(QStringLiteral("userName"));
    AppTextStyles::body(14, black).applyTo(name);
    auto *role = new QLabel(roleText(AppPref::getUserType()), this);
    role->setObjectName(QStringLiteral("userRole"));
    AppTextStyles::body(12, theme::color(theme::kGrey500)).applyTo(role);
    who->addWidget(name);
    who->addWidget(role);
    row->addLayout(who);

    if (nav::registry().offers(nav::Id::ScanAndAddToCart)) {
        auto *scan = new QToolButton(this);
        scan->setObjectName(QStringLiteral("barcodeScanButton"));
        scan->setAutoRaise(true);
        scan->setIcon(chrome::pictureIcon(QStringLiteral("barcode"), 24, black));
        scan->setIconSize(QSize(24, 24));
        // The registry is asked again at the click, so the button holds no opener of its own.
        connect(scan, &QToolButton::clicked, this, [] { nav::registry().callIfOffered<nav::Id::ScanAndAddToCart>(); });
        row->addWidget(scan);
    }
}
