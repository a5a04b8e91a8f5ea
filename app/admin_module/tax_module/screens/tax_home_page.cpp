/*
 * Shows the entry page of the tax settings, with one card leading to the tax registrations and one
 * to the tax rates. The provider's registration state drives it: while that loads, a stacked
 * layout shows the loader in place of the cards, and each changed signal makes refresh choose
 * again. The fetch is queued by the first show. The way to the rates is open only while the
 * provider holds a registration number, which is checked at the tap. Layout is separate from this
 * and depends only on whether the window counts as mobile.
 */
#include "admin_module/tax_module/screens/tax_home_page.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/screens/tax_registration.h"
#include "admin_module/tax_module/screens/tax_screen.h"
#include "admin_module/tax_module/screens/tax_screen_parts.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"
#include "shared/toast/custom_toast.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace tax {

namespace {

// Wider pages leave the rest as equal space on both sides: a page 1248 wide has 1200 between its
// 24 margins, so the 900 wide content gets 150 left and right.
constexpr int kWidestContent = 900;

// One choice of the tax home: a tinted square with the card's picture, the
// title over the subtitle, and a forward arrow; the whole card takes the tap.
class HomeCard : public QAbstractButton {
public:
    // Builds the card from child labels; its size comes from their layout, as QAbstractButton has
    // no size hint of its own.
    HomeCard(const QString &icon, const QString &title, const QString &subtitle, QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        // Not drawn, since paintEvent paints only the frame; the labels show the words. It gives
        // the button itself a text that can be read from outside.
        setText(title);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(14);
        const QColor teal = theme::color(theme::kBrandTeal);
        auto *badge = new QLabel(this);
        badge->setFixedSize(48, 48);
        // Allocated in device pixels and then marked with the ratio, so drawing still uses 48 by
        // 48 units. At a ratio of 2 the pixmap holds 96 by 96 pixels and stays sharp.
        QPixmap square(QSize(48, 48) * devicePixelRatioF());
        square.setDevicePixelRatio(devicePixelRatioF());
        square.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the label; a pixmap
            // should not be copied while it is being painted on.
            QPainter painter(&square);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(CustomColors::liteFrom(teal));
            painter.drawRoundedRect(QRectF(0, 0, 48, 48), 10, 10);
            // The 24 wide icon is centred in the 48 wide square: (48 - 24) / 2 gives the offset of
            // 12.
            painter.drawPixmap(QRect(12, 12, 24, 24), svgPixmap(icon, QSize(24, 24), teal, devicePixelRatioF()));
        }
        badge->setPixmap(square);
        row->addWidget(badge, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *titleLabel = new QLabel(title, this);
        titleLabel->setWordWrap(true);
        QFont bold = AppTextStyles::semiBold(15).font;
        bold.setWeight(QFont::Bold);
        titleLabel->setFont(bold);
        texts->addWidget(titleLabel);
        auto *subtitleLabel = new QLabel(subtitle, this);
        subtitleLabel->setWordWrap(true);
        AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(subtitleLabel);
        texts->addWidget(subtitleLabel);
        row->addLayout(texts, 1);
        auto *arrow = new QLabel(this);
        arrow->setPixmap(svgPixmap(QStringLiteral("assets/chrome/chevron_right.svg"), QSize(20, 20),
                                   theme::color(theme::kGrey500), devicePixelRatioF()));
        row->addWidget(arrow, 0, Qt::AlignVCenter);
        // Taps on the texts belong to the card.
        for (QLabel *label : findChildren<QLabel *>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // QAbstractButton leaves painting to its subclasses, so the frame is drawn here in full; the
    // outline turns teal while the pointer is over the card.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(underMouse() ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey300), 1));
        painter.setBrush(theme::color(theme::kWhite));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
    // The outline colour depends on underMouse, so entering and leaving must each ask for a
    // repaint, or the old colour could remain.
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }
};

}   // namespace

// The provider and the menu sync are kept as references and passed on to the screens opened from
// here, so they must outlive this page. refresh and relayout come last because they use the
// stacked layout, the bars, the picture and the cards.
TaxHomePage::TaxHomePage(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_menuSync(menuSync)
{
    setObjectName(QStringLiteral("TaxHomePage"));
    QVBoxLayout *column = screenparts::shellColumn(this);
    const QString title = l10n::tr("tax_settings");
    m_bars = std::make_unique<screenparts::Bars>(
        screenparts::addBars(column, CustomAdminAppbar::ToLanding, title, title, this));

    m_body = new QStackedLayout;
    // Added first, so the loader has index 0 and the scroll area, added at the end, has index 1.
    // refresh and isLoaderShown rely on these numbers.
    m_body->addWidget(commonLoader(this));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("taxHomeScroll"));
    // Lets the page follow the width of the viewport, so long texts wrap instead of running out
    // sideways, where no scroll bar is offered. In a tall window the stretches centre the content;
    // in a low one it scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);
    auto *centring = new QHBoxLayout(page);
    centring->setContentsMargins(24, 24, 24, 24);
    auto *content = new QWidget(page);
    content->setMaximumWidth(kWidestContent);
    centring->addWidget(content);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addStretch(1);
    m_picture = new QLabel(content);
    m_picture->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_picture);
    m_heading = new QLabel(l10n::tr("tax_management"), content);
    m_heading->setObjectName(QStringLiteral("taxHomeHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_heading);
    auto *subtitle = new QLabel(l10n::tr("configure_manage_your_tax_settings"), content);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(subtitle);
    stack->addWidget(subtitle);
    stack->addSpacing(16);
    m_cards = new QBoxLayout(QBoxLayout::LeftToRight);
    m_registrations = new HomeCard(QStringLiteral("assets/tax/receipt.svg"), l10n::tr("add_tax_name_number"),
                                   l10n::tr("register_new_tax_information"), content);
    m_registrations->setObjectName(QStringLiteral("registrationsCard"));
    m_taxRates =
        new HomeCard(QStringLiteral("assets/tax/percent.svg"), l10n::tr("add_multiple_tax_to_be_applied_on_items"),
                     l10n::tr("manage_multiple_tax_rates"), content);
    m_taxRates->setObjectName(QStringLiteral("taxRatesCard"));
    // Equal stretch gives both cards the same share: side by side in 900 with a gap of 20, each is
    // 440 wide.
    m_cards->addWidget(m_registrations, 1);
    m_cards->addWidget(m_taxRates, 1);
    stack->addLayout(m_cards);
    stack->addStretch(1);
    m_body->addWidget(scroll);
    column->addLayout(m_body, 1);

    // Opens without a condition, unlike the rates card, so a user who has no registration number
    // yet can still get here.
    connect(m_registrations, &QAbstractButton::clicked, this,
            [this] { navigatorKey().push(new TaxRegistration(m_provider)); });
    connect(m_taxRates, &QAbstractButton::clicked, this, &TaxHomePage::openTaxRates);
    connect(&m_provider, &TaxProvider::changed, this, &TaxHomePage::refresh);
    refresh();
    relayout();
}

TaxHomePage::~TaxHomePage() = default;

bool TaxHomePage::isLoaderShown() const
{
    return m_body->currentIndex() == 0;
}

// Looks only at the loading flag, so a changed signal sent for another reason selects the page
// already shown and has no effect.
void TaxHomePage::refresh()
{
    m_body->setCurrentIndex(m_provider.isRegistrationLoading() ? 0 : 1);
}

void TaxHomePage::openTaxRates()
{
    // Read at the tap: a registration saved meanwhile counts at once.
    if (!m_provider.hasTaxRegistrationNo()) {
        // Uses the same text as the subtitle of the registrations card, which points the user to
        // the card to tap first.
        CustomToast::showCustomToast(l10n::tr("register_new_tax_information"));
        return;
    }
    navigatorKey().push(new TaxScreen(m_provider, m_menuSync));
}

// Can call relayout on every step of a resize because that returns early while the form stays the
// same.
void TaxHomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TaxHomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_opened)
        return;
    // Set before the timer fires, so hiding and showing the page again in between does not queue a
    // second fetch.
    m_opened = true;
    // After the first frame; the home does not wait for it.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_provider.getTaxRegistrationNo(), this, [] {}); });
}

// The bars are updated on every call, the rest only when the form changes. m_laidOut forces the
// first pass through: without it, a first result equal to the starting value of m_phone would
// leave the picture and heading unset.
void TaxHomePage::relayout()
{
    const bool phone = Responsive::isMobile(this);
    m_bars->show(phone);
    if (m_laidOut && phone == m_phone)
        return;
    m_laidOut = true;
    m_phone = phone;
    const int pictureHeight = phone ? 150 : 180;
    m_picture->setFixedHeight(pictureHeight);
    // The picture keeps a 4 to 3 shape: 180 high gives 240 wide and 150 gives 200. Multiplying
    // before dividing matters in whole numbers, as 4 / 3 on its own would be 1.
    m_picture->setPixmap(svgPixmap(QStringLiteral("assets/taxhome.svg"), QSize(pictureHeight * 4 / 3, pictureHeight),
                                   std::nullopt, devicePixelRatioF()));
    TextStyle heading = AppTextStyles::semiBold(phone ? 20 : 24, theme::color(theme::kBrandTeal));
    heading.font.setWeight(QFont::Bold);
    heading.applyTo(m_heading);
    m_cards->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_cards->setSpacing(phone ? 14 : 20);
}

}   // namespace tax
