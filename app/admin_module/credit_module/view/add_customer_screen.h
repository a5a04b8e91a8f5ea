#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BusyButton;
class CountryDropdownField;
class CountryPhoneField;
class CustomAdminAppbar;
class CustomMobileAppBar;
class PhoneInputField;
class QGridLayout;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace credit {

class AddCustomerFormProvider;
class TapCard;
class TickBox;

// One scrolling page that adds a credit customer, or edits the one given.
// The choices live in the shared form state, which every opening resets;
// the text boxes are the screen's. A successful save reloads what the
// customer changes and closes the page; once the server has the customer,
// further taps of save do nothing, so a slow or failing refresh never sends
// it twice.
class AddCustomerScreen : public QWidget {
    Q_OBJECT

public:
    // What a saved customer refreshes before the page closes (the credit
    // list, the customer register). Its failure does not keep the page open.
    using Refresh = std::function<QCoro::Task<>()>;

    AddCustomerScreen(AddCustomerFormProvider &form, std::optional<CreditCustomer> customer, Refresh refresh,
                      QWidget *parent = nullptr);
    ~AddCustomerScreen() override;

    // What a tap of the save control runs.
    QCoro::Task<> save();
    // Closes the page, whatever was typed.
    void cancel();

    bool isMobileLayout() const { return m_mobile; }
    // The page is set up: the opening step, address fields included, is done.
    bool isReady() const { return m_ready; }
    const std::optional<CreditCustomer> &customer() const { return m_customer; }

    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QLineEdit *emailField() const { return m_email; }
    CountryPhoneField *phoneField() const { return m_phone; }
    CountryPhoneField *whatsappField() const { return m_whatsapp; }
    CountryDropdownField *countryField() const { return m_country; }
    QLineEdit *creditLimitField() const { return m_creditLimit; }
    QToolButton *creditUpButton() const { return m_creditUp; }
    QToolButton *creditDownButton() const { return m_creditDown; }
    PhoneInputField *customDaysField() const { return m_customDays; }
    QLineEdit *taxIdField() const { return m_taxId; }
    TapCard *typeCard(CustomerType type) const;
    QPushButton *termChip(PaymentTerm term) const;
    TapCard *addressHeader() const { return m_addressHeader; }
    TapCard *taxInvoiceBox() const { return m_taxBox; }
    // The box of an enabled address field; none for another id.
    QLineEdit *addressField(int fieldId) const;
    QLabel *noAddressFieldsLabel() const { return m_noAddressFields; }
    BusyButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The message under a box, empty while none is shown.
    QString errorOf(const QWidget *box) const;

private:
    struct AddressBox {
        int fieldId = 0;
        QLineEdit *box = nullptr;
        QWidget *cell = nullptr;
    };

    QCoro::Task<> open();
    void closePage();
    void follow();
    void arrange(bool mobile);

    // Sections (add_customer_sections.cpp).
    QWidget *headerCard(QWidget *parent);
    QWidget *countrySection(QWidget *parent);
    QWidget *customerTypeSelector(QWidget *parent);
    QWidget *customerDetailsSection(QWidget *parent);
    QWidget *setCreditSection(QWidget *parent);
    QWidget *addressSection(QWidget *parent);
    QWidget *taxInvoicingSection(QWidget *parent);
    QWidget *buttonBar(QWidget *parent);
    void showCountries();
    void showCustomerType();
    void showPaymentTerm();
    void showAddressCard();
    void rebuildAddressFields();
    void showAddressTexts();
    void showTaxInvoicing();
    void showSubmitting();
    void arrangeAddressFields();

    // The credit limit box.
    void setCreditLimitText(const QString &text);
    void onCreditLimitEdited(const QString &typed);
    void stepCreditLimit(double step);
    bool checkCreditLimit();
    // The limit to send: the stored one while the box shows it unchanged.
    double creditLimitValue() const;

    bool checkFields();

    AddCustomerFormProvider &m_form;
    const std::optional<CreditCustomer> m_customer;
    Refresh m_refresh;
    bool m_mobile = false;
    bool m_arranged = false;
    bool m_ready = false;
    // The server has the customer: the page only waits to close.
    bool m_saved = false;

    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QVBoxLayout *m_page = nullptr;
    QLabel *m_headerSubtitle = nullptr;
    CountryDropdownField *m_country = nullptr;
    TapCard *m_individual = nullptr;
    TapCard *m_company = nullptr;
    QList<QLabel *> m_typeSubtitles;

    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_email = nullptr;
    CountryPhoneField *m_phone = nullptr;
    CountryPhoneField *m_whatsapp = nullptr;
    QWidget *m_firstNameCell = nullptr;
    QWidget *m_lastNameCell = nullptr;
    QWidget *m_emailCell = nullptr;
    QWidget *m_phoneCell = nullptr;
    QWidget *m_whatsappCell = nullptr;
    QLabel *m_whatsappLabel = nullptr;
    QGridLayout *m_namesGrid = nullptr;
    QGridLayout *m_phonesGrid = nullptr;

    QLineEdit *m_creditLimit = nullptr;
    QString m_openedLimitText;
    QWidget *m_creditLimitBox = nullptr;
    QToolButton *m_creditUp = nullptr;
    QToolButton *m_creditDown = nullptr;
    QLabel *m_creditLimitError = nullptr;
    QBoxLayout *m_creditRow = nullptr;
    QList<QPushButton *> m_termChips;
    QWidget *m_customDaysInput = nullptr;
    PhoneInputField *m_customDays = nullptr;

    TapCard *m_addressHeader = nullptr;
    QToolButton *m_addressArrow = nullptr;
    QWidget *m_addressBody = nullptr;
    QLabel *m_noAddressFields = nullptr;
    QWidget *m_addressFieldsHost = nullptr;
    QGridLayout *m_addressGrid = nullptr;
    QList<AddressBox> m_addressBoxes;
    QList<std::pair<int, QString>> m_shownAddressFields;
    bool m_addressFieldsShown = false;

    TapCard *m_taxBox = nullptr;
    TickBox *m_taxTick = nullptr;
    QLabel *m_taxExplanation = nullptr;
    QWidget *m_taxIdCell = nullptr;
    QLabel *m_taxIdLabel = nullptr;
    QLineEdit *m_taxId = nullptr;

    QGridLayout *m_buttons = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_save = nullptr;
};

}   // namespace credit
