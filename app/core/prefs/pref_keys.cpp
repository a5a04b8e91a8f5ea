/*
 * Expands the preference table into one constexpr array, so that the compiler builds and checks
 * the rows and no start-up code runs for them. allPrefKeys() gives a read-only view of that array,
 * which prefKeyInfo() indexes by id.
 */
#include "core/prefs/pref_keys.h"

#include <algorithm>
#include <array>

namespace {

#define TABLORIX_PREF_INFO_VALUE(id, key, type, fallback, ...)                                                         \
    PrefKeyInfo{QLatin1StringView{key}, PrefType::type, PrefStorage::File, PrefDefault(fallback)},
// Serves the OPT and WRITE rows, which carry no default; `...` swallows their accessor names.
#define TABLORIX_PREF_INFO_PLAIN(id, key, type, ...)                                                                   \
    PrefKeyInfo{QLatin1StringView{key}, PrefType::type, PrefStorage::File, PrefDefault(kNoDefault)},
#define TABLORIX_PREF_INFO_OWN(id, key, type, storage, fallback)                                                       \
    PrefKeyInfo{QLatin1StringView{key}, PrefType::type, PrefStorage::storage, PrefDefault(fallback)},

constexpr std::array kPrefKeys{TABLORIX_PREF_KEYS(TABLORIX_PREF_INFO_VALUE, TABLORIX_PREF_INFO_PLAIN,
                                                  TABLORIX_PREF_INFO_PLAIN, TABLORIX_PREF_INFO_OWN)};

#undef TABLORIX_PREF_INFO_VALUE
#undef TABLORIX_PREF_INFO_PLAIN
#undef TABLORIX_PREF_INFO_OWN

// Equal sizes keep each PrefKeyId inside the array.
static_assert(kPrefKeys.size() == kPrefKeyCount);
// A default of another type than its key's (100 for a Double, say) is a slip in the table.
static_assert(std::ranges::all_of(kPrefKeys, [](const PrefKeyInfo &info) {
    return !info.fallback.present || info.fallback.type == info.type;
}));

}   // namespace

std::span<const PrefKeyInfo> allPrefKeys()
{
    return kPrefKeys;
}
