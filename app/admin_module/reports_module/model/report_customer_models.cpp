/*
 * Reads the rows of customer lists, table reservations, order searches and online payouts, and
 * derives the texts and flags shown for them. The status numbers of orders and payouts share one
 * name table, orderStatusName, but each record decides for itself which texts count as a number.
 * Statuses are stored as sent and interpreted only when a method asks, so an unknown one can still
 * be shown.
 */
#include "admin_module/reports_module/model/report_customer_models.h"

#include "admin_module/reports_module/model/report_row_kinds.h"
#include "core/utils/text_form.h"

namespace reports {

namespace {

// The quantity is parsed only to compare it with 1; the text added is the one that was read. "Tea"
// with 2 gives "Tea (Qty: 2)", while a quantity of 1, a missing one or one that does not read
// gives just "Tea".
QString orderItemText(const Json &item)
{
    QString text = rowkind::text(item, "item_name").trimmed();
    const std::optional<QString> quantity = textform::textOf(textform::at(item, "quantity"));
    const std::optional<double> count = quantity ? textform::decimalOfText(*quantity) : std::nullopt;
    if (count && *count > 1)
        text += QLatin1String(" (Qty: ") + *quantity + QLatin1Char(')');
    return text;
}

// Lets " Paid " equal "paid". Texts compared with the result must be lower case themselves, or
// they can never match.
QString normalised(const QString &text)
{
    return text.trimmed().toLower();
}

}   // namespace

// The numbers have gaps, such as 8, 9 and 13 to 99. These give nullopt, not a placeholder name, so
// that each caller can fall back to the text it holds.
std::optional<QString> orderStatusName(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("Verified");
    case 2:
        return QStringLiteral("Approved");
    case 3:
        return QStringLiteral("Verified and Approved");
    case 4:
        return QStringLiteral("Pending");
    case 5:
        return QStringLiteral("Dispatched");
    case 6:
        return QStringLiteral("Delivered");
    case 7:
        return QStringLiteral("Declined");
    case 10:
        return QStringLiteral("Unverified");
    case 11:
        return QStringLiteral("InComplete");
    case 12:
        return QStringLiteral("PaymentFail");
    case 100:
        return QStringLiteral("ReadyToAssign");
    case 200:
        return QStringLiteral("Refunded");
    case 201:
        return QStringLiteral("Void");
    case 202:
        return QStringLiteral("OnlineToPOS");
    case 203:
        return QStringLiteral("Missed");
    default:
        return std::nullopt;
    }
}

CustomerListModel CustomerListModel::fromJson(const Json &row)
{
    // The values are assigned by position, and both fields are QString: swapping the fields in the
    // struct would still compile but mix up name and number.
    return {rowkind::jsonText(row, "user_name", QStringLiteral("Guest")),
            rowkind::jsonText(row, "mobile_number", QStringLiteral("-"))};
}

CustomerListByRevenueModel CustomerListByRevenueModel::fromJson(const Json &row)
{
    return {rowkind::jsonText(row, "name", QStringLiteral("Guest")),
            rowkind::jsonText(row, "mobile_no", QStringLiteral("-")), rowkind::number(row, "total_amount")};
}

TableReservationModel TableReservationModel::fromJson(const Json &row)
{
    TableReservationModel reservation;
    reservation.trFirstName = rowkind::text(row, "TR_First_Name");
    reservation.trLastName = rowkind::text(row, "TR_Last_Name");
    reservation.trEmail = rowkind::text(row, "TR_Email");
    reservation.trMobileNumber = rowkind::text(row, "TR_Mobile_Number");
    reservation.trNoGuest = rowkind::requiredWhole(row, "TR_No_Guest");
    reservation.trDescription = rowkind::optionalText(row, "TR_Description");
    reservation.trReservationDate = rowkind::text(row, "TR_Reservation_Date");
    reservation.trReservationTime = rowkind::text(row, "TR_Reservation_Time");
    reservation.trAccept = rowkind::requiredWhole(row, "TR_Accept");
    return reservation;
}

CustomerOrderModel CustomerOrderModel::fromJson(const Json &row)
{
    CustomerOrderModel order;
    order.orderId = rowkind::text(row, "order_id");
    order.name = rowkind::text(row, "name");
    order.emailId = rowkind::text(row, "email_id");
    order.mobileNo = rowkind::text(row, "mobile_no");
    order.deliveryMethodName = rowkind::text(row, "delivery_method_name");
    order.deliveryDatetime = rowkind::text(row, "delivery_datetime");
    order.paymentMethod = rowkind::text(row, "payment_method");
    order.transStatus = rowkind::text(row, "trans_status");
    order.totalAmount = rowkind::number(row, "total_amount");
    order.symbol = rowkind::text(row, "symbol", QStringLiteral("Rs."));
    const QList<QString> items = textform::list<QString>(row, "OrderItems", &orderItemText);
    order.orderItems = QStringList(items.begin(), items.end());
    order.razorpayStatus = rowkind::text(row, "razorpay_status");
    return order;
}

// Blanks and leading zeros are accepted: " 7 " and "07" both give "Declined". For "8" or "abc" the
// stored text comes back untrimmed.
QString CustomerOrderModel::statusName() const
{
    bool ok = false;
    const int number = transStatus.trimmed().toInt(&ok, 10);
    const std::optional<QString> name = ok ? orderStatusName(number) : std::nullopt;
    return name.value_or(transStatus);
}

bool CustomerOrderModel::isOnline() const
{
    return normalised(paymentMethod) == QLatin1String("online");
}

// Looks at razorpayStatus alone, not at paymentMethod. After copyWith("refunded") this turns false
// and displayPaymentStatus changes to "Refunded".
bool CustomerOrderModel::isRefundable() const
{
    return normalised(razorpayStatus) == QLatin1String("paid");
}

QString CustomerOrderModel::displayPaymentStatus() const
{
    return normalised(razorpayStatus) == QLatin1String("refunded") ? QStringLiteral("Refunded")
                                                                   : QStringLiteral("Refund");
}

// Leaves this record as it is; callers have to put the returned copy in its place to see the new
// status.
CustomerOrderModel CustomerOrderModel::copyWith(const QString &newRazorpayStatus) const
{
    CustomerOrderModel copy = *this;
    copy.razorpayStatus = newRazorpayStatus;
    return copy;
}

RazorpayPayoutModel RazorpayPayoutModel::fromJson(const Json &row)
{
    RazorpayPayoutModel payout;
    payout.createdAt = rowkind::payoutDate(row, "created_at");
    payout.webOrderId = rowkind::requiredJsonText(row, "tablorix_order_id");
    payout.customerName = rowkind::requiredJsonText(row, "customer_name");
    // The record has no field for this text, so the result is dropped, but whatever the call
    // throws still fails the row.
    rowkind::requiredJsonText(row, "customer_facing_business_name");
    payout.orderAmount = rowkind::number(row, "order_amount");
    payout.pgFeePercent = rowkind::number(row, "pg_fee_percent");
    payout.commissionAmount = rowkind::number(row, "commission_amount");
    payout.shopAmount = rowkind::number(row, "shop_amount");
    payout.orderStatus = rowkind::text(row, "order_status");
    payout.status = rowkind::text(row, "status");
    payout.orderStatusId = rowkind::text(row, "order_status_id");
    return payout;
}

QString RazorpayPayoutModel::tablorixOrderStatus() const
{
    // Compared as text: "07" names no status here.
    const QString id = orderStatusId.trimmed();
    bool ok = false;
    const int number = id.toInt(&ok, 10);
    // Turning the number back into text shows whether `id` was its plain form: "07" becomes 7,
    // then "7", which differs, so no name is looked up. statusName has no such check.
    const std::optional<QString> name = ok && QString::number(number) == id ? orderStatusName(number) : std::nullopt;
    return name.value_or(orderStatusId);
}

}   // namespace reports
