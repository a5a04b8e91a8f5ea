// The server-side name and keys of each paged report per period.
#include "admin_module/reports_module/repository/report_repository.h"
#include "admin_module/reports_module/repository/report_wire.h"

namespace reports {

namespace {

using EndpointKeys = QList<QPair<QString, QString>>;

ReportEndpoint endpointOf(const char *name, EndpointKeys keys = {})
{
    return {QString::fromLatin1(name), std::move(keys)};
}

QPair<QString, QString> endpointKey(const char *name, const QString &value)
{
    return {QString::fromLatin1(name), value};
}

bool periodIs(const QString &period, const char *text)
{
    return period == QLatin1String(text);
}

bool periodIsMonth(const QString &period)
{
    return periodIs(period, "Month Wise") || periodIs(period, "This Month");
}

QString number(int value)
{
    return QString::number(value);
}

// The range as start_date and end_date (or, for the expense and tax
// summaries, from and to), in the default date form.
EndpointKeys rangeKeys(const std::optional<QDate> &startDate, const std::optional<QDate> &endDate,
                       const char *startKey = "start_date", const char *endKey = "end_date")
{
    return {endpointKey(startKey, reportwire::dateValue(startDate)),
            endpointKey(endKey, reportwire::dateValue(endDate))};
}

EndpointKeys monthKeys(int month, int year, const char *monthKey = "month")
{
    return {endpointKey(monthKey, number(month)), endpointKey("year", number(year))};
}

// The five forms of a report over a date range. The month and year forms
// take only "Month Wise" and "Year Wise" unless `thisMonthAndYear`; the
// discount, void and refund lists name the month "months" and the year
// "years".
struct RangeNames {
    const char *today;
    const char *week;
    const char *month;
    const char *year;
    const char *custom;
    const char *startKey = "start_date";
    const char *endKey = "end_date";
    const char *monthKey = "month";
    const char *yearKey = "year";
    // Sent by the week when set ("cash" or empty).
    const char *weekPaymentMethod = nullptr;
    bool thisMonthAndYear = false;
    // The range as "yyyy-MM-dd".
    bool rangeInDays = false;
};

ReportEndpoint rangeEndpoint(const RangeNames &names, const QString &period, const std::optional<QDate> &startDate,
                             const std::optional<QDate> &endDate, int month, int year)
{
    if (periodIs(period, "This Week"))
        return endpointOf(names.week,
                          names.weekPaymentMethod
                              ? EndpointKeys{endpointKey("paymentMethod", QString::fromLatin1(names.weekPaymentMethod))}
                              : EndpointKeys{});
    if (periodIs(period, "Month Wise") || (names.thisMonthAndYear && periodIs(period, "This Month")))
        return endpointOf(names.month, monthKeys(month, year, names.monthKey));
    if (periodIs(period, "Year Wise") || (names.thisMonthAndYear && periodIs(period, "This Year")))
        return endpointOf(names.year, {endpointKey(names.yearKey, number(year))});
    if (periodIs(period, "Custom") && names.rangeInDays)
        return endpointOf(names.custom, {endpointKey(names.startKey, reportwire::dayValue(startDate)),
                                         endpointKey(names.endKey, reportwire::dayValue(endDate))});
    if (periodIs(period, "Custom"))
        return endpointOf(names.custom, rangeKeys(startDate, endDate, names.startKey, names.endKey));
    return endpointOf(names.today);
}

// The discount, void and refund lists.
RangeNames orderListNames(RangeNames names, bool weekPaymentMethod)
{
    names.monthKey = "months";
    names.yearKey = "years";
    names.weekPaymentMethod = weekPaymentMethod ? "" : nullptr;
    return names;
}

// The five forms of a report over one day, week, month or year; "Custom"
// and any other unlisted period ask for today.
struct DayNames {
    const char *today;
    const char *day;
    const char *week;
    const char *month;
    const char *year;
    const char *dayKey;
};

ReportEndpoint dayEndpoint(const DayNames &names, const QString &period, const QString &dayValue, int month, int year)
{
    if (periodIs(period, "Day Wise"))
        return endpointOf(names.day, {endpointKey(names.dayKey, dayValue)});
    if (periodIs(period, "This Week"))
        return endpointOf(names.week);
    if (periodIs(period, "Month Wise"))
        return endpointOf(names.month, monthKeys(month, year));
    if (periodIs(period, "Year Wise"))
        return endpointOf(names.year, {endpointKey("year", number(year))});
    return endpointOf(names.today);
}

struct ClosingNames {
    const char *day;
    const char *month;
    const char *custom;
};

ReportEndpoint closingEndpoint(const ClosingNames &names, const QString &period, const std::optional<QDate> &date,
                               const std::optional<QDate> &startDate, const std::optional<QDate> &endDate, int month,
                               int year)
{
    if (periodIs(period, "Month Wise"))
        return endpointOf(names.month, monthKeys(month, year));
    if (periodIs(period, "Custom"))
        return endpointOf(names.custom, rangeKeys(startDate, endDate));
    return endpointOf(names.day, {endpointKey("find_date", reportwire::dateValue(date))});
}

}   // namespace

ReportEndpoint ReportRepository::_totalSalesEndpoint(const QString &period, const std::optional<QDate> &startDate,
                                                     const std::optional<QDate> &endDate, int month, int year)
{
    RangeNames names{"TotalSalesByToday", "TotalSalesByWeek", "TotalSalesByMonth", "TotalSalesByYear",
                     "TotalSalesByDateWise"};
    names.weekPaymentMethod = "cash";
    names.thisMonthAndYear = true;
    return rangeEndpoint(names, period, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_discountOrdersEndpoint(const QString &period, const std::optional<QDate> &startDate,
                                                         const std::optional<QDate> &endDate, int month, int year)
{
    return rangeEndpoint(orderListNames({"DiscountOrdersByToday", "DiscountOrdersByWeek", "DiscountOrdersByMonth",
                                         "DiscountOrdersByYear", "DiscountOrdersByDateWise"},
                                        true),
                         period, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_voidOrdersEndpoint(const QString &period, const std::optional<QDate> &startDate,
                                                     const std::optional<QDate> &endDate, int month, int year)
{
    return rangeEndpoint(orderListNames({"VoidOrdersByToday", "VoidOrdersByWeek", "VoidOrdersByMonth",
                                         "VoidOrdersByYear", "VoidOrdersByDateWise"},
                                        true),
                         period, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_refundDetailsEndpoint(const QString &period, const std::optional<QDate> &startDate,
                                                        const std::optional<QDate> &endDate, int month, int year)
{
    return rangeEndpoint(orderListNames({"RefundHistoryOfToday", "RefundHistoryOfWeek", "RefundHistoryByMonth",
                                         "RefundHistoryByYear", "RefundHistoryByDateWise"},
                                        false),
                         period, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_salesByIngredientsEndpoint(const QString &period,
                                                             const std::optional<QDate> &startDate,
                                                             const std::optional<QDate> &endDate, int month, int year)
{
    return rangeEndpoint({"TotalSalesOfIngredientsByToday", "TotalSalesOfIngredientsByWeek",
                          "TotalSalesOfIngredientsByMonth", "TotalSalesOfIngredientsByYear",
                          "TotalSalesOfIngredientsByDateWise"},
                         period, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_expenseTransEndpoint(const QString &period, const std::optional<QDate> &startDate,
                                                       const std::optional<QDate> &endDate, int month, int year)
{
    return rangeEndpoint({"GetAllExpenseTransToday", "GetAllExpenseTransWeekly", "GetAllExpenseTransmonthly",
                          "GetAllExpenseTransyearly", "GetAllExpenseTransDateWise", "from", "to"},
                         period, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_taxSummaryEndpoint(const QString &period, const std::optional<QDate> &startDate,
                                                     const std::optional<QDate> &endDate, int month, int year)
{
    return rangeEndpoint({"TotalSalesTaxToday", "TotalSalesTaxWeekly", "TotalSalesTaxmonthly", "TotalSalesTaxYearly",
                          "TotalSalesTaxDateWise", "from", "to"},
                         period, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_razorpayPayoutEndpoint(const QString &period, const std::optional<QDate> &startDate,
                                                         const std::optional<QDate> &endDate, int month, int year)
{
    RangeNames names{"RazorpayOrdersByToday", "RazorpayOrdersByWeek", "RazorpayOrdersByMonth", "RazorpayOrdersByYear",
                     "RazorpayOrdersByDateWise"};
    names.thisMonthAndYear = true;
    names.rangeInDays = true;
    return rangeEndpoint(names, period, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_salesByPosUserEndpoint(const QString &period, const std::optional<QDate> &startDate,
                                                         const std::optional<QDate> &endDate, int month, int year,
                                                         const QString &posUserName)
{
    ReportEndpoint endpoint = rangeEndpoint({"SalesByPosUserByToday", "SalesByPosUserByWeek", "SalesByPosUserByMonth",
                                             "SalesByPosUserByYear", "SalesByPosUserByDateWise"},
                                            period, startDate, endDate, month, year);
    endpoint.keys.append(endpointKey("pos_user_name", posUserName));
    return endpoint;
}

ReportEndpoint ReportRepository::_salesByItemsEndpoint(const QString &period, const std::optional<QDate> &date,
                                                       int month, int year)
{
    return dayEndpoint({"SalesByItemsByToday", "SalesByItemsByDayWise", "SalesByItemsByWeek", "SalesByItemsByMonth",
                        "SalesByItemsByYear", "find_date"},
                       period, reportwire::dateValue(date), month, year);
}

ReportEndpoint ReportRepository::_salesByVariantsEndpoint(const QString &period, const std::optional<QDate> &date,
                                                          int month, int year)
{
    return dayEndpoint({"SalesByItemSizeToday", "SalesByItemSizeDateWise", "SalesByItemSizeWeekly",
                        "SalesByItemSizeMonthly", "SalesByItemSizeYearly", "date"},
                       period, reportwire::dayValue(date), month, year);
}

ReportEndpoint ReportRepository::_salesByCategoryEndpoint(const QString &period, const std::optional<QDate> &date,
                                                          int month, int year)
{
    return dayEndpoint({"SalesByCategoryByToday", "SalesByCategoryByDaywise", "SalesByCategoryByWeek",
                        "SalesByCategoryByMonth", "SalesByCategoryByyear", "search_date"},
                       period, reportwire::dateValue(date), month, year);
}

ReportEndpoint ReportRepository::_topSellingEndpoint(const QString &period, const std::optional<QDate> &date, int month,
                                                     int year)
{
    return dayEndpoint({"TopSellingItemsByToday", "TopSellingItemsByDaywise", "TopSellingItemsByWeek",
                        "TopSellingItemsByMonth", "TopSellingItemsByYear", "finds_date"},
                       period, reportwire::dateValue(date), month, year);
}

ReportEndpoint ReportRepository::_salesBySessionEndpoint(const QString &period, const std::optional<QDate> &date,
                                                         int month, int year)
{
    return dayEndpoint({"SalesByTradingSessionByToday", "SalesByTradingSessionByDayWise", "SalesByTradingSessionByWeek",
                        "SalesByTradingSessionByMonth", "SalesByTradingSessionByYear", "find_date"},
                       period, reportwire::dateValue(date), month, year);
}

ReportEndpoint ReportRepository::_comparisonByProductEndpoint(const QString &period)
{
    if (periodIs(period, "This Week"))
        return endpointOf("ProductWiseComparisionByWeek");
    if (periodIs(period, "Month Wise"))
        return endpointOf("ProductWiseComparisionByMonth");
    if (periodIs(period, "Year Wise"))
        return endpointOf("ProductWiseComparisionByYear");
    return endpointOf("ProductWiseComparisionByToday");
}

ReportEndpoint ReportRepository::_dailyClosingOrdersEndpoint(const QString &period, const std::optional<QDate> &date,
                                                             const std::optional<QDate> &startDate,
                                                             const std::optional<QDate> &endDate, int month, int year)
{
    return closingEndpoint({"DailyClosingReport", "DailyClosingReportByMonth", "DailyClosingReportByDate"}, period,
                           date, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_dailyClosingPaymentsEndpoint(const QString &period, const std::optional<QDate> &date,
                                                               const std::optional<QDate> &startDate,
                                                               const std::optional<QDate> &endDate, int month, int year)
{
    return closingEndpoint(
        {"DailyclosingReportByPayment", "DailyclosingReportByPaymentMonth", "DailyclosingReportByPaymentDate"}, period,
        date, startDate, endDate, month, year);
}

ReportEndpoint ReportRepository::_searchCustomerReportEndpoint(const QString &period, int month, int year,
                                                               const QString &search)
{
    if (periodIs(period, "This Week"))
        return endpointOf("CustomerOrdersWeekly", {endpointKey("search", search)});
    if (periodIsMonth(period)) {
        EndpointKeys keys{endpointKey("search", search)};
        keys.append(monthKeys(month, year));
        return endpointOf("CustomerOrdersMonthly", std::move(keys));
    }
    return endpointOf("CustomerOrdersDaily", {endpointKey("search", search)});
}

}   // namespace reports
