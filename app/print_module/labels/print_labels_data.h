#pragma once

#include <array>
#include <cstddef>

namespace printlabels {

inline constexpr std::size_t kScriptCount = 28;
// Captions that differ by script; the rest print in English everywhere.
inline constexpr std::size_t kTranslatedCount = 75;

struct ScriptCaptions {
    const char *key;
    std::array<const char *, kTranslatedCount> texts;
};

// In registry order; the first is latin (English).
extern const std::array<ScriptCaptions, kScriptCount> kScriptCaptions;

}   // namespace printlabels
