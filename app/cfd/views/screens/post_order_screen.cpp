/*
 * Shows the page after an order: a title, a QR code and texts that depend on the action the
 * provider names. refresh() has textsFor() turn the action into one set of texts, then lets the
 * provider's own title and link take precedence over the defaults. The content sits in a scroll
 * area so that a low screen can still reach all of it, while the badge belongs to the screen
 * itself and is placed by resizeEvent().
 */
#include "cfd/views/screens/post_order_screen.h"

#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/widgets/cfd_mark.h"
#include "cfd/views/widgets/cfd_pill.h"
#include "cfd/views/widgets/cfd_qr.h"
#include "cfd/views/widgets/tablorix_badge.h"
#include "localization/app_localizations.h"
#include "localization/app_keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace cfd {

namespace {

constexpr int kPostOrderQrSize = 220;

// The wording for one action. Besides the star on the pill, star decides whether the row of five
// stars and the second line show, so a secondLine without star stays hidden.
struct ActionTexts {
    QString pill;
    bool star = false;
    QString title;
    QString qrLine;
    QString secondLine;
};

// An empty action counts as a review. An action not known here takes the last return: the review
// label with a plain thank-you and no stars.
ActionTexts textsFor(const QString &action, const QString &restaurantName)
{
    if (action == QLatin1String("review") || action.isEmpty()) {
        // With a name the title is a sentence whose "{name}" is filled in; without one a different
        // sentence is used, so no gap is left where the name would stand.
        return {l10n::tr("cfd_google_review_label"), true,
                restaurantName.isEmpty()
                    ? l10n::tr("cfd_did_we_earn_5_stars")
                    : l10n::fillTokens(l10n::tr("cfd_review_restaurant_on_google"), {{"{name}", restaurantName}}),
                l10n::tr("cfd_scan_with_your_camera_to_review"), l10n::tr("cfd_it_takes_10_seconds")};
    }
    if (action == QLatin1String("loyalty"))
        return {
            l10n::tr("cfd_loyalty"), false, l10n::tr("cfd_thank_you"), l10n::tr("cfd_earn_points_on_every_order"), {}};
    if (action == QLatin1String("referral"))
        return {l10n::tr("cfd_refer_a_friend"),
                false,
                l10n::tr("cfd_thank_you"),
                l10n::tr("cfd_share_code_after_scanning"),
                {}};
    if (action == QLatin1String("order_online"))
        return {l10n::tr("cfd_order_online"),
                false,
                l10n::tr("cfd_thank_you"),
                l10n::tr("cfd_skip_queue_with_tablorix"),
                {}};
    return {
        l10n::tr("cfd_google_review_label"), false, l10n::tr("cfd_thank_you"), l10n::tr("cfd_it_takes_10_seconds"), {}};
}

}   // namespace

PostOrderScreen::PostOrderScreen(const CustomerDisplayProvider &display, CfdLinks links, QWidget *parent)
    : CfdScreenView(display, Background::gradient, parent), m_links(std::move(links))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content grow to the size of the view, so that the stretches above and below centre
    // it. Content taller than the view keeps its height and scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view must not paint a background of its own, or it would cover the gradient of the
    // screen behind it.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(32, 28, 32, 48);
    column->setSpacing(14);
    column->addStretch(1);
    m_pill = new CfdPill(content);
    m_pill->setFont(cfdFont(16, QFont::Bold));
    column->addWidget(m_pill, 0, Qt::AlignHCenter);
    m_title = cfdLabel(content, 34, QFont::Bold, QColor::fromRgba(kCfdInk), Qt::AlignCenter, true);
    column->addWidget(m_title);
    m_stars = cfdLabel(content, 30, QFont::Normal, QColor::fromRgba(kCfdAmber));
    m_stars->setText(QStringLiteral("★★★★★"));
    column->addWidget(m_stars);
    m_qr = new CfdQr(kPostOrderQrSize, content);
    column->addWidget(m_qr, 0, Qt::AlignHCenter);
    auto *scanRow = new QHBoxLayout;
    scanRow->setSpacing(10);
    scanRow->addStretch(1);
    m_scanner = new CfdMark(CfdMark::Kind::scanner, 26, content);
    scanRow->addWidget(m_scanner);
    m_qrLine = cfdLabel(content, 18, QFont::DemiBold, QColor::fromRgba(kCfdInk));
    scanRow->addWidget(m_qrLine);
    scanRow->addStretch(1);
    column->addLayout(scanRow);
    m_secondLine = cfdLabel(content, 16, QFont::Medium, QColor::fromRgba(kCfdGreyText));
    column->addWidget(m_secondLine);
    column->addStretch(1);
    scroll->setWidget(content);
    // setWidget() fills the content's background; the gradient shows through.
    content->setAutoFillBackground(false);

    // A child of the screen and not of the content, so it stays in its corner while the content
    // scrolls.
    m_badge = new TablorixBadge(this);
}

void PostOrderScreen::refresh()
{
    const CustomerDisplayProvider &d = display();
    const ActionTexts texts = textsFor(d.postOrderAction(), d.restaurantName());
    m_pill->setText(texts.pill);
    m_pill->setColors(colors().primary, Qt::white);
    // An empty lead takes away the star that an earlier review action may have left.
    m_pill->setLead(texts.star ? QStringLiteral("★") : QString(), QColor::fromRgba(kCfdAmber));
    // A title from the provider wins over the action's own, for every action.
    m_title->setText(d.postOrderTitle().isEmpty() ? texts.title : d.postOrderTitle());
    m_stars->setVisible(texts.star);
    const std::optional<QString> &link = d.postOrderQrUrl();
    // A missing link and an empty one are treated alike: either way the review link is encoded,
    // whatever the action.
    m_qr->setData(link && !link->isEmpty() ? *link : m_links.review);
    m_qr->setFrameColor(colors().primary);
    m_scanner->setColor(colors().primary);
    m_qrLine->setText(texts.qrLine);
    m_secondLine->setText(texts.secondLine);
    m_secondLine->setVisible(texts.star);
    m_badge->setColor(colors().primary);
    m_badge->setVisible(d.showBranding());
    // The badge lies in no layout, so it is placed anew in case its size has changed; the handler
    // ignores its argument, which may therefore be null.
    resizeEvent(nullptr);
}

QString PostOrderScreen::pillText() const
{
    return m_pill->text();
}

// Answers from the pill's lead, which refresh() fills for the review action and empties for the
// others.
bool PostOrderScreen::pillHasStar() const
{
    return !m_pill->lead().isEmpty();
}

QString PostOrderScreen::title() const
{
    return m_title->text();
}

bool PostOrderScreen::showsStars() const
{
    return !m_stars->isHidden();
}

QString PostOrderScreen::qrLine() const
{
    return m_qrLine->text();
}

// Empty when the line is hidden, even if the label holds a text, as it does for an unknown action.
QString PostOrderScreen::secondLine() const
{
    return m_secondLine->isHidden() ? QString() : m_secondLine->text();
}

bool PostOrderScreen::showsCornerBadge() const
{
    return !m_badge->isHidden();
}

void PostOrderScreen::resizeEvent(QResizeEvent *)
{
    const QSize badge = m_badge->sizeHint();
    // On a screen of 1024 by 768, a badge of 100 by 30 goes to x = 1024 - 24 - 100 = 900 and y =
    // 768 - 24 - 30 = 714.
    m_badge->setGeometry(width() - 24 - badge.width(), height() - 24 - badge.height(), badge.width(), badge.height());
    // The scroll area fills the whole screen, so the badge has to lie above it to be seen.
    m_badge->raise();
}

}   // namespace cfd
