#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QFrame>

class QVBoxLayout;

namespace onlineorder {

// The items and deals of one order in four columns (name, quantity, price,
// amount), with their notes and options, and the totals at its foot. It
// does not scroll by itself: the details scroll as a whole.
class OrderItemsCard : public QFrame {
    Q_OBJECT

public:
    OrderItemsCard(const OrderDetailsModel &order, bool isMobile, QWidget *parent = nullptr);

private:
    void addHeaderRow(QVBoxLayout *column);
    void addItemsList(QVBoxLayout *column, const QList<NewOrderItem> &items);
    void addDealsList(QVBoxLayout *column, const QList<NewOrderDeal> &deals);
    QWidget *fourColumnRow(const QString &amount, const QString &name, const QString &price, const QString &quantity,
                           bool isBoldName = false);

    bool m_isMobile;
};

}   // namespace onlineorder
