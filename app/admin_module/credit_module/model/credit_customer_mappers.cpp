#include "admin_module/credit_module/model/credit_customer_mappers.h"

namespace credit {

shop::OfflineCreditCustomer toOffline(const CreditCustomer &c)
{
    shop::OfflineCreditCustomer s;
    s.customerId = c.tablorixCustomerId;
    s.firstName = c.firstName;
    s.lastName = c.lastName;
    s.phoneNumber = c.phoneNumber;
    s.email = c.email;
    s.country = c.country;
    s.countryCode = c.countryCode;
    s.address = c.address;
    s.whatsappNumber = c.whatsappNumber;
    s.whatsappCountryCode = c.whatsappCountryCode;
    s.carNumber = c.carNumber;
    s.customerType = c.customerType;
    s.creditLimit = c.creditLimit;
    s.creditUsed = c.creditUsed;
    s.availableCredit = c.availableCredit;
    s.paymentTerms = c.paymentTerms;
    s.isTaxInvoice = c.isTaxInvoice;
    s.gstNumber = c.gstNumber;
    s.taxLabel = c.taxLabel;
    s.status = c.status;
    return s;
}

CreditCustomer toApi(const shop::OfflineCreditCustomer &s)
{
    CreditCustomer c;
    c.tablorixCustomerId = s.customerId;
    c.firstName = s.firstName;
    c.lastName = s.lastName;
    c.phoneNumber = s.phoneNumber;
    c.email = s.email;
    c.country = s.country;
    c.countryCode = s.countryCode;
    c.address = s.address;
    c.whatsappNumber = s.whatsappNumber;
    c.whatsappCountryCode = s.whatsappCountryCode;
    c.carNumber = s.carNumber;
    c.customerType = s.customerType;
    c.creditLimit = s.creditLimit;
    c.creditUsed = s.creditUsed;
    c.availableCredit = s.availableCredit;
    c.paymentTerms = s.paymentTerms;
    c.isTaxInvoice = s.isTaxInvoice;
    c.gstNumber = s.gstNumber;
    c.taxLabel = s.taxLabel;
    c.status = s.status;
    return c;
}

shop::OfflineCreditCustomerModel toOffline(const CreditCustomerModel &m)
{
    shop::OfflineCreditCustomerModel s;
    s.totalGivenCredit = m.totalGivenCredit;
    s.totalPending = m.totalPending;
    s.overdueAmount = m.overdueAmount;
    s.creditCustomersCount = m.creditCustomersCount;
    s.customers.reserve(m.customers.size());
    for (const CreditCustomer &customer : m.customers)
        s.customers.append(toOffline(customer));
    return s;
}

CreditCustomerModel toApi(const shop::OfflineCreditCustomerModel &s)
{
    CreditCustomerModel m;
    m.totalGivenCredit = s.totalGivenCredit;
    m.totalPending = s.totalPending;
    m.overdueAmount = s.overdueAmount;
    m.creditCustomersCount = s.creditCustomersCount;
    m.customers.reserve(s.customers.size());
    for (const shop::OfflineCreditCustomer &customer : s.customers)
        m.customers.append(toApi(customer));
    return m;
}

}   // namespace credit
