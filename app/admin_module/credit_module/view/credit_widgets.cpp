/*
 * Draws and wires the small controls the credit screens share: painted marks, a clickable card, a
 * filled tag, a captioned box with an error line, and the busy look of a save button. The marks
 * take no input; their owner sets the state, and a change schedules a repaint. The card turns
 * mouse and key events into one handler call through tap(). labelledBox leaves a pointer to its
 * message label on the box, where showBoxMessage and boxMessage find it, so callers need to keep
 * just the box.
 */
#include "admin_module/credit_module/view/credit_widgets.h"

#include "shared/controls/busy_button.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace credit {

namespace {

const char kMessageProperty[] = "creditBoxMessage";

}   // namespace

RadioIndicator::RadioIndicator(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RadioIndicator::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void RadioIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel in from each side: the 22 pixel widget gets a 20 pixel circle, and the 1.5 pixel
    // ring, which straddles that edge by 0.75, is not clipped.
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(theme::kBrandTeal));
        painter.drawEllipse(circle);
        painter.setBrush(theme::color(theme::kWhite));
        painter.drawEllipse(circle.center(), 4, 4);
        return;
    }
    painter.setPen(QPen(theme::color(theme::kGrey500), 1.5));
    painter.setBrush(theme::color(theme::kWhite));
    painter.drawEllipse(circle);
}

TickBox::TickBox(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    // Clicks pass through to the widget underneath, so a box placed on a TapCard does not swallow
    // the card's tap.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TickBox::setTicked(bool ticked)
{
    if (ticked == m_ticked)
        return;
    m_ticked = ticked;
    update();
}

void TickBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (!m_ticked) {
        painter.setPen(QPen(theme::color(theme::kGrey500), 1.5));
        painter.setBrush(theme::color(theme::kWhite));
        painter.drawRoundedRect(box, 3, 3);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kBrandTeal));
    painter.drawRoundedRect(box, 3, 3);
    QPainterPath tick;
    // Points are fractions of the box, so the tick scales with it. At 20 pixels the box runs from
    // 1 to 19, and the stroke goes from about (5.5, 10.4) down to (8.7, 13.6) and up to (14.7,
    // 6.8).
    tick.moveTo(box.left() + box.width() * 0.25, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.70);
    tick.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.32);
    painter.setPen(QPen(theme::color(theme::kWhite), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

TapCard::TapCard(QWidget *parent) : QFrame(parent)
{
    setProperty("role", "optionTile");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void TapCard::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    AppStyle::setLook(this, "highlight", highlighted);
}

void TapCard::paintEvent(QPaintEvent *event)
{
    // The tint goes down first so that the frame's own drawing lands on top of it. It needs both
    // flags: a highlighted card that is not tinted gets just the look set in setHighlighted.
    if (m_highlighted && m_tinted) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CustomColors::liteFrom(theme::color(theme::kBrandTeal)));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), theme::kCornerRadius, theme::kCornerRadius);
    }
    QFrame::paintEvent(event);
}

void TapCard::tap()
{
    if (m_onTap)
        m_onTap();
}

void TapCard::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes back here whatever child was pressed.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TapCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The accepted press made this card the mouse grabber, so the release arrives even when the
    // pointer has left; letting go outside the card cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void TapCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tap();
        return;
    }
    QFrame::keyPressEvent(event);
}

PillLabel::PillLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    AppTextStyles::semiBold(11).applyTo(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PillLabel::sizeHint() const
{
    // 16 leaves 8 pixels on either side and 6 leaves 3 above and below: text 40 wide and 14 high
    // gives 56 by 20.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + 16, metrics.height() + 6};
}

void PillLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kBrandTeal));
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setPen(theme::color(theme::kWhite));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

QWidget *labelledBox(const QString &caption, QWidget *box, QWidget *parent, QLabel **captionLabel)
{
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *label = styledLabel(caption, 14, true, cell);
    label->setBuddy(box);
    column->addWidget(label);
    box->setParent(cell);
    column->addWidget(box);
    auto *message = new QLabel(cell);
    message->setProperty("role", "error");
    message->setWordWrap(true);
    message->hide();
    column->addWidget(message);
    // Takes up spare height, so caption, box and message stay together at the top when a
    // neighbouring cell is taller.
    column->addStretch(1);
    box->setProperty(kMessageProperty, QVariant::fromValue(static_cast<QObject *>(message)));
    if (captionLabel)
        *captionLabel = label;
    return cell;
}

// An empty string still counts as a message: the line appears, the box is marked invalid and the
// result is false. Just std::nullopt clears both. A box without a message label still gets its
// outline.
bool showBoxMessage(QWidget *box, const std::optional<QString> &message)
{
    if (auto *label = qobject_cast<QLabel *>(box->property(kMessageProperty).value<QObject *>())) {
        label->setText(message.value_or(QString()));
        label->setVisible(message.has_value());
    }
    AppStyle::setLook(box, "invalid", message.has_value());
    return !message;
}

QString boxMessage(const QWidget *box)
{
    const auto *label = qobject_cast<QLabel *>(box->property(kMessageProperty).value<QObject *>());
    // isHidden() tells whether the label itself was hidden, so the message is also reported while
    // the surrounding screen is not on show; isVisible() would say no then.
    return label && !label->isHidden() ? label->text() : QString();
}

QLabel *styledLabel(const QString &text, double size, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    (bold ? AppTextStyles::semiBold(size) : AppTextStyles::body(size)).applyTo(label);
    return label;
}

void showSaving(BusyButton *button, bool saving)
{
    button->setBusy(saving);
    // setGraphicsEffect deletes the effect it replaces, so repeated calls with true do not stack
    // fades, and nullptr both removes and frees the last one.
    if (saving) {
        auto *fade = new QGraphicsOpacityEffect(button);
        fade->setOpacity(0.6);
        button->setGraphicsEffect(fade);
    } else {
        button->setGraphicsEffect(nullptr);
    }
}

}   // namespace credit
