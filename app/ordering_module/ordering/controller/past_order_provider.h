#pragma once

#include "local_database_source/models/past_order_model.h"
#include "ordering_module/ordering/models/order_type.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ordering {

class OrderRepository;

// The settled orders: the past board's day with its search and filter, its
// refresh from the server, and refund, void and payment change.
class PastOrderProvider : public QObject {
    Q_OBJECT

public:
    explicit PastOrderProvider(OrderRepository *repository, QObject *parent = nullptr);

    // The day of `date`, only the stored shop's when one is stored; notifies.
    void loadPastOrdersByDate(const QDateTime &date);
    // The selected day read again.
    void reload() { loadPastOrdersByDate(m_selectedDate); }
    // Shows the stored day at once, then the day as the server has it; only
    // the newest of overlapping refreshes clears the busy flag.
    QCoro::Task<> getPastOrdersFromAPI(QDateTime date);
    QCoro::Task<> updateSelectedDate(QDateTime date);
    void searchPastOrders(const QString &text);
    int getPastOrderCount() const { return int(m_pastOrders.size()); }
    std::optional<orders::PastOrderModel> getPastOrderById(const QString &posOrderId) const;
    // Throws OrderStoreError.
    void insertIntoPastOrder(const QString &posOrderId, const orders::PastOrderModel &pastOrder);
    // Synced orders older than 30 days go; unsynced ones stay.
    void cleanupOldSyncedOrders();
    // These three end in toasts and never throw.
    QCoro::Task<> refundPastOrder(QString orderId, QString posOrderId, QString reason);
    // Told the POS order id of each sale refunded or voided here, so that
    // its order leaves the boards if it is still on them.
    void setOnSaleEnded(std::function<QCoro::Task<>(QString posOrderId)> ended) { m_onSaleEnded = std::move(ended); }
    QCoro::Task<> voidPastOrder(QString orderId, QString posOrderId);
    QCoro::Task<> updatePaymentMethod(orders::PastOrderModel pastOrder, QString orderId, QString posOrderId,
                                      QString methodName, qint64 methodId);

    QList<orders::PastOrderModel> pastOrders() const { return m_pastOrders; }
    QList<orders::PastOrderModel> filteredPastOrders() const { return m_filteredPastOrders; }
    QDateTime selectedDate() const { return m_selectedDate; }
    QString pastSearchQuery() const { return m_pastSearchQuery; }
    bool isSearchActive() const { return !m_pastSearchQuery.isEmpty(); }
    OrderType pastOrderTypeFilter() const { return m_pastOrderTypeFilter; }
    // Stores the board's filter and re-filters; notifies.
    void setPastOrderTypeFilter(OrderType type);
    // Today, no search and no filter, without notifying.
    void resetView();

    bool isPastOrdersLoading() const { return m_isPastOrdersLoading; }
    int pastOrdersRequestId() const { return m_pastOrdersRequests.latest(); }
    bool isVoiding() const { return m_isVoiding; }
    bool isRefunding() const { return m_isRefunding; }
    std::optional<QString> updatingPaymentOrderId() const { return m_updatingPaymentOrderId; }
    bool isUpdatingPaymentMethod(const QString &orderId) const { return m_updatingPaymentOrderId == orderId; }

signals:
    void changed();

private:
    void applyPastFilter();

    OrderRepository *m_repository = nullptr;
    QList<orders::PastOrderModel> m_pastOrders;
    QList<orders::PastOrderModel> m_filteredPastOrders;
    QDateTime m_selectedDate;
    QString m_pastSearchQuery;
    OrderType m_pastOrderTypeFilter = OrderType::all;
    std::optional<QString> m_updatingPaymentOrderId;
    bool m_isVoiding = false;
    bool m_isRefunding = false;
    bool m_isPastOrdersLoading = false;
    RequestSequence m_pastOrdersRequests;
    std::function<QCoro::Task<>(QString)> m_onSaleEnded;
};

}   // namespace ordering
