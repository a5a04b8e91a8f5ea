#pragma once

#include "shared/country/country_model.h"

#include <QList>
#include <QString>

#include <optional>

// The fixed table of 240 countries and the lookups made on it. The first
// row, Afghanistan, answers every lookup that finds nothing; where rows
// share a calling code the earlier row wins.
class CountryData {
public:
    // All rows in table order (alphabetical by English name).
    static const QList<CountryModel> &countries();

    // The row for an ISO code (any case, blanks around ignored) or, failing
    // that, a calling code with or without "+"; else the first row.
    static const CountryModel &byIso(const std::optional<QString> &code);
    static QString dialCodeForIso(const std::optional<QString> &code);
    // The name of the country's sales tax ("GST", "VAT", ...).
    static QString taxNameForIso(const std::optional<QString> &code);
    // The label of a business's tax registration number.
    static QString taxIdLabelForIso(const std::optional<QString> &code);
    // The currency symbol; "$" for a country without one in the table.
    static QString currencySymbolForIso(const std::optional<QString> &code);
};
