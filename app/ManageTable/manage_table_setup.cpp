/*
 * Registers the factories of the table management part and its navigation entries. A factory runs
 * at the first lookup of its type, not here, and fetches what it needs from the registry at that
 * time. The order of these registrations among themselves therefore does not matter, but the API
 * client and the local store must be registered before the first lookup that needs them.
 */
#include "ManageTable/manage_table_setup.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/live_map_entries.h"
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/controllers/merged_ticket_tables.h"
#include "ManageTable/service_management/controllers/service_provider.h"
#include "ManageTable/service_management/view/editor/editor_entries.h"
#include "ManageTable/service_management/view/editor/qr_download_service.h"
#include "ManageTable/table_steps.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/table_groups.h"
#include "shared/navigation/app_registry.h"

namespace managetable {

namespace {

// The order screens reach the merged groups through the order store's
// interface; the plan is looked up at each call, so registering builds nothing.
class PlanTableGroups final : public ordering::TableGroups {
public:
    QStringList tablesInMergedGroup(const QString &tableNo) const override
    {
        return plan().getTablesInMergedGroup(tableNo);
    }
    std::optional<QString> mergedLabelFor(const QString &tableNo) const override
    {
        return plan().mergedTableLabelFor(tableNo);
    }
    QList<QStringList> mergedGroups() const override { return plan().mergedGroups(); }
    void splitMergedGroup(const QString &tableNo) override { plan().splitMergedGroup(tableNo); }

private:
    // The first call may build the plan, and with it start the loads in the factory below.
    static MainPageProvider &plan() { return getIt().get<MainPageProvider>(); }
};

}   // namespace

void setup()
{
    di::ServiceRegistry &services = getIt();
    services.registerLazySingleton<ApiRepository>(
        [] { return std::make_unique<ApiRepository>(getIt().get<ApiClient>()); });
    services.registerLazySingleton<MainPageProvider>([] {
        // Passed on as a pointer, unlike the repository and the store, which are references and so
        // must exist.
        netsync::PosNetworkProvider *network = getIt().find<netsync::PosNetworkProvider>();
        auto tables = std::make_unique<MainPageProvider>(getIt().get<ApiRepository>(),
                                                         getIt().get<localdb::LocalStore>(), network);
        // Runs before the registry has the object, so nothing it does at once may look up
        // MainPageProvider again.
        tables->startLoads();
        return tables;
    });
    // This and the next are registered under their interfaces, so their users need not know the
    // classes behind them.
    services.registerLazySingleton<print::TicketTables>([] { return std::make_unique<MergedTicketTables>(); });
    services.registerLazySingleton<ordering::TableGroups>([] { return std::make_unique<PlanTableGroups>(); });
    services.registerLazySingleton<AddServiceProvider>([] {
        return std::make_unique<AddServiceProvider>(getIt().get<ApiRepository>(), getIt().get<localdb::LocalStore>());
    });
    services.registerLazySingleton<ServiceProvider>([] {
        return std::make_unique<ServiceProvider>(getIt().get<ApiRepository>(), getIt().get<localdb::LocalStore>());
    });
    services.registerLazySingleton<QRDownloadService>(
        [] { return std::make_unique<QRDownloadService>(getIt().get<ApiClient>()); });
    provideTableMapEntries(nav::registry());
    provideEditorEntries(nav::registry());
    // A function instead of a reference: a lookup here would build the plan and start its loads
    // during setup. The return type is written out because the lambda would otherwise return by
    // value.
    addTableSteps(nav::registry(), []() -> MainPageProvider & { return getIt().get<MainPageProvider>(); });
}

}   // namespace managetable
