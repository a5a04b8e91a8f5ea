#include "admin_module/credit_module/model/credit_models.h"

#include "admin_module/credit_module/model/credit_json.h"
#include "core/utils/json_utils.h"

namespace credit {

using jsonutil::str;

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

TaxBasis taxBasisFromText(const QString &text)
{
    return text == QLatin1String("onPayment") ? TaxBasis::onPayment : TaxBasis::onSale;
}

CreditCustomer CreditCustomer::fromJson(const Json &map)
{
    using namespace read;
    CreditCustomer c;
    c.tablorixCustomerId = integer(at(map, "tablorixCustomerId"));
    c.firstName = text(at(map, "firstName"));
    c.lastName = text(at(map, "lastName"));
    c.phoneNumber = text(at(map, "phoneNumber"));
    c.email = text(at(map, "email"));
    c.country = text(at(map, "country"));
    c.countryCode = text(at(map, "countryCode"));
    c.address = text(at(map, "address"));
    c.whatsappNumber = text(at(map, "whatsappNumber"));
    c.whatsappCountryCode = text(at(map, "whatsappCountryCode"));
    c.carNumber = text(at(map, "carNumber"));
    c.customerType = text(at(map, "customerType"));
    c.creditLimit = decimal(at(map, "creditLimit"));
    c.creditUsed = decimal(at(map, "creditUsed"));
    c.availableCredit = decimal(at(map, "availableCredit"));
    c.paymentTerms = integer(at(map, "paymentTerms"));
    c.isTaxInvoice = boolean(at(map, "isTaxInvoice"));
    c.gstNumber = text(at(map, "gstNumber"));
    c.taxLabel = text(at(map, "taxLabel"));
    c.status = text(at(map, "status"));
    return c;
}

Json CreditCustomer::toJson() const
{
    Json out = Json::object();
    out["tablorixCustomerId"] = tablorixCustomerId;
    out["firstName"] = str(firstName);
    out["lastName"] = str(lastName);
    out["phoneNumber"] = str(phoneNumber);
    out["email"] = str(email);
    out["country"] = str(country);
    out["countryCode"] = str(countryCode);
    out["address"] = str(address);
    out["whatsappNumber"] = str(whatsappNumber);
    out["whatsappCountryCode"] = str(whatsappCountryCode);
    out["carNumber"] = str(carNumber);
    out["customerType"] = str(customerType);
    out["creditLimit"] = creditLimit;
    out["creditUsed"] = creditUsed;
    out["availableCredit"] = availableCredit;
    out["paymentTerms"] = paymentTerms;
    out["isTaxInvoice"] = isTaxInvoice;
    out["gstNumber"] = str(gstNumber);
    out["taxLabel"] = str(taxLabel);
    out["status"] = str(status);
    return out;
}

QString CreditCustomer::fullName() const
{
    if (firstName.isEmpty() && lastName.isEmpty())
        return QString();
    return (firstName + QLatin1Char(' ') + lastName).trimmed();
}

bool CreditCustomer::isActive() const
{
    return status.toLower() == QLatin1String("active");
}

CustomerType CreditCustomer::customerTypeEnum() const
{
    return customerType.toLower() == QLatin1String("company") ? CustomerType::company : CustomerType::individual;
}

CreditCustomerModel CreditCustomerModel::fromJson(const Json &map)
{
    using namespace read;
    CreditCustomerModel m;
    m.totalGivenCredit = decimal(at(map, "totalGivenCredit"));
    m.totalPending = decimal(at(map, "totalPending"));
    m.overdueAmount = decimal(at(map, "overdueAmount"));
    m.creditCustomersCount = integer(at(map, "creditCustomersCount"));
    m.customers = records<CreditCustomer>(at(map, "customers"), &CreditCustomer::fromJson);
    return m;
}

Json CreditCustomerModel::toJson() const
{
    Json out = Json::object();
    out["totalGivenCredit"] = totalGivenCredit;
    out["totalPending"] = totalPending;
    out["overdueAmount"] = overdueAmount;
    out["creditCustomersCount"] = creditCustomersCount;
    Json list = Json::array();
    for (const CreditCustomer &customer : customers)
        list.push_back(customer.toJson());
    out["customers"] = std::move(list);
    return out;
}

LedgerItemModel LedgerItemModel::fromJson(const Json &map)
{
    using namespace read;
    LedgerItemModel l;
    l.date = read::date(at(map, "date"));
    l.orderType = text(at(map, "orderType"));
    l.orderNumber = text(at(map, "orderNumber"));
    l.type = text(at(map, "type"));
    l.debit = decimal(at(map, "debit"));
    l.receivePayment = decimal(at(map, "receivePayment"));
    l.balance = decimal(at(map, "balance"));
    l.createdBy = integer(at(map, "createdBy"));
    l.cashierId = integer(at(map, "cashierId"));
    l.cashierName = text(at(map, "cashierName"));
    return l;
}

Json LedgerItemModel::toJson() const
{
    Json out = Json::object();
    out["date"] = read::dateJson(date);
    out["orderType"] = str(orderType);
    out["orderNumber"] = str(orderNumber);
    out["type"] = str(type);
    out["debit"] = debit;
    out["receivePayment"] = receivePayment;
    out["balance"] = balance;
    out["createdBy"] = createdBy;
    out["cashierId"] = cashierId;
    out["cashierName"] = str(cashierName);
    return out;
}

bool LedgerItemModel::isPaymentReceived() const
{
    return type == QLatin1String("Payment Received");
}

bool LedgerItemModel::isCreditUsed() const
{
    return type == QLatin1String("Use Credit");
}

double LedgerItemModel::amount() const
{
    return isPaymentReceived() ? receivePayment : debit;
}

CustomerLedgerModel CustomerLedgerModel::fromJson(const Json &map)
{
    using namespace read;
    CustomerLedgerModel m;
    m.customerName = text(at(map, "customerName"));
    m.customerType = text(at(map, "customerType"));
    m.phoneNumber = text(at(map, "phoneNumber"));
    m.gstNumber = text(at(map, "gstNumber"));
    m.taxLabel = text(at(map, "taxLabel"));
    m.creditLimit = decimal(at(map, "creditLimit"));
    m.creditUsed = decimal(at(map, "creditUsed"));
    m.availableCredit = decimal(at(map, "availableCredit"));
    m.paymentTerms = integer(at(map, "paymentTerms"));
    m.status = text(at(map, "status"));
    m.ledger = records<LedgerItemModel>(at(map, "ledger"), &LedgerItemModel::fromJson);
    return m;
}

CustomerLedgerModel CustomerLedgerModel::empty()
{
    CustomerLedgerModel m;
    m.status = QStringLiteral("Active");
    return m;
}

Json CustomerLedgerModel::toJson() const
{
    Json out = Json::object();
    out["customerName"] = str(customerName);
    out["customerType"] = str(customerType);
    out["phoneNumber"] = str(phoneNumber);
    out["gstNumber"] = str(gstNumber);
    out["taxLabel"] = str(taxLabel);
    out["creditLimit"] = creditLimit;
    out["creditUsed"] = creditUsed;
    out["availableCredit"] = availableCredit;
    out["paymentTerms"] = paymentTerms;
    out["status"] = str(status);
    Json lines = Json::array();
    for (const LedgerItemModel &line : ledger)
        lines.push_back(line.toJson());
    out["ledger"] = std::move(lines);
    return out;
}

ReceivePaymentModel ReceivePaymentModel::fromJson(const Json &map)
{
    using namespace read;
    ReceivePaymentModel r;
    r.tablorixCustomerId = integer(at(map, "tablorixCustomerId"));
    r.customerName = text(at(map, "customerName"));
    r.customerType = text(at(map, "customerType"));
    r.phoneNumber = text(at(map, "phoneNumber"));
    r.countryCode = text(at(map, "countryCode"));
    r.dueDate = read::date(at(map, "dueDate"));
    r.availableCredit = decimal(at(map, "availableCredit"));
    r.outstandingAmount = decimal(at(map, "outstandingAmount"));
    r.paymentStatus = text(at(map, "paymentStatus"));
    r.status = text(at(map, "status"), QStringLiteral("Active"));
    r.taxLabel = text(at(map, "taxLabel"));
    r.gstNumber = text(at(map, "gstNumber"));
    return r;
}

Json ReceivePaymentModel::toJson() const
{
    Json out = Json::object();
    out["tablorixCustomerId"] = tablorixCustomerId;
    out["customerName"] = str(customerName);
    out["customerType"] = str(customerType);
    out["phoneNumber"] = str(phoneNumber);
    out["countryCode"] = str(countryCode);
    out["dueDate"] = read::dateJson(dueDate);
    out["availableCredit"] = availableCredit;
    out["outstandingAmount"] = outstandingAmount;
    out["paymentStatus"] = str(paymentStatus);
    out["status"] = str(status);
    out["taxLabel"] = str(taxLabel);
    out["gstNumber"] = str(gstNumber);
    return out;
}

ReceivePaymentModel ReceivePaymentModel::copyWith(double newOutstandingAmount) const
{
    ReceivePaymentModel copy = *this;
    copy.outstandingAmount = newOutstandingAmount;
    return copy;
}

Json SaveCustomerRequest::toJson(int shopId, int cashierId) const
{
    Json out = Json::object();
    out["shopId"] = shopId;
    out["tablorixCustomerId"] = tablorixCustomerId;
    out["country"] = str(country);
    out["firstName"] = str(firstName);
    out["lastName"] = str(lastName);
    out["phoneNumber"] = str(phoneNumber);
    out["email"] = str(email);
    out["countryCode"] = str(countryCode);
    out["address"] = str(address);
    out["whatsappNumber"] = str(whatsappNumber);
    out["whatsappCountryCode"] = str(whatsappCountryCode);
    out["carNumber"] = str(carNumber);
    out["creditLimit"] = creditLimit;
    out["paymentTerms"] = paymentTerms;
    out["status"] = str(status);
    out["customerType"] = str(customerType);
    out["isTaxInvoice"] = isTaxInvoice;
    out["gstNumber"] = str(gstNumber);
    out["taxLabel"] = str(taxLabel);
    out["cashierId"] = cashierId;
    return out;
}

SaveCustomerRequest toSaveRequest(const CreditCustomer &c)
{
    SaveCustomerRequest r;
    r.tablorixCustomerId = c.tablorixCustomerId;
    r.country = c.country;
    r.firstName = c.firstName;
    r.lastName = c.lastName;
    r.phoneNumber = c.phoneNumber;
    r.email = c.email;
    r.countryCode = c.countryCode;
    r.address = c.address;
    r.whatsappNumber = c.whatsappNumber;
    r.whatsappCountryCode = c.whatsappCountryCode;
    r.carNumber = c.carNumber;
    r.creditLimit = c.creditLimit;
    r.paymentTerms = c.paymentTerms;
    r.status = c.status;
    r.customerType = c.customerType;
    r.isTaxInvoice = c.isTaxInvoice;
    r.gstNumber = c.gstNumber;
    r.taxLabel = c.taxLabel;
    return r;
}

}   // namespace credit
