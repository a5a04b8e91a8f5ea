// The export side of the report state holder: the unpaged export path of
// each report for the current filter (by the report catalog), and the
// gathering of an export's rows.
#include "admin_module/reports_module/controller/report_provider.h"

#include <stdexcept>
#include "admin_module/reports_module/repository/report_repository.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <exception>
#include <algorithm>
#include <utility>

namespace reports {

namespace {

// The search rows have no paging figures: a full page may have a next one.
QCoro::Task<PaginatedResponseModel<CustomerOrderModel>> searchPage(QCoro::Task<QList<CustomerOrderModel>> fetching,
                                                                   int page)
{
    // The wrapper takes the fetch by value, so the task lives in this coroutine's frame until its
    // rows have been moved out. A failure of the fetch passes through the await to whoever awaits
    // this page.
    PaginatedResponseModel<CustomerOrderModel> read;
    read.items = co_await std::move(fetching);
    read.currentPage = page;
    // Counts this page only, since the search answer carries no overall total.
    read.totalRecords = int(read.items.size());
    // A guess that lets a reader page on: a full page 3 reports 4 pages, a short page 3 reports 3.
    // When the matches end exactly on a page border, one more read follows; it comes back empty,
    // and the row check in gatherExportRows ends the loop there.
    read.totalPages = read.items.size() >= ReportRepository::kSearchPageSize ? page + 1 : page;
    co_return read;
}

}   // namespace

// ---- export paths ----

QString ReportProvider::totalSalesExportUrl() const
{
    // Like the getters below, this names only the report. The period is read from the live filter
    // inside exportPathOf, so a path fetched before a filter change still describes the old
    // period.
    return exportPathOf(catalog::Report::Sales);
}

QString ReportProvider::salesByItemsExportUrl() const
{
    return exportPathOf(catalog::Report::Items);
}

QString ReportProvider::salesByVariantsExportUrl() const
{
    return exportPathOf(catalog::Report::Sizes);
}

QString ReportProvider::salesByCategoryExportUrl() const
{
    return exportPathOf(catalog::Report::Categories);
}

QString ReportProvider::salesByTopSellingExportUrl() const
{
    return exportPathOf(catalog::Report::TopSelling);
}

QString ReportProvider::salesBySessionExportUrl() const
{
    return exportPathOf(catalog::Report::Sessions);
}

// The chosen POS user travels as the subject of the path. No choice becomes an empty string, the
// same form that periodPage sends for this report, so both ways of exporting ask for the same
// user.
QString ReportProvider::salesByPosUserExportUrl() const
{
    return exportPathOf(catalog::Report::PosUser, m_selectedPosUser.value_or(QString()));
}

QString ReportProvider::salesByIngredientsExportUrl() const
{
    return exportPathOf(catalog::Report::Ingredients);
}

QString ReportProvider::discountOrderExportUrl() const
{
    return exportPathOf(catalog::Report::Discounts);
}

QString ReportProvider::voidOrderExportUrl() const
{
    return exportPathOf(catalog::Report::Voids);
}

QString ReportProvider::refundDetailsExportUrl() const
{
    return exportPathOf(catalog::Report::Refunds);
}

QString ReportProvider::expenseTransExportUrl() const
{
    return exportPathOf(catalog::Report::Expenses);
}

QString ReportProvider::taxSummaryExportUrl() const
{
    return exportPathOf(catalog::Report::Taxes);
}

QString ReportProvider::razorpayPayoutExportUrl() const
{
    return exportPathOf(catalog::Report::Payouts);
}

QString ReportProvider::comparisonByProductExportUrl() const
{
    return exportPathOf(catalog::Report::ProductComparison);
}

// The subject here is the search text, not a user; it has to match the text that exportFilter
// copies for the paged reading.
QString ReportProvider::customerOrdersExportUrl() const
{
    return exportPathOf(catalog::Report::CustomerOrders, m_searchCustomerQuery);
}

// Takes the POS user as its subject, as salesByPosUserExportUrl does, with an empty string when
// none is chosen.
QString ReportProvider::posEndDayExportUrl() const
{
    return exportPathOf(catalog::Report::EndDay, m_selectedPosUser.value_or(QString()));
}

QString ReportProvider::tableReservationExportUrl() const
{
    return exportPathOf(catalog::Report::Reservations);
}

// Joins the current filter and the report's own subject into one unpaged path. The subject is
// taken by value and moved on, and reports without one are called without that argument. The
// current day goes in as a separate argument, next to the filter.
QString ReportProvider::exportPathOf(catalog::Report report, QString subject) const
{
    // The values in the braces are matched by position, so their order must follow the parameter
    // type of unpagedPath. Two dates swapped here would still compile.
    return ReportRepository::unpagedPath(
        report,
        {m_reportPeriod, m_selectedDate, m_startDate, m_endDate, m_selectedMonth, m_selectedYear, std::move(subject)},
        today());
}

// The one period without an unpaged form is "Year Wise", compared as exact text. gatherExportRows
// turns a false answer into reading page after page, so a change to the period's wording has to be
// made here too.
bool ReportProvider::canExportReportWithoutPagination() const
{
    return m_reportPeriod != QLatin1String("Year Wise");
}

// ---- gathering an export's rows ----

ReportProvider::ExportFilter ReportProvider::exportFilter() const
{
    // A copy by value, so that pages read one after another can share one filter even if the user
    // changes the period between them. The order of the values must follow the members of
    // ExportFilter.
    return ExportFilter{m_reportPeriod,  m_selectedDate, m_startDate,       m_endDate,
                        m_selectedMonth, m_selectedYear, m_selectedPosUser, m_searchCustomerQuery};
}

// Returns true when rows were gathered and false when the period is empty, and throws otherwise.
// When reading page by page, exportPath and takeRow stay unused here: readPage has to hand over
// the rows itself and report how many there were. Rows may already have been delivered when this
// throws, so a caller must not write them out before it has seen true.
QCoro::Task<bool> ReportProvider::gatherExportRows(QString exportPath, std::function<void(const Json &)> takeRow,
                                                   std::function<QCoro::Task<ExportPage>(int page)> readPage,
                                                   bool hasLoadedRows)
{
    // The number marks this gathering as the current one; it is compared again after each wait,
    // because a cancel can arrive while the coroutine is suspended.
    const int number = m_exportGatherings.start();
    const bool everyPage = !canExportReportWithoutPagination();
    // Held back rather than rethrown at once, so that the cancel check after the block comes
    // first.
    std::exception_ptr failure;
    qsizetype gathered = 0;
    try {
        if (everyPage) {
            // No unpaged form of the period: read the paged query to its end.
            for (int page = 1;; ++page) {
                auto reading = readPage(page);
                const ExportPage read = co_await std::move(reading);
                // Checked before counting and signalling, so a cancelled export reports no further
                // progress. The break leads to the check below the loop, which throws.
                if (!m_exportGatherings.isCurrent(number))
                    break;
                gathered += read.rows;
                // The larger of the two keeps the progress sensible when the server reports 0
                // pages: page 1 is then shown as 1 of 1. With 3 pages the signals are 1 of 3, 2 of
                // 3 and 3 of 3, as the signal comes before the test that ends the loop.
                emit exportPageGathered(page, std::max(page, read.totalPages));
                // The page total is taken anew from each answer, so a list that grows during the
                // export is followed. An empty page ends the loop even if the total claims more,
                // which keeps a wrong total from causing endless reads.
                if (read.rows == 0 || page >= read.totalPages)
                    break;
            }
        } else {
            // Holds gathered by reference, which works because this coroutine's frame stays alive,
            // suspended, until the fetch has ended. A row is counted only after takeRow accepted
            // it.
            std::function<void(const Json &)> counting = [&gathered, takeRow](const Json &row) {
                takeRow(row);
                ++gathered;
            };
            auto fetching = m_repository.fetchRowsWithoutPagination(std::move(exportPath), std::move(counting));
            co_await std::move(fetching);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Cancelling wins over every other result: a read that failed after the cancel, or rows that
    // arrived in full, still end as ExportCancelled and not as an error or a finished export.
    if (!m_exportGatherings.isCurrent(number))
        throw ExportCancelled{};
    // A failure counts even if rows came in before it. After 200 rows and then an error, the true
    // branch is skipped and the throw below is reached, so a partial period is never reported as
    // complete.
    if (failure)
        qWarning().noquote() << QLatin1String("exportReportWithoutPagination failed: ") + describeFailure(failure);
    else if (gathered > 0)
        co_return true;
    // A file of the loaded page would pass for the whole period (its heading
    // names the period): nothing is written. Only a period the server says
    // is empty, with nothing loaded either, exports as "no data".
    if (failure || hasLoadedRows)
        throw std::runtime_error("the rows of the whole period could not be loaded, so nothing was written");
    // Reached only with no failure, no rows gathered and none loaded. Had the screen shown 12 rows
    // while the export found 0, the two would contradict each other and the throw above would
    // apply.
    co_return false;
}

// Outdates the numbers handed out and does not itself stop a request. The gathering notices at its
// next check: after the current page when paging, or after the whole fetch when reading unpaged.
void ReportProvider::cancelExportGathering()
{
    m_exportGatherings.dropAll();
}

// The overloads differ in their result, which C++ cannot use to choose between them, so the
// unnamed type_identity argument selects one by row type. Each reads from the filter handed in
// instead of the provider's members.
QCoro::Task<PaginatedResponseModel<TotalSalesModel>> ReportProvider::periodPage(std::type_identity<TotalSalesModel>,
                                                                                int page, ExportFilter f)
{
    return m_repository.fetchTotalSalesReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

// This report is asked by single date, month and year; the start and end dates of the filter are
// not sent. The variant, category, top selling and session reports below do the same.
QCoro::Task<PaginatedResponseModel<SalesByItemModel>> ReportProvider::periodPage(std::type_identity<SalesByItemModel>,
                                                                                 int page, ExportFilter f)
{
    return m_repository.fetchSalesByItemsReport(f.period, f.date, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesByVariantModel>>
ReportProvider::periodPage(std::type_identity<SalesByVariantModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByVariantsReport(f.period, f.date, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesByCategoryModel>>
ReportProvider::periodPage(std::type_identity<SalesByCategoryModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByCategoryReport(f.period, f.date, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesByTopSellingModel>>
ReportProvider::periodPage(std::type_identity<SalesByTopSellingModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByTopSellingReport(f.period, f.date, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<SalesBySessionModel>>
ReportProvider::periodPage(std::type_identity<SalesBySessionModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesBySessionReport(f.period, f.date, f.month, f.year, page);
}

// Uses the date range plus the POS user, with an empty string when none was chosen when the filter
// was copied.
QCoro::Task<PaginatedResponseModel<SalesByPosUserModel>>
ReportProvider::periodPage(std::type_identity<SalesByPosUserModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByPosUser(f.period, f.startDate, f.endDate, f.month, f.year, page,
                                            f.posUser.value_or(QString()));
}

QCoro::Task<PaginatedResponseModel<SalesByIngredientsModel>>
ReportProvider::periodPage(std::type_identity<SalesByIngredientsModel>, int page, ExportFilter f)
{
    return m_repository.fetchSalesByIngredientsReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<DiscountOrderModel>>
ReportProvider::periodPage(std::type_identity<DiscountOrderModel>, int page, ExportFilter f)
{
    return m_repository.fetchDiscountOrderReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<VoidOrderModel>> ReportProvider::periodPage(std::type_identity<VoidOrderModel>,
                                                                               int page, ExportFilter f)
{
    return m_repository.fetchVoidOrderReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<RefundDetailsModel>>
ReportProvider::periodPage(std::type_identity<RefundDetailsModel>, int page, ExportFilter f)
{
    return m_repository.fetchRefundDetailsReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<ExpenseTransReportModel>>
ReportProvider::periodPage(std::type_identity<ExpenseTransReportModel>, int page, ExportFilter f)
{
    return m_repository.fetchExpenseTransReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<TaxSummaryModel>> ReportProvider::periodPage(std::type_identity<TaxSummaryModel>,
                                                                                int page, ExportFilter f)
{
    return m_repository.fetchTaxSummaryReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

QCoro::Task<PaginatedResponseModel<RazorpayPayoutModel>>
ReportProvider::periodPage(std::type_identity<RazorpayPayoutModel>, int page, ExportFilter f)
{
    return m_repository.fetchRazorpayPayoutReport(f.period, f.startDate, f.endDate, f.month, f.year, page);
}

// Only the period name and the page are sent; dates, month and year have no effect on this
// comparison.
QCoro::Task<PaginatedResponseModel<ComparisionProductModel>>
ReportProvider::periodPage(std::type_identity<ComparisionProductModel>, int page, ExportFilter f)
{
    return m_repository.fetchComparisonByProductReport(f.period, page);
}

// Takes the page first, then user and single date. The period name is not part of this query.
QCoro::Task<PaginatedResponseModel<EndDayReportModel>> ReportProvider::periodPage(std::type_identity<EndDayReportModel>,
                                                                                  int page, ExportFilter f)
{
    return m_repository.fetchPosEndDay(page, f.posUser.value_or(QString()), f.date);
}

// The filter is left unnamed because nothing of it is sent: the reservations are read page by page
// without a period.
QCoro::Task<PaginatedResponseModel<TableReservationModel>>
ReportProvider::periodPage(std::type_identity<TableReservationModel>, int page, ExportFilter)
{
    return m_repository.fetchReservationReport(page);
}

// The search yields a bare list, so searchPage wraps it into the paged form that the other
// overloads return. The page number is passed twice, once to the query and once for the figures.
QCoro::Task<PaginatedResponseModel<CustomerOrderModel>>
ReportProvider::periodPage(std::type_identity<CustomerOrderModel>, int page, ExportFilter f)
{
    return searchPage(m_repository.fetchSearchCustomerReport(f.period, f.month, f.year, page, f.search), page);
}

}   // namespace reports
