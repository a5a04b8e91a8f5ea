/*
 * Builds two customer lists, a plain one with name and mobile number and one that adds the amount
 * each customer brought in. Both hand their paging and text keys to ReportScreenFrame through
 * setupOf, place an export button above the content and refill from the shared report state
 * whenever refreshReport runs. An export takes the rows held at that moment, with headers and
 * cells from static functions whose order must match. The revenue list also keeps a set of cards,
 * built from the same rows, which replaces the table on phones.
 */
#include "admin_module/reports_module/view/screens/customer_list_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace reports {

namespace customer_parts {

// Set on the exports as plain text; unlike the column headers, they do not go through l10n::tr
// here.
const QString kListTitle = QStringLiteral("Customer List Report");
const QString kListSheet = QStringLiteral("customer_list_sheet");
const QString kRevenueTitle = QStringLiteral("Customer List By Revenue Report");
const QString kRevenueSheet = QStringLiteral("customer_rev_sheet");

using orderreport::dashOr;
using orderreport::textColumn;

// No period here: the filter bar stays hidden, and the first frame asks for page 1.
ReportScreenSetup setupOf(const char *titleKey, const char *emptyKey, ReportPaging paging)
{
    // Only texts, first load and paging are filled in; the other fields keep their defaults. The
    // paging is taken by value and moved on, so the caller passes a temporary without a further
    // copy.
    ReportScreenSetup setup;
    setup.titleKey = QString::fromLatin1(titleKey);
    setup.firstLoad = ReportLoad::FirstPage;
    setup.emptyKey = QString::fromLatin1(emptyKey);
    setup.paging = std::move(paging);
    return setup;
}

// The export button on a line of its own above the content.
QWidget *exportLine(ExportReportButton *button)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("customerExportLine"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch stands before the button, so the spare width lies on its left and the button
    // ends up at the right edge.
    row->addStretch(1);
    button->setParent(line);
    row->addWidget(button);
    return line;
}

}   // namespace customer_parts

// ---- customer list ----

CustomerListScreen::CustomerListScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders,
                        customer_parts::setupOf("customer_list_report", "no_customer_available",
                                                ReportPaging::of(holders.reports.customerList)),
                        parent)
{
    setObjectName(QStringLiteral("CustomerListScreen"));
    filterBar()->hide();
    m_export = new ExportReportButton([this] { return exportCustomerList(true); },
                                      [this] { return exportCustomerList(false); });
    // Two short columns fit a phone as well, so this screen has no cards and does not follow the
    // window's width.
    m_table = new ReportTable<CustomerListModel>(
        {customer_parts::textColumn<CustomerListModel>("customer_name",
                                                       [](const CustomerListModel &row) { return row.userName; }),
         customer_parts::textColumn<CustomerListModel>(
             "mobile_no", [](const CustomerListModel &row) { return customer_parts::dashOr(row.mobileNumber); })},
        {});
    m_table->setObjectName(QStringLiteral("customerListTable"));
    setContent(customer_parts::exportLine(m_export), m_table);
}

// Name first, then number: the same order as the table's columns and as the cells of pdfRow and
// excelRow.
QStringList CustomerListScreen::exportHeaders()
{
    return {l10n::tr("customer_name"), l10n::tr("mobile_no")};
}

QStringList CustomerListScreen::pdfRow(const CustomerListModel &row)
{
    return {row.userName, customer_parts::dashOr(row.mobileNumber)};
}

// The mobile number is handed over as text. As a number "0123" would become 123, and what dashOr
// puts in for a missing one would not fit at all.
QVariantList CustomerListScreen::excelRow(const CustomerListModel &row)
{
    return {row.userName, customer_parts::dashOr(row.mobileNumber)};
}

QCoro::Task<> CustomerListScreen::exportCustomerList(bool excel)
{
    // The page shown: the list has no unpaged query.
    ReportTableExport<CustomerListModel> table;
    table.title = customer_parts::kListTitle;
    table.sheet = customer_parts::kListSheet;
    table.permission = settings::ReportPermission::customerList;
    // The header and row functions are static, so plain pointers to them are enough and the export
    // needs no screen object to call them.
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    return exportShownRows(this, excel, holders().reports.customerList.state().rows, table);
}

void CustomerListScreen::refreshReport()
{
    // Needs the table from the constructor, so it must not run earlier. The rows are set as a
    // whole; an empty state therefore empties the table too.
    m_table->setRows(holders().reports.customerList.state().rows);
}

// ---- customer list by revenue ----

CustomerListByRevenueScreen::CustomerListByRevenueScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders,
                        customer_parts::setupOf("customer_list_by_revenue_report", "no_customer_by_revenue_available",
                                                ReportPaging::of(holders.reports.customerListByRevenue)),
                        parent)
{
    setObjectName(QStringLiteral("CustomerListByRevenueScreen"));
    filterBar()->hide();
    m_export = new ExportReportButton([this] { return exportCustomerListByRevenue(true); },
                                      [this] { return exportCustomerListByRevenue(false); });

    using Row = CustomerListByRevenueModel;
    // Built ahead under a name of its own, so that the column list below stays readable.
    RecordColumn<Row> amount =
        orderreport::amountColumn<Row>("total_amount", [](const Row &row) { return row.totalAmount; });

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("customerByRevenueContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_table =
        new ReportTable<Row>({customer_parts::textColumn<Row>("customer_name", [](const Row &row) { return row.name; }),
                              customer_parts::textColumn<Row>(
                                  "mobile_no", [](const Row &row) { return customer_parts::dashOr(row.mobileNo); }),
                              amount},
                             {}, content);
    m_table->setObjectName(QStringLiteral("customerByRevenueTable"));
    column->addWidget(m_table);
    // Grows with its cards; the screen's column does the scrolling.
    m_cards = new QWidget(content);
    m_cards->setObjectName(QStringLiteral("customerByRevenueCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(8);
    column->addWidget(m_cards);
    setContent(customer_parts::exportLine(m_export), content);
    // Sets the first state by hand once table and cards both exist; later changes of the window
    // come through followWindow.
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

// These three entries fix the order of the file: pdfRow and excelRow must give name, number and
// amount in just this order, or the values land under the wrong header.
QStringList CustomerListByRevenueScreen::exportHeaders()
{
    return {l10n::tr("customer_name"), l10n::tr("mobile_no"), l10n::tr("total_amount")};
}

QStringList CustomerListByRevenueScreen::pdfRow(const CustomerListByRevenueModel &row)
{
    // The amount is formatted as on the cards, so the PDF and the phone layout show the same text.
    return {row.name, customer_parts::dashOr(row.mobileNo), AppUtils::formatPrice(row.totalAmount)};
}

QVariantList CustomerListByRevenueScreen::excelRow(const CustomerListByRevenueModel &row)
{
    // The amount goes through exportAmount and not formatPrice, as the sheet's cell is not meant
    // to hold the text shown on screen.
    return {row.name, customer_parts::dashOr(row.mobileNo), exportAmount(row.totalAmount)};
}

SummaryMetrics CustomerListByRevenueScreen::summaryMetrics() const
{
    // The figure is the state's totalRecords and not the number of rows held: with 10 rows on the
    // page and totalRecords at 57 the summary says 57.
    return {{QStringLiteral("Total Customers"),
             QString::number(holders().reports.customerListByRevenue.state().totalRecords)}};
}

QCoro::Task<> CustomerListByRevenueScreen::exportCustomerListByRevenue(bool excel)
{
    ReportTableExport<CustomerListByRevenueModel> table;
    table.title = customer_parts::kRevenueTitle;
    table.sheet = customer_parts::kRevenueSheet;
    table.permission = settings::ReportPermission::customerListByRevenue;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    // The rows passed in are ignored on purpose, because the count comes from the report state.
    table.summary = [this](const QList<CustomerListByRevenueModel> &) { return summaryMetrics(); };
    return exportShownRows(this, excel, holders().reports.customerListByRevenue.state().rows, table);
}

// Table and cards are filled together, whichever is visible, so a change of width only has to
// switch visibility and finds both up to date.
void CustomerListByRevenueScreen::refreshReport()
{
    m_table->setRows(holders().reports.customerListByRevenue.state().rows);
    fillCards();
}

void CustomerListByRevenueScreen::fitToWindow()
{
    const bool phone = Responsive::isMobile(this);
    m_table->setVisible(!phone);
    m_cards->setVisible(phone);
}

void CustomerListByRevenueScreen::fillCards()
{
    // takeAt hands over the item, and deleting that would leave its card alive, so the card is
    // deleted first and the item after it. Without this the cards of the last page would stay
    // above the new ones.
    while (QLayoutItem *item = m_cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QColor text = theme::color(theme::kTextPrimary);
    for (const CustomerListByRevenueModel &row : holders().reports.customerListByRevenue.state().rows) {
        QFrame *card = screenparts::whiteCard(QStringLiteral("customerByRevenueCard"), m_cards);
        auto *lines = new QGridLayout(card);
        lines->setContentsMargins(12, 10, 12, 10);
        // The spare width is shared 4 to 6: of 300 pixels about 120 go to the label and 180 to the
        // value, unless a text needs more.
        lines->setColumnStretch(0, 4);
        lines->setColumnStretch(1, 6);
        // Label key and value stand side by side, so a further line on the card takes only one
        // more entry; the grid row follows from its position.
        const std::pair<const char *, QString> entries[] = {
            {"customer_name", row.name},
            {"mobile_no", customer_parts::dashOr(row.mobileNo)},
            {"total_amount", AppUtils::formatPrice(row.totalAmount)},
        };
        // The grid row of the current entry: name in row 0, mobile number in row 1, amount in row
        // 2.
        int at = 0;
        for (const auto &[key, value] : entries) {
            auto *label = new QLabel(l10n::tr(key), card);
            AppTextStyles::semiBold(14, text).applyTo(label);
            auto *shown = new QLabel(value, card);
            AppTextStyles::body(14, text).applyTo(shown);
            shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Lets a long name break into several lines instead of forcing the card wider than the
            // phone.
            shown->setWordWrap(true);
            lines->addWidget(label, at, 0);
            lines->addWidget(shown, at, 1);
            ++at;
        }
        m_cardColumn->addWidget(card);
    }
}

}   // namespace reports
