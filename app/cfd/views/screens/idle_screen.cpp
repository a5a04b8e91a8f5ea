/*
 * Builds the whole idle page once and afterwards only fills, shows and hides its parts. refresh()
 * passes the provider's ad and rotation settings to the two timers through arm() and then calls
 * showContent(); a timer tick moves its own index on and calls showContent() as well.
 * showContent() chooses between the full-screen ad and the column with its panel, and records the
 * choice in m_panel. The column, the full-screen ad, the name pill and the corner badge lie in no
 * layout, so resizeEvent() places them.
 */
#include "cfd/views/screens/idle_screen.h"

#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/widgets/cfd_pill.h"
#include "cfd/views/widgets/cfd_qr.h"
#include "cfd/views/widgets/restaurant_logo.h"
#include "cfd/views/widgets/smart_image.h"
#include "cfd/views/widgets/tablorix_badge.h"
#include "localization/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace cfd {

namespace {

constexpr int kIdleQrSize = 190;
constexpr int kBannerWidth = 880;
constexpr int kBannerHeight = 160;
// Distance from the screen's edges, for the name pill at the top left and the badge at the bottom
// right.
constexpr int kCornerMargin = 24;

}   // namespace

// Creates the widgets; their texts and pictures come with refresh(). The factory is called once
// for each timer, since ads and panels turn at their own pace. Siblings created later lie higher,
// so the name pill covers the full-screen ad and the corner badge covers the column.
IdleScreen::IdleScreen(const CustomerDisplayProvider &display, CfdLinks links, IntervalTimerFactory timers,
                       QWidget *parent)
    : CfdScreenView(display, Background::gradient, parent), m_links(std::move(links)),
      m_adTimer(timers ? timers() : makeIntervalTimer()), m_rotationTimer(timers ? timers() : makeIntervalTimer())
{
    connect(m_adTimer.get(), &IntervalTimer::fired, this, [this] {
        ++m_adIndex;
        showContent();
    });
    connect(m_rotationTimer.get(), &IntervalTimer::fired, this, [this] {
        ++m_rotationIndex;
        showContent();
    });

    m_fullAd = new SmartImage({}, this);
    m_namePill = new CfdPill(this);
    m_namePill->setFont(cfdFont(20, QFont::Bold));
    m_namePill->setColors(Qt::white, QColor::fromRgba(kCfdInk));

    m_column = new QWidget(this);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(32, 32, 32, 56);
    column->setSpacing(22);
    column->addStretch(1);
    m_logo = new RestaurantLogo(120, 28, m_column);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_welcome = cfdLabel(m_column, 40, QFont::Bold, QColor::fromRgba(kCfdInk));
    m_welcome->setTextFormat(Qt::RichText);
    column->addWidget(m_welcome);
    m_offerStrip = new CfdPill(m_column);
    m_offerStrip->setFont(cfdFont(20, QFont::DemiBold));
    m_offerStrip->setColors(QColor::fromRgba(kCfdAmber), Qt::white);
    m_offerStrip->setPadding(26, 10);
    column->addWidget(m_offerStrip, 0, Qt::AlignHCenter);

    m_banner = new SmartImage({}, m_column);
    m_banner->setCornerRadius(18);
    m_banner->setMaximumWidth(kBannerWidth);
    m_banner->setFixedHeight(kBannerHeight);
    m_banner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // As wide as the screen allows up to its width, centred.
    auto *bannerRow = new QHBoxLayout;
    bannerRow->addStretch(1);
    // Stretches of 1, 100 and 1 give the banner nearly the whole row until it reaches its maximum
    // of 880; width beyond that goes to the two sides equally.
    bannerRow->addWidget(m_banner, 100);
    bannerRow->addStretch(1);
    column->addLayout(bannerRow);

    m_qrPanel = new QWidget(m_column);
    auto *qrRow = new QHBoxLayout(m_qrPanel);
    qrRow->setSpacing(28);
    m_qr = new CfdQr(kIdleQrSize, m_qrPanel);
    qrRow->addWidget(m_qr);
    m_qrText =
        cfdLabel(m_qrPanel, 24, QFont::DemiBold, QColor::fromRgba(kCfdInk), Qt::AlignLeft | Qt::AlignVCenter, true);
    m_qrText->setMaximumWidth(320);
    qrRow->addWidget(m_qrText);
    column->addWidget(m_qrPanel, 0, Qt::AlignHCenter);

    m_loyaltyPanel = new QWidget(m_column);
    auto *loyalty = new QVBoxLayout(m_loyaltyPanel);
    loyalty->addWidget(cfdLabel(m_loyaltyPanel, 64, QFont::Normal, QColor::fromRgba(kCfdInk)));
    // The label is fetched back as item 0 of the layout, so nothing else may be added to that
    // layout before it.
    static_cast<QLabel *>(loyalty->itemAt(0)->widget())->setText(QStringLiteral("💎"));
    m_loyaltyText = cfdLabel(m_loyaltyPanel, 26, QFont::DemiBold, QColor::fromRgba(kCfdInk), Qt::AlignCenter, true);
    loyalty->addWidget(m_loyaltyText);
    column->addWidget(m_loyaltyPanel, 0, Qt::AlignHCenter);

    m_panelBadge = new TablorixBadge(m_column);
    column->addWidget(m_panelBadge, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_cornerBadge = new TablorixBadge(this);
}

// The callbacks reach this screen's widgets, so both timers stop before the members are destroyed.
IdleScreen::~IdleScreen()
{
    m_adTimer->stop();
    m_rotationTimer->stop();
}

// Restarts the timers only when a value differs from the last ones. Without that check, refreshes
// arriving more often than every 3.5 s would begin the period anew each time and the panel would
// not turn. Values equal to the defaults of Armed need no timer, so even a first call may return
// early.
void IdleScreen::arm(const Armed &values)
{
    if (values == m_armed)
        return;
    m_armed = values;
    m_adTimer->stop();
    m_rotationTimer->stop();
    // A single picture has nothing to turn to, so the ad timer needs two.
    if (values.adsEnabled && values.images >= 2)
        m_adTimer->start(std::chrono::milliseconds(values.interval), true);
    if (values.entries >= 1)
        m_rotationTimer->start(kRotationPeriod, true);
}

void IdleScreen::refresh()
{
    const CustomerDisplayProvider &d = display();
    // The values go in by position and must follow the order of Armed; the two counts share a
    // type, so swapping them would still compile.
    arm(Armed{d.adsEnabled(), d.adImages().size(), d.adRotateMs(), d.rotation().size()});
    showContent();
}

std::optional<QString> IdleScreen::currentAd() const
{
    const QStringList &images = display().adImages();
    if (!display().adsEnabled() || images.isEmpty())
        return std::nullopt;
    // The index only grows and is cut to the list here, so it stays in range when the list changes
    // length: index 5 gives position 2 of three pictures and position 1 of two.
    return images.at(qsizetype(m_adIndex % quint64(images.size())));
}

void IdleScreen::showContent()
{
    const CustomerDisplayProvider &d = display();
    const bool haveAds = d.adsEnabled() && !d.adImages().isEmpty();
    const bool full = haveAds && d.adPlacement() == QLatin1String("full");
    m_fullAd->setVisible(full);
    m_namePill->setVisible(full);
    m_column->setVisible(!full);
    m_cornerBadge->setVisible(!full && d.showBranding());
    // The column is hidden in this case, so its parts keep their last content and the function
    // ends early. The name pill is in no layout and has to take the size of its new text by
    // itself.
    if (full) {
        m_panel = IdlePanel::fullAd;
        m_fullAd->setSource(currentAd());
        m_namePill->setText(d.restaurantName());
        m_namePill->adjustSize();
        return;
    }

    m_logo->setLogo(d.restaurantName(), d.logoUrl(), colors().primary);
    // The label reads HTML, so both texts are escaped and a name such as "A<B" appears as written.
    // arg() applies to the span alone, and passing both values in one call keeps a "%1" inside the
    // name from being replaced.
    m_welcome->setText(l10n::tr("cfd_welcome_to").toHtmlEscaped()
                       + QStringLiteral("<span style=\"color:%1\">%2</span>")
                             .arg(colors().primary.name(), d.restaurantName().toHtmlEscaped()));
    const std::optional<QString> &banner = d.offerBanner();
    m_offerStrip->setVisible(banner && !banner->isEmpty());
    m_offerStrip->setText(banner.value_or(QString()));

    const bool adBanner = haveAds && d.adPlacement() == QLatin1String("banner");
    m_banner->setVisible(adBanner);
    if (adBanner) {
        m_panel = IdlePanel::adBanner;
        m_banner->setSource(currentAd());
    } else {
        // An empty rotation counts as the single entry "orderOnline", which also keeps the
        // remainder below from dividing by zero.
        const QStringList entries = d.rotation().isEmpty() ? QStringList{QStringLiteral("orderOnline")} : d.rotation();
        const QString &entry = entries.at(qsizetype(m_rotationIndex % quint64(entries.size())));
        if (entry == QLatin1String("orderOnline") || entry == QLatin1String("reviewQr"))
            m_panel = IdlePanel::orderOnlineQr;
        else if (entry == QLatin1String("loyalty"))
            m_panel = IdlePanel::loyalty;
        else
            m_panel = IdlePanel::badge;
    }
    // At most one of these three shows; with an ad banner m_panel matches none of them and all are
    // hidden.
    m_qrPanel->setVisible(m_panel == IdlePanel::orderOnlineQr);
    m_loyaltyPanel->setVisible(m_panel == IdlePanel::loyalty);
    m_panelBadge->setVisible(m_panel == IdlePanel::badge);
    if (m_panel == IdlePanel::orderOnlineQr) {
        // A link given empty is shown as given; only a missing one is replaced.
        m_qr->setData(d.orderOnlineQrUrl().value_or(m_links.orderOnline));
        m_qr->setFrameColor(colors().primary);
        m_qrText->setText(l10n::tr("cfd_scan_to_order_online"));
    }
    m_loyaltyText->setText(l10n::tr("cfd_join_loyalty_club"));
    m_panelBadge->setColor(colors().primary);
    m_cornerBadge->setColor(colors().primary);
    m_cornerBadge->adjustSize();
    // Placed by hand because the badge's size may have changed without the screen being resized;
    // the event itself is not used, so null will do.
    resizeEvent(nullptr);
}

QString IdleScreen::qrData() const
{
    return m_qr->data();
}

QString IdleScreen::welcomeText() const
{
    return QTextDocumentFragment::fromHtml(m_welcome->text()).toPlainText();
}

// isHidden() reads the strip's own flag, so the answer does not depend on the window being on
// screen.
QString IdleScreen::offerStrip() const
{
    return m_offerStrip->isHidden() ? QString() : m_offerStrip->text();
}

bool IdleScreen::showsCornerBadge() const
{
    return !m_cornerBadge->isHidden();
}

void IdleScreen::resizeEvent(QResizeEvent *)
{
    m_fullAd->setGeometry(rect());
    m_namePill->move(kCornerMargin, kCornerMargin);
    m_column->setGeometry(rect());
    // On a screen of 1280 by 800, a badge of 120 by 40 goes to x = 1280 - 24 - 120 = 1136 and y =
    // 800 - 24 - 40 = 736.
    const QSize badge = m_cornerBadge->sizeHint();
    m_cornerBadge->setGeometry(width() - kCornerMargin - badge.width(), height() - kCornerMargin - badge.height(),
                               badge.width(), badge.height());
}

}   // namespace cfd
