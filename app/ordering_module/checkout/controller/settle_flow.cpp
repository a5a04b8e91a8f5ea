/*
 * Carries a checkout to its end: paid at once, split by persons, split over several payments, or
 * placed to be paid later. The three settling flows fix the payment method, remember the table
 * text and await processSettlement(). When that returns false they stop, otherwise they dissolve a
 * merged table group and go on to printing or the completion display. Screen and printing work is
 * reached through SettleHooks, and a hook that is not set simply skips its step.
 */
#include "ordering_module/checkout/controller/settle_flow.h"

#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "ordering_module/ordering/service/order_service.h"
#include "shared/toast/custom_toast.h"

#include <cmath>

namespace settle {

// Shows the account before and after this bill: with 120 used and a total of 30, the outstanding
// amount goes from 120 to 150. The available credit is passed on as it stands, without this bill
// taken off, and nothing is capped at the limit.
CreditSummaryRows creditSummaryRows(const credit::CreditCustomer &customer, double roundedTotal)
{
    CreditSummaryRows rows;
    rows.available = customer.availableCredit;
    rows.creditLimit = customer.creditLimit;
    rows.outstandingBefore = customer.creditUsed;
    rows.useCredit = roundedTotal;
    rows.outstandingAfter = customer.creditUsed + roundedTotal;
    return rows;
}

// The first entry of a comma-separated table text names the group: "5, 6" gives "5". A text
// without a comma, such as "5", gives no value, which tells dissolveMerge() that there is nothing
// to split.
std::optional<QString> mergedGroupHead(const QString &tableNo)
{
    const qsizetype comma = tableNo.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    return tableNo.left(comma).trimmed();
}

QString guestName(const QString &typed)
{
    const QString name = typed.trimmed();
    return name.isEmpty() ? QStringLiteral("Guest") : name;
}

// Joins the notes in ticket order, one per line; blank notes are left out so that they make no
// empty lines.
QString joinedTicketNotes(const orders::ActiveOrderModel &order)
{
    QStringList notes;
    for (const orders::OrderKotModel &kot : order.kotList) {
        const QString note = kot.orderNotes.trimmed();
        if (!note.isEmpty())
            notes.append(note);
    }
    return notes.join(QLatin1Char('\n'));
}

QList<orders::SplitPersonAmountModel> splitPersonRows(const QStringList &names, double amountDue)
{
    QList<orders::SplitPersonAmountModel> rows;
    if (names.isEmpty())
        return rows;
    // Shares in the shop's smallest unit, the last person taking what the
    // even division leaves, so that the shares add up to the amount due.
    const int decimals = AppUtils::decimalPoint();
    // With two decimals the unit is 100, so 10.00 becomes 1000 and the division below works on
    // whole numbers.
    const double unit = std::pow(10.0, decimals);
    // Rounded on its decimal value first: 10.005 is 1001 cents.
    const qint64 due = qint64(std::llround(AppUtils::roundPrice(amountDue, decimals) * unit));
    // Integer division drops the remainder: 1000 among 3 gives 333 each, and the last person takes
    // 1000 - 666 = 334. The early return above keeps the divisor from being zero.
    const qint64 share = due / names.size();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qint64 cents = i + 1 == names.size() ? due - share * (names.size() - 1) : share;
        rows.append({guestName(names.at(i)), double(cents) / unit});
    }
    return rows;
}

namespace {

// The hooks are taken by value so that they live on in the coroutine across the print's wait;
// `checkout` is a reference and must outlive it.
QCoro::Task<> finishSettled(CheckOutProvider &checkout, SettleHooks hooks, AutoPrint what)
{
    if (hooks.openOrderingScreen)
        hooks.openOrderingScreen();
    // A copy, so that the order being printed does not change or vanish if the provider's order is
    // replaced during the wait.
    const std::optional<orders::ActiveOrderModel> settled = checkout.order();
    if (!settled)
        co_return;
    if (hooks.automaticPrinting && hooks.automaticPrinting()) {
        if (hooks.printAtOnce)
            co_await hooks.printAtOnce(*settled, what);
        // Cleared only after the print has been awaited. On the other branch the order stays in
        // the provider.
        checkout.updateOrder(std::nullopt);
    } else if (hooks.showOrderComplete) {
        hooks.showOrderComplete(*settled);
    }
}

void dissolveMerge(const SettleHooks &hooks, const QString &tableNo)
{
    if (const std::optional<QString> head = mergedGroupHead(tableNo); head && hooks.splitMergedGroup)
        hooks.splitMergedGroup(*head);
}

}   // namespace

QCoro::Task<bool> settleOrderAndPrint(CheckOutProvider &checkout, CartProvider &cart, ordering::OrderParts orders,
                                      SettleHooks hooks, bool isPlacedOrder,
                                      std::optional<shop::OfflinePaymentMethodDataModel> method, double amount)
{
    // A split payment may come without a single method; any other settlement is refused here
    // before anything is changed.
    if (!method && !checkout.payment().isSplitPayment()) {
        CustomToast::showFailedCustomToast(l10n::tr("online_order_please_select_a_payment_method"));
        co_return false;
    }
    // Copied before the wait, so that the merged group can still be found whatever the settlement
    // does to the stored order.
    const QString tableNo = checkout.order() ? checkout.order()->orderDetails.tableNo : QString();
    const bool ok = co_await checkout.processSettlement(cart, isPlacedOrder, orders, method, amount);
    if (!ok)
        co_return false;
    dissolveMerge(hooks, tableNo);
    co_await finishSettled(checkout, hooks, isPlacedOrder ? AutoPrint::bill : AutoPrint::kitchenTicketThenBill);
    co_return true;
}

// Writes each person's share and the card authorization code into the order first, so that
// processSettlement() already finds them there. Needs a selected payment method and a current
// order, and returns false without either.
QCoro::Task<bool> settleSplitByPersons(CheckOutProvider &checkout, CartProvider &cart, ordering::OrderParts orders,
                                       SettleHooks hooks, QStringList names, QString cardAuthorizationCode)
{
    const std::optional<shop::OfflinePaymentMethodDataModel> method = orders.payments.selectedPaymentMethod();
    if (!method) {
        CustomToast::showFailedCustomToast(l10n::tr("online_order_please_select_a_payment_method"));
        co_return false;
    }
    if (!checkout.order())
        co_return false;
    // Read once, so that the shares and the settled amount come from the same figure.
    const double due = checkout.roundedTotal();
    orders::OrderDetailsModel::Changes header;
    header.cardAuthorizationCode = cardAuthorizationCode;
    orders::ActiveOrderModel::Changes changes;
    changes.splitByPersonAmount = splitPersonRows(names, due);
    changes.orderDetails = checkout.order()->orderDetails.copyWith(header);
    checkout.updateOrder(checkout.order()->copyWith(changes));
    const QString tableNo = checkout.order()->orderDetails.tableNo;
    const bool ok = co_await checkout.processSettlement(cart, true, orders, method, due);
    if (!ok)
        co_return false;
    dissolveMerge(hooks, tableNo);
    co_await finishSettled(checkout, hooks, AutoPrint::billThenCurrentTicket);
    co_return true;
}

QCoro::Task<bool> settleSplitPayments(CheckOutProvider &checkout, CartProvider &cart, ordering::OrderParts orders,
                                      SettleHooks hooks, bool isPlacedOrder)
{
    std::optional<shop::OfflinePaymentMethodDataModel> method = orders.payments.selectedPaymentMethod();
    if (!method)
        method = shop::OfflinePaymentMethodDataModel::split();   // split bills record no method anyway
    const QString tableNo = checkout.order() ? checkout.order()->orderDetails.tableNo : QString();
    const bool ok = co_await checkout.processSettlement(cart, isPlacedOrder, orders, method, checkout.roundedTotal());
    // The split entries must last until the settlement has returned, and are then cleared whether
    // it succeeded or not.
    checkout.payment().clearSplitPayments();
    checkout.payment().setIsSplitPayment(false);
    if (!ok)
        co_return false;
    dissolveMerge(hooks, tableNo);
    // This flow goes straight to the completion display, without finishSettled() and its automatic
    // printing, and leaves the order in the provider.
    if (checkout.order() && hooks.showOrderComplete)
        hooks.showOrderComplete(*checkout.order());
    co_return true;
}

// Places the order unsettled, with the customer, driver and remark attached, and does not go
// through processSettlement().
QCoro::Task<> placePayLater(CheckOutProvider &checkout, CartProvider &cart, netsync::PosNetworkProvider *network,
                            ordering::OrderParts orders, orders::OrderCustomerModel customer, QString remark)
{
    ordering::PlaceOrderOptions options;
    options.customerDetails = std::move(customer);
    const std::optional<int> driverId = checkout.delivery().driverId();
    // A missing driver is passed on as empty text for both id and name.
    options.driverId = driverId ? QString::number(*driverId) : QString();
    options.driverName = checkout.delivery().driverName().value_or(QString());
    options.isSettled = false;
    options.orderNotes = remark;
    co_await ordering::OrderService::placeAndSettleOrder(cart, network, orders, options);
    // Reached only once the placement has finished; an exception from it would leave the selected
    // option as it was.
    checkout.payment().resetSelectedOption();
}

}   // namespace settle
