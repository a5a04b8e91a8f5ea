// The sales reports of the report state holder: totals, the shift, items,
// variants, categories, top sellers, trading sessions, POS users and
// ingredients.
#include "admin_module/reports_module/controller/report_provider.h"
#include "admin_module/reports_module/controller/report_provider_fetch.h"

namespace reports {

// Not a coroutine itself: it has no co_await and hands on the task that fetchPaged makes. The
// name, the rule and the lambda are temporaries that end with the return statement. The lambda
// captures only `this`, so the provider must live for as long as the lambda can still be called.
QCoro::Task<> ReportProvider::fetchTotalSalesReport()
{
    return fetchPaged<TotalSalesModel>(
        QStringLiteral("fetchTotalSalesReport"), m_totalSales, FetchRule{EmptyOnError, true, false}, [this] {
            // The filter and the page are read when the lambda runs, not when it is made, so a
            // request carries the values that hold at that moment. The page has to come from the
            // same state that is passed to fetchPaged.
            return m_repository.fetchTotalSalesReport(m_reportPeriod, m_startDate, m_endDate, m_selectedMonth,
                                                      m_selectedYear, m_totalSales.currentPage);
        });
}

QCoro::Task<> ReportProvider::fetchTodaySalesReport()
{
    // Takes no period, date, month or year: of the report state, only the page shapes this
    // request, so a change of those filters does not alter what is asked for.
    return fetchPaged<TodaySalesModel>(QStringLiteral("fetchTodaySalesReport"), m_todaySales,
                                       FetchRule{EmptyOnLostOrTimeout, true, false},
                                       [this] { return m_repository.fetchTodaySalesReport(m_todaySales.currentPage); });
}

QCoro::Task<> ReportProvider::fetchSalesByItemsReport()
{
    // FetchRule{} keeps the default for each part of the rule; the total and today's sales reports
    // spell theirs out.
    return fetchPaged<SalesByItemModel>(QStringLiteral("fetchSalesByItemsReport"), m_salesByItems, FetchRule{}, [this] {
        // Sends the single m_selectedDate where the total sales report sends a start and an end
        // date, so a change of that range alone does not reach this request.
        return m_repository.fetchSalesByItemsReport(m_reportPeriod, m_selectedDate, m_selectedMonth, m_selectedYear,
                                                    m_salesByItems.currentPage);
    });
}

QCoro::Task<> ReportProvider::fetchSalesByVariantsReport()
{
    return fetchPaged<SalesByVariantModel>(QStringLiteral("fetchSalesByVariantsReport"), m_salesByVariants,
                                           FetchRule{EmptyOnLostOrTimeout, false, false}, [this] {
                                               return m_repository.fetchSalesByVariantsReport(
                                                   m_reportPeriod, m_selectedDate, m_selectedMonth, m_selectedYear,
                                                   m_salesByVariants.currentPage);
                                           });
}

QCoro::Task<> ReportProvider::fetchSalesByCategoryReport()
{
    return fetchPaged<SalesByCategoryModel>(
        QStringLiteral("fetchSalesByCategoryReport"), m_salesByCategory, FetchRule{}, [this] {
            // With currentPage taken from another report's state, this request would ask for the
            // page that the other list stands on.
            return m_repository.fetchSalesByCategoryReport(m_reportPeriod, m_selectedDate, m_selectedMonth,
                                                           m_selectedYear, m_salesByCategory.currentPage);
        });
}

QCoro::Task<> ReportProvider::fetchSalesByTopSellingReport()
{
    return fetchPaged<SalesByTopSellingModel>(
        QStringLiteral("fetchSalesByTopSellingReport"), m_salesByTopSelling, FetchRule{}, [this] {
            return m_repository.fetchSalesByTopSellingReport(m_reportPeriod, m_selectedDate, m_selectedMonth,
                                                             m_selectedYear, m_salesByTopSelling.currentPage);
        });
}

QCoro::Task<> ReportProvider::fetchSalesBySessionReport()
{
    return fetchPaged<SalesBySessionModel>(
        QStringLiteral("fetchSalesBySessionReport"), m_salesBySession, FetchRule{}, [this] {
            return m_repository.fetchSalesBySessionReport(m_reportPeriod, m_selectedDate, m_selectedMonth,
                                                          m_selectedYear, m_salesBySession.currentPage);
        });
}

QCoro::Task<> ReportProvider::fetchSalesByPosUser()
{
    return fetchPaged<SalesByPosUserModel>(
        QStringLiteral("fetchSalesByPosUser"), m_salesByPosUser, FetchRule{EmptyOnLostOrTimeout, true, false}, [this] {
            // Goes by the start and end date, not by m_selectedDate. The POS user is optional:
            // with none chosen, value_or gives a null QString, so the request is still made, with
            // an empty user.
            return m_repository.fetchSalesByPosUser(m_reportPeriod, m_startDate, m_endDate, m_selectedMonth,
                                                    m_selectedYear, m_salesByPosUser.currentPage,
                                                    m_selectedPosUser.value_or(QString()));
        });
}

QCoro::Task<> ReportProvider::fetchSalesByIngredientsReport()
{
    return fetchPaged<SalesByIngredientsModel>(QStringLiteral("fetchSalesByIngredientsReport"), m_salesByIngredients,
                                               FetchRule{EmptyOnLostOrTimeout, false, false}, [this] {
                                                   // Uses the date range, as the totals and the POS
                                                   // users do, while items, variants, categories, top
                                                   // sellers and sessions use the single date.
                                                   return m_repository.fetchSalesByIngredientsReport(
                                                       m_reportPeriod, m_startDate, m_endDate, m_selectedMonth,
                                                       m_selectedYear, m_salesByIngredients.currentPage);
                                               });
}

// The state and the fetch must belong to the same report: fetchTotalSalesReport reads
// m_totalSales.currentPage, so another report's fetch would not see this page. The fetch goes over
// as a member pointer and is not started by this line itself.
void ReportProvider::setTotalSalesPage(int page)
{
    setPageOpen(m_totalSales, page, &ReportProvider::fetchTotalSalesReport);
}

void ReportProvider::setSalesByItemsPage(int page)
{
    setPageOpen(m_salesByItems, page, &ReportProvider::fetchSalesByItemsReport);
}

void ReportProvider::setSalesByVariantsPage(int page)
{
    setPageOpen(m_salesByVariants, page, &ReportProvider::fetchSalesByVariantsReport);
}

void ReportProvider::setSalesByCategoryPage(int page)
{
    setPageOpen(m_salesByCategory, page, &ReportProvider::fetchSalesByCategoryReport);
}

void ReportProvider::setSalesByTopSellingPage(int page)
{
    setPageOpen(m_salesByTopSelling, page, &ReportProvider::fetchSalesByTopSellingReport);
}

void ReportProvider::setSalesBySessionPage(int page)
{
    setPageOpen(m_salesBySession, page, &ReportProvider::fetchSalesBySessionReport);
}

// Only the page is handed over. fetchSalesByPosUser reads the period and the chosen user itself
// when it builds its request.
void ReportProvider::setSalesByPosUserPage(int page)
{
    setPageOpen(m_salesByPosUser, page, &ReportProvider::fetchSalesByPosUser);
}

void ReportProvider::setSalesByIngredientsPage(int page)
{
    setPageOpen(m_salesByIngredients, page, &ReportProvider::fetchSalesByIngredientsReport);
}

// The one page setter here that goes through setPageGuarded, not setPageOpen, so look at both
// helpers when page handling changes.
void ReportProvider::setTodaySalesPage(int page)
{
    setPageGuarded(m_todaySales, page, &ReportProvider::fetchTodaySalesReport);
}

void ReportProvider::resetTotalSalesReport()
{
    resetRows(m_totalSales);
}

void ReportProvider::resetSalesByItemsReport()
{
    resetRows(m_salesByItems);
}

void ReportProvider::resetSalesByVariantsReport()
{
    resetRows(m_salesByVariants);
}

void ReportProvider::resetSalesByCategoryReport()
{
    resetRows(m_salesByCategory);
}

void ReportProvider::resetSalesByTopSellingReport()
{
    resetRows(m_salesByTopSelling);
}

void ReportProvider::resetSalesBySessionReport()
{
    resetRows(m_salesBySession);
}

void ReportProvider::resetSalesByPosUser()
{
    resetRows(m_salesByPosUser);
}

void ReportProvider::resetSalesByIngredientsReport()
{
    resetRows(m_salesByIngredients);
}

}   // namespace reports
