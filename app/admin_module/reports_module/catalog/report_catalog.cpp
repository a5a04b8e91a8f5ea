/*
 * Static tables of server queries with the lookups that pick one. A filter's period text goes
 * through periodSpan to a span, and pagedForm or unpagedForm finds the report's row in kEntries,
 * then the form of that span in the row's paged or unpaged list. A span without a form falls back
 * to the first form of the list, so the order inside a list matters. The chosen Form then tells
 * through sentKeys and key which keys the request carries. Nothing here changes at run time, and
 * the results are references, pointers or views into these tables.
 */
#include "admin_module/reports_module/catalog/report_catalog.h"

#include <cassert>

namespace reports::catalog {

namespace {

constexpr Key kShop{Role::Shop, "shop_id"};
// Shares Role::Subject with kSearch, and Form::key returns the first match, so a form should carry
// only one of the two.
constexpr Key kPosUser{Role::Subject, "pos_user_name"};
constexpr Key kSearch{Role::Subject, "search"};

// Has no default name, unlike the range, month and year builders, because the reports name their
// day differently: "find_date", "date", "search_date" and others.
constexpr Key day(const char *name)
{
    return {Role::Day, name};
}

constexpr Key start(const char *name = "start_date")
{
    return {Role::Start, name};
}

constexpr Key end(const char *name = "end_date")
{
    return {Role::End, name};
}

// The name belongs to the single form, not to the report: some lists pass "months" here while the
// year beside it stays "year".
constexpr Key month(const char *name = "month")
{
    return {Role::Month, name};
}

constexpr Key year(const char *name = "year")
{
    return {Role::Year, name};
}

// The only builder that fills the third member of Key. Whether the key is sent depends on its name
// alone, because sentKeys never looks at the value.
constexpr Key fixed(const char *name, const char *value)
{
    return {Role::Fixed, name, value};
}

// ---- a page at a time ----

constexpr Form kSalesPaged[] = {
    {Span::Today, "TotalSalesByToday", {kShop}},
    {Span::Week, "TotalSalesByWeek", {kShop, fixed("paymentMethod", "cash")}},
    {Span::Month, "TotalSalesByMonth", {kShop, month(), year()}},
    {Span::Year, "TotalSalesByYear", {kShop, year()}},
    {Span::Range, "TotalSalesByDateWise", {kShop, start(), end()}},
};

// The year is "year" in the Month form but "years" in the Year form, so a caller should take the
// name from the form's key rather than assume one for the report.
constexpr Form kDiscountsPaged[] = {
    {Span::Today, "DiscountOrdersByToday", {kShop}},
    {Span::Week, "DiscountOrdersByWeek", {kShop, fixed("paymentMethod", "")}},
    {Span::Month, "DiscountOrdersByMonth", {kShop, month("months"), year()}},
    {Span::Year, "DiscountOrdersByYear", {kShop, year("years")}},
    {Span::Range, "DiscountOrdersByDateWise", {kShop, start(), end()}},
};

constexpr Form kVoidsPaged[] = {
    {Span::Today, "VoidOrdersByToday", {kShop}},
    {Span::Week, "VoidOrdersByWeek", {kShop, fixed("paymentMethod", "")}},
    {Span::Month, "VoidOrdersByMonth", {kShop, month("months"), year()}},
    {Span::Year, "VoidOrdersByYear", {kShop, year("years")}},
    {Span::Range, "VoidOrdersByDateWise", {kShop, start(), end()}},
};

constexpr Form kRefundsPaged[] = {
    {Span::Today, "RefundHistoryOfToday", {kShop}},
    {Span::Week, "RefundHistoryOfWeek", {kShop}},
    {Span::Month, "RefundHistoryByMonth", {kShop, month("months"), year()}},
    {Span::Year, "RefundHistoryByYear", {kShop, year("years")}},
    {Span::Range, "RefundHistoryByDateWise", {kShop, start(), end()}},
};

// The user comes after the dates here but before them in kPosUserUnpaged; keys are sent in the
// order written.
constexpr Form kPosUserPaged[] = {
    {Span::Today, "SalesByPosUserByToday", {kShop, kPosUser}},
    {Span::Week, "SalesByPosUserByWeek", {kShop, kPosUser}},
    {Span::Month, "SalesByPosUserByMonth", {kShop, month(), year(), kPosUser}},
    {Span::Year, "SalesByPosUserByYear", {kShop, year(), kPosUser}},
    {Span::Range, "SalesByPosUserByDateWise", {kShop, start(), end(), kPosUser}},
};

// Offers a single day instead of a range. "Custom" becomes Span::Range, finds no form here and so
// gets the Today query.
constexpr Form kItemsPaged[] = {
    {Span::Today, "SalesByItemsByToday", {kShop}},
    {Span::Day, "SalesByItemsByDayWise", {kShop, day("find_date")}},
    {Span::Week, "SalesByItemsByWeek", {kShop}},
    {Span::Month, "SalesByItemsByMonth", {kShop, month(), year()}},
    {Span::Year, "SalesByItemsByYear", {kShop, year()}},
};

// The trailing true on the Day form sets inDays, so its date goes out without a time of day.
constexpr Form kSizesPaged[] = {
    {Span::Today, "SalesByItemSizeToday", {kShop}},
    {Span::Day, "SalesByItemSizeDateWise", {kShop, day("date")}, true},
    {Span::Week, "SalesByItemSizeWeekly", {kShop}},
    {Span::Month, "SalesByItemSizeMonthly", {kShop, month(), year()}},
    {Span::Year, "SalesByItemSizeYearly", {kShop, year()}},
};

constexpr Form kCategoriesPaged[] = {
    {Span::Today, "SalesByCategoryByToday", {kShop}},
    {Span::Day, "SalesByCategoryByDaywise", {kShop, day("search_date")}},
    {Span::Week, "SalesByCategoryByWeek", {kShop}},
    {Span::Month, "SalesByCategoryByMonth", {kShop, month(), year()}},
    {Span::Year, "SalesByCategoryByyear", {kShop, year()}},
};

constexpr Form kTopSellingPaged[] = {
    {Span::Today, "TopSellingItemsByToday", {kShop}},
    {Span::Day, "TopSellingItemsByDaywise", {kShop, day("finds_date")}},
    {Span::Week, "TopSellingItemsByWeek", {kShop}},
    {Span::Month, "TopSellingItemsByMonth", {kShop, month(), year()}},
    {Span::Year, "TopSellingItemsByYear", {kShop, year()}},
};

constexpr Form kSessionsPaged[] = {
    {Span::Today, "SalesByTradingSessionByToday", {kShop}},
    {Span::Day, "SalesByTradingSessionByDayWise", {kShop, day("find_date")}},
    {Span::Week, "SalesByTradingSessionByWeek", {kShop}},
    {Span::Month, "SalesByTradingSessionByMonth", {kShop, month(), year()}},
    {Span::Year, "SalesByTradingSessionByYear", {kShop, year()}},
};

// The reverse of the item lists: a range but no single day, so "Day Wise" falls back to the Today
// query.
constexpr Form kIngredientsPaged[] = {
    {Span::Today, "TotalSalesOfIngredientsByToday", {kShop}},
    {Span::Week, "TotalSalesOfIngredientsByWeek", {kShop}},
    {Span::Month, "TotalSalesOfIngredientsByMonth", {kShop, month(), year()}},
    {Span::Year, "TotalSalesOfIngredientsByYear", {kShop, year()}},
    {Span::Range, "TotalSalesOfIngredientsByDateWise", {kShop, start(), end()}},
};

// The range keys are "from" and "to" here and in the tax lists, in place of the builders'
// defaults.
constexpr Form kExpensesPaged[] = {
    {Span::Today, "GetAllExpenseTransToday", {kShop}},
    {Span::Week, "GetAllExpenseTransWeekly", {kShop}},
    {Span::Month, "GetAllExpenseTransmonthly", {kShop, month(), year()}},
    {Span::Year, "GetAllExpenseTransyearly", {kShop, year()}},
    {Span::Range, "GetAllExpenseTransDateWise", {kShop, start("from"), end("to")}},
};

constexpr Form kTaxesPaged[] = {
    {Span::Today, "TotalSalesTaxToday", {kShop}},
    {Span::Week, "TotalSalesTaxWeekly", {kShop}},
    {Span::Month, "TotalSalesTaxmonthly", {kShop, month(), year()}},
    {Span::Year, "TotalSalesTaxYearly", {kShop, year()}},
    {Span::Range, "TotalSalesTaxDateWise", {kShop, start("from"), end("to")}},
};

// Only the Range form sets inDays, as it is the only one here that carries dates.
constexpr Form kPayoutsPaged[] = {
    {Span::Today, "RazorpayOrdersByToday", {kShop}},
    {Span::Week, "RazorpayOrdersByWeek", {kShop}},
    {Span::Month, "RazorpayOrdersByMonth", {kShop, month(), year()}},
    {Span::Year, "RazorpayOrdersByYear", {kShop, year()}},
    {Span::Range, "RazorpayOrdersByDateWise", {kShop, start(), end()}, true},
};

// Month and Year send the shop alone, so key(Role::Month) and key(Role::Year) return null for
// these forms and a caller must allow for that.
constexpr Form kProductComparisonPaged[] = {
    {Span::Today, "ProductWiseComparisionByToday", {kShop}},
    {Span::Week, "ProductWiseComparisionByWeek", {kShop}},
    {Span::Month, "ProductWiseComparisionByMonth", {kShop}},
    {Span::Year, "ProductWiseComparisionByYear", {kShop}},
};

// The daily closing's two halves; a period without a form asks for the day.
constexpr Form kClosingOrdersPaged[] = {
    {Span::Day, "DailyClosingReport", {kShop, day("find_date")}},
    {Span::Month, "DailyClosingReportByMonth", {kShop, month(), year()}},
    {Span::Range, "DailyClosingReportByDate", {kShop, start(), end()}},
};

// Day stands first, so "Today", "This Week" and "Year Wise" all end in the Day form, which needs a
// value for "find_date". The spans match those of kClosingOrdersPaged, so both halves cover the
// same period.
constexpr Form kClosingPaymentsPaged[] = {
    {Span::Day, "DailyclosingReportByPayment", {kShop, day("find_date")}},
    {Span::Month, "DailyclosingReportByPaymentMonth", {kShop, month(), year()}},
    {Span::Range, "DailyclosingReportByPaymentDate", {kShop, start(), end()}},
};

// There is no Year form: "This Year" is read as Span::Year for this report, yet still ends in the
// Today query.
constexpr Form kCustomerOrdersPaged[] = {
    {Span::Today, "CustomerOrdersDaily", {kShop, kSearch}},
    {Span::Week, "CustomerOrdersWeekly", {kShop, kSearch}},
    {Span::Month, "CustomerOrdersMonthly", {kShop, kSearch, month(), year()}},
};

// periodSpan never returns Span::All. Single-form lists like this one are reached through the
// fallback to the first form, whatever period is asked.
constexpr Form kCustomersPaged[] = {{Span::All, "Get_CRM_Report", {kShop}}};
constexpr Form kCustomersByRevenuePaged[] = {{Span::All, "CRM_Report_By_Orders", {kShop}}};
constexpr Form kReservationsPaged[] = {{Span::All, "GetReservationList_withAllstatus", {kShop}}};
// The user key is written out because its name is "posUser" here, not the "pos_user_name" of
// kPosUser. The form covers Span::All but still needs a day.
constexpr Form kEndDayPaged[] = {{Span::All, "PosEndDayReport", {kShop, {Role::Subject, "posUser"}, day("open_date")}}};

// ---- the whole period, for the exports ----

constexpr Form kSalesUnpaged[] = {
    {Span::Today, "TotalSalesByToday", {kShop}},
    {Span::Week, "TotalSalesByWeek", {kShop}},
    {Span::Range, "TotalSalesByDateWise", {kShop, start(), end()}},
    {Span::Month, "TotalSalesByMonth", {kShop, month(), year()}},
};

// In the Month form the two trailing flags are inDays, left false, and twoDigitMonth, set true, so
// March is sent as "03". No Year form exists, so Span::Year gets the Today query.
constexpr Form kItemsUnpaged[] = {
    {Span::Today, "SalesByItemsByToday", {kShop}},
    {Span::Week, "SalesByItemsByWeek", {kShop}},
    {Span::Day, "SalesByItemsByDayWise", {kShop, day("find_date")}},
    {Span::Month, "SalesByItemsByMonth", {kShop, month(), year()}, false, true},
};

constexpr Form kSizesUnpaged[] = {
    {Span::Today, "SalesByItemSizeToday", {kShop}},
    {Span::Week, "SalesByItemSizeWeekly", {kShop}},
    {Span::Day, "SalesByItemSizeDateWise", {kShop, day("date")}},
    {Span::Month, "SalesByItemSizeMonthly", {kShop, month(), year()}, false, true},
};

constexpr Form kCategoriesUnpaged[] = {
    {Span::Today, "SalesByCategoryByToday", {kShop}},
    {Span::Week, "SalesByCategoryByWeek", {kShop}},
    {Span::Day, "SalesByCategoryByDayWise", {kShop, day("ssearch_date")}},
    {Span::Month, "SalesByCategoryByMonth", {kShop, month(), year()}},
};

constexpr Form kTopSellingUnpaged[] = {
    {Span::Today, "TopSellingItemsByToday", {kShop}},
    {Span::Week, "TopSellingItemsByWeek", {kShop}},
    {Span::Day, "TopSellingItemsByDayWise", {kShop, day("finds_date")}},
    {Span::Month, "TopSellingItemsByMonth", {kShop, month(), year()}},
};

// The Today form carries a day under "server_time". As it is also the fallback, a request for a
// span missing here, such as Year, needs that day too.
constexpr Form kSessionsUnpaged[] = {
    {Span::Today, "SalesByTradingSessionByToday", {kShop, day("server_time")}},
    {Span::Week, "SalesByTradingSessionByWeek", {kShop}},
    {Span::Day, "SalesByTradingSessionByDayWise", {kShop, day("find_date")}},
    {Span::Month, "SalesByTradingSessionByMonth", {kShop, month("months"), year()}},
};

constexpr Form kPosUserUnpaged[] = {
    {Span::Today, "SalesByPosUserByToday", {kShop, kPosUser}},
    {Span::Week, "SalesByPosUserByWeek", {kShop, kPosUser}},
    {Span::Range, "SalesByPosUserByDateWise", {kShop, kPosUser, start(), end()}},
    {Span::Month, "SalesByPosUserByMonth", {kShop, kPosUser, month(), year()}},
};

constexpr Form kIngredientsUnpaged[] = {
    {Span::Today, "TotalSalesOfIngredientsByToday", {kShop, day("server_time")}},
    {Span::Week, "TotalSalesOfIngredientsByWeek", {kShop}},
    {Span::Range, "TotalSalesOfIngredientsByDateWise", {kShop, start(), end()}},
    {Span::Month, "TotalSalesOfIngredientsByMonth", {kShop, month("months"), year()}},
};

constexpr Form kDiscountsUnpaged[] = {
    {Span::Today, "DiscountOrdersByToday", {kShop, day("server_time")}},
    {Span::Week, "DiscountOrdersByWeek", {kShop}},
    {Span::Range, "DiscountOrdersByDateWise", {kShop, start(), end()}},
    {Span::Month, "DiscountOrdersByMonth", {kShop, month("months"), year()}},
};

constexpr Form kVoidsUnpaged[] = {
    {Span::Today, "VoidOrdersByToday", {kShop, day("server_time")}},
    {Span::Week, "VoidOrdersByWeek", {kShop}},
    {Span::Range, "VoidOrdersByDateWise", {kShop, start(), end()}},
    {Span::Month, "VoidOrdersByMonth", {kShop, month("months"), year()}},
};

constexpr Form kRefundsUnpaged[] = {
    {Span::Today, "RefundHistoryOfToday", {kShop, day("server_time")}},
    {Span::Week, "RefundHistoryOfWeek", {kShop}},
    {Span::Range, "RefundHistoryByDateWise", {kShop, start(), end()}},
    {Span::Month, "RefundHistoryByMonth", {kShop, month("months"), year()}},
};

// Today and Week both carry a day, under "dates" and "date". Looking the key up by Role::Day hides
// the difference from the caller.
constexpr Form kExpensesUnpaged[] = {
    {Span::Today, "GetAllExpenseTransToday", {kShop, day("dates")}},
    {Span::Week, "GetAllExpenseTransWeekly", {kShop, day("date")}},
    {Span::Range, "GetAllExpenseTransDateWise", {kShop, start("from"), end("to")}},
    {Span::Month, "GetAllExpenseTransmonthly", {kShop, month(), year()}},
};

constexpr Form kTaxesUnpaged[] = {
    {Span::Today, "TotalSalesTaxToday", {kShop}},
    {Span::Week, "TotalSalesTaxWeekly", {kShop}},
    {Span::Range, "TotalSalesTaxDateWise", {kShop, start("from"), end("to")}},
    {Span::Month, "TotalSalesTaxmonthly", {kShop, month(), year()}},
};

constexpr Form kPayoutsUnpaged[] = {
    {Span::Today, "RazorpayOrdersByToday", {kShop}},
    {Span::Week, "RazorpayOrdersByWeek", {kShop}},
    {Span::Range, "RazorpayOrdersByDateWise", {kShop, start(), end()}},
    {Span::Month, "RazorpayOrdersByMonth", {kShop, month(), year()}},
};

// The paged list has a Year form and this one has none, so the same Span::Year gives the yearly
// query on screen but the Today query here.
constexpr Form kProductComparisonUnpaged[] = {
    {Span::Today, "ProductWiseComparisionByToday", {kShop}},
    {Span::Week, "ProductWiseComparisionByWeek", {kShop}},
    {Span::Month, "ProductWiseComparisionByMonth", {kShop}},
};

// These query names differ from the paged ones, for example "GetCustomerDailyOrders" against
// "CustomerOrdersDaily", so one list can't be derived from the other.
constexpr Form kCustomerOrdersUnpaged[] = {
    {Span::Today, "GetCustomerDailyOrders", {kShop, kSearch}},
    {Span::Week, "GetCustomerWeeklyOrders", {kShop, kSearch}},
    {Span::Month, "GetCustomerMonthlyOrders", {kShop, kSearch, month(), year()}, false, true},
};

// The user goes before the shop here.
constexpr Form kEndDayUnpaged[] = {
    {Span::All, "PosEndDayReport", {{Role::Subject, "posUser"}, kShop, day("open_date")}}};
constexpr Form kReservationsUnpaged[] = {{Span::All, "GetTableReservationRequest", {kShop}}};

// Each row ties a report to its paged list, its unpaged list and, where a last true is given, the
// reading of "This Month" and "This Year" as month and year. An unpaged {} is an empty span: such
// a report has no whole-period query and must not be passed to unpagedForm. Keep the rows in the
// order of Report, which the header promises to callers of entries().
const Entry kEntries[] = {
    {Report::Sales, kSalesPaged, kSalesUnpaged, true},
    {Report::Discounts, kDiscountsPaged, kDiscountsUnpaged},
    {Report::Voids, kVoidsPaged, kVoidsUnpaged},
    {Report::Refunds, kRefundsPaged, kRefundsUnpaged},
    {Report::PosUser, kPosUserPaged, kPosUserUnpaged},
    {Report::Items, kItemsPaged, kItemsUnpaged},
    {Report::Sizes, kSizesPaged, kSizesUnpaged},
    {Report::Categories, kCategoriesPaged, kCategoriesUnpaged},
    {Report::TopSelling, kTopSellingPaged, kTopSellingUnpaged},
    {Report::Sessions, kSessionsPaged, kSessionsUnpaged},
    {Report::Ingredients, kIngredientsPaged, kIngredientsUnpaged},
    {Report::Expenses, kExpensesPaged, kExpensesUnpaged},
    {Report::Taxes, kTaxesPaged, kTaxesUnpaged},
    {Report::Payouts, kPayoutsPaged, kPayoutsUnpaged, true},
    {Report::ProductComparison, kProductComparisonPaged, kProductComparisonUnpaged},
    {Report::ClosingOrders, kClosingOrdersPaged, {}},
    {Report::ClosingPayments, kClosingPaymentsPaged, {}},
    {Report::CustomerOrders, kCustomerOrdersPaged, kCustomerOrdersUnpaged, true},
    {Report::Customers, kCustomersPaged, {}},
    {Report::CustomersByRevenue, kCustomersByRevenuePaged, {}},
    {Report::Reservations, kReservationsPaged, kReservationsUnpaged},
    {Report::EndDay, kEndDayPaged, kEndDayUnpaged},
};

// Returns the first form whose span matches, else the first of the list. For kSalesUnpaged,
// Span::Month gives "TotalSalesByMonth", while Span::Year or no span gives "TotalSalesByToday".
const Form &formOf(std::span<const Form> forms, std::optional<Span> span)
{
    // front() on an empty span is undefined, and this check is gone in builds with NDEBUG, so
    // callers must not rely on it to catch a report without forms.
    assert(!forms.empty());
    for (const Form &form : forms)
        if (span && form.span == *span)
            return form;
    return forms.front();
}

}   // namespace

// The pointer leads into this form's own keys array, not into the temporary span of the loop, so
// it stays valid as long as the form does.
const Key *Form::key(Role role) const
{
    for (const Key &key : sentKeys())
        if (key.role == role)
            return &key;
    return nullptr;
}

// Counts the leading keys that have a name; unused slots keep the null default. Keys must
// therefore be filled without gaps, since one after an empty slot would never be sent. The
// end-of-day form fills three of five slots and gives a span of three.
std::span<const Key> Form::sentKeys() const
{
    int count = 0;
    // The bound is tested first because a form using all kMaxKeys slots has no null name to stop
    // at, and the next read would be past the array.
    while (count < kMaxKeys && keys[count].name)
        ++count;
    return {keys, std::size_t(count)};
}

std::span<const Entry> entries()
{
    return kEntries;
}

const Entry &entry(Report report)
{
    // Searches by value instead of using the enumerator as an index, so a row out of order would
    // still be found.
    for (const Entry &each : kEntries)
        if (each.report == report)
            return each;
    // Reached when an enumerator has no row in kEntries. With asserts compiled out, the caller
    // gets the first row, Sales, instead of a failure.
    assert(false && "a report without its entry");
    return kEntries[0];
}

const Form &pagedForm(Report report, std::optional<Span> span)
{
    return formOf(entry(report).paged, span);
}

const Form &unpagedForm(Report report, std::optional<Span> span)
{
    return formOf(entry(report).unpaged, span);
}

// Matches the text exactly, including case and spaces. A caller should pass the report's own
// pagedThisMonthAndYear for paged queries, as the flag changes which form is picked.
std::optional<Span> periodSpan(std::string_view period, bool thisMonthAndYear)
{
    if (period == "Today")
        return Span::Today;
    if (period == "This Week")
        return Span::Week;
    if (period == "Day Wise")
        return Span::Day;
    // With the flag set, "This Month" selects the same form as "Month Wise", so the caller has to
    // supply the current month and year as key values. Without it the text falls through to no
    // span, and the report's first form is used.
    if (period == "Month Wise" || (thisMonthAndYear && period == "This Month"))
        return Span::Month;
    if (period == "Year Wise" || (thisMonthAndYear && period == "This Year"))
        return Span::Year;
    if (period == "Custom")
        return Span::Range;
    // No span is not an error: pagedForm and unpagedForm accept it and answer with the first form.
    return std::nullopt;
}

}   // namespace reports::catalog
