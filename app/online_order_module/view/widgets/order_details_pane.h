#pragma once

#include "online_order_module/view/widgets/desk_services.h"

#include <QStackedWidget>
#include <QString>

namespace onlineorder {

// The wide layout's right half: the details of the selected order of the
// current tab, or a hint to pick one. It follows only that selection.
class OrderDetailsPane : public QStackedWidget {
    Q_OBJECT

public:
    explicit OrderDetailsPane(const DeskServices &services, QWidget *parent = nullptr);

    // The order shown; empty while none is selected.
    QString shownOrderId() const { return m_orderId; }
    QWidget *details() const { return m_details; }

private:
    void follow();

    DeskServices m_services;
    QWidget *m_empty;
    QWidget *m_details = nullptr;
    QString m_orderId;
    int m_tab = -1;
    int m_status = 0;
    int m_paid = 0;
};

}   // namespace onlineorder
