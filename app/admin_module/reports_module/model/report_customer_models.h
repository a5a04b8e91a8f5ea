#pragma once

#include "admin_module/reports_module/model/report_json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The rows of the customer reports, the table reservations, the customer
// order search and the online-payment payouts. Each fromJson reads one row
// object and throws textform::MapFormError where a value has a kind the row
// does not take.
namespace reports {

// The name of an order status number ("7" is "Declined"); none for a number
// that has none.
std::optional<QString> orderStatusName(int status);

struct CustomerListModel {
    QString userName;       // "Guest" when the server sends none
    QString mobileNumber;   // "-" when the server sends none

    static CustomerListModel fromJson(const Json &row);
};

struct CustomerListByRevenueModel {
    QString name;       // "Guest" when the server sends none
    QString mobileNo;   // "-" when the server sends none
    double totalAmount = 0;

    static CustomerListByRevenueModel fromJson(const Json &row);
};

// One table reservation of the reservation report; the online-order desk
// has a reservation record of its own.
struct TableReservationModel {
    QString trFirstName;
    QString trLastName;
    QString trEmail;
    QString trMobileNumber;
    int trNoGuest = 0;
    std::optional<QString> trDescription;
    QString trReservationDate;   // as sent, not read as a date
    QString trReservationTime;
    int trAccept = 0;   // 0 pending, 1 accepted, 2 declined

    static TableReservationModel fromJson(const Json &row);
};

// One order of the customer order search.
struct CustomerOrderModel {
    QString orderId;
    QString name;
    QString emailId;
    QString mobileNo;
    QString deliveryMethodName;
    QString deliveryDatetime;   // as sent, not read as a date
    QString paymentMethod;
    QString transStatus;   // a status number as text
    double totalAmount = 0;
    QString symbol;   // "Rs." when the server sends none
    // "Tea" or, for more than one, "Tea (Qty: 2)".
    QStringList orderItems;
    QString razorpayStatus;   // the online payment's status

    static CustomerOrderModel fromJson(const Json &row);

    // The status number's name; an unknown status as it is.
    QString statusName() const;
    bool isOnline() const;
    // Only an online payment that is "paid" can be refunded.
    bool isRefundable() const;
    // "Refunded" or the refund control's label "Refund".
    QString displayPaymentStatus() const;
    CustomerOrderModel copyWith(const QString &newRazorpayStatus) const;
};

// One online-payment payout row.
struct RazorpayPayoutModel {
    QDateTime createdAt;
    QString webOrderId;
    QString customerName;
    double orderAmount = 0;
    double pgFeePercent = 0;
    double commissionAmount = 0;
    double shopAmount = 0;
    QString orderStatus;
    QString status;
    QString orderStatusId;

    static RazorpayPayoutModel fromJson(const Json &row);

    // The name of `orderStatusId` ("7" with blanks around it is "Declined",
    // "07" is not a status); an unknown id as it is.
    QString tablorixOrderStatus() const;
};

}   // namespace reports
