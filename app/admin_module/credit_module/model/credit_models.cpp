/*
 * Reads and writes the credit records through tables that pair a JSON key with a member, so one
 * table drives both directions. fromJson fills a default-made record from its table and toJson
 * walks the same table; nested lists are handled apart, after the plain fields. The JSON type
 * keeps insertion order, so the order of a table is the order of the output. The remaining
 * functions derive small facts from the texts the records hold, such as whether an account is
 * active or which amount a ledger line stands for.
 */
#include "admin_module/credit_module/model/credit_models.h"

#include "admin_module/credit_module/model/credit_json.h"
#include "admin_module/credit_module/model/customer_fields.h"
#include "core/utils/app_utils.h"

namespace credit {

namespace {

using read::Field;

// The member's type selects its reader and its written form, so a new line here is enough for the
// JSON. The stored copy and the save body get a new field through copyCustomerFields, which has to
// be extended separately.
constexpr Field<CreditCustomer> kCreditCustomerFields[] = {
    {"tablorixCustomerId", &CreditCustomer::tablorixCustomerId},
    {"firstName", &CreditCustomer::firstName},
    {"lastName", &CreditCustomer::lastName},
    {"phoneNumber", &CreditCustomer::phoneNumber},
    {"email", &CreditCustomer::email},
    {"country", &CreditCustomer::country},
    {"countryCode", &CreditCustomer::countryCode},
    {"address", &CreditCustomer::address},
    {"whatsappNumber", &CreditCustomer::whatsappNumber},
    {"whatsappCountryCode", &CreditCustomer::whatsappCountryCode},
    {"carNumber", &CreditCustomer::carNumber},
    {"customerType", &CreditCustomer::customerType},
    {"creditLimit", &CreditCustomer::creditLimit},
    {"creditUsed", &CreditCustomer::creditUsed},
    {"availableCredit", &CreditCustomer::availableCredit},
    {"paymentTerms", &CreditCustomer::paymentTerms},
    {"isTaxInvoice", &CreditCustomer::isTaxInvoice},
    {"gstNumber", &CreditCustomer::gstNumber},
    {"taxLabel", &CreditCustomer::taxLabel},
    {"status", &CreditCustomer::status},
};

// The customers are left out because a Field can only point to a text, a number, a flag or a date;
// fromJson and toJson add them.
constexpr Field<CreditCustomerModel> kCreditCustomerModelFields[] = {
    {"totalGivenCredit", &CreditCustomerModel::totalGivenCredit},
    {"totalPending", &CreditCustomerModel::totalPending},
    {"overdueAmount", &CreditCustomerModel::overdueAmount},
    {"creditCustomersCount", &CreditCustomerModel::creditCustomersCount},
};

// A date that is missing or does not parse is read as none and written back as null, so the key is
// still present in the output.
constexpr Field<LedgerItemModel> kLedgerItemFields[] = {
    {"date", &LedgerItemModel::date},
    {"orderType", &LedgerItemModel::orderType},
    {"orderNumber", &LedgerItemModel::orderNumber},
    {"type", &LedgerItemModel::type},
    {"debit", &LedgerItemModel::debit},
    {"receivePayment", &LedgerItemModel::receivePayment},
    {"balance", &LedgerItemModel::balance},
    {"createdBy", &LedgerItemModel::createdBy},
    {"cashierId", &LedgerItemModel::cashierId},
    {"cashierName", &LedgerItemModel::cashierName},
};

// The ledger lines are a list, so they are read and written outside this table.
constexpr Field<CustomerLedgerModel> kCustomerLedgerFields[] = {
    {"customerName", &CustomerLedgerModel::customerName}, {"customerType", &CustomerLedgerModel::customerType},
    {"phoneNumber", &CustomerLedgerModel::phoneNumber},   {"gstNumber", &CustomerLedgerModel::gstNumber},
    {"taxLabel", &CustomerLedgerModel::taxLabel},         {"creditLimit", &CustomerLedgerModel::creditLimit},
    {"creditUsed", &CustomerLedgerModel::creditUsed},     {"availableCredit", &CustomerLedgerModel::availableCredit},
    {"paymentTerms", &CustomerLedgerModel::paymentTerms}, {"status", &CustomerLedgerModel::status},
};

// status keeps its default "Active" where the reply has none.
constexpr Field<ReceivePaymentModel> kReceivePaymentFields[] = {
    {"tablorixCustomerId", &ReceivePaymentModel::tablorixCustomerId},
    {"customerName", &ReceivePaymentModel::customerName},
    {"customerType", &ReceivePaymentModel::customerType},
    {"phoneNumber", &ReceivePaymentModel::phoneNumber},
    {"countryCode", &ReceivePaymentModel::countryCode},
    {"dueDate", &ReceivePaymentModel::dueDate},
    {"availableCredit", &ReceivePaymentModel::availableCredit},
    {"outstandingAmount", &ReceivePaymentModel::outstandingAmount},
    {"paymentStatus", &ReceivePaymentModel::paymentStatus},
    {"status", &ReceivePaymentModel::status},
    {"taxLabel", &ReceivePaymentModel::taxLabel},
    {"gstNumber", &ReceivePaymentModel::gstNumber},
};

// Between the shop id and the cashier id, which the caller gives.
constexpr Field<SaveCustomerRequest> kSaveCustomerFields[] = {
    {"tablorixCustomerId", &SaveCustomerRequest::tablorixCustomerId},
    {"country", &SaveCustomerRequest::country},
    {"firstName", &SaveCustomerRequest::firstName},
    {"lastName", &SaveCustomerRequest::lastName},
    {"phoneNumber", &SaveCustomerRequest::phoneNumber},
    {"email", &SaveCustomerRequest::email},
    {"countryCode", &SaveCustomerRequest::countryCode},
    {"address", &SaveCustomerRequest::address},
    {"whatsappNumber", &SaveCustomerRequest::whatsappNumber},
    {"whatsappCountryCode", &SaveCustomerRequest::whatsappCountryCode},
    {"carNumber", &SaveCustomerRequest::carNumber},
    {"creditLimit", &SaveCustomerRequest::creditLimit},
    {"paymentTerms", &SaveCustomerRequest::paymentTerms},
    {"status", &SaveCustomerRequest::status},
    {"customerType", &SaveCustomerRequest::customerType},
    {"isTaxInvoice", &SaveCustomerRequest::isTaxInvoice},
    {"gstNumber", &SaveCustomerRequest::gstNumber},
    {"taxLabel", &SaveCustomerRequest::taxLabel},
};

// Starts from the record's own defaults. A missing text keeps its default, while a missing number
// becomes 0, a missing flag false and a missing date none, whatever the default was.
template<typename Record, std::size_t N>
Record fromFields(const Json &map, const Field<Record> (&fields)[N])
{
    Record record;
    read::readFields(record, map, fields);
    return record;
}

// Starts from an empty object rather than null, and leaves the result open for keys that the
// caller appends after the table's.
template<typename Record, std::size_t N>
Json toFields(const Record &record, const Field<Record> (&fields)[N])
{
    Json out = Json::object();
    read::writeFields(record, out, fields);
    return out;
}

}   // namespace

// The day count is ignored for the fixed terms: days15 with 45 gives 15, custom with 45 gives 45.
int toInt(PaymentTerm term, int customDays)
{
    switch (term) {
    case PaymentTerm::days7:
        return 7;
    case PaymentTerm::days15:
        return 15;
    case PaymentTerm::days30:
        return 30;
    case PaymentTerm::custom:
        return customDays;
    }
    // Reached only by a value outside the enumerators. With no default label, the compiler can
    // still warn when a new term is not handled above.
    return customDays;
}

QString customerTypeText(CustomerType type)
{
    return type == CustomerType::company ? QStringLiteral("Company") : QStringLiteral("Individual");
}

QString taxBasisText(TaxBasis basis)
{
    return basis == TaxBasis::onPayment ? QStringLiteral("onPayment") : QStringLiteral("onSale");
}

// The comparison is case-sensitive, so "onpayment", an empty text and an unknown one all give
// onSale. The spelling has to stay the same as in taxBasisText, or a kept choice would be read
// back as onSale.
TaxBasis taxBasisFromText(const QString &text)
{
    return text == QLatin1String("onPayment") ? TaxBasis::onPayment : TaxBasis::onSale;
}

CreditCustomer CreditCustomer::fromJson(const Json &map)
{
    return fromFields(map, kCreditCustomerFields);
}

Json CreditCustomer::toJson() const
{
    return toFields(*this, kCreditCustomerFields);
}

QString CreditCustomer::fullName() const
{
    if (firstName.isEmpty() && lastName.isEmpty())
        return QString();
    // Trimming removes the joining blank when one name is missing: an empty first name and "Rao"
    // give "Rao", not " Rao".
    return (firstName + QLatin1Char(' ') + lastName).trimmed();
}

bool CreditCustomer::isActive() const
{
    // Case does not matter, but the text is not trimmed; an empty status counts as not active.
    return status.toLower() == QLatin1String("active");
}

CustomerType CreditCustomer::customerTypeEnum() const
{
    // Anything other than "company" in some case, an empty text included, counts as an individual.
    return customerType.toLower() == QLatin1String("company") ? CustomerType::company : CustomerType::individual;
}

CreditCustomerModel CreditCustomerModel::fromJson(const Json &map)
{
    CreditCustomerModel m = fromFields(map, kCreditCustomerModelFields);
    // A missing or non-array "customers" gives an empty list. The count and totals come from the
    // reply and are not worked out from this list, so they need not agree with its size.
    m.customers = read::records<CreditCustomer>(read::at(map, "customers"), &CreditCustomer::fromJson);
    return m;
}

Json CreditCustomerModel::toJson() const
{
    Json out = toFields(*this, kCreditCustomerModelFields);
    // Added after the table's fields, so the list stands last in the object.
    out["customers"] = read::recordsJson(customers);
    return out;
}

LedgerItemModel LedgerItemModel::fromJson(const Json &map)
{
    return fromFields(map, kLedgerItemFields);
}

Json LedgerItemModel::toJson() const
{
    return toFields(*this, kLedgerItemFields);
}

bool LedgerItemModel::isPaymentReceived() const
{
    // An exact match, case included. A line of some other type is neither a payment nor credit
    // used.
    return type == QLatin1String("Payment Received");
}

bool LedgerItemModel::isCreditUsed() const
{
    return type == QLatin1String("Use Credit");
}

double LedgerItemModel::amount() const
{
    // A payment line with receivePayment 250 gives 250 and a credit line with debit 400 gives 400;
    // a line of unknown type also falls back to its debit.
    return isPaymentReceived() ? receivePayment : debit;
}

CustomerLedgerModel CustomerLedgerModel::fromJson(const Json &map)
{
    CustomerLedgerModel m = fromFields(map, kCustomerLedgerFields);
    m.ledger = read::records<LedgerItemModel>(read::at(map, "ledger"), &LedgerItemModel::fromJson);
    return m;
}

CustomerLedgerModel CustomerLedgerModel::empty()
{
    CustomerLedgerModel m;
    // The member itself has no default, so a reply read without a status leaves it empty, unlike
    // this blank statement.
    m.status = QStringLiteral("Active");
    return m;
}

Json CustomerLedgerModel::toJson() const
{
    Json out = toFields(*this, kCustomerLedgerFields);
    out["ledger"] = read::recordsJson(ledger);
    return out;
}

ReceivePaymentModel ReceivePaymentModel::fromJson(const Json &map)
{
    return fromFields(map, kReceivePaymentFields);
}

Json ReceivePaymentModel::toJson() const
{
    return toFields(*this, kReceivePaymentFields);
}

ReceivePaymentModel ReceivePaymentModel::copyWith(double newOutstandingAmount) const
{
    ReceivePaymentModel copy = *this;
    // The other fields keep their values, the payment status and available credit included;
    // nothing is recalculated from the new amount.
    copy.outstandingAmount = newOutstandingAmount;
    return copy;
}

Json SaveCustomerRequest::toJson(int shopId, int cashierId) const
{
    Json out = Json::object();
    // Set before the table is written so that it comes first in the body; the cashier id follows
    // the table for the same reason.
    out["shopId"] = shopId;
    read::writeFields(*this, out, kSaveCustomerFields);
    out["cashierId"] = cashierId;
    return out;
}

SaveCustomerRequest toSaveRequest(const CreditCustomer &c)
{
    SaveCustomerRequest r;
    // The shared copy leaves the id out. Without this line the id would stay 0 and an edit would
    // be sent as a new customer.
    r.tablorixCustomerId = c.tablorixCustomerId;
    copyCustomerFields(c, r);
    return r;
}

double roundedOutstanding(double amount)
{
    // The number of places is asked for on each call. With two places, 12.346 becomes 12.35.
    return AppUtils::roundPrice(amount, AppUtils::decimalPoint());
}

}   // namespace credit
