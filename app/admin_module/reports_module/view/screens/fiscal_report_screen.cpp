/*
 * Shows fiscal figures either per daily report or for one month, and exports or prints whichever
 * kind is chosen. m_type holds that choice and holders().fiscal holds the fetched data; titles,
 * rows, currency, headers and printing are worked out from these two when they are needed. The
 * filter panel starts the fetch that fits m_type, and refreshReport then fills both sections and
 * shows the chosen one. The tax labels found in the daily reports decide how many columns there
 * are, so dailyHeaders, dailyTable, dailyPdfRow and dailyExcelRow must keep the same column order.
 */
#include "admin_module/reports_module/view/screens/fiscal_report_screen.h"

#include "admin_module/reports_module/print/fiscal_report_printer.h"
#include "admin_module/reports_module/view/screens/report_column_caption.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/report_filter_panel.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "print_module/controller/document_printer.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace fiscal_parts {

const QString kDailyTitle = QStringLiteral("Daily_Fiscal_Report");
const QString kMonthlyTitle = QStringLiteral("Monthly_Fiscal_Report");
const QString kDailySheet = QStringLiteral("daily_fiscal_sheet");
const QString kMonthlySheet = QStringLiteral("monthly_fiscal_sheet");
constexpr int kActionHeight = 45;
constexpr int kPrintIconSize = 20;

using Daily = FiscalDailyReportModel;
using Monthly = FiscalReportScreen::MonthlyVatRow;

// An empty currency still leaves the brackets, as in "Gross Sales ()" while nothing is loaded.
QString bracketed(const QString &caption, const QString &currency)
{
    return caption + QStringLiteral(" (") + currency + QLatin1Char(')');
}

double grossOf(const QList<Daily> &reports)
{
    double sum = 0;
    for (const Daily &report : reports)
        sum += report.grossSales;
    return sum;
}

// Four fixed columns, then net sales per label, then tax per label, then the two totals: labels A
// and B make 4 + 2 + 2 + 2 = 10 headers. The row builders and dailyTable rely on exactly this
// order.
QStringList dailyHeaders(const QStringList &labels, const QString &currency, bool onScreen)
{
    QStringList headers{l10n::tr("fiscal_report_no"), l10n::tr("date"), l10n::tr("fiscal_sales_start"),
                        l10n::tr("fiscal_sales_end")};
    // The screen names the net sales column "Sales in A"; the files name it "A".
    for (const QString &label : labels)
        headers.append(onScreen ? l10n::fillTokens(l10n::tr("fiscal_sales_in_label"), {{"{label}", label}}) : label);
    for (const QString &label : labels)
        headers.append(l10n::fillTokens(l10n::tr("fiscal_label_tax"), {{"{label}", label}}));
    headers.append(bracketed(l10n::tr("fiscal_total_tax"), currency));
    headers.append(bracketed(l10n::tr("fiscal_gross_sales"), currency));
    return headers;
}

// Three headers in the order of monthlyTable, monthlyPdfRow and monthlyExcelRow.
QStringList monthlyHeaders(const QString &currency)
{
    return {l10n::tr("tax"), bracketed(l10n::tr("fiscal_net_sales"), currency),
            bracketed(l10n::tr("tax_amount"), currency)};
}

// Sets no header key, because captionedTable puts the captions on by column position. With amount
// set, the cells are aligned to the right.
template<typename Row>
RecordColumn<Row> column(std::function<QString(const Row &)> text, bool amount = false)
{
    RecordColumn<Row> made;
    made.text = std::move(text);
    if (amount)
        made.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return made;
}

// Uses one getter twice: formatted for the cell and raw for sorting, so that 1000 sorts after 200
// and not before it as text would.
template<typename Row>
RecordColumn<Row> amountColumn(std::function<double(const Row &)> amount)
{
    RecordColumn<Row> made = column<Row>([amount](const Row &row) { return AppUtils::formatPrice(amount(row)); }, true);
    made.sortValue = [amount](const Row &row) { return QVariant(amount(row)); };
    return made;
}

// The captions are fixed texts, given in place of translation keys.
template<typename Row>
ReportDataTable *captionedTable(QList<RecordColumn<Row>> columns, const QStringList &captions,
                                std::function<QString(const Row &)> keyOf, QWidget *parent)
{
    auto *table = new ReportTable<Row>(std::move(columns), std::move(keyOf), parent);
    // The position in captions is the column index, so captions must list the columns in the order
    // in which they were appended.
    QHash<int, QString> byColumn;
    for (int at = 0; at < captions.size(); ++at)
        byColumn.insert(at, captions.at(at));
    ColumnCaptions::apply(table, byColumn);
    return table;
}

// Builds the columns in the order of dailyHeaders with onScreen set. The number of columns depends
// on the labels, which is why refreshDaily makes a new table when they change.
ReportDataTable *dailyTable(const QStringList &labels, const QStringList &captions, QWidget *parent)
{
    QList<RecordColumn<Daily>> columns;
    RecordColumn<Daily> number =
        column<Daily>([](const Daily &report) { return QLatin1Char('#') + QString::number(report.reportNumber); });
    // Sorts by the number itself, since the text "#10" would come before "#9".
    number.sortValue = [](const Daily &report) { return QVariant(report.reportNumber); };
    columns.append(number);
    RecordColumn<Daily> date =
        column<Daily>([](const Daily &report) { return AppUtils::formatDate(report.reportDate); });
    // Sorts by the date-time itself and not by its formatted text, whose order need not follow the
    // calendar.
    date.sortValue = [](const Daily &report) { return QVariant(report.reportDate); };
    columns.append(date);
    columns.append(
        column<Daily>([](const Daily &report) { return FiscalReportScreen::timeOfDay(report.salesStartTime); }));
    columns.append(
        column<Daily>([](const Daily &report) { return FiscalReportScreen::timeOfDay(report.salesEndTime); }));
    // Each getter takes its own copy of the label, because the table calls it long after the loop
    // variable is gone. The net sales loop has to finish before the tax loop starts, or the cells
    // would no longer stand under their captions.
    for (const QString &label : labels)
        columns.append(amountColumn<Daily>([label](const Daily &report) { return report.netSalesFor(label); }));
    for (const QString &label : labels)
        columns.append(amountColumn<Daily>([label](const Daily &report) { return report.vatAmountFor(label); }));
    columns.append(amountColumn<Daily>([](const Daily &report) { return report.totalVat; }));
    columns.append(amountColumn<Daily>([](const Daily &report) { return report.grossSales; }));
    // The report number as text is the key of a row, while the cell shows it with a leading "#".
    ReportDataTable *table = captionedTable<Daily>(
        std::move(columns), captions, [](const Daily &report) { return QString::number(report.reportNumber); }, parent);
    table->setObjectName(QStringLiteral("fiscalDailyTable"));
    return table;
}

// The row label, letter and rate together, serves both as the first cell and as the key of the
// row.
ReportDataTable *monthlyTable(const QStringList &captions, QWidget *parent)
{
    QList<RecordColumn<Monthly>> columns;
    columns.append(column<Monthly>([](const Monthly &row) { return row.label; }));
    columns.append(amountColumn<Monthly>([](const Monthly &row) { return row.netSales; }));
    columns.append(amountColumn<Monthly>([](const Monthly &row) { return row.vat; }));
    ReportDataTable *table = captionedTable<Monthly>(
        std::move(columns), captions, [](const Monthly &row) { return row.label; }, parent);
    table->setObjectName(QStringLiteral("fiscalMonthlyTable"));
    return table;
}

QLabel *summaryLine(QWidget *parent, bool bold)
{
    auto *line = new QLabel(parent);
    // The lines contain a currency taken from the report, so plain text keeps Qt from reading any
    // of it as markup.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    if (bold) {
        TextStyle style = AppTextStyles::semiBold(16, theme::color(theme::kTextPrimary));
        style.font.setWeight(QFont::Bold);
        style.applyTo(line);
    } else {
        AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(line);
    }
    return line;
}

// Runs inside the base class initializer, before the screen's own members exist. The screen
// pointer is therefore only captured here; calling hasReport at this point would read m_type
// before it is made.
ReportScreenSetup setupOf(const ReportHolders &holders, FiscalReportScreen *screen)
{
    ReportScreenSetup setup;
    // The title and the empty text below are the words themselves and not translation keys.
    setup.fixedTexts = true;
    setup.titleKey = QStringLiteral("Fiscal Report");
    setup.emptyKey = QStringLiteral("No fiscal report available");
    // What the first frame runs: no dates, January of this year, no report.
    setup.hooks.load = [holders]() -> QCoro::Task<> {
        holders.filter.resetDatePicker();
        holders.filter.resetMonth();
        holders.filter.resetYear();
        holders.fiscal.reset();
        co_return;
    };
    // The callbacks below capture this reference and not a copy, so the FiscalReports object must
    // live as long as the screen can call them.
    FiscalReports &fiscal = holders.fiscal;
    setup.paging.source = &fiscal;
    setup.paging.loading = [&fiscal] { return fiscal.isLoading(); };
    // Whether the screen is empty depends on the chosen type: a loaded daily list does not count
    // while the monthly report is selected.
    setup.paging.empty = [screen] { return !screen->hasReport(); };
    // Neither report is split into pages, so the paging values are constants: page 1 of 1.
    setup.paging.currentPage = [] { return 1; };
    setup.paging.totalPages = [] { return 1; };
    setup.paging.totalRecords = [] { return 0; };
    return setup;
}

}   // namespace fiscal_parts

// Builds both sections and both action rows once; later changes only show, hide or refill them.
// The tables are not made here but by refreshDaily and refreshMonthly, which append them below the
// summary lines.
FiscalReportScreen::FiscalReportScreen(const ReportHolders &holders, FiscalReportPrinter *printer, QWidget *parent)
    : ReportScreenFrame(holders, fiscal_parts::setupOf(holders, this), parent), m_printer(printer)
{
    setObjectName(QStringLiteral("FiscalReportScreen"));
    // The frame's own filter bar gives way to the type chips and the filter panel built below.
    filterBar()->hide();

    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("fiscalFilters"));
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(16);
    // The wide action row ends the chip line (the row hides it on phones);
    // the phone's stands on a line of its own under the chips.
    auto *trailing = new QWidget;
    auto *trailingLine = new QHBoxLayout(trailing);
    trailingLine->setContentsMargins(0, 0, 0, 0);
    // The chip line keeps the buttons' height while they are hidden.
    trailing->setMinimumHeight(fiscal_parts::kActionHeight);
    m_wideActions = makeActions(trailing, false);
    trailingLine->addWidget(m_wideActions.row);
    // Both strings of a chip item are the same, so the text that reaches selectReportType is the
    // one m_type is compared with.
    const QString daily = QString::fromLatin1(kDaily);
    const QString monthly = QString::fromLatin1(kMonthly);
    m_typeRow = new ReportFilterRow(
        {ReportFilterItem{daily, daily}, ReportFilterItem{monthly, monthly}}, m_type,
        [this](const QString &type) { selectReportType(type); }, trailing, top);
    topColumn->addWidget(m_typeRow);
    m_phoneActions = makeActions(top, true);
    topColumn->addWidget(m_phoneActions.row);
    // The callback reads m_type when it runs and not when the panel is built, so one panel serves
    // both types. selectReportType switches its period to match.
    m_panel = new ReportFilterPanel(
        holders.filter, QString::fromLatin1(period::kCustom),
        [this]() -> QCoro::Task<> {
            // The "this->" is needed: the constructor's parameter holders hides the method of the
            // same name.
            const ReportHolders &holder = this->holders();
            // Only the chosen branch is evaluated, so one fetch is started and not both.
            auto loading = m_type == QLatin1String(kDaily) ? holder.fiscal.fetchDaily() : holder.fiscal.fetchMonthly();
            co_await std::move(loading);
        },
        top);
    topColumn->addWidget(m_panel);

    auto *content = new QWidget;
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    m_dailySection = new QWidget(content);
    m_dailySection->setObjectName(QStringLiteral("fiscalDailySection"));
    m_dailyColumn = new QVBoxLayout(m_dailySection);
    m_dailyColumn->setContentsMargins(0, 0, 0, 0);
    m_dailyColumn->setSpacing(8);
    m_dailyGross = fiscal_parts::summaryLine(m_dailySection, true);
    m_dailyCount = fiscal_parts::summaryLine(m_dailySection, true);
    m_dailyColumn->addWidget(m_dailyGross);
    m_dailyColumn->addWidget(m_dailyCount);
    sections->addWidget(m_dailySection);
    m_monthlySection = new QWidget(content);
    m_monthlySection->setObjectName(QStringLiteral("fiscalMonthlySection"));
    m_monthlyColumn = new QVBoxLayout(m_monthlySection);
    m_monthlyColumn->setContentsMargins(0, 0, 0, 0);
    m_monthlyColumn->setSpacing(8);
    // One flag per text in refreshMonthly, in the same order: period and creation time are plain,
    // the three totals are bold. A text added there needs a flag here, since the lines are filled
    // by index.
    for (bool bold : {false, false, true, true, true}) {
        m_monthlyLines.append(fiscal_parts::summaryLine(m_monthlySection, bold));
        m_monthlyColumn->addWidget(m_monthlyLines.last());
    }
    sections->addWidget(m_monthlySection);

    setContent(top, content);
    if (m_printer)
        connect(m_printer, &FiscalReportPrinter::changed, this, &FiscalReportScreen::refreshPrinting);
    // Sets the first state by hand, as changed only reports later ones. It must come after both
    // makeActions calls because it reaches into both rows.
    refreshPrinting();
    // Whether the phone's action row shows depends on Responsive::isMobile, so that choice is made
    // again through refreshReport.
    Responsive::followWindow(this, [this] { refreshReport(); });
}

// Called once for the wide row and once for the phone row, so two print buttons and two export
// buttons exist at the same time. The parts inside the print buttons carry the same object names
// in both rows; a search by name must start at one button, as in refreshPrinting, and not at the
// screen.
FiscalReportScreen::Actions FiscalReportScreen::makeActions(QWidget *parent, bool fillLine)
{
    Actions made;
    made.row = new QWidget(parent);
    made.row->setObjectName(fillLine ? QStringLiteral("fiscalPhoneActions") : QStringLiteral("fiscalWideActions"));
    auto *line = new QHBoxLayout(made.row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    made.print = new QPushButton(made.row);
    made.print->setObjectName(QStringLiteral("fiscalPrintButton"));
    made.print->setProperty("variant", "outlined");
    made.print->setAutoDefault(false);
    made.print->setCursor(Qt::PointingHandCursor);
    made.print->setMinimumHeight(fiscal_parts::kActionHeight);
    // The button has no text of its own; icon, spinner and label lie in a layout inside it, with a
    // stretch on both sides to keep them centred.
    auto *inside = new QHBoxLayout(made.print);
    inside->setContentsMargins(14, 0, 14, 0);
    inside->setSpacing(8);
    inside->addStretch(1);
    auto *icon = new QLabel(made.print);
    icon->setObjectName(QStringLiteral("fiscalPrintIcon"));
    icon->setPixmap(
        chrome::pictureIcon(QStringLiteral("printer"), fiscal_parts::kPrintIconSize, theme::color(theme::kBrandTeal))
            .pixmap(fiscal_parts::kPrintIconSize, fiscal_parts::kPrintIconSize));
    // Without this the label would take the clicks that land on it and the button would miss them.
    // The spinner and the text need the same.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(icon);
    auto *spinner = new ProgressSpinner(16, theme::color(theme::kBrandTeal), made.print);
    spinner->setObjectName(QStringLiteral("fiscalPrintSpinner"));
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icon and the spinner share one place: refreshPrinting shows one and hides the other.
    spinner->hide();
    inside->addWidget(spinner);
    auto *text = new QLabel(l10n::tr("print"), made.print);
    text->setObjectName(QStringLiteral("fiscalPrintText"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    AppTextStyles::semiBold(14, theme::color(theme::kBrandTeal)).applyTo(text);
    inside->addWidget(text);
    inside->addStretch(1);
    // Wide enough for the longer "Printing...", so the button keeps its width.
    text->setText(l10n::tr("report_printing"));
    // Measured while the longer text is set; the hint takes in the margins, the icon and the
    // spacing but not the hidden spinner. The short text may only be put back after this.
    made.print->setMinimumWidth(inside->sizeHint().width());
    text->setText(l10n::tr("print"));
    connect(made.print, &QPushButton::clicked, this, [this] {
        auto printing = printReport();   // runs on by itself; the button shows it
        Q_UNUSED(printing);
    });

    // The first callback writes the spreadsheet and the second the PDF. Both have the same type,
    // so the compiler would not notice if they were swapped.
    made.exportButton = new ExportReportButton([this] { return exportFiscalReport(true); },
                                               [this] { return exportFiscalReport(false); },
                                               fillLine ? ExportReportButton::kFillLine : 0, made.row);
    if (fillLine)
        made.print->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // On the phone both buttons get stretch 1 and share the line; in the wide row stretch 0 gives
    // neither of them a claim on extra width.
    line->addWidget(made.print, fillLine ? 1 : 0);
    line->addWidget(made.exportButton, fillLine ? 1 : 0);
    return made;
}

// Takes the state from the printer and not from a flag of this screen, so it is right whoever
// started the print. Without a printer the button stays enabled, and a click then brings the
// message in printReport.
void FiscalReportScreen::refreshPrinting()
{
    const bool printing = m_printer && m_printer->isFiscalReportPrinting();
    // The loop works on copies of Actions, but their pointers lead to the same widgets. The hidden
    // row is updated too, so a change of layout during a print shows the right state.
    for (const Actions &actions : {m_wideActions, m_phoneActions}) {
        actions.print->setEnabled(!printing);
        actions.print->findChild<QLabel *>(QStringLiteral("fiscalPrintIcon"))->setVisible(!printing);
        actions.print->findChild<ProgressSpinner *>(QStringLiteral("fiscalPrintSpinner"))->setVisible(printing);
        actions.print->findChild<QLabel *>(QStringLiteral("fiscalPrintText"))
            ->setText(printing ? l10n::tr("report_printing") : l10n::tr("print"));
    }
}

// Switches to data that may already be loaded and calls no fetch itself. m_type has to be set
// first, because refreshReport and hasReport below read it.
void FiscalReportScreen::selectReportType(const QString &type)
{
    m_type = type;
    m_typeRow->setSelected(type);
    // Daily reports are chosen by a free date range, the monthly report by month.
    m_panel->setFilter(QString::fromLatin1(type == QLatin1String(kDaily) ? period::kCustom : period::kMonthWise));
    refreshReport();
    // The switch changes which data decides about emptiness although the data itself stays the
    // same, so the state is set here directly.
    stateBuilder()->setState(holders().fiscal.isLoading(), !hasReport());
}

// The daily type needs at least one report; the monthly type needs only a report to be present,
// even if its totals are zero.
bool FiscalReportScreen::hasReport() const
{
    return m_type == QLatin1String(kDaily) ? !holders().fiscal.dailyReports().isEmpty()
                                           : holders().fiscal.monthlyReport().has_value();
}

// Picks from the action row that fits the present width, so the result can change when the window
// is resized; callers should ask again and not keep the pointer. exportButton works the same way.
QPushButton *FiscalReportScreen::printButton() const
{
    return Responsive::isMobile(this) ? m_phoneActions.print : m_wideActions.print;
}

ExportReportButton *FiscalReportScreen::exportButton() const
{
    return Responsive::isMobile(this) ? m_phoneActions.exportButton : m_wideActions.exportButton;
}

// Reads the texts back from the labels, so it returns what the last refreshReport wrote: two lines
// for daily, five for monthly.
QStringList FiscalReportScreen::summaryLines() const
{
    QStringList lines;
    if (m_type == QLatin1String(kDaily)) {
        lines << m_dailyGross->text() << m_dailyCount->text();
    } else {
        for (const QLabel *line : m_monthlyLines)
            lines << line->text();
    }
    return lines;
}

// Collects each label once, in the order of first appearance, and skips empty ones: reports with
// A, B and then B, C give A, B, C. Only netSalesByVat is read, yet the result sets the tax amount
// columns as well.
QStringList FiscalReportScreen::taxLabels(const QList<FiscalDailyReportModel> &reports)
{
    QStringList labels;
    for (const FiscalDailyReportModel &report : reports)
        for (const FiscalVatValueModel &entry : report.netSalesByVat)
            if (!entry.label.isEmpty() && !labels.contains(entry.label))
                labels.append(entry.label);
    return labels;
}

// One row per tax rate in the order of the report, leaving out rates without a letter. Letter "A"
// at 9 percent gets the label "A (9.0%)", and its two amounts are looked up by that letter.
QList<FiscalReportScreen::MonthlyVatRow> FiscalReportScreen::buildMonthlyRows(const FiscalMonthlyReportModel &report)
{
    QList<MonthlyVatRow> rows;
    for (const FiscalVatRateModel &rate : report.vatRates) {
        if (rate.letter.isEmpty())
            continue;
        rows.append({rate.letter + QStringLiteral(" (") + rateText(rate.percentage) + QStringLiteral("%)"),
                     report.netSalesFor(rate.letter), report.vatCollectedFor(rate.letter)});
    }
    return rows;
}

// Writes the shortest text that reads back as the same number, with at least one decimal: 9
// becomes "9.0" and 12.5 stays "12.5".
QString FiscalReportScreen::rateText(double percentage)
{
    QString text = QString::number(percentage, 'g', QLocale::FloatingPointShortest);
    // A text in exponent form, such as "1e+20", must not get a ".0" at its end. The isfinite check
    // does the same for "inf" and "nan", which contain neither a dot nor an "e".
    const bool plain = !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'));
    if (plain && std::isfinite(percentage))
        text += QStringLiteral(".0");
    return text;
}

// Hours run from 00 to 23 with a leading zero, as in "09:05". A null date-time gives an empty
// string.
QString FiscalReportScreen::timeOfDay(const QDateTime &at)
{
    return at.time().toString(QStringLiteral("HH:mm"));
}

// The daily list takes the currency of its first report for all of them. Without data the result
// is empty.
QString FiscalReportScreen::currency() const
{
    if (m_type == QLatin1String(kDaily)) {
        const QList<FiscalDailyReportModel> &reports = holders().fiscal.dailyReports();
        return reports.isEmpty() ? QString() : reports.first().referenceCurrency;
    }
    const std::optional<FiscalMonthlyReportModel> &report = holders().fiscal.monthlyReport();
    return report ? report->referenceCurrency : QString();
}

// Headers for the files, so the net sales columns carry the bare label. The labels must come from
// the same reports as the exported rows, or headers and cells would differ in number.
QStringList FiscalReportScreen::exportHeaders() const
{
    if (m_type == QLatin1String(kDaily))
        return fiscal_parts::dailyHeaders(taxLabels(holders().fiscal.dailyReports()), currency(), false);
    return fiscal_parts::monthlyHeaders(currency());
}

// The labels are passed in and not read from this one report, since a day may lack a label that
// other days have. With the labels of the whole list each row gets the same number of cells, ten
// for two labels.
QStringList FiscalReportScreen::dailyPdfRow(const FiscalDailyReportModel &report, const QStringList &labels)
{
    QStringList cells{QString::number(report.reportNumber), AppUtils::formatDate(report.reportDate),
                      timeOfDay(report.salesStartTime), timeOfDay(report.salesEndTime)};
    for (const QString &label : labels)
        cells.append(AppUtils::formatPrice(report.netSalesFor(label)));
    for (const QString &label : labels)
        cells.append(AppUtils::formatPrice(report.vatAmountFor(label)));
    cells.append(AppUtils::formatPrice(report.totalVat));
    cells.append(AppUtils::formatPrice(report.grossSales));
    return cells;
}

// Same cell order as dailyPdfRow, but the report number stays a number and the day stays a date,
// cut from its date-time. The two times are text.
QVariantList FiscalReportScreen::dailyExcelRow(const FiscalDailyReportModel &report, const QStringList &labels)
{
    QVariantList cells{report.reportNumber, report.reportDate.date(), timeOfDay(report.salesStartTime),
                       timeOfDay(report.salesEndTime)};
    for (const QString &label : labels)
        cells.append(exportAmount(report.netSalesFor(label)));
    for (const QString &label : labels)
        cells.append(exportAmount(report.vatAmountFor(label)));
    cells.append(exportAmount(report.totalVat));
    cells.append(exportAmount(report.grossSales));
    return cells;
}

QStringList FiscalReportScreen::monthlyPdfRow(const MonthlyVatRow &row)
{
    return {row.label, AppUtils::formatPrice(row.netSales), AppUtils::formatPrice(row.vat)};
}

// Keeps the order of monthlyPdfRow, with the amounts passed through exportAmount and not formatted
// as text.
QVariantList FiscalReportScreen::monthlyExcelRow(const MonthlyVatRow &row)
{
    return {row.label, exportAmount(row.netSales), exportAmount(row.vat)};
}

// Used for the PDF only. The daily gross sales are added up here from the reports, while the
// monthly totals are taken from the report as they stand.
SummaryMetrics FiscalReportScreen::summaryMetrics() const
{
    using fiscal_parts::bracketed;
    const QString shown = currency();
    if (m_type == QLatin1String(kDaily)) {
        const QList<FiscalDailyReportModel> &reports = holders().fiscal.dailyReports();
        return {
            {bracketed(QStringLiteral("Gross Sales"), shown), AppUtils::formatPrice(fiscal_parts::grossOf(reports))},
            {QStringLiteral("Total Fiscal Reports"), QString::number(reports.size())}};
    }
    const std::optional<FiscalMonthlyReportModel> &report = holders().fiscal.monthlyReport();
    // Without a monthly report there are no metrics at all, not metrics of zero.
    if (!report)
        return {};
    return {{bracketed(QStringLiteral("Total Net Sales"), shown), AppUtils::formatPrice(report->totalNetSales)},
            {bracketed(QStringLiteral("Total Tax"), shown), AppUtils::formatPrice(report->totalVat)},
            {bracketed(QStringLiteral("Gross Sales"), shown), AppUtils::formatPrice(report->totalGrossSales)}};
}

// Describes the filter and not the loaded data, so it follows a new choice even before that period
// is fetched. The monthly form is the month's name and the year, like "March 2031".
QString FiscalReportScreen::periodCaption() const
{
    const ReportHolders &holder = holders();
    if (m_type == QLatin1String(kDaily))
        return ReportFilter::rangeCaption(holder.filter.startDate(), holder.filter.endDate());
    return holder.filter.selectedMonthName() + QLatin1Char(' ') + QString::number(holder.filter.selectedYear());
}

// Headers, title and rows are worked out before the first co_await, so they all belong to the same
// type and data even if the user switches while the file is being written.
QCoro::Task<> FiscalReportScreen::exportFiscalReport(bool excel)
{
    const std::optional<settings::ReportPermission> permission = settings::ReportPermission::fiscalReport;
    const QStringList headers = exportHeaders();
    const QString title =
        exportTitle(m_type == QLatin1String(kDaily) ? fiscal_parts::kDailyTitle : fiscal_parts::kMonthlyTitle);
    if (m_type == QLatin1String(kDaily)) {
        // A copy and not a reference: a fetch that ends during the export replaces the list in
        // holders().fiscal, and the running export must keep its rows.
        const QList<FiscalDailyReportModel> reports = holders().fiscal.dailyReports();
        const QStringList labels = taxLabels(reports);
        if (excel) {
            auto writing = ReportExportService::exportExcel(
                this, reports, title, headers, permission,
                [labels](const FiscalDailyReportModel &report) { return dailyExcelRow(report, labels); },
                fiscal_parts::kDailySheet);
            co_await std::move(writing);
        } else {
            // The PDF takes the summary metrics as its last argument, where the spreadsheet takes
            // a sheet name.
            auto writing = ReportExportService::exportPdf(
                this, reports, title, headers, permission,
                [labels](const FiscalDailyReportModel &report) { return dailyPdfRow(report, labels); },
                summaryMetrics());
            co_await std::move(writing);
        }
        co_return;
    }
    // Copied for the same reason as the daily list. If there is no report, the export goes on with
    // an empty row list.
    const std::optional<FiscalMonthlyReportModel> report = holders().fiscal.monthlyReport();
    const QList<MonthlyVatRow> rows = report ? buildMonthlyRows(*report) : QList<MonthlyVatRow>();
    if (excel) {
        auto writing = ReportExportService::exportExcel(this, rows, title, headers, permission, &monthlyExcelRow,
                                                        fiscal_parts::kMonthlySheet);
        co_await std::move(writing);
    } else {
        auto writing =
            ReportExportService::exportPdf(this, rows, title, headers, permission, &monthlyPdfRow, summaryMetrics());
        co_await std::move(writing);
    }
}

// Does not touch the button itself: the printer's changed signal leads to refreshPrinting, which
// shows the progress. If the monthly type is chosen and no report is loaded, nothing is printed
// and no message appears.
QCoro::Task<> FiscalReportScreen::printReport()
{
    if (!m_printer) {
        CustomToast::showFailedCustomToast(print::noPrinterFoundText());
        co_return;
    }
    const QPointer<FiscalReportPrinter> printer(m_printer);
    if (m_type == QLatin1String(kDaily)) {
        auto printing = printer->printFiscalDailyReport(holders().fiscal.dailyReports());
        co_await std::move(printing);
    } else if (const std::optional<FiscalMonthlyReportModel> report = holders().fiscal.monthlyReport()) {
        // The report is a copy held by this coroutine, so it stays alive until the awaited print
        // has ended.
        auto printing = printer->printFiscalMonthlyReport(*report);
        co_await std::move(printing);
    }
}

// Refreshes both sections, the hidden one too, so that a change of type finds its lines and table
// ready. Both action rows are hidden while the chosen type has no report.
void FiscalReportScreen::refreshReport()
{
    const bool daily = m_type == QLatin1String(kDaily);
    const bool shown = hasReport();
    const bool phone = Responsive::isMobile(this);
    m_wideActions.row->setVisible(shown);
    m_phoneActions.row->setVisible(shown && phone);
    m_dailySection->setVisible(daily);
    m_monthlySection->setVisible(!daily);
    refreshDaily();
    refreshMonthly();
}

void FiscalReportScreen::refreshDaily()
{
    const QList<FiscalDailyReportModel> &reports = holders().fiscal.dailyReports();
    // Not taken from currency(), which follows m_type: this section is also refreshed while the
    // monthly type is chosen and would then get the wrong report's currency.
    const QString shown = reports.isEmpty() ? QString() : reports.first().referenceCurrency;
    m_dailyGross->setText(fiscal_parts::bracketed(QStringLiteral("Gross Sales"), shown) + QStringLiteral(" = ")
                          + AppUtils::formatPrice(fiscal_parts::grossOf(reports)));
    m_dailyCount->setText(
        l10n::fillTokens(l10n::tr("report_total_fiscal_reports"), {{"{count}", QString::number(reports.size())}}));
    const QStringList labels = taxLabels(reports);
    // The captions contain the labels and the currency, so comparing them with the last ones is
    // enough to see whether the columns still fit. If they do, the same table just gets new rows.
    const QStringList captions = fiscal_parts::dailyHeaders(labels, shown, true);
    // Other labels or another currency make other columns.
    if (!m_dailyTable || captions != m_dailyCaptions) {
        // On the first run the pointer is null and the delete does nothing. Later it also takes
        // the old table out of the layout, so the new one does not end up below it.
        delete m_dailyTable.data();
        m_dailyTable = fiscal_parts::dailyTable(labels, captions, m_dailySection);
        m_dailyColumn->addWidget(m_dailyTable);
        m_dailyCaptions = captions;
    }
    // The member has the base type; the cast holds because dailyTable creates nothing but a
    // ReportTable of daily reports.
    static_cast<ReportTable<FiscalDailyReportModel> *>(m_dailyTable.data())->setRows(reports);
}

// Also runs without a report: a default model then fills the lines and the table gets no rows. The
// model must be declared before the reference that may point to it.
void FiscalReportScreen::refreshMonthly()
{
    const std::optional<FiscalMonthlyReportModel> &report = holders().fiscal.monthlyReport();
    const FiscalMonthlyReportModel none;
    const FiscalMonthlyReportModel &month = report ? *report : none;
    const QString shown = month.referenceCurrency;
    using fiscal_parts::bracketed;
    // The order must match the flags in the constructor. The month is padded to two digits, so
    // month 3 of 2031 reads "Period: 03-2031".
    const QStringList texts{
        QStringLiteral("Period: ") + QStringLiteral("%1").arg(month.month, 2, 10, QLatin1Char('0')) + QLatin1Char('-')
            + QString::number(month.year),
        QStringLiteral("Report Generated On: ") + AppUtils::formatDate(month.reportGeneratedDateTime) + QLatin1Char(' ')
            + timeOfDay(month.reportGeneratedDateTime),
        bracketed(QStringLiteral("Total Net Sales"), shown) + QStringLiteral(" = ")
            + AppUtils::formatPrice(month.totalNetSales),
        bracketed(QStringLiteral("Total Tax"), shown) + QStringLiteral(" = ") + AppUtils::formatPrice(month.totalVat),
        bracketed(QStringLiteral("Gross Sales"), shown) + QStringLiteral(" = ")
            + AppUtils::formatPrice(month.totalGrossSales)};
    // Goes by index, so there must be at least as many labels as texts; at() does not allow an
    // index past the end.
    for (int at = 0; at < texts.size(); ++at)
        m_monthlyLines.at(at)->setText(texts.at(at));
    // Apart from the translated words only the currency can change these captions, so a new month
    // in the same currency keeps the table and replaces its rows.
    const QStringList captions = fiscal_parts::monthlyHeaders(shown);
    if (!m_monthlyTable || captions != m_monthlyCaptions) {
        delete m_monthlyTable.data();
        m_monthlyTable = fiscal_parts::monthlyTable(captions, m_monthlySection);
        m_monthlyColumn->addWidget(m_monthlyTable);
        m_monthlyCaptions = captions;
    }
    static_cast<ReportTable<MonthlyVatRow> *>(m_monthlyTable.data())
        ->setRows(report ? buildMonthlyRows(*report) : QList<MonthlyVatRow>());
}

}   // namespace reports
