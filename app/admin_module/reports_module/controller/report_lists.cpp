/*
 * Holds the reports that need more than a plain paged list: two list definitions, the daily
 * closing with its two tables, and the reservations with their local filters. A daily closing
 * fetch collects both tables in one shared pair and copies them into the holder only when its
 * request is still the latest. Reservations are loaded by the inner PagedReport, and the filters
 * then derive a second list from its rows without asking the server.
 */
#include "admin_module/reports_module/controller/report_lists.h"

#include "core/utils/app_utils.h"

#include <utility>

namespace reports {

namespace reportdefs {

// ListReport keeps only a reference to its definition, so a definition has to outlive the reports
// built on it, as these namespace-scope objects do.
const ListDefinition<WeightedAverageTransactionModel> weightedAverage{
    "fetchWeightedAverageTransactionReport", [](ReportRepository &r, const ReportFilter &f) {
        return r.fetchWeightedAverageTransactionReport(f.reportPeriod(), f.selectedMonth(), f.selectedYear());
    }};
const ListDefinition<ComparisonModel> comparison{
    "fetchComparisonReport",
    [](ReportRepository &r, const ReportFilter &f) { return r.fetchComparisonReport(f.comparisonType()); }};

}   // namespace reportdefs

DailyClosingReport::DailyClosingReport(ReportFilter &filter, ReportRepository &repository)
    : m_filter(filter), m_repository(repository)
{
}

double DailyClosingReport::roundOff(double amount)
{
    return AppUtils::getRoundOffValue(amount);
}

double DailyClosingReport::totalSalesAmount() const
{
    // Each order is rounded before it is added, so the total agrees with amounts rounded one by
    // one. Under a rule of whole units, 10.4 and 10.4 would give 20, while rounding their sum
    // would give 21.
    double total = 0;
    for (const DailyClosingOrder &order : m_state.rows)
        total += roundOff(order.totalAmount);
    return total;
}

QCoro::Task<> DailyClosingReport::fetch()
{
    using Pages = std::pair<PaginatedResponseModel<DailyClosingOrder>, PaginatedResponseModel<DailyClosingPayment>>;
    auto pages = std::make_shared<Pages>();
    std::function<QCoro::Task<>()> work = [this, pages] {
        // The filter and the page are read when the work starts, not when the reply arrives, so
        // later filter changes do not alter a request under way.
        const ReportFilter &f = m_filter;
        return reportfetch::storeInto(
            m_repository.fetchDailyClosingReport(f.reportPeriod(), f.selectedDate(), f.startDate(), f.endDate(),
                                                 f.selectedMonth(), f.selectedYear(), m_state.currentPage),
            pages);
    };
    std::function<void(OperationOutcome)> apply = [this, pages](OperationOutcome outcome) {
        reportfetch::markOutcome(m_state.failed, m_state.loaded, outcome);
        if (outcome == OperationOutcome::Succeeded) {
            m_state.rows = pages->first.items;
            m_payments = pages->second.items;
            m_state.currentPage = pages->first.currentPage;
        } else {
            // currentPage is left alone, so the next fetch() asks for the same page again.
            m_state.rows.clear();
            m_payments.clear();
        }
    };
    auto running =
        reportfetch::runFetch(this, QStringLiteral("fetchDailyClosingReport"), m_requests, &m_state.isLoading,
                              std::move(work), std::move(apply), [this] { emit changed(); });
    co_await std::move(running);
}

void DailyClosingReport::reset()
{
    // Makes a reply under way stale, so it cannot refill the emptied tables. Such a request no
    // longer lowers the busy flag either; m_state.clear() does that here.
    m_requests.dropAll();
    m_payments.clear();
    m_state.clear();
    emit changed();
}

ReservationReport::ReservationReport(ReportFilter &filter, ReportRepository &repository)
    : m_paged(reportdefs::reservations, filter, repository)
{
    // A newly applied page replaces the rows, so the shown list has to be derived again or it
    // would still hold reservations of the page before.
    m_paged.setAfterApply([this] { applyFilters(); });
    connect(&m_paged, &ReportHolder::changed, this, &ReportHolder::changed);
}

void ReservationReport::filterByStatus(int status)
{
    m_status = status;
    applyFilters();
    emit changed();
}

void ReservationReport::searchByPhoneAndNumber(const QString &text)
{
    m_search = text;
    applyFilters();
    emit changed();
}

// Rebuilds the shown list from the loaded page only, so a match on another page is not found. It
// emits nothing itself: the two filter setters send changed() after it.
void ReservationReport::applyFilters()
{
    const QString search = m_search.toLower();
    QList<TableReservationModel> shown;
    for (const TableReservationModel &reservation : m_paged.state().rows) {
        if (m_status != 3 && reservation.trAccept != m_status)
            continue;
        if (!search.isEmpty()) {
            // First and last name are joined so that a search may span both: "anna s" finds Anna
            // Smith, which neither name alone would match.
            const QString fullName = reservation.trFirstName + QLatin1Char(' ') + reservation.trLastName;
            if (!reservation.trMobileNumber.toLower().contains(search) && !fullName.toLower().contains(search))
                continue;
        }
        shown.append(reservation);
    }
    m_shown = std::move(shown);
}

}   // namespace reports
