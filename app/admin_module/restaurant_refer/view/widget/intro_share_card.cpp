/*
 * Builds the card that shows a shop's referral code and message with round share buttons under
 * them. The constructor used fixes the mode, then build() creates the labels and the buttons that
 * mode calls for, subscribes to the provider's changed signal and runs refresh() once. After that
 * refresh() carries the provider's state into the labels and, in normal mode, into the enabled
 * state of the WhatsApp and e-mail buttons. Clicks go back to the provider, with the stored
 * contact as argument in resend mode.
 */
#include "admin_module/restaurant_refer/view/widget/intro_share_card.h"

#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace restaurantrefer {

namespace {

// Diameter of the disc in logical pixels. Both the size hint and the painting build on it, so a
// new value moves the label and the button's height together.
constexpr int kCircle = 58;

// The message as shown: the sent words, with the code and offer in bold and
// the link in the accent colour.
QString messageHtml(const QString &code, const QString &link)
{
    // Everything put into the message is escaped first, since the label parses it as rich text and
    // a stray angle bracket would be read as markup.
    const QString c = code.toHtmlEscaped();
    const QString bold = QStringLiteral("<b style=\"color:black\">%1</b>");
    // Escaping has to come before the newlines are replaced; the other way round the inserted
    // break tags would be escaped too and show up as text.
    const QString sentence =
        l10n::tr("restaurant_refer_share_message").toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<div style=\"line-height:150%\">")
           + fillShareMessage(
               sentence,
               {bold.arg(c), c, bold.arg(l10n::tr("restaurant_refer_thirty_days_free").toHtmlEscaped()),
                bold.arg(l10n::tr("restaurant_refer_ten_dollars_a_month").toHtmlEscaped()),
                QStringLiteral("<span style=\"color:#0AA89E;font-weight:500\">%1</span>").arg(link.toHtmlEscaped())})
           + QStringLiteral("</div>");
}

}   // namespace

ReferShareButton::ReferShareButton(Glyph glyph, const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_glyph(glyph)
{
    // The label lives in the base class's text, which sizeHint() measures and paintEvent() draws.
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // Keeps the layout from widening the button; the stretches around it in build() take the spare
    // room instead.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// As wide as the disc or the label, whichever is larger, plus 8. A label 90 wide gives 98, one 40
// wide gives 58 + 8 = 66. The height is 58 for the disc, 8 for the gap and 20 for the label, 86 in
// all.
QSize ReferShareButton::sizeHint() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    return {std::max(kCircle + 8, QFontMetrics(font).horizontalAdvance(text()) + 8), kCircle + 8 + 20};
}

void ReferShareButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred across the button and flush with its top: at a width of 98 the disc starts at (98 -
    // 58) / 2 = 20.
    const QRectF circle((width() - kCircle) / 2.0, 0, kCircle, kCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(isEnabled() ? kAccent : 0xFFA7BBBA));
    painter.drawEllipse(circle);
    QPen pen(Qt::white, 2.2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = circle.center();
    if (m_glyph == Glyph::chat) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(c.x() - 11, c.y() - 9, 22, 16), 6, 6);
        // The tail starts on the bubble's lower edge, which is at -9 + 16 = 7 below the centre,
        // drops 5 further and returns to that edge.
        bubble.moveTo(c.x() - 5, c.y() + 7);
        bubble.lineTo(c.x() - 9, c.y() + 12);
        bubble.lineTo(c.x() + 1, c.y() + 7);
        painter.drawPath(bubble);
    } else if (m_glyph == Glyph::envelope) {
        const QRectF box(c.x() - 12, c.y() - 8, 24, 16);
        painter.drawRoundedRect(box, 3, 3);
        // The flap is an open V from just inside both top corners to a point 1 below the centre.
        painter.drawPolyline(
            QPolygonF({box.topLeft() + QPointF(1, 1), QPointF(c.x(), c.y() + 1), box.topRight() + QPointF(-1, 1)}));
    } else {
        // The two chain links are laid out along the x axis and tilted together. They span -13 to
        // 1 and -1 to 13, so they overlap by 2 at the centre. The restore is needed for the label
        // below to be drawn level.
        painter.save();
        painter.translate(c);
        painter.rotate(-45);
        painter.drawRoundedRect(QRectF(-13, -4.5, 14, 9), 4.5, 4.5);
        painter.drawRoundedRect(QRectF(-1, -4.5, 14, 9), 4.5, 4.5);
        painter.restore();
    }
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, kCircle + 8, width(), 20), Qt::AlignHCenter | Qt::AlignTop, text());
}

RestaurantReferIntroShareCard::RestaurantReferIntroShareCard(RestaurantReferProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    build();
}

// The mode flag and the contact must be set before build() runs, because build() decides by them
// which buttons exist.
RestaurantReferIntroShareCard::RestaurantReferIntroShareCard(RestaurantReferProvider &provider, QString whatsappNumber,
                                                             QString email, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_resend(true), m_storedNumber(std::move(whatsappNumber)),
      m_storedEmail(std::move(email))
{
    build();
}

void RestaurantReferIntroShareCard::build()
{
    setObjectName(QStringLiteral("introShareCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(referLabel(l10n::tr("restaurant_refer_share_personal_link_desc"), "body", this));
    column->addSpacing(14);

    auto *codeBox = new RestaurantReferDashedBorderBox(QColor::fromRgba(kAccent), Qt::white, 10, this);
    auto *codeRow = new QHBoxLayout(codeBox);
    codeRow->setContentsMargins(16, 14, 16, 14);
    auto *codeCaption = referLabel(l10n::tr("restaurant_refer_your_referral_code"), "strong", codeBox);
    // referLabel() turns wrapping on; caption and code share one row here, so it is switched off
    // for both.
    codeCaption->setWordWrap(false);
    codeRow->addWidget(codeCaption);
    codeRow->addStretch(1);
    m_code = referLabel(QString(), "code", codeBox);
    m_code->setObjectName(QStringLiteral("referralCode"));
    m_code->setWordWrap(false);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeRow->addWidget(m_code);
    column->addWidget(codeBox);
    column->addSpacing(14);

    auto *messageBox = new QFrame(this);
    setReferLook(messageBox, "messageBox");
    auto *messageLayout = new QVBoxLayout(messageBox);
    messageLayout->setContentsMargins(14, 14, 14, 14);
    m_message = referLabel(QString(), "small", messageBox);
    m_message->setObjectName(QStringLiteral("introMessage"));
    // Set explicitly so that Qt does not have to guess from the text whether it is markup.
    m_message->setTextFormat(Qt::RichText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageLayout->addWidget(m_message);
    column->addWidget(messageBox);

    if (m_resend) {
        column->addSpacing(4);
    } else {
        column->addSpacing(16);
        auto *lock = referLabel(l10n::tr("restaurant_refer_check_contact_to_unlock_sharing"), "strong", this);
        lock->setObjectName(QStringLiteral("unlockHint"));
        column->addWidget(lock);
    }
    column->addSpacing(14);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch(1);
    // In resend mode a button is made just for a stored contact that is more than blanks, so
    // whatsAppButton() or emailButton() can be null there. In normal mode both are made and
    // refresh() decides whether they can be pressed.
    if (!m_resend || !m_storedNumber.trimmed().isEmpty()) {
        m_whatsApp = new ReferShareButton(ReferShareButton::Glyph::chat, l10n::tr("restaurant_refer_whatsapp"), this);
        m_whatsApp->setObjectName(QStringLiteral("shareWhatsApp"));
        buttons->addWidget(m_whatsApp);
        buttons->addStretch(1);
        connect(m_whatsApp, &QAbstractButton::clicked, this, [this] {
            auto sharing = m_resend ? m_provider.openWhatsApp(m_storedNumber) : m_provider.shareOnWhatsApp();
            // Lets the click handler return without waiting for the send; the empty callback means
            // the card does nothing when it finishes.
            QCoro::connect(std::move(sharing), this, [] {});
        });
    }
    if (!m_resend || !m_storedEmail.trimmed().isEmpty()) {
        m_email = new ReferShareButton(ReferShareButton::Glyph::envelope, l10n::tr("restaurant_refer_email"), this);
        m_email->setObjectName(QStringLiteral("shareEmail"));
        buttons->addWidget(m_email);
        buttons->addStretch(1);
        connect(m_email, &QAbstractButton::clicked, this, [this] {
            auto sharing = m_resend ? m_provider.openEmail(m_storedEmail) : m_provider.shareByEmail();
            QCoro::connect(std::move(sharing), this, [] {});
        });
    }
    m_copy = new ReferShareButton(ReferShareButton::Glyph::link, l10n::tr("restaurant_refer_copy_link"), this);
    m_copy->setObjectName(QStringLiteral("shareCopyLink"));
    buttons->addWidget(m_copy);
    buttons->addStretch(1);
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        // The link is read at the click, so the clipboard gets the current one, with the scheme
        // added in front. This button exists in both modes, and refresh() never disables it.
        const QString link = QStringLiteral("https://") + m_provider.referralLink();
        QGuiApplication::clipboard()->setText(link);
        CustomToast::showCustomToast(l10n::tr("restaurant_refer_referral_link_copied"));
    });
    column->addLayout(buttons);

    // Connected after the labels and buttons exist, as refresh() uses the labels unchecked. The
    // direct call fills them for the first time, since the signal reports later changes only.
    connect(&m_provider, &RestaurantReferProvider::changed, this, &RestaurantReferIntroShareCard::refresh);
    refresh();
}

void RestaurantReferIntroShareCard::refresh()
{
    const QString code = m_provider.referralCode();
    // Text is set just when it differs, so a change elsewhere in the provider leaves the labels
    // and a selection in them alone.
    if (m_code->text() != code)
        m_code->setText(code);
    const QString html = messageHtml(code, m_provider.referralLink());
    if (m_message->text() != html)
        m_message->setText(html);
    // The contact typed on the refer page has no bearing on a stored one, so the resend buttons
    // stay enabled.
    if (m_resend)
        return;
    const bool unlocked = m_provider.isSharingUnlocked();
    // Each button needs the unlock and its own contact: unlocked with an e-mail but a blank number
    // enables e-mail alone.
    if (m_whatsApp)
        m_whatsApp->setEnabled(unlocked && !m_provider.whatsAppPhoneNumber().trimmed().isEmpty());
    if (m_email)
        m_email->setEnabled(unlocked && !m_provider.email().trimmed().isEmpty());
}

}   // namespace restaurantrefer
