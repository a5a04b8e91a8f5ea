#pragma once

#include "local_database_source/models/past_order_model.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QSet>
#include <QString>

namespace ordering {

class OrderRepository;
class PastOrderProvider;

// The uploads of settled orders the back end has not yet received: one order
// with its toasts, one left running after a settlement, and every unsynced
// order of the drawer's order sync. The past board is read again after.
class PastOrderSync : public QObject {
    Q_OBJECT

public:
    PastOrderSync(OrderRepository *repository, PastOrderProvider &past, QObject *parent = nullptr);

    // Uploads one order with its toasts; an upload that fails leaves it
    // unsynced and never throws.
    QCoro::Task<> syncPosOrder(orders::PastOrderModel pastOrder);
    // The same upload started and left running, without the busy flag: a
    // settlement ends before the back end answers, and an order whose
    // upload fails stays unsynced for the order sync.
    void syncPosOrderInBackground(orders::PastOrderModel pastOrder);
    // Every unsynced order: verified with the server in slices of
    // kVerifySliceSize, the rest uploaded by at most kUploadWorkers at once.
    // One summary toast; never throws.
    QCoro::Task<> syncAllUnsyncedOrders();
    static constexpr int kVerifySliceSize = 50;
    static constexpr int kUploadWorkers = 3;

    // syncPosOrder is running.
    bool isUploading() const { return m_isUploading; }
    bool isSyncingAll() const { return m_isSyncingAll; }
    int syncTotalCount() const { return m_syncTotalCount; }
    int syncDoneCount() const { return m_syncDoneCount; }
    QSet<QString> syncingOrderIds() const { return m_syncingOrderIds; }

signals:
    void changed();

private:
    QCoro::Task<bool> guardedSyncPosOrder(orders::PastOrderModel pastOrder);
    // syncPosOrder without the busy flag.
    QCoro::Task<> uploadWithToasts(orders::PastOrderModel pastOrder);
    bool markSyncedIfServerMatches(const orders::PastOrderModel &pastOrder, const jsonutil::Json *serverObject);
    void logServerConflict(const QString &posOrderId);

    OrderRepository *m_repository = nullptr;
    PastOrderProvider &m_past;
    bool m_isUploading = false;
    bool m_isSyncingAll = false;
    int m_syncTotalCount = 0;
    int m_syncDoneCount = 0;
    QSet<QString> m_syncingOrderIds;
};

}   // namespace ordering
