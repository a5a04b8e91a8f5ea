#pragma once

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/shop/user_models.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QAbstractButton;

namespace localdb {
class LocalStore;
}

namespace ordering {

class ActiveOrderProvider;

// The shop's active waiters in the users box's order; none when the box is
// not open.
QList<shop::OfflineUserModel> storedCaptains(localdb::LocalStore &store);

// Hands an active dine-in order to another captain: the waiters listed, the
// current one marked, a tap moves the order. One transfer at a time.
class TransferCaptainDialog : public QDialog {
    Q_OBJECT

public:
    TransferCaptainDialog(ActiveOrderProvider &orders, orders::ActiveOrderModel order,
                          QList<shop::OfflineUserModel> captains, QWidget *parent = nullptr);

    // Opens it over `context`'s window with the stored waiters; a tap
    // outside closes it.
    static void show(QWidget *context, ActiveOrderProvider &orders, const orders::ActiveOrderModel &order);
    using QDialog::show;

    // A tap on the row of `captainId`; does nothing on the current captain or
    // while a transfer runs. True when the order moved.
    QCoro::Task<bool> transferTo(int captainId);

    QList<QAbstractButton *> rows() const { return m_rows; }
    std::optional<int> transferring() const { return m_transferring; }
    QAbstractButton *closeButton() const { return m_close; }
    QAbstractButton *cancelButton() const { return m_cancel; }

private:
    void updateRows();
    bool isCurrent(const shop::OfflineUserModel &captain) const;

    ActiveOrderProvider &m_orders;
    orders::ActiveOrderModel m_order;
    QList<shop::OfflineUserModel> m_captains;
    QList<QAbstractButton *> m_rows;
    std::optional<int> m_transferring;
    QAbstractButton *m_close = nullptr;
    QAbstractButton *m_cancel = nullptr;
};

}   // namespace ordering
