#pragma once

#include "admin_module/credit_module/area/credit_screen.h"

#include <optional>

class QWidget;

namespace credit {

// Registers the receive-payment state, shared for the rest of the process
// and built at its first lookup, and offers the credit area. Needs the
// credit module's services and the credit form's (setupCreditModule,
// setupCreditFormModule).
void setupCreditAreaModule();

// The credit area on `tab`, for `customerId` on the ledger tab.
QWidget *newCreditScreen(TabEnum tab, std::optional<int> customerId);

}   // namespace credit
