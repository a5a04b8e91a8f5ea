#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace orders {
struct ActiveOrderModel;
}

namespace startup {

// Connects the terminal sync to the order store, the table plan and the
// kitchen printers, and starts it.
void initNetworkSync();
// Once the terminal sync has loaded: asks for this device's role when none
// was ever chosen, on the root navigator's window.
void promptLanRoleOnUpgrade();

// Prints the given tickets of an order received from another terminal, one
// after another, when the admin's auto print is on; a ticket that fails
// does not stop the next.
using KotPrint = std::function<QCoro::Task<>(const orders::ActiveOrderModel &order, const QString &kotId)>;
QCoro::Task<> printRemoteKots(orders::ActiveOrderModel order, QStringList kotIds, KotPrint print);

}   // namespace startup
