/*
 * Registers the services behind ordering, from stored orders and terminal sync to cart, checkout
 * and menu, and publishes the entries and start-up steps through which the rest of the program
 * reaches them. The services are lazy singletons: a factory runs at the first lookup and pulls in
 * what its constructor needs, so registration order is free but constructors must not depend on
 * each other in a circle. Where two services need each other, one looks the other up later, inside
 * a callback. The entries written here likewise find their services when called, so they share the
 * same instances.
 */
#include "ordering_module/ordering_module_setup.h"

#include "core/di/service_registry.h"
#include "core/geocoding/geocoding_service.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/caller_id/caller_id_ports.h"
#include "ordering_module/cart/caller_order_taker.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/repository/cart_repository.h"
#include "ordering_module/cart/repository/charges_local_data_source.h"
#include "ordering_module/cart/repository/charges_repository.h"
#include "ordering_module/cart/view/widgets/cart_action_buttons.h"
#include "ordering_module/cart/view/widgets/cart_line_dialogs.h"
#include "ordering_module/cart/view/widgets/seat_strip.h"
#include "ordering_module/cart/view/widgets/discard_seat_session_dialog.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/controller/customer_offer_provider.h"
#include "ordering_module/checkout/repository/check_out_repository.h"
#include "ordering_module/checkout/repository/customer_offer_repository.h"
#include "ordering_module/checkout/view/settle_view_entries.h"
#include "ordering_module/split_bill/controller/split_bill_provider.h"
#include "ordering_module/split_bill/view/split_bill_entries.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/controller/printer_menu.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/network_sync/view/pos_network_settings_screen.h"
#include "ordering_module/ordering/controller/order_bulk_sync.h"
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
#include "ordering_module/ordering/controller/table_state_provider.h"
#include "ordering_module/ordering/service/order_service.h"
#include "ordering_module/ordering/controller/synced_order_store.h"
#include "ordering_module/ordering/controller/table_groups.h"
#include "ordering_module/ordering/data_source/hold_order_local_data_source.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/helper/barcode_ordering_helper.h"
#include "ordering_module/ordering/view/order_board_entries.h"
#include "ordering_module/ordering/view/widgets/place_order/place_order_dialog.h"
#include "ordering_module/ordering/view/widgets/place_order/quick_settle_dialog.h"
#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "local_database_source/models/shop/reference_models.h"
#include "shared/navigation/phase_steps.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/menu/menu_steps.h"
#include "ordering_module/menu/view/menu_view_entries.h"
#include "ordering_module/view/widgets/ordering_banner.h"
#include "shared/responsive.h"

#include <QDesktopServices>
#include <QUrl>
#include "ordering_module/view/screens/ordering_screen.h"
#include "ordering_module/view/widgets/clear_cart_dialog.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/report_printer.h"
#include "settings/user_permission/permission_service.h"
#include "shared/navigation/app_registry.h"

namespace ordering {

namespace {

// The logged-in user's permissions, as the settings module answers them.
class UserPermissionGuard final : public OrderGuard {
public:
    // Keeps only a reference, so the permission service must outlive the OrderPermissions object
    // that owns this guard.
    explicit UserPermissionGuard(settings::PermissionService &permissions) : m_permissions(permissions) {}
    // Asks the service on every call and stores no answer, so a change of user or rights counts
    // from the next check.
    bool allows(settings::OrderPermission permission) override { return m_permissions.can(permission); }

private:
    settings::PermissionService &m_permissions;
};

// Part is deduced from the accessor's return type, so a call names only the accessor, which must
// be a non-const member returning a reference. The part stays owned by the engine, and looking one
// up builds the engine first if needed.
template<typename Part>
void registerEnginePart(di::ServiceRegistry &services, Part &(netsync::PosNetworkProvider::*pick)())
{
    services.registerPartOf<Part, netsync::PosNetworkProvider>(
        [pick](netsync::PosNetworkProvider &engine) -> Part & { return (engine.*pick)(); });
}

// Nothing is opened or loaded here, since each lambda waits for its first lookup. The local store,
// the API client and the customer data source are not registered in this function and must be in
// the registry by the time the repository is first asked for.
void registerOrderStore(di::ServiceRegistry &services)
{
    services.registerLazySingleton<OrderLocalDataSource>(
        [] { return std::make_unique<OrderLocalDataSource>(getIt().get<localdb::LocalStore>()); });
    services.registerLazySingleton<HoldOrderLocalDataSource>(
        [] { return std::make_unique<HoldOrderLocalDataSource>(getIt().get<localdb::LocalStore>()); });
    // The meeting point for network, stored orders, held orders, customers and payment methods.
    // The providers below receive this one instance, so they read and write the same stores. It is
    // given plain pointers, which the registry's objects must outlive.
    services.registerLazySingleton<OrderRepository>([] {
        return std::make_unique<OrderRepository>(
            &getIt().get<ApiClient>(), &getIt().get<OrderLocalDataSource>(), &getIt().get<CustomerLocalDataSource>(),
            getIt().get<localdb::LocalStore>().box<shop::OfflinePaymentMethodDataModel>(
                QString::fromLatin1(shop::kPaymentMethodBox)),
            &getIt().get<HoldOrderLocalDataSource>());
    });
    // Started by the start-up wiring once its appliers are in place: an event
    // taken in before would be acknowledged and never applied.
    // The TCP layer takes the options registered before the set-up, if any
    // (the test channel's loopback address).
    services.registerLazySingleton<netsync::PosNetworkService>([] {
        // find() allows for absent options, and the defaults then apply. The choice is made once,
        // when the service is built; options registered after that change nothing.
        const netsync::PosNetworkOptions *options = getIt().find<netsync::PosNetworkOptions>();
        return std::make_unique<netsync::PosNetworkService>(options ? *options : netsync::PosNetworkOptions{});
    });
    // Building the engine also builds the network service beneath it, but this factory starts
    // neither.
    services.registerLazySingleton<netsync::PosNetworkProvider>(
        [] { return std::make_unique<netsync::PosNetworkProvider>(&getIt().get<netsync::PosNetworkService>()); });
    // The engine's parts, each with its own job, are served from it.
    registerEnginePart(services, &netsync::PosNetworkProvider::board);
    registerEnginePart(services, &netsync::PosNetworkProvider::links);
    registerEnginePart(services, &netsync::PosNetworkProvider::orderVersions);
    registerEnginePart(services, &netsync::PosNetworkProvider::outbox);
    registerEnginePart(services, &netsync::PosNetworkProvider::relay);
    registerEnginePart(services, &netsync::PosNetworkProvider::snapshots);
    registerEnginePart(services, &netsync::PosNetworkProvider::applyChain);
    registerEnginePart(services, &netsync::PosNetworkProvider::answers);
    // The order store, one part per job, each built at its first lookup.
    services.registerLazySingleton<OrderPermissions>([] {
        auto permissions = std::make_unique<OrderPermissions>();
        // Decided once, at the first lookup of the permissions. The permission service has to be
        // registered before then, or no guard is set and later registration does not add one.
        if (getIt().isRegistered<settings::PermissionService>())
            permissions->setGuard(std::make_unique<UserPermissionGuard>(getIt().get<settings::PermissionService>()));
        return permissions;
    });
    services.registerLazySingleton<TableStateProvider>(
        [] { return std::make_unique<TableStateProvider>(&getIt().get<OrderRepository>()); });
    services.registerLazySingleton<KitchenDisplayProvider>(
        [] { return std::make_unique<KitchenDisplayProvider>(&getIt().get<OrderRepository>()); });
    // Building the active orders first builds the engine, the table state, the kitchen display and
    // the permissions. None of those may ask for the active orders in its own factory, or the
    // lookup would go round in a circle.
    services.registerLazySingleton<ActiveOrderProvider>([] {
        auto *network = &getIt().get<netsync::PosNetworkProvider>();
        auto active = std::make_unique<ActiveOrderProvider>(
            &getIt().get<OrderRepository>(), network, getIt().get<TableStateProvider>(),
            getIt().get<KitchenDisplayProvider>(), getIt().get<OrderPermissions>());
        // Looked up when a ticket changes: the past orders are built after.
        active->setCompletion([network](orders::ActiveOrderModel order) {
            // The parts are gathered at each call. They include the active orders themselves, so
            // gathering them while this factory runs would ask for an object that is still being
            // built.
            return OrderService::evaluateOrderCompletion(network, std::move(order), OrderParts::fromRegistry());
        });
        return active;
    });
    services.registerLazySingleton<PastOrderProvider>([] {
        auto past = std::make_unique<PastOrderProvider>(&getIt().get<OrderRepository>());
        // Looked up when a sale ends: the boards' holder is built after this one.
        past->setOnSaleEnded([](QString posOrderId) -> QCoro::Task<> {
            // The closure captures nothing, because captures live in the closure and not in the
            // coroutine, and could be gone after the wait. The id is a by-value parameter, which
            // the coroutine keeps until it ends.
            if (getIt().isRegistered<ActiveOrderProvider>())
                co_await getIt().get<ActiveOrderProvider>().dropEndedOrder(std::move(posOrderId));
        });
        return past;
    });
    // Works on the same past orders that the board shows, so a sync and the board do not hold
    // separate lists.
    services.registerLazySingleton<PastOrderSync>([] {
        return std::make_unique<PastOrderSync>(&getIt().get<OrderRepository>(), getIt().get<PastOrderProvider>());
    });
    // Shares one TableStateProvider with the active orders, so held and running orders act on a
    // single picture of the tables.
    services.registerLazySingleton<HoldOrderProvider>([] {
        return std::make_unique<HoldOrderProvider>(&getIt().get<OrderRepository>(),
                                                   &getIt().get<netsync::PosNetworkProvider>(),
                                                   getIt().get<TableStateProvider>());
    });
    services.registerLazySingleton<PaymentMethodsProvider>(
        [] { return std::make_unique<PaymentMethodsProvider>(&getIt().get<OrderRepository>()); });
    services.registerLazySingleton<CustomerLookup>(
        [] { return std::make_unique<CustomerLookup>(&getIt().get<OrderRepository>()); });
    // One instance for the whole program: the selected-table entries and the seat strip must all
    // see the same table and guest count.
    services.registerLazySingleton<DineInSelection>([] { return std::make_unique<DineInSelection>(); });
    // The first lookup builds all three order providers. This ends without a circle because the
    // past orders refer to the active ones only inside their sale-ended callback.
    services.registerLazySingleton<OrderBoardState>([] {
        return std::make_unique<OrderBoardState>(getIt().get<ActiveOrderProvider>(), getIt().get<PastOrderProvider>(),
                                                 getIt().get<HoldOrderProvider>());
    });
    // What the terminal sync applies to and reads from; the start-up wiring
    // hands it to the engine before starting it. The table plan registers
    // its groups later, and is looked up when this is built.
    services.registerLazySingleton<SyncedOrderStore>([] {
        // Null when no table plan has registered its groups. The store is built with this pointer
        // once, so groups registered after its first lookup do not reach it.
        const TableGroups *tables = getIt().find<TableGroups>();
        SyncedOrderStore::Parts parts{&getIt().get<OrderRepository>(), getIt().get<ActiveOrderProvider>(),
                                      getIt().get<PastOrderProvider>(), getIt().get<HoldOrderProvider>(),
                                      getIt().get<TableStateProvider>()};
        return std::make_unique<SyncedOrderStore>(parts, tables);
    });
    // A lookup by the interface gives the very same store, not a second one, so sync and ordering
    // code work on shared state.
    services.registerPartOf<netsync::SyncedOrders, SyncedOrderStore>(
        [](SyncedOrderStore &store) -> netsync::SyncedOrders & { return store; });
}

// Publishes what other modules need from the orders: questions, dialogs and loading steps. The
// lambdas do their lookups when called, so adding them builds none of the order services.
void provideOrderStoreEntries(nav::Registry &entries)
{
    using nav::Id;
    // Goes to the stored orders directly, so it can answer before the active orders have been
    // loaded into their provider.
    entries.provide<Id::HasActiveOrdersForUser>([](const QString &shopId, const QString &userId) {
        return getIt().get<OrderLocalDataSource>().hasActiveOrdersForUser(shopId, userId);
    });
    // One loader serves both logins and the data sync. It ignores the step's input and fills the
    // shared provider from which the payment dialogs read their methods.
    const auto loadPaymentMethods = [](nav::StepInput) {
        return getIt().get<PaymentMethodsProvider>().getPaymentMethods();
    };
    const QString name = QStringLiteral("order payment methods");
    // The name is shared by all three phases, while each phase has its own step id.
    entries.addStep(nav::Phase::RestaurantLogin,
                    nav::reportingStep(nav::steps::restaurant::OrderPaymentMethods, name, loadPaymentMethods));
    entries.addStep(nav::Phase::DemoLogin,
                    nav::reportingStep(nav::steps::demo::OrderPaymentMethods, name, loadPaymentMethods));
    entries.addStep(nav::Phase::DataSync,
                    nav::reportingStep(nav::steps::sync::OrderPaymentMethods, name, loadPaymentMethods));
    entries.provide<Id::SyncOrderDialog>([](QWidget *parent) {
        // The dialog takes the sync by reference, so the sync has to exist first and can get its
        // parent only afterwards. As a child it is deleted by the QObject base, after the dialog's
        // own destructor has run, so the reference holds to the end.
        auto *sync = new OrderBulkSync(getIt().get<PastOrderSync>());
        auto *dialog = new SyncOrderDialog(*sync, parent);
        sync->setParent(dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, which is why the dialog lives on the heap and deletes itself
        // when closed instead of ending with this function.
        dialog->open();
    });
    // Each call makes a new screen for the caller to own, while the engine behind it is the shared
    // one.
    entries.provide<Id::PosNetworkSettings>([]() -> QWidget * {
        return new netsync::PosNetworkSettingsScreen(getIt().get<netsync::PosNetworkProvider>(), false);
    });
    // Gathers the services anew at each opening. The lambda captures nothing, so both dialog
    // entries can hold their own copy of it.
    const auto dialogServices = [] {
        return OrderDialogServices{getIt().get<CartProvider>(), OrderParts::fromRegistry(),
                                   &getIt().get<netsync::PosNetworkProvider>(), &getIt().get<print::OrderPrinter>()};
    };
    entries.provide<Id::OpenPlaceOrderDialog>(
        [dialogServices](QWidget *parent, bool hold) { PlaceOrderDialog::present(dialogServices(), hold, parent); });
    // The compact flag becomes the dialog's isMobile, which gives nearly full width and three
    // payment chips per row instead of four. The returned pointer can be ignored because the
    // dialog deletes itself.
    entries.provide<Id::OpenQuickSettleDialog>([dialogServices](QWidget *parent, bool compact) {
        QuickSettleDialog::present(dialogServices(), compact, parent);
    });
    entries.provide<Id::ActiveOrderCount>([] { return getIt().get<ActiveOrderProvider>().getActiveOrderCount(); });
    entries.addStep(nav::Phase::OrderingStart,
                    nav::reportingStep(
                        nav::steps::start::ActiveOrders, QStringLiteral("active orders"),
                        [](nav::StepInput) { return getIt().get<ActiveOrderProvider>().loadAllActiveOrders(); },
                        nav::steps::start::StoredMenu));
}

// Registers the checkout as separate parts for customer, discount, delivery and payment, with one
// provider joining them. None of these factories looks up the cart, and that must stay so: the
// cart depends on the checkout's customer.
void registerCheckoutServices(di::ServiceRegistry &services)
{
    services.registerLazySingleton<CheckOutRepository>([] {
        return std::make_unique<CheckOutRepository>(getIt().get<localdb::LocalStore>(), CheckOutRepository::Clock(),
                                                    &getIt().get<customerdetails::CustomerRepo>());
    });
    // This object is also what a lookup of OrderCustomerSlot returns, so a customer set from the
    // cart is already in place when the checkout opens.
    services.registerLazySingleton<CheckOutCustomerProvider>([] {
        return std::make_unique<CheckOutCustomerProvider>(&getIt().get<CheckOutRepository>(),
                                                          &getIt().get<GeocodingService>());
    });
    // The cart and the caller's order taker reach the checkout's customer through this.
    services.registerPartOf<OrderCustomerSlot, CheckOutCustomerProvider>(
        [](CheckOutCustomerProvider &customer) -> OrderCustomerSlot & { return customer; });
    services.registerLazySingleton<CheckOutDiscountProvider>(
        [] { return std::make_unique<CheckOutDiscountProvider>(&getIt().get<CheckOutRepository>()); });
    services.registerLazySingleton<CheckOutDeliveryProvider>(
        [] { return std::make_unique<CheckOutDeliveryProvider>(); });
    services.registerLazySingleton<CheckOutPaymentProvider>([] { return std::make_unique<CheckOutPaymentProvider>(); });
    // Receives the same singletons that a direct lookup returns. A discount set through its own
    // provider is therefore the one the checkout works with, and nothing has to be copied between
    // them.
    services.registerLazySingleton<CheckOutProvider>([] {
        return std::make_unique<CheckOutProvider>(
            &getIt().get<CheckOutRepository>(), &getIt().get<credit::CreditRepository>(),
            &getIt().get<CheckOutCustomerProvider>(), &getIt().get<CheckOutDeliveryProvider>(),
            &getIt().get<CheckOutDiscountProvider>(), &getIt().get<netsync::PosNetworkProvider>(),
            &getIt().get<CheckOutPaymentProvider>());
    });
    services.registerLazySingleton<CustomerOfferRepository>(
        [] { return std::make_unique<CustomerOfferRepository>(&getIt().get<ApiClient>()); });
    services.registerLazySingleton<CustomerOfferProvider>(
        [] { return std::make_unique<CustomerOfferProvider>(&getIt().get<CustomerOfferRepository>()); });
    // A singleton, so what it holds outlasts the view that shows it.
    services.registerLazySingleton<SplitBillProvider>([] { return std::make_unique<SplitBillProvider>(); });
}

// The groups can be registered in any order, since no factory runs here. What counts is that
// everything is registered before the first lookup.
void registerOrderingServices(di::ServiceRegistry &services)
{
    registerOrderStore(services);
    services.registerLazySingleton<CartRepository>([] { return std::make_unique<CartRepository>(); });
    services.registerLazySingleton<ChargesLocalDataSource>(
        [] { return std::make_unique<ChargesLocalDataSource>(&getIt().get<localdb::LocalStore>()); });
    // Charges are read through the local store only; no network client is passed in.
    services.registerLazySingleton<ChargesRepository>(
        [] { return std::make_unique<ChargesRepository>(&getIt().get<ChargesLocalDataSource>()); });
    registerCheckoutServices(services);
    // The first lookup of the cart sets off a chain: the customer slot needs the checkout's
    // customer provider, which in turn needs the checkout repository and the geocoding service. A
    // checkout constructor that took the cart would close this chain into a circle.
    services.registerLazySingleton<CartProvider>([] {
        return std::make_unique<CartProvider>(&getIt().get<CartRepository>(), &getIt().get<ChargesRepository>(),
                                              &getIt().get<OrderCustomerSlot>());
    });
    // A caller's "Take Order" fills the cart's and the checkout's customer.
    services.registerLazySingleton<CallerOrderSink>(
        [] { return std::make_unique<CartCallerOrderTaker>(&getIt().get<CartProvider>()); });
    services.registerLazySingleton<menu::MenuProvider>(
        [] { return std::make_unique<menu::MenuProvider>(&getIt().get<localdb::LocalStore>()); });
    // Registered under the print module's interface, so printing can look up menu data without
    // naming the menu's own classes. It reads from the same MenuProvider as the screens.
    services.registerLazySingleton<print::PrinterMenuSource>(
        [] { return std::make_unique<menu::PrinterMenu>(getIt().get<menu::MenuProvider>()); });
    services.registerLazySingleton<menu::MenuLocalDataSource>(
        [] { return std::make_unique<menu::MenuLocalDataSource>(&getIt().get<localdb::LocalStore>()); });
    services.registerLazySingleton<menu::MenuRepository>([] {
        return std::make_unique<menu::MenuRepository>(getIt().get<ApiClient>(),
                                                      &getIt().get<menu::MenuLocalDataSource>());
    });
    // Joins the two sides of the menu: the repository, with network and local storage, and the
    // MenuProvider that the screens read.
    services.registerLazySingleton<menu::MenuLoaderProvider>([] {
        return std::make_unique<menu::MenuLoaderProvider>(getIt().get<menu::MenuRepository>(),
                                                          &getIt().get<menu::MenuProvider>());
    });
    menu::registerMenuViewServices(services);
}

// Publishes screens, dialogs and cart actions under navigation ids, so callers need not include
// this module's classes. Widgets are created anew at each call, while the cart, menu and selection
// behind them are shared.
void provideOrderingEntries(nav::Registry &entries)
{
    using nav::Id;
    entries.provide<Id::OrderingScreen>([] { return new OrderingScreen; });
    entries.provide<Id::ClearCartDialog>(
        [](QWidget *parent) { ClearCartDialog::present(getIt().get<CartProvider>(), parent); });
    // The numbers are tab positions, 0 for the menu and 2 for the tables, and must change together
    // with the order of the tabs.
    entries.provide<Id::ShowMenuTab>([] { getIt().get<menu::MenuProvider>().setSelectedMenuTab(0); });
    entries.provide<Id::ShowTablesTab>([] { getIt().get<menu::MenuProvider>().setSelectedMenuTab(2); });
    entries.provide<Id::ResetCart>([] { getIt().get<CartProvider>().resetCart(); });
    // Clears at once, without the question that the clear-cart dialog puts first.
    entries.provide<Id::ClearCart>([] { getIt().get<CartProvider>().clearCart(); });
    // The next dine-in order's table and guests.
    entries.provide<Id::SelectedTable>([] {
        // The pair holds the table number and then the guest count, both copied, so a later reset
        // does not change what the caller received.
        const DineInSelection &dineIn = getIt().get<DineInSelection>();
        return std::pair<QString, int>{dineIn.selectedTableNumber(), dineIn.selectPersonDialogGuestCount()};
    });
    // Goes back to no table and one guest, not zero. After table 7 with 4 guests, the
    // selected-table entry answers with an empty number and 1.
    entries.provide<Id::ResetSelectedTable>([] {
        DineInSelection &dineIn = getIt().get<DineInSelection>();
        dineIn.setSelectedTableNumber(QString());
        dineIn.setSelectPersonDialogGuestCount(1);
    });
    entries.provide<Id::OrderingBanner>([](QWidget *parent) -> QWidget * {
        OrderingBannerServices services;
        services.menu = &getIt().get<menu::MenuProvider>();
        services.orders = &getIt().get<OrderRepository>();
        // The loader is looked up when the action runs, so showing the banner does not build it.
        services.clearSampleMenu = [] { return getIt().get<menu::MenuLoaderProvider>().clearDummyMenuData(); };
        // Read once, as the banner is made; a domain changed afterwards shows only in a new
        // banner.
        services.storefrontDomain = serverSettings().storefrontDomain();
        services.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
        return orderingBanner(parent, Responsive::isMobile(parent), std::move(services));
    });
    entries.provide<Id::AskQuantity>(
        [](QWidget *parent, int current) { return ManualQuantityDialog::show(parent, current); });
    entries.provide<Id::AskNote>(
        [](QWidget *parent, QString note) { return ItemNoteDialog::ask(parent, std::move(note)); });
    // Only passes on the question together with the cart. Opening the table, or leaving it closed,
    // is up to the caller.
    entries.provide<Id::MayOpenTable>([](QWidget *context, const QString &tableNo) {
        return DiscardSeatSessionDialog::mayOpenTable(context, getIt().get<CartProvider>(), tableNo);
    });
    entries.provide<Id::SeatStrip>([](QWidget *parent) -> QWidget * {
        return new SeatStrip(getIt().get<CartProvider>(), getIt().get<DineInSelection>(), parent);
    });
    entries.provide<Id::CartActionButtons>([](bool narrow, QWidget *parent) -> QWidget * {
        // The two nulls and the empty braces stand for the printer, the network and canSettle. All
        // three are filled in before the struct is moved into the widget.
        CartActionButtons::Services services{
            getIt().get<CartProvider>(), OrderParts::fromRegistry(), nullptr, nullptr, {}};
        services.printer = &getIt().get<print::OrderPrinter>();
        services.network = &getIt().get<netsync::PosNetworkProvider>();
        // The reference is to the registry's object, not to a local copy, so the lambda may keep
        // it after this function returns. The right to settle is asked for at each call and is not
        // fixed when the buttons are built.
        const OrderPermissions &permissions = getIt().get<OrderPermissions>();
        services.canSettle = [&permissions] { return permissions.allows(settings::OrderPermission::settleOrder); };
        return new CartActionButtons(std::move(services), narrow, parent);
    });
    // The estimate of the cart as it stands; printing does not know the cart.
    entries.provide<Id::PrintEstimate>(
        [] { return getIt().get<print::ReportPrinter>().printEst(getIt().get<CartProvider>().cartItems()); });
    // The steps are fetched now, during set-up. The returned list lives until the loop ends and is
    // then discarded, so its steps can be moved out. They join the same phase as the loading of
    // the active orders.
    for (nav::Step &step : OrderingScreen::startSteps())
        entries.addStep(nav::Phase::OrderingStart, std::move(step));
    menu::provideMenuViewEntries(entries);
    settle::provideSettleEntries(entries);
    splitbill::provideSplitBillEntries(entries);
    provideBarcodeOrderingEntries(entries);
    // Passes a way to reach the loader instead of the loader itself, so that set-up does not build
    // it. The written return type matters: without it the lambda would return a copy instead of a
    // reference.
    menu::addMenuSteps(entries, []() -> menu::MenuLoaderProvider & { return getIt().get<menu::MenuLoaderProvider>(); });
}

}   // namespace

// Must run before anything looks up these services or uses the entries. Registration comes first,
// so that a lookup made while entries are being added already finds its factory. Optional inputs,
// such as the network options and the permission service, can still be registered later, up to the
// first lookup that reads them.
void setup()
{
    registerOrderingServices(getIt());
    provideOrderingEntries(nav::registry());
    provideOrderStoreEntries(nav::registry());
    provideOrderBoardEntries(nav::registry());
}

}   // namespace ordering
