#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace settings {

// The order actions a staff user may be barred from. Each carries the key
// under which the server and the stored snapshot file it.
enum class OrderPermission {
    settleOrder,
    discount,
    deleteKot,
    deleteItem,
    changePaymentMethod,
    voidOrder,
    refundOrder,
};

// The reports a staff user may be barred from viewing or exporting.
enum class ReportPermission {
    totalSales,
    salesByItems,
    salesByVariants,
    salesByCategory,
    salesByTopSelling,
    salesByPosUsers,
    salesByIngredients,
    wtdAvgTransactions,
    salesByTradingSession,
    comparisonByWeek,
    comparisonByMonth,
    comparisonByYear,
    comparisonByProduct,
    customerList,
    customerListByRevenue,
    dailyClosingReport,
    posEndDay,
    todaysSalesBasedOnEndDay,
    expenseTransactionReport,
    refundDetails,
    voidOrderReport,
    discountOrderReport,
    taxSummary,
    fiscalReport,
    tableReservation,
};

QString permissionKey(OrderPermission permission);
QString permissionKey(ReportPermission permission);

// Every value, in declaration order.
const QList<OrderPermission> &allOrderPermissions();
const QList<ReportPermission> &allReportPermissions();

// The staff roles whose permissions are managed; administrators (type 3)
// and drivers (type 4) have none.
class StaffPermissionRole {
public:
    enum Value { cashier, waiter };

    constexpr StaffPermissionRole(Value value) : m_value(value) {}

    static std::optional<StaffPermissionRole> fromUserType(int userType);
    static const QList<StaffPermissionRole> &values();

    Value value() const { return m_value; }
    // The user type of the staff account (1 cashier, 2 waiter).
    int userType() const;
    // The translation key of the role's name, and its translated text.
    const char *labelKey() const;
    QString label() const;

    friend bool operator==(StaffPermissionRole, StaffPermissionRole) = default;

private:
    Value m_value;
};

}   // namespace settings
