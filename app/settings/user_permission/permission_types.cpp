/*
 * Maps the permission enums to their text keys, lists their values, and ties the managed staff
 * roles to user types and labels. PermissionService turns an enumerator into a key here and looks
 * that key up in the snapshot. The lists are built from the numeric range of the enums, so they
 * depend on the enumerators staying contiguous from zero and on which one is declared last.
 */
#include "settings/user_permission/permission_types.h"

#include "localization/app_localizations.h"

namespace settings {

QString permissionKey(OrderPermission permission)
{
    // There is no default branch, so a compiler with switch warnings on can point out an
    // enumerator that has no key.
    switch (permission) {
    case OrderPermission::settleOrder:
        return QStringLiteral("settle_order");
    case OrderPermission::discount:
        return QStringLiteral("discount");
    // Some keys say more than the enumerator does, as here with the active order, so a key cannot
    // be derived from the enumerator's name.
    case OrderPermission::deleteKot:
        return QStringLiteral("delete_kot_active_order");
    case OrderPermission::deleteItem:
        return QStringLiteral("delete_item_active_order");
    case OrderPermission::changePaymentMethod:
        return QStringLiteral("change_payment_method_past_order");
    case OrderPermission::voidOrder:
        return QStringLiteral("void_order");
    case OrderPermission::refundOrder:
        return QStringLiteral("refund_order");
    }
    // Reached only by a number outside the enumerators, such as OrderPermission(7); the key is
    // then a null string.
    return QString();
}

// The enum type of the argument picks the overload, so order and report keys are never mixed up at
// the call.
QString permissionKey(ReportPermission permission)
{
    switch (permission) {
    case ReportPermission::totalSales:
        return QStringLiteral("total_sales");
    case ReportPermission::salesByItems:
        return QStringLiteral("sales_by_items");
    case ReportPermission::salesByVariants:
        return QStringLiteral("sales_by_variants");
    case ReportPermission::salesByCategory:
        return QStringLiteral("sales_by_category");
    case ReportPermission::salesByTopSelling:
        return QStringLiteral("sales_by_top_selling");
    case ReportPermission::salesByPosUsers:
        return QStringLiteral("sales_by_pos_users");
    case ReportPermission::salesByIngredients:
        return QStringLiteral("sales_by_ingredients");
    case ReportPermission::wtdAvgTransactions:
        return QStringLiteral("wtd_avg_transactions");
    case ReportPermission::salesByTradingSession:
        return QStringLiteral("sales_by_trading_session");
    case ReportPermission::comparisonByWeek:
        return QStringLiteral("comparison_by_week");
    case ReportPermission::comparisonByMonth:
        return QStringLiteral("comparison_by_month");
    case ReportPermission::comparisonByYear:
        return QStringLiteral("comparison_by_year");
    case ReportPermission::comparisonByProduct:
        return QStringLiteral("comparison_by_product");
    case ReportPermission::customerList:
        return QStringLiteral("customer_list");
    case ReportPermission::customerListByRevenue:
        return QStringLiteral("customer_list_by_revenue");
    case ReportPermission::dailyClosingReport:
        return QStringLiteral("daily_closing_report");
    case ReportPermission::posEndDay:
        return QStringLiteral("pos_end_day");
    case ReportPermission::todaysSalesBasedOnEndDay:
        return QStringLiteral("todays_sales_based_on_end_day");
    case ReportPermission::expenseTransactionReport:
        return QStringLiteral("expense_transaction_report");
    case ReportPermission::refundDetails:
        return QStringLiteral("refund_details");
    case ReportPermission::voidOrderReport:
        return QStringLiteral("void_order_report");
    case ReportPermission::discountOrderReport:
        return QStringLiteral("discount_order_report");
    case ReportPermission::taxSummary:
        return QStringLiteral("tax_summary");
    case ReportPermission::fiscalReport:
        return QStringLiteral("fiscal_report");
    case ReportPermission::tableReservation:
        return QStringLiteral("table_reservation");
    }
    return QString();
}

// Built at the first call and kept for the life of the program, so callers may hold on to the
// reference.
const QList<OrderPermission> &allOrderPermissions()
{
    static const QList<OrderPermission> values = [] {
        QList<OrderPermission> out;
        // The last enumerator is the bound: refundOrder is 6, so i runs from 0 to 6 and gives
        // seven values. An enumerator added after it is left out until the bound names the new
        // one.
        for (int i = 0; i <= int(OrderPermission::refundOrder); ++i)
            out.append(OrderPermission(i));
        return out;
    }();
    return values;
}

const QList<ReportPermission> &allReportPermissions()
{
    static const QList<ReportPermission> values = [] {
        QList<ReportPermission> out;
        // Works like the order list: tableReservation is 24, which gives 25 values. Inserting a
        // report before it needs no change here, but appending one after it does.
        for (int i = 0; i <= int(ReportPermission::tableReservation); ++i)
            out.append(ReportPermission(i));
        return out;
    }();
    return values;
}

// Searches the managed roles, so 2 gives the waiter, while 3 and 4 match no role and give none.
std::optional<StaffPermissionRole> StaffPermissionRole::fromUserType(int userType)
{
    for (StaffPermissionRole role : values()) {
        if (role.userType() == userType)
            return role;
    }
    return std::nullopt;
}

// A new role has to be added here as well as to the enum, or fromUserType() will not find it.
const QList<StaffPermissionRole> &StaffPermissionRole::values()
{
    static const QList<StaffPermissionRole> roles{StaffPermissionRole(cashier), StaffPermissionRole(waiter)};
    return roles;
}

int StaffPermissionRole::userType() const
{
    // Whatever is not the cashier counts as the waiter. This holds while there are two roles; a
    // third needs its own branch here and in labelKey().
    return m_value == cashier ? 1 : 2;
}

// Returns a string literal, so the pointer stays valid and must not be freed.
const char *StaffPermissionRole::labelKey() const
{
    return m_value == cashier ? "manage_staff_cashier" : "manage_staff_waiter";
}

// Translates at each call and keeps no text, so it follows whatever l10n::tr() gives at that
// moment.
QString StaffPermissionRole::label() const
{
    return l10n::tr(labelKey());
}

}   // namespace settings
