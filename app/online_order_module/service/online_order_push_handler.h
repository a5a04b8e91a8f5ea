#pragma once

#include "core/socket/online_order_push_sink.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class AutoOrderService;
class OnlineOrderProvider;
namespace print {
class OrderPrinter;
}

// What a pushed online order or table booking does on this terminal: the
// sound and the desk's alert, the automatic print (once per order id), the
// toast, automatic acceptance, and the refresh of the desk and reservations.
class OnlineOrderPushHandler final : public OnlineOrderPushSink {
    Q_OBJECT

public:
    // `printer` may be null where nothing prints.
    OnlineOrderPushHandler(OnlineOrderProvider *desk, print::OrderPrinter *printer, QObject *parent = nullptr);
    ~OnlineOrderPushHandler() override;

    void orderAnnounced(const nlohmann::ordered_json &payload) override;
    void tableBooked() override;

private:
    QPointer<OnlineOrderProvider> m_desk;
    QPointer<print::OrderPrinter> m_printer;
    std::shared_ptr<AutoOrderService> m_autoOrder;
    // Order ids whose print has been decided but not yet stored as printed.
    std::shared_ptr<QSet<QString>> m_printsInFlight = std::make_shared<QSet<QString>>();
};
