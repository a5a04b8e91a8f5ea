#pragma once

// The back end's report queries: for each report, the server-side name and
// the query keys of every period it is asked for, once a page at a time
// (under "/api/SalesReports/") and once as the whole period for an export
// (under "/api/SalesReportsWithoutPagination/"). The report client builds
// its requests from this table and the stand-in serves its routes from it,
// so a report added here is asked for and answered the same way.
//
// Dependency-light on purpose: plain C++, no Qt.

#include <optional>
#include <span>
#include <string_view>

namespace reports::catalog {

// The reports, by the kind of rows they give.
enum class Report {
    Sales,
    Discounts,
    Voids,
    Refunds,
    PosUser,
    Items,
    Sizes,
    Categories,
    TopSelling,
    Sessions,
    Ingredients,
    Expenses,
    Taxes,
    Payouts,
    ProductComparison,
    ClosingOrders,
    ClosingPayments,
    CustomerOrders,
    Customers,
    CustomersByRevenue,
    Reservations,
    EndDay,
};

// What one form of a report covers. For Today and Week a Day key, when
// sent, names the day meant instead of the server's today.
enum class Span { Today, Week, Day, Month, Year, Range, All };

// What a query key carries.
enum class Role {
    Shop,      // the shop id
    Subject,   // the POS user or the search text
    Day,       // one day
    Start,     // the first day of a range
    End,       // the last day of a range
    Month,     // the month number
    Year,      // the year
    Fixed,     // always `fixed`
};

struct Key {
    Role role = Role::Shop;
    const char *name = nullptr;
    const char *fixed = nullptr;
};

inline constexpr int kMaxKeys = 5;

// One server-side query: its name, what it covers and its keys in the order
// they are sent (a paged query adds pageNumber and pageSize after them).
struct Form {
    Span span = Span::Today;
    const char *name = nullptr;
    Key keys[kMaxKeys] = {};
    // The dates as "yyyy-MM-dd" rather than "yyyy-MM-dd HH:mm:ss.zzz" (the
    // exports always send days).
    bool inDays = false;
    // The month as two digits ("03").
    bool twoDigitMonth = false;

    // The key of `role`; none when the form has no such key.
    const Key *key(Role role) const;
    // The keys sent, in order.
    std::span<const Key> sentKeys() const;
};

struct Entry {
    Report report;
    // The first form is the one asked for a period the report has no form of.
    std::span<const Form> paged;
    std::span<const Form> unpaged;
    // The paged forms read "This Month" and "This Year" as the month and
    // the year; other reports ask their first form for them.
    bool pagedThisMonthAndYear = false;
};

// Every report, in the order of Report.
std::span<const Entry> entries();
const Entry &entry(Report report);

// The span of a filter's period ("Today", "This Week", "Day Wise", "Month
// Wise", "Year Wise", "Custom"; "This Month" and "This Year" only when
// `thisMonthAndYear`); none for another.
std::optional<Span> periodSpan(std::string_view period, bool thisMonthAndYear);

// The form of `span`, or the report's first form when it has none (or no
// span is given).
const Form &pagedForm(Report report, std::optional<Span> span);
const Form &unpagedForm(Report report, std::optional<Span> span);

// The paths the forms are served under.
inline constexpr const char *kPagedPath = "/api/SalesReports/";
inline constexpr const char *kUnpagedPath = "/api/SalesReportsWithoutPagination/";

}   // namespace reports::catalog
