/*
 * Finds the translation keys and icon of a service type in a fixed table and turns the keys into
 * words. A caller looks the type up once with serviceTypeInfo and hands the row to the word
 * functions, which also accept null.
 */
#include "ManageTable/utils/service_type_info.h"

#include "localization/app_localizations.h"

#include <array>

namespace managetable {

namespace {

// clang-format off
constexpr std::array<ServiceTypeInfo, 4> kServiceTypes{{
    {"Resturant", "manage_table_word_table", "manage_table_word_tables", nullptr, "assets/table/images/restaurants.svg"},
    {"Hotel", "manage_table_word_room", "manage_table_word_rooms", nullptr, "assets/table/images/hotels.svg"},
    {"Stadium", "manage_table_word_seat", "manage_table_word_seats", "manage_table_word_section", "assets/table/images/stadium.svg"},
    {"Custom", "manage_table_word_custom", "manage_table_word_customs", "manage_table_word_custom", nullptr},
}};
// clang-format on

}   // namespace

const ServiceTypeInfo *serviceTypeInfo(const QString &serviceType)
{
    // Spelling and case must match the row, so "hotel" finds nothing. The returned pointer refers
    // to a static table and stays valid.
    for (const ServiceTypeInfo &info : kServiceTypes)
        if (serviceType == QLatin1String(info.serviceType))
            return &info;
    return nullptr;
}

QString serviceWord(const ServiceTypeInfo *info)
{
    return l10n::tr(info ? info->wordKey : "manage_table_word_table");
}

QString servicePlural(const ServiceTypeInfo *info)
{
    return l10n::tr(info ? info->pluralKey : "manage_table_word_tables");
}

QString sectionWord(const ServiceTypeInfo *info)
{
    // The key is tested first, so tr is not called with the null that marks a type without
    // sections.
    return info && info->sectionKey ? l10n::tr(info->sectionKey) : QString();
}

bool needsSection(const QString &serviceType)
{
    const ServiceTypeInfo *info = serviceTypeInfo(serviceType);
    return info && info->sectionKey;
}

}   // namespace managetable
