#include "core/prefs/pref_keys.h"

#include <array>

namespace {

constexpr std::array kPrefKeys{
#define TABLORIX_PREF_KEY_INFO(id, text, type) PrefKeyInfo{QLatin1StringView{text}, PrefType::type},
    TABLORIX_PREF_KEYS(TABLORIX_PREF_KEY_INFO)
#undef TABLORIX_PREF_KEY_INFO
};

}   // namespace

std::span<const PrefKeyInfo> allPrefKeys()
{
    return kPrefKeys;
}
