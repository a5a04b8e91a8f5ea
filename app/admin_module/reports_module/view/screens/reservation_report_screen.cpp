/*
 * Shows the table reservations as a table on wide windows and as a column of cards on phones,
 * under a bar with search, status filter and export. Both views read the holder's shown(), the
 * bookings that the status and the search keep. The bar's controls only tell the holder what to
 * keep; the frame then calls refreshReport(), which fills the views again. The export gathers its
 * rows through the holder's paging instead, with the shown rows as the fallback. Text, colour and
 * cell values of a booking come from the helpers in reservation_parts and the screen's own row
 * functions, so table, cards and files draw on the same rules.
 */
#include "admin_module/reports_module/view/screens/reservation_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/report_field_parts.h"
#include "admin_module/reports_module/view/widgets/report_icons.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "shared/controls/elided_label.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>

namespace reports {

namespace reservation_parts {

using orderreport::dashOr;
using Row = TableReservationModel;
using Column = RecordColumn<Row>;

// Used as written in the exported files, while the column headers are looked up in the current
// language.
const QString kTitle = QStringLiteral("Table Reservation Report");
const QString kSheet = QStringLiteral("table_res_sheet");
// Lies outside the statuses 0, 1 and 2. It equals the value of the selector's "all" entry and is
// also the fallback when an entry's value does not read as a number.
constexpr int kEveryStatus = 3;
// Zero-based place of "status" in columns(): name 0, email 1, mobile 2, date 3, notes 4, guests 5,
// status 6. A column added or moved before it must change this too, or the status label lands on
// another column.
constexpr int kStatusColumn = 6;
// Width and height serve both the label's fixed size and the size hint of the cell beneath it, so
// the two stay equal.
constexpr int kStatusWidth = 120;
constexpr int kStatusHeight = 28;
constexpr int kSearchWideWidth = 260;
constexpr int kStatusWideWidth = 220;
constexpr int kIconSize = 16;

QString fullName(const Row &row)
{
    return row.trFirstName + QLatin1Char(' ') + row.trLastName;
}

// The two texts exactly as the booking holds them, for example "25/12/2025 07:30 PM". It is also
// what whenCell falls back to.
QString when(const Row &row)
{
    return row.trReservationDate + QLatin1Char(' ') + row.trReservationTime;
}

// The booked day ("25/12/2025") and time ("07:30 PM") as a spreadsheet's
// date-time cell, the day alone as a date cell when no time is given, and the
// text as shown when either does not read.
QVariant whenCell(const Row &row)
{
    // The parts stand as day, month, year and go into QDate in reverse: "25/12/2025" gives
    // QDate(2025, 12, 25). A part that is not a number reads as 0, which makes the date invalid
    // and leads to the text at the end.
    const QStringList day = row.trReservationDate.split(QLatin1Char('/'));
    const QDate date =
        day.size() == 3 ? QDate(day.at(2).trimmed().toInt(), day.at(1).trimmed().toInt(), day.at(0).trimmed().toInt())
                        : QDate();
    // Upper case lets "pm" and "PM" match alike below.
    const QString time = row.trReservationTime.trimmed().toUpper();
    if (date.isValid() && time.isEmpty())
        return date;
    const bool afternoon = time.contains(QLatin1String("PM"));
    // A time with neither AM nor PM, such as "19:30", is not converted; the cell then gets the
    // text.
    if (date.isValid() && (afternoon || time.contains(QLatin1String("AM")))) {
        QString clock = time;
        // Leaves only the clock: "07:30 PM" becomes "07:30".
        clock.remove(QRegularExpression(QStringLiteral("[APM\\s]")));
        const QStringList parts = clock.split(QLatin1Char(':'));
        // From twelve hours to twenty-four: 07 PM is 7 + 12 = 19, 12 PM stays 12 and 12 AM becomes
        // 0.
        int hour = parts.value(0).toInt();
        if (afternoon && hour != 12)
            hour += 12;
        else if (!afternoon && hour == 12)
            hour = 0;
        // Missing minutes read as 0, so "7 PM" is 19:00. An hour out of range, such as 13 PM
        // giving 25, makes the time invalid and the text is used.
        const QTime at(hour, parts.value(1).toInt());
        if (at.isValid())
            return QDateTime(date, at);
    }
    return when(row);
}

// None is "-"; an empty description stays empty.
QString notes(const Row &row)
{
    return row.trDescription ? *row.trDescription : QStringLiteral("-");
}

// False for a missing description and for an empty one, unlike notes(), which tells them apart.
// card() relies on this before it dereferences the description.
bool hasNotes(const Row &row)
{
    return row.trDescription && !row.trDescription->isEmpty();
}

// Every status, then the page held; the status and search of an earlier
// opening are gone, as the selector and the field start afresh.
QCoro::Task<> loadFirstPage(const ReportHolders &holders)
{
    holders.reports.reservations.filterByStatus(kEveryStatus);
    holders.reports.reservations.searchByPhoneAndNumber(QString());
    // `holders` is a reference and is last read here, before the coroutine can suspend. A use
    // after the co_await would need the caller's object to live that long.
    auto loading = holders.reports.reservations.paged().fetch();
    co_await std::move(loading);
}

// The status selector's funnel.
QIcon funnelIcon(const QColor &color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath funnel;
    funnel.moveTo(8, 10);
    funnel.lineTo(40, 10);
    funnel.lineTo(28, 25);
    funnel.lineTo(28, 38);
    funnel.lineTo(20, 34);
    funnel.lineTo(20, 25);
    // Draws the last edge, from (20, 25) back to the start at (8, 10).
    funnel.closeSubpath();
    painter.drawPath(funnel);
    // The painter has to let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(pixmap);
}

// Makes the coloured status box used by both the table's cells and the cards. The object name
// matters: the table's update callback finds the label by it.
QLabel *statusLabel(int status, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("reservationStatus"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(kStatusWidth, kStatusHeight);
    // A table's cells would lend it their white base.
    label->setBackgroundRole(QPalette::Window);
    label->setAutoFillBackground(true);
    AppTextStyles::semiBold(13, theme::color(theme::kBlack)).applyTo(label);
    label->setText(TableReservationReportScreen::statusText(status));
    // Taken after the text style is applied, so that whatever the style put into the palette is
    // kept and only the ground changes.
    QPalette look = label->palette();
    look.setColor(QPalette::Window, TableReservationReportScreen::statusColor(status));
    label->setPalette(look);
    return label;
}

// Changes a label that already exists, so a table cell can follow its row without a new control.
// Text and colour must change together, as statusLabel sets both.
void showStatus(QLabel *label, int status)
{
    label->setText(TableReservationReportScreen::statusText(status));
    QPalette look = label->palette();
    look.setColor(QPalette::Window, TableReservationReportScreen::statusColor(status));
    label->setPalette(look);
}

// The label in a cell of the table, upright in the cell's middle.
QWidget *statusCell(const Row &row)
{
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(12, 0, 12, 0);
    line->addWidget(statusLabel(row.trAccept, cell), 0, Qt::AlignLeft | Qt::AlignVCenter);
    line->addStretch(1);
    return cell;
}

// The order is the one exportHeaders() uses, and the last place is tied to kStatusColumn.
QList<Column> columns()
{
    QList<Column> all;
    all.append(orderreport::textColumn<Row>("name", &fullName));
    all.append(orderreport::textColumn<Row>("email_address", [](const Row &row) { return dashOr(row.trEmail); }));
    all.append(orderreport::textColumn<Row>("mobile_no", [](const Row &row) { return dashOr(row.trMobileNumber); }));
    all.append(orderreport::textColumn<Row>("date", &when));
    all.append(orderreport::textColumn<Row>("notes", &notes));
    Column guests =
        orderreport::textColumn<Row>("no_of_persons", [](const Row &row) { return QString::number(row.trNoGuest); });
    // Sorts by the number: as text, "10" would come before "9".
    guests.sortValue = [](const Row &row) { return QVariant(row.trNoGuest); };
    all.append(guests);
    // The label over the cell shows the status; the cell keeps its text for sorting.
    Column status = orderreport::textColumn<Row>(
        "status", [](const Row &row) { return TableReservationReportScreen::statusText(row.trAccept); });
    // Hides the cell's own text under the label by drawing it transparent, and asks for room for
    // the label's full size. Other roles get an invalid QVariant.
    status.roleData = [](const Row &, int role) {
        if (role == Qt::ForegroundRole)
            return QVariant(QColor(Qt::transparent));
        if (role == Qt::SizeHintRole)
            return QVariant(QSize(kStatusWidth, kStatusHeight));
        return QVariant();
    };
    all.append(status);
    return all;
}

// Gives no chips and no load choices, so the first load stays at its default, the load of the page
// held.
ReportScreenSetup setupOf(const ReportHolders &holders)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("table_reservation");
    // Captures the holders by value, because the hook runs long after this call's reference is
    // gone.
    setup.hooks.load = [holders] { return loadFirstPage(holders); };
    setup.emptyKey = QStringLiteral("no_reservation_available");
    // The functions made here keep a reference to the reservations holder, so it must outlive the
    // screen. The `empty` among them tests the loaded rows and is therefore replaced below.
    setup.paging = ReportPaging::of(holders.reports.reservations);
    // The bookings shown are those the status and the search keep.
    setup.paging.empty = [holders] { return holders.reports.reservations.shown().isEmpty(); };
    return setup;
}

// One line of a card: a small icon and a text cut with an ellipsis.
QWidget *iconLine(const QPixmap &icon, const QString &text, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *picture = new QLabel(line);
    picture->setFixedSize(kIconSize, kIconSize);
    picture->setPixmap(icon);
    row->addWidget(picture);
    auto *shown = new ElidedLabel(text, line);
    shown->setObjectName(QStringLiteral("reservationCardLine"));
    AppTextStyles::body(14, theme::color(theme::kTextPrimary)).applyTo(shown);
    // Ignoring the text's own width keeps a long email or note from widening the card; the label
    // takes the width left beside the icon and cuts the text there.
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(shown, 1);
    return line;
}

QPixmap assetIcon(const char *asset, qreal ratio)
{
    return svgPixmap(QString::fromLatin1(asset), QSize(kIconSize, kIconSize), theme::color(theme::kBrandTeal), ratio);
}

// Builds one booking's card from top to bottom: name and mobile number with the status beside
// them, then lines for date, email, guests and, if there are any, notes. Nothing in it is updated
// later; fillCards() deletes the cards and builds new ones.
QFrame *card(const Row &row, QWidget *parent)
{
    QFrame *frame = screenparts::whiteCard(QStringLiteral("reservationCard"), parent);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    auto *head = new QHBoxLayout;
    auto *who = new QVBoxLayout;
    who->setSpacing(2);
    auto *name = new QLabel(fullName(row), frame);
    name->setObjectName(QStringLiteral("reservationCardName"));
    AppTextStyles::semiBold(16, theme::color(theme::kTextPrimary)).applyTo(name);
    QFont bold = name->font();
    // The style applied above is semi-bold; the name is raised to bold on top of it.
    bold.setBold(true);
    name->setFont(bold);
    name->setWordWrap(true);
    who->addWidget(name);
    auto *mobile = new QLabel(dashOr(row.trMobileNumber), frame);
    mobile->setObjectName(QStringLiteral("reservationCardMobile"));
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(mobile);
    who->addWidget(mobile);
    head->addLayout(who, 1);
    // Aligned to the top, so the status stays beside the first line when a long name wraps.
    head->addWidget(statusLabel(row.trAccept, frame), 0, Qt::AlignTop);
    column->addLayout(head);

    const qreal ratio = frame->devicePixelRatioF();
    const QColor teal = theme::color(theme::kBrandTeal);
    column->addWidget(iconLine(icons::calendar(teal).pixmap(kIconSize, kIconSize), when(row), frame));
    column->addWidget(iconLine(assetIcon("assets/emailIcon.svg", ratio), dashOr(row.trEmail), frame));
    column->addWidget(iconLine(assetIcon("assets/personIcon.svg", ratio),
                               l10n::tr("guests") + QStringLiteral(": ") + QString::number(row.trNoGuest), frame));
    if (hasNotes(row))
        column->addWidget(iconLine(assetIcon("assets/noteIcon.svg", ratio),
                                   l10n::tr("notes") + QStringLiteral(": ") + *row.trDescription, frame));
    return frame;
}

}   // namespace reservation_parts

// Builds the bar and both views once; later changes only refill them or switch between them. The
// member widgets must all exist before fitToWindow() runs at the end, since it uses each of them
// without a null check.
TableReservationReportScreen::TableReservationReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, reservation_parts::setupOf(holders), parent)
{
    namespace parts = reservation_parts;
    setObjectName(QStringLiteral("TableReservationReportScreen"));
    // No period here: the bar of search, status and export stands in its place.
    filterBar()->hide();

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("reservationFilterBar"));
    m_barLayout = new QBoxLayout(QBoxLayout::LeftToRight, bar);
    m_barLayout->setContentsMargins(0, 0, 0, 0);
    m_barLayout->setSpacing(8);
    // In the wide layout this takes the spare width and pushes the controls to the right.
    m_barLayout->addStretch(1);
    m_search = new CustomSearchField(
        QString(), [holders](const QString &text) { holders.reports.reservations.searchByPhoneAndNumber(text); }, bar);
    m_search->setObjectName(QStringLiteral("reservationSearch"));
    m_search->setClearButtonEnabled(true);
    m_barLayout->addWidget(m_search);
    m_status = fieldparts::dropDown(bar);
    m_status->setObjectName(QStringLiteral("reservationStatusFilter"));
    m_status->setFixedHeight(theme::kSearchFieldHeight);
    const QIcon funnel = parts::funnelIcon(theme::color(theme::kBrandTeal));
    // Each entry carries its status as text, which the handler below turns back into a number:
    // "accepted" holds "1" and filters by status 1. "All" comes first, so index 0 matches the
    // filter loadFirstPage() sets.
    for (const auto &[key, value] :
         {std::pair{"all", "3"}, std::pair{"pending", "0"}, std::pair{"accepted", "1"}, std::pair{"declined", "2"}})
        m_status->addItem(funnel, l10n::tr(key), QString::fromLatin1(value));
    m_status->setCurrentIndex(0);
    // `activated` fires for a choice by the user only, not for setCurrentIndex(), so building the
    // selector does not touch the holder's filter.
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        bool whole = false;
        const int status = m_status->itemData(index).toString().toInt(&whole);
        // `this->` is needed because the constructor's parameter hides the method holders(). An
        // entry whose value is not a number shows every status.
        this->holders().reports.reservations.filterByStatus(whole ? status : parts::kEveryStatus);
    });
    m_barLayout->addWidget(m_status);
    // The first action writes the spreadsheet, the second the PDF.
    m_export = new ExportReportButton([this] { return exportTableReservation(true); },
                                      [this] { return exportTableReservation(false); }, 0, bar);
    m_barLayout->addWidget(m_export);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reservationContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_table = new ReportTable<TableReservationModel>(parts::columns(), {}, content);
    m_table->setObjectName(QStringLiteral("reservationTable"));
    // The first function builds a cell's control, the second brings an existing one up to date
    // with its row. Both depend on the label's object name "reservationStatus".
    m_table->setCellControl(parts::kStatusColumn, &parts::statusCell,
                            [](QWidget *control, const TableReservationModel &row) {
                                if (auto *label = control->findChild<QLabel *>(QStringLiteral("reservationStatus")))
                                    parts::showStatus(label, row.trAccept);
                            });
    column->addWidget(m_table);
    // Grows with its cards; the screen's column does the scrolling.
    m_cards = new QWidget(content);
    m_cards->setObjectName(QStringLiteral("reservationCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(10);
    column->addWidget(m_cards);
    // The bar takes the place of the summary. It has no "reportNoFigures" label, so showFigures()
    // returns without hiding anything in it.
    setContent(bar, content);
    // Sets the first layout at once; the call below repeats it as the window changes.
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

// Only 0 and 1 are tested; 2 and every other value read as declined.
QString TableReservationReportScreen::statusText(int status)
{
    if (status == 0)
        return l10n::tr("pending");
    if (status == 1)
        return l10n::tr("accepted");
    return l10n::tr("declined");
}

// Tests the same values as statusText(), so that wording and colour agree. A new status needs a
// branch in both.
QColor TableReservationReportScreen::statusColor(int status)
{
    if (status == 0)
        return QColor(0xFF, 0xF1, 0x76);
    if (status == 1)
        return QColor(0x81, 0xC7, 0x84);
    return QColor(0xFF, 0x70, 0x43);
}

// One header for each value of pdfRow() and excelRow(), in the same order. A change to one of the
// three must be made in the others, or values end up under the wrong heading.
QStringList TableReservationReportScreen::exportHeaders()
{
    QStringList headers;
    for (const char *key : {"name", "email_address", "mobile_no", "date", "notes", "no_of_persons", "status"})
        headers.append(l10n::tr(key));
    return headers;
}

// All values as text, made by the same helpers as the table's columns.
QStringList TableReservationReportScreen::pdfRow(const TableReservationModel &row)
{
    namespace parts = reservation_parts;
    return {parts::fullName(row), parts::dashOr(row.trEmail),     parts::dashOr(row.trMobileNumber), parts::when(row),
            parts::notes(row),    QString::number(row.trNoGuest), statusText(row.trAccept)};
}

// Typed values where the PDF has text: the guests stay a number and the date becomes a real date
// cell when it reads as one. Email and mobile number go in as stored, without dashOr.
QVariantList TableReservationReportScreen::excelRow(const TableReservationModel &row)
{
    namespace parts = reservation_parts;
    return {parts::fullName(row), row.trEmail,   row.trMobileNumber,      parts::whenCell(row),
            parts::notes(row),    row.trNoGuest, statusText(row.trAccept)};
}

// Not a coroutine itself: it describes the file and hands on the task of exportReportTable(). No
// summary function is set, so the PDF gets empty metrics.
QCoro::Task<> TableReservationReportScreen::exportTableReservation(bool excel)
{
    const ReportHolders &holder = holders();
    // Every booking of the shop, whatever the status and search on screen.
    ReportTableExport<TableReservationModel> table;
    table.title = reservation_parts::kTitle;
    table.sheet = reservation_parts::kSheet;
    table.permission = settings::ReportPermission::tableReservation;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    // The shown rows serve only when the gathering falls back to them. Rows, source and table go
    // in by value and live with the task, while `exports` is passed by reference and must outlive
    // it.
    return exportReportTable(this, excel, holder.exports, holder.reports.reservations.shown(),
                             holder.reports.reservations.paged().exportSource(), std::move(table));
}

// Hands the rows to the table even while it is hidden, so it is up to date when the window widens.
// The cards are built only while they are on display.
void TableReservationReportScreen::refreshReport()
{
    m_table->setRows(holders().reports.reservations.shown());
    fillCards();
}

// Covers this screen's own parts; the frame has a private method of the same name for its own.
void TableReservationReportScreen::fitToWindow()
{
    namespace parts = reservation_parts;
    const bool phone = Responsive::isMobile(this);
    // True when the cards are about to appear or disappear. It must be read before setVisible():
    // afterwards it would always be false. isHidden() also works before the screen is shown, when
    // isVisible() would be false in either layout.
    const bool cardsChange = m_cards->isHidden() == phone;
    m_table->setVisible(!phone);
    m_cards->setVisible(phone);
    m_barLayout->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_search->setPlaceholderText(
        l10n::tr(phone ? "search_reservations_by_name_or_phone_number" : "search_by_name_or_phone_no"));
    if (phone) {
        // setFixedWidth() sets both the minimum and the maximum, so both have to be released here
        // for the field to fill a phone's width after a wide layout.
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        m_status->setMinimumWidth(0);
        m_status->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_search->setFixedWidth(parts::kSearchWideWidth);
        m_status->setFixedWidth(parts::kStatusWideWidth);
    }
    // Builds the cards on the way to the phone layout and drops them on the way back. A resize
    // within the same layout leaves them alone.
    if (cardsChange)
        fillCards();
}

// Empties the column first, whatever the layout, so hidden cards do not keep outdated bookings.
void TableReservationReportScreen::fillCards()
{
    // takeAt() only detaches the item, so the card and its layout item are both deleted here. It
    // returns null once the column is empty, which ends the loop.
    while (QLayoutItem *item = m_cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Only phones show them.
    if (m_cards->isHidden())
        return;
    for (const TableReservationModel &row : holders().reports.reservations.shown())
        m_cardColumn->addWidget(reservation_parts::card(row, m_cards));
}

}   // namespace reports
