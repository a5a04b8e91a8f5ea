#pragma once

#include <QWidget>

#include <functional>

class BusyButton;
class CartProvider;
class CheckOutProvider;
class QStackedWidget;
class SplitPaymentButton;
namespace ordering {
class ActiveOrderProvider;
}

// The Proceed button, busy while the order store is.
class ProceedButtonWidget : public QWidget {
    Q_OBJECT

public:
    ProceedButtonWidget(ordering::ActiveOrderProvider &orders, std::function<void()> onProceed,
                        QWidget *parent = nullptr);

    BusyButton *button() const { return m_button; }

private:
    BusyButton *m_button;
};

// The settle screen's right-hand panel: the details step (the form, the
// summary in the compact layout, Proceed, split payment) or the payment step.
class SettleInteractivePanel : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        QWidget *form = nullptr;
        QWidget *summary = nullptr;   // only in the compact layout
        std::function<QWidget *(QWidget *parent)> paymentStep;
        std::function<void()> onProceed;
    };
    SettleInteractivePanel(bool isPlacedOrder, CheckOutProvider &checkout, CartProvider &cart,
                           ordering::ActiveOrderProvider &orders, Parts parts, QWidget *parent = nullptr);

    // The split payment button is offered without split payment on, without
    // an accepted credit customer, and not for a home delivery paid later.
    static bool offersSplitPayment(bool splitOn, bool creditCustomer, bool homeDelivery, int selectedOption);

    SplitPaymentButton *splitButton() const { return m_split; }
    ProceedButtonWidget *proceed() const { return m_proceed; }
    QWidget *paymentStep() const { return m_paymentStep; }

private:
    void refresh();

    CheckOutProvider &m_checkout;
    CartProvider &m_cart;
    Parts m_parts;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_paymentStep = nullptr;
    ProceedButtonWidget *m_proceed = nullptr;
    SplitPaymentButton *m_split = nullptr;
    int m_shownStep = -1;
};
