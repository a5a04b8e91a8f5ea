#pragma once

// Used by the credit records' .cpp files only.
namespace credit {

// Copies the fields that a credit customer, its stored copy and its save
// body all carry under one name: everything but the id and the two running
// amounts (credit used and available), which not every form keeps.
template<typename From, typename To>
void copyCustomerFields(const From &from, To &to)
{
    to.firstName = from.firstName;
    to.lastName = from.lastName;
    to.phoneNumber = from.phoneNumber;
    to.email = from.email;
    to.country = from.country;
    to.countryCode = from.countryCode;
    to.address = from.address;
    to.whatsappNumber = from.whatsappNumber;
    to.whatsappCountryCode = from.whatsappCountryCode;
    to.carNumber = from.carNumber;
    to.customerType = from.customerType;
    to.creditLimit = from.creditLimit;
    to.paymentTerms = from.paymentTerms;
    to.isTaxInvoice = from.isTaxInvoice;
    to.gstNumber = from.gstNumber;
    to.taxLabel = from.taxLabel;
    to.status = from.status;
}

}   // namespace credit
