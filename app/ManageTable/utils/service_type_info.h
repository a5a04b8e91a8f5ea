#pragma once

#include <QString>

#include <optional>

namespace managetable {

// The service types of the dining-area editor as the server spells them,
// with the words shown for them (as they stand, not translated).
struct ServiceTypeInfo {
    const char *serviceType;
    const char *word;
    const char *plural;
    const char *sectionWord;   // only types whose tables carry a section name
    const char *icon;
};

// Null for a type the table does not hold.
const ServiceTypeInfo *serviceTypeInfo(const QString &serviceType);
// Whether tables of the type need a section name.
bool needsSection(const QString &serviceType);

}   // namespace managetable
