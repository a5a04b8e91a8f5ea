/*
 * Draws the button and the labelled text field that the zone screens share. A button's busy state
 * ties together its enabled flag, its text and a timer, whose ticks turn the angle that paintEvent
 * draws as a spinner. A field hands text changes to its callback at once but judges the text only
 * when validate() runs; the result goes through showMessage, which keeps the message line and the
 * border colour in step.
 */
#include "admin_module/delivery_zone/view/zone_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace deliveryzone {

namespace {

QString fieldStyle(bool error)
{
    return QStringLiteral("QLineEdit{border:1px solid %1;border-radius:6px;padding:8px 10px;background:white;}"
                          "QLineEdit:focus{border:1.5px solid %2;}")
        .arg(error ? QStringLiteral("#E53935") : QStringLiteral("#E0E0E0"),
             error ? QStringLiteral("#E53935") : kBrandTeal.name());
}

}   // namespace

ZoneCustomButton::ZoneCustomButton(const QString &label, std::function<void()> onPressed, bool outlined,
                                   std::optional<QColor> mainColour, std::optional<QColor> textColour, QWidget *parent)
    : QPushButton(parent), m_label(label), m_outlined(outlined)
{
    // A "&" in the label is shown as it is, not taken as a shortcut mark.
    setText(shownLabel());
    // The main colour is the border of an outlined button but the background of a filled one, so
    // the two kinds need different defaults.
    const QColor main = mainColour.value_or(outlined ? QColor(Qt::black) : kBrandTeal);
    const QColor text = textColour.value_or(outlined ? QColor(Qt::black) : QColor(Qt::white));
    setStyleSheet(outlined
                      ? QStringLiteral("QPushButton{background:white;color:%1;border:1.5px solid %2;border-radius:6px;"
                                       "padding:12px 24px;font-weight:500;}")
                            .arg(text.name(), main.name())
                      : QStringLiteral("QPushButton{background:%2;color:%1;border:none;border-radius:6px;"
                                       "padding:12px 24px;font-weight:500;}")
                            .arg(text.name(), main.name()));
    connect(this, &QPushButton::clicked, this, [this, onPressed = std::move(onPressed)] {
        // An empty std::function throws when called, so a button built without a handler has to be
        // caught here.
        if (!m_busy && onPressed)
            onPressed();
    });
}

QString ZoneCustomButton::shownLabel() const
{
    // Works on a copy because replace() edits in place and m_label must keep the plain text: "Bar
    // & Grill" goes to Qt as "Bar && Grill".
    return QString(m_label).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void ZoneCustomButton::setBusy(bool busy)
{
    // A repeated setBusy(true) would start a second timer and lose the id of the first, which
    // could then no longer be killed.
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : shownLabel());
    if (busy)
        m_spinTimer = startTimer(60);
    else if (m_spinTimer) {
        killTimer(m_spinTimer);
        m_spinTimer = 0;
    }
    update();
}

void ZoneCustomButton::timerEvent(QTimerEvent *)
{
    m_angle = (m_angle + 30) % 360;
    update();
}

void ZoneCustomButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!m_busy)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_outlined ? Qt::black : Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    const QRectF spinner(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
    // turns the three-quarter arc clockwise. At 30 degrees per 60 ms tick a full turn takes 12
    // ticks, or 720 ms.
    painter.drawArc(spinner.adjusted(2, 2, -2, -2), -m_angle * 16, 270 * 16);
}

ZoneCustomTextField::ZoneCustomTextField(const QString &label, const QString &hint,
                                         std::function<void(const QString &)> onChanged, Rule rule, bool numeric,
                                         QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_message(new QLabel(this)), m_rule(std::move(rule))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *caption = new QLabel(label, this);
    caption->setStyleSheet(QStringLiteral("font-weight:600;color:#424242;"));
    column->addWidget(caption);
    column->addSpacing(8);
    m_edit->setPlaceholderText(hint);
    // This only suggests a keyboard to input methods; letters can still be typed, so the rule has
    // to check the number.
    if (numeric)
        m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_edit->setStyleSheet(fieldStyle(false));
    column->addWidget(m_edit);
    m_message->setStyleSheet(QStringLiteral("color:#E53935;font-size:11px;padding-top:4px;"));
    m_message->setWordWrap(true);
    m_message->hide();
    column->addWidget(m_message);
    connect(m_edit, &QLineEdit::textChanged, this, [onChanged = std::move(onChanged)](const QString &text) {
        if (onChanged)
            onChanged(text);
    });
}

bool ZoneCustomTextField::validate()
{
    const std::optional<QString> message = m_rule ? m_rule(m_edit->text()) : std::nullopt;
    showMessage(message);
    return !message;
}

QString ZoneCustomTextField::message() const
{
    // isVisible() is false while a parent is not shown yet, so isHidden() decides: a message set
    // before the form appears can still be read.
    return m_message->isVisible() || !m_message->isHidden() ? m_message->text() : QString();
}

void ZoneCustomTextField::showMessage(const std::optional<QString> &message)
{
    m_message->setText(message.value_or(QString()));
    m_message->setVisible(message.has_value());
    m_edit->setStyleSheet(fieldStyle(message.has_value()));
}

}   // namespace deliveryzone
