#pragma once

#include "ordering_module/ordering/controller/order_parts.h"

#include "local_database_source/models/active_order_model.h"

#include <QCoro/QCoroTask>

#include <QString>

class CartProvider;
class QDialog;
namespace print {
class OrderPrinter;
}

namespace netsync {
class PosNetworkProvider;
}

namespace ordering {

// What the cart's place, hold and quick-settle dialogs work with.
struct OrderDialogServices {
    CartProvider &cart;
    OrderParts orders;
    netsync::PosNetworkProvider *network = nullptr;
    print::OrderPrinter *printer = nullptr;
};

// Prints the ticket `kotId` of a placed order; a ticket the order no longer
// holds prints nothing. Without a printer nothing happens.
QCoro::Task<> printTicketOf(print::OrderPrinter *printer, orders::ActiveOrderModel order, QString kotId);

// Opens `dialog` modal over its parent; it is deleted when closed.
void openDeletingOnClose(QDialog *dialog);

}   // namespace ordering
