#pragma once

#include "local_database_source/models/shop/people_models.h"

#include <QWidget>

#include <functional>
#include <optional>

class CartProvider;
class CheckOutCustomerProvider;
class CountryPhoneField;
namespace ordering {
class CustomerLookup;
}
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class QToolButton;

// A search over the saved customers with its suggestions under the box:
// 250 ms after the last keystroke, up to ten customers and "Add New
// Customer" (offered only where that screen exists).
class CustomerSearchField : public QWidget {
    Q_OBJECT

public:
    CustomerSearchField(std::function<QList<shop::OfflineCustomerDataModel>(const QString &)> search,
                        QWidget *parent = nullptr);

    void setSelectedCustomer(const std::optional<shop::OfflineCustomerDataModel> &customer);
    void setDebounceInterval(int ms);

    QLineEdit *searchBox() const { return m_box; }
    QListWidget *suggestionList() const { return m_list; }
    QToolButton *clearButton() const { return m_clear; }

signals:
    void customerSelected(const shop::OfflineCustomerDataModel &customer);
    void customerCleared();

private:
    void onQueryChanged(const QString &text);
    void showSuggestions(const QList<shop::OfflineCustomerDataModel> &customers);
    void selectRow(int row);
    // Opens the credit customer form over the screen.
    void addNewCustomer();

    std::function<QList<shop::OfflineCustomerDataModel>(const QString &)> m_search;
    QLineEdit *m_box = nullptr;
    QToolButton *m_clear = nullptr;
    QListWidget *m_list = nullptr;
    QTimer *m_debounce = nullptr;
    QList<shop::OfflineCustomerDataModel> m_suggestions;
    bool m_hasSelection = false;
};

// The customer box of the settle screen and of the menu's customer popup:
// the saved-customer search, then name, e-mail, mobile, WhatsApp, car number
// and remarks. Choosing a saved customer fills and locks the identifying
// fields; the numbers, the chosen customer and the address live in the
// checkout customer state.
class CustomerDetailsForm : public QWidget {
    Q_OBJECT

public:
    CustomerDetailsForm(bool isMobile, bool isPopup, CheckOutCustomerProvider &checkout,
                        ordering::CustomerLookup &orders, CartProvider &cart, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *remarksField() const { return m_remarks; }
    QLineEdit *carNumberField() const { return m_carNumber; }   // none when not shown
    CountryPhoneField *mobileField() const { return m_mobile; }
    CountryPhoneField *whatsappField() const { return m_whatsapp; }   // none when not shown
    CustomerSearchField *searchField() const { return m_search; }

    // Shows the messages under the fields; false when one fails.
    bool validate();
    // A stored number reduced to its national digits.
    static QString stripDialFromNational(const QString &number, const QString &dialCode);

    void onCustomerSelected(const shop::OfflineCustomerDataModel &customer);
    void onCustomerCleared();
    // The settle screen re-checks a credit-account payment when the chosen
    // customer changes; the refusal's dialogs only after a choice.
    void setCreditRecheck(std::function<void(bool withDialogs)> recheck) { m_creditRecheck = std::move(recheck); }

private:
    void setLocked(bool locked);

    bool m_isPopup;
    CheckOutCustomerProvider &m_checkout;
    ordering::CustomerLookup &m_orders;
    CartProvider &m_cart;
    CustomerSearchField *m_search = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailError = nullptr;
    CountryPhoneField *m_mobile = nullptr;
    CountryPhoneField *m_whatsapp = nullptr;
    QLineEdit *m_carNumber = nullptr;
    QLineEdit *m_remarks = nullptr;
    std::function<void(bool withDialogs)> m_creditRecheck;
};
