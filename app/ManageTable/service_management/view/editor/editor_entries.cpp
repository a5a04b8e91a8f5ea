/*
 * Registers with the navigation registry a factory that builds the table editor's page from state
 * holders and services looked up in the service registry.
 */
#include "ManageTable/service_management/view/editor/editor_entries.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/controllers/service_provider.h"
#include "ManageTable/service_management/view/editor/main_page.h"
#include "ManageTable/service_management/view/editor/qr_download_service.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "shared/navigation/app_registry.h"

namespace managetable {

void provideEditorEntries(nav::Registry &registry)
{
    // The lookups sit inside the factory, so they run when the entry is called and not at
    // registration; the types have to be registered by then. The context holds references, so the
    // registered objects must outlive the page.
    registry.provide<nav::Id::ManageTables>([]() -> QWidget * {
        di::ServiceRegistry &registered = getIt();
        EditorContext context{registered.get<MainPageProvider>(), registered.get<AddServiceProvider>(),
                              registered.get<ServiceProvider>(),  registered.get<ApiRepository>(),
                              getIt().get<localdb::LocalStore>(), registered.get<QRDownloadService>()};
        return new MainPage(context);
    });
}

}   // namespace managetable
