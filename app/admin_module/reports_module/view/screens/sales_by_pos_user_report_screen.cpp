/*
 * Assembles a paged order table, two summary lines and a user selector on top of the shared report
 * frame. Data runs in one direction: the hooks and chooseUser() ask the filter or the report
 * holder to fetch, and refreshReport() copies the holders' state into the widgets. The first load
 * fetches the users; once m_usersFirst is cleared, by that load, a reset or a choice of user,
 * loads fetch the report. The table and both export formats take phone, payment and invoice id
 * from the same helpers, so a change there reaches all three.
 */
#include "admin_module/reports_module/view/screens/sales_by_pos_user_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_column_caption.h"
#include "admin_module/reports_module/view/screens/report_items_button.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/screens/total_sales_report_screen.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/pos_user_dropdown.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <utility>

namespace reports {

namespace posuserreport {

const QString kTitle = QStringLiteral("Sales_By_Pos_User_Report");
const QString kSheet = QStringLiteral("sales_by_pos_user_sheet");
// Zero-based positions in the list that columns() builds: the date is 0, the total amount 6, the
// details 7. They must move with it when a column is added or reordered.
constexpr int kAmountColumn = 6;
constexpr int kDetailsColumn = 7;
constexpr int kLineSpacing = 10;

using Row = SalesByPosUserModel;

QString mobileOrNa(const Row &row)
{
    return row.mobileNo.isEmpty() ? QStringLiteral("N/A") : row.mobileNo;
}

// A non-empty split payment text wins over the plain payment method.
QString paymentOf(const Row &row)
{
    return row.splitPaymentMethod.isEmpty() ? row.paymentMethod : row.splitPaymentMethod;
}

// Shared by the line on screen and the export's summary, so both name the period and the currency
// in the same words.
QString salesCaption(const QString &period)
{
    return l10n::fillTokens(
        l10n::tr("total_sales_of_period"),
        {{"{period}", TotalSalesReportScreen::periodLabel(period)}, {"{currency}", orderreport::currencyText()}});
}

QList<RecordColumn<Row>> columns()
{
    using namespace orderreport;
    QList<RecordColumn<Row>> all;
    RecordColumn<Row> date = textColumn<Row>("date", [](const Row &row) { return AppUtils::formatDate(row.date); });
    // Sorting gets the date itself rather than the formatted text of the cell.
    date.sortValue = [](const Row &row) { return QVariant(row.date); };
    all.append(date);
    all.append(textColumn<Row>("invoice_id", &SalesByPosUserReportScreen::invoiceId));
    // The name as sent: an order without a customer shows none.
    all.append(textColumn<Row>("customer_name", [](const Row &row) { return row.name; }));
    all.append(textColumn<Row>("mobile_no", &mobileOrNa));
    all.append(textColumn<Row>("payment_method", &paymentOf));
    all.append(textColumn<Row>("order_type", [](const Row &row) { return row.deliveryMethodName; }));
    all.append(amountColumn<Row>("total_amount", [](const Row &row) { return row.totalAmount; }));
    // Has no text of its own; the constructor puts the items button into this column.
    all.append(textColumn<Row>("details", {}));
    return all;
}

// Runs while the base class is still being built, before the screen's own members exist. It may
// therefore store the screen pointer in the hooks but must not read through it here.
ReportScreenSetup setupOf(const ReportHolders &holders, SalesByPosUserReportScreen *screen,
                          std::function<QCoro::Task<>()> load, std::function<void()> reset)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("sales_by_pos_users");
    setup.chips = periodItems({QString::fromLatin1(period::kToday), QString::fromLatin1(period::kThisWeek),
                               QString::fromLatin1(period::kMonthWise), QString::fromLatin1(period::kYearWise),
                               QString::fromLatin1(period::kCustom)});
    setup.hooks.reset = std::move(reset);
    setup.hooks.load = std::move(load);
    // Goes straight to the report, whereas the load hook passes through load() and may fetch the
    // users first.
    setup.hooks.getData = [holders] { return holders.reports.salesByPosUser.fetch(); };
    setup.hooks.exportExcel = [screen] { return screen->exportSalesByPosUser(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportSalesByPosUser(false); };
    setup.emptyKey = QStringLiteral("no_order_available");
    setup.paging = ReportPaging::of(holders.reports.salesByPosUser);
    return setup;
}

}   // namespace posuserreport

SalesByPosUserReportScreen::SalesByPosUserReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders,
                        posuserreport::setupOf(
                            holders, this, [this] { return load(); },
                            [this, holders] {
                                // After a reset the next load has to bring the report, even if the
                                // users were not fetched by load() before.
                                m_usersFirst = false;
                                holders.reports.salesByPosUser.reset();
                            }),
                        parent)
{
    setObjectName(QStringLiteral("SalesByPosUserReportScreen"));

    // The selector opens the chips' line on wider windows and shares the
    // export button's line on phones.
    m_shownUsers = holders.filter.posUsers();
    m_shownUser = holders.filter.selectedPosUser();
    // Both selectors start from the same users and choice and report to chooseUser(), so it makes
    // no difference which of them is used.
    const auto selector = [this](QWidget *parent) {
        return new PosUserDropdown(
            m_shownUsers, m_shownUser, [this](const QString &userName) { chooseUser(userName); },
            QStringLiteral("Select POS User :"), QStringLiteral("Select User"), false, parent);
    };
    QWidget *chipLine = filterBar()->chipRow()->widget();
    m_wideUser = selector(chipLine);
    // Index 0 puts the selector ahead of what the line already holds. If the layout is of another
    // kind, the insertion is skipped.
    if (auto *line = qobject_cast<QHBoxLayout *>(chipLine->layout()))
        line->insertWidget(0, m_wideUser, 0, Qt::AlignVCenter);
    QWidget *exportLine = filterBar()->mobileExportButton()->parentWidget();
    m_mobileUser = selector(exportLine);
    if (auto *line = qobject_cast<QHBoxLayout *>(exportLine->layout())) {
        line->setSpacing(posuserreport::kLineSpacing);
        line->insertWidget(0, m_mobileUser, 0, Qt::AlignVCenter);
    }

    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("salesByPosUserSummary"));
    auto *lines = new QVBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    m_totalSales = new QLabel(summary);
    m_totalSales->setObjectName(QStringLiteral("salesByPosUserAmount"));
    m_orderCount = new QLabel(summary);
    m_orderCount->setObjectName(QStringLiteral("salesByPosUserOrderCount"));
    for (QLabel *line : {m_totalSales, m_orderCount}) {
        AppTextStyles::semiBold(18, theme::color(theme::kTextPrimary)).applyTo(line);
        line->setWordWrap(true);
        lines->addWidget(line);
    }

    m_table = new ReportTable<SalesByPosUserModel>(posuserreport::columns(),
                                                   [](const SalesByPosUserModel &row) { return row.orderId; });
    m_table->setObjectName(QStringLiteral("salesByPosUserTable"));
    // The heading carries the currency, as the last heading in exportHeaders() does.
    ColumnCaptions::apply(m_table, {{posuserreport::kAmountColumn, currencyCaption("total_amount")}});
    addItemsButton(m_table, posuserreport::kDetailsColumn, holders.orderItems, QStringLiteral("details"));
    setContent(summary, m_table);
    // Fits once for the present width; the call after it repeats the fit as the window changes.
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

// Defined here so that destroying the members, the QList<Json> among them, is compiled where
// nlohmann/json.hpp is included.
SalesByPosUserReportScreen::~SalesByPosUserReportScreen() = default;

QCoro::Task<> SalesByPosUserReportScreen::load()
{
    // Reads the flag and clears it in one step: the first call finds true and returns the users'
    // task, the next finds false and returns the report's.
    if (std::exchange(m_usersFirst, false))
        return holders().filter.fetchPosUsers();
    return holders().reports.salesByPosUser.fetch();
}

void SalesByPosUserReportScreen::chooseUser(const QString &userName)
{
    // Cleared before the fetch, so a load that follows the choice asks for the report and not for
    // the users again.
    m_usersFirst = false;
    holders().filter.setSelectedPosUser(userName);
    holders().reports.salesByPosUser.fetch();   // whatever the period; runs on by itself
}

void SalesByPosUserReportScreen::fitToWindow()
{
    // Only the wide selector is switched here; the phone one stands in the mobile export button's
    // line.
    m_wideUser->setVisible(!Responsive::isMobile(this));
}

QString SalesByPosUserReportScreen::invoiceId(const SalesByPosUserModel &row)
{
    return orderreport::invoiceId(row.posOrderId, row.orderId);
}

// Seven headings in the order of the cells from pdfRow() and excelRow(); the three must change
// together. The details column is left out, as it holds just a button.
QStringList SalesByPosUserReportScreen::exportHeaders()
{
    QStringList headers;
    for (const char *key : {"date", "invoice_id", "customer_name", "mobile_no", "payment_method", "order_type"})
        headers.append(l10n::tr(key));
    headers.append(currencyCaption("total_amount"));
    return headers;
}

QStringList SalesByPosUserReportScreen::pdfRow(const SalesByPosUserModel &row)
{
    return {AppUtils::formatDate(row.date),
            invoiceId(row),
            row.name,
            posuserreport::mobileOrNa(row),
            posuserreport::paymentOf(row),
            row.deliveryMethodName,
            AppUtils::formatPrice(row.totalAmount)};
}

QVariantList SalesByPosUserReportScreen::excelRow(const SalesByPosUserModel &row)
{
    // The date goes in as a QDate without its time of day, not as the formatted text that pdfRow()
    // uses.
    return {row.date.date(),
            invoiceId(row),
            row.name,
            posuserreport::mobileOrNa(row),
            posuserreport::paymentOf(row),
            row.deliveryMethodName,
            exportAmount(row.totalAmount)};
}

// The two figures have different sources: the amount is the total held in the report state, the
// count is the number of rows exported. With 20 rows on the shown page and 57 exported, the count
// reads 57.
SummaryMetrics SalesByPosUserReportScreen::summaryMetrics(qsizetype exportedRows) const
{
    return {{posuserreport::salesCaption(holders().filter.reportPeriod()),
             AppUtils::formatPrice(holders().reports.salesByPosUser.state().totalAmount)},
            {l10n::tr("total_order_count"), QString::number(exportedRows)}};
}

QCoro::Task<> SalesByPosUserReportScreen::exportSalesByPosUser(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<SalesByPosUserModel> table;
    table.title = posuserreport::kTitle;
    table.sheet = posuserreport::kSheet;
    table.permission = settings::ReportPermission::salesByPosUsers;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    // Called with the exported rows, so the count follows them and not the page on screen.
    table.summary = [this](const QList<SalesByPosUserModel> &rows) { return summaryMetrics(rows.size()); };
    return exportReportTable(this, excel, holder.exports, holder.reports.salesByPosUser.state().rows,
                             holder.reports.salesByPosUser.exportSource(), std::move(table));
}

void SalesByPosUserReportScreen::refreshReport()
{
    const ReportState<SalesByPosUserModel> &state = holders().reports.salesByPosUser.state();
    // Compares with what the selectors were last given, and refills both together so that a choice
    // made in one also shows in the other.
    if (holders().filter.posUsers() != m_shownUsers || holders().filter.selectedPosUser() != m_shownUser) {
        // Only on a change: refilling the box would close its open list.
        m_shownUsers = holders().filter.posUsers();
        m_shownUser = holders().filter.selectedPosUser();
        m_wideUser->setUsers(m_shownUsers, m_shownUser);
        m_mobileUser->setUsers(m_shownUsers, m_shownUser);
    }
    // Uses the same total as summaryMetrics(), joined as "caption = price".
    m_totalSales->setText(posuserreport::salesCaption(holders().filter.reportPeriod()) + QStringLiteral(" = ")
                          + AppUtils::formatPrice(state.totalAmount));
    // The period's orders as the server counts them, not the shown page's.
    m_orderCount->setText(l10n::tr("total_order_count") + QStringLiteral(" = ") + QString::number(state.totalRecords));
    m_table->setRows(state.rows);
}

}   // namespace reports
