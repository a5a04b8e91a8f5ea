// The order, customer and closing reports of the report state holder.
#include "admin_module/reports_module/controller/report_provider.h"
#include "admin_module/reports_module/controller/report_provider_fetch.h"

namespace reports {

// With EmptyNever, any failure leaves the rows and figures of the last good answer standing; the
// failed flag set in runStateFetch is what tells them apart.
QCoro::Task<> ReportProvider::fetchDiscountOrderReport()
{
    return fetchPaged<DiscountOrderModel>(
        QStringLiteral("fetchDiscountOrderReport"), m_discountOrders, FetchRule{EmptyNever, true, false}, [this] {
            // The lambda holds only the provider, so filter and page are read when the query runs.
            // This is why the page setters store currentPage before they start the fetch.
            return m_repository.fetchDiscountOrderReport(m_reportPeriod, m_startDate, m_endDate, m_selectedMonth,
                                                         m_selectedYear, m_discountOrders.currentPage);
        });
}

// Same rule as the discounts: rows already shown outlive a failed reload.
QCoro::Task<> ReportProvider::fetchVoidOrderReport()
{
    return fetchPaged<VoidOrderModel>(
        QStringLiteral("fetchVoidOrderReport"), m_voidOrders, FetchRule{EmptyNever, true, false}, [this] {
            return m_repository.fetchVoidOrderReport(m_reportPeriod, m_startDate, m_endDate, m_selectedMonth,
                                                     m_selectedYear, m_voidOrders.currentPage);
        });
}

QCoro::Task<> ReportProvider::fetchRefundDetailsReport()
{
    return fetchPaged<RefundDetailsModel>(
        QStringLiteral("fetchRefundDetailsReport"), m_refundDetails, FetchRule{}, [this] {
            return m_repository.fetchRefundDetailsReport(m_reportPeriod, m_startDate, m_endDate, m_selectedMonth,
                                                         m_selectedYear, m_refundDetails.currentPage);
        });
}

// A lost connection or a timeout empties the rows, while an error from the server keeps them. The
// record and page figures stay in both cases, and the answer's total amount is not taken over.
QCoro::Task<> ReportProvider::fetchExpenseTransReport()
{
    return fetchPaged<ExpenseTransReportModel>(QStringLiteral("fetchExpenseTransReport"), m_expenseTrans,
                                               FetchRule{EmptyOnLostOrTimeout, false, false}, [this] {
                                                   return m_repository.fetchExpenseTransReport(
                                                       m_reportPeriod, m_startDate, m_endDate, m_selectedMonth,
                                                       m_selectedYear, m_expenseTrans.currentPage);
                                               });
}

QCoro::Task<> ReportProvider::fetchTaxSummaryReport()
{
    return fetchPaged<TaxSummaryModel>(
        QStringLiteral("fetchTaxSummaryReport"), m_taxSummary, FetchRule{EmptyOnLostOrTimeout, false, false}, [this] {
            return m_repository.fetchTaxSummaryReport(m_reportPeriod, m_startDate, m_endDate, m_selectedMonth,
                                                      m_selectedYear, m_taxSummary.currentPage);
        });
}

// The opposite choice to the expenses: here a failed request empties the rows and also sets the
// record count and the amount to 0, so no total stands above an empty table. The page figures are
// left as they were.
QCoro::Task<> ReportProvider::fetchRazorpayPayoutReport()
{
    return fetchPaged<RazorpayPayoutModel>(
        QStringLiteral("fetchRazorpayPayoutReport"), m_razorpayPayout, FetchRule{EmptyOnError, true, true}, [this] {
            return m_repository.fetchRazorpayPayoutReport(m_reportPeriod, m_startDate, m_endDate, m_selectedMonth,
                                                          m_selectedYear, m_razorpayPayout.currentPage);
        });
}

// Sends only the period name and the page, as the matching periodPage overload does for the
// export.
QCoro::Task<> ReportProvider::fetchComparisonByProductReport()
{
    return fetchPaged<ComparisionProductModel>(
        QStringLiteral("fetchComparisonByProductReport"), m_comparisonByProduct, FetchRule{}, [this] {
            return m_repository.fetchComparisonByProductReport(m_reportPeriod, m_comparisonByProduct.currentPage);
        });
}

// Independent of the chosen period: only the page is sent. Any outcome but success empties the
// rows, though the page count stays, so after a failure on page 2 of 3 the setter still accepts
// page 3.
QCoro::Task<> ReportProvider::fetchCustomerListReport()
{
    return fetchPaged<CustomerListModel>(
        QStringLiteral("fetchCustomerListReport"), m_customerList, FetchRule{EmptyAlways, false, false},
        [this] { return m_repository.fetchCustomerListReport(m_customerList.currentPage); });
}

// Follows the same rule as the plain customer list, with its own state, so paging one list does
// not move the other.
QCoro::Task<> ReportProvider::fetchCustomerListByRevenueReport()
{
    return fetchPaged<CustomerListByRevenueModel>(
        QStringLiteral("fetchCustomerListByRevenueReport"), m_customerListByRevenue,
        FetchRule{EmptyAlways, false, false},
        [this] { return m_repository.fetchCustomerListByRevenueReport(m_customerListByRevenue.currentPage); });
}

// Sends the single date and the POS user, with an empty string for no user. The period name is not
// sent, so changing it alone gives the same query.
QCoro::Task<> ReportProvider::fetchPosEndDay()
{
    return fetchPaged<EndDayReportModel>(
        QStringLiteral("fetchPosEndDay"), m_posEndDay, FetchRule{EmptyOnLostOrTimeout, false, false}, [this] {
            return m_repository.fetchPosEndDay(m_posEndDay.currentPage, m_selectedPosUser.value_or(QString()),
                                               m_selectedDate);
        });
}

// The extra function at the end runs after every outcome that is applied, not just success, so the
// filtered list is worked out again also when the rows were emptied.
QCoro::Task<> ReportProvider::fetchReservationReport()
{
    return fetchPaged<TableReservationModel>(
        QStringLiteral("fetchReservationReport"), m_reservations, FetchRule{EmptyOnLostOrTimeout, false, false},
        [this] { return m_repository.fetchReservationReport(m_reservations.currentPage); },
        [this] { applyReservationFilters(); });
}

// This list has no pages, so it goes straight to runStateFetch, which still keeps the failed and
// loaded flags. Without success the rows are left alone, and an earlier result stays visible.
QCoro::Task<> ReportProvider::fetchWeightedAverageTransactionReport()
{
    auto list = std::make_shared<QList<WeightedAverageTransactionModel>>();
    std::function<QCoro::Task<>()> work = [this, list] {
        return reportfetch::storeInto(
            m_repository.fetchWeightedAverageTransactionReport(m_reportPeriod, m_selectedMonth, m_selectedYear), list);
    };
    std::function<void(OperationOutcome)> apply = [this, list](OperationOutcome outcome) {
        if (outcome == OperationOutcome::Succeeded)
            m_weightedAverage.rows = *list;
    };
    auto running = runStateFetch(QStringLiteral("fetchWeightedAverageTransactionReport"), m_weightedAverage,
                                 std::move(work), std::move(apply));
    co_await std::move(running);
}

// Driven by the comparison type instead of the period; the type is read when the work runs. A
// failure keeps the earlier rows, as above.
QCoro::Task<> ReportProvider::fetchComparisonReport()
{
    auto list = std::make_shared<QList<ComparisonModel>>();
    std::function<QCoro::Task<>()> work = [this, list] {
        return reportfetch::storeInto(m_repository.fetchComparisonReport(m_comparisonType), list);
    };
    std::function<void(OperationOutcome)> apply = [this, list](OperationOutcome outcome) {
        if (outcome == OperationOutcome::Succeeded)
            m_comparison.rows = *list;
    };
    auto running =
        runStateFetch(QStringLiteral("fetchComparisonReport"), m_comparison, std::move(work), std::move(apply));
    co_await std::move(running);
}

QCoro::Task<> ReportProvider::fetchDailyClosingReport()
{
    using Pages = std::pair<PaginatedResponseModel<DailyClosingOrder>, PaginatedResponseModel<DailyClosingPayment>>;
    // One answer carries both orders and payments. storeInto needs the holder to have exactly the
    // type the repository's task yields, hence the pair.
    auto pages = std::make_shared<Pages>();
    std::function<QCoro::Task<>()> work = [this, pages] {
        return reportfetch::storeInto(m_repository.fetchDailyClosingReport(m_reportPeriod, m_selectedDate, m_startDate,
                                                                           m_endDate, m_selectedMonth, m_selectedYear,
                                                                           m_dailyClosing.currentPage),
                                      pages);
    };
    // Both lists are replaced or emptied in the same step, so orders of one period never stand
    // beside payments of another.
    std::function<void(OperationOutcome)> apply = [this, pages](OperationOutcome outcome) {
        if (outcome == OperationOutcome::Succeeded) {
            m_dailyClosing.rows = pages->first.items;
            m_dailyClosingPayments = pages->second.items;
            // The page comes from the orders half; the payments follow it and keep no page of
            // their own.
            m_dailyClosing.currentPage = pages->first.currentPage;
        } else {
            m_dailyClosing.rows.clear();
            m_dailyClosingPayments.clear();
        }
    };
    auto running =
        runStateFetch(QStringLiteral("fetchDailyClosingReport"), m_dailyClosing, std::move(work), std::move(apply));
    co_await std::move(running);
}

// Takes the page as given, without a range check, and signals the change itself after starting the
// fetch. The other page setters here go through the guarded form.
void ReportProvider::setRazorpayPayoutPage(int page)
{
    setPageOpen(m_razorpayPayout, page, &ReportProvider::fetchRazorpayPayoutReport);
}

// Page 1 is always accepted, even when no pages are known yet. Otherwise the page must lie within
// the known total: with 4 pages, 4 is fetched, while 0, -1 and 5 are ignored without a request or
// a signal.
void ReportProvider::setDiscountOrderPage(int page)
{
    setPageGuarded(m_discountOrders, page, &ReportProvider::fetchDiscountOrderReport);
}

void ReportProvider::setVoidOrderPage(int page)
{
    setPageGuarded(m_voidOrders, page, &ReportProvider::fetchVoidOrderReport);
}

void ReportProvider::setRefundDetailsPage(int page)
{
    setPageGuarded(m_refundDetails, page, &ReportProvider::fetchRefundDetailsReport);
}

void ReportProvider::setExpenseTransPage(int page)
{
    setPageGuarded(m_expenseTrans, page, &ReportProvider::fetchExpenseTransReport);
}

void ReportProvider::setTaxSummaryPage(int page)
{
    setPageGuarded(m_taxSummary, page, &ReportProvider::fetchTaxSummaryReport);
}

void ReportProvider::setComparisonByProductPage(int page)
{
    setPageGuarded(m_comparisonByProduct, page, &ReportProvider::fetchComparisonByProductReport);
}

// The known total comes from the last successful answer, so the range is only as fresh as that
// answer.
void ReportProvider::setCustomerListPage(int page)
{
    setPageGuarded(m_customerList, page, &ReportProvider::fetchCustomerListReport);
}

void ReportProvider::setCustomerListByRevenuePage(int page)
{
    setPageGuarded(m_customerListByRevenue, page, &ReportProvider::fetchCustomerListByRevenueReport);
}

void ReportProvider::setPosEndDayPage(int page)
{
    setPageGuarded(m_posEndDay, page, &ReportProvider::fetchPosEndDay);
}

// The fetch started here also reapplies the reservation filters, so a new page needs no extra
// call.
void ReportProvider::setReservationPage(int page)
{
    setPageGuarded(m_reservations, page, &ReportProvider::fetchReservationReport);
}

// Puts the state back to page 1 but starts no fetch. If page 3 was open, the next fetch asks for
// page 1, because its query reads currentPage from this state.
void ReportProvider::resetDiscountOrderReport()
{
    resetRows(m_discountOrders);
}

void ReportProvider::resetVoidOrderReport()
{
    resetRows(m_voidOrders);
}

void ReportProvider::resetRefundDetailsReport()
{
    resetRows(m_refundDetails);
}

void ReportProvider::resetExpenseTransReport()
{
    resetRows(m_expenseTrans);
}

void ReportProvider::resetTaxSummaryReport()
{
    resetRows(m_taxSummary);
}

// Also outdates a payout request under way, which could otherwise bring back the total of the
// previous period.
void ReportProvider::resetRazorpayPayoutReport()
{
    resetRows(m_razorpayPayout);
}

void ReportProvider::resetComparisonByProductReport()
{
    resetRows(m_comparisonByProduct);
}

void ReportProvider::resetPosEndDay()
{
    resetRows(m_posEndDay);
}

// The filtered list is kept apart from the state and must be emptied first: resetRows ends with
// the changed signal, and a listener would otherwise still find the old reservations.
void ReportProvider::resetReservationReport()
{
    m_shownReservations.clear();
    resetRows(m_reservations);
}

void ReportProvider::resetWeightedAverageTransactionReport()
{
    resetRows(m_weightedAverage);
}

// The payments are not part of the state that resetRows clears, so they go first, before its
// signal reaches the listeners.
void ReportProvider::resetDailyClosing()
{
    m_dailyClosingPayments.clear();
    resetRows(m_dailyClosing);
}

}   // namespace reports
