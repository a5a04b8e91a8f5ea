#pragma once

#include "local_database_source/models/past_order_model.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QTimer;

namespace ordering {

class OrderRepository;
class PastOrderProvider;

// The uploads of settled orders the back end has not yet received: one order
// with its toasts, one left running after a settlement, every unsynced
// order of the drawer's order sync, and the rounds that upload by
// themselves what is still missing. The past board is read again after.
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

    // The stored shop's sales the back end may not hold yet, by POS order id
    // with their bill totals: unsynced past orders, and settled orders still
    // on the boards that no upload of this run has delivered. Read from the
    // store once, then kept as sales are settled and uploaded.
    int unsentCount() const { return int(m_unsent.size()); }
    double unsentAmount() const;
    // One upload of every unsent sale, stopping at the first lost
    // connection or time-out; the ids still unsent after it. Never throws.
    QCoro::Task<QStringList> uploadUnsent();
    // From now on rounds of uploadUnsent run by themselves while sales wait:
    // the first firstRetry after a settlement or a failure, each later one
    // twice as long after the last, up to lastRetry.
    void startRetrying();
    static std::chrono::milliseconds firstRetry;
    static std::chrono::milliseconds lastRetry;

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
    void noteUnsent(const orders::PastOrderModel &sale);
    void noteSent(const QString &posOrderId);
    // The sale as it is uploaded now; none once it is synced or gone.
    std::optional<orders::PastOrderModel> unsentSale(const QString &posOrderId) const;
    void loadUnsent();
    void scheduleRound(bool soon);
    QCoro::Task<> runRound();
    void logServerConflict(const QString &posOrderId);

    OrderRepository *m_repository = nullptr;
    PastOrderProvider &m_past;
    bool m_isUploading = false;
    bool m_isSyncingAll = false;
    int m_syncTotalCount = 0;
    int m_syncDoneCount = 0;
    QSet<QString> m_syncingOrderIds;
    // Whose last upload timed out: the back end is asked before a resend.
    QSet<QString> m_timedOut;
    QHash<QString, double> m_unsent;
    bool m_unsentLoaded = false;
    bool m_retrying = false;
    bool m_roundRunning = false;
    QTimer *m_retryTimer = nullptr;
    std::chrono::milliseconds m_retryWait = firstRetry;
};

}   // namespace ordering
