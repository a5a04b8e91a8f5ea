#include "ManageTable/live_map_entries.h"

#include "ManageTable/live_map/new_table_home_page.h"
#include "ManageTable/live_map/select_person_dialog.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/ordering/controller/order_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>

namespace managetable {

namespace {

TableTapServices tapServices(QWidget *context)
{
    CartProvider &cart = getIt().get<CartProvider>();
    ordering::OrderProvider &orders = getIt().get<ordering::OrderProvider>();
    MainPageProvider &tables = getIt().get<MainPageProvider>();
    QPointer<QWidget> where(context);
    TableTapServices services;
    services.seatWise = [] { return AppPref::getIsSeatWiseOrdering(); };
    services.mayOpenTable = [where](QString tableNo) -> QCoro::Task<bool> {
        const auto ask = nav::registry().get<nav::Id::MayOpenTable>();
        if (!ask)
            co_return true;
        co_return co_await ask(where, tableNo);
    };
    services.ordersForTable = [&orders](QString tableNo) { return orders.getOrdersForTable(tableNo); };
    services.restoreSeatSession = [&cart](std::optional<int> seats, QString tableNo,
                                          QList<orders::ActiveOrderModel> list) {
        cart.restoreSeatSession(seats, tableNo, list);
    };
    services.sessionSeatCount = [&cart] { return int(cart.seats().size()); };
    services.setSelectedMethod = [&cart](int methodId) {
        if (const auto method = orders::orderMethodFromId(methodId))
            QCoro::connect(cart.setSelectedMethod(*method), &cart, [] {});
    };
    services.setSelectedTable = [&orders](QString tableNo) { orders.setSelectedTableNumber(tableNo); };
    services.setGuestCount = [&orders](int count) { orders.setSelectPersonDialogGuestCount(count); };
    services.cartHoldsPlacedOrder = [&cart] { return cart.activeOrderForCart().has_value(); };
    services.clearCart = [&cart] { cart.clearCart(); };
    services.resetCart = [&cart] { cart.resetCart(); };
    services.adoptOrder = [&cart](orders::ActiveOrderModel order) { cart.setActiveOrderModel(order); };
    services.askGuests = [where](QString tableNo) { return SelectPersonDialog::showSelectPersonDialog(where, tableNo); };
    services.toggleMergeSelection = [&tables](QString tableNo) { tables.toggleReadonlyTableSelection(tableNo); };
    services.failureToast = [](QString message) { CustomToast::showFailedCustomToast(message); };
    services.toast = [](QString message) { CustomToast::showCustomToast(message); };
    return services;
}

QWidget *tableMap(QWidget *parent, bool phone)
{
    ordering::OrderProvider &orders = getIt().get<ordering::OrderProvider>();
    LiveMapServices services;
    services.tables = &getIt().get<MainPageProvider>();
    services.onOrdersChanged = [&orders](QObject *context, std::function<void()> action) {
        QObject::connect(&orders, &ordering::OrderProvider::changed, context, std::move(action));
    };
    services.activeOrders = [&orders] { return orders.activeOrders(); };
    services.combinedOrder = [&orders](const QStringList &numbers) { return orders.getCombinedOrderForGroup(numbers); };
    services.services = [] {
        localdb::LocalStore &store = localdb::LocalStore::global();
        const QString name = QString::fromLatin1(shop::kServiceBox);
        store.openBox(name);
        return store.box<shop::ServiceModel>(name).values();
    };
    services.reloadActiveOrders = [&orders] { QCoro::connect(orders.loadAllActiveOrders(), &orders, [] {}); };
    services.online = [] {
        return !getIt().isRegistered<ConnectivityProvider>() || getIt().get<ConnectivityProvider>().isOnline();
    };
    services.currency = [](double amount) { return CurrencyFormatter::toCurrency(amount); };
    services.phone = phone;
    if (!phone)
        services.back = [] { navigatorKey().pop(); };
    auto *page = new NewTableHomePage(std::move(services), parent);
    page->setTapServices(tapServices(page));
    page->setLeave([phone, page] {
        if (phone) {
            getIt().get<menu::MenuProvider>().setSelectedMenuTab(0);
            return;
        }
        const auto ordering = nav::registry().get<nav::Id::OrderingScreen>();
        if (ordering && navigatorKey().current() == page)
            navigatorKey().pushReplacement(ordering());
        else
            navigatorKey().pop();
    });
    return page;
}

}   // namespace

void provideTableMapEntries(nav::Registry &registry)
{
    registry.provide<nav::Id::TableMapPage>(
        [](QWidget *parent) { return tableMap(parent, parent ? Responsive::isMobile(parent) : false); });
    // On a phone the ordering screen's tables tab is the map already.
    registry.provide<nav::Id::OpenTableMap>([](bool narrow) {
        if (!narrow)
            navigatorKey().push(tableMap(nullptr, false));
    });
}

}   // namespace managetable
