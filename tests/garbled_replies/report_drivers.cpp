// The back office's report calls, each over the stand-in's route it reaches:
// the paged reports by period, their unpaged exports with the rows of their
// report, the fiscal reports, the admin endpoint's older queries and the
// online-payment refund and sync.
#include "core/utils/app_clock.h"
#include "report_drivers.h"

#include "admin_module/reports_module/model/fiscal_report_models.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "core/prefs/app_pref.h"
#include "report_seed.h"

#include <nlohmann/json.hpp>

#include <QDate>

#include <array>
#include <exception>
#include <initializer_list>
#include <utility>

namespace garbledreports {

namespace {

using namespace reports;

using Add = std::function<void(const QString &, ReportCall)>;
// A call over a repository that outlives it, and one for a given period.
using RepositoryCall = std::function<QCoro::Task<bool>(ReportRepository &)>;
using PeriodCall = std::function<QCoro::Task<bool>(ReportRepository &, QString period)>;

// The three prefixes end in a slash because bare route names are appended to them. A paged report
// and its export can share a name, so the prefix is what keeps their paths apart.
const QString kPagedPath = QStringLiteral("/api/SalesReports/");
const QString kExportPath = QStringLiteral("/api/SalesReportsWithoutPagination/");
const QString kLegacyPath = QStringLiteral("/api/TablorixRMS/");

// The days the calls ask about: the stand-in's last day of trading, the
// week up to it and its month, so that every report has rows to garble.
struct Days {
    // The last day of trading, which need not be the clock's date.
    QDate today;
    // Six days back makes a week of seven days with both ends counted: a last day of 15 March
    // gives 9 March.
    QDate from;
    int month = 0;
    int year = 0;

    // Month and year come from the last day, not from the start of the week. A last day of 2 March
    // 2023 gives a week that starts on 24 February, while month stays 3.
    explicit Days(const QDate &last) : today(last), from(last.addDays(-6)), month(last.month()), year(last.year()) {}
};

// Whether `running` ends without throwing; what it gives is not looked at.
template<typename T>
QCoro::Task<bool> finishes(QCoro::Task<T> running)
{
    // The task is taken by value, so this coroutine owns it until it has ended. A std::exception
    // becomes false; anything else thrown passes through to the awaiting caller.
    bool finished = true;
    try {
        co_await std::move(running);
    } catch (const std::exception &) {
        finished = false;
    }
    co_return finished;
}

// Gives a call on a repository the shape the test wants, a call on a client.
ReportCall overRepository(RepositoryCall call)
{
    // This has to be a coroutine itself: the repository sits in its frame and lives until the
    // inner task is done. A plain lambda returning call(repository) would destroy the repository
    // while the request was still suspended. The captured `call` belongs to the closure, so the
    // closure must also outlive the running task.
    return [call = std::move(call)](ApiClient &client) -> QCoro::Task<bool> {
        ReportRepository repository(client);
        auto running = call(repository);
        const bool ok = co_await std::move(running);
        co_return ok;
    };
}

// One report whose route names follow `periods`, each name asked for with
// its period.
template<std::size_t N>
void byPeriod(const Add &add, const std::array<const char *, N> &periods, const std::array<const char *, N> &names,
              const PeriodCall &call)
{
    // Periods and names are matched by position, and N makes the compiler reject lists of
    // different lengths, though not a wrong order. With the range periods, index 1 pairs "This
    // Week" with "TotalSalesByWeek", registered as /api/SalesReports/TotalSalesByWeek. The closure
    // copies both the call and the period, since it runs after this function has returned.
    for (std::size_t i = 0; i < N; ++i) {
        const QString period = QString::fromLatin1(periods[i]);
        add(kPagedPath + QLatin1String(names[i]),
            overRepository([call, period](ReportRepository &r) { return call(r, period); }));
    }
}

// The reports over a date range, and those over one day, week, month or year.
constexpr std::array<const char *, 5> kRangePeriods{"Today", "This Week", "Month Wise", "Year Wise", "Custom"};
// The order differs from the range periods: "Day Wise" stands second and there is no "Custom". The
// name lists handed to `day` have to follow this order, and those handed to `range` the other one.
constexpr std::array<const char *, 5> kDayPeriods{"Today", "Day Wise", "This Week", "Month Wise", "Year Wise"};

// Registers the reports that are fetched a page at a time, asking for page 1. The lambdas copy the
// days because they are run later, when the reference given here may no longer be valid.
void addPagedDrivers(const Add &add, const Days &d)
{
    // Callers give the five names in the order today, week, month, year, date range.
    const auto range = [&add](const std::array<const char *, 5> &names, const PeriodCall &call) {
        byPeriod(add, kRangePeriods, names, call);
    };
    // The one range report whose call is a coroutine of its own, because its "Custom" form makes
    // two requests in turn.
    range({"TotalSalesByToday", "TotalSalesByWeek", "TotalSalesByMonth", "TotalSalesByYear", "TotalSalesByDateWise"},
          [d](ReportRepository &r, QString period) -> QCoro::Task<bool> {
              auto total = finishes(r.fetchTotalSalesReport(period, d.from, d.today, d.month, d.year, 1));
              const bool totalOk = co_await std::move(total);
              // Four of the five periods end here; "Custom" goes on to the second request.
              if (period != QLatin1String("Custom"))
                  co_return totalOk;
              // The sales since the shift opened read the same route into rows of their own.
              auto opening = AppPref::setOpenBalanceDate(d.today.toString(QStringLiteral("yyyy-M-d"))
                                                         + QStringLiteral(" 7:45:00"));
              // The opening time is stored before the next fetch, which is passed no date. The
              // date has no leading zeros, so 5 March 2024 is stored as "2024-3-5 7:45:00". The
              // value remains in the preferences after this call.
              co_await std::move(opening);
              auto sinceOpening = finishes(r.fetchTodaySalesReport(1));
              const bool sinceOk = co_await std::move(sinceOpening);
              // Both requests have run by now, even if the first one failed, and one failure is
              // enough to fail the route.
              const bool bothOk = totalOk && sinceOk;
              co_return bothOk;
          });
    // As with the other range reports, the dates, month and year are the same for all five
    // periods; the period text alone changes from call to call.
    range({"DiscountOrdersByToday", "DiscountOrdersByWeek", "DiscountOrdersByMonth", "DiscountOrdersByYear",
           "DiscountOrdersByDateWise"},
          [d](ReportRepository &r, QString period) {
              return finishes(r.fetchDiscountOrderReport(period, d.from, d.today, d.month, d.year, 1));
          });
    range({"VoidOrdersByToday", "VoidOrdersByWeek", "VoidOrdersByMonth", "VoidOrdersByYear", "VoidOrdersByDateWise"},
          [d](ReportRepository &r, QString period) {
              return finishes(r.fetchVoidOrderReport(period, d.from, d.today, d.month, d.year, 1));
          });
    // The names switch from "Of" to "By" partway through. They are route names and have to be kept
    // letter for letter, or the call is registered under a different path.
    range({"RefundHistoryOfToday", "RefundHistoryOfWeek", "RefundHistoryByMonth", "RefundHistoryByYear",
           "RefundHistoryByDateWise"},
          [d](ReportRepository &r, QString period) {
              return finishes(r.fetchRefundDetailsReport(period, d.from, d.today, d.month, d.year, 1));
          });
    range({"TotalSalesOfIngredientsByToday", "TotalSalesOfIngredientsByWeek", "TotalSalesOfIngredientsByMonth",
           "TotalSalesOfIngredientsByYear", "TotalSalesOfIngredientsByDateWise"},
          [d](ReportRepository &r, QString period) {
              return finishes(r.fetchSalesByIngredientsReport(period, d.from, d.today, d.month, d.year, 1));
          });
    // The lower-case "monthly" and "yearly" belong to these route names, and the exports of the
    // same report spell the month form alike.
    range({"GetAllExpenseTransToday", "GetAllExpenseTransWeekly", "GetAllExpenseTransmonthly",
           "GetAllExpenseTransyearly", "GetAllExpenseTransDateWise"},
          [d](ReportRepository &r, QString period) {
              return finishes(r.fetchExpenseTransReport(period, d.from, d.today, d.month, d.year, 1));
          });
    range({"TotalSalesTaxToday", "TotalSalesTaxWeekly", "TotalSalesTaxmonthly", "TotalSalesTaxYearly",
           "TotalSalesTaxDateWise"},
          [d](ReportRepository &r, QString period) {
              return finishes(r.fetchTaxSummaryReport(period, d.from, d.today, d.month, d.year, 1));
          });
    range({"RazorpayOrdersByToday", "RazorpayOrdersByWeek", "RazorpayOrdersByMonth", "RazorpayOrdersByYear",
           "RazorpayOrdersByDateWise"},
          [d](ReportRepository &r, QString period) {
              return finishes(r.fetchRazorpayPayoutReport(period, d.from, d.today, d.month, d.year, 1));
          });
    // The last argument is left empty, so no particular user is named; the matching exports
    // likewise send an empty pos_user_name.
    range({"SalesByPosUserByToday", "SalesByPosUserByWeek", "SalesByPosUserByMonth", "SalesByPosUserByYear",
           "SalesByPosUserByDateWise"},
          [d](ReportRepository &r, QString period) {
              return finishes(r.fetchSalesByPosUser(period, d.from, d.today, d.month, d.year, 1, QString()));
          });

    // These reports take a single day along with the month and year, so the start of the week is
    // not passed.
    const auto day = [&add](const std::array<const char *, 5> &names, const PeriodCall &call) {
        byPeriod(add, kDayPeriods, names, call);
    };
    day({"SalesByItemsByToday", "SalesByItemsByDayWise", "SalesByItemsByWeek", "SalesByItemsByMonth",
         "SalesByItemsByYear"},
        [d](ReportRepository &r, QString period) {
            return finishes(r.fetchSalesByItemsReport(period, d.today, d.month, d.year, 1));
        });
    day({"SalesByItemSizeToday", "SalesByItemSizeDateWise", "SalesByItemSizeWeekly", "SalesByItemSizeMonthly",
         "SalesByItemSizeYearly"},
        [d](ReportRepository &r, QString period) {
            return finishes(r.fetchSalesByVariantsReport(period, d.today, d.month, d.year, 1));
        });
    // The day route is spelled "Daywise" here, while the export of the same report uses "DayWise".
    // The two lists cannot share their names.
    day({"SalesByCategoryByToday", "SalesByCategoryByDaywise", "SalesByCategoryByWeek", "SalesByCategoryByMonth",
         "SalesByCategoryByyear"},
        [d](ReportRepository &r, QString period) {
            return finishes(r.fetchSalesByCategoryReport(period, d.today, d.month, d.year, 1));
        });
    day({"TopSellingItemsByToday", "TopSellingItemsByDaywise", "TopSellingItemsByWeek", "TopSellingItemsByMonth",
         "TopSellingItemsByYear"},
        [d](ReportRepository &r, QString period) {
            return finishes(r.fetchSalesByTopSellingReport(period, d.today, d.month, d.year, 1));
        });
    day({"SalesByTradingSessionByToday", "SalesByTradingSessionByDayWise", "SalesByTradingSessionByWeek",
         "SalesByTradingSessionByMonth", "SalesByTradingSessionByYear"},
        [d](ReportRepository &r, QString period) {
            return finishes(r.fetchSalesBySessionReport(period, d.today, d.month, d.year, 1));
        });

    // The size is written out because the compiler cannot deduce it from braced lists. This report
    // takes no dates, only the period and the page.
    byPeriod<4>(
        add, {"Today", "This Week", "Month Wise", "Year Wise"},
        {"ProductWiseComparisionByToday", "ProductWiseComparisionByWeek", "ProductWiseComparisionByMonth",
         "ProductWiseComparisionByYear"},
        [](ReportRepository &r, QString period) { return finishes(r.fetchComparisonByProductReport(period, 1)); });
    // The daily closing asks for its orders and its payments at once: one
    // call over both routes of each period.
    const PeriodCall closing = [d](ReportRepository &r, QString period) {
        // The single day comes first, then the two ends of the range, so the last day of trading
        // is passed twice.
        return finishes(r.fetchDailyClosingReport(period, d.today, d.from, d.today, d.month, d.year, 1));
    };
    // The same `closing` call is registered under the order routes here and the payment routes
    // below, six paths in all. Whichever of a period's two paths is under test, the call asks for
    // both.
    byPeriod<3>(add, {"Today", "Month Wise", "Custom"},
                {"DailyClosingReport", "DailyClosingReportByMonth", "DailyClosingReportByDate"}, closing);
    byPeriod<3>(add, {"Today", "Month Wise", "Custom"},
                {"DailyclosingReportByPayment", "DailyclosingReportByPaymentMonth", "DailyclosingReportByPaymentDate"},
                closing);
    // The customer search is left empty, and the month and year go along even for the daily and
    // weekly forms.
    byPeriod<3>(add, {"Today", "This Week", "Month Wise"},
                {"CustomerOrdersDaily", "CustomerOrdersWeekly", "CustomerOrdersMonthly"},
                [d](ReportRepository &r, QString period) {
                    return finishes(r.fetchSearchCustomerReport(period, d.month, d.year, 1, QString()));
                });

    // For reports without a period: the name is used as it stands and registered once.
    const auto fixed = [&add](const char *name, const RepositoryCall &call) {
        add(kPagedPath + QLatin1String(name), overRepository(call));
    };
    fixed("Get_CRM_Report", [](ReportRepository &r) { return finishes(r.fetchCustomerListReport(1)); });
    fixed("CRM_Report_By_Orders", [](ReportRepository &r) { return finishes(r.fetchCustomerListByRevenueReport(1)); });
    fixed("GetReservationList_withAllstatus",
          [](ReportRepository &r) { return finishes(r.fetchReservationReport(1)); });
    // The day before the last: its cash sessions are closed.
    fixed("PosEndDayReport",
          [d](ReportRepository &r) { return finishes(r.fetchPosEndDay(1, QString(), d.today.addDays(-1))); });
}

// An export's path with the stored shop id put in for "{shop}", read when
// the call is made as the report screens read it.
QString withShop(QString path)
{
    // With shop 1001 stored, "shop_id={shop}" becomes "shop_id=1001". With none stored it becomes
    // "shop_id=", and a path without the placeholder is unchanged. The path is a copy, so the
    // registered text keeps its placeholder for the next call.
    return path.replace(QStringLiteral("{shop}"), AppPref::getShopId().value_or(QString()));
}

// The exports of one report, each read with the report's own rows: the
// route name and its query.
template<typename Row>
void exports(const Add &add, std::initializer_list<std::pair<const char *, QString>> forms)
{
    for (const auto &[name, query] : forms) {
        // The repository is given the route name and query with a leading slash but without the
        // export prefix, for example "/TotalSalesByWeek?shop_id={shop}".
        const QString path = QLatin1Char('/') + QLatin1String(name) + QLatin1Char('?') + query;
        // The path is registered without its query, so two forms of one route would share the same
        // key. The path text is captured by value because the list of forms is gone by the time
        // the call runs.
        add(kExportPath + QLatin1String(name), [path](ApiClient &client) -> QCoro::Task<bool> {
            ReportRepository repository(client);
            // Row is named explicitly and its fromJson is passed along, so a garbled reply is read
            // by the same row type as the report's own.
            auto fetching = repository.fetchReportWithoutPagination<Row>(withShop(path), &Row::fromJson);
            auto reading = finishes(std::move(fetching));
            const bool ok = co_await std::move(reading);
            co_return ok;
        });
    }
}

// Builds the query pieces once and joins them per route. Pieces that begin with an ampersand must
// follow another parameter, which is why the shop id leads in nearly all the queries.
void addExportDrivers(const Add &add, const Days &d)
{
    const QString shop = QStringLiteral("shop_id={shop}");
    const QString day = d.today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString serverTime = QStringLiteral("&server_time=") + day;
    // For a last day of 15 March 2024 this gives "&start_date=2024-03-09&end_date=2024-03-15".
    const QString range =
        QStringLiteral("&start_date=%1&end_date=%2").arg(d.from.toString(QStringLiteral("yyyy-MM-dd")), day);
    const QString month = QStringLiteral("&month=%1&year=%2").arg(d.month).arg(d.year);
    // Width 2 with a zero as fill turns March into "03", where the plain form above gives "3".
    // Some exports are asked with one form and some with the other, so they are not
    // interchangeable here.
    const QString paddedMonth = QStringLiteral("&month=%1&year=%2").arg(d.month, 2, 10, QLatin1Char('0')).arg(d.year);
    // The same values as the plain month form, but under the key "months".
    const QString months = QStringLiteral("&months=%1&year=%2").arg(d.month).arg(d.year);
    // The same week as `range`, under the keys "from" and "to".
    const QString fromTo = QStringLiteral("&from=%1&to=%2").arg(d.from.toString(QStringLiteral("yyyy-MM-dd")), day);
    const QString posUser = QStringLiteral("&pos_user_name=");
    const QString search = QStringLiteral("&search=");

    // The four forms cover today, the week, a date range and a month; unlike the paged report, no
    // year form is registered.
    exports<TotalSalesModel>(add, {{"TotalSalesByToday", shop},
                                   {"TotalSalesByWeek", shop},
                                   {"TotalSalesByDateWise", shop + range},
                                   {"TotalSalesByMonth", shop + month}});
    // The day-wise exports do not agree on the key for their date: find_date here, date for the
    // variants, ssearch_date for the categories and finds_date for the top sellers. The spellings
    // are part of the queries and must not be evened out.
    exports<SalesByItemModel>(add, {{"SalesByItemsByToday", shop},
                                    {"SalesByItemsByWeek", shop},
                                    {"SalesByItemsByDayWise", shop + QStringLiteral("&find_date=") + day},
                                    {"SalesByItemsByMonth", shop + paddedMonth}});
    exports<SalesByVariantModel>(add, {{"SalesByItemSizeToday", shop},
                                       {"SalesByItemSizeWeekly", shop},
                                       {"SalesByItemSizeDateWise", shop + QStringLiteral("&date=") + day},
                                       {"SalesByItemSizeMonthly", shop + paddedMonth}});
    exports<SalesByCategoryModel>(add, {{"SalesByCategoryByToday", shop},
                                        {"SalesByCategoryByWeek", shop},
                                        {"SalesByCategoryByDayWise", shop + QStringLiteral("&ssearch_date=") + day},
                                        {"SalesByCategoryByMonth", shop + month}});
    exports<SalesByTopSellingModel>(add, {{"TopSellingItemsByToday", shop},
                                          {"TopSellingItemsByWeek", shop},
                                          {"TopSellingItemsByDayWise", shop + QStringLiteral("&finds_date=") + day},
                                          {"TopSellingItemsByMonth", shop + month}});
    // Today's form also sends the server time, which holds a date without a time of day, and the
    // month form uses "months".
    exports<SalesBySessionModel>(add, {{"SalesByTradingSessionByToday", shop + serverTime},
                                       {"SalesByTradingSessionByWeek", shop},
                                       {"SalesByTradingSessionByDayWise", shop + QStringLiteral("&find_date=") + day},
                                       {"SalesByTradingSessionByMonth", shop + months}});
    // All four forms carry the empty user name, the weekly one included.
    exports<SalesByPosUserModel>(add, {{"SalesByPosUserByToday", shop + posUser},
                                       {"SalesByPosUserByWeek", shop + posUser},
                                       {"SalesByPosUserByDateWise", shop + posUser + range},
                                       {"SalesByPosUserByMonth", shop + posUser + month}});
    exports<SalesByIngredientsModel>(add, {{"TotalSalesOfIngredientsByToday", shop + serverTime},
                                           {"TotalSalesOfIngredientsByWeek", shop},
                                           {"TotalSalesOfIngredientsByDateWise", shop + range},
                                           {"TotalSalesOfIngredientsByMonth", shop + months}});
    exports<DiscountOrderModel>(add, {{"DiscountOrdersByToday", shop + serverTime},
                                      {"DiscountOrdersByWeek", shop},
                                      {"DiscountOrdersByDateWise", shop + range},
                                      {"DiscountOrdersByMonth", shop + months}});
    exports<VoidOrderModel>(add, {{"VoidOrdersByToday", shop + serverTime},
                                  {"VoidOrdersByWeek", shop},
                                  {"VoidOrdersByDateWise", shop + range},
                                  {"VoidOrdersByMonth", shop + months}});
    exports<RefundDetailsModel>(add, {{"RefundHistoryOfToday", shop + serverTime},
                                      {"RefundHistoryOfWeek", shop},
                                      {"RefundHistoryByDateWise", shop + range},
                                      {"RefundHistoryByMonth", shop + months}});
    // Today's form sends the day as "dates" and the weekly form sends the same day as "date". The
    // date range uses from and to.
    exports<ExpenseTransReportModel>(add, {{"GetAllExpenseTransToday", shop + QStringLiteral("&dates=") + day},
                                           {"GetAllExpenseTransWeekly", shop + QStringLiteral("&date=") + day},
                                           {"GetAllExpenseTransDateWise", shop + fromTo},
                                           {"GetAllExpenseTransmonthly", shop + month}});
    exports<TaxSummaryModel>(add, {{"TotalSalesTaxToday", shop},
                                   {"TotalSalesTaxWeekly", shop},
                                   {"TotalSalesTaxDateWise", shop + fromTo},
                                   {"TotalSalesTaxmonthly", shop + month}});
    exports<RazorpayPayoutModel>(add, {{"RazorpayOrdersByToday", shop},
                                       {"RazorpayOrdersByWeek", shop},
                                       {"RazorpayOrdersByDateWise", shop + range},
                                       {"RazorpayOrdersByMonth", shop + month}});
    // No dates are sent for any period, which matches the paged call.
    exports<ComparisionProductModel>(add, {{"ProductWiseComparisionByToday", shop},
                                           {"ProductWiseComparisionByWeek", shop},
                                           {"ProductWiseComparisionByMonth", shop}});
    // These names put the period before "Orders", as in GetCustomerDailyOrders, whereas the paged
    // routes end with it, as in CustomerOrdersDaily. The monthly form alone adds a month,
    // zero-padded.
    exports<CustomerOrderModel>(add, {{"GetCustomerDailyOrders", shop + search},
                                      {"GetCustomerWeeklyOrders", shop + search},
                                      {"GetCustomerMonthlyOrders", shop + search + paddedMonth}});
    // The shop id stands in the middle of this query, which works because withShop replaces the
    // placeholder wherever it is. The day is the one before the last, the same as in the paged
    // call.
    exports<EndDayReportModel>(add,
                               {{"PosEndDayReport", QStringLiteral("posUser=&shop_id={shop}&open_date=")
                                                        + d.today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))}});
    exports<TableReservationModel>(add, {{"GetTableReservationRequest", shop}});
}

// Gives 0 when no shop id is stored or when the stored text is not a number. The fiscal calls use
// it inside their lambdas, so the id is read when the call runs, not when it is registered.
qint64 storedShopId()
{
    return AppPref::getShopId().value_or(QString()).toLongLong();
}

// Registers the calls that do not follow the period tables. Each gives its whole path, since they
// are spread over several prefixes.
void addOtherDrivers(const Add &add, const Days &d)
{
    const auto call = [&add](const QString &path, const RepositoryCall &run) { add(path, overRepository(run)); };
    call(kLegacyPath + QStringLiteral("WeightedAverageTransactionByToday"), [d](ReportRepository &r) {
        return finishes(r.fetchWeightedAverageTransactionReport(QStringLiteral("Today"), d.month, d.year));
    });
    call(kLegacyPath + QStringLiteral("WeightedAverageTransactionByMonth"), [d](ReportRepository &r) {
        return finishes(r.fetchWeightedAverageTransactionReport(QStringLiteral("Month Wise"), d.month, d.year));
    });
    // The unit serves twice: "Week" makes the path /api/TablorixRMS/WeekWiseComparision and is
    // also the argument of the fetch. Capturing the bare pointer is sound because it points to a
    // string literal, which lasts for the whole program.
    for (const char *unit : {"Week", "Month", "Year"})
        call(kLegacyPath + QLatin1String(unit) + QStringLiteral("WiseComparision"),
             [unit](ReportRepository &r) { return finishes(r.fetchComparisonReport(QString::fromLatin1(unit))); });
    call(kLegacyPath + QStringLiteral("GetPosUserName"),
         [](ReportRepository &r) { return finishes(r.fetchPosUsers()); });
    // An order's items are asked for from a row of the sales report.
    call(kLegacyPath + QStringLiteral("GetOrderItemDetails"), [d](ReportRepository &r) -> QCoro::Task<bool> {
        // Today's sales are asked for without a date range, and the first row supplies the order
        // id for the request under test.
        auto listing = r.fetchTotalSalesReport(QStringLiteral("Today"), std::nullopt, std::nullopt, d.month, d.year, 1);
        const PaginatedResponseModel<TotalSalesModel> sales = co_await std::move(listing);
        // Without a row there is no order to ask about, so the call fails before it reaches the
        // item route.
        if (sales.items.isEmpty())
            co_return false;
        auto asking = finishes(r.fetchOrderItemDetail(sales.items.first().orderId));
        const bool ok = co_await std::move(asking);
        co_return ok;
    });

    call(QStringLiteral("/api/FiscalReport/GetDailyReport"), [d](ReportRepository &r) {
        // The two dates are the day two days before the last day of trading and that last day
        // itself.
        return finishes(r.fetchFiscalDailyReport(d.today.addDays(-2), storedShopId(), d.today));
    });
    call(QStringLiteral("/api/FiscalReport/GetMonthlyReport"),
         [d](ReportRepository &r) { return finishes(r.fetchFiscalMonthlyReport(d.month, storedShopId(), d.year)); });

    // A refund is asked for from a captured payment of the payouts report.
    call(QStringLiteral("/rzp/RefundOrderPaymentHandler.php"), [d](ReportRepository &r) -> QCoro::Task<bool> {
        // Looks back 30 days rather than the week used elsewhere, which gives more room to find a
        // captured payment.
        auto listing =
            r.fetchRazorpayPayoutReport(QStringLiteral("Custom"), d.today.addDays(-30), d.today, d.month, d.year, 1);
        const PaginatedResponseModel<RazorpayPayoutModel> payouts = co_await std::move(listing);
        QString webOrderId;
        // Keeps the first captured payout that has a web order id. The loop runs on to the end,
        // but the isEmpty test stops later payouts from replacing the one found; a captured payout
        // with an empty id is passed over.
        for (const RazorpayPayoutModel &payout : payouts.items)
            if (payout.status == QLatin1String("captured") && webOrderId.isEmpty())
                webOrderId = payout.webOrderId;
        // No captured payment means nothing to refund, so the call fails without sending the
        // refund request.
        if (webOrderId.isEmpty())
            co_return false;
        auto refunding = r.refundRazorpayOrder(webOrderId);
        const std::pair<bool, QString> refunded = co_await std::move(refunding);
        // The verdict is the bool that the refund itself answers with, not merely the absence of
        // an exception as in most calls here; the text beside it is dropped.
        co_return refunded.first;
    });
    call(QStringLiteral("/rzp/sync_cron.php"), [](ReportRepository &r) { return finishes(r.syncOrders()); });
}

}   // namespace

// Registers everything and sends nothing itself: the requests are made when the test runs the
// calls. The days are worked out once from the seed and the app's clock, so the paged reports,
// exports and other calls all ask about the same dates.
void addReportDrivers(const nlohmann::ordered_json &seed, const std::function<void(const QString &, ReportCall)> &add)
{
    const Days days(reportseed::historyDay(seed, appclock::today()));
    addPagedDrivers(add, days);
    addExportDrivers(add, days);
    addOtherDrivers(add, days);
}

}   // namespace garbledreports
