/*
 * Turns the module providers that are present into the callables a login runs as its downloads. No
 * download starts here: each lambda forwards to its provider when the login calls it, and a null
 * provider leaves its callables unset.
 */
#include "authentication/provider/login_downloads.h"

#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "settings/provider/setting_provider.h"
#include "settings/user_permission/permission_service.h"
#include "settings/void_reason/void_reason_provider.h"

LoginDownloads makeLoginDownloads(menu::MenuLoaderProvider *menus, settings::SettingProvider *settings,
                                  managetable::MainPageProvider *tables, settings::VoidReasonProvider *voidReasons,
                                  settings::PermissionService *permissions, managestaff::ManageStaffProvider *staff)
{
    LoginDownloads downloads;
    // The lambda copies the pointer itself, so it stays usable after this function has returned
    // and its parameters are gone.
    if (menus)
        downloads.refreshAllMenus = [menus] { return menus->refreshAllMenus(); };
    if (settings) {
        downloads.fetchPosPaymentMethods = [settings] { return settings->fetchPaymentMethods(); };
        downloads.getAddressFields = [settings] { return settings->getAddressFromAPIAndStoreInHive(); };
    }
    if (voidReasons)
        downloads.fetchVoidReasons = [voidReasons] { return voidReasons->fetchReasons(); };
    if (tables) {
        downloads.initFloors = [tables] { return tables->initFloors(); };
        downloads.initObjects = [tables] { return tables->initObjects(); };
        downloads.loadMergedGroups = [tables] { return tables->loadMergedGroups(); };
    }
    // The user id is handed in when the step runs instead of being captured here, so one set of
    // callables can serve the login of different users.
    if (permissions)
        downloads.refreshPermissions = [permissions](QString userId) { return permissions->refresh(std::move(userId)); };
    if (staff) {
        downloads.getAllStaff = [staff] { return staff->getAllPOSUser(); };
        downloads.getStaffTypes = [staff] { return staff->getUserType(); };
    }
    return downloads;
}
