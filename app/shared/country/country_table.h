#pragma once

#include <array>

// The raw country tables, generated from scripts/country_table.txt by
// scripts/gen_country_table.py. Texts are UTF-8.
namespace countrytable {

struct CountryRow {
    const char *name;
    const char *isoCode;
    const char *dialCode;   // "+" and digits
    int minLength;
    int maxLength;
};

struct CodeText {
    const char *isoCode;
    const char *text;
};

extern const std::array<CountryRow, 240> kCountries;
extern const std::array<CodeText, 240> kTaxNames;
extern const std::array<CodeText, 29> kTaxIdLabels;
extern const std::array<CodeText, 49> kCurrencySymbols;

}   // namespace countrytable
