/*
 * Supplies the building blocks of the refer-and-earn screens: labels, buttons, badges, cards,
 * input fields, app bars and a helper that empties a list. The painted widgets draw themselves
 * from a stored flag or colour. The toggle card, the selectable card and the date field only
 * report what the user did, by callback or signal, and change their look when the owner calls
 * setOn, setSelected or setDate. The text field differs, as it keeps what was typed and reports it
 * afterwards.
 */
#include "admin_module/refer_and_earn/view/widget/refer_and_earn/refer_and_earn_widgets.h"

#include "core/utils/app_clock.h"
#include "localization/app_localizations.h"
#include "core/di/service_registry.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/responsive.h"
#include "shared/controls/toggle_switch.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace referearn {

namespace {

constexpr QRgb kPaleTeal = 0xFFDCF3F2;
constexpr QRgb kBorderGrey = 0xFFE5E7EB;
constexpr int kFieldHeight = 46;

}   // namespace

QLabel *referLabel(const QString &text, double size, bool strong, QWidget *parent, QColor colour)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so a name that contains markup characters is shown as typed instead of being
    // rendered.
    label->setTextFormat(Qt::PlainText);
    (strong ? AppTextStyles::semiBold(size, colour) : AppTextStyles::body(size, colour)).applyTo(label);
    return label;
}

BusyButton *referPrimaryButton(const QString &label, const QString &iconAsset, QWidget *parent)
{
    auto *button = new BusyButton(label, QStringLiteral("primary"), parent);
    if (!iconAsset.isEmpty())
        button->setIcon(QIcon(svgPixmap(iconAsset, QSize(18, 18), QColor(Qt::white))));
    button->setMinimumHeight(52);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

ActionIcon::ActionIcon(Glyph glyph, QColor colour, QWidget *parent)
    : QAbstractButton(parent), m_glyph(glyph), m_colour(colour)
{
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
}

void ActionIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_colour;
    tint.setAlphaF(0.1);
    painter.setPen(QPen(m_colour, 1));
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The glyph, 20 across, drawn in the colour.
    painter.translate(6, 6);
    painter.setPen(QPen(m_colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (m_glyph == Glyph::edit) {
        QPainterPath pencil;
        pencil.moveTo(4, 16);
        pencil.lineTo(4.8, 12.4);
        pencil.lineTo(13.2, 4);
        pencil.lineTo(16, 6.8);
        pencil.lineTo(7.6, 15.2);
        pencil.closeSubpath();
        painter.drawPath(pencil);
        painter.drawLine(QPointF(11.4, 5.8), QPointF(14.2, 8.6));
    } else {
        painter.drawLine(QPointF(3.5, 5.5), QPointF(16.5, 5.5));
        painter.drawLine(QPointF(8, 5.5), QPointF(8.6, 3.2));
        painter.drawLine(QPointF(8.6, 3.2), QPointF(11.4, 3.2));
        painter.drawLine(QPointF(11.4, 3.2), QPointF(12, 5.5));
        QPainterPath can;
        can.moveTo(5, 5.5);
        can.lineTo(6, 16.5);
        can.lineTo(14, 16.5);
        can.lineTo(15, 5.5);
        painter.drawPath(can);
        painter.drawLine(QPointF(8.5, 8.5), QPointF(8.8, 13.5));
        painter.drawLine(QPointF(11.5, 8.5), QPointF(11.2, 13.5));
    }
}

ReferAndEarnStatusBadge::ReferAndEarnStatusBadge(bool active, QWidget *parent)
    : QLabel(active ? l10n::tr("refer_and_earn_active") : l10n::tr("refer_and_earn_inactive"), parent), m_active(active)
{
    AppTextStyles::semiBold(12, QColor::fromRgba(active ? 0xFF00837A : 0xFF808895)).applyTo(this);
    setContentsMargins(12, 4, 12, 4);
    // Maximum keeps the pill at the width of its text instead of letting a layout stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void ReferAndEarnStatusBadge::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLabel opens its own, as two may not be active
        // on one widget. The pill has to be painted first to lie under the text.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(m_active ? kPaleTeal : 0xFFE8ECF4));
        painter.drawRoundedRect(rect(), std::min(20, height() / 2), std::min(20, height() / 2));
    }
    QLabel::paintEvent(event);
}

RadioDot::RadioDot(QWidget *parent) : QWidget(parent)
{
    setFixedSize(18, 18);
}

void RadioDot::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void RadioDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(m_selected ? theme::kBrandTeal : 0xFFCBD2D9), 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(1, 1, 16, 16));
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(theme::kBrandTeal));
        painter.drawEllipse(QRectF(5, 5, 8, 8));
    }
}

SelectableCard::SelectableCard(QWidget *parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void SelectableCard::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SelectableCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pen = m_selected ? 2 : 1;
    painter.setPen(QPen(QColor::fromRgba(m_selected ? theme::kBrandTeal : kBorderGrey), pen));
    painter.setBrush(QColor::fromRgba(m_selected ? kPaleTeal : 0xFFFFFFFF));
    // A pen is centred on its path, so the rectangle moves in by half its width: 0.5 for the grey
    // border, 1 for the selected one. The stroke then stays inside the card.
    painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 10, 10);
}

// Only a left-button release that is still over the card counts, so dragging off it cancels the
// tap. The card does not select itself.
void SelectableCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

ReferAndEarnSectionCard::ReferAndEarnSectionCard(QWidget *parent) : QFrame(parent)
{
    AppStyle::setLook(this, "role", QStringLiteral("serviceCard"));
    setAttribute(Qt::WA_StyledBackground);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(10);
}

// Stacks the title, a divider, the texts beside the switch, and `body`, which becomes the card's
// child and stays hidden until setOn(true). A click only calls `changed`, which must hold a
// function; it does not open the body.
ReferAndEarnToggleSectionCard::ReferAndEarnToggleSectionCard(const QString &title, const QString &subtitle,
                                                             const QString &description, QWidget *body,
                                                             std::function<void(bool)> changed, QWidget *parent)
    : ReferAndEarnSectionCard(parent), m_body(body)
{
    column()->addWidget(referLabel(title, 15, true, this));
    column()->addWidget(dialogparts::divider(this));
    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(referLabel(subtitle, 14, true, this));
    auto *detail = referLabel(description, 13, false, this, QColor::fromRgba(theme::kGrey500));
    detail->setWordWrap(true);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(this);
    m_switch->setObjectName(QStringLiteral("sectionSwitch"));
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    column()->addLayout(row);
    body->setParent(this);
    column()->addWidget(body);
    body->setVisible(false);
    connect(m_switch, &ToggleSwitch::clicked, this, [changed = std::move(changed)](bool on) { changed(on); });
}

// Keeps the switch and the body in step, so use this rather than setting either one alone.
void ReferAndEarnToggleSectionCard::setOn(bool on)
{
    m_switch->setChecked(on);
    m_body->setVisible(on);
}

// Returns the longest allowed start of the text: digits, one point, up to two decimals. "12.345"
// gives "12.34", "5a" gives "5", ".5" stays, and "abc" or "-3" gives an empty string. A lone "."
// passes too, so the result is not always a number.
QString ReferAndEarnTextField::numericPart(const QString &text)
{
    static const QRegularExpression rule(QStringLiteral("^\\d*\\.?\\d{0,2}"));
    return rule.match(text).captured(0);
}

// Builds the label above a framed line with an optional prefix, the edit and an optional suffix.
// Only the user's typing is filtered and reported; text given through setText goes in as it is,
// without textChanged.
ReferAndEarnTextField::ReferAndEarnTextField(Options options, QWidget *parent)
    : QWidget(parent), m_numeric(options.numeric)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = referLabel(options.label, 14, true, this);
    label->setObjectName(QStringLiteral("fieldLabel"));
    column->addWidget(label);
    auto *box = new QFrame(this);
    AppStyle::setLook(box, "role", QStringLiteral("itemPickerFrame"));
    box->setFixedHeight(kFieldHeight);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 8, 0);
    line->setSpacing(0);
    if (!options.prefix.isEmpty()) {
        auto *prefix = referLabel(options.prefix, 14, true, box, Qt::white);
        prefix->setObjectName(QStringLiteral("prefix"));
        prefix->setAlignment(Qt::AlignCenter);
        prefix->setMinimumWidth(40);
        prefix->setAutoFillBackground(true);
        QPalette palette = prefix->palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(theme::kBrandTeal));
        prefix->setPalette(palette);
        line->addWidget(prefix);
    }
    m_edit = new QLineEdit(box);
    m_edit->setFrame(false);
    // "Enter Amount" is what the field shows when it is given no hint of its own.
    m_edit->setPlaceholderText(options.hint.isEmpty() ? l10n::tr("refer_and_earn_enter_amount") : options.hint);
    m_edit->setContentsMargins(10, 0, 0, 0);
    if (m_numeric)
        m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    line->addWidget(m_edit, 1);
    if (!options.suffix.isEmpty())
        line->addWidget(referLabel(options.suffix, 14, false, box, QColor::fromRgba(theme::kGrey500)));
    column->addWidget(box);
    // textEdited is emitted for user edits only, so the setText inside does not run this again.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (m_numeric) {
            const QString kept = numericPart(typed);
            if (kept != typed) {
                // Read before setText, which moves the cursor to the end. "12.345" with the cursor
                // at 6 becomes "12.34" with the cursor at 5; the limit keeps it inside the
                // shortened text.
                const int cursor = std::min<int>(m_edit->cursorPosition(), kept.size());
                m_edit->setText(kept);
                m_edit->setCursorPosition(cursor);
            }
        }
        emit textChanged(m_edit->text());
    });
}

QString ReferAndEarnTextField::text() const
{
    return m_edit->text();
}

void ReferAndEarnTextField::setText(const QString &text)
{
    m_edit->setText(text);
}

// Picking and clearing a date both go to `changed`, which must hold a function. The field keeps
// showing its old date until the owner calls setDate.
ReferAndEarnDatePickerField::ReferAndEarnDatePickerField(const QString &label,
                                                         std::function<void(std::optional<QDateTime>)> changed,
                                                         QWidget *parent)
    : QWidget(parent), m_changed(std::move(changed))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(referLabel(label, 14, true, this));
    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("dateBox"));
    AppStyle::setLook(m_box, "role", QStringLiteral("itemPickerFrame"));
    m_box->setFixedHeight(kFieldHeight);
    m_box->setCursor(Qt::PointingHandCursor);
    // A QFrame has no click signal, so eventFilter watches the box. Releases on the labels inside
    // arrive there too, as a plain label passes them up to its parent.
    m_box->installEventFilter(this);
    auto *line = new QHBoxLayout(m_box);
    line->setContentsMargins(0, 0, 4, 0);
    auto *mark = new QLabel(m_box);
    mark->setFixedWidth(44);
    mark->setAlignment(Qt::AlignCenter);
    mark->setAutoFillBackground(true);
    QPalette palette = mark->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(theme::kBrandTeal));
    mark->setPalette(palette);
    mark->setPixmap(svgPixmap(QStringLiteral("assets/clockIcon.svg"), QSize(18, 18), QColor(Qt::white)));
    line->addWidget(mark);
    m_text = new QLabel(m_box);
    m_text->setContentsMargins(10, 0, 0, 0);
    line->addWidget(m_text, 1);
    m_clear = new QToolButton(m_box);
    m_clear->setObjectName(QStringLiteral("clearDate"));
    m_clear->setText(QStringLiteral("\u00d7"));
    m_clear->setAutoRaise(true);
    line->addWidget(m_clear);
    column->addWidget(m_box);
    connect(m_clear, &QToolButton::clicked, this, [this] { m_changed(std::nullopt); });
    // Starts with the placeholder and no clear button. Must come last, as it uses m_text and
    // m_clear.
    setDate(std::nullopt);
}

// Does not call m_changed, so the owner may call this from inside that callback.
void ReferAndEarnDatePickerField::setDate(const std::optional<QDateTime> &date)
{
    m_date = date;
    if (date) {
        m_text->setText(date->date().toString(QStringLiteral("dd/MM/yyyy")));
        AppTextStyles::body(14, QColor(Qt::black)).applyTo(m_text);
    } else {
        m_text->setText(l10n::tr("refer_and_earn_date_placeholder"));
        AppTextStyles::body(14, QColor::fromRgba(theme::kGrey500)).applyTo(m_text);
    }
    m_clear->setVisible(bool(date));
}

bool ReferAndEarnDatePickerField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::MouseButtonRelease) {
        openPicker();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The calendar offers the days from today to `last`. It opens on the field's date, or on today if
// there is none or it has already passed, since a past day lies outside the range.
void ReferAndEarnDatePickerField::openPicker()
{
    const QDate today = appclock::today();
    const QDate last(2100, 1, 1);
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("referCalendarDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("referCalendar"));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(today, last);
    const QDate shown = m_date && m_date->date() >= today ? m_date->date() : today;
    calendar->setSelectedDate(shown);
    column->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setProperty("variant", "accent");
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Cancel never gets here. The result is midnight at the start of the picked day. With the
    // field as context, the call is dropped if the field is destroyed first.
    connect(dialog, &QDialog::accepted, this,
            [this, calendar] { m_changed(QDateTime(calendar->selectedDate(), QTime(0, 0))); });
    dialog->open();
}

// The bars go to places 0 and 1, above whatever the column already holds, so this also works on a
// column that has been filled. `helpVideo` affects the narrow bar only.
void addReferAppBars(QBoxLayout *column, QWidget *screen, const QString &title, bool helpVideo)
{
    ChromeContext chrome;
    // Without a registered context the wide bar gets a default one, and the registry is not asked
    // for something it does not hold.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    auto *wide = new CustomAdminAppbar(1, title, chrome, screen);
    MobileAppBarOptions phone;
    phone.title = title;
    auto *narrow =
        helpVideo ? CustomMobileAppBar::withHelpVideo(title, screen) : new CustomMobileAppBar(phone, {}, screen);
    column->insertWidget(0, wide);
    column->insertWidget(1, narrow);
    // Both bars exist the whole time and only their visibility changes, so each run leaves one
    // shown and the other hidden.
    Responsive::followWindow(screen, [screen, wide, narrow] {
        const bool mobile = Responsive::isMobile(screen);
        wide->setVisible(!mobile);
        narrow->setVisible(mobile);
    });
}

// Removes items from the front until `keep` are left, so the last ones stay: with 5 items and a
// `keep` of 1 the first four go, and a stretch at the end survives. `keep` must not be negative.
void clearRows(QBoxLayout *layout, int keep)
{
    while (layout->count() > keep) {
        QLayoutItem *item = layout->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // Hidden at once, because deleteLater waits for the event loop and the old row would
            // show among the new ones until then. The delay lets a button inside a row start the
            // clearing from its own click.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            // Deleting a layout does not delete the widgets it arranges, so they are taken out
            // first. This goes one level deep, so a row's layout must hold its widgets directly.
            while (QLayoutItem *child = inner->takeAt(0)) {
                if (child->widget()) {
                    child->widget()->hide();
                    child->widget()->deleteLater();
                }
                delete child;
            }
        }
        delete item;
    }
}

}   // namespace referearn
