/*
 * Lists the cash drawer sessions of one POS user on one day, with the expected cash, the
 * difference and the totals per payment method. The user and the date go into the shared filter;
 * getData checks that both are set and asks the posEndDay report for its first page, and
 * refreshReport shows the resulting rows. Wide windows get a table and phones get cards, and both
 * open the same payment dialog. A change of the window runs layOutFilters before refreshReport, so
 * the filters and the list follow the same width.
 */
#include "admin_module/reports_module/view/screens/pos_end_day_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/date_picker.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/get_data_button_widget.h"
#include "admin_module/reports_module/view/widgets/pos_user_dropdown.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace endday_parts {

const QString kTitle = QStringLiteral("Pos End Day Report");
const QString kSheet = QStringLiteral("pos_end_day_sheet");
// Position of payment_details in the column list the constructor builds, counted from 0; it must
// move with that column.
constexpr int kPaymentColumn = 6;
// Lines the buttons up with the fields under their captions.
constexpr int kButtonDrop = 24;
constexpr int kDialogWidest = 500;
constexpr QRgb kGainTint = 0xFFE8F5E9;
constexpr QRgb kLossTint = 0xFFFFEBEE;

using Row = EndDayReportModel;

QString withCurrency(const char *key)
{
    return l10n::tr(key) + QStringLiteral(" (") + orderreport::currencyText() + QLatin1Char(')');
}

// Names a payment method in the dialog when its record has no name, so the line does not show an
// amount alone.
QString methodName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

// One "name: price" part per method, joined by the caller's separator: Cash and Card become two
// parts, on one line in the PDF and on two lines in the spreadsheet cell. No payments give an
// empty text.
QString paymentTotals(const Row &record, const QString &separator)
{
    QStringList parts;
    for (const auto &[name, amount] : record.calculateTotalByPaymentMethod())
        parts.append(name + QStringLiteral(": ") + AppUtils::formatPrice(amount));
    return parts.join(separator);
}

void fill(QWidget *widget, const QColor &color)
{
    // Without this a child widget does not paint its Window colour and the palette set below would
    // not show.
    widget->setAutoFillBackground(true);
    QPalette ground = widget->palette();
    ground.setColor(QPalette::Window, color);
    widget->setPalette(ground);
}

// The view-payment button of a table row; the row's record follows the table.
class ViewPaymentButton : public QPushButton {
public:
    explicit ViewPaymentButton(const Row &record) : QPushButton(l10n::tr("view_payment")), m_record(record)
    {
        setObjectName(QStringLiteral("viewPaymentButton"));
        setProperty("variant", "primary");
        setAutoDefault(false);
        setCursor(Qt::PointingHandCursor);
        // Reads m_record when clicked, not when connected, so after setRecord the same button
        // opens the new record without a new connection.
        connect(this, &QPushButton::clicked, this,
                [this] { PosEndDayReportScreen::openPaymentDetails(this, m_record); });
    }
    void setRecord(const Row &record) { m_record = record; }

private:
    // A copy, so the button does not depend on the report's row list, which can be replaced while
    // the button lives.
    Row m_record;
};

QPushButton *phoneViewPaymentButton(const Row &record, QWidget *parent)
{
    auto *button = new QPushButton(l10n::tr("view_payment"), parent);
    button->setObjectName(QStringLiteral("viewPaymentButton"));
    button->setProperty("variant", "primary");
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    button->setIcon(chrome::pictureIcon(QStringLiteral("cash_drawer"), 20, theme::color(theme::kWhite)));
    button->setIconSize(QSize(20, 20));
    // The record is captured by value and stays fixed for the button's life. That is enough here,
    // since fillCards builds new cards instead of updating old ones.
    QObject::connect(button, &QPushButton::clicked, button,
                     [button, record] { PosEndDayReportScreen::openPaymentDetails(button, record); });
    return button;
}

QLabel *label(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *shown = new QLabel(text, parent);
    // Method names and figures come from data; as plain text, any markup in them is shown
    // literally instead of being interpreted.
    shown->setTextFormat(Qt::PlainText);
    style.applyTo(shown);
    return shown;
}

// A grey caption over a figure; a difference is green when nothing is
// missing from the drawer, red when it is short.
QFrame *infoCard(const QString &caption, const QString &value, QWidget *parent, bool isDifference = false)
{
    auto *card = new QFrame(parent);
    card->setObjectName(isDifference ? QStringLiteral("endDayDifferenceCard") : QStringLiteral("endDayInfoCard"));
    QColor figure = theme::color(theme::kTextPrimary);
    QColor ground = theme::color(theme::kGrey100);
    if (isDifference) {
        const bool short_ = value.toDouble() < 0;
        figure = theme::color(short_ ? theme::kFailureRed : theme::kSuccessGreen);
        ground = QColor::fromRgb(short_ ? kLossTint : kGainTint);
    }
    fill(card, ground);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    column->addWidget(label(caption, AppTextStyles::body(12, theme::color(theme::kGrey500)), card));
    QLabel *shown = label(value, AppTextStyles::semiBold(15, figure), card);
    shown->setObjectName(QStringLiteral("endDayFigure"));
    column->addWidget(shown);
    return card;
}

// Equal stretch gives both cards half of the line whatever their texts. They are created under
// another parent and move to the line, which owns them from then on.
QWidget *pairOf(QWidget *left, QWidget *right, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    left->setParent(line);
    right->setParent(line);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return line;
}

// The caption and the date share one side, so the opening date can sit flush left and the closing
// date flush right in the same frame.
QWidget *dated(const char *key, const QDateTime &at, Qt::Alignment side, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (QLabel *line : {label(l10n::tr(key), AppTextStyles::body(12, theme::color(theme::kGrey500)), holder),
                         label(AppUtils::formatDate(at), AppTextStyles::semiBold(14), holder)}) {
        line->setAlignment(side | Qt::AlignVCenter);
        column->addWidget(line);
    }
    return holder;
}

QFrame *recordCard(const Row &record, QWidget *parent)
{
    QFrame *card = screenparts::whiteCard(QStringLiteral("endDayCard"), parent);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *dates = new QFrame(card);
    dates->setFrameShape(QFrame::StyledPanel);
    auto *dateLine = new QHBoxLayout(dates);
    dateLine->setContentsMargins(10, 8, 10, 8);
    dateLine->addWidget(dated("opening_date", record.openingDateTime, Qt::AlignLeft, dates));
    // Takes up the free width between the two dates and so pushes them to opposite ends.
    dateLine->addStretch(1);
    dateLine->addWidget(dated("closing_date", record.closingDateTime, Qt::AlignRight, dates));
    column->addWidget(dates);

    column->addWidget(pairOf(infoCard(l10n::tr("opening_balance"), AppUtils::formatPrice(record.openingBalance), card),
                             infoCard(l10n::tr("closing_balance"), AppUtils::formatPrice(record.closingBalance), card),
                             card));
    column->addWidget(pairOf(
        infoCard(l10n::tr("expected_cash"), AppUtils::formatPrice(record.getExpectedCash()), card),
        infoCard(l10n::tr("difference"), AppUtils::formatPrice(PosEndDayReportScreen::difference(record)), card, true),
        card));
    column->addWidget(phoneViewPaymentButton(record, card));
    return card;
}

QLabel *dot(QWidget *parent)
{
    QPixmap picture(10, 10);
    // A new pixmap starts with undefined content, so it must be cleared before the circle is
    // drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kBrandTeal));
    // Leaves one pixel free on each side, 8 of 10, so the smoothed edge is not cut off.
    painter.drawEllipse(QRectF(1, 1, 8, 8));
    // The painter has to let go of the pixmap before the pixmap is handed to the label.
    painter.end();
    auto *shown = new QLabel(parent);
    shown->setPixmap(picture);
    shown->setFixedSize(10, 10);
    return shown;
}

// Lowers the widget by a top margin. The holder becomes its parent, so deleting the holder deletes
// the widget too unless it is moved out first, as layOutFilters does.
QWidget *droppedBy(int drop, QWidget *widget, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, drop, 0, 0);
    widget->setParent(holder);
    column->addWidget(widget);
    return holder;
}

// Sets no period chips and no export hooks: the screen hides the frame's filter bar and has its
// own user, date, get data and export controls.
ReportScreenSetup setupOf(const ReportHolders &holders)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("pos_end_day_report");
    // What the first frame runs: the users of the selector; no sessions.
    setup.hooks.load = [holders] { return holders.filter.fetchPosUsers(); };
    setup.emptyKey = QStringLiteral("no_pos_end_day_data_available");
    setup.paging = ReportPaging::of(holders.reports.posEndDay);
    return setup;
}

}   // namespace endday_parts

PosEndDayReportScreen::PosEndDayReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, endday_parts::setupOf(holders), parent)
{
    using endday_parts::Row;
    setObjectName(QStringLiteral("PosEndDayReportScreen"));
    filterBar()->hide();

    m_filters = new QWidget;
    m_filters->setObjectName(QStringLiteral("endDayFilters"));
    // A choice is written straight to the shared filter, where getData later reads it; choosing a
    // user fetches nothing here.
    m_users = new PosUserDropdown(
        holders.filter.posUsers(), holders.filter.selectedPosUser(),
        [holders](const QString &userName) { holders.filter.setSelectedPosUser(userName); },
        QStringLiteral("Select POS User :"), QStringLiteral("Select User"), true, m_filters);
    m_date = new DatePicker(holders.filter, CustomDatePickerMode::single, Qt::Horizontal, m_filters);
    m_getData = new GetDataButtonWidget([this] { return getData(); }, m_filters);
    m_export = new ExportReportButton([this] { return exportPosEndDay(true); },
                                      [this] { return exportPosEndDay(false); }, 0, m_filters);

    // Shown as a day but sorted by the full moment, so two sessions opened on the same day still
    // sort by their time.
    RecordColumn<Row> opened = orderreport::textColumn<Row>(
        "opening_date", [](const Row &row) { return AppUtils::formatDate(row.openingDateTime); });
    opened.sortValue = [](const Row &row) { return QVariant(row.openingDateTime); };
    RecordColumn<Row> closed = orderreport::textColumn<Row>(
        "closing_date", [](const Row &row) { return AppUtils::formatDate(row.closingDateTime); });
    closed.sortValue = [](const Row &row) { return QVariant(row.closingDateTime); };
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // The order of the columns is fixed by kPaymentColumn. The last function names a row by id and
    // session together: id 7 in session S1 gives "7/S1".
    m_table = new ReportTable<Row>(
        {opened, closed,
         orderreport::amountColumn<Row>("opening_balance", [](const Row &row) { return row.openingBalance; }),
         orderreport::amountColumn<Row>("closing_balance", [](const Row &row) { return row.closingBalance; }),
         orderreport::amountColumn<Row>("expected_cash", [](const Row &row) { return row.getExpectedCash(); }),
         orderreport::amountColumn<Row>("difference", &difference),
         orderreport::textColumn<Row>("payment_details", {})},
        [](const Row &row) { return QString::number(row.id) + QLatin1Char('/') + row.sessionId; }, content);
    m_table->setObjectName(QStringLiteral("endDayTable"));
    // The first function makes a button for a row, the second gives an existing button another
    // record. The cast holds because this column's controls are made by the first one.
    m_table->setCellControl(
        endday_parts::kPaymentColumn,
        [](const Row &row) -> QWidget * { return new endday_parts::ViewPaymentButton(row); },
        [](QWidget *control, const Row &row) {
            static_cast<endday_parts::ViewPaymentButton *>(control)->setRecord(row);
        });
    column->addWidget(m_table);
    // Grows with its cards; the screen's column does the scrolling.
    m_cards = new QWidget(content);
    m_cards->setObjectName(QStringLiteral("endDayCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(12);
    column->addWidget(m_cards);

    // The filters have no layout yet at this point; the first layOutFilters call finds none and
    // therefore always builds one.
    setContent(m_filters, content);
    layOutFilters();
    // The choice between table and cards depends on the window's width, so the report is refreshed
    // along with the filters, even though its data has not changed.
    Responsive::followWindow(this, [this] {
        layOutFilters();
        refreshReport();
    });
}

// Below zero means the drawer is short: 480 counted against 500 expected gives -20, while 510
// gives 10. The table, the cards and both exports share this one calculation.
double PosEndDayReportScreen::difference(const EndDayReportModel &record)
{
    return record.closingBalance - record.getExpectedCash();
}

// Seven headers in the order of pdfRow and excelRow; the three lists are matched by position and
// must change together.
QStringList PosEndDayReportScreen::exportHeaders()
{
    using endday_parts::withCurrency;
    return {l10n::tr("opening_date"),        l10n::tr("closing_date"),  withCurrency("opening_balance"),
            withCurrency("closing_balance"), l10n::tr("expected_cash"), l10n::tr("difference"),
            withCurrency("payment_details")};
}

// Every cell is finished text here, with the methods on one line, separated by commas.
QStringList PosEndDayReportScreen::pdfRow(const EndDayReportModel &record)
{
    return {AppUtils::formatDate(record.openingDateTime),
            AppUtils::formatDate(record.closingDateTime),
            AppUtils::formatPrice(record.openingBalance),
            AppUtils::formatPrice(record.closingBalance),
            AppUtils::formatPrice(record.getExpectedCash()),
            AppUtils::formatPrice(difference(record)),
            endday_parts::paymentTotals(record, QStringLiteral(", "))};
}

// Days are real dates without a time and amounts go through exportAmount rather than formatPrice,
// so they are not reduced to price texts. The payment methods stand one below the other in their
// cell.
QVariantList PosEndDayReportScreen::excelRow(const EndDayReportModel &record)
{
    return {record.openingDateTime.date(),
            record.closingDateTime.date(),
            exportAmount(record.openingBalance),
            exportAmount(record.closingBalance),
            exportAmount(record.getExpectedCash()),
            exportAmount(difference(record)),
            endday_parts::paymentTotals(record, QStringLiteral("\n"))};
}

// `context` may be null: the dialog then has no parent window, and the limits taken from the
// window's size are skipped. Otherwise it belongs to the context's window, not to the button or
// card that opened it, which may be deleted on a refresh.
QDialog *PosEndDayReportScreen::openPaymentDetails(QWidget *context, const EndDayReportModel &record)
{
    using namespace endday_parts;
    QWidget *window = context ? context->window() : nullptr;
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("paymentDetailsDialog"));
    // Four fifths of the window, at most kDialogWidest: a window of 600 gives 480, while one of
    // 1000 would give 800 and is held at 500. The lower bound keeps the width positive.
    if (window)
        dialog->setFixedWidth(std::min(kDialogWidest, std::max(1, int(window->width() * 0.8))));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);

    auto *top = new QHBoxLayout;
    QLabel *title = label(l10n::tr("payment_details"), AppTextStyles::semiBold(18), dialog);
    title->setObjectName(QStringLiteral("paymentDetailsTitle"));
    top->addWidget(title, 1);
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("paymentDetailsCloseIcon"));
    close->setAutoRaise(true);
    close->setIcon(chrome::pictureIcon(QStringLiteral("close"), 20, theme::color(theme::kGrey500)));
    close->setIconSize(QSize(20, 20));
    close->setCursor(Qt::PointingHandCursor);
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    top->addWidget(close);
    layout->addLayout(top);

    auto *scroller = new QScrollArea(dialog);
    scroller->setFrameShape(QFrame::NoFrame);
    // The body takes the scroller's width, so long method names wrap; the horizontal scroll bar is
    // switched off and could not reveal them.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroller);
    auto *lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    const QList<QPair<QString, double>> totals = record.calculateTotalByPaymentMethod();
    double sum = 0;
    // The message stands in for the method cards; the total below is still added and shows zero.
    if (totals.isEmpty()) {
        QLabel *none = label(l10n::tr("no_payment_details_available"),
                             AppTextStyles::body(14, theme::color(theme::kGrey500)), body);
        none->setObjectName(QStringLiteral("noPaymentDetails"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        lines->addWidget(none);
    }
    for (const auto &[name, amount] : totals) {
        // The total is added up from the very amounts listed, so it agrees with the cards above
        // it.
        sum += amount;
        auto *card = new QFrame(body);
        card->setObjectName(QStringLiteral("paymentMethodCard"));
        fill(card, theme::color(theme::kGrey100));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(dot(card));
        QLabel *method = label(methodName(name), AppTextStyles::body(14), card);
        method->setWordWrap(true);
        row->addWidget(method, 1);
        row->addWidget(
            label(AppUtils::formatPrice(amount), AppTextStyles::semiBold(14, theme::color(theme::kBrandTeal)), card));
        lines->addWidget(card);
    }
    auto *summary = new QFrame(body);
    summary->setObjectName(QStringLiteral("paymentDetailsSummary"));
    summary->setFrameShape(QFrame::Box);
    auto *summaryLine = new QHBoxLayout(summary);
    summaryLine->setContentsMargins(12, 10, 12, 10);
    summaryLine->addWidget(label(l10n::tr("total_amount"), AppTextStyles::semiBold(15), summary), 1);
    QLabel *total = label(AppUtils::formatPrice(sum), AppTextStyles::semiBold(15), summary);
    total->setObjectName(QStringLiteral("paymentDetailsTotal"));
    summaryLine->addWidget(total);
    lines->addWidget(summary);
    // Collects spare height at the bottom, so the cards keep their natural height when the
    // scroller is taller than they are.
    lines->addStretch(1);
    scroller->setWidget(body);
    // Three fifths of the window's height but at least 160: a height of 700 gives 420, while 200
    // would give 120 and is raised to 160.
    if (window)
        scroller->setMaximumHeight(std::max(160, window->height() * 3 / 5));
    // Short lists are shown whole and long ones scroll: with a maximum of 420, a body of 300 gets
    // 300 and one of 900 gets 420. It has to come after the body is filled and the maximum is set,
    // as it reads both.
    scroller->setMinimumHeight(std::min(body->sizeHint().height(), scroller->maximumHeight()));
    layout->addWidget(scroller);

    auto *closeButton = new QPushButton(l10n::tr("close"), dialog);
    closeButton->setObjectName(QStringLiteral("paymentDetailsClose"));
    closeButton->setProperty("variant", "primary");
    closeButton->setAutoDefault(false);
    closeButton->setMinimumHeight(40);
    QObject::connect(closeButton, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(closeButton);
    dialogparts::presentDismissible(dialog, context);
    return dialog;
}

// Without a user or a date nothing is requested and the rows already shown stay as they are.
QCoro::Task<> PosEndDayReportScreen::getData()
{
    const ReportHolders &holder = holders();
    if (!holder.filter.selectedPosUser() || !holder.filter.selectedDate()) {
        CustomToast::showFailedCustomToast(l10n::tr("please_select_user_and_date_both"));
        co_return;
    }
    // Its load runs on by itself; the table's loader shows it.
    holder.reports.posEndDay.setPage(1);
}

QString PosEndDayReportScreen::periodCaption() const
{
    return ReportFilter::dayCaption(holders().filter.selectedDate());
}

// Not a coroutine itself: it fills in the table's description and hands on the task of
// exportReportTable, so the caller awaits the export directly. The summary needs nothing from the
// screen, just the number of exported rows.
QCoro::Task<> PosEndDayReportScreen::exportPosEndDay(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<EndDayReportModel> table;
    table.title = endday_parts::kTitle;
    table.sheet = endday_parts::kSheet;
    table.permission = settings::ReportPermission::posEndDay;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = [](const QList<EndDayReportModel> &rows) {
        return SummaryMetrics{{QStringLiteral("Total End Day Records"), QString::number(rows.size())}};
    };
    return exportReportTable(this, excel, holder.exports, holder.reports.posEndDay.state().rows,
                             holder.reports.posEndDay.exportSource(), std::move(table));
}

void PosEndDayReportScreen::refreshReport()
{
    // The users are loaded after the screen is built, so the selector is given the current list
    // again on every refresh, together with the chosen user.
    m_users->setUsers(holders().filter.posUsers(), holders().filter.selectedPosUser());
    // The table gets its rows even while hidden on a phone, so they are already there when the
    // window grows wide.
    m_table->setRows(holders().reports.posEndDay.state().rows);
    const bool phone = Responsive::isMobile(this);
    m_table->setVisible(!phone);
    m_cards->setVisible(phone);
    fillCards();
}

// Places the filter widgets for a phone (fields above full-width buttons) or a wide window (all in
// one line). It may be called on every window change: the arrangement is rebuilt just when the
// kind of window changes.
void PosEndDayReportScreen::layOutFilters()
{
    const bool phone = Responsive::isMobile(this);
    // Done before the early return, so the date field follows each resize: 400 wide on a phone
    // gives 172, 1200 on a wide window gives 240. A width of zero leaves the field as it is.
    const double window = Responsive::windowWidth(this);
    if (window > 0)
        m_date->setFieldWidth(int(window * (phone ? 0.43 : 0.2)));
    if (m_filters->layout() && phone == m_filtersOnPhone)
        return;
    m_filtersOnPhone = phone;
    // The widgets stay; only their places change.
    const QList<QWidget *> holders =
        m_filters->findChildren<QWidget *>(QStringLiteral("endDayDropped"), Qt::FindDirectChildrenOnly);
    // The buttons must leave their holders before the holders are deleted, or they would be
    // destroyed with them and these members would dangle.
    const QList<QWidget *> buttons{m_getData, m_export};
    for (QWidget *button : buttons)
        button->setParent(m_filters);
    qDeleteAll(holders);
    // A widget can have one layout at a time, so the old one goes before the new one is created.
    // Deleting a layout leaves its widgets alive.
    delete m_filters->layout();
    for (QWidget *button : buttons)
        button->setSizePolicy(phone ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *fields = new QHBoxLayout;
    fields->setSpacing(10);
    fields->addWidget(m_users, 0, Qt::AlignTop);
    if (phone)
        fields->addStretch(1);   // user and date at either end
    fields->addWidget(m_date, 0, Qt::AlignTop);
    // The cast gives both branches of the choice a common type; the two layout classes are related
    // just through QBoxLayout.
    QBoxLayout *outer = phone ? static_cast<QBoxLayout *>(new QVBoxLayout(m_filters)) : new QHBoxLayout(m_filters);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(phone ? 12 : 16);
    outer->addLayout(fields);
    for (QWidget *button : buttons) {
        if (phone) {
            outer->addWidget(button);
            continue;
        }
        // Named so that the next rebuild can find and delete the holder; the fields have a caption
        // above them and the buttons do not, hence the drop.
        QWidget *holder = endday_parts::droppedBy(endday_parts::kButtonDrop, button, m_filters);
        holder->setObjectName(QStringLiteral("endDayDropped"));
        outer->addWidget(holder, 0, Qt::AlignTop);
    }
    if (!phone)
        outer->addStretch(1);
    // Changing a widget's parent hides it, so the moved buttons and the new holders have to be
    // shown again.
    for (QWidget *part : m_filters->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        part->show();
}

void PosEndDayReportScreen::fillCards()
{
    // takeAt removes just the layout's item, so the card and the item are deleted separately; the
    // loop ends when the layout has nothing left. It runs before the width check, so cards from a
    // phone layout are also cleared when the window becomes wide.
    while (QLayoutItem *item = m_cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!Responsive::isMobile(this))
        return;   // only phones show them
    // Cards are built anew from the current rows on each refresh, in the order of the report.
    for (const EndDayReportModel &record : holders().reports.posEndDay.state().rows)
        m_cardColumn->addWidget(endday_parts::recordCard(record, m_cards));
}

}   // namespace reports
