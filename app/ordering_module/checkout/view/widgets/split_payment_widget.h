/*
 * Declares the container for the split rows; the rows' data stays in the payment provider.
 */
#pragma once

#include <QWidget>

class CheckOutPaymentProvider;
class QVBoxLayout;

namespace ordering {
class PaymentMethodsProvider;
}

// The split payment rows with their back and add buttons.
class SplitPaymentWidget : public QWidget {
    Q_OBJECT

public:
    SplitPaymentWidget(CheckOutPaymentProvider &payment, ordering::PaymentMethodsProvider &orders,
                       QWidget *parent = nullptr);

private:
    void rebuildRows();

    CheckOutPaymentProvider &m_payment;
    ordering::PaymentMethodsProvider &m_orders;
    QVBoxLayout *m_rows = nullptr;
    // Starts at -1, which no row count equals, so the first rebuildRows() always runs through.
    int m_shownRows = -1;
};
