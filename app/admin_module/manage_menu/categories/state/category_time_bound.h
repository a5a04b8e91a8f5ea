#pragma once

// The bounded wait of the state holders, until it has its own home.
#include "print_module/controller/time_bound.h"

namespace asyncutil {
using print::boundedBy;
using print::TimeoutError;
}   // namespace asyncutil
