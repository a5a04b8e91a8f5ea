#pragma once

#include "online_order_module/view/widgets/desk_services.h"

#include <QFrame>
#include <QString>

#include <memory>

class QGraphicsDropShadowEffect;

namespace onlineorder {

struct OrderDetailsModel;
enum class OnlineOrderTab;
class OrderCardActionStrip;

// What a card shows of an order, apart from the widgets.
QString orderMethodPicture(const OrderDetailsModel &order);
QString orderMethodLabel(const OrderDetailsModel &order);
// The discounted amount when there is one, else the total.
double cardTotalAmount(const OrderDetailsModel &order);

// One order in the desk's list: number, time and countdown, payment state,
// method, customer, total, the address of a delivery and the action strip.
// Its highlight follows the desk's selection of the current tab; nothing
// else of it is drawn again when the desk changes.
class OrderDetailCard : public QFrame {
    Q_OBJECT

public:
    OrderDetailCard(const DeskServices &services, const OrderDetailsModel &order, OnlineOrderTab tab, bool isMobile,
                    QWidget *parent = nullptr);
    ~OrderDetailCard() override;

    bool isHighlighted() const { return m_selected; }
    OrderCardActionStrip *actionStrip() const { return m_strip; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool selectedNow() const;
    void followSelection();
    void applyLook();

    DeskServices m_services;
    QString m_orderId;
    OnlineOrderTab m_tab;
    bool m_selected = false;
    QGraphicsDropShadowEffect *m_shadow;
    OrderCardActionStrip *m_strip;
};

}   // namespace onlineorder
