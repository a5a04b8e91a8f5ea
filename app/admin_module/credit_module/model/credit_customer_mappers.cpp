/*
 * Converts credit customers and their list between the API records and the stored records. Both
 * directions share one template for the list and copyCustomerFields for the fields with common
 * names; the id and the two running amounts are copied by hand. A field added to both records has
 * to be added to that shared copy too, or it is lost on the way through the store.
 */
#include "admin_module/credit_module/model/credit_customer_mappers.h"

#include "admin_module/credit_module/model/customer_fields.h"

namespace credit {

namespace {

// The list's totals and its customers, each customer through `mapCustomer`.
template<typename From, typename To, typename MapCustomer>
To mapCustomerList(const From &from, MapCustomer mapCustomer)
{
    To to;
    to.totalGivenCredit = from.totalGivenCredit;
    to.totalPending = from.totalPending;
    to.overdueAmount = from.overdueAmount;
    to.creditCustomersCount = from.creditCustomersCount;
    to.customers.reserve(from.customers.size());
    for (const auto &customer : from.customers)
        to.customers.append(mapCustomer(customer));
    return to;
}

}   // namespace

shop::OfflineCreditCustomer toOffline(const CreditCustomer &c)
{
    shop::OfflineCreditCustomer s;
    // The id is named differently in the two records, so the shared copy cannot carry it.
    s.customerId = c.tablorixCustomerId;
    copyCustomerFields(c, s);
    s.creditUsed = c.creditUsed;
    s.availableCredit = c.availableCredit;
    return s;
}

CreditCustomer toApi(const shop::OfflineCreditCustomer &s)
{
    CreditCustomer c;
    c.tablorixCustomerId = s.customerId;
    copyCustomerFields(s, c);
    c.creditUsed = s.creditUsed;
    c.availableCredit = s.availableCredit;
    return c;
}

shop::OfflineCreditCustomerModel toOffline(const CreditCustomerModel &m)
{
    // The lambda picks the customer overload; the overloaded name alone could not be deduced as a
    // template argument.
    return mapCustomerList<CreditCustomerModel, shop::OfflineCreditCustomerModel>(
        m, [](const CreditCustomer &customer) { return toOffline(customer); });
}

CreditCustomerModel toApi(const shop::OfflineCreditCustomerModel &s)
{
    return mapCustomerList<shop::OfflineCreditCustomerModel, CreditCustomerModel>(
        s, [](const shop::OfflineCreditCustomer &customer) { return toApi(customer); });
}

}   // namespace credit
