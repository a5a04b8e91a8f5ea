/*
 * Lets the user find a stored customer or enter contact details for the checkout. The search field
 * runs a delayed lookup and reports a pick or a clear by signal; the form answers by filling or
 * emptying its fields and passing the result on. State is shared: the checkout provider holds the
 * selected customer, the numbers and the address, while the customer lookup holds the country of
 * each phone field. Signals from both providers flow back into the widgets, so changes made
 * elsewhere show up here too.
 */
#include "ordering_module/checkout/view/widgets/customer_details_form.h"

#include "core/prefs/app_pref.h"
#include "core/utils/email_validator.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/ordering/controller/customer_lookup.h"
#include "shared/country/country_code_helper.h"
#include "shared/country/country_data.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A missing or blank shop country gives "IN", so callers always get a code.
QString fallbackCountry()
{
    const QString shop = AppPref::getShopCountryCode().value_or(QString()).trimmed();
    return shop.isEmpty() ? QStringLiteral("IN") : shop;
}

// The layout reparents the field and the error label to the new box, which then owns them whatever
// parent they were made with.
QWidget *labelled(const QString &label, QWidget *field, QWidget *parent, QLabel *error = nullptr)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new QLabel(label, box));
    column->addWidget(field);
    if (error)
        column->addWidget(error);
    return box;
}

}   // namespace

CustomerSearchField::CustomerSearchField(std::function<QList<shop::OfflineCustomerDataModel>(const QString &)> search,
                                         QWidget *parent)
    : QWidget(parent), m_search(std::move(search))
{
    setObjectName(QStringLiteral("customerSearchField"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("customerSearchBox"));
    m_box->setPlaceholderText(l10n::tr("order_detail_search_by_name_phone_or_email"));
    m_box->setMinimumHeight(40);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("clearSelectedCustomer"));
    m_clear->setText(QStringLiteral("\u2715"));
    m_clear->setToolTip(l10n::tr("order_detail_clear_selected_customer"));
    m_clear->hide();
    row->addWidget(m_box, 1);
    row->addWidget(m_clear);
    column->addLayout(row);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("customerSuggestions"));
    m_list->setMaximumHeight(280);
    m_list->hide();
    column->addWidget(m_list);
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(250);
    // The text is read when the timer fires, so the search uses the latest input and not the text
    // that started the wait.
    connect(m_debounce, &QTimer::timeout, this, [this] { showSuggestions(m_search(m_box->text().trimmed())); });
    // textEdited fires for the user's typing only. The setText() and clear() calls in this class
    // therefore never start a search.
    connect(m_box, &QLineEdit::textEdited, this, &CustomerSearchField::onQueryChanged);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The flag marks the "add" row, which has no entry in m_suggestions and must be handled
        // before the row number is used as an index.
        if (item->data(Qt::UserRole).toBool()) {
            addNewCustomer();
            return;
        }
        selectRow(m_list->row(item));
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        // A search still waiting would otherwise reopen the list after the clear.
        m_debounce->stop();
        m_list->hide();
        m_box->clear();
        emit customerCleared();
    });
}

void CustomerSearchField::setDebounceInterval(int ms)
{
    m_debounce->setInterval(ms);
}

// Brings the box and the clear button in line with a selection held elsewhere. It emits nothing,
// so the form can call it from a change handler without starting a loop.
void CustomerSearchField::setSelectedCustomer(const std::optional<shop::OfflineCustomerDataModel> &customer)
{
    m_hasSelection = customer.has_value();
    m_clear->setVisible(m_hasSelection);
    m_box->setText(customer ? storedCustomerText(customer->name) : QString());
}

void CustomerSearchField::onQueryChanged(const QString &text)
{
    // Each keystroke restarts the wait, so a quick burst of typing leads to one search. Blank text
    // skips both the wait and the search and shows the list without customers.
    m_debounce->stop();
    if (text.trimmed().isEmpty()) {
        showSuggestions({});
        return;
    }
    m_debounce->start();
}

void CustomerSearchField::showSuggestions(const QList<shop::OfflineCustomerDataModel> &customers)
{
    // Customer rows are added first and in this order, so list row i is m_suggestions[i].
    // selectRow() relies on that; extra rows must come after them.
    m_suggestions = customers;
    m_list->clear();
    for (const shop::OfflineCustomerDataModel &customer : customers) {
        QString name = storedCustomerText(customer.name);
        QStringList lines{name.isEmpty() ? QStringLiteral("(no name)") : name};
        // storedCustomerText() decides whether there is a number to show. The outer trim removes
        // the leading space when the country code is empty.
        if (!storedCustomerText(customer.phoneNumber).isEmpty())
            lines
                << QStringLiteral("\u260E ")
                       + (customer.countryCode.trimmed() + QLatin1Char(' ') + customer.phoneNumber.trimmed()).trimmed();
        if (!storedCustomerText(customer.emailId).isEmpty())
            lines << QStringLiteral("\u2709 ") + customer.emailId.trimmed();
        if (!storedCustomerText(customer.address).isEmpty())
            lines << QStringLiteral("\u2302 ") + customer.address.trimmed();
        m_list->addItem(lines.join(QLatin1Char('\n')));
    }
    // The placeholder has no flags, so it is disabled and cannot be selected. selectRow() would
    // also turn it down, as m_suggestions is empty then.
    if (customers.isEmpty())
        (new QListWidgetItem(l10n::tr("order_detail_no_matching_customers"), m_list))->setFlags(Qt::NoItemFlags);
    // The row is offered only if the registry has the page, which is what lets addNewCustomer()
    // call it without asking again.
    if (nav::registry().offers(nav::Id::AddCreditCustomer)) {
        auto *add = new QListWidgetItem(QStringLiteral("+  ") + l10n::tr("order_detail_add_new_customer"), m_list);
        add->setData(Qt::UserRole, true);
    }
    m_list->setVisible(true);
}

void CustomerSearchField::addNewCustomer()
{
    m_debounce->stop();
    m_suggestions.clear();
    m_list->clear();
    m_list->hide();
    navigatorKey().push(nav::registry().call<nav::Id::AddCreditCustomer>());
}

void CustomerSearchField::selectRow(int row)
{
    // Rows beyond the customers, such as the placeholder, are ignored.
    if (row < 0 || row >= m_suggestions.size())
        return;
    // Taken by value because m_suggestions is cleared before the signal is sent; a reference into
    // the list would dangle.
    const shop::OfflineCustomerDataModel customer = m_suggestions.at(row);
    m_debounce->stop();
    m_suggestions.clear();
    m_list->clear();
    m_list->hide();
    m_box->setText(storedCustomerText(customer.name));
    m_box->clearFocus();
    // Sent last, when the list is closed and the box is settled, because the form's handler leads
    // back into setSelectedCustomer().
    emit customerSelected(customer);
}

// Reduces a stored number to its national digits. With dial code "+91", "+91 12345-67890" first
// loses the prefix and then the space and dash, giving "1234567890". A number without that exact
// prefix keeps all its digits, and one without digits gives an empty string.
QString CustomerDetailsForm::stripDialFromNational(const QString &number, const QString &dialCode)
{
    QString text = number.trimmed();
    if (text.isEmpty())
        return text;
    // This must come before the clean-up below, which would remove a plus sign and keep such a
    // dial code from matching.
    if (!dialCode.isEmpty() && text.startsWith(dialCode))
        text = text.mid(dialCode.size());
    text.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return text;
}

CustomerDetailsForm::CustomerDetailsForm(bool isMobile, bool isPopup, CheckOutCustomerProvider &checkout,
                                         ordering::CustomerLookup &orders, CartProvider &cart, QWidget *parent)
    : QWidget(parent), m_isPopup(isPopup), m_checkout(checkout), m_orders(orders), m_cart(cart)
{
    setObjectName(QStringLiteral("customerDetailsForm"));
    const bool delivery = cart.selectedMethod() == orders::OrderMethod::HomeDelivery;
    const bool takeAway = cart.selectedMethod() == orders::OrderMethod::TakeAway;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_search = new CustomerSearchField([o = &m_orders](const QString &text) { return o->searchCustomers(text); }, this);
    m_search->setSelectedCustomer(checkout.selectedOfflineCustomer());
    connect(m_search, &CustomerSearchField::customerSelected, this, &CustomerDetailsForm::onCustomerSelected);
    connect(m_search, &CustomerSearchField::customerCleared, this, &CustomerDetailsForm::onCustomerCleared);
    column->addWidget(m_search);

    auto *title = new QLabel(l10n::tr("Settle_print_customer_details"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("customerName"));
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("customerEmail"));
    m_emailError = new QLabel(this);
    m_emailError->setProperty("role", "error");
    m_emailError->hide();
    CountryPhoneField::Settings mobile;
    mobile.initialCountryCode = orders.mobileIsoCode();
    mobile.hintText = l10n::tr("mobile_number");
    // Only home delivery makes the mobile number compulsory; validate() relies on the field to
    // enforce it.
    mobile.isRequired = delivery;
    m_mobile = new CountryPhoneField(mobile, this);
    m_mobile->setObjectName(QStringLiteral("customerMobile"));
    // With the preference off no field is made, so every later use tests the pointer first. The
    // same goes for the car number.
    if (AppPref::getIsWhatsappField()) {
        CountryPhoneField::Settings whatsapp;
        whatsapp.initialCountryCode = orders.whatsappIsoCode();
        whatsapp.hintText = l10n::tr("order_detail_whatsapp_number");
        m_whatsapp = new CountryPhoneField(whatsapp, this);
        m_whatsapp->setObjectName(QStringLiteral("customerWhatsapp"));
    }
    // On mobile the preference alone is enough; elsewhere the order must also be a takeaway.
    if (AppPref::getIsCarNumber() && (isMobile || takeAway)) {
        m_carNumber = new QLineEdit(this);
        m_carNumber->setObjectName(QStringLiteral("customerCarNumber"));
    }
    m_remarks = new QLineEdit(this);
    m_remarks->setObjectName(QStringLiteral("customerRemarks"));

    QList<QWidget *> rows[3];
    rows[0] << labelled(l10n::tr("customer_name"), m_name, this)
            << labelled(l10n::tr("email_address"), m_email, this, m_emailError);
    rows[1] << labelled(l10n::tr("mobile_number"), m_mobile, this);
    if (m_whatsapp)
        rows[1] << labelled(l10n::tr("order_detail_whatsapp_number"), m_whatsapp, this);
    if (m_carNumber)
        rows[2] << labelled(l10n::tr("order_detail_car_number"), m_carNumber, this);
    rows[2] << labelled(l10n::tr("order_detail_remarks"), m_remarks, this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    int line = 0;
    for (const QList<QWidget *> &row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (isMobile)
                grid->addWidget(row.at(i), line++, 0);
            else
                grid->addWidget(row.at(i), line, i);
        }
        if (!isMobile)
            ++line;
    }
    column->addLayout(grid);

    // Typing keeps the checkout's numbers in step, with the field's country.
    connect(m_mobile, &CountryPhoneField::changed, this, [this](const QString &text) {
        const QString iso = m_orders.mobileIsoCode();
        m_checkout.setMobileNumber(AppPhoneNumber(text, iso, CountryData::dialCodeForIso(iso)));
    });
    connect(m_mobile, &CountryPhoneField::countryChanged, this, [this](const CountryModel &country) {
        // The new country is stored first, since the typing handler above reads it from there. The
        // number is then sent again because its dial code changed even though the digits did not.
        m_orders.setMobileIsoCode(country.isoCode());
        m_checkout.setMobileNumber(
            AppPhoneNumber(m_mobile->text(), country.isoCode(), CountryData::dialCodeForIso(country.isoCode())));
    });
    if (m_whatsapp) {
        connect(m_whatsapp, &CountryPhoneField::changed, this, [this](const QString &text) {
            const QString iso = m_orders.whatsappIsoCode();
            m_checkout.setWhatsappNumber(AppPhoneNumber(text, iso, CountryData::dialCodeForIso(iso)));
        });
        connect(m_whatsapp, &CountryPhoneField::countryChanged, this, [this](const CountryModel &country) {
            m_orders.setWhatsappIsoCode(country.isoCode());
            m_checkout.setWhatsappNumber(
                AppPhoneNumber(m_whatsapp->text(), country.isoCode(), CountryData::dialCodeForIso(country.isoCode())));
        });
    }
    // The lookup is the source of both countries. Code that changes one sets it on m_orders, and
    // this handler carries it to the fields.
    connect(&m_orders, &ordering::CustomerLookup::changed, this, [this] {
        m_mobile->setInitialCountryCode(m_orders.mobileIsoCode());
        if (m_whatsapp)
            m_whatsapp->setInitialCountryCode(m_orders.whatsappIsoCode());
    });
    connect(&m_checkout, &CheckOutCustomerProvider::changed, this, [this] {
        m_search->setSelectedCustomer(m_checkout.selectedOfflineCustomer());
        setLocked(m_checkout.selectedOfflineCustomer().has_value());
    });
    // No change signal has arrived yet, so a customer selected before the form was opened needs
    // the lock applied here.
    setLocked(checkout.selectedOfflineCustomer().has_value());
}

// A stored customer's name, email and phone numbers cannot be edited while selected. The car
// number and remarks stay open.
void CustomerDetailsForm::setLocked(bool locked)
{
    m_name->setEnabled(!locked);
    m_email->setEnabled(!locked);
    for (CountryPhoneField *phone : {m_mobile, m_whatsapp}) {
        if (!phone)
            continue;
        phone->input()->setReadOnly(locked);
        phone->setEnabled(!locked);
    }
}

// Runs every check without stopping at the first failure, so that all errors show together. An
// empty email is accepted.
bool CustomerDetailsForm::validate()
{
    bool ok = true;
    const QString email = m_email->text().trimmed();
    if (!email.isEmpty() && !EmailValidator::isValid(email)) {
        m_emailError->setText(l10n::tr("validation_enter_valid_email_address"));
        m_emailError->show();
        ok = false;
    } else {
        m_emailError->hide();
    }
    // The phone field's validate() gives a true value when there is an error, the reverse of this
    // method's result.
    if (m_mobile->validate())
        ok = false;
    // WhatsApp is optional, so an empty field is not checked.
    if (m_whatsapp && !m_whatsapp->text().isEmpty() && m_whatsapp->validate())
        ok = false;
    return ok;
}

// Copies a stored customer into the form and the checkout. Blank stored values empty their fields,
// so nothing from a previous customer remains in them. Each number is split into country and
// national digits before it is passed on.
void CustomerDetailsForm::onCustomerSelected(const shop::OfflineCustomerDataModel &customer)
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    m_name->setText(storedCustomerText(customer.name));
    m_email->setText(storedCustomerText(customer.emailId));
    if (m_carNumber)
        m_carNumber->setText(storedCustomerText(customer.carNumber.value_or(QString())));
    const QString fallback = fallbackCountry();

    std::optional<AppPhoneNumber> mobile;
    if (!storedCustomerText(customer.phoneNumber).isEmpty()) {
        // An unknown dial code falls back to the shop's country. The dial code to strip is then
        // taken from the country found, not from the stored text.
        const QString iso = CountryCodeHelper::getIsoFromDialCode(customer.countryCode).value_or(fallback);
        const QString dial = CountryData::dialCodeForIso(iso);
        const QString national = stripDialFromNational(customer.phoneNumber, dial);
        if (!national.isEmpty()) {
            // The lookup gets the country before the field gets its text, because the field's
            // change handler reads it from the lookup.
            m_orders.setMobileIsoCode(iso);
            mobile = AppPhoneNumber(national, iso, dial);
        }
    }
    m_mobile->setText(mobile ? mobile->number() : QString());
    m_checkout.setMobileNumber(mobile);

    std::optional<AppPhoneNumber> whatsapp;
    const QString whatsappText = storedCustomerText(customer.whatsappNumber.value_or(QString()));
    if (!whatsappText.isEmpty()) {
        const QString code = customer.whatsappCountryCode.value_or(QString()).trimmed();
        const std::optional<QString> found =
            CountryCodeHelper::getIsoFromDialCode(code.isEmpty() ? customer.countryCode : code);
        // Tried in order: the WhatsApp dial code, or the customer's main one if that is blank;
        // then the mobile field's country; then the shop fallback.
        const QString iso =
            found ? *found : (!m_orders.mobileIsoCode().isEmpty() ? m_orders.mobileIsoCode() : fallback);
        const QString dial = CountryData::dialCodeForIso(iso);
        const QString national = stripDialFromNational(whatsappText, dial);
        if (!national.isEmpty()) {
            m_orders.setWhatsappIsoCode(iso);
            whatsapp = AppPhoneNumber(national, iso, dial);
        }
    }
    // Without a usable number the country returns to its default and does not linger from an
    // earlier customer.
    if (!whatsapp)
        m_orders.resetWhatsappIsoCode();
    if (m_whatsapp)
        m_whatsapp->setText(whatsapp ? whatsapp->number() : QString());
    // The checkout receives the number even when the form has no WhatsApp field.
    m_checkout.setWhatsappNumber(whatsapp);

    // The address matters only for home delivery. A customer without one clears the fields, so an
    // earlier address cannot stay on the order.
    if (m_cart.selectedMethod() == orders::OrderMethod::HomeDelivery) {
        const QString address = storedCustomerText(customer.address);
        if (address.isEmpty())
            m_checkout.clearAddressFields();
        else
            m_checkout.setAddressFromString(address);
    }
    // Recorded after the numbers and address, and before the credit recheck, so the recheck runs
    // with the new customer's data in place.
    m_checkout.setSelectedOfflineCustomer(customer);
    if (!m_isPopup && m_creditRecheck)
        m_creditRecheck(true);
}

// Undoes a selection in the form, the checkout and the lookup. The remarks are left as typed.
void CustomerDetailsForm::onCustomerCleared()
{
    m_checkout.setSelectedOfflineCustomer(std::nullopt);
    for (QLineEdit *field : {m_name, m_email, m_carNumber}) {
        if (field)
            field->clear();
    }
    m_mobile->setText(QString());
    if (m_whatsapp)
        m_whatsapp->setText(QString());
    m_checkout.clearAddressFields();
    // Set to none after the fields are emptied, since their change handlers store a number object
    // with empty text, which is not the same as no number.
    m_checkout.setMobileNumber(std::nullopt);
    m_checkout.setWhatsappNumber(std::nullopt);
    m_orders.resetMobileIsoCode();
    m_orders.resetWhatsappIsoCode();
    // The argument tells the callback whether a customer is now selected: false here, true after a
    // pick. A popup form skips it.
    if (!m_isPopup && m_creditRecheck)
        m_creditRecheck(false);
}
