/*
 * Turns the credit customer form's values into either an error message or a request body, and
 * converts between stored texts and form fields. validate and buildRequest are separate steps:
 * buildRequest checks nothing, so validate has to pass first. Both read the custom payment days
 * through readCustomDays, so the number checked is the number sent. The remaining helpers read the
 * credit limit, choose dial code and country with fixed fallbacks, and spread an address over the
 * form's fields.
 */
#include "admin_module/credit_module/controller/customer_form_service.h"

#include "core/prefs/app_pref.h"
#include "core/utils/email_validator.h"
#include "localization/app_localizations.h"
#include "shared/country/country_code_helper.h"

#include <limits>

namespace credit {

// The order of the tests decides which message appears when several fields are wrong. A credit
// limit of 0 passes.
std::optional<QString> CustomerFormService::validate(const CustomerFormValues &values)
{
    if (values.firstName.isEmpty())
        return l10n::tr("credit_customer_first_name_is_required");
    if (values.lastName.isEmpty())
        return l10n::tr("credit_customer_last_name_is_required");
    if (values.phoneNumber.isEmpty())
        return l10n::tr("credit_customer_phone_number_is_required");
    if (values.email.isEmpty())
        return l10n::tr("credit_customer_email_is_required");
    if (!EmailValidator::isValid(values.email))
        return l10n::tr("credit_customer_please_enter_valid_email");
    // The tax id is demanded only for tax invoices, and the message uses the label the form
    // supplied.
    if (values.isTaxInvoice && values.taxId.isEmpty())
        return values.taxIdLabel + QStringLiteral(" is required");
    if (values.creditLimit < 0)
        return l10n::tr("credit_customer_credit_limit_cannot_be_negative");
    // Texts such as "", "abc", "0" and "-5" all read as less than 1 and fail here; with another
    // payment term the text is ignored.
    if (values.paymentTerm == PaymentTerm::custom && readCustomDays(values.customDaysText) < 1)
        return l10n::tr("credit_customer_please_enter_valid_custom_payment_terms");
    return std::nullopt;
}

SaveCustomerRequest CustomerFormService::buildRequest(const CustomerFormValues &values,
                                                      const std::optional<CreditCustomer> &editing)
{
    SaveCustomerRequest request;
    // An id of 0 stands for a customer not yet stored.
    request.tablorixCustomerId = editing ? editing->tablorixCustomerId : 0;
    request.country = values.countryName;
    request.firstName = values.firstName;
    request.lastName = values.lastName;
    request.phoneNumber = values.phoneNumber;
    request.email = values.email;
    request.countryCode = values.phoneDialCode;
    // The stored address is used only when a customer is edited and no address field was shown; a
    // new customer gets the form's address in either case.
    request.address = editing && !values.addressShown ? editing->address : values.address;
    request.whatsappNumber = values.whatsappNumber;
    request.whatsappCountryCode = values.whatsappDialCode;
    // The form has no car-number box: an edit keeps the stored one.
    request.carNumber = editing ? editing->carNumber : QString();
    request.creditLimit = values.creditLimit;
    request.paymentTerms = toInt(values.paymentTerm, readCustomDays(values.customDaysText));
    // An edit keeps the customer's status; a new customer, or one whose status is empty, becomes
    // "Active".
    request.status = editing && !editing->status.isEmpty() ? editing->status : QStringLiteral("Active");
    request.customerType = customerTypeText(values.customerType);
    request.isTaxInvoice = values.isTaxInvoice;
    request.gstNumber = values.taxId;
    request.taxLabel = values.taxIdLabel;
    return request;
}

int CustomerFormService::readCustomDays(const QString &text)
{
    bool ok = false;
    // Parsing in 64 bits lets the range test below see too large a number: "3000000000" parses,
    // exceeds 2147483647 and gives 0, while " 30 " gives 30.
    const qlonglong days = text.trimmed().toLongLong(&ok);
    // A count the request's integer cannot hold would reach the server wrapped.
    if (!ok || days > std::numeric_limits<int>::max() || days < std::numeric_limits<int>::min())
        return 0;
    return int(days);
}

double CustomerFormService::readCreditLimit(const QString &text)
{
    bool ok = false;
    // Works on a copy because remove changes the string in place. Commas count as grouping
    // wherever they stand: "1,50,000" gives 150000.
    const double limit = QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok ? limit : 0;
}

QString CustomerFormService::dialCodeFor(const QString &isoCode)
{
    if (const std::optional<QString> dial = CountryCodeHelper::getDialCodeFromIso(isoCode))
        return *dial;
    // Tried when the given ISO code has no dial code. A stored shop code that is itself unknown
    // falls through to the fixed one.
    if (const std::optional<QString> shop = AppPref::getShopCountryCode()) {
        if (const std::optional<QString> dial = CountryCodeHelper::getDialCodeFromIso(*shop))
            return *dial;
    }
    return QStringLiteral("+91");
}

QString CustomerFormService::shopCountry()
{
    // Trimming first makes a stored code of blanks count as none.
    const QString stored = AppPref::getShopCountryCode().value_or(QString()).trimmed();
    return stored.isEmpty() ? QStringLiteral("IN") : stored;
}

QStringList CustomerFormService::splitAddress(const QString &address, int fieldCount)
{
    if (address.isEmpty() || fieldCount < 1)
        return {};
    if (fieldCount == 1)
        return {address};
    const QString separator = QStringLiteral(", ");
    const QStringList pieces = address.split(separator);
    // An address with fewer pieces than fields gives fewer parts, so a caller must not index by
    // field count.
    if (pieces.size() <= fieldCount)
        return pieces;
    // For "12 Main St, Pune, India" over 2 fields, the first part is "12 Main St" and the last is
    // "Pune, India". Joining the parts with ", " gives the stored address back.
    QStringList parts = pieces.mid(0, fieldCount - 1);
    parts.append(pieces.mid(fieldCount - 1).join(separator));
    return parts;
}

}   // namespace credit
