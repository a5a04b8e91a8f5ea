/*
 * Builds a page of cards once, in the constructor, and afterwards changes only the texts that come
 * from the provider and the direction of two box layouts. The file-local helpers make the cards,
 * and the constructor keeps pointers to the labels and layouts that must change later. refresh()
 * copies the provider's optional overview into those labels, once at construction and again on its
 * `changed` signal. arrange() runs on a resize and when Responsive::followWindow calls back,
 * turning the rows into columns on a mobile layout. The page holds no referral data of its own
 * apart from the renewal lines it last showed.
 */
#include "admin_module/restaurant_refer/view/screen/overview_screen.h"

#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_timeline.h"
#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>

namespace restaurantrefer {

namespace {

// A round badge with the card's icon.
QLabel *badge(const QString &iconAsset, QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setFixedSize(48, 48);
    icon->setAlignment(Qt::AlignCenter);
    // The 24px radius is half of the fixed 48px side, which makes the square a circle; change both
    // together.
    icon->setStyleSheet(QStringLiteral("background:rgba(10,168,158,0.10);border-radius:24px;"));
    icon->setPixmap(svgPixmap(iconAsset, QSize(24, 24), QColor::fromRgba(kAccent), icon->devicePixelRatioF()));
    return icon;
}

// A white card: the badge beside a column of the label and the value.
QFrame *statCard(const QString &iconAsset, const QString &label, QLabel *value, QWidget *parent,
                 QVBoxLayout **column = nullptr)
{
    auto *card = new QFrame(parent);
    setReferLook(card, "whiteCard");
    card->setMinimumHeight(104);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(14);
    row->addWidget(badge(iconAsset, card), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *caption = referLabel(label, "body", card);
    // Caps the caption at two lines of text plus 4px of slack: a line spacing of 17 gives 17 * 2 +
    // 4 = 38px.
    caption->setMaximumHeight(caption->fontMetrics().lineSpacing() * 2 + 4);
    texts->addWidget(caption);
    // A null value leaves the column with just the caption and the stretch. The renewal card uses
    // this and inserts its own lines through `column`.
    if (value)
        texts->addWidget(value);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    if (column)
        *column = texts;
    return card;
}

// Six bars 22 apart in height, standing on the bottom edge.
class GrowingBars : public QWidget {
public:
    // The paint code relies on this height of 150: it is the baseline the bars stand on and the
    // height of the tallest one, 40 + 22 * 5.
    explicit GrowingBars(QWidget *parent) : QWidget(parent) { setFixedHeight(150); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = QColor::fromRgba(0xFF3BB9B1);
        fill.setAlphaF(0.45f);
        // Six bars share what is left after five gaps of 12. A width of 300 gives (300 - 60) / 6 =
        // 40 per bar, with left edges at 0, 52, 104 and so on.
        const qreal barWidth = (width() - 5 * 12.0) / 6.0;
        for (int i = 0; i < 6; ++i) {
            const qreal height = 40 + 22 * i;
            const QRectF bar(i * (barWidth + 12), 150 - height, barWidth, height);
            QPainterPath path;
            // The rounded shape reaches 4px below the bar and the clip cuts that part off, so the
            // top corners are round and the bottom ones square. setClipRect replaces the previous
            // clip by default, so each bar gets its own.
            path.addRoundedRect(bar.adjusted(0, 0, 0, 4), 4, 4);
            painter.setClipRect(bar);
            painter.fillPath(path, fill);
        }
    }
};

QWidget *freeMonthCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("freeMonthCard"));
    setReferLook(card, "freeMonth");
    auto *column = new QVBoxLayout(card);
    // No outer margin, so that the divider runs from edge to edge; the upper and lower parts bring
    // their own 20px padding.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *upper = new QVBoxLayout;
    upper->setContentsMargins(20, 20, 20, 16);
    upper->setSpacing(6);
    upper->addWidget(referLabel(l10n::tr("restaurant_refer_one_free_month"), "accentHeading", card));
    upper->addWidget(referLabel(l10n::tr("restaurant_refer_added_to_your_tablorix_plan"), "body", card));
    column->addLayout(upper);
    auto *rule = new QFrame(card);
    setReferLook(rule, "divider");
    rule->setStyleSheet(QStringLiteral("background:#CBEAE7;"));
    column->addWidget(rule);
    auto *lower = new QVBoxLayout;
    lower->setContentsMargins(20, 16, 20, 20);
    lower->setSpacing(12);
    lower->addWidget(referLabel(l10n::tr("restaurant_refer_unlocks_when_referral_starts"), "body", card));
    lower->addWidget(new GrowingBars(card));
    auto *foot = new QHBoxLayout;
    auto *left = referLabel(l10n::tr("restaurant_refer_one_restaurant_one_month"), "strong", card);
    left->setStyleSheet(QStringLiteral("font-weight:700;"));
    auto *right = referLabel(l10n::tr("restaurant_refer_no_limit"), "strong", card);
    right->setStyleSheet(QStringLiteral("font-weight:700;"));
    right->setAlignment(Qt::AlignRight);
    foot->addWidget(left, 1);
    foot->addWidget(right, 1);
    lower->addLayout(foot);
    column->addLayout(lower);
    return card;
}

}   // namespace

OverviewScreen::OverviewScreen(RestaurantReferProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("referOverviewPage"));
    auto *column = scrollingPage(this);
    // Widgets on the page are parented to the scrolled content rather than to the screen, so they
    // move with it.
    QWidget *content = column->parentWidget();
    column->setSpacing(20);

    m_earned = referLabel(QStringLiteral("0"), "statValue", content);
    m_earned->setObjectName(QStringLiteral("freeMonthsEarned"));
    m_inProgress = referLabel(QStringLiteral("0"), "statValue", content);
    m_inProgress->setObjectName(QStringLiteral("referralsInProgress"));
    m_stats = new QBoxLayout(QBoxLayout::LeftToRight);
    m_stats->setSpacing(16);
    m_stats->addWidget(statCard(QStringLiteral("assets/restaurant_refer/earned_icon.svg"),
                                l10n::tr("restaurant_refer_free_months_earned"), m_earned, content),
                       1);
    m_stats->addWidget(statCard(QStringLiteral("assets/restaurant_refer/in_progress_icon.svg"),
                                l10n::tr("restaurant_refer_referrals_in_progress"), m_inProgress, content),
                       1);
    QVBoxLayout *renewalColumn = nullptr;
    QFrame *renewal = statCard(QStringLiteral("assets/restaurant_refer/calendar_icon.svg"),
                               l10n::tr("restaurant_refer_subscription_renewal"), nullptr, content, &renewalColumn);
    m_renewalLines = new QVBoxLayout;
    m_renewalLines->setSpacing(4);
    // Index 1 lies between the caption at 0 and the trailing stretch, which keeps the lines
    // directly under the caption. It depends on statCard() having added no value label.
    renewalColumn->insertLayout(1, m_renewalLines);
    m_stats->addWidget(renewal, 1);
    column->addLayout(m_stats);

    m_lower = new QBoxLayout(QBoxLayout::LeftToRight);
    m_lower->setSpacing(20);
    m_freeMonth = freeMonthCard(content);
    auto *how = new RestaurantReferSectionCard(l10n::tr("restaurant_refer_how_it_works"), content);
    how->setObjectName(QStringLiteral("howItWorksCard"));
    how->body()->addWidget(new RestaurantReferNumberedTimeline(
        {{l10n::tr("restaurant_refer_send_an_intro"), l10n::tr("restaurant_refer_share_whatsapp_or_email"), true},
         {l10n::tr("restaurant_refer_they_commit"), l10n::tr("restaurant_refer_start_annual_plan_or_orders"), true},
         {l10n::tr("restaurant_refer_your_free_month_lands"), l10n::tr("restaurant_refer_we_extend_your_renewal"),
          true}},
        how));
    how->body()->addSpacing(18);
    auto *refer = restaurantReferPrimaryButton(l10n::tr("restaurant_refer_refer_a_restaurant"), how, true);
    refer->setObjectName(QStringLiteral("overviewReferButton"));
    // The button opens nothing itself; it only changes the index held by the provider.
    connect(refer, &QPushButton::clicked, this, [this] { m_provider.setSelectedIndex(1); });
    how->body()->addWidget(refer);
    m_howItWorks = how;
    // Side by side, the cards share the width 5 to 3 where their size limits allow it: 820px less
    // the 20px gap splits into 500 and 300.
    m_lower->addWidget(m_freeMonth, 5, Qt::AlignTop);
    m_lower->addWidget(m_howItWorks, 3, Qt::AlignTop);
    column->addLayout(m_lower);
    column->addStretch(1);

    connect(&m_provider, &RestaurantReferProvider::changed, this, &OverviewScreen::refresh);
    // Fills the labels from whatever the provider already holds, since `changed` reports only
    // later updates. It needs m_renewalLines and both number labels to exist.
    refresh();
    Responsive::followWindow(this, [this] { arrange(); });
}

void OverviewScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void OverviewScreen::arrange()
{
    const QBoxLayout::Direction direction =
        Responsive::isMobile(this) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Both layouts start as LeftToRight and are only ever turned together here, so the direction
    // of m_stats stands for m_lower too. Code that turns just one of them would break this test.
    if (m_stats->direction() != direction) {
        m_stats->setDirection(direction);
        m_lower->setDirection(direction);
    }
}

void OverviewScreen::refresh()
{
    const std::optional<ReferralOverviewModel> &overview = m_provider.overview();
    // Without an overview both counters show 0 and the renewal falls through to N/A below.
    m_earned->setText(QString::number(overview ? overview->freeMonthsEarned : 0));
    m_inProgress->setText(QString::number(overview ? overview->referralsInProgress : 0));
    QStringList lines;
    // Active plans win, with one line each in the form "label : date". Without them the single
    // renewalText is used, and N/A if that is empty, so `lines` has at least one entry.
    if (overview && !overview->activePlans.isEmpty()) {
        for (const ReferralActivePlanModel &plan : overview->activePlans)
            lines.append(plan.displayLabel() + QStringLiteral(" : ") + plan.formattedExpiryDate());
    } else {
        const QString text = overview ? overview->renewalText : QString();
        lines.append(text.isEmpty() ? QStringLiteral("N/A") : text);
    }
    // The labels are rebuilt only when their text differs. m_shownRenewal starts empty and `lines`
    // never is, so the first call gets past this test.
    if (lines == m_shownRenewal)
        return;
    m_shownRenewal = lines;
    // takeAt() hands over the layout item, and deleting that item does not delete its label. Both
    // are deleted, the widget first because it is reached through the item.
    while (QLayoutItem *item = m_renewalLines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &line : lines) {
        // `this` is only the first parent; addWidget() moves the label to the card that owns the
        // layout.
        auto *label = referLabel(line, "statValueSmall", this);
        label->setObjectName(QStringLiteral("renewalLine"));
        m_renewalLines->addWidget(label);
    }
}

}   // namespace restaurantrefer
