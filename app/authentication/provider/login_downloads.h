#pragma once

#include "authentication/provider/login_provider.h"

namespace managetable {
class MainPageProvider;
}
namespace menu {
class MenuLoaderProvider;
}
namespace settings {
class PermissionService;
class SettingProvider;
class VoidReasonProvider;
}
namespace managestaff {
class ManageStaffProvider;
}

// The login downloads served by the modules that exist so far; each holder
// may be null (its steps stay empty). The holders must outlive the provider
// that runs the steps.
LoginDownloads makeLoginDownloads(menu::MenuLoaderProvider *menus, settings::SettingProvider *settings,
                                  managetable::MainPageProvider *tables,
                                  settings::VoidReasonProvider *voidReasons = nullptr,
                                  settings::PermissionService *permissions = nullptr,
                                  managestaff::ManageStaffProvider *staff = nullptr);
