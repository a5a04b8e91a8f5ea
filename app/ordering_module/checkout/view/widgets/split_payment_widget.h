#pragma once

#include <QWidget>

class CheckOutPaymentProvider;
class QVBoxLayout;

namespace ordering {
class OrderProvider;
}

// The split payment rows with their back and add buttons.
class SplitPaymentWidget : public QWidget {
    Q_OBJECT

public:
    SplitPaymentWidget(CheckOutPaymentProvider &payment, ordering::OrderProvider &orders, QWidget *parent = nullptr);

private:
    void rebuildRows();

    CheckOutPaymentProvider &m_payment;
    ordering::OrderProvider &m_orders;
    QVBoxLayout *m_rows = nullptr;
    int m_shownRows = -1;
};
