#pragma once

// The registry's print log book in tests: each test points it at its own
// sandbox (and, where the stamp matters, its own clock).
#include "core/di/service_registry.h"
#include "print_module/helper/print_logger.h"

#include <memory>

namespace testsupport {

// The registered book; the first call registers one.
inline PrintLogBook &printLog()
{
    if (PrintLogBook *registered = getIt().find<PrintLogBook>())
        return *registered;
    return getIt().registerInstance(std::make_unique<PrintLogBook>());
}

}   // namespace testsupport
