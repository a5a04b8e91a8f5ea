#pragma once

// The bounded wait of the state holders: asyncutil::boundedBy and
// asyncutil::TimeoutError, from their shared home once it exists.
#if __has_include("core/utils/time_bound.h")
#include "core/utils/time_bound.h"
#else
#include "print_module/controller/time_bound.h"

namespace asyncutil {
using print::boundedBy;
using print::TimeoutError;
}   // namespace asyncutil
#endif
