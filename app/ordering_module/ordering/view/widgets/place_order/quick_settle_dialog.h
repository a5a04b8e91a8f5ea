#pragma once

#include "ordering_module/ordering/view/widgets/place_order/order_dialog_services.h"

#include <QCoro/QCoroTask>

#include <QDialog>

class BusyButton;
class QGridLayout;
class QLabel;
class QPushButton;

namespace ordering {

// Places and settles the cart's order in one step with one of the shop's
// payment methods, then prints the bill and the kitchen ticket.
class QuickSettleDialog : public QDialog {
    Q_OBJECT

public:
    QuickSettleDialog(OrderDialogServices services, bool isMobile, QWidget *parent = nullptr);
    // Tells the customer display that the dialog is gone.
    ~QuickSettleDialog() override;

    // The dialog over `parent`, deleted when closed.
    static QuickSettleDialog *present(OrderDialogServices services, bool isMobile, QWidget *parent);

    QLabel *totalLabel() const { return m_total; }
    BusyButton *settleButton() const { return m_settle; }
    // Resolves once the methods are loaded and the first active one chosen.
    QCoro::Task<> started() { return start(); }

private:
    QCoro::Task<> start();
    QCoro::Task<> settle();
    void rebuildMethods();
    void followStore();

    OrderDialogServices m_services;
    bool m_isMobile;
    QLabel *m_total = nullptr;
    QWidget *m_loader = nullptr;
    QWidget *m_chips = nullptr;
    QGridLayout *m_chipGrid = nullptr;
    BusyButton *m_settle = nullptr;
    QList<qint64> m_shownIds;
    QList<QPushButton *> m_chipButtons;
};

}   // namespace ordering
