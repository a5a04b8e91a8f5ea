#include "print_module/print_module_setup.h"

#include "core/di/service_registry.h"
#include "print_module/controller/printer_provider.h"

namespace printmodule {

void setup()
{
    getIt().registerLazySingleton<PrinterProvider>([] { return std::make_unique<PrinterProvider>(); });
}

} // namespace printmodule
