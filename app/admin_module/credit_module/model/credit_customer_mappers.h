#pragma once

#include "admin_module/credit_module/model/credit_models.h"
#include "local_database_source/models/shop/people_models.h"

// Between the list reply and its stored copy, field by field; a reply
// mapped to the stored form and back compares equal.
namespace credit {

shop::OfflineCreditCustomerModel toOffline(const CreditCustomerModel &model);
shop::OfflineCreditCustomer toOffline(const CreditCustomer &customer);
CreditCustomerModel toApi(const shop::OfflineCreditCustomerModel &stored);
CreditCustomer toApi(const shop::OfflineCreditCustomer &stored);

}   // namespace credit
