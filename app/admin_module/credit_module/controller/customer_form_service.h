#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace credit {

// What the credit customer form hands over on save: its texts already
// trimmed and read, its choices as the form state holds them.
struct CustomerFormValues {
    QString firstName;
    QString lastName;
    QString phoneNumber;   // digits, without the dial code
    QString phoneDialCode;
    QString email;
    QString whatsappNumber;
    QString whatsappDialCode;
    CustomerType customerType = CustomerType::individual;
    double creditLimit = 0;
    PaymentTerm paymentTerm = PaymentTerm::days7;
    QString customDaysText;
    bool isTaxInvoice = false;
    QString taxId;
    QString taxIdLabel;
    QString countryName;
    QString address;   // the address fields joined
    // False while no address field is enabled: the form had nowhere to show
    // an edited customer's address, so the stored one is kept.
    bool addressShown = true;
};

// Checks and packages the values of the credit customer form; holds no state.
class CustomerFormService {
public:
    // The message of the first rule that fails (translated, or the plain
    // "<label> is required"), or none.
    static std::optional<QString> validate(const CustomerFormValues &values);
    // The body that creates (no customer edited) or updates a customer. What
    // the form does not edit (car number, status, and the address while no
    // field shows it) comes from the customer edited.
    static SaveCustomerRequest buildRequest(const CustomerFormValues &values,
                                            const std::optional<CreditCustomer> &editing);

    // A whole number of days; 0 for a text that is not one or that a day
    // count cannot hold.
    static int readCustomDays(const QString &text);
    // The credit-limit text without its ","s as a number; 0 when unreadable.
    static double readCreditLimit(const QString &text);
    // "+" and the calling code of the ISO code, else of the shop's country,
    // else "+91".
    static QString dialCodeFor(const QString &isoCode);
    // The shop's stored country code, "IN" when none.
    static QString shopCountry();
    // A stored address over `fieldCount` fields: cut at ", ", the last field
    // taking what is left; no parts for an empty address or no fields.
    static QStringList splitAddress(const QString &address, int fieldCount);
};

}   // namespace credit
