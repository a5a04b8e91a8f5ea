#pragma once

#include "local_database_source/models/order_customer_model.h"
#include "local_database_source/models/order_method.h"

#include <QDialog>

#include <optional>

class AddressFieldsForm;
class CartProvider;
class CheckOutCustomerProvider;
class CustomerDetailsForm;
class QPushButton;
namespace localdb {
class LocalStore;
}
namespace ordering {
class CustomerLookup;
}

namespace menu {

// Who the order is for and its notes, recorded from the menu screen before
// the order is placed: the checkout's customer form (and the address form
// for a delivery), loaded from the active seat's pending customer and saved
// back into it. A tap outside or Cancel closes it without saving.
class CustomerDetailsPopup : public QDialog {
    Q_OBJECT

public:
    // The typed texts the saved customer is made of.
    struct Texts {
        QString name, email, notes, carNumber, mobile, whatsapp;
    };
    // `store` holds the shop's address parts; none leaves them as they are.
    CustomerDetailsPopup(CartProvider &cart, CheckOutCustomerProvider &checkout, ordering::CustomerLookup &orders,
                         localdb::LocalStore *store, QWidget *parent = nullptr);
    static CustomerDetailsPopup *present(QWidget *parent = nullptr);

    static orders::OrderCustomerModel buildCustomer(const Texts &texts, const CheckOutCustomerProvider &checkout,
                                                    std::optional<orders::OrderMethod> method);

    CustomerDetailsForm *form() const { return m_form; }
    AddressFieldsForm *addressForm() const { return m_address; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void syncProviderState(const std::optional<orders::OrderCustomerModel> &customer);
    void fetchEnableFields();
    void onSave();

    CartProvider &m_cart;
    CheckOutCustomerProvider &m_checkout;
    ordering::CustomerLookup &m_orders;
    localdb::LocalStore *m_store = nullptr;
    CustomerDetailsForm *m_form = nullptr;
    AddressFieldsForm *m_address = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

}   // namespace menu
