// Hands the terminal sync the order store and the dining area: received
// events are applied to the stored orders and the merged table groups,
// snapshots read the active orders, held tables and merged groups.
#include "startup/network_sync_wiring.h"

#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "core/di/service_registry.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/order_provider.h"

namespace startup {

namespace {

// Merges and splits belong to the dining area; a snapshot's merge groups
// too, and the rest of it, like every other event, to the order store.
QCoro::Task<> applyReceived(ordering::OrderProvider &orders, managetable::MainPageProvider *tables,
                            netsync::PosNetworkEvent event)
{
    if (tables && tables->applyTableEvent(event))
        co_return;
    auto applying = orders.applyNetworkEvent(std::move(event));
    co_await std::move(applying);
}

} // namespace

void initNetworkSync()
{
    if (!getIt().isRegistered<netsync::PosNetworkProvider>() || !getIt().isRegistered<ordering::OrderProvider>())
        return;
    auto &network = getIt().get<netsync::PosNetworkProvider>();
    auto &orders = getIt().get<ordering::OrderProvider>();
    auto *tables = getIt().isRegistered<managetable::MainPageProvider>() ? &getIt().get<managetable::MainPageProvider>()
                                                                          : nullptr;
    network.onApplyEvent = [&orders, tables](netsync::PosNetworkEvent event) {
        return applyReceived(orders, tables, std::move(event));
    };
    network.readMergeGroups = [] { return managetable::MainPageProvider::storedMergeGroups(); };
    network.readActiveOrders = [&orders] {
        QList<jsonutil::Json> maps;
        for (const orders::ActiveOrderModel &order : orders.activeOrders())
            maps.append(order.toMap());
        return maps;
    };
    network.readHeldTables = [&orders] { return orders.heldTableNos(); };
    network.startServer();
}

} // namespace startup
