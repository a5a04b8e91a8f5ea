#pragma once

#include <QString>

#include <optional>

// Calling codes to ISO codes and back, from a map of its own that can differ
// from the country table where countries share a code ("1" gives US first,
// while the table's first "+1" row is Canada).
class CountryCodeHelper {
public:
    // "+" and the calling code of an ISO code (upper-cased, not trimmed), or
    // no value when the map does not list it.
    static std::optional<QString> getDialCodeFromIso(const std::optional<QString> &isoCode);
    // The first ISO code listed for a calling code ("+" signs and surrounding
    // blanks ignored; inner blanks are not), or no value.
    static std::optional<QString> getIsoFromDialCode(const std::optional<QString> &dialCode);
};
