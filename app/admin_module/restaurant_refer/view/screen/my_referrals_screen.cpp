/*
 * Builds the list of sent referrals and the page of a single referral from widgets made in code.
 * The list page keeps a copy of the provider's referrals and rebuilds its whole content when that
 * copy or the narrow layout no longer matches; it shows an empty state, a column of cards or a
 * table. The details page is built once from the referral it is given. Both pages choose their
 * main button through firstAction, and clicks go to the provider or to a dialog that receives the
 * provider.
 */
#include "admin_module/restaurant_refer/view/screen/my_referrals_screen.h"

#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/view/widget/claim_reward_dialog.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_timeline.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/controls/wrap_layout.h"
#include "shared/responsive.h"
#include "shared/icons.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace restaurantrefer {

namespace {

enum class Action { none, resend, claim };

// Picks the main button of a referral for the table, the cards and the details page alike, so a
// status offers the same step everywhere. The switch has no default, so that a compiler that
// checks enum switches can point out a new status; until it is handled, such a status gets no
// button.
Action firstAction(ReferralStatus status)
{
    switch (status) {
    case ReferralStatus::invitePending:
    case ReferralStatus::inProgressMonthly:
        return Action::resend;
    case ReferralStatus::eligibleForClaim:
        return Action::claim;
    case ReferralStatus::freeMonthAdded:
    case ReferralStatus::claimed:
        break;
    }
    return Action::none;
}

// `look` selects the styling and `name` becomes the object name. The names repeat from row to row,
// so a search by name has to start from one row or card.
QPushButton *actionButton(const QString &label, const char *look, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    setReferLook(button, look);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget *whitePanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    setReferLook(panel, "whiteCard");
    return panel;
}

// `key` is the translation key of the heading, and `flex` the stretch factor shared by the heading
// and the cells below it.
struct Column {
    const char *key;
    int flex;
    Qt::Alignment alignment;
};

// tableRow takes its stretches from here by index, so a change of order or number must be made
// there too. The factors add up to 24: of 480 px shared out by them, the restaurant gets 100 and
// the actions 140, unless a cell's minimum width needs more.
const Column kColumns[] = {{"restaurant_refer_restaurant", 5, Qt::AlignLeft | Qt::AlignVCenter},
                           {"restaurant_refer_plan_and_progress", 5, Qt::AlignLeft | Qt::AlignVCenter},
                           {"restaurant_refer_invited", 3, Qt::AlignCenter},
                           {"restaurant_refer_status", 4, Qt::AlignCenter},
                           {"action", 7, Qt::AlignCenter}};

}   // namespace

// The page follows the provider's changed signal for as long as it lives; `this` as the context
// ends the connection with the page. The first build is forced, so there is content even when the
// list is empty.
MyReferralsScreen::MyReferralsScreen(RestaurantReferProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("myReferralsPage"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(&m_provider, &RestaurantReferProvider::changed, this, [this] { refresh(); });
    refresh(true);
}

// Resizing can cross the limit between cards and table; at other sizes refresh finds nothing
// changed and returns.
void MyReferralsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

// Rebuilds everything or nothing: without `force` it returns when both the referrals and the
// layout are those already shown. The comparison covers every field of every referral, so a
// changed status alone is enough to rebuild. A rebuild makes a new scroll area, which starts at
// the top again.
void MyReferralsScreen::refresh(bool force)
{
    const bool narrow = Responsive::isMobile(this);
    if (!force && m_built && m_shown == m_provider.referrals() && m_shownNarrow == narrow)
        return;
    m_built = true;
    // The rows below are built from this copy, which is also what the next call compares with.
    m_shown = m_provider.referrals();
    m_shownNarrow = narrow;
    if (m_content) {
        // Not at once: a button on it may be what changed the list.
        m_content->hide();
        // Until the event loop deletes it, the old area stays in m_column, but a layout gives a
        // hidden widget no space, so the new area can fill the page.
        m_content->deleteLater();
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the area, so that the cards and the table stretch with the
    // page.
    scroll->setWidgetResizable(true);
    m_content = scroll;
    auto *body = new QWidget(scroll);
    setReferLook(body, "page");
    auto *column = new QVBoxLayout(body);
    scroll->setWidget(body);
    m_column->addWidget(scroll);

    if (m_shown.isEmpty()) {
        column->setContentsMargins(24, 24, 24, 24);
        // The free height is split 1 to 2 with the stretch at the end: of 300 px left over, 100 go
        // above the picture and 200 below the button.
        column->addStretch(1);
        auto *picture = new QLabel(body);
        picture->setPixmap(QPixmap(assets::resolve(QStringLiteral("assets/images/restaurant_refer_empty.png")))
                               .scaled(180, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        picture->setAlignment(Qt::AlignCenter);
        column->addWidget(picture, 0, Qt::AlignHCenter);
        auto *text = referLabel(l10n::tr("restaurant_refer_no_restaurant_referrals_added"), "heading", body);
        text->setObjectName(QStringLiteral("noReferrals"));
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        column->addSpacing(16);
        auto *add =
            restaurantReferPrimaryButton(QStringLiteral("+  ") + l10n::tr("restaurant_refer_add_referrals"), body);
        add->setObjectName(QStringLiteral("addReferrals"));
        connect(add, &QPushButton::clicked, this, [this] { m_provider.setSelectedIndex(1); });
        column->addWidget(add, 0, Qt::AlignHCenter);
        column->addStretch(2);
        return;
    }
    if (narrow) {
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(12);
        // as_const keeps the loop from detaching the implicitly shared list, which would copy it
        // for nothing.
        for (const ReferralModel &referral : std::as_const(m_shown))
            column->addWidget(card(referral, body));
        column->addStretch(1);
        return;
    }
    column->setContentsMargins(20, 20, 20, 20);
    auto *panel = whitePanel(body);
    panel->setObjectName(QStringLiteral("referralTable"));
    auto *rows = new QVBoxLayout(panel);
    // The 1 px margin keeps the header and the rows off the outer edge of the panel.
    rows->setContentsMargins(1, 1, 1, 1);
    rows->setSpacing(0);
    auto *header = new QWidget(panel);
    setReferLook(header, "tableHeader");
    header->setAttribute(Qt::WA_StyledBackground);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 15, 16, 15);
    for (const Column &each : kColumns) {
        auto *label = referLabel(l10n::tr(QString::fromLatin1(each.key)), "tableHeader", header);
        label->setAlignment(each.alignment);
        // The labels have the same look as the header bar, so their own background is switched off
        // and only the bar's shows.
        label->setAttribute(Qt::WA_StyledBackground, false);
        label->setStyleSheet(QStringLiteral("background:transparent;"));
        headerRow->addWidget(label, each.flex);
    }
    rows->addWidget(header);
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        // A divider goes before each row but the first: three referrals give two dividers, and
        // none follows the last row.
        if (i > 0) {
            auto *rule = new QFrame(panel);
            setReferLook(rule, "divider");
            rule->setObjectName(QStringLiteral("referralDivider"));
            rows->addWidget(rule);
        }
        rows->addWidget(tableRow(m_shown[i], panel));
    }
    column->addWidget(panel);
    column->addStretch(1);
}

// Builds the buttons of one referral: resend or claim where the status calls for it, then the
// status view in every case. A pending invite thus gets two buttons and a claimed one just the
// view. The click handlers hold their own copy of the referral, because the one passed in belongs
// to a list that the next refresh replaces.
QWidget *MyReferralsScreen::actions(const ReferralModel &referral, bool card, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    QLayout *layout = nullptr;
    if (card) {
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        layout = row;
    } else {
        layout = new WrapLayout(8, 6, holder);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    const Action first = firstAction(referral.status);
    if (first == Action::resend) {
        auto *resend = actionButton(l10n::tr("restaurant_refer_resend_invite"), "resend", "resendInvite", holder);
        connect(resend, &QPushButton::clicked, this,
                [this, referral] { showResendInviteDialog(this, m_provider, referral); });
        layout->addWidget(resend);
    } else if (first == Action::claim) {
        auto *claim = actionButton(l10n::tr("restaurant_refer_claim_now"), "claim", "claimNow", holder);
        connect(claim, &QPushButton::clicked, this,
                [this, referral] { showClaimRewardDialog(this, m_provider, referral); });
        layout->addWidget(claim);
    }
    auto *view = actionButton(l10n::tr("restaurant_refer_view_status"), "view", "viewStatus", holder);
    // The page is the context of the task, so nothing is called back once it is gone; the bool
    // result is not used here.
    connect(view, &QPushButton::clicked, this,
            [this, referral] { QCoro::connect(m_provider.openReferralDetails(referral), this, [](bool) {}); });
    layout->addWidget(view);
    // Runs after all the buttons have been added, so that it reaches each of them; on a card they
    // widen to fill the row.
    if (card)
        for (QPushButton *button : holder->findChildren<QPushButton *>())
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return holder;
}

// The side margins match those of the header row and the stretches come from kColumns, which is
// what lines the cells up with their headings.
QWidget *MyReferralsScreen::tableRow(const ReferralModel &referral, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("referralRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 12, 16, 12);
    auto *name = referLabel(referral.restaurantName, "strong", row);
    line->addWidget(name, kColumns[0].flex);
    auto *progress = referLabel(referral.planProgress, "body", row);
    progress->setContentsMargins(0, 0, 12, 0);
    line->addWidget(progress, kColumns[1].flex);
    auto *invited = referLabel(referral.invitedOn, "body", row);
    invited->setStyleSheet(QStringLiteral("color:black;"));
    invited->setAlignment(Qt::AlignCenter);
    line->addWidget(invited, kColumns[2].flex);
    // The chip sits in a cell of its own: the cell takes the column's width, and the chip keeps
    // its natural size in the middle.
    auto *chipCell = new QWidget(row);
    auto *chipLine = new QHBoxLayout(chipCell);
    chipLine->setContentsMargins(0, 0, 0, 0);
    chipLine->addWidget(statusChipFor(referral.status, chipCell), 0, Qt::AlignCenter);
    line->addWidget(chipCell, kColumns[3].flex);
    line->addWidget(actions(referral, false, row), kColumns[4].flex);
    return row;
}

// The narrow form of a table row: it shows the same fields, with the invite date behind a prefix
// because there is no heading above it.
QWidget *MyReferralsScreen::card(const ReferralModel &referral, QWidget *parent)
{
    auto *box = whitePanel(parent);
    box->setObjectName(QStringLiteral("referralCard"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *name = referLabel(referral.restaurantName, "strong", box);
    name->setStyleSheet(QStringLiteral("font-size:15px;font-weight:600;"));
    // The name takes the width that the chip leaves, and both stay at the top when the name needs
    // several lines.
    top->addWidget(name, 1, Qt::AlignTop);
    top->addWidget(statusChipFor(referral.status, box), 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(10);
    column->addWidget(referLabel(referral.planProgress, "body", box));
    column->addSpacing(6);
    column->addWidget(referLabel(l10n::tr("restaurant_refer_invited_on_prefix") + QLatin1Char(' ') + referral.invitedOn,
                                 "muted", box));
    column->addSpacing(12);
    column->addWidget(actions(referral, true, box));
    return box;
}

ReferralProgressBar::ReferralProgressBar(int done, int target, QWidget *parent)
    : QWidget(parent), m_done(done), m_target(target)
{
    setObjectName(QStringLiteral("referralProgressBar"));
    setFixedHeight(6);
}

// Draws one rounded block per segment, 10 px apart, across the full width.
void ReferralProgressBar::paintEvent(QPaintEvent *)
{
    // Without segments there is nothing to draw, and the width below would be divided by zero.
    if (segments() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The gaps are taken off before dividing: at 320 px with 3 segments, (320 - 20) / 3 gives
    // blocks of 100 px, starting at 0, 110 and 220.
    const qreal each = (width() - 10.0 * (segments() - 1)) / segments();
    for (int i = 0; i < segments(); ++i) {
        // The first m_done blocks get the accent colour. A count above the number of segments
        // simply fills them all, and zero or less fills none.
        painter.setBrush(QColor::fromRgba(i < m_done ? kAccent : 0xFFE8ECF4));
        painter.drawRoundedRect(QRectF(i * (each + 10), 0, each, 6), 4, 4);
    }
}

namespace {

// One way to the free month: a tag and title on top, the text below. `progress` holds the done and
// target counts; without it the card has no bar.
QWidget *pathCard(const QString &tag, const QString &title, const QString &body,
                  std::optional<QPair<int, int>> progress, QWidget *parent)
{
    auto *box = new QFrame(parent);
    setReferLook(box, "pathCard");
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *tagLabel = referLabel(tag, "pathTag", box);
    // Keeps the tag on one line; the title beside it takes the remaining width.
    tagLabel->setWordWrap(false);
    top->addWidget(tagLabel, 0, Qt::AlignTop);
    top->addWidget(referLabel(title, "pathTitle", box), 1);
    column->addLayout(top);
    column->addSpacing(6);
    auto *text = referLabel(body, "body", box);
    text->setObjectName(QStringLiteral("pathBody"));
    column->addWidget(text);
    if (progress) {
        column->addSpacing(14);
        column->addWidget(new ReferralProgressBar(progress->first, progress->second, box));
    }
    return box;
}

}   // namespace

// The page shows the referral as it was when passed in: nothing here listens to the provider's
// changed signal, so newer data needs a new page.
ReferralDetailsScreen::ReferralDetailsScreen(RestaurantReferProvider &provider, ReferralModel referral, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("referralDetailsPage"));
    // The new page has not been laid out yet, so its parent, where there is one, is the better
    // measure of the width.
    const bool narrow = Responsive::isMobile(parent ? parent : this);
    auto *column = scrollingPage(this, narrow ? 14 : 20);
    column->setSpacing(0);
    // The widgets below belong to the scrolled content that carries this layout, not to the page
    // itself, so that they scroll with it.
    QWidget *content = column->parentWidget();

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    auto *back = new QPushButton(content);
    showBackArrow(back);
    back->setObjectName(QStringLiteral("detailsBack"));
    setReferLook(back, "backBox");
    back->setFixedSize(42, 42);
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QPushButton::clicked, &provider, &RestaurantReferProvider::closeReferralDetails);
    header->addWidget(back, 0, Qt::AlignTop);
    auto *titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(6);
    auto *name = new QLabel(content);
    name->setObjectName(QStringLiteral("detailsName"));
    name->setStyleSheet(QStringLiteral("font-weight:600;font-size:%1px;color:black;").arg(narrow ? 17 : 19));
    // The name is cut to a fixed 260 or 640 px, whatever the real width of the page; the tooltip
    // keeps it in full.
    name->setText(name->fontMetrics().elidedText(referral.restaurantName, Qt::ElideRight, narrow ? 260 : 640));
    name->setToolTip(referral.restaurantName);
    titleColumn->addWidget(name);
    // The chip has the same grey colours for every status here, while the list uses statusChipFor.
    titleColumn->addWidget(restaurantReferStatusChip(statusLabel(referral.status), 0xFFE8ECF4, 0xFF555A64, content), 0,
                           Qt::AlignLeft);
    header->addLayout(titleColumn, 1);
    column->addLayout(header);
    column->addSpacing(narrow ? 16 : 20);

    auto *paths = new RestaurantReferSectionCard(l10n::tr("restaurant_refer_two_ways_unlocks_free_month"), content);
    paths->setObjectName(QStringLiteral("unlockPathsCard"));
    paths->body()->addWidget(pathCard(l10n::tr("restaurant_refer_path_a"),
                                      l10n::tr("restaurant_refer_starts_an_annual_plan"),
                                      l10n::tr("restaurant_refer_reward_releases_annual"), std::nullopt, paths));
    paths->body()->addSpacing(14);
    // The same two counts fill the tokens of the text and the bar below it: 1 of 3 puts "1" and
    // "3" into the text and colours one block of the bar.
    const QString pathB = l10n::fillTokens(
        l10n::tr("restaurant_refer_monthly_orders_progress"),
        {{"{done}", QString::number(referral.ordersDone)}, {"{target}", QString::number(referral.ordersTarget)}});
    paths->body()->addWidget(pathCard(l10n::tr("restaurant_refer_path_b"),
                                      l10n::tr("restaurant_refer_three_real_orders_monthly"), pathB,
                                      QPair<int, int>(referral.ordersDone, referral.ordersTarget), paths));

    auto *progress = new RestaurantReferSectionCard(l10n::tr("restaurant_refer_progress"), content);
    progress->setObjectName(QStringLiteral("progressCard"));
    QList<RestaurantReferTimelineEntry> entries;
    for (const ReferralTimelineStep &step : referral.timeline)
        entries.append({step.title, step.subtitle, step.done});
    progress->body()->addWidget(new RestaurantReferNumberedTimeline(entries, progress));
    const Action first = firstAction(referral.status);
    // Where the status offers no step, both the button and the gap above it are left out.
    if (first != Action::none) {
        progress->body()->addSpacing(18);
        const QString label =
            first == Action::resend ? l10n::tr("restaurant_refer_resend_invite") : l10n::tr("restaurant_refer_claim");
        auto *button = restaurantReferOutlinedButton(label, progress, true);
        button->setObjectName(first == Action::resend ? QStringLiteral("detailsResend")
                                                      : QStringLiteral("detailsClaim"));
        // The referral is copied into the handler because the constructor's parameter is gone by
        // the time of a click; the provider is held by reference and must outlive the page.
        connect(button, &QPushButton::clicked, this, [this, &provider, referral, first] {
            if (first == Action::resend)
                showResendInviteDialog(this, provider, referral);
            else
                showClaimRewardDialog(this, provider, referral);
        });
        progress->body()->addWidget(button);
    }

    // Narrow pages stack the two cards. Side by side they share the width 5 to 3: 820 px less the
    // 20 px gap gives 500 and 300.
    auto *cards = new QBoxLayout(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    cards->setSpacing(narrow ? 14 : 20);
    cards->addWidget(paths, 5, Qt::AlignTop);
    cards->addWidget(progress, 3, Qt::AlignTop);
    column->addLayout(cards);
    // Takes up the height left over, so that the content stays at the top of a tall page.
    column->addStretch(1);
}

}   // namespace restaurantrefer
