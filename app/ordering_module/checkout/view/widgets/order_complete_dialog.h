#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QPointer>

#include <functional>

namespace print {
class OrderPrinter;
}
class QPushButton;

// The settled order's confirmation: print its bill, its kitchen ticket or
// both as often as wanted; Done is the one way out.
class OrderCompleteDialog : public QDialog {
    Q_OBJECT

public:
    // `done` forgets the checkout's order and opens a fresh ordering screen.
    OrderCompleteDialog(orders::ActiveOrderModel order, print::OrderPrinter *printer, std::function<void()> done,
                        QWidget *parent = nullptr);

    QPushButton *billButton() const { return m_bill; }
    QPushButton *kotButton() const { return m_kot; }
    QPushButton *bothButton() const { return m_both; }
    QPushButton *doneButton() const { return m_done; }

    QCoro::Task<> printBill();
    QCoro::Task<> printKot();
    QCoro::Task<> printBoth();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    static QCoro::Task<> printBillOf(QPointer<print::OrderPrinter> printer, orders::ActiveOrderModel order);
    static QCoro::Task<> printKotOf(QPointer<print::OrderPrinter> printer, orders::ActiveOrderModel order);
    static QCoro::Task<> printBothOf(QPointer<print::OrderPrinter> printer, orders::ActiveOrderModel order);
    void refreshBusy();

    orders::ActiveOrderModel m_order;
    print::OrderPrinter *m_printer;
    std::function<void()> m_onDone;
    QPushButton *m_bill = nullptr;
    QPushButton *m_kot = nullptr;
    QPushButton *m_both = nullptr;
    QPushButton *m_done = nullptr;
};
