#pragma once

#include "shared/sync_dialogs/sync_order_dialog.h"

namespace ordering {

class PastOrderSync;

// The bulk upload of the unsynced past orders as the order sync dialog drives it.
class OrderBulkSync : public BulkOrderSync {
    Q_OBJECT

public:
    explicit OrderBulkSync(PastOrderSync &uploads, QObject *parent = nullptr);

    int totalToSync() const override;
    int handledCount() const override;
    QCoro::Task<nav::StepResult> syncAllUnsyncedOrders() override;

private:
    PastOrderSync &m_uploads;
};

}   // namespace ordering
