#pragma once

#include "ordering_module/ordering/controller/order_parts.h"

#include <QWidget>

class AddressFieldsForm;
class CartProvider;
class CheckOutProvider;
class ConnectivityProvider;
class CreditAccountSummaryCard;
class CustomerDetailsForm;
class PaymentMethodWidget;
class QLineEdit;
class QRadioButton;
class SplitPaymentWidget;
namespace managestaff {
class ManageStaffProvider;
}
namespace ordering {
}

// Pay now or pay later, for a home delivery not yet placed.
class OrderOptionWidget : public QWidget {
    Q_OBJECT

public:
    explicit OrderOptionWidget(CheckOutProvider &checkout, QWidget *parent = nullptr);

    QRadioButton *payNow() const { return m_payNow; }
    QRadioButton *payLater() const { return m_payLater; }

private:
    void refresh();

    CheckOutProvider &m_checkout;
    QRadioButton *m_payNow;
    QRadioButton *m_payLater;
};

// The settle screen's form: the customer box, the delivery address, the
// payment timing and the payment area, with the credit account card.
class SettleFormFields : public QWidget {
    Q_OBJECT

public:
    struct Services {
        CheckOutProvider &checkout;
        CartProvider &cart;
        ordering::OrderParts orders;
        ConnectivityProvider *connectivity = nullptr;
        managestaff::ManageStaffProvider *staff = nullptr;
    };
    SettleFormFields(Services services, bool isPlacedOrder, bool isMobile, QLineEdit *cardAuth, QWidget *optionView,
                     QWidget *parent = nullptr);

    // Shows the messages under the fields; false when one fails.
    bool validate();
    // The payment is left for later: a home delivery not placed, paid later.
    static bool paymentHidden(bool homeDelivery, bool isPlacedOrder, int selectedOption);

    CustomerDetailsForm *customer() const { return m_customer; }
    AddressFieldsForm *address() const { return m_address; }
    PaymentMethodWidget *methods() const { return m_methods; }
    SplitPaymentWidget *splitPayments() const { return m_split; }
    CreditAccountSummaryCard *creditCard() const { return m_credit; }

private:
    void refresh();

    Services m_services;
    bool m_isPlacedOrder;
    bool m_homeDelivery;
    CustomerDetailsForm *m_customer = nullptr;
    AddressFieldsForm *m_address = nullptr;
    QWidget *m_optionView = nullptr;
    PaymentMethodWidget *m_methods = nullptr;
    SplitPaymentWidget *m_split = nullptr;
    CreditAccountSummaryCard *m_credit = nullptr;
};
