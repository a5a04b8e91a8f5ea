#pragma once

#include "online_order_module/model/online_order_models.h"
#include "shared/status/holder_status.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class OnlineOrderRepository;
namespace print {
class OrderPrinter;
}

// State holder of the online-order desk. What exists so far is what the push
// channels and the app bars call: the new-order alert, the New tab's orders
// refreshed in place, the per-tab counts, finding and printing a pushed
// order and accepting it into In progress. The desk grows it.
class OnlineOrderProvider : public QObject, public OnlineOrderStatus {
    Q_OBJECT

public:
    explicit OnlineOrderProvider(OnlineOrderRepository *repository = nullptr, QObject *parent = nullptr);

    // The new-order alert that makes the app bar's icon blink.
    bool newOrderAlert() const override { return m_newOrderAlert; }
    void setNewOrderAlert(bool on) override;
    QMetaObject::Connection onOnlineOrdersChanged(QObject *receiver, std::function<void()> slot) override;
    bool pushChannelOff() const override { return m_pushChannelOff; }
    void setPushChannelOff(bool off);

    onlineorder::OnlineOrderTab selectedTab() const { return m_selectedTab; }
    void selectTab(onlineorder::OnlineOrderTab tab);
    QList<onlineorder::OrderDetailsModel> newOrders() const { return m_newOrders; }
    onlineorder::OrderCountModel orderCount() const { return m_orderCount; }

    // Reloads the per-tab counts; on failure reports it and zeroes them.
    // Notifies in both cases; never throws.
    QCoro::Task<> fetchOrderCount();
    // After a pushed order: refreshes the New tab in place when it is shown,
    // else only the counts; nothing when this terminal takes no online
    // orders (DeviceFlag "0"). Never throws.
    QCoro::Task<> handleBackgroundOrderChange();
    // Merges the server's New list into the shown one: new orders first,
    // shown ones keep their place, orders gone from the server leave.
    QCoro::Task<> refreshNewOrdersInPlace();
    // The New order with that id: from the loaded list, else from the
    // newest 50 on the server; none when absent or the fetch fails.
    QCoro::Task<std::optional<onlineorder::OrderDetailsModel>> fetchNewOrderById(QString orderId);
    // Prints a pushed order's bill and kitchen ticket as the settings ask,
    // fetching it when not given. Throws "Order not found: <id>" when absent.
    QCoro::Task<> autoPrintNewOrder(print::OrderPrinter *printProvider, QString orderId,
                                    std::optional<onlineorder::OrderDetailsModel> order);
    // Moves an order to In progress; false (with the failure shown) when the
    // server refused or was unreachable.
    QCoro::Task<bool> acceptOrder(QString orderId, QString readyTime, QString orderType);

signals:
    void changed();

protected:
    OnlineOrderRepository *m_repository = nullptr;

private:
    bool m_newOrderAlert = false;
    bool m_pushChannelOff = false;
    onlineorder::OnlineOrderTab m_selectedTab = onlineorder::OnlineOrderTab::newOrders;
    onlineorder::OrderCountModel m_orderCount;
    QList<onlineorder::OrderDetailsModel> m_newOrders;
    bool m_newHasMore = true;
    int m_newRequestSeq = 0;
};
