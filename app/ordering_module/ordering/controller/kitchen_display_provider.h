#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>

namespace ordering {

class OrderRepository;

// The calls that keep the kitchen display in line with the tickets. None of
// them fails: the display is told what it can be told.
class KitchenDisplayProvider : public QObject {
    Q_OBJECT

public:
    explicit KitchenDisplayProvider(OrderRepository *repository, QObject *parent = nullptr);

    QCoro::Task<> notifyKdsOrderStatus(QString orderId, QString status);
    QCoro::Task<QString> saveKotOrderForKds(orders::ActiveOrderModel order);
    QCoro::Task<> updateKotItemQtyForKds(QString itemId, QString kotId, QString orderId, qint64 quantity);
    QCoro::Task<> voidKotAndItemForKDS(QString kotId, QString orderId);
    // A new ticket to the kitchen display, then its status: started here and
    // left running, so that the counter never waits on the display.
    void sendNewKotToKdsInBackground(orders::ActiveOrderModel order, QString status);

private:
    OrderRepository *m_repository = nullptr;
};

}   // namespace ordering
