/*
 * Builds the two pop-up dialogs of a referral: one claims a free month for a chosen service, the
 * other holds the card for sending the intro again. Both start from dialogFrame, which makes the
 * scrolling box and title row, and are shown through present, which sizes them to their content.
 * In the claim dialog the provider's plans decide which of two self-painted cards can be picked,
 * and refresh derives the cards, button and spinner from the plans, the choice and the loading
 * state. A successful claim closes the dialog; otherwise it stays open.
 */
#include "admin_module/restaurant_refer/view/widget/claim_reward_dialog.h"

#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/view/widget/intro_share_card.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace restaurantrefer {

namespace {

// The white box of a referral dialog, at most 480 wide, with its title row.
QVBoxLayout *dialogFrame(QDialog *dialog, const QString &title)
{
    dialog->setStyleSheet(referStyleSheet());
    setReferLook(dialog, "dialog");
    dialog->setMaximumWidth(480);
    dialog->setMinimumWidth(360);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    // The content sits in a scroll area so that a dialog cut down to a low window can still be
    // read to its end.
    auto *scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    auto *heading = referLabel(title, "heading", content);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    row->addWidget(heading, 1);
    auto *close = new QToolButton(content);
    close->setObjectName(QStringLiteral("dialogClose"));
    close->setText(QStringLiteral("\u2715"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    // Closing by this button counts as rejecting, while a successful claim ends in accept.
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    row->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(row);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // fitToContent finds the content under this same property name and leaves the dialog's size
    // alone when it is missing.
    dialog->setProperty("referContent", QVariant::fromValue(static_cast<QObject *>(content)));
    // The title row is already in the column, so callers add their own widgets beneath it.
    return column;
}

// As tall as the content, within the window that holds `host`.
void fitToContent(QDialog *dialog, QWidget *host)
{
    auto *content = qobject_cast<QWidget *>(dialog->property("referContent").value<QObject *>());
    if (!content)
        return;
    // Keeps 80 pixels of the window free around the dialog; without a host 640 is assumed.
    const int room = host && host->window() ? host->window()->height() - 80 : 640;
    const int width = 480;
    // Wrapped text gets taller as it gets narrower, so a layout that knows this is asked for its
    // height at the real width of 480; the plain size hint serves otherwise.
    QLayout *layout = content->layout();
    const int wanted =
        layout && layout->hasHeightForWidth() ? layout->heightForWidth(width) : content->sizeHint().height();
    // In a window 700 high the room is 620: content of 500 gives 502, content of 900 is cut to
    // 620. In a window 250 high the room of 170 is raised to 200.
    dialog->resize(width, std::min(wanted + 2, std::max(200, room)));
}

}   // namespace

// An abstract button supplies the clicks and the keyboard handling, while the whole look comes
// from paintEvent. The label is kept as the button's text, which paintEvent reads.
DeviceOptionCard::DeviceOptionCard(bool pointOfSale, const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_pointOfSale(pointOfSale)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A disabled button sends no clicked signal, so an unavailable service cannot be picked.
void DeviceOptionCard::setState(bool enabled, bool selected)
{
    setEnabled(enabled);
    m_selected = selected;
    // m_selected is unknown to Qt, so a change of it alone would not cause a repaint.
    update();
}

void DeviceOptionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor teal = QColor::fromRgba(kAccent);
    const QColor grey = QColor::fromRgba(0xFF808895);
    // Applies to everything drawn after it, so the whole card fades, box, icon and text alike.
    if (!isEnabled())
        painter.setOpacity(0.4);
    // The pen for a selected card is 2 wide and lies half on each side of the edge; the inset of 1
    // keeps its outer half inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(m_selected ? QPen(teal, 2) : QPen(QColor::fromRgba(0xFFE9EFEF), 1));
    painter.setBrush(m_selected ? QColor::fromRgba(0x1A0AA89E) : QColor(Qt::white));
    painter.drawRoundedRect(box, 10, 10);
    const QColor ink = m_selected ? teal : grey;
    const QColor labelInk = m_selected ? teal : (isEnabled() ? QColor(Qt::black) : grey);
    // The icon, 28 across: a terminal or a shopping bag.
    const QRectF icon(width() / 2.0 - 14, 16, 28, 28);
    QPen pen(ink, 2);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_pointOfSale) {
        painter.drawRoundedRect(QRectF(icon.left() + 3, icon.top() + 2, 22, 15), 2, 2);
        painter.drawRect(QRectF(icon.left() + 1, icon.top() + 20, 26, 7));
        // The screen ends at 2 + 15 = 17 and the base starts at 20, so this short neck joins them.
        painter.drawLine(QPointF(icon.center().x(), icon.top() + 17), QPointF(icon.center().x(), icon.top() + 20));
    } else {
        painter.drawRoundedRect(QRectF(icon.left() + 3, icon.top() + 8, 22, 19), 3, 3);
        QPainterPath handle;
        handle.moveTo(icon.left() + 9, icon.top() + 11);
        // The ends lie at 11, inside the bag whose top is at 8. With control points at -1 the arch
        // peaks at 0.25 * 11 - 0.75 = 2, so it stays within the icon's box.
        handle.cubicTo(icon.left() + 9, icon.top() - 1, icon.right() - 9, icon.top() - 1, icon.right() - 9,
                       icon.top() + 11);
        painter.drawPath(handle);
    }
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(labelInk);
    // The icon spans 16 to 44, so the label runs from 52 to 72 and the extra line of a disabled
    // card from 74 to 88. A card lower than 88 would cut that line off.
    painter.drawText(QRectF(0, icon.bottom() + 8, width(), 20), Qt::AlignHCenter, text());
    if (!isEnabled()) {
        font.setPixelSize(10);
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        painter.setPen(grey);
        painter.drawText(QRectF(0, icon.bottom() + 30, width(), 14), Qt::AlignHCenter,
                         l10n::tr("restaurant_refer_not_active"));
    }
}

// Takes the referral by value, so the dialog has its own copy while the provider's list changes
// behind it.
ClaimRewardDialog::ClaimRewardDialog(RestaurantReferProvider &provider, ReferralModel referral, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_referral(std::move(referral))
{
    setObjectName(QStringLiteral("claimRewardDialog"));
    QVBoxLayout *column = dialogFrame(this, l10n::tr("restaurant_refer_upgrade_one_month_free"));
    column->addSpacing(16);
    auto *question = referLabel(l10n::tr("restaurant_refer_which_service_to_upgrade"), "fieldLabel", this);
    question->setStyleSheet(QStringLiteral("font-weight:600;"));
    column->addWidget(question);
    column->addSpacing(12);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    m_pos = new DeviceOptionCard(true, l10n::tr("restaurant_refer_pos"), this);
    m_pos->setObjectName(QStringLiteral("claimPosTile"));
    m_online = new DeviceOptionCard(false, l10n::tr("restaurant_refer_online_order"), this);
    m_online->setObjectName(QStringLiteral("claimOnlineTile"));
    tiles->addWidget(m_pos);
    tiles->addWidget(m_online);
    column->addLayout(tiles);
    column->addSpacing(24);
    // Created without text because refresh at the end of the constructor writes it.
    m_confirm = restaurantReferPrimaryButton(QString(), this, true);
    m_confirm->setObjectName(QStringLiteral("claimConfirm"));
    // The layout lies on the button itself and centres the spinner there; refresh blanks the text
    // while it turns, so the two do not overlap.
    auto *busy = new QHBoxLayout(m_confirm);
    busy->setContentsMargins(0, 0, 0, 0);
    m_spinner = new ProgressSpinner(20, Qt::white, m_confirm);
    busy->addWidget(m_spinner, 0, Qt::AlignCenter);
    column->addWidget(m_confirm);
    column->addStretch(1);

    connect(m_pos, &QAbstractButton::clicked, this, [this] {
        m_choice = kPosService;
        refresh();
    });
    connect(m_online, &QAbstractButton::clicked, this, [this] {
        m_choice = kOnlineOrderService;
        refresh();
    });
    connect(m_confirm, &QPushButton::clicked, this, &ClaimRewardDialog::claim);
    // The plans are compared first because plansChanged resets the choice; doing that on each
    // notification would throw away what the user picked.
    connect(&m_provider, &RestaurantReferProvider::changed, this, [this] {
        if (m_provider.activePlans() != m_plans)
            plansChanged();
        refresh();
    });
    // Must come before refresh, which reads the plans, flags and choice set by it.
    plansChanged();
    refresh();
}

// Takes the plans, both flags and the starting choice from one snapshot. claim looks up the plan
// id in the same snapshot, so the id fits what the cards show.
void ClaimRewardDialog::plansChanged()
{
    m_plans = m_provider.activePlans();
    m_posAvailable = posAvailable(m_plans);
    m_onlineAvailable = onlineOrderAvailable(m_plans);
    m_choice = firstClaimChoice(m_plans);
}

// An unset choice, or one whose service is not available, counts as invalid; this one test drives
// the button's state, its text and the guard in claim.
bool ClaimRewardDialog::choiceValid() const
{
    return (m_choice == kPosService && m_posAvailable) || (m_choice == kOnlineOrderService && m_onlineAvailable);
}

void ClaimRewardDialog::refresh()
{
    // The availability is tested again so that a card cannot look selected while it is disabled.
    m_pos->setState(m_posAvailable, m_choice == kPosService && m_posAvailable);
    m_online->setState(m_onlineAvailable, m_choice == kOnlineOrderService && m_onlineAvailable);
    const bool busy = m_provider.isLoading();
    m_confirm->setEnabled(choiceValid() && !busy);
    m_spinner->setVisible(busy);
    // The choice is named as stored, untranslated.
    m_confirm->setText(busy ? QString()
                       : choiceValid()
                           ? l10n::tr("restaurant_refer_upgrade_one_month_for") + QLatin1Char(' ') + m_choice
                           : l10n::tr("restaurant_refer_upgrade_one_month"));
}

// Repeats the button's own condition, so the claim holds to it even if called some other way.
void ClaimRewardDialog::claim()
{
    if (!choiceValid() || m_provider.isLoading())
        return;
    const int planId = claimPlanId(m_plans, m_choice);
    QPointer<ClaimRewardDialog> self(this);
    auto claiming = m_provider.claimReferral(planId, m_referral.id);
    // The provider is the context, not the dialog, because the user can close the dialog while the
    // claim runs and closing deletes it. The callback still runs then, and the QPointer shows
    // whether there is a dialog left to accept.
    QCoro::connect(std::move(claiming), &m_provider, [self](bool claimed) {
        if (claimed && self)
            self->accept();
    });
}

ResendInviteDialog::ResendInviteDialog(RestaurantReferProvider &provider, const ReferralModel &referral,
                                       QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("resendInviteDialog"));
    QVBoxLayout *column = dialogFrame(this, l10n::tr("restaurant_refer_resend_invite"));
    column->addSpacing(16);
    // The number and e-mail come from the stored referral, so nothing has to be typed again.
    column->addWidget(new RestaurantReferIntroShareCard(provider, referral.whatsappNumber, referral.email, this));
    column->addStretch(1);
}

namespace {

// Shown over `host`, as tall as it needs, gone once closed.
template<typename Dialog>
Dialog *present(Dialog *dialog, QWidget *host)
{
    // The dialog deletes itself when closed, so the pointer returned to callers is good only until
    // then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Done before the dialog is presented, and after its constructor has added the content that
    // gets measured.
    fitToContent(dialog, host);
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

}   // namespace

// The host serves three ends: it is the dialog's parent, its window limits the height, and the
// dialog is presented over it.
ClaimRewardDialog *showClaimRewardDialog(QWidget *host, RestaurantReferProvider &provider,
                                         const ReferralModel &referral)
{
    return present(new ClaimRewardDialog(provider, referral, host), host);
}

ResendInviteDialog *showResendInviteDialog(QWidget *host, RestaurantReferProvider &provider,
                                           const ReferralModel &referral)
{
    return present(new ResendInviteDialog(provider, referral, host), host);
}

}   // namespace restaurantrefer
