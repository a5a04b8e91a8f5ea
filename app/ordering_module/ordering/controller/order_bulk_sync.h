#pragma once

#include "shared/sync_dialogs/sync_order_dialog.h"

namespace ordering {

class OrderProvider;

// The order store's bulk upload as the order sync dialog drives it.
class OrderBulkSync : public BulkOrderSync {
    Q_OBJECT

public:
    explicit OrderBulkSync(OrderProvider &orders, QObject *parent = nullptr);

    int totalToSync() const override;
    int handledCount() const override;
    QCoro::Task<nav::StepResult> syncAllUnsyncedOrders() override;

private:
    OrderProvider &m_orders;
};

}   // namespace ordering
