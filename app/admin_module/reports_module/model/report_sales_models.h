#pragma once

#include "admin_module/reports_module/model/report_json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The order rows of the sales reports. Each fromJson reads one row object
// and throws textform::MapFormError where a value has a kind that the row
// does not take (see report_row_kinds.h).
namespace reports {

// One order of the total sales report.
struct TotalSalesModel {
    QDateTime transDate;
    QString orderId;
    QString name;
    QString orderStatus;
    std::optional<QString> splitPaymentMethod;
    QString mobileNo;
    QString paymentMethod;
    QString deliveryMethodName;
    double totalAmount = 0;
    std::optional<QString> posOrderId;
    double totalTax = 0;
    double discount = 0;

    static TotalSalesModel fromJson(const Json &row);
    QString toString() const;
};

// One order since the shift opened; its texts must be JSON strings.
struct TodaySalesModel {
    QDateTime transDate;
    QString orderId;
    QString posOrderId;
    QString name;
    QString mobileNo;
    QString paymentMethod;
    QString deliveryMethodName;
    QString splitPaymentMethod;
    double totalAmount = 0;

    static TodaySalesModel fromJson(const Json &row);
};

// What the discounted, void and refunded order rows have in common.
struct ReportedOrderFields {
    QDateTime transDate;
    QString orderId;
    QString posOrderId;
    QString name;
    QString mobileNo;
    QString paymentMethod;
    QString deliveryMethodName;
    double totalAmount = 0;

    static ReportedOrderFields fromJson(const Json &row);
};

struct DiscountOrderModel : ReportedOrderFields {
    std::optional<QString> splitPaymentMethod;
    QString couponcode;
    double discount = 0;

    static DiscountOrderModel fromJson(const Json &row);
};

struct VoidOrderModel : ReportedOrderFields {
    QString status;

    static VoidOrderModel fromJson(const Json &row);
    QString toString() const;
};

struct RefundDetailsModel : ReportedOrderFields {
    QString reason;

    static RefundDetailsModel fromJson(const Json &row);
};

// One order of a POS user; its texts must be JSON strings.
struct SalesByPosUserModel {
    QDateTime date;
    QString orderId;
    QString posOrderId;
    double quantity = 0;
    double totalAmount = 0;
    QString mobileNo;
    QString paymentMethod;
    QString splitPaymentMethod;
    QString splitPayment;
    QString name;
    QString deliveryMethodName;

    static SalesByPosUserModel fromJson(const Json &row);
    QString toString() const;
};

}   // namespace reports
