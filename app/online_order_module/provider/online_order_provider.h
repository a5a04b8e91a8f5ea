#pragma once

#include "core/utils/interval_timer.h"
#include "online_order_module/model/online_order_models.h"
#include "core/operation/request_sequence.h"
#include "shared/status/holder_status.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class OnlineOrderRepository;
class OrderCountdown;

// What the desk holds of one tab: its loaded orders, paging, busy and error
// state and the order selected in it.
struct OrderTabState {
    QList<onlineorder::OrderDetailsModel> orders;   // in the server's order
    bool isLoading = false;                         // a first load while nothing is shown
    bool isRefreshing = false;                      // a reload while orders are shown
    bool isLoadingMore = false;                     // the next page
    bool hasMore = true;
    int loadedCount = 0;            // sent as `start` of the next page
    std::optional<QString> error;   // the user text of a failed first load
    std::optional<onlineorder::OrderDetailsModel> selectedOrder;
    bool hasLoaded = false;
    RequestSequence requestSeq;

    // Empty and idle again; `hasLoaded` stays, and loads under way are dropped.
    void reset();
};

// The one state holder of the online-order desk: per tab the loaded orders
// with paging and selection, the counts on the tabs, the missed-order
// countdowns of the New tab, the order actions guarded per order, and what
// the push channel and the app bars call. Emits changed() on every change;
// nothing reaches the screens as an exception.
class OnlineOrderProvider : public QObject, public OnlineOrderStatus {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;   // the current time in UTC
    static constexpr int kPageSize = 10;
    static constexpr std::chrono::milliseconds kTick{1000};
    static constexpr std::chrono::milliseconds kCountRefreshDelay{2000};

    explicit OnlineOrderProvider(OnlineOrderRepository *repository = nullptr, QObject *parent = nullptr);
    ~OnlineOrderProvider() override;

    // Seams for tests: the timers of the ticker and of the count refresh,
    // and the clock the countdowns read. Set before first use.
    void setTimerFactory(IntervalTimerFactory timers) { m_timers = std::move(timers); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The new-order alert that makes the app bar's icon blink.
    bool newOrderAlert() const override { return m_newOrderAlert; }
    void setNewOrderAlert(bool on) override;
    QMetaObject::Connection onOnlineOrdersChanged(QObject *receiver, std::function<void()> slot) override;
    bool pushChannelOff() const override { return m_pushChannelOff; }
    void setPushChannelOff(bool off);

    // Tabs, paging and selection.
    onlineorder::OnlineOrderTab selectedTab() const { return m_selectedTab; }
    const OrderTabState &tabState(onlineorder::OnlineOrderTab tab) const;
    const std::optional<onlineorder::OrderDetailsModel> &selectedOrder() const;
    QList<onlineorder::OrderDetailsModel> newOrders() const;
    onlineorder::OrderCountModel orderCount() const { return m_orderCount; }

    // Makes `tab` current and selects its first loaded order; loads nothing.
    void selectTab(onlineorder::OnlineOrderTab tab);
    void selectOrder(std::optional<onlineorder::OrderDetailsModel> order);
    // Loads the first page of a tab (a reload when it shows orders), or with
    // `isLoadMore` the next page; gives the tab's orders afterwards. Only the
    // latest load of a tab changes it. Nothing for the Reservation tab; an
    // empty, loaded tab when this terminal takes no online orders.
    QCoro::Task<QList<onlineorder::OrderDetailsModel>>
    getNewOrderData(onlineorder::OnlineOrderTab tab, bool isLoadMore = false, bool selectFirst = false);

    // Reloads the per-tab counts; on failure reports it and zeroes them.
    // Notifies in both cases; never throws.
    QCoro::Task<> fetchOrderCount();
    // After a pushed order: refreshes the New tab in place when it is shown,
    // else only the counts; nothing when this terminal takes no online
    // orders (DeviceFlag "0"). Never throws.
    QCoro::Task<> handleBackgroundOrderChange();
    // Merges the server's New list into the shown one: new orders first,
    // shown ones keep their place and record, orders gone from the server leave.
    QCoro::Task<> refreshNewOrdersInPlace();
    // The New order with that id: from the loaded list, else from the
    // newest 50 on the server; none when absent or the fetch fails.
    QCoro::Task<std::optional<onlineorder::OrderDetailsModel>> fetchNewOrderById(QString orderId);
    // Missed-order countdowns: the order's remaining time, or null when it is
    // not counted down.
    OrderCountdown *countdownListenable(const QString &orderId) const;
    // Reports an expired New order once per run (the ticker calls it). A
    // report the server refused for another reason than the order being
    // missed already is sent again at the next refresh of the New tab.
    QCoro::Task<> markOrderAsMissing(QString orderId);

    // The guard of the order actions: one action of a kind per order at once.
    bool isActionInFlight(const QString &orderId, onlineorder::OrderAction action) const;
    bool isChangingOrderStatus(const QString &orderId) const
    {
        return isActionInFlight(orderId, onlineorder::OrderAction::changeStatus);
    }

    // The order actions. Each shows its own failure (and, where it has one,
    // its success) and updates the lists and counts at once; the server's
    // counts follow kCountRefreshDelay after the last change.
    // Moves an order to In progress; false when refused, failed or already running.
    QCoro::Task<bool> acceptOrder(QString orderId, QString readyTime, QString orderType);
    // The text to show, or none when refused or failed; changes no list.
    QCoro::Task<std::optional<QString>> approveAndConvertOrderToPOS(QString orderId, QString readyTime);
    QCoro::Task<bool> acceptSettleOrder(QString orderId, QString readyTime, QString paymentMethodName);
    // `statusLabel` as the status menu shows it; `paidFlag` "1" or "0".
    // False when refused, failed or already running.
    QCoro::Task<bool> changeOrderStatus(QString orderId, QString statusLabel, QString paidFlag);
    QCoro::Task<bool> declineOrder(QString orderId, QString reason);
    // Drops an order that became a counter order from the lists at once.
    void removeConvertedOrder(const QString &orderId);
    QCoro::Task<> voidOrder(QString orderId);
    // True only when the server accepted the refund.
    QCoro::Task<bool> refundOrder(QString orderId, QString reason);
    QCoro::Task<> markOrderAsPaid(QString orderId);
    QCoro::Task<> updateRazorpayOrderPaidStatus(QString orderId);
    // Courier cancellations by the courier's own order id; the tab shown
    // when they began is reloaded.
    QCoro::Task<> deletePorterOrder(QString porterOrderId);
    QCoro::Task<> deleteLalamoveOrder(QString lalamoveOrderId);

    // The accept dialogs' preparation minutes (at least 1) and payment method.
    int orderMinuteCount() const { return m_orderMinuteCount; }
    void setOrderMinuteCount(int minutes);
    void resetOrderMinuteCount();
    void incrementOrderMinuteCount();
    void decrementOrderMinuteCount();
    std::optional<int> selectedPaymentMethodId() const { return m_selectedPaymentMethodId; }
    void updateOrderPaymentMethod(int id, const QString &name);
    void clearPaymentMethodSelection();

    // Stops the timers and drops the countdowns (at shutdown).
    void dispose();

signals:
    void changed();

private:
    struct ActionClaim;
    struct Removal {
        int delivered = 0;
        int missed = 0;
        int pending = 0;
    };

    OrderTabState &state(onlineorder::OnlineOrderTab tab);
    std::optional<onlineorder::OnlineOrderTab> tabHolding(const QString &orderId) const;
    onlineorder::OrderCountModel countWithoutOneFrom(onlineorder::OnlineOrderTab tab, const Removal &deltas) const;
    void scheduleCountRefresh();
    QCoro::Task<> refreshCountsSilently();
    // The server's counts; a failure zeroes and reports them, unless silent.
    QCoro::Task<> loadCounts(bool silently);
    void startCountFetch();
    void removeOrderLocally(const QString &orderId, Removal deltas);
    void patchOrderLocally(const QString &orderId, std::optional<int> orderStatus, std::optional<int> paidStatus);
    void settleSelection(OrderTabState &tab, bool selectFirst);

    bool claimAction(const QString &orderId, onlineorder::OrderAction action);
    void setInFlight(const QString &orderId, onlineorder::OrderAction action, bool on);

    void setupTimersForCurrentOrders();
    void tick();
    void clearAllTimers();
    std::chrono::milliseconds remainingFor(const QDateTime &placed) const;
    QDateTime nowUtc() const;
    QCoro::Task<> reportMissing(QString orderId);
    void retryRefusedMissingReports();
    QCoro::Task<> cancelDelivery(QString courierOrderId, bool porter);

    OnlineOrderRepository *m_repository = nullptr;
    IntervalTimerFactory m_timers = makeIntervalTimer;
    Clock m_clock;
    bool m_newOrderAlert = false;
    bool m_pushChannelOff = false;
    onlineorder::OnlineOrderTab m_selectedTab = onlineorder::OnlineOrderTab::newOrders;
    onlineorder::OrderCountModel m_orderCount;
    std::map<onlineorder::OnlineOrderTab, OrderTabState> m_tabStates;
    QHash<QString, quint32> m_inFlightActions;   // order id -> bits of OrderAction

    QHash<QString, QDateTime> m_placedTimes;
    std::map<QString, std::unique_ptr<OrderCountdown>> m_countdowns;
    QSet<QString> m_reportedMissing;
    // Reports refused for another reason than "already missed": sent again
    // at the next refresh of the New tab, never at every tick.
    QSet<QString> m_missingToRetry;
    std::unique_ptr<IntervalTimer> m_countdownTimer;
    std::unique_ptr<IntervalTimer> m_countRefreshTimer;

    int m_orderMinuteCount = 10;
    std::optional<int> m_selectedPaymentMethodId;
};
