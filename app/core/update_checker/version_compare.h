#pragma once

#include <QString>

namespace updates {

// Whether `newest` is a later version than `installed`. Both are whole
// numbers separated by dots; a missing segment counts as 0, so "112.0.7.0"
// equals "112.0.7". An empty text, or any segment that is not a plain
// decimal number ("7+140", "", " 7"), makes the answer "not newer".
bool isNewerVersion(const QString &installed, const QString &newest);

}   // namespace updates
