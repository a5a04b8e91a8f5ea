/*
 * Declares a row that keeps no amount or method of its own: both live in the payment provider,
 * which must outlive the card.
 */
#pragma once

#include <QFrame>

class CheckOutPaymentProvider;
class QLineEdit;
class QPushButton;

namespace ordering {
class PaymentMethodsProvider;
}

// One split payment row: its amount and its payment method.
class SplitPaymentFieldCard : public QFrame {
    Q_OBJECT

public:
    SplitPaymentFieldCard(CheckOutPaymentProvider &payment, ordering::PaymentMethodsProvider &orders, int index,
                          QWidget *parent = nullptr);

    QLineEdit *amountField() const { return m_amount; }

private:
    void refreshMethod();
    void chooseMethod();

    CheckOutPaymentProvider &m_payment;
    ordering::PaymentMethodsProvider &m_orders;
    // Position in the provider's split list, fixed for the card's life; a changed row count brings
    // new cards.
    int m_index;
    QLineEdit *m_amount = nullptr;
    QPushButton *m_method = nullptr;
};
