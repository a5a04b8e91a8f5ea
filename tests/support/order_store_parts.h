#pragma once

// The order store's parts wired over one repository as the ordering setup
// wires them, owned together for a test. The members are the parts
// themselves; `parts()` (or the conversion) gives what the order workflows
// take.

#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/customer_lookup.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/hold_order_provider.h"
#include "ordering_module/ordering/controller/kitchen_display_provider.h"
#include "ordering_module/ordering/controller/order_board_state.h"
#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/controller/order_permissions.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "ordering_module/ordering/controller/past_order_sync.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "ordering_module/ordering/controller/synced_order_store.h"
#include "ordering_module/ordering/controller/table_state_provider.h"
#include "ordering_module/ordering/service/order_service.h"

namespace testsupport {

class OrderStoreParts {
public:
    // Without a repository only the parts that keep no stored data work
    // (the next dine-in table, the chosen payment method, the country codes).
    // `store`: the device's own store, for a test with several devices; null:
    // the registry's.
    explicit OrderStoreParts(ordering::OrderRepository *repository, netsync::PosNetworkProvider *network = nullptr,
                             const ordering::TableGroups *groups = nullptr, localdb::LocalStore *store = nullptr)
        : tables(repository), kitchen(repository), active(repository, network, tables, kitchen, permissions),
          past(repository), uploads(repository, past), held(repository, network, tables), payments(repository),
          customers(repository), board(active, past, held),
          synced(ordering::SyncedOrderStore::Parts{repository, active, past, held, tables, store}, groups)
    {
        active.setCompletion([this, network](orders::ActiveOrderModel order) {
            return ordering::OrderService::evaluateOrderCompletion(network, std::move(order), parts());
        });
        // As the module's set-up wires it.
        past.setOnSaleEnded([this](QString posOrderId) { return active.dropEndedOrder(std::move(posOrderId)); });
    }
    OrderStoreParts(const OrderStoreParts &) = delete;
    OrderStoreParts &operator=(const OrderStoreParts &) = delete;

    ordering::OrderParts parts()
    {
        return ordering::OrderParts{active, past, uploads, held, tables, kitchen, dineIn, payments, customers};
    }
    operator ordering::OrderParts() { return parts(); }

    ordering::OrderPermissions permissions;
    ordering::TableStateProvider tables;
    ordering::KitchenDisplayProvider kitchen;
    ordering::ActiveOrderProvider active;
    ordering::PastOrderProvider past;
    ordering::PastOrderSync uploads;
    ordering::HoldOrderProvider held;
    ordering::PaymentMethodsProvider payments;
    ordering::CustomerLookup customers;
    ordering::DineInSelection dineIn;
    ordering::OrderBoardState board;
    ordering::SyncedOrderStore synced;
};

}   // namespace testsupport
