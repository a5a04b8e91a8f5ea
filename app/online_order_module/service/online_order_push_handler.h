#pragma once

#include "core/socket/online_order_push_sink.h"
#include "online_order_module/model/online_order_models.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class AutoOrderService;
struct PrintingObj;
class OnlineOrderRepository;
class OnlineOrderProvider;
namespace ordering {
class ActiveOrderProvider;
class KitchenDisplayProvider;
}   // namespace ordering
namespace print {
class OrderPrinter;
}

// What a pushed online order or table booking does on this terminal: the
// sound and the desk's alert, the automatic print (once per order id), the
// toast, automatic acceptance, and the refresh of the desk and reservations.
class OnlineOrderPushHandler final : public OnlineOrderPushSink {
    Q_OBJECT

public:
    // `printer` may be null where nothing prints; `orders`, `kitchen` and
    // `approvals` serve automatic acceptance into counter orders
    // (AutoOrderService).
    OnlineOrderPushHandler(OnlineOrderProvider *desk, print::OrderPrinter *printer,
                           ordering::ActiveOrderProvider *orders = nullptr,
                           ordering::KitchenDisplayProvider *kitchen = nullptr,
                           OnlineOrderRepository *approvals = nullptr, QObject *parent = nullptr);
    ~OnlineOrderPushHandler() override;

    void orderAnnounced(const nlohmann::ordered_json &payload) override;
    // What orderAnnounced starts: done when the order is accepted or left on
    // the desk; its print may still be running. Never throws.
    QCoro::Task<> announce(nlohmann::ordered_json payload);
    void tableBooked() override;

private:
    QPointer<OnlineOrderProvider> m_desk;
    QPointer<print::OrderPrinter> m_printer;
    std::shared_ptr<AutoOrderService> m_autoOrder;
    // Order ids whose print has been decided but not yet stored as printed,
    // shared by every handler so that a second connection's does not print
    // them again.
    std::shared_ptr<QSet<QString>> m_printsInFlight;
};

namespace onlineorder {

// What the automatic print of a pushed order puts out on this terminal.
struct PushedPrint {
    bool kitchenTicket = false;
    bool bill = false;
};
// As the print switches say; in demo mode never the bill, which would open
// on screen over whatever is shown.
PushedPrint pushedPrintParts();
// What the push of this order has printed: nothing unless its id is among
// those stored as printed.
PushedPrint printedWhenPushed(const QString &orderId);

// An online order's row under the names the print data reads (those the
// desk writes an order under), from the row as the order API sends it.
nlohmann::ordered_json printRowOf(const nlohmann::ordered_json &row);
// The print data of an online order, its items included; with `readyTime`
// its kitchen ticket shows that time.
PrintingObj printDataOf(const OrderDetailsModel &order, const std::optional<QString> &readyTime = std::nullopt);

}   // namespace onlineorder
