#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <optional>

class QWidget;

namespace credit {

// Registers the credit settings and the credit customer form state, each
// built at its first lookup and shared for the rest of the process, and
// offers the form that adds a credit customer. Needs the credit module's
// services (setupCreditModule).
void setupCreditFormModule();

// The credit customer form as a page over the shared form state; a customer
// to edit, or none to add one.
QWidget *newAddCustomerScreen(std::optional<CreditCustomer> customer);

}   // namespace credit
