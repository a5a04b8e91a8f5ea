#pragma once

#include "ordering_module/ordering/models/order_type.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace ordering {

class OrderBoardState;

// The text of a board's tab: the label alone on phones, else with its count.
QString orderTabText(const QString &label, int count, bool phone);
// The types the filter offers; the held board has no home delivery.
QList<OrderType> orderFilterTypes(bool hideHomeDelivery);

// The boards' header: the active, past and held tabs with their counts, and
// the order-type filter of the selected board.
class OrderHeader : public QWidget {
    Q_OBJECT

public:
    OrderHeader(OrderBoardState &orders, bool phone, QWidget *parent = nullptr);

    QList<QPushButton *> tabs() const { return m_tabs; }
    QComboBox *filter() const { return m_filter; }

private:
    void update();

    OrderBoardState &m_orders;
    bool m_phone;
    QList<QPushButton *> m_tabs;
    QComboBox *m_filter = nullptr;
    bool m_filling = false;
};

}   // namespace ordering
