#pragma once

#include "online_order_module/view/widgets/desk_services.h"

#include <QWidget>

#include <map>
#include <memory>

namespace onlineorder {

struct OrderDetailsModel;
enum class OnlineOrderTab;
class OrderActionButton;

// The actions an order's tab allows, under its card: accept and decline on
// New and Missed, refund, void and the status menu on In progress, refund,
// void and mark-as-paid on Completed, and on every tab the payment sync of
// an unpaid online payment and the view button. Server actions are dimmed
// while offline and spin while the desk runs them, wherever they started.
class OrderCardActionStrip : public QWidget {
    Q_OBJECT

public:
    enum class Button { accept, decline, refund, voidOrder, markPaid, sync, view };

    OrderCardActionStrip(const DeskServices &services, const OrderDetailsModel &order, OnlineOrderTab tab,
                         bool isMobile, QWidget *parent = nullptr);
    ~OrderCardActionStrip() override;

    // Null when the order's tab does not show it.
    OrderActionButton *button(Button which) const;
    QWidget *statusDropdown() const { return m_statusDropdown; }

private:
    OrderActionButton *add(Button which, const QString &text, const QColor &background, const QColor &textColour,
                           const QString &icon = {}, bool outlined = false);
    void refreshState();
    void refreshView();
    void onViewTapped();

    DeskServices m_services;
    std::shared_ptr<const OrderDetailsModel> m_order;
    OnlineOrderTab m_tab;
    bool m_isMobile;
    std::map<Button, OrderActionButton *> m_buttons;
    QWidget *m_statusDropdown = nullptr;
};

}   // namespace onlineorder
