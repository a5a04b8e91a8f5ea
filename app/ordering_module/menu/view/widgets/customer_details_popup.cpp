/*
 * Edits the customer and notes held as pending in the cart, using the checkout's own forms. The
 * constructor builds the forms, fills the plain text fields from the pending customer, then lets
 * syncProviderState bring the shared checkout and lookup state into line with it. From then on the
 * forms work on that shared state, which is why phone numbers and the address are read back from
 * the checkout provider and not only from the fields. onSave validates, collects the texts, and
 * has buildCustomer merge both sources into the model stored in the cart.
 */
#include "ordering_module/menu/view/widgets/customer_details_popup.h"

#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/reference_models.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/view/widgets/address_fields_form.h"
#include "ordering_module/checkout/view/widgets/customer_details_form.h"
#include "ordering_module/menu/view/screens/menu_page.h"
#include "ordering_module/ordering/controller/customer_lookup.h"
#include "shared/country/country_code_helper.h"
#include "shared/country/country_data.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/theme/app_text_styles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace menu {

namespace {

// Country used for a phone number whose dial code names none. A code that is unset or only spaces
// counts as missing and gives "IN".
QString shopCountry()
{
    const QString shop = AppPref::getShopCountryCode().value_or(QString()).trimmed();
    return shop.isEmpty() ? QStringLiteral("IN") : shop;
}

}   // namespace

// Depends only on its arguments and changes nothing, so it can be called without a dialog. Where
// the provider holds a phone number, that number wins over the typed text.
orders::OrderCustomerModel CustomerDetailsPopup::buildCustomer(const Texts &texts,
                                                               const CheckOutCustomerProvider &checkout,
                                                               std::optional<orders::OrderMethod> method)
{
    orders::OrderCustomerModel customer;
    const std::optional<shop::OfflineCustomerDataModel> &saved = checkout.selectedOfflineCustomer();
    // A selected customer without an id gives an empty userId; the fixed id is used only when no
    // customer is selected.
    customer.userId = saved ? saved->customerId.value_or(QString()) : QStringLiteral("1234");
    const QString name = texts.name.trimmed();
    customer.userName = name.isEmpty() ? QStringLiteral("Guest") : name;
    customer.userEmail = texts.email.trimmed();
    const std::optional<AppPhoneNumber> &mobile = checkout.mobileNumber();
    // The number and its country code come from the same source. Typed text used as the fallback
    // carries no dial code, so the country code is then left empty.
    customer.userMobile = mobile ? mobile->number() : texts.mobile.trimmed();
    customer.userCountryCode = mobile ? mobile->dialCode() : QString();
    const std::optional<AppPhoneNumber> &whatsapp = checkout.whatsappNumber();
    customer.whatsappNumber = whatsapp ? whatsapp->number() : texts.whatsapp.trimmed();
    customer.whatsappCountryCode = whatsapp ? whatsapp->dialCode() : QString();
    // An unset method compares unequal to HomeDelivery, so it also gives an empty address, even if
    // the provider still holds address parts.
    customer.userAddress = method == orders::OrderMethod::HomeDelivery ? checkout.getAddressString() : QString();
    customer.carNumber = texts.carNumber.trimmed();
    return customer;
}

CustomerDetailsPopup::CustomerDetailsPopup(CartProvider &cart, CheckOutCustomerProvider &checkout,
                                           ordering::CustomerLookup &orders, localdb::LocalStore *store,
                                           QWidget *parent)
    : QDialog(parent), m_cart(cart), m_checkout(checkout), m_orders(orders), m_store(store)
{
    setObjectName(QStringLiteral("customerDetailsPopup"));
    setMaximumWidth(560);
    // Leaves 20 pixels of the parent free when it is narrow: a parent 500 wide gives a minimum of
    // 480, one 1000 wide gives 560.
    setMinimumWidth(qMin(560, parent ? parent->width() - 20 : 560));
    const bool delivery = cart.selectedMethod() == orders::OrderMethod::HomeDelivery;
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("Settle_print_customer_details"), this);
    AppTextStyles::header(16).applyTo(title);
    header->addWidget(title, 1);
    auto *close = new QPushButton(QStringLiteral("\u2715"), this);
    close->setObjectName(QStringLiteral("customerPopupClose"));
    close->setProperty("variant", "closeFilled");
    close->setFixedSize(28, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *forms = new QVBoxLayout(body);
    forms->setSpacing(12);
    m_form = new CustomerDetailsForm(false, true, checkout, orders, cart, body);
    forms->addWidget(m_form);
    // The method is read once, while building. For other methods m_address stays null, so every
    // use of it has to test for that.
    if (delivery) {
        m_address = new AddressFieldsForm(false, checkout, body);
        forms->addWidget(m_address);
    }
    forms->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("customerPopupCancel"));
    m_cancel->setFixedHeight(45);
    m_cancel->setProperty("variant", "cancelOutlined");
    m_save = new QPushButton(l10n::tr("save"), this);
    m_save->setObjectName(QStringLiteral("customerPopupSave"));
    m_save->setFixedHeight(45);
    m_save->setProperty("variant", "filled");
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_save, 1);
    column->addLayout(buttons);
    // Cancel and the close button both end in reject, which never reaches
    // setPendingCustomerDetails, so the cart keeps the customer it had.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &CustomerDetailsPopup::onSave);

    const std::optional<orders::OrderCustomerModel> pending = cart.pendingCustomerDetails();
    // Only the plain texts are filled here. The phone fields are left to syncProviderState,
    // because their text must agree with the number and country held by the providers.
    if (pending) {
        m_form->nameField()->setText(storedCustomerText(pending->userName));
        m_form->emailField()->setText(storedCustomerText(pending->userEmail));
        m_form->remarksField()->setText(cart.pendingOrderNotes().value_or(QString()));
        if (m_form->carNumberField())
            m_form->carNumberField()->setText(storedCustomerText(pending->carNumber));
    }
    // Must come after the forms exist, since it writes into the phone fields. It is also called
    // when nothing is pending, to clear what an earlier customer left in the shared providers.
    syncProviderState(pending);
}

CustomerDetailsPopup *CustomerDetailsPopup::present(QWidget *parent)
{
    // Passed as a pointer because the constructor also accepts a null store; the cart, checkout
    // and lookup are required and go in as references.
    localdb::LocalStore *store = &getIt().get<localdb::LocalStore>();
    QWidget *host = parent ? parent : navigatorKey().context();
    auto *popup = new CustomerDetailsPopup(getIt().get<CartProvider>(), getIt().get<CheckOutCustomerProvider>(),
                                           getIt().get<ordering::CustomerLookup>(), store, host);
    presentDismissible(popup, host);
    return popup;
}

// Tells the checkout which address parts the shop shows. Without a store, or when the box cannot
// be had, it returns early and the provider keeps the fields it already had enabled.
void CustomerDetailsPopup::fetchEnableFields()
{
    if (!m_store)
        return;
    const auto box =
        m_store->box<shop::OfflineAddressCustomizationModel>(QString::fromLatin1(shop::kAddressCustomizationBox));
    if (!box)
        return;
    m_checkout.setEnabledFields(CheckOutCustomerProvider::visibleAddressFields(box.values()));
}

// Loads the shared state from the pending customer, or resets it when there is none. The providers
// outlive this popup, so skipping the reset would show one customer's phone or address while
// entering the next.
void CustomerDetailsPopup::syncProviderState(const std::optional<orders::OrderCustomerModel> &customer)
{
    const bool delivery = m_cart.selectedMethod() == orders::OrderMethod::HomeDelivery;
    if (!customer) {
        m_checkout.setSelectedOfflineCustomer(std::nullopt);
        m_checkout.clearAddressFields();
        m_checkout.setMobileNumber(std::nullopt);
        m_checkout.setWhatsappNumber(std::nullopt);
        m_orders.resetMobileIsoCode();
        m_orders.resetWhatsappIsoCode();
        if (delivery)
            fetchEnableFields();
        return;
    }
    // The saved customer has a dial code but no country, so the country is looked up from it,
    // separately for each number. A code that yields no country falls back to the shop's.
    const QString mobileIso = CountryCodeHelper::getIsoFromDialCode(customer->userCountryCode).value_or(shopCountry());
    const QString whatsappIso =
        CountryCodeHelper::getIsoFromDialCode(customer->whatsappCountryCode).value_or(shopCountry());
    const QString mobile = storedCustomerText(customer->userMobile);
    const QString whatsapp = storedCustomerText(customer->whatsappNumber);
    m_form->mobileField()->setText(mobile);
    // The form may have no WhatsApp field; the provider below is still given the saved number, so
    // it is not lost on the next save.
    if (m_form->whatsappField())
        m_form->whatsappField()->setText(whatsapp);
    m_orders.setMobileIsoCode(mobileIso);
    m_orders.setWhatsappIsoCode(whatsappIso);
    // Set after the field texts, so this value replaces anything the text change itself stored at
    // once. An empty text becomes no number at all, not a number with a country and no digits,
    // which lets buildCustomer fall back to what is typed. The dial code is derived again from the
    // country, so it always matches the ISO code just set.
    m_checkout.setMobileNumber(mobile.isEmpty() ? std::nullopt
                                                : std::optional<AppPhoneNumber>(AppPhoneNumber(
                                                    mobile, mobileIso, CountryData::dialCodeForIso(mobileIso))));
    m_checkout.setWhatsappNumber(whatsapp.isEmpty()
                                     ? std::nullopt
                                     : std::optional<AppPhoneNumber>(AppPhoneNumber(
                                         whatsapp, whatsappIso, CountryData::dialCodeForIso(whatsappIso))));
    if (delivery) {
        fetchEnableFields();
        const QString address = storedCustomerText(customer->userAddress);
        // With no saved address the parts are cleared explicitly, since the provider may still
        // hold those of another order.
        if (address.isEmpty())
            m_checkout.clearAddressFields();
        else
            m_checkout.setAddressFromString(address);
    }
}

void CustomerDetailsPopup::onSave()
{
    bool ok = m_form->validate();
    // Tested separately from the first result, so the address form is validated even when the
    // customer form has already failed.
    if (m_address && !m_address->validate())
        ok = false;
    if (!ok)
        return;
    Texts texts;
    texts.name = m_form->nameField()->text();
    texts.email = m_form->emailField()->text();
    texts.notes = m_form->remarksField()->text();
    // A form without this field saves an empty car number.
    texts.carNumber = m_form->carNumberField() ? m_form->carNumberField()->text() : QString();
    texts.mobile = m_form->mobileField()->text();
    texts.whatsapp = m_form->whatsappField() ? m_form->whatsappField()->text() : QString();
    const QString notes = texts.notes.trimmed();
    // Notes travel beside the customer, not inside it. Notes of only spaces are stored as none,
    // which the constructor later shows as an empty field.
    m_cart.setPendingCustomerDetails(buildCustomer(texts, m_checkout, m_cart.selectedMethod()),
                                     notes.isEmpty() ? std::nullopt : std::optional<QString>(notes));
    accept();
}

}   // namespace menu
