#pragma once

// The records of the credit API: credit customers, the list reply with the
// shop's totals, a customer's statement, the customers who owe money and the
// body that saves a customer. Plain values; every fromJson reads the
// server's loosely typed JSON without failing (see credit_json.h).

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace credit {

using Json = nlohmann::ordered_json;

enum class PaymentTerm { days7, days15, days30, custom };
enum class CustomerType { individual, company };
// When tax on a sale on account is reported: at the sale or at the payment.
enum class TaxBasis { onSale, onPayment };
// Progress of a download in the credit state holders.
enum class LoadState { idle, loading, success, error };

// 7, 15 or 30 for the fixed terms, `customDays` for custom.
int toInt(PaymentTerm term, int customDays = 0);
// "Individual" or "Company", as the server takes it.
QString customerTypeText(CustomerType type);
// "onSale" or "onPayment", as the preference store keeps it.
QString taxBasisText(TaxBasis basis);
// onPayment only for exactly "onPayment".
TaxBasis taxBasisFromText(const QString &text);

struct CreditCustomer {
    int tablorixCustomerId = 0;
    QString firstName;
    QString lastName;
    QString phoneNumber;
    QString email;
    QString country;
    QString countryCode;   // dialling code of the phone, with its "+"
    QString address;
    QString whatsappNumber;
    QString whatsappCountryCode;
    QString carNumber;
    QString customerType;   // "Individual" or "Company", any case
    double creditLimit = 0;
    double creditUsed = 0;
    double availableCredit = 0;
    int paymentTerms = 0;   // days
    bool isTaxInvoice = false;
    QString gstNumber;
    QString taxLabel;
    QString status;   // "Active" for an active account

    static CreditCustomer fromJson(const Json &map);
    Json toJson() const;

    // First and last name with one blank, trimmed; empty when both are.
    QString fullName() const;
    bool isActive() const;
    CustomerType customerTypeEnum() const;

    friend bool operator==(const CreditCustomer &, const CreditCustomer &) = default;
};

// The reply of the credit-customer list.
struct CreditCustomerModel {
    double totalGivenCredit = 0;
    double totalPending = 0;
    double overdueAmount = 0;
    int creditCustomersCount = 0;
    QList<CreditCustomer> customers;

    static CreditCustomerModel fromJson(const Json &map);
    Json toJson() const;

    friend bool operator==(const CreditCustomerModel &, const CreditCustomerModel &) = default;
};

struct LedgerItemModel {
    std::optional<QDateTime> date;
    QString orderType;
    QString orderNumber;
    QString type;   // "Use Credit" or "Payment Received"
    double debit = 0;
    double receivePayment = 0;
    double balance = 0;
    int createdBy = 0;
    int cashierId = 0;
    QString cashierName;

    static LedgerItemModel fromJson(const Json &map);
    Json toJson() const;

    bool isPaymentReceived() const;
    bool isCreditUsed() const;
    // The payment for a payment received, else the debit.
    double amount() const;

    friend bool operator==(const LedgerItemModel &, const LedgerItemModel &) = default;
};

// The statement of one customer.
struct CustomerLedgerModel {
    QString customerName;
    QString customerType;
    QString phoneNumber;
    QString gstNumber;
    QString taxLabel;
    double creditLimit = 0;
    double creditUsed = 0;
    double availableCredit = 0;
    int paymentTerms = 0;
    QString status;
    QList<LedgerItemModel> ledger;

    static CustomerLedgerModel fromJson(const Json &map);
    // Every text empty, every number 0, no lines, status "Active".
    static CustomerLedgerModel empty();
    Json toJson() const;

    friend bool operator==(const CustomerLedgerModel &, const CustomerLedgerModel &) = default;
};

// One customer of the list of those who owe money.
struct ReceivePaymentModel {
    int tablorixCustomerId = 0;
    QString customerName;
    QString customerType;
    QString phoneNumber;
    QString countryCode;
    std::optional<QDateTime> dueDate;
    double availableCredit = 0;
    double outstandingAmount = 0;
    QString paymentStatus;
    QString status = QStringLiteral("Active");
    QString taxLabel;
    QString gstNumber;

    static ReceivePaymentModel fromJson(const Json &map);
    Json toJson() const;
    ReceivePaymentModel copyWith(double newOutstandingAmount) const;

    friend bool operator==(const ReceivePaymentModel &, const ReceivePaymentModel &) = default;
};

// The body that creates (id 0) or updates a credit customer.
struct SaveCustomerRequest {
    int tablorixCustomerId = 0;
    QString country;
    QString firstName;
    QString lastName;
    QString phoneNumber;
    QString email;
    QString countryCode;
    QString address;
    QString whatsappNumber;
    QString whatsappCountryCode;
    QString carNumber;
    double creditLimit = 0;
    int paymentTerms = 0;
    QString status;
    QString customerType;
    bool isTaxInvoice = false;
    QString gstNumber;
    QString taxLabel;

    Json toJson(int shopId, int cashierId) const;

    friend bool operator==(const SaveCustomerRequest &, const SaveCustomerRequest &) = default;
};

// The customer's own fields, unchanged; credit used and available are not
// part of a save.
SaveCustomerRequest toSaveRequest(const CreditCustomer &customer);

// An amount owed as the shop writes money, rounded to its decimal places:
// what is shown, halved, typed and compared is then one figure (a server's
// 0.0999999 is 0.10 throughout, and a last cent can be paid).
double roundedOutstanding(double amount);

}   // namespace credit
