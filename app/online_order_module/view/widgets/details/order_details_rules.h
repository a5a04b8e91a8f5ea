#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// What the details of one web-store order show and do, apart from the
// widgets: which rows and buttons appear, the totals, what a print marks as
// settled, and which links from the server may be opened outside.
namespace onlineorder::details {

// The block of buttons at the foot of the details.
enum class ActionBlock {
    printRow,        // the desk's pane: Print bill, Print KOT
    acceptDecline,   // Accept, Decline, Print invoice
    inProgress,      // the status drop-down above Refund, Void, Print invoice
    completed,       // Refund, Void, Print invoice
    none,
};
ActionBlock actionBlockFor(bool isPage, OnlineOrderTab tab);

// Whether a bill printed from the details is marked settled: a completed
// order (status 6) when paid, any other when paid on the web store and not
// in status 12.
bool billPrintSettled(const OrderDetailsModel &order);

// The courier's booking, while it can still be followed or cancelled.
struct CourierBooking {
    QString courierOrderId;   // empty when the server gave none
    QString trackingLink;     // as the server gave it; may be anything
};
std::optional<CourierBooking> courierBookingOf(const OrderDetailsModel &order);

// A tracking link that may be opened in an outside program: an absolute
// http or https address with a host. Anything else (another scheme, a file,
// a relative text) gives none.
std::optional<QUrl> openableWebLink(const QString &text);
// The tel: link of a plausible phone number: an optional leading "+", then
// 6 to 15 digits, spaces, dashes, dots and brackets being ignored. Anything
// else (letters, ";", ",", "#", "*", a pause) gives none: those would dial
// more than the number.
std::optional<QUrl> callLinkFor(const QString &phone);

// Opens a link outside the program; false when it could not. Tests install
// a fake; empty restores the platform's opener.
using LinkOpener = std::function<bool(const QUrl &)>;
void setLinkOpener(LinkOpener opener);
bool openLink(const QUrl &url);

// One row of the totals: its label and the amount as shown.
struct TotalRow {
    QString label;
    QString value;
};
// What the order is to be paid: the discounted amount when a discount was
// given and the amount is known, else the total.
double payableAmount(const OrderDetailsModel &order);
QList<TotalRow> totalRows(const OrderDetailsModel &order);
// The closing row's amount: the order's currency, a blank and the payable amount.
QString paidTotalText(const OrderDetailsModel &order);

// The name column of an item: the name, a blank and "[size]" when it has one.
QString itemNameText(const NewOrderItem &item);
// A deal's price for one: the customised price when above 0, else the deal price.
double dealUnitPrice(const NewOrderDeal &deal);

}   // namespace onlineorder::details
