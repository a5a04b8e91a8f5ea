// Every module's real setup, run through the composition root: everything
// the registry knows of is provided or marked not built, no entry is given
// twice, the phases hold the steps they are described with, and the setup
// builds none of the holders it registers.
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "admin_module/reports_module/print/fiscal_report_printer.h"
#include "authentication/provider/login_provider.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "end_day_report_module/print/end_day_summary_printer.h"
#include "localization/language_provider.h"
#include "online_order_module/provider/online_order_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/network_sync/synced_orders.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/controller/order_permissions.h"
#include "ordering_module/view/widgets/clear_cart_dialog.h"
#include "print_module/controller/printer_menu_source.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/ticket_tables.h"
#include "settings/provider/setting_provider.h"
#include "settings/user_permission/permission_service.h"
#include "settings/void_reason/void_reason_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/navigation/app_registry.h"
#include "shared/toast/custom_toast.h"
#include "startup/composition_root.h"
#include "startup/process_start.h"
#include "support/api_at.h"
#include "core/core_setup.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

QList<int> oneTo(int last)
{
    QList<int> numbers;
    for (int i = 1; i <= last; ++i)
        numbers.append(i);
    return numbers;
}

}   // namespace

class TestModuleSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void everySetupRanWithoutAnError();
    void everyIdIsProvidedOrNotBuilt();
    void phasesHoldTheirNumberedSteps_data();
    void phasesHoldTheirNumberedSteps();
    void theSetupBuildsNoHolder();
    void printingReachesUpThroughRegisteredEntries();
    void theStartLineNamesTheMissingModules();
    void theOrderStoreIsGuarded();
    void theTerminalSyncFindsItsOrderSide();
    // Builds holders: after the checks that none is built.
    void clearingTheCartFreesTheTable();

private:
    QTemporaryDir m_dir;
};

void TestModuleSetup::initTestCase()
{
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // As the start does before the setups.
    core::registerStartServices();
    // A report of a failing setup would go here, never beyond this machine.
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, QUrl(QStringLiteral("http://127.0.0.1:9")));
    testsupport::serverClient().setSettings(settings);
    setupDependencyInjection();
}

void TestModuleSetup::everySetupRanWithoutAnError()
{
    // An id provided twice, or provided and still on the not-built list,
    // makes its setup throw.
    QCOMPARE(failedSetups(), QStringList());
}

void TestModuleSetup::everyIdIsProvidedOrNotBuilt()
{
    QStringList forgotten;
    for (nav::Id id : nav::registry().unaccounted())
        forgotten.append(nav::idName(id));
    QCOMPARE(forgotten, QStringList());
    // The screens the start leads to are real.
    for (nav::Id id :
         {nav::Id::LandingPage, nav::Id::WelcomeDashboard, nav::Id::AdminDashboard, nav::Id::OrderingScreen,
          nav::Id::CashierLogin, nav::Id::SyncDialog, nav::Id::LogOutDialog, nav::Id::ClearCartDialog,
          nav::Id::LanguageSelection, nav::Id::ResetCart, nav::Id::ConnectPushChannels, nav::Id::OpenStartApp})
        QVERIFY2(nav::registry().offers(id), qPrintable(nav::idName(id)));
}

void TestModuleSetup::phasesHoldTheirNumberedSteps_data()
{
    QTest::addColumn<nav::Phase>("phase");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("restaurant login") << nav::Phase::RestaurantLogin << oneTo(10);
    QTest::newRow("user login") << nav::Phase::UserLogin << oneTo(13);
    QTest::newRow("demo login") << nav::Phase::DemoLogin << oneTo(10);
    QTest::newRow("data sync") << nav::Phase::DataSync << oneTo(10);
    QTest::newRow("ordering start") << nav::Phase::OrderingStart << oneTo(8);
}

void TestModuleSetup::phasesHoldTheirNumberedSteps()
{
    QFETCH(nav::Phase, phase);
    QFETCH(QList<int>, numbers);
    QCOMPARE(nav::registry().stepNumbers(phase), numbers);
    // What runs is in step order.
    QList<int> running;
    for (const nav::Step &step : nav::registry().steps(phase))
        running.append(step.number);
    QVERIFY(std::is_sorted(running.begin(), running.end()));
    QVERIFY(!running.isEmpty());
}

void TestModuleSetup::theSetupBuildsNoHolder()
{
    di::ServiceRegistry &services = getIt();
    const QList<std::pair<const char *, std::function<bool()>>> holders{
        {"LoginProvider", [&] { return services.isBuilt<LoginProvider>(); }},
        {"MenuLoaderProvider", [&] { return services.isBuilt<menu::MenuLoaderProvider>(); }},
        {"MenuProvider", [&] { return services.isBuilt<menu::MenuProvider>(); }},
        {"ItemCustomizationProvider", [&] { return services.isBuilt<menu::ItemCustomizationProvider>(); }},
        {"SettingProvider", [&] { return services.isBuilt<settings::SettingProvider>(); }},
        {"VoidReasonProvider", [&] { return services.isBuilt<settings::VoidReasonProvider>(); }},
        {"PermissionService", [&] { return services.isBuilt<settings::PermissionService>(); }},
        {"MainPageProvider", [&] { return services.isBuilt<managetable::MainPageProvider>(); }},
        {"ManageStaffProvider", [&] { return services.isBuilt<managestaff::ManageStaffProvider>(); }},
        {"CartProvider", [&] { return services.isBuilt<CartProvider>(); }},
        {"PrinterProvider", [&] { return services.isBuilt<PrinterProvider>(); }},
        {"OnlineOrderProvider", [&] { return services.isBuilt<OnlineOrderProvider>(); }},
        {"ConnectivityProvider", [&] { return services.isBuilt<ConnectivityProvider>(); }},
        {"LanguageProvider", [&] { return services.isBuilt<LanguageProvider>(); }},
        {"ChromeContext", [&] { return services.isBuilt<ChromeContext>(); }},
    };
    QVERIFY(services.isRegistered<LoginProvider>() && services.isRegistered<ChromeContext>());
    for (const auto &[name, built] : holders)
        QVERIFY2(!built(), name);
}

// Printing names no module above it: the tables, the menu and the reports
// join it through what their setups register.
void TestModuleSetup::printingReachesUpThroughRegisteredEntries()
{
    di::ServiceRegistry &services = getIt();
    QVERIFY(services.isRegistered<print::TicketTables>());
    QVERIFY(services.isRegistered<print::PrinterMenuSource>());
    QVERIFY(services.isRegistered<endday::EndDaySummaryPrinter>());
    QVERIFY(services.isRegistered<reports::FiscalReportPrinter>());
}

void TestModuleSetup::theStartLineNamesTheMissingModules()
{
    const QString line = nav::registry().notBuiltSummary();
    QVERIFY(line.startsWith(QLatin1String("Not built yet: ")));
    QVERIFY(!line.contains(QLatin1String("online-order screens (")));
    QVERIFY(!line.contains(QLatin1String("order store (")));
    QVERIFY(line.contains(QLatin1String("ordering start 8 battery prompt")));
    QVERIFY(!line.contains(QLatin1String("notification flag")));
    QVERIFY(!line.contains(QLatin1String("as counter orders")));
}

// The order store asks the user's permissions that the settings module
// keeps: with no staff login everything is allowed, with no toast.
void TestModuleSetup::theOrderStoreIsGuarded()
{
    CustomToast::closeAll();
    auto &permissions = getIt().get<ordering::OrderPermissions>();
    QVERIFY(permissions.allows(settings::OrderPermission::settleOrder));
    QVERIFY(permissions.allows(settings::OrderPermission::discount));
    QCOMPARE(CustomToast::shown().size(), 0);
}

// The terminal sync does not start without the order side it applies to;
// the ordering setup registers it for the start-up wiring to hand over.
void TestModuleSetup::theTerminalSyncFindsItsOrderSide()
{
    QVERIFY(getIt().isRegistered<netsync::SyncedOrders>());
}

void TestModuleSetup::clearingTheCartFreesTheTable()
{
    auto &dineIn = getIt().get<ordering::DineInSelection>();
    dineIn.setSelectedTableNumber(QStringLiteral("7"));
    dineIn.setSelectPersonDialogGuestCount(4);
    QCOMPARE(nav::registry().call<nav::Id::SelectedTable>(), (std::pair<QString, int>{QStringLiteral("7"), 4}));
    ClearCartDialog dialog(getIt().get<CartProvider>());
    dialog.clearCart();
    QCOMPARE(dineIn.selectedTableNumber(), QString());
    QCOMPARE(dineIn.selectPersonDialogGuestCount(), 1);
}

QTEST_MAIN(TestModuleSetup)
#include "tst_module_setup.moc"
