/*
 * Gives the app bars and drawer one context of pointers to the providers they show. wireChrome()
 * registers two lazy singletons: the sync status, which merges the sales uploads and the terminal
 * network into one interface, and the context built by makeChromeContext(). That function fetches
 * the sync status from the registry, so wireChrome() has to run before it is called.
 */
#include "startup/composition_root.h"

#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "localization/language_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/past_order_sync.h"
#include "online_order_module/provider/online_order_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "shared/status/holder_status.h"
#include "shared/app_bars/chrome_context.h"

namespace {

// What the headers show of the uploads and the terminal links.
class SyncStatusHolder : public QObject, public SyncStatus {
public:
    // Either pointer may be null when its module is not registered; the getters then report zero,
    // false or an empty list. Neither object is owned here.
    SyncStatusHolder(ordering::PastOrderSync *uploads, netsync::PosNetworkProvider *network)
        : m_uploads(uploads), m_network(network)
    {
    }

    int unsentSales() const override { return m_uploads ? m_uploads->unsentCount() : 0; }
    double unsentAmount() const override { return m_uploads ? m_uploads->unsentAmount() : 0; }
    bool mainDeviceUnreachable() const override { return m_network && m_network->isTerminalWithoutMain(); }
    QStringList lostTerminals() const override
    {
        // Only the main device lists lost terminals; any other role gets an empty list.
        return m_network && m_network->role() == netsync::LanRole::main ? m_network->lostTerminals() : QStringList();
    }
    // With both sources present, the slot runs on a change of either. The receiver is the
    // connection context, so its destruction ends the connections.
    QMetaObject::Connection onSyncChanged(QObject *receiver, std::function<void()> slot) override
    {
        QMetaObject::Connection last;
        if (m_uploads)
            last = QObject::connect(m_uploads, &ordering::PastOrderSync::changed, receiver, slot);
        if (m_network)
            last = QObject::connect(m_network, &netsync::PosNetworkProvider::changed, receiver, slot);
        return last;
    }

private:
    ordering::PastOrderSync *m_uploads;
    netsync::PosNetworkProvider *m_network;
};

}   // namespace

ChromeContext makeChromeContext()
{
    di::ServiceRegistry &services = getIt();
    ChromeContext context;
    context.cart = &services.get<CartProvider>();
    context.printer = &services.get<PrinterStatus>();
    context.onlineOrders = &services.get<OnlineOrderProvider>();
    context.connectivity = &services.get<ConnectivityProvider>();
    context.language = &services.get<LanguageProvider>();
    context.sync = &services.get<SyncStatusHolder>();
    return context;
}

void wireChrome()
{
    // The isRegistered() checks run when the holder is first requested, not during wiring, so the
    // upload and network modules may be registered after this call. They are not looked up again
    // once the holder is built.
    getIt().registerLazySingleton<SyncStatusHolder>([] {
        di::ServiceRegistry &services = getIt();
        return std::make_unique<SyncStatusHolder>(
            services.isRegistered<ordering::PastOrderSync>() ? &services.get<ordering::PastOrderSync>() : nullptr,
            services.isRegistered<netsync::PosNetworkProvider>() ? &services.get<netsync::PosNetworkProvider>()
                                                                 : nullptr);
    });
    getIt().registerLazySingleton<ChromeContext>([] { return std::make_unique<ChromeContext>(makeChromeContext()); });
}
