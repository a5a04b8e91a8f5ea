#include "print_module/print_module_setup.h"

#include "core/di/service_registry.h"
#include "print_module/controller/printer_provider.h"
#include "shared/navigation/app_registry.h"

namespace printmodule {

void setup()
{
    getIt().registerLazySingleton<PrinterProvider>([] { return std::make_unique<PrinterProvider>(); });

    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::ReloadPrinters>([] { getIt().get<PrinterProvider>().reloadSavedPrinters(); });
}

} // namespace printmodule
