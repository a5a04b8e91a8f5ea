#pragma once

#include <optional>

class QWidget;

namespace credit {

// Registers the customer ledger's state holder, built at its first lookup
// and shared for the rest of the process. Needs the credit module's
// services (setupCreditModule).
void setupCreditLedgerModule();

// The customer-ledger tab over the shared ledger and credit list holders,
// showing `customerId`'s ledger, else the first listed customer's.
QWidget *newCustomerLedgerScreen(std::optional<int> customerId, QWidget *parent = nullptr);

}   // namespace credit
