/*
 * Connects the live table map to the rest of the program and registers it for navigation. tableMap
 * fills a LiveMapServices, mostly with functions that reach the stores when called, builds the
 * page, and gives it a tap target and a way to leave. ProgramTableTap carries out what
 * handleTableTap decides, by passing the calls on to the cart, the orders, the dine-in selection,
 * the table plan and the dialogs. It keeps its holders by reference, so they must outlive it.
 */
#include "ManageTable/live_map_entries.h"

#include "ManageTable/live_map/new_table_home_page.h"
#include "ManageTable/live_map/select_person_dialog.h"
#include "ManageTable/live_map/table_order_choice_dialog.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/hold_order_provider.h"
#include "ordering_module/ordering/controller/table_state_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>

namespace managetable {

namespace {

// A tap's reach into the program's active orders, next dine-in table, cart
// and table plan.
class ProgramTableTap final : public TableTapTarget {
public:
    // Looking a holder up here may build it, if it is registered lazily. The widget is kept as a
    // QPointer, which turns null if the page is destroyed while a question is open.
    explicit ProgramTableTap(QWidget *context)
        : m_cart(getIt().get<CartProvider>()), m_orders(getIt().get<ordering::ActiveOrderProvider>()),
          m_dineIn(getIt().get<ordering::DineInSelection>()), m_tables(getIt().get<MainPageProvider>()),
          m_where(context)
    {
    }

    bool seatWise() const override { return AppPref::getIsSeatWiseOrdering(); }
    QCoro::Task<bool> mayOpenTable(QString tableNo) override
    {
        const QPointer<QWidget> where = m_where;
        const auto ask = nav::registry().get<nav::Id::MayOpenTable>();
        // Where no such question is registered, the table may open.
        if (!ask)
            co_return true;
        co_return co_await ask(where, tableNo);
    }
    QList<orders::ActiveOrderModel> ordersForTable(const QString &tableNo) const override
    {
        return m_orders.getOrdersForTable(tableNo);
    }
    bool holdsCartHere(const QString &tableNo) const override
    {
        // A held cart can stand on several tables, so its number text is split before the search;
        // a cart without a table counts as empty text.
        for (const orders::HoldOrderModel &held : getIt().get<ordering::HoldOrderProvider>().holdOrders())
            if (ordering::TableStateProvider::splitTableNumbers(held.tableNo.value_or(QString())).contains(tableNo))
                return true;
        return false;
    }
    void restoreSeatSession(std::optional<int> seats, const QString &tableNo,
                            const QList<orders::ActiveOrderModel> &list) override
    {
        m_cart.restoreSeatSession(seats, tableNo, list);
    }
    int sessionSeatCount() const override { return int(m_cart.seats().size()); }
    void setSelectedMethod(int methodId) override
    {
        // An id without a matching method changes nothing. The task is not waited for, so callers
        // may go on before it has finished.
        if (const auto method = orders::orderMethodFromId(methodId))
            QCoro::connect(m_cart.setSelectedMethod(*method), &m_cart, [] {});
    }
    void setSelectedTable(const QString &tableNo) override { m_dineIn.setSelectedTableNumber(tableNo); }
    void setGuestCount(int count) override { m_dineIn.setSelectPersonDialogGuestCount(count); }
    bool cartHoldsPlacedOrder() const override { return m_cart.activeOrderForCart().has_value(); }
    void clearCart() override { m_cart.clearCart(); }
    void resetCart() override { m_cart.resetCart(); }
    void adoptOrder(const orders::ActiveOrderModel &order) override { m_cart.setActiveOrderModel(order); }
    QCoro::Task<std::optional<int>> askGuests(QString tableNo) override
    {
        return SelectPersonDialog::showSelectPersonDialog(m_where, tableNo);
    }
    QCoro::Task<std::optional<QString>> chooseOrder(QString tableNo, QList<orders::ActiveOrderModel> list) override
    {
        return TableOrderChoiceDialog::choose(m_where, std::move(tableNo), std::move(list));
    }
    void toggleMergeSelection(const QString &tableNo) override { m_tables.toggleReadonlyTableSelection(tableNo); }
    void failureToast(const QString &message) override { CustomToast::showFailedCustomToast(message); }
    void toast(const QString &message) override { CustomToast::showCustomToast(message); }

private:
    CartProvider &m_cart;
    ordering::ActiveOrderProvider &m_orders;
    ordering::DineInSelection &m_dineIn;
    MainPageProvider &m_tables;
    QPointer<QWidget> m_where;
};

QWidget *tableMap(QWidget *parent, bool phone)
{
    // The lambdas below capture this reference, which stands for the provider itself and not for a
    // local, so they stay usable after the return.
    ordering::ActiveOrderProvider &orders = getIt().get<ordering::ActiveOrderProvider>();
    LiveMapServices services;
    services.tables = &getIt().get<MainPageProvider>();
    // The map follows the orders, the held tables and the table chosen.
    services.onOrdersChanged = [&orders](QObject *context, std::function<void()> action) {
        // The context is the receiver in all three connections, so they end with it. Each signal
        // runs the action by itself, so the action must bear several runs for one change.
        QObject::connect(&orders, &ordering::ActiveOrderProvider::changed, context, action);
        QObject::connect(&getIt().get<ordering::HoldOrderProvider>(), &ordering::HoldOrderProvider::changed, context,
                         action);
        QObject::connect(&getIt().get<ordering::DineInSelection>(), &ordering::DineInSelection::changed, context,
                         std::move(action));
    };
    services.activeOrders = [&orders] { return orders.activeOrders(); };
    services.combinedOrder = [&orders](const QStringList &numbers) { return orders.getCombinedOrderForGroup(numbers); };
    services.services = [] {
        localdb::LocalStore &store = getIt().get<localdb::LocalStore>();
        const QString name = QString::fromLatin1(shop::kServiceBox);
        // Opened at each call, so the read does not rely on an earlier screen having done it.
        store.openBox(name);
        return store.box<shop::ServiceModel>(name).values();
    };
    services.reloadActiveOrders = [&orders] { QCoro::connect(orders.loadAllActiveOrders(), &orders, [] {}); };
    services.online = [] {
        // A program without a connectivity provider counts as online; the test comes first so that
        // get is not asked for an unregistered type.
        return !getIt().isRegistered<ConnectivityProvider>() || getIt().get<ConnectivityProvider>().isOnline();
    };
    services.currency = [](double amount) { return CurrencyFormatter::toCurrency(amount); };
    services.phone = phone;
    // Stays empty where no reservations screen is registered, as back does on a phone, so both
    // need a test before a call.
    if (const auto reservations = nav::registry().get<nav::Id::TableReservations>())
        services.reservations = [reservations] { navigatorKey().push(reservations()); };
    if (!phone)
        services.back = [] { navigatorKey().pop(); };
    // The services are moved away here, so every field must be set above.
    auto *page = new NewTableHomePage(std::move(services), parent);
    page->setTapTarget(std::make_shared<ProgramTableTap>(page));
    page->setLeave([phone, page] {
        if (phone) {
            getIt().get<menu::MenuProvider>().setSelectedMenuTab(0);
            return;
        }
        // The page is replaced only if an ordering screen is registered and the page is still the
        // current screen; otherwise the navigator pops. The captured page pointer is compared, not
        // followed.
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
    // Without a parent there is no widget to judge the width by, and the wide form is built.
    registry.provide<nav::Id::TableMapPage>(
        [](QWidget *parent) { return tableMap(parent, parent ? Responsive::isMobile(parent) : false); });
    // On a phone the ordering screen's tables tab is the map already.
    registry.provide<nav::Id::OpenTableMap>([](bool narrow) {
        if (!narrow)
            navigatorKey().push(tableMap(nullptr, false));
    });
}

}   // namespace managetable
