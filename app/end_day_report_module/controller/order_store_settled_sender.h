#pragma once

#include "end_day_report_module/controller/settled_order_sender.h"

namespace ordering {
class OrderRepository;
}

namespace endday {

// The settled orders of the order store: the stored shop's settled active
// orders that have no past copy yet, and its past orders not yet uploaded.
// Each goes up as the order store uploads it; one the back end already holds
// counts as sent.
class OrderStoreSettledSender : public SettledOrderSender {
public:
    explicit OrderStoreSettledSender(ordering::OrderRepository &orders) : m_orders(orders) {}

    QCoro::Task<QStringList> sendUnsent() override;

private:
    ordering::OrderRepository &m_orders;
};

}   // namespace endday
