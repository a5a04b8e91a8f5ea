#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QCoro/QCoroTask>
#include <QFrame>

class QHBoxLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace onlineorder {

// Who ordered, how and when, the courier's booking and the payment of one
// order. Copies and opens what it shows; its one server action is the
// courier cancellation it asks about.
class OrderCustomerInfoCard : public QFrame {
    Q_OBJECT

public:
    OrderCustomerInfoCard(const OrderDetailsModel &order, bool isMobile, QWidget *parent = nullptr);

    // Null when the order has no number or no booking to follow.
    QToolButton *callButton() const { return m_call; }
    QWidget *courierRow() const { return m_courierRow; }
    QPushButton *trackButton() const { return m_track; }
    QPushButton *cancelCourierButton() const { return m_cancelCourier; }

    // What the buttons do.
    void callCustomer();
    void openTracking();
    QCoro::Task<> cancelCourier();

private:
    void addHeaderChips(QVBoxLayout *column);
    // A picture, the value in at most two lines and a copy button.
    QHBoxLayout *addInfoRow(QVBoxLayout *column, const QString &picture, const QString &text, const QString &copiedKey,
                            bool isPorterId = false, bool showCallButton = false);
    void addCourierRow(QVBoxLayout *column);
    void addPaymentFooter(QVBoxLayout *column);

    OrderDetailsModel m_order;
    bool m_isMobile;
    QToolButton *m_call = nullptr;
    QWidget *m_courierRow = nullptr;
    QPushButton *m_track = nullptr;
    QPushButton *m_cancelCourier = nullptr;
};

}   // namespace onlineorder
