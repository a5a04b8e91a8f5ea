/*
 * Builds the controls the setting panels are made of: a save button, two styled text fields, a
 * card frame, a switch and a tick tile. The owner pushes state in through setters, and the switch
 * and the tile answer a click only with a signal naming the wanted value. What they show changes
 * when the owner calls showValue or setTicked, so a refused change needs no undo. The save button
 * and the switch also take a busy flag, which blocks or hides the control while a request runs.
 */
#include "settings/online_order_setting/view/common_widgets.h"

#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/toggle_switch.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace onlineordersetting {

QColor accentColour()
{
    return theme::color(theme::kBrandTeal);
}

CommonSaveButton::CommonSaveButton(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new BusyButton(l10n::tr("setting_save"), QStringLiteral("primary"), this);
    m_button->setObjectName(objectName);
    m_button->setMinimumHeight(36);
    m_button->setMinimumWidth(96);
    m_button->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &CommonSaveButton::pressed);
}

// Busy wins over enabled: setState(true, true) leaves the button disabled, so a second press
// cannot start another save. The enabled state is set last and so has the final word.
void CommonSaveButton::setState(bool enabled, bool busy)
{
    m_button->setBusy(busy);
    m_button->setEnabled(enabled && !busy);
}

namespace {

// Bare declarations without a selector, so each field class can wrap them in its own type name.
// The focus rule starts at the colon for the same reason and is glued to that name, giving
// "QLineEdit:focus { ... }".
const QString kFieldStyle = QStringLiteral(
    "background: white; border: 1px solid #BDBDBD; border-radius: 6px; padding: 8px 12px; font-size: 14px;"
    "color: #1F2933;");
const QString kFocusStyle = QStringLiteral(":focus { border: 1px solid #0AA89E; }");

}   // namespace

CommonTextField::CommonTextField(const QString &objectName, const QString &hint, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    setPlaceholderText(hint);
    setStyleSheet(QStringLiteral("QLineEdit {") + kFieldStyle + QStringLiteral("} QLineEdit") + kFocusStyle);
    setMinimumHeight(40);
}

CommonNotesField::CommonNotesField(const QString &objectName, const QString &hint, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(objectName);
    setPlaceholderText(hint);
    setStyleSheet(QStringLiteral("QPlainTextEdit {") + kFieldStyle + QStringLiteral("} QPlainTextEdit") + kFocusStyle);
    const int lines = 4;
    // Follows the font: a line spacing of 17 px gives 17 * 4 + 26 = 94 px.
    const int height = fontMetrics().lineSpacing() * lines + 26;
    setFixedHeight(height);
}

SettingCard::SettingCard(const QString &title, const QString &subtitle, QWidget *trailing, QWidget *parent)
    : QFrame(parent)
{
    setProperty("role", QStringLiteral("settingInlineCard"));
    setObjectName(QStringLiteral("onlineSettingCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setWordWrap(true);
    AppTextStyles::semiBold(16).applyTo(m_title);
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle, this);
        sub->setWordWrap(true);
        AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(sub);
        texts->addWidget(sub);
    }
    heading->addLayout(texts, 1);
    // Callers may create the trailing widget without a parent; the card adopts it here and deletes
    // it with itself. Null leaves the heading with its texts alone.
    if (trailing) {
        trailing->setParent(this);
        heading->addWidget(trailing, 0, Qt::AlignTop);
    }
    column->addLayout(heading);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(divider);
    // Joined to the card's column while still empty, so what a panel later adds through body()
    // lands below the divider.
    m_body = new QVBoxLayout;
    m_body->setSpacing(10);
    column->addLayout(m_body);
}

void SettingCard::setTitle(const QString &title)
{
    m_title->setText(title);
}

BusySwitch::BusySwitch(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_switch = new ToggleSwitch(this);
    m_switch->setObjectName(objectName);
    m_switch->setCursor(Qt::PointingHandCursor);
    m_spinner = new ProgressSpinner(20, accentColour(), this);
    m_spinner->hide();
    row->addWidget(m_switch);
    row->addWidget(m_spinner);
    // The switch shows the stored value; a click only asks for the change.
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool checked) {
        // The button has already flipped itself when clicked arrives, so the opposite of `checked`
        // is the old value. With a stored "on", a tap gives checked = false, the switch goes back
        // to on and flipped(false) goes out. Restoring comes before the signal, so a showValue
        // call made by the receiver is not overwritten.
        m_switch->setChecked(!checked);
        emit flipped(checked);
    });
}

// Exactly one of switch and spinner is left showing, and the value is set even while the switch is
// hidden.
void BusySwitch::showValue(bool on, bool busy)
{
    m_switch->setChecked(on);
    m_switch->setVisible(!busy);
    m_spinner->setVisible(busy);
}

namespace {

// The 24 px tick box: teal with a white tick, or white with a grey border.
class TickBox : public QWidget {
public:
    // Keeps no tick of its own but reads the tile at paint time. The tile is also its parent, so
    // the reference holds as long as the box is painted.
    TickBox(const TickTile &tile, QWidget *parent) : QWidget(parent), m_tile(tile) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset turns 24 x 24 into 22 x 22, leaving room for the 1.5 px border, which is drawn
        // half outside the edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_tile.isTicked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accentColour());
            painter.drawRoundedRect(box, 4, 4);
            QPen pen(Qt::white, 2.4);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            // These points are fixed for a 24 px box and do not scale with it.
            QPainterPath tick;
            tick.moveTo(6, 12.5);
            tick.lineTo(10.5, 17);
            tick.lineTo(18, 8);
            painter.drawPath(tick);
        } else {
            painter.setPen(QPen(theme::color(theme::kGrey500), 1.5));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(box, 4, 4);
        }
    }

private:
    const TickTile &m_tile;
};

}   // namespace

TickTile::TickTile(const QString &objectName, const QString &label, QWidget *parent) : QFrame(parent), m_text(label)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the grey fill off the box and the label. A later change of
    // the object name would lose the style.
    setStyleSheet(QStringLiteral("#%1 { background: #F5F5F5; border-radius: 6px; }").arg(objectName));
    setMinimumHeight(50);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    m_box = new TickBox(*this, this);
    m_label = new QLabel(this);
    m_label->setMinimumWidth(20);
    // The label's text must not steer its width: the text is cut to the width, so otherwise each
    // would depend on the other.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_box);
    row->addWidget(m_label, 1);
    setLabel(label);
}

void TickTile::setTicked(bool ticked)
{
    m_ticked = ticked;
    setAccessibleDescription(ticked ? QStringLiteral("ticked") : QStringLiteral("not ticked"));
    // The box looks at the tick only while painting, so it has to be told to repaint.
    m_box->update();
}

// The full text stays in m_text, the tooltip and the accessible name; only the visible text is
// cut. The minimum of 20 px covers a label that has no real width yet.
void TickTile::setLabel(const QString &label)
{
    m_text = label;
    setAccessibleName(label);
    m_label->setToolTip(label);
    m_label->setText(m_label->fontMetrics().elidedText(label, Qt::ElideRight, std::max(20, m_label->width())));
}

void TickTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the tile cancels the tap. m_ticked is left alone here; the owner answers
    // with setTicked.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit toggled(!m_ticked);
}

void TickTile::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Cuts again from the full text, so a tile that grows shows more of its label.
    setLabel(m_text);
}

QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    AppTextStyles::semiBold(13).applyTo(label);
    return label;
}

}   // namespace onlineordersetting
