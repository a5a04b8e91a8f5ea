#pragma once

#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/customer_display_settings_model.h"
#include "localization/language_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"

#include <QCoro/QCoroTask>

#include <memory>

// The checkout holders of one counter, as the ordering module builds them.
struct Checkout {
    CheckOutCustomerProvider customer;
    CheckOutDiscountProvider discount{nullptr};
    CheckOutDeliveryProvider delivery;
    CheckOutPaymentProvider payment;
    CheckOutProvider checkout{nullptr, nullptr, &customer, &delivery, &discount, nullptr, &payment};
};

// The holders the customer display's feeder follows, as the other modules register them.
inline void registerFeedHolders(di::ServiceRegistry &services)
{
    services.registerLazySingleton<CartProvider>([] { return std::make_unique<CartProvider>(); });
    services.registerLazySingleton<ordering::DineInSelection>(
        [] { return std::make_unique<ordering::DineInSelection>(); });
    services.registerLazySingleton<ordering::PaymentMethodsProvider>(
        [] { return std::make_unique<ordering::PaymentMethodsProvider>(nullptr); });
    services.registerLazySingleton<Checkout>([] { return std::make_unique<Checkout>(); });
    services.registerPartOf<CheckOutProvider, Checkout>([](Checkout &c) -> CheckOutProvider & { return c.checkout; });
    services.registerLazySingleton<LanguageProvider>([] { return std::make_unique<LanguageProvider>(); });
}

// What the customer display's setup expects before it runs: the preferences
// and the store in `folder`, the display's settings box open and the
// platform channels bound.
inline bool prepareCustomerDisplay(const QString &folder, engine::PlatformChannels *channels)
{
    AppPref::setStoreFile(folder + QStringLiteral("/prefs.json"));
    QCoro::waitFor(AppPref::init());
    localdb::LocalStore &store = getIt().registerInstance(std::make_unique<localdb::LocalStore>());
    store.init(folder);
    shop::registerCustomerDisplayAdapters(store.adapters());
    if (!store.openBox(QString::fromLatin1(shop::kCustomerDisplaySettingsBox)).ok())
        return false;
    platform::bindChannels(channels);
    return true;
}
