#pragma once

#include <QString>

namespace l10n {

// The short symbol written before amounts for an ISO 4217 currency code
// ("$" for USD, "₹" for INR, "€" for EUR, "RM" for MYR, "dh" for AED); a
// code the table lacks comes back unchanged.
QString simpleCurrencySymbol(const QString &currencyCode);

}   // namespace l10n
