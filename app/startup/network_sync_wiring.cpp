// Hands the terminal sync the order store and the table plan: received
// events are applied to the stored orders and tables, snapshots read the
// active orders, merged groups and held tables, and the kitchen tickets of
// orders from other terminals are printed here.
#include "startup/network_sync_wiring.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/network_sync/view/lan_role_choice_dialog.h"
#include "ordering_module/ordering/controller/past_order_sync.h"
#include "ordering_module/ordering/controller/synced_order_store.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/printing_obj.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace startup {

QCoro::Task<> printRemoteKots(orders::ActiveOrderModel order, QStringList kotIds, KotPrint print)
{
    if (!AppPref::getIsAdminKotAutoPrint() || !print)
        co_return;
    for (const QString &kotId : std::as_const(kotIds)) {
        try {
            co_await print(order, kotId);
        } catch (...) {
            qWarning().noquote() << "Remote kitchen ticket " + kotId
                                        + " not printed: " + failureText(std::current_exception());
        }
    }
}

void initNetworkSync()
{
    if (!getIt().isRegistered<netsync::PosNetworkProvider>() || !getIt().isRegistered<ordering::SyncedOrderStore>())
        return;
    auto &network = getIt().get<netsync::PosNetworkProvider>();
    auto &orders = getIt().get<ordering::SyncedOrderStore>();
    // Without it the engine does not start, and says so in its log.
    if (getIt().isRegistered<netsync::SyncedOrders>())
        network.setSyncedOrders(&getIt().get<netsync::SyncedOrders>());
    // The table plan adds its own appliers (merges) with addApplier.
    if (getIt().isRegistered<managetable::MainPageProvider>())
        getIt().get<managetable::MainPageProvider>().addAppliers(network);
    if (getIt().isRegistered<print::OrderPrinter>()) {
        auto &printer = getIt().get<print::OrderPrinter>();
        QObject::connect(&orders, &ordering::SyncedOrderStore::remoteKotsReceived, &printer,
                         [&printer](const orders::ActiveOrderModel &order, const QStringList &kotIds) {
                             printRemoteKots(
                                 order, kotIds,
                                 [&printer](const orders::ActiveOrderModel &received, const QString &kotId) {
                                     return printer.printKotNew(kotId, PrintingObj::fromActiveOrder(received, kotId));
                                 });
                         });
    }
    // A cart still holding an order settled or removed elsewhere lets go of
    // it, so that it is not settled a second time here.
    if (getIt().isRegistered<CartProvider>()) {
        auto &cart = getIt().get<CartProvider>();
        QObject::connect(&orders, &ordering::SyncedOrderStore::orderClosedElsewhere, &cart,
                         [&cart](const QString &orderId) {
                             if (cart.letGoOfOrder(orderId))
                                 CustomToast::showFailedCustomToast(l10n::tr("order_detail_order_closed_elsewhere"));
                         });
    }
    // The sales the back end lacks upload by themselves, and the peers hear
    // how many wait here (the main device's end of day counts them).
    if (getIt().isRegistered<ordering::PastOrderSync>()) {
        auto &uploads = getIt().get<ordering::PastOrderSync>();
        uploads.startRetrying();
        network.setUnsentSalesSource(
            [&uploads] { return std::pair<int, double>(uploads.unsentCount(), uploads.unsentAmount()); });
    }
    // Loads the stored role, peers and queue and starts; not waited for.
    network.load();
}

void promptLanRoleOnUpgrade()
{
    if (!getIt().isRegistered<netsync::PosNetworkProvider>())
        return;
    netsync::LanRoleChoiceDialog::promptOnUpgrade(getIt().get<netsync::PosNetworkProvider>(),
                                                  [] { return navigatorKey().context(); });
}

}   // namespace startup
