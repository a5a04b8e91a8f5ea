/*
 * Builds the widgets, table and pickers the offer screens share, each styled by its own style
 * sheet. Callers pass in plain values or callbacks. Buttons run a std::function on a click, and an
 * empty one leaves them disabled. The table keeps no cell data: its model asks the column
 * callbacks for a row's text and colours each time the view needs them, so callers change their
 * data first and then call setRows. The countdown label recomputes its text from stored dates and
 * the app clock, and the pickers block in a modal dialog until the user confirms or cancels.
 */
#include "admin_module/real_time_offer/utils/real_time_offer_controls.h"

#include "admin_module/real_time_offer/model/real_time_offer_model.h"
#include "core/utils/app_clock.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"

#include <QCalendarWidget>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace realtimeoffer {

namespace {

// Style sheet form of a colour, with alpha as a fraction of two decimals: the brand teal at a
// tenth becomes "rgba(10,168,158,0.10)".
QString rgba(const QColor &colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 2);
}

// The given alpha replaces the one in rgb; the two are not multiplied.
QColor faded(QRgb rgb, double alpha)
{
    QColor colour = QColor::fromRgba(rgb);
    colour.setAlphaF(alpha);
    return colour;
}

}   // namespace

// The parent owns the label, so callers may drop the pointer when they never change the text
// again.
QLabel *offerLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(style);
    return label;
}

// The action is fixed here for the button's life. The colours are chosen once from whether it is
// set, so a later setEnabled call would not swap them; RealTimeOfferFilledButton is the one whose
// action can change.
RealTimeOfferOutlinedButton::RealTimeOfferOutlinedButton(const QString &iconPath, const QString &label,
                                                         std::function<void()> action, QColor background,
                                                         QColor foreground, std::optional<QColor> border,
                                                         QWidget *parent)
    : QPushButton(label, parent)
{
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    const bool enabled = bool(action);
    setEnabled(enabled);
    const QColor text = enabled ? foreground : QColor::fromRgba(kOfferDarkGrey);
    // A border given by the caller wins; otherwise the edge is the foreground at 60 percent. A
    // disabled button ignores both and gets a pale grey.
    const QColor edge = enabled ? border.value_or(faded(foreground.rgba(), 0.6)) : faded(kOfferGrey, 0.4);
    if (!iconPath.isEmpty()) {
        // Requested at 22 pixels and shown at 18, in the same colour as the label, so a disabled
        // button's icon matches its grey text.
        setIcon(QIcon(svgPixmap(iconPath, QSize(22, 22), text)));
        setIconSize(QSize(18, 18));
    }
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:6px;"
                                 "padding:0 12px;font-weight:500;font-size:13px;}")
                      .arg(rgba(background), rgba(text), rgba(edge)));
    // The lambda takes the callable over, so the action lives as long as the connection.
    // Everything that tests the action has to come before this move.
    if (action)
        connect(this, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
}

RealTimeOfferFilledButton::RealTimeOfferFilledButton(const QString &label, std::function<void()> action, bool selected,
                                                     const QString &iconPath, QWidget *parent)
    : QPushButton(label, parent), m_iconPath(iconPath), m_selected(selected)
{
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    // Connected once; the slot looks up m_action at click time, so setAction can replace the
    // action without reconnecting or making it run twice.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    // Also sets the enabled state and the first look, which needs m_selected and m_iconPath
    // already initialised.
    setAction(std::move(action));
}

void RealTimeOfferFilledButton::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    // Tests the member, because the argument has been moved from by now.
    setEnabled(bool(m_action));
    restyle();
}

void RealTimeOfferFilledButton::setSelectedLook(bool selected)
{
    m_selected = selected;
    restyle();
}

// Rebuilds the whole sheet from m_selected. The disabled colours sit in a :disabled rule, so Qt
// switches to them by itself when setAction enables or disables the button.
void RealTimeOfferFilledButton::restyle()
{
    const QColor text = m_selected ? QColor(Qt::white) : QColor::fromRgba(kOfferDarkGrey);
    if (!m_iconPath.isEmpty()) {
        setIcon(QIcon(svgPixmap(m_iconPath, QSize(22, 22), text)));
        setIconSize(QSize(18, 18));
    } else {
        setIcon(QIcon());
    }
    const QString look = m_selected
                             ? QStringLiteral("background:#0AA89E;color:white;border:none;")
                             : QStringLiteral("background:white;color:#555A64;border:1px solid rgba(10,168,158,0.6);");
    // The look is pasted directly before "border-radius", so both variants must end with a
    // semicolon.
    setStyleSheet(QStringLiteral("QPushButton{%1border-radius:6px;padding:0 16px;font-weight:500;font-size:14px;}"
                                 "QPushButton:disabled{background:#E0E0E0;color:#9E9E9E;border:none;}")
                      .arg(look));
}

// Takes ownership of the content by making it a child. The style names the strip by its object
// name, so the tint does not cascade to the widgets inside.
RealTimeOfferHeaderBg::RealTimeOfferHeaderBg(QWidget *content, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("offerHeaderBg"));
    setStyleSheet(QStringLiteral("#offerHeaderBg{background:rgba(10,168,158,0.1);}"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    content->setParent(this);
    row->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // Takes up the spare width, which leaves the content at its own size on the left.
    row->addStretch(1);
}

RealTimeOfferStatCard::RealTimeOfferStatCard(const QString &title, const QString &value, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("offerStatCard"));
    setStyleSheet(QStringLiteral("#offerStatCard{background:white;border:1px solid #EEEEEE;border-radius:8px;}"));
    // Narrow windows share the width out, whatever the title's length.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    auto *heading = offerLabel(title, QStringLiteral("color:#555A64;font-weight:500;font-size:12.5px;"), this);
    heading->setWordWrap(true);
    column->addWidget(heading);
    // Kept as a member because setValue and value work directly on this label; no separate copy of
    // the figure exists.
    m_value = offerLabel(value, QStringLiteral("color:black;font-weight:bold;font-size:18px;"), this);
    m_value->setObjectName(QStringLiteral("statValue"));
    column->addWidget(m_value);
}

void RealTimeOfferStatCard::setValue(const QString &value)
{
    m_value->setText(value);
}

QString RealTimeOfferStatCard::value() const
{
    return m_value->text();
}

// The base class paints the styled background and border first, then the circle goes on top. Child
// labels are painted after their parent, so the text stays above the circle.
void RealTimeOfferStatCard::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel in from each side, so the circle does not tint the border.
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(kBrandTeal, 0.1));
    // A circle 75 wide that runs 25 past the right and bottom edges. On a card of 200 by 80 it
    // starts at (150, 30), and the clip cuts off what lies beyond the card.
    painter.drawEllipse(QRectF(width() - 50, height() - 50, 75, 75));
}

RealTimeOfferReportStatCell::RealTimeOfferReportStatCell(const QString &label, const QString &value, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("offerStatCell"));
    setStyleSheet(QStringLiteral("#offerStatCell{background:white;border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->addWidget(offerLabel(label, QStringLiteral("color:#757575;font-size:11px;"), this));
    column->addWidget(offerLabel(value, QStringLiteral("font-weight:bold;font-size:15px;"), this));
}

RealTimeOfferContainer::RealTimeOfferContainer(const QString &label, double amount, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("offerAmountLine"));
    setStyleSheet(QStringLiteral("#offerAmountLine{background:white;border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    // The stretch of 1 gives the label the spare width and pushes the amount to the right edge.
    row->addWidget(offerLabel(label, QString(), this), 1);
    row->addWidget(
        offerLabel(CurrencyFormatter::toCurrency(amount), QStringLiteral("color:#4CAF50;font-weight:bold;"), this));
}

void OfferTableModel::setColumns(std::vector<RealTimeOfferTableColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

// The reset matters even when the count is the same: the rows' contents live behind the callbacks,
// so this is what makes the view read changed data again.
void OfferTableModel::setRowCount(int rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// Called by the view for each cell and role it needs, often while painting, so the callbacks
// should be quick. They must accept every row from 0 to the count last given to setRowCount, less
// one.
QVariant OfferTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= int(m_columns.size()))
        return {};
    const RealTimeOfferTableColumn &column = m_columns[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return column.text ? column.text(index.row()) : QString();
    case Qt::TextAlignmentRole:
        // Cells are centred whatever the column says; the column's alignment is used by headerData
        // for the title.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::ForegroundRole:
        // Two ways to keep the view's own colour: no callback at all, or a callback that returns
        // none for this row. The fill below works the same way.
        if (column.colour)
            if (const std::optional<QColor> colour = column.colour(index.row()))
                return *colour;
        return {};
    case Qt::BackgroundRole:
        if (column.fill)
            if (const std::optional<QColor> fill = column.fill(index.row()))
                return *fill;
        return {};
    case Qt::FontRole:
        if (column.bold) {
            QFont font;
            // Nothing but the weight is set, so the delegate fills in family and size from the
            // view's font.
            font.setWeight(QFont::DemiBold);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant OfferTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section >= int(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[std::size_t(section)].title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[std::size_t(section)].alignment);
    return {};
}

// The model is both a member and a child of the view. Members are destroyed before the base class,
// and a dying QObject detaches from its parent, so the view does not delete it a second time.
RealTimeOfferDataTable::RealTimeOfferDataTable(std::vector<RealTimeOfferTableColumn> columns, int rowHeight,
                                               QWidget *parent)
    : QTableView(parent), m_model(this)
{
    m_model.setColumns(std::move(columns));
    setModel(&m_model);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumHeight(50);
    // Users cannot drag the columns; fitColumns alone sets the widths, and they add up to the
    // viewport, so no horizontal scroll bar is needed.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("QTableView{background:white;border:1px solid #E0E0E0;border-radius:8px;"
                                 "gridline-color:#E0E0E0;}"
                                 "QHeaderView::section{background:rgba(59,185,177,0.3);border:none;"
                                 "border-right:1px solid #E0E0E0;border-bottom:1px solid #E0E0E0;"
                                 "font-weight:600;padding:4px 8px;}"));
    // Looks the column up at click time, so columns replaced through tableModel() get their own
    // handlers. A column without a handler ignores the click.
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) {
        const auto &columns = m_model.columns();
        if (index.isValid() && index.column() < int(columns.size()) && columns[std::size_t(index.column())].clicked)
            columns[std::size_t(index.column())].clicked(index.row());
    });
}

// Call after the caller's data has changed. Columns replaced through tableModel() also get their
// widths here, or at the next resize.
void RealTimeOfferDataTable::setRows(int count)
{
    m_model.setRowCount(count);
    fitColumns();
}

void RealTimeOfferDataTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void RealTimeOfferDataTable::fitColumns()
{
    const auto &columns = m_model.columns();
    int flex = 0;
    // A flex below 1 counts as 1, here and in the share below. The two must agree, and the sum
    // cannot be zero once there is a column to divide for.
    for (const RealTimeOfferTableColumn &column : columns)
        flex += std::max(1, column.flex);
    const int width = viewport()->width();
    int used = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Integer division rounds down, so the last column takes the remainder: three equal
        // columns in 100 pixels get 33, 33 and 34.
        const int share = i + 1 == columns.size() ? width - used : width * std::max(1, columns[i].flex) / flex;
        setColumnWidth(int(i), share);
        used += share;
    }
}

RealTimeOfferCountdownText::RealTimeOfferCountdownText(const RealTimeOfferModel &offer, QWidget *parent)
    : RealTimeOfferCountdownText(offer.startDateValue(), offer.startTime, offer.endDateValue(), offer.endTime, parent)
{
}

RealTimeOfferCountdownText::RealTimeOfferCountdownText(DateArg startDate, TimeArg startTime, DateArg endDate,
                                                       TimeArg endTime, QWidget *parent)
    : QLabel(parent), m_startDate(std::move(startDate)), m_startTime(std::move(startTime)),
      m_endDate(std::move(endDate)), m_endTime(std::move(endTime)), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &RealTimeOfferCountdownText::refresh);
    start();
}

void RealTimeOfferCountdownText::setValues(DateArg startDate, TimeArg startTime, DateArg endDate, TimeArg endTime)
{
    m_startDate = std::move(startDate);
    m_startTime = std::move(startTime);
    m_endDate = std::move(endDate);
    m_endTime = std::move(endTime);
    start();
}

// Shows the text at once instead of leaving the label empty or outdated for the first second.
// Starting a running timer restarts it, so repeated setValues calls do not add ticks.
void RealTimeOfferCountdownText::start()
{
    refresh();
    m_timer->start(1000);
}

// Nothing here stops the timer, so the label moves on from one message to the next by itself as
// the clock passes the start and the end.
void RealTimeOfferCountdownText::refresh()
{
    const QString now =
        dates::getOfferCountdownMessage(m_startDate, m_startTime, m_endDate, m_endTime, appclock::now());
    if (now != text())
        setText(now);
}

std::optional<QDate> pickOfferDate(QWidget *parent, const QDate &initial, const QDate &first, const QDate &last)
{
    QDialog dialog(parent);
    auto *column = new QVBoxLayout(&dialog);
    auto *calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("offerCalendar"));
    // The range is set before the selection, because the calendar moves a date outside it to the
    // nearest limit: with a first day of 10 May, an initial 3 May opens on 10 May.
    calendar->setMinimumDate(first);
    calendar->setMaximumDate(last);
    calendar->setSelectedDate(initial);
    calendar->setStyleSheet(QStringLiteral("QCalendarWidget QToolButton{color:white;font-weight:600;}"
                                           "QCalendarWidget QAbstractItemView{selection-background-color:#0AA89E;}"));
    column->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    // Closing the window counts as cancelling. The dialog lives on the stack and takes its child
    // widgets with it, so the chosen date is copied out on return.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

std::optional<TimeOfDay> pickOfferTime(QWidget *parent, const TimeOfDay &initial)
{
    QDialog dialog(parent);
    auto *column = new QVBoxLayout(&dialog);
    // QTime accepts hours up to 23 and minutes up to 59, so the remainders turn 24:00 into 00:00.
    // A minute of 60 becomes 0 without raising the hour.
    auto *editor = new QTimeEdit(QTime(initial.hour % 24, initial.minute % 60), &dialog);
    editor->setObjectName(QStringLiteral("offerTimeEdit"));
    // Always the twelve-hour form.
    editor->setDisplayFormat(QStringLiteral("hh:mm AP"));
    // Fixes the day-half marks to the English AM and PM whatever the system's language.
    editor->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    column->addWidget(editor);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The twelve-hour form is display only; the result counts hours from 0 to 23, so 02:30 PM
    // returns 14 and 30.
    return TimeOfDay{editor->time().hour(), editor->time().minute()};
}

bool openOfferLink(const QUrl &url)
{
    // An invalid address is turned down before the desktop is asked. True means the request was
    // handed over, not that the page loaded.
    return url.isValid() && QDesktopServices::openUrl(url);
}

}   // namespace realtimeoffer
