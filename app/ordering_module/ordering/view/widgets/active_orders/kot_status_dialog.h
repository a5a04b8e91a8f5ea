#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QCoro/QCoroTask>

#include <QAbstractButton>
#include <QDialog>
#include <QString>

#include <optional>

namespace ordering {

class OrderProvider;

// The small dialog offering the statuses that may follow a ticket's status.
// It closes with the chosen stored status text, or with none on its close
// button or a tap outside.
class KotStatusDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 300;

    KotStatusDialog(const QStringList &nextStatuses, QWidget *parent = nullptr);
    std::optional<QString> chosenStatus() const { return m_chosen; }

private:
    std::optional<QString> m_chosen;
};

// The chosen status; none, at once and showing nothing, when no status
// follows.
QCoro::Task<std::optional<QString>> showKotStatusDialog(QWidget *parent, QString status, QString deliveryMethod);

// The full-width button at the foot of a ticket card: the status in its
// colour; a press offers the following statuses and applies the choice.
class KotStatusButton : public QAbstractButton {
    Q_OBJECT

public:
    KotStatusButton(OrderProvider *orders, const QString &status, const QString &deliveryMethod,
                    const orders::ActiveOrderModel &order, const orders::OrderKotModel &ticket,
                    QWidget *parent = nullptr);

    QString status() const { return m_status; }
    QSize sizeHint() const override;
    // What a press runs; done when the chosen status is applied.
    QCoro::Task<> choose();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OrderProvider *m_orders;
    QString m_status;
    QString m_deliveryMethod;
    QString m_orderId;
    QString m_kotId;
};

}   // namespace ordering
