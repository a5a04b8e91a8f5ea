/*
 * Shows the page that adds a customer or edits a stored one, and sends the result through the form
 * provider. The constructor builds the sections, fills the text boxes and draws the provider's
 * state; open() then runs from the event loop, resets that shared state and puts the customer's
 * choices and address into it. Choices live in the provider and come back through its signals to
 * the show methods, while typed text stays in the widgets until save() gathers both. Methods that
 * wait must check that the page still exists before touching it again.
 */
#include "admin_module/credit_module/view/add_customer_screen.h"

#include "admin_module/credit_module/controller/add_customer_form_provider.h"
#include "admin_module/credit_module/controller/customer_form_service.h"
#include "admin_module/credit_module/view/credit_widgets.h"
#include "core/di/service_registry.h"
#include "core/utils/email_validator.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/country/country_code_helper.h"
#include "shared/country/country_data.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <cmath>
#include <exception>
#include <limits>

namespace credit {

namespace {

// A limit written as the server holds it: whole numbers without a fraction.
QString limitText(double limit)
{
    // The test for a finite value and the 1e15 bound keep the cast to qint64 defined. 1234.0
    // becomes "1234".
    if (std::isfinite(limit) && std::floor(limit) == limit && std::abs(limit) < 1e15)
        return QString::number(qint64(limit));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written "0.3". The text can
    // therefore differ slightly from the stored number, which creditLimitValue() makes up for.
    return QString::number(limit, 'g', 15);
}

// Finds the ISO code to open an existing customer with. A stored country name decides first, then
// the phone's dial code, and the shop's country is the fallback for both.
QString editedCountry(const CreditCustomer &customer)
{
    QString country = CustomerFormService::shopCountry();
    if (!customer.country.isEmpty()) {
        for (const CountryModel &row : CountryData::countries()) {
            if (row.name().compare(customer.country, Qt::CaseInsensitive) == 0)
                return row.isoCode();
        }
        // A name that the table does not hold gives the shop's country; the dial code is not
        // asked, as it is used only for customers without a country name.
        return country;
    }
    if (!customer.countryCode.isEmpty()) {
        if (const std::optional<QString> iso = CountryCodeHelper::getIsoFromDialCode(customer.countryCode))
            country = *iso;
    }
    return country;
}

// Maps stored days to a choice of the form. 7, 15 and 30 have their own terms; any other number,
// such as 0 or 45, is custom, and the number itself has to be kept in the custom days box.
PaymentTerm termOfDays(int days)
{
    switch (days) {
    case 7:
        return PaymentTerm::days7;
    case 15:
        return PaymentTerm::days15;
    case 30:
        return PaymentTerm::days30;
    default:
        return PaymentTerm::custom;
    }
}

}   // namespace

// Builds the whole page at once, in a fixed order: the section builders create the widgets that
// the prefill, the show methods and arrange() use. A customer without a value means a new one;
// refresh may be empty and is run after a successful save.
AddCustomerScreen::AddCustomerScreen(AddCustomerFormProvider &form, std::optional<CreditCustomer> customer,
                                     Refresh refresh, QWidget *parent)
    : QWidget(parent), m_form(form), m_customer(std::move(customer)), m_refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("AddCustomerScreen"));
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The width decides the layout, not the other way round.
    outer->setSizeConstraint(QLayout::SetNoConstraint);

    const QString title = l10n::tr("credit_customer_add_new_customer");
    const ChromeContext *chrome = getIt().find<ChromeContext>();
    // Both bars are created and arrange() shows one of them, so a change of width needs no
    // rebuilding.
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome ? *chrome : ChromeContext{}, this);
    outer->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    m_mobileBar = new CustomMobileAppBar(phone, {}, this);
    outer->addWidget(m_mobileBar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("addCustomerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    m_page = new QVBoxLayout(content);
    m_page->setSpacing(16);
    m_page->addWidget(headerCard(content));
    m_page->addWidget(countrySection(content));
    m_page->addWidget(customerTypeSelector(content));
    m_page->addWidget(customerDetailsSection(content));
    m_page->addWidget(setCreditSection(content));
    m_page->addWidget(addressSection(content));
    m_page->addWidget(taxInvoicingSection(content));
    m_page->addSpacing(8);
    m_page->addStretch(1);
    outer->addWidget(scroll, 1);
    outer->addWidget(buttonBar(this));

    if (m_customer) {
        m_firstName->setText(m_customer->firstName);
        m_lastName->setText(m_customer->lastName);
        m_phone->setText(m_customer->phoneNumber);
        m_email->setText(m_customer->email);
        m_whatsapp->setText(m_customer->whatsappNumber);
        // Written as stored: an edit that leaves the box alone keeps the limit.
        m_openedLimitText = limitText(m_customer->creditLimit);
        setCreditLimitText(m_openedLimitText);
        // Only terms without a choice of their own fill this box: 45 days writes "45", 30 days
        // leaves it as built.
        if (termOfDays(m_customer->paymentTerms) == PaymentTerm::custom)
            m_customDays->setText(QString::number(m_customer->paymentTerms));
        m_taxId->setText(m_customer->gstNumber);
    }

    connect(&m_form, &AddCustomerFormProvider::countryChanged, this, &AddCustomerScreen::showCountries);
    connect(&m_form, &AddCustomerFormProvider::customerTypeChanged, this, &AddCustomerScreen::showCustomerType);
    connect(&m_form, &AddCustomerFormProvider::paymentTermChanged, this, &AddCustomerScreen::showPaymentTerm);
    connect(&m_form, &AddCustomerFormProvider::addressExpandedChanged, this, &AddCustomerScreen::showAddressCard);
    connect(&m_form, &AddCustomerFormProvider::addressFieldsChanged, this, &AddCustomerScreen::rebuildAddressFields);
    connect(&m_form, &AddCustomerFormProvider::addressTextsChanged, this, &AddCustomerScreen::showAddressTexts);
    connect(&m_form, &AddCustomerFormProvider::claimingTaxChanged, this, &AddCustomerScreen::showTaxInvoicing);
    // The country has a second listener because the tax section depends on it as well as on the
    // claiming choice.
    connect(&m_form, &AddCustomerFormProvider::countryChanged, this, &AddCustomerScreen::showTaxInvoicing);
    connect(&m_form, &AddCustomerFormProvider::submittingChanged, this, &AddCustomerScreen::showSubmitting);
    // The first frame may still show the previous opening's choices.
    showCountries();
    showCustomerType();
    showPaymentTerm();
    showAddressCard();
    rebuildAddressFields();
    showAddressTexts();
    showTaxInvoicing();
    showSubmitting();

    arrange(Responsive::isMobile(this));
    Responsive::followWindow(this, [this] { follow(); });
    // Waits for the next turn of the event loop, so the reset in open() reaches a fully built page
    // through the signals connected above. With the page as context, the timer does not fire once
    // the page is gone.
    QTimer::singleShot(0, this, [this] { QCoro::connect(open(), this, [] {}); });
}

AddCustomerScreen::~AddCustomerScreen() = default;

// Brings the shared form provider to this page's starting state. The reset must come first, since
// it would wipe the customer's choices, and the address texts come last because they need the ids
// of the fetched fields.
QCoro::Task<> AddCustomerScreen::open()
{
    // The coroutine can outlive the page, so the page is watched from before the wait.
    const QPointer<AddCustomerScreen> self(this);
    m_form.resetForm();
    if (m_customer) {
        const CreditCustomer &c = *m_customer;
        m_form.setCustomerType(c.customerTypeEnum());
        m_form.setPaymentTerm(termOfDays(c.paymentTerms));
        const QString country = editedCountry(c);
        m_form.setNewCustomerCountryCode(country);
        // Each number keeps its own country; an unknown dial code falls back to the customer's
        // country found above.
        m_form.setPhoneCountryCode(CountryCodeHelper::getIsoFromDialCode(c.countryCode).value_or(country));
        m_form.setWhatsappCountryCode(CountryCodeHelper::getIsoFromDialCode(c.whatsappCountryCode).value_or(country));
        if (c.isTaxInvoice)
            m_form.setClaimingTax();
    }
    auto reading = m_form.fetchAddressFields();
    co_await std::move(reading);
    if (!self)
        co_return;
    if (m_customer) {
        const QList<shop::OfflineAddressCustomizationModel> &fields = m_form.addressFields();
        const QStringList parts = CustomerFormService::splitAddress(m_customer->address, int(fields.size()));
        // Parts and fields are paired by position, so the loop ends at the shorter of the two
        // lists.
        for (int i = 0; i < parts.size() && i < fields.size(); ++i)
            m_form.setAddressText(fields.at(i).id, parts.at(i));
        showAddressTexts();
        if (!m_customer->address.isEmpty())
            m_form.setAddressExpanded();
    }
    // Set only after the reset, the prefill and the fetch have finished; a page destroyed during
    // the wait returns earlier.
    m_ready = true;
}

// Runs on window changes but lays out again only when the page crosses between the mobile and the
// wide form; other resizes are left to the layouts.
void AddCustomerScreen::follow()
{
    const bool mobile = Responsive::isMobile(this);
    if (!m_arranged || mobile != m_mobile)
        arrange(mobile);
}

// Moves the existing widgets between the mobile and the wide layout. It can run any number of
// times in either direction, so each branch must also undo what the other one set.
void AddCustomerScreen::arrange(bool mobile)
{
    m_arranged = true;
    m_mobile = mobile;
    m_adminBar->setVisible(!mobile);
    m_mobileBar->setVisible(mobile);
    const int margin = mobile ? 12 : 16;
    m_page->setContentsMargins(margin, margin, margin, margin);
    m_headerSubtitle->setText(
        l10n::tr(mobile ? "credit_customer_header_subtitle_mobile" : "credit_customer_header_subtitle_desktop"));
    for (QLabel *subtitle : std::as_const(m_typeSubtitles))
        subtitle->setVisible(!mobile);

    // Cells leave the grid before they are placed again, so none keeps its old position. On mobile
    // the email takes a second row across both columns; otherwise it is the third column of the
    // first row.
    for (QWidget *cell : {m_firstNameCell, m_lastNameCell, m_emailCell})
        m_namesGrid->removeWidget(cell);
    m_namesGrid->addWidget(m_firstNameCell, 0, 0);
    m_namesGrid->addWidget(m_lastNameCell, 0, 1);
    if (mobile)
        m_namesGrid->addWidget(m_emailCell, 1, 0, 1, 2);
    else
        m_namesGrid->addWidget(m_emailCell, 0, 2);
    m_firstName->setPlaceholderText(
        l10n::tr(mobile ? "credit_customer_first_name" : "credit_customer_enter_first_name"));
    m_lastName->setPlaceholderText(l10n::tr(mobile ? "credit_customer_last_name" : "credit_customer_enter_last_name"));

    for (QWidget *cell : {m_phoneCell, m_whatsappCell})
        m_phonesGrid->removeWidget(cell);
    m_phonesGrid->addWidget(m_phoneCell, 0, 0);
    m_phonesGrid->addWidget(m_whatsappCell, mobile ? 1 : 0, mobile ? 0 : 1);
    m_whatsappLabel->setText(
        l10n::tr(mobile ? "credit_customer_whatsapp_optional" : "credit_customer_whatsapp_number_optional"));

    m_creditRow->setDirection(mobile ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_creditRow->setSpacing(mobile ? 16 : 32);
    if (mobile) {
        // setFixedWidth(200) in the other branch sets both the minimum and the maximum, so both
        // have to be released here.
        m_creditLimitBox->setMinimumWidth(0);
        m_creditLimitBox->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_creditLimitBox->setFixedWidth(200);
    }

    arrangeAddressFields();
    showTaxInvoicing();

    for (QWidget *button : {static_cast<QWidget *>(m_cancel), static_cast<QWidget *>(m_save)})
        m_buttons->removeWidget(button);
    if (mobile) {
        // Takes back the stretch of the wide form, where column 0 is empty; here it holds both
        // buttons, one above the other.
        m_buttons->setColumnStretch(0, 0);
        m_buttons->addWidget(m_cancel, 0, 0);
        m_buttons->addWidget(m_save, 1, 0);
        for (QPushButton *button : {m_cancel, static_cast<QPushButton *>(m_save)}) {
            button->setMinimumWidth(0);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
    } else {
        // The empty first column takes the spare width and pushes both buttons to the right.
        m_buttons->setColumnStretch(0, 1);
        m_buttons->addWidget(m_cancel, 0, 1);
        m_buttons->addWidget(m_save, 0, 2);
        for (QPushButton *button : {m_cancel, static_cast<QPushButton *>(m_save)}) {
            button->setMinimumWidth(160);
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        }
    }
}

// Gives the message shown at a box, or an empty string. Phone fields carry their own error label;
// isHidden() asks for that label's own state, so the answer does not depend on the page being on
// screen.
QString AddCustomerScreen::errorOf(const QWidget *box) const
{
    if (const auto *phone = qobject_cast<const CountryPhoneField *>(box))
        return phone->errorLabel()->isHidden() ? QString() : phone->errorLabel()->text();
    return boxMessage(box);
}

void AddCustomerScreen::setCreditLimitText(const QString &text)
{
    m_creditLimit->setText(text);
}

// Filters the text after each edit instead of refusing keys, so pasted text is cleaned too. The
// first point wins: "1.2.3" becomes "1.23".
void AddCustomerScreen::onCreditLimitEdited(const QString &typed)
{
    // Digits and one decimal point: a limit is an amount (1234.56), never
    // signed, and its thousands are not typed.
    QString kept;
    bool point = false;
    int droppedBeforeCursor = 0;
    const int cursor = m_creditLimit->cursorPosition();
    for (int i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digit || (c == QLatin1Char('.') && !point)) {
            point = point || !digit;
            kept.append(c);
        } else if (i < cursor) {
            // Characters dropped left of the cursor shift it. With "12x34" and the cursor at 3,
            // one is dropped before it, so it returns to 2 in "1234".
            ++droppedBeforeCursor;
        }
    }
    if (kept != typed) {
        // setText() puts the cursor at the end, so the position is restored afterwards; without
        // that, typing in the middle would jump.
        m_creditLimit->setText(kept);
        m_creditLimit->setCursorPosition(cursor - droppedBeforeCursor);
    }
    checkCreditLimit();
}

// Adds a signed step to the limit in the box. A step down that would pass zero does nothing: 30
// with a step of -50 stays 30, while 50 goes to 0.
void AddCustomerScreen::stepCreditLimit(double step)
{
    const double current = CustomerFormService::readCreditLimit(m_creditLimit->text());
    if (step < 0 && current < -step)
        return;
    setCreditLimitText(limitText(current + step));
    checkCreditLimit();
}

// Shows or clears the message and the invalid look together, and returns true when the limit is
// acceptable. The edit filter drops a minus sign, but a stored negative limit is written into the
// box as it is.
bool AddCustomerScreen::checkCreditLimit()
{
    const bool negative = CustomerFormService::readCreditLimit(m_creditLimit->text()) < 0;
    m_creditLimitError->setText(negative ? l10n::tr("credit_customer_credit_limit_cannot_be_negative") : QString());
    m_creditLimitError->setVisible(negative);
    AppStyle::setLook(m_creditLimitBox, "invalid", negative);
    return !negative;
}

// Untouched text returns the stored number itself, not the rounded text read back, so saving
// another field does not change the limit. Typing the opening text again counts as untouched.
double AddCustomerScreen::creditLimitValue() const
{
    if (m_customer && m_creditLimit->text() == m_openedLimitText)
        return m_customer->creditLimit;
    return CustomerFormService::readCreditLimit(m_creditLimit->text());
}

// Checks all boxes in one pass so that every message appears together. The check stands left of
// "&& ok" on purpose: the other way round, the first failure would skip the later checks and leave
// their old messages standing.
bool AddCustomerScreen::checkFields()
{
    const auto required = [](QLineEdit *box, const char *key) {
        return showBoxMessage(box,
                              box->text().trimmed().isEmpty() ? std::optional<QString>(l10n::tr(key)) : std::nullopt);
    };
    bool ok = required(m_firstName, "credit_customer_first_name_is_required");
    ok = required(m_lastName, "credit_customer_last_name_is_required") && ok;
    const QString email = m_email->text().trimmed();
    std::optional<QString> emailMessage;
    if (email.isEmpty())
        emailMessage = l10n::tr("credit_customer_email_is_required");
    else if (!EmailValidator::isValid(email))
        emailMessage = l10n::tr("credit_customer_please_enter_valid_email");
    ok = showBoxMessage(m_email, emailMessage) && ok;
    // validate() on a phone field is true when there is something wrong, hence the negation.
    ok = !m_phone->validate() && ok;
    ok = !m_whatsapp->validate() && ok;
    ok = checkCreditLimit() && ok;
    return ok;
}

// Runs the box checks, then the service's rules, the submit, the refresh and the closing. A
// refusal or a failed submit leaves the page open with its input, ready for another try.
QCoro::Task<> AddCustomerScreen::save()
{
    // A second press is ignored while a submit runs and also after it succeeded, when the page may
    // still be waiting for the refresh.
    if (m_saved || m_form.isSubmitting())
        co_return;
    if (!checkFields())
        co_return;
    CustomerFormValues values;
    values.firstName = m_firstName->text().trimmed();
    values.lastName = m_lastName->text().trimmed();
    values.phoneNumber = m_phone->text().trimmed();
    values.phoneDialCode = CustomerFormService::dialCodeFor(m_form.phoneCountryCode());
    values.email = m_email->text().trimmed();
    values.whatsappNumber = m_whatsapp->text().trimmed();
    values.whatsappDialCode = CustomerFormService::dialCodeFor(m_form.whatsappCountryCode());
    values.customerType = m_form.customerType();
    values.creditLimit = creditLimitValue();
    values.paymentTerm = m_form.paymentTerm();
    values.customDaysText = m_customDays->text().trimmed();
    values.isTaxInvoice = m_form.isClaimingTax();
    values.taxId = m_taxId->text().trimmed();
    values.taxIdLabel = CountryData::taxIdLabelForIso(m_form.newCustomerCountryCode());
    values.countryName = m_form.newCustomerCountryName();
    values.address = m_form.getAddressString();
    // Tells the service whether the page had address boxes at all, which an empty address alone
    // does not show.
    values.addressShown = !m_form.addressFields().isEmpty();
    if (const std::optional<QString> refused = CustomerFormService::validate(values)) {
        CustomToast::showFailedCustomToast(*refused);
        co_return;
    }
    const bool isNew = !m_customer;
    const QPointer<AddCustomerScreen> self(this);
    auto submitting = m_form.submitCustomer(CustomerFormService::buildRequest(values, m_customer));
    const bool saved = co_await std::move(submitting);
    // A page destroyed during the submit ends here, without a toast and without running the
    // refresh.
    if (!self)
        co_return;
    if (!saved) {
        CustomToast::showFailedCustomToast(l10n::tr("credit_customer_failed_to_save_customer"));
        co_return;
    }
    m_saved = true;
    // Called by hand because m_saved belongs to the page and no provider signal announces it.
    showSubmitting();
    CustomToast::showToast(l10n::tr(isNew ? "credit_customer_customer_added_successfully"
                                          : "credit_customer_customer_updated_successfully"));
    // Kept in this frame: the page may go while the refresh runs.
    const Refresh refresh = m_refresh;
    if (refresh) {
        try {
            auto refreshing = refresh();
            co_await std::move(refreshing);
        } catch (...) {
            // The customer is saved: a failed refresh says so itself and
            // must not leave the page open for a second save.
            qWarning().noquote() << "AddCustomerScreen: refresh after save failed";
        }
    }
    // The refresh was a second wait, so the page is checked once more.
    if (self)
        closePage();
}

void AddCustomerScreen::cancel()
{
    closePage();
}

// Inside the navigator the page is popped only when the top screen holds it; otherwise pop() would
// take away another screen. Outside the navigator it is closed as a plain widget.
void AddCustomerScreen::closePage()
{
    if (navigatorKey().contains(this)) {
        if (topScreenHolding(this))
            navigatorKey().pop();
        return;
    }
    close();
}

void AddCustomerScreen::showSubmitting()
{
    // The button stays busy after a success too, so it does not become ready again between the end
    // of the submit and the closing of the page.
    showSaving(m_save, m_form.isSubmitting() || m_saved);
}

}   // namespace credit
