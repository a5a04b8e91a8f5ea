#pragma once

#include <QString>

#include <optional>

namespace managetable {

// The service types of the dining-area editor as the server spells them,
// with the translation keys of the words shown for them.
struct ServiceTypeInfo {
    const char *serviceType;
    const char *wordKey;
    const char *pluralKey;
    const char *sectionKey;   // only types whose tables carry a section name
    const char *icon;
};

// Null for a type the table does not hold.
const ServiceTypeInfo *serviceTypeInfo(const QString &serviceType);
// The type's word ("Table"), plural ("Tables") and section word in the
// user's language; "Table" for a type the table does not hold.
QString serviceWord(const ServiceTypeInfo *info);
QString servicePlural(const ServiceTypeInfo *info);
QString sectionWord(const ServiceTypeInfo *info);   // empty without sections
// Whether tables of the type need a section name.
bool needsSection(const QString &serviceType);

}   // namespace managetable
