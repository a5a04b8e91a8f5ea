#pragma once

#include "ordering_module/ordering/controller/order_parts.h"

#include "admin_module/credit_module/repository/credit_repository.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CartProvider;
class CheckOutProvider;
namespace ordering {
class PaymentMethodsProvider;
}

namespace settle {

// The credit account card's figures for this bill: the outstanding rows are
// the credit already used, before and after the bill.
struct CreditSummaryRows {
    double available = 0;
    double creditLimit = 0;
    double outstandingBefore = 0;
    double useCredit = 0;
    double outstandingAfter = 0;
};
CreditSummaryRows creditSummaryRows(const credit::CreditCustomer &customer, double roundedTotal);

// The first table of a merged table text ("4, 5"), none for a single table.
std::optional<QString> mergedGroupHead(const QString &tableNo);

// The typed name trimmed, "Guest" when nothing is left.
QString guestName(const QString &typed);
// The notes of every ticket, trimmed, the non-empty ones one per line.
QString joinedTicketNotes(const orders::ActiveOrderModel &order);

// One row per person, each an equal share of the amount due.
QList<orders::SplitPersonAmountModel> splitPersonRows(const QStringList &names, double amountDue);

// What automatic printing prints after a settlement, in this order.
enum class AutoPrint {
    bill,
    kitchenTicketThenBill,
    // The split by persons: the bill, then the order's current ticket alone.
    billThenCurrentTicket,
};

// What a settlement needs of the screens and the printers; tests give their own.
// The settle coroutines take it by value: the screen that holds it may be
// gone before a settlement ends.
struct SettleHooks {
    std::function<void(const QString &firstTable)> splitMergedGroup;
    std::function<void()> openOrderingScreen;
    // Automatic printing of the settled order.
    std::function<QCoro::Task<>(orders::ActiveOrderModel order, AutoPrint what)> printAtOnce;
    std::function<void(const orders::ActiveOrderModel &order)> showOrderComplete;
    std::function<bool()> automaticPrinting;
};

// Settles the checkout's order; on success only the merged tables are freed,
// the counter starts afresh and the order is printed or offered for printing.
QCoro::Task<bool> settleOrderAndPrint(CheckOutProvider &checkout, CartProvider &cart, ordering::OrderParts orders,
                                      SettleHooks hooks, bool isPlacedOrder,
                                      std::optional<shop::OfflinePaymentMethodDataModel> method, double amount);

// The even split of a placed order: every person pays an equal share of the
// rounded total, recorded on the order, and the whole order is settled once.
QCoro::Task<bool> settleSplitByPersons(CheckOutProvider &checkout, CartProvider &cart, ordering::OrderParts orders,
                                       SettleHooks hooks, QStringList names, QString cardAuthorizationCode);

}   // namespace settle

namespace netsync {
class PosNetworkProvider;
}

namespace settle {

// Places a pay-later home delivery unsettled; the remark typed on the settle
// screen goes to the kitchen as the order notes.
// The settle screen's split payments: the rows are cleared whatever the
// result; on success the order complete dialog opens over the screen.
QCoro::Task<bool> settleSplitPayments(CheckOutProvider &checkout, CartProvider &cart, ordering::OrderParts orders,
                                      SettleHooks hooks, bool isPlacedOrder);

QCoro::Task<> placePayLater(CheckOutProvider &checkout, CartProvider &cart, netsync::PosNetworkProvider *network,
                            ordering::OrderParts orders, orders::OrderCustomerModel customer, QString remark);

}   // namespace settle
