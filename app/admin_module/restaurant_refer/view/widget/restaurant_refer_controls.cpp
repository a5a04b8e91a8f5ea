/*
 * Supplies the shared look and the small building blocks of the refer pages. setReferLook() tags a
 * widget with a referLook property, and the rules in referStyleSheet() pick widgets by that tag,
 * so a tagged widget gets its look where that sheet is set on it, on an ancestor or on the
 * application. The labels, buttons, section card and text field made here go through this tagging.
 * The dashed box and line paint themselves instead, and the status chip carries a style sheet of
 * its own because its colours come in as arguments.
 */
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"

#include "localization/app_localizations.h"

#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>

namespace restaurantrefer {

namespace {

// Writes a colour in style sheet form with the alpha as a fraction to three decimals: 0x80FF0000
// becomes rgba(255,0,0,0.502), from 128 / 255.
QString rgba(QRgb color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(qRed(color))
        .arg(qGreen(color))
        .arg(qBlue(color))
        .arg(QString::number(qAlpha(color) / 255.0, 'f', 3));
}

// The widget takes ownership of the effect. An alpha of 8 out of 255 is about 3 percent black, so
// the shadow barely shows. A widget holds one graphics effect at a time, so setting another one
// later would replace and delete this shadow.
void softShadow(QWidget *widget)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 8));
    widget->setGraphicsEffect(shadow);
}

}   // namespace

// Returns the rules as text; they work once a caller sets them on a widget or the application.
// Rules with a second condition, such as selected, invalid or disabled, are more specific than the
// plain one and override just the properties they name: a disabled primary button changes its
// background and keeps its padding. The names in quotes must match what is passed to
// setReferLook(); a name without a rule here gives no styling and no error.
QString referStyleSheet()
{
    return QStringLiteral(R"(
[referLook="page"] { background: #FAFCFC; }
[referLook="sectionCard"], [referLook="whiteCard"] { background: white; border: 1px solid #E9EFEF; border-radius: 12px; }
[referLook="sectionTitle"] { font-size: 17px; font-weight: 600; color: black; background: transparent; border: none; padding: 16px 18px 14px 18px; }
[referLook="sidebar"] { background: white; }
[referLook="divider"] { background: #E9EFEF; border: none; min-height: 1px; max-height: 1px; }
[referLook="heading"] { font-size: 18px; font-weight: 600; color: black; }
[referLook="body"] { font-size: 14px; color: #555555; }
[referLook="small"] { font-size: 13px; color: #555555; }
[referLook="muted"] { font-size: 13px; color: #808895; }
[referLook="strong"] { font-size: 14.5px; font-weight: 500; color: black; }
[referLook="fieldLabel"] { font-size: 14px; font-weight: 500; color: black; }
[referLook="caption"] { font-size: 12px; color: #808895; }
[referLook="error"] { font-size: 12px; color: #F44336; }
[referLook="warning"] { background: rgba(255,174,0,0.10); color: #FF8D5C; font-weight: 500; border-radius: 8px; padding: 12px 14px; }
QLineEdit[referLook="field"] { background: white; border: 1px solid #D7E1E1; border-radius: 8px; padding: 8px 10px; }
QLineEdit[referLook="field"]:focus { border: 1px solid #0AA89E; }
QLineEdit[referLook="field"][invalid="true"] { border: 1px solid #F44336; }
QPushButton[referLook="primary"] { background: #0AA89E; color: white; border: none; border-radius: 8px; padding: 12px 22px; font-weight: 600; }
QPushButton[referLook="primary"]:disabled { background: #A7BBBA; }
QPushButton[referLook="outlined"] { background: transparent; color: #0AA89E; border: 1.1px solid #0AA89E; border-radius: 8px; padding: 12px 22px; font-weight: 600; }
QPushButton[referLook="outlined"]:disabled { color: #A7BBBA; border-color: #A7BBBA; }
QPushButton[referLook="resend"] { background: #0AA89E; color: white; border: none; border-radius: 7px; padding: 11px 12px; font-size: 13px; font-weight: 600; }
QPushButton[referLook="claim"] { background: #4CAF50; color: white; border: none; border-radius: 7px; padding: 11px 12px; font-size: 13px; font-weight: 600; }
QPushButton[referLook="view"] { background: white; color: #0AA89E; border: 1.1px solid #0AA89E; border-radius: 7px; padding: 11px 12px; font-size: 13px; font-weight: 600; }
QPushButton[referLook="sidebarTile"] { background: white; color: black; border: 1px solid #E3E8E8; border-radius: 10px; padding: 0 14px; text-align: left; font-size: 14.5px; font-weight: 500; }
QPushButton[referLook="sidebarTile"][selected="true"] { background: #0AA89E; color: white; border: 1px solid #0AA89E; }
QPushButton[referLook="styleChip"] { background: white; color: black; border: 1px solid #D7E1E1; border-radius: 8px; padding: 11px 22px; font-size: 14.5px; font-weight: 600; }
QPushButton[referLook="styleChip"][selected="true"] { background: #0AA89E; color: white; border: 1px solid #0AA89E; }
QPushButton[referLook="backBox"] { background: white; border: 1px solid #D7E1E1; border-radius: 9px; min-width: 42px; max-width: 42px; min-height: 42px; max-height: 42px; font-size: 18px; }
[referLook="tableHeader"] { background: rgba(220,243,242,0.55); font-size: 15px; font-weight: 600; color: black; }
[referLook="freeMonth"] { background: #E7F6F5; border: 1px solid #CBEAE7; border-radius: 12px; }
[referLook="accentHeading"] { font-size: 20px; font-weight: 700; color: #0AA89E; background: transparent; }
[referLook="statValue"] { font-size: 26px; font-weight: 700; color: black; }
[referLook="statValueSmall"] { font-size: 15px; font-weight: 500; color: black; }
[referLook="messageBox"] { background: #F2F8F7; border: 1px solid #E9EFEF; border-radius: 8px; }
[referLook="code"] { font-size: 20px; font-weight: 700; color: #0AA89E; letter-spacing: 0.5px; background: transparent; }
[referLook="pathCard"] { background: white; border: 1px solid #E9EFEF; border-radius: 10px; }
[referLook="pathTag"] { font-size: 15.5px; font-weight: 600; color: #0AA89E; }
[referLook="pathTitle"] { font-size: 15.5px; font-weight: 600; color: black; }
[referLook="dialog"] { background: white; border-radius: 12px; }
[referLook="suggestion"] { background: white; border: 1px solid #E9EFEF; border-radius: 8px; }
)");
}

void setReferLook(QWidget *widget, const char *look)
{
    // Qt matches property selectors when a widget is polished, normally before it is first shown.
    // Tagging a widget after that needs an unpolish and polish, as in
    // RestaurantReferTextField::validate().
    widget->setProperty("referLook", QString::fromLatin1(look));
}

QLabel *referLabel(const QString &text, const char *look, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    setReferLook(label, look);
    // Wrapping is the default for these labels; a caller that needs a single line turns it off
    // afterwards.
    label->setWordWrap(true);
    return label;
}

// Puts a scroll area over the whole of the owner and returns the column inside it for the caller
// to fill. The owner must not have a layout yet, as this installs one. The margin goes around the
// scrolled content, so the scroll bar stays at the owner's edge.
QVBoxLayout *scrollingPage(QWidget *owner, int margin)
{
    auto *outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(owner);
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the width of the viewport, so wrapped labels reflow when the page
    // is resized.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    setReferLook(content, "page");
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(margin, margin, margin, margin);
    // Called once the content has its layout, as QScrollArea requires; a layout added later would
    // leave the content unseen. The scroll area takes ownership of the content.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return column;
}

// Stacks a title, a thin rule and a holder for the section's own widgets. The outer column has no
// margins or spacing, so the rule runs from edge to edge and the title gets its room from the
// padding in the style sheet.
RestaurantReferSectionCard::RestaurantReferSectionCard(const QString &title, QWidget *parent, int innerSpacing)
    : QFrame(parent)
{
    setReferLook(this, "sectionCard");
    softShadow(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = referLabel(title, "sectionTitle", this);
    heading->setObjectName(QStringLiteral("sectionCardTitle"));
    column->addWidget(heading);
    auto *rule = new QFrame(this);
    setReferLook(rule, "divider");
    column->addWidget(rule);
    auto *holder = new QWidget(this);
    m_body = new QVBoxLayout(holder);
    // Despite its name, innerSpacing is the margin on all four sides of the body. The gap between
    // items in it is zero, so whoever fills the body adds the gaps.
    m_body->setContentsMargins(innerSpacing, innerSpacing, innerSpacing, innerSpacing);
    m_body->setSpacing(0);
    column->addWidget(holder);
}

RestaurantReferDashedBorderBox::RestaurantReferDashedBorderBox(QColor border, QColor background, qreal radius,
                                                               QWidget *parent)
    : QWidget(parent), m_border(border), m_background(background), m_radius(radius)
{
}

void RestaurantReferDashedBorderBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the outline in by half of the 1.4 wide pen, so the stroke covers 0 to 1.4 from the
    // edge and is not cut off by the widget's bounds.
    const QRectF box = QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7);
    QPainterPath outline;
    outline.addRoundedRect(box, m_radius, m_radius);
    // Filled before the outline is stroked, or the background would cover the inner half of the
    // dashes.
    painter.fillPath(outline, m_background);
    // Dashes 6 long with gaps of 4, along the outline from where it starts.
    QPen pen(m_border, 1.4);
    // Qt measures dash patterns in pen widths, hence the division: 6 / 1.4 is about 4.29 widths,
    // which at 1.4 each comes to 6 again. The flat cap matters as well, since a square cap would
    // add 0.7 at both ends and turn 6 and 4 into 7.4 and 2.6.
    pen.setDashPattern({6 / 1.4, 4 / 1.4});
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPath(outline);
}

RestaurantReferDashedVerticalLine::RestaurantReferDashedVerticalLine(QColor color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    setFixedWidth(2);
    // The line takes whatever height its layout offers, and dashes() fills that height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// Dashes of 4 start every 8 and the last one is cut at the end: a height of 18 gives 0 to 4, 8 to
// 12 and 16 to 18. A height of zero gives none.
QList<QPair<qreal, qreal>> RestaurantReferDashedVerticalLine::dashes(qreal height)
{
    QList<QPair<qreal, qreal>> out;
    for (qreal y = 0; y < height; y += 8)
        out.append({y, std::min(y + 4, height)});
    return out;
}

void RestaurantReferDashedVerticalLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(m_color, 1.6));
    // The middle of the 2 wide widget, so the 1.6 wide pen covers 0.2 to 1.8 and fits inside.
    const qreal x = width() / 2.0;
    for (const auto &[from, to] : dashes(height()))
        painter.drawLine(QPointF(x, from), QPointF(x, to));
}

RestaurantReferTextField::RestaurantReferTextField(const QString &label, const QString &hint, const QString &caption,
                                                   QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(referLabel(label, "fieldLabel", this));
    m_input = new QLineEdit(this);
    setReferLook(m_input, "field");
    m_input->setPlaceholderText(hint);
    column->addWidget(m_input);
    m_error = referLabel(QString(), "error", this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    // Hidden until validate() finds an error; a hidden widget takes no room in the layout, so the
    // field grows by a line when the message appears.
    m_error->hide();
    column->addWidget(m_error);
    if (!caption.isEmpty()) {
        m_caption = referLabel(caption, "caption", this);
        column->addWidget(m_caption);
    }
    // textEdited reports typing by the user and stays silent when the program calls setText(), so
    // filling the field from code does not come back as an edit.
    connect(m_input, &QLineEdit::textEdited, this, &RestaurantReferTextField::textEdited);
}

// Returns the error text, or nothing when the input holds at least one character. It also updates
// the display both ways, so calling it again after the field is filled clears the earlier message
// and border.
std::optional<QString> RestaurantReferTextField::validate()
{
    std::optional<QString> error;
    if (m_input->text().isEmpty())
        error = l10n::tr("restaurant_refer_please_enter_a_email");
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(bool(error));
    m_input->setProperty("invalid", bool(error));
    // Setting the invalid property does not by itself make Qt look at the style sheet again.
    // Without this pair the red border would not appear or go away with the error.
    m_input->style()->unpolish(m_input);
    m_input->style()->polish(m_input);
    return error;
}

QLabel *restaurantReferWarningNote(const QString &text, QWidget *parent)
{
    auto *note = referLabel(text, "warning", parent);
    note->setObjectName(QStringLiteral("referWarningNote"));
    return note;
}

namespace {

// Common maker behind the primary and outlined buttons, which differ only in the look they pass.
QPushButton *button(const QString &label, const char *look, QWidget *parent, bool fullWidth, const QIcon &icon)
{
    auto *made = new QPushButton(label, parent);
    setReferLook(made, look);
    made->setCursor(Qt::PointingHandCursor);
    // The direction is reversed only for a button that has an icon; one without keeps the
    // direction it inherits.
    if (!icon.isNull()) {
        made->setIcon(icon);
        made->setLayoutDirection(Qt::RightToLeft);   // the icon follows the label
    }
    // Maximum makes the size hint the upper limit, so a button that is not full width stays as
    // wide as its label even in a wide row. Expanding takes all the width it is offered.
    made->setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    return made;
}

}   // namespace

QPushButton *restaurantReferPrimaryButton(const QString &label, QWidget *parent, bool fullWidth, const QIcon &icon)
{
    return button(label, "primary", parent, fullWidth, icon);
}

QPushButton *restaurantReferOutlinedButton(const QString &label, QWidget *parent, bool fullWidth, const QIcon &icon)
{
    return button(label, "outlined", parent, fullWidth, icon);
}

// The colours are given as ARGB values and pass through rgba(), so a translucent background keeps
// its alpha.
QLabel *restaurantReferStatusChip(const QString &label, QRgb background, QRgb textColor, QWidget *parent)
{
    auto *chip = new QLabel(label, parent);
    chip->setObjectName(QStringLiteral("referStatusChip"));
    chip->setAlignment(Qt::AlignCenter);
    // Keeps the chip as wide as its text and padding instead of stretching across a table cell or
    // row.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    chip->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:6px;padding:7px 12px;font-size:13px;"
                                       "font-weight:500;")
                            .arg(rgba(background), rgba(textColor)));
    return chip;
}

QLabel *statusChipFor(ReferralStatus status, QWidget *parent)
{
    // Takes words and both colours from the same status, so a caller cannot pair the label of one
    // status with the colours of another.
    return restaurantReferStatusChip(statusLabel(status), statusBackground(status), statusTextColor(status), parent);
}

}   // namespace restaurantrefer
