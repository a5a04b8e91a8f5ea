#include "startup/composition_root.h"

#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "localization/language_provider.h"
#include "online_order_module/provider/online_order_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "shared/status/holder_status.h"
#include "shared/app_bars/chrome_context.h"

ChromeContext makeChromeContext()
{
    di::ServiceRegistry &services = getIt();
    ChromeContext context;
    context.cart = &services.get<CartProvider>();
    context.printer = &services.get<PrinterStatus>();
    context.onlineOrders = &services.get<OnlineOrderProvider>();
    context.connectivity = &services.get<ConnectivityProvider>();
    context.language = &services.get<LanguageProvider>();
    return context;
}

void wireChrome()
{
    getIt().registerLazySingleton<ChromeContext>([] { return std::make_unique<ChromeContext>(makeChromeContext()); });
}
