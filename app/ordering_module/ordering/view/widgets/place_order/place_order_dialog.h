#pragma once

#include "ordering_module/ordering/view/widgets/place_order/order_dialog_services.h"

#include <QCoro/QCoroTask>

#include <QDialog>

#include <optional>

class BusyButton;
class CountryPhoneField;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace ordering {

// Confirms the cart's order with the customer's details and notes, then
// places it (and prints its ticket when asked) or, with `isHold`, holds it.
class PlaceOrderDialog : public QDialog {
    Q_OBJECT

public:
    PlaceOrderDialog(OrderDialogServices services, bool isHold, QWidget *parent = nullptr);

    // The dialog over `parent`, deleted when closed.
    static PlaceOrderDialog *present(OrderDialogServices services, bool isHold, QWidget *parent);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *notesField() const { return m_notes; }
    CountryPhoneField *mobileField() const { return m_mobile; }
    CountryPhoneField *whatsappField() const { return m_whatsapp; }
    QLabel *totalLabel() const { return m_total; }

    // Runs the form's rules and shows their messages; true when all pass.
    bool validate();
    orders::OrderCustomerModel buildCustomerDetails() const;

private:
    QCoro::Task<> submit(bool withPrint);
    void startFromPendingCustomer();
    void followStore();
    BusyButton *cta(const QString &labelKey, const QString &variant, bool withPrint);

    OrderDialogServices m_services;
    bool m_isHold;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailError = nullptr;
    CountryPhoneField *m_mobile = nullptr;
    CountryPhoneField *m_whatsapp = nullptr;
    QLineEdit *m_notes = nullptr;
    QLabel *m_total = nullptr;
    QList<BusyButton *> m_buttons;
};

}   // namespace ordering
