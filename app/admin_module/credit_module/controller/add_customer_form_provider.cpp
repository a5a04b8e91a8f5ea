/*
 * Holds the form's choices in memory, signals their changes and sends the finished request through
 * the repository. Single changes go through notify(), while resetForm() emits its signals itself.
 * Address texts are kept by field id, apart from the list of fields, and fetchAddressFields()
 * brings the two into line. The country setters ignore an empty or equal code; the setters for
 * type, term, tax and the address card notify on every call.
 */
#include "admin_module/credit_module/controller/add_customer_form_provider.h"

#include "admin_module/credit_module/controller/customer_form_service.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "shared/country/country_data.h"
#include "shared/operation/run_operation.h"

#include <QDebug>
#include <QPointer>
#include <QSet>

#include <exception>

namespace credit {

// Members are initialised in the order of their declaration, so the phone and WhatsApp codes can
// copy the customer's country only because it is declared before them. Both references are stored,
// so their targets must outlive this object.
AddCustomerFormProvider::AddCustomerFormProvider(settings::AddressCustomizationLocalDataSource &addresses,
                                                 CreditRepository &repository, QObject *parent)
    : QObject(parent), m_addresses(addresses), m_repository(repository),
      m_newCustomerCountryCode(CustomerFormService::shopCountry()), m_phoneCountryCode(m_newCustomerCountryCode),
      m_whatsappCountryCode(m_newCustomerCountryCode)
{
}

// Takes the part's signal as a member pointer. Set the field before calling, because directly
// connected slots read it during the emit.
void AddCustomerFormProvider::notify(void (AddCustomerFormProvider::*part)())
{
    emit(this->*part)();
    emit changed();
}

QString AddCustomerFormProvider::newCustomerCountryName() const
{
    return CountryData::byIso(m_newCustomerCountryCode).name();
}

QString AddCustomerFormProvider::addressText(int fieldId) const
{
    // An unknown id and a field left blank both give an empty string, so a caller cannot tell them
    // apart.
    for (const AddressEntry &entry : m_addressEntries) {
        if (entry.fieldId == fieldId)
            return entry.text;
    }
    return {};
}

void AddCustomerFormProvider::setAddressText(int fieldId, const QString &text)
{
    // Typing rebuilds nothing: no notice.
    for (AddressEntry &entry : m_addressEntries) {
        if (entry.fieldId == fieldId)
            entry.text = text;
    }
}

QString AddCustomerFormProvider::getAddressString() const
{
    QStringList parts;
    // Follows the order of the entries, which can differ from the display order of the fields. The
    // texts " Unit 4 ", "  " and "North" give "Unit 4, North".
    for (const AddressEntry &entry : m_addressEntries) {
        const QString part = entry.text.trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

// Nothing is awaited here and a QCoro task starts at once, so the read and its notice are finished
// when the call returns.
QCoro::Task<> AddCustomerFormProvider::fetchAddressFields()
{
    try {
        const QList<shop::OfflineAddressCustomizationModel> fields = m_addresses.getEnableFields();
        m_addressFields = fields;
        initAddressEntries(fields);
    } catch (const std::exception &e) {
        qWarning().noquote() << "fetchAddressFields:" << e.what();
    }
    // Sent after a failed read as well, so listeners should not take it as proof of new fields.
    notify(&AddCustomerFormProvider::addressFieldsChanged);
    co_return;
}

// Works in two passes: entries whose id is gone are dropped with their text, then an empty entry
// is appended for each id not yet held. Entries 1, 2, 3 and fields 3, 1, 4 end as entries 1, 3, 4,
// with the texts of 1 and 3 kept. An id listed twice gets one entry, as the check also sees those
// just appended.
void AddCustomerFormProvider::initAddressEntries(const QList<shop::OfflineAddressCustomizationModel> &fields)
{
    QSet<int> ids;
    for (const shop::OfflineAddressCustomizationModel &field : fields)
        ids.insert(field.id);
    m_addressEntries.removeIf([&ids](const AddressEntry &entry) { return !ids.contains(entry.fieldId); });
    for (const shop::OfflineAddressCustomizationModel &field : fields) {
        const bool kept = std::any_of(m_addressEntries.cbegin(), m_addressEntries.cend(),
                                      [&field](const AddressEntry &entry) { return entry.fieldId == field.id; });
        if (!kept)
            m_addressEntries.append(AddressEntry{field.id, QString()});
    }
}

void AddCustomerFormProvider::setNewCustomerCountryCode(const QString &iso)
{
    // An equal code stops before the phone and WhatsApp codes are overwritten. With all three on
    // "GB" and the phone then set to "FR", setting "GB" again keeps "FR", while "DE" moves all
    // three.
    if (iso.isEmpty() || iso == m_newCustomerCountryCode)
        return;
    m_newCustomerCountryCode = iso;
    m_phoneCountryCode = iso;
    m_whatsappCountryCode = iso;
    notify(&AddCustomerFormProvider::countryChanged);
}

void AddCustomerFormProvider::setPhoneCountryCode(const QString &iso)
{
    if (iso.isEmpty() || iso == m_phoneCountryCode)
        return;
    m_phoneCountryCode = iso;
    // The three country setters share this signal, so a listener has to read again each code it
    // shows.
    notify(&AddCustomerFormProvider::countryChanged);
}

void AddCustomerFormProvider::setWhatsappCountryCode(const QString &iso)
{
    if (iso.isEmpty() || iso == m_whatsappCountryCode)
        return;
    m_whatsappCountryCode = iso;
    notify(&AddCustomerFormProvider::countryChanged);
}

void AddCustomerFormProvider::setCustomerType(CustomerType type)
{
    m_customerType = type;
    notify(&AddCustomerFormProvider::customerTypeChanged);
}

void AddCustomerFormProvider::setPaymentTerm(PaymentTerm term)
{
    m_paymentTerm = term;
    notify(&AddCustomerFormProvider::paymentTermChanged);
}

void AddCustomerFormProvider::toggleClaimingTax()
{
    m_isClaimingTax = !m_isClaimingTax;
    notify(&AddCustomerFormProvider::claimingTaxChanged);
}

void AddCustomerFormProvider::setClaimingTax()
{
    // Unlike the toggle, a repeated call leaves the flag as it is, though it still notifies.
    m_isClaimingTax = true;
    notify(&AddCustomerFormProvider::claimingTaxChanged);
}

void AddCustomerFormProvider::toggleAddressExpanded()
{
    m_isAddressExpanded = !m_isAddressExpanded;
    notify(&AddCustomerFormProvider::addressExpandedChanged);
}

void AddCustomerFormProvider::setAddressExpanded()
{
    m_isAddressExpanded = true;
    notify(&AddCustomerFormProvider::addressExpandedChanged);
}

void AddCustomerFormProvider::resetForm()
{
    // Read anew at each reset, so a shop country changed since construction reaches the next form.
    const QString country = CustomerFormService::shopCountry();
    m_customerType = CustomerType::individual;
    m_paymentTerm = PaymentTerm::days7;
    m_isAddressExpanded = false;
    m_isClaimingTax = false;
    m_newCustomerCountryCode = country;
    m_phoneCountryCode = country;
    m_whatsappCountryCode = country;
    // Only the texts are cleared. The entries stay, so setAddressText() keeps working without
    // another fetch.
    for (AddressEntry &entry : m_addressEntries)
        entry.text.clear();
    // Emitted once every field is reset, so no slot sees a half-reset form. Using notify() here
    // would send changed() after each part instead of once at the end.
    emit customerTypeChanged();
    emit paymentTermChanged();
    emit addressExpandedChanged();
    emit claimingTaxChanged();
    emit countryChanged();
    emit addressTextsChanged();
    emit changed();
}

QCoro::Task<bool> AddCustomerFormProvider::submitCustomer(SaveCustomerRequest request)
{
    // The form tells the user; the failure reaches the debug log only.
    Operation operation = loggedOperation(this, QStringLiteral("Error submitting customer: "), std::nullopt);
    // The operation gets the flag's address, so isSubmitting() shows whatever it writes there.
    operation.busy = &m_isSubmitting;
    operation.notify = [this] { notify(&AddCustomerFormProvider::submittingChanged); };
    // The request is a by-value parameter, so it lives in this coroutine's frame until the
    // co_await below is over, and capturing it by reference holds that long. A coroutine lambda's
    // captures live in the lambda object, which is why `work` is a named local. The request is
    // moved out, so the work can send it only once.
    auto work = [this, &request]() -> QCoro::Task<> {
        auto sending = m_repository.updateCustomerCreditHistory(std::move(request));
        co_await std::move(sending);
    };
    auto running = runOperation(std::move(operation), work);
    // Each outcome other than Succeeded becomes false: the caller learns that sending failed, but
    // not why.
    co_return co_await std::move(running) == OperationOutcome::Succeeded;
}

}   // namespace credit
