// Hands the terminal sync the order store: received events are applied to
// the stored orders, snapshots read the active orders and held tables.
#include "startup/network_sync_wiring.h"

#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "core/di/service_registry.h"
#include "ordering_module/network_sync/pos_network_service.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/order_provider.h"

namespace startup {

void initNetworkSync()
{
    if (!getIt().isRegistered<netsync::PosNetworkProvider>() || !getIt().isRegistered<ordering::OrderProvider>())
        return;
    auto &network = getIt().get<netsync::PosNetworkProvider>();
    auto &orders = getIt().get<ordering::OrderProvider>();
    network.onApplyEvent = [&orders](netsync::PosNetworkEvent event) {
        return orders.applyNetworkEvent(std::move(event));
    };
    network.readActiveOrders = [&orders] {
        QList<jsonutil::Json> maps;
        for (const orders::ActiveOrderModel &order : orders.activeOrders())
            maps.append(order.toMap());
        return maps;
    };
    network.readHeldTables = [&orders] { return orders.heldTableNos(); };
    if (getIt().isRegistered<managetable::MainPageProvider>())
        getIt().get<managetable::MainPageProvider>().announceUnmerge = [&network](const QStringList &tables) {
            network.broadcast(netsync::PosNetworkEvent::unmergeTables(netsync::PosNetworkService::instance().deviceId(), tables));
        };
    network.startServer();
}

} // namespace startup
