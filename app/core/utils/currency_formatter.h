#pragma once

#include <QString>

#include <optional>

// The amount text shown and printed with the restaurant's currency symbol:
// the symbol, one space, the amount with the shop's decimals. Without a
// stored symbol the amount stands alone.
class CurrencyFormatter {
public:
    // With the shop's symbol and decimals from the preferences.
    static QString toCurrency(double amount);
    static QString toCurrency(double amount, const std::optional<QString> &symbol, int decimals);
};
