#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace onlineorder {

// The decline dialog: true after a successful decline, false from Cancel,
// none from the close icon or a tap outside. A refused decline keeps it open.
QCoro::Task<std::optional<bool>> askDeclineOrder(QWidget *parent, QString orderId);
// Confirms cancelling a booked courier: true after Yes (whatever the
// cancellation's outcome), false from No.
QCoro::Task<bool> askDeleteCourierOrder(QWidget *parent, QString courierOrderId, QString deliveryPartner);

}   // namespace onlineorder
