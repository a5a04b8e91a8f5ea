#pragma once

#include "local_database_source/models/menu/menu_models.h"

#include "core/local_db/local_store.h"

#include <QList>
#include <QString>

namespace menu {

inline constexpr char kMenuBox[] = "menu_database";
inline constexpr char kMainMenuId[] = "0";
inline constexpr char kMainMenuName[] = "Main Menu";

// The key of a stored menu: its name in lower case with blanks as "_",
// then "_" and the shop id ("Main Menu", 42 -> "main_menu_42").
QString menuBoxKey(const QString &menuName, const QString &shopId);

// The main menu from the server's menu reply (its "CategoryList" and "DealList").
// Throws textform::MapFormError on a malformed list.
MenuModel mainMenuFromReply(const Json &reply);
// An additional menu; a missing list is taken as an empty one.
MenuModel additionalMenuFromReply(const QString &menuId, const QString &menuName, const Json &reply);

// Puts one downloaded menu under its key, replacing only that entry; the
// other stored menus (the additional ones of a main-menu refresh) stay.
localdb::Status storeMenu(localdb::TypedBox<MenuModel> box, const MenuModel &menu, const QString &shopId);

// Puts a freshly downloaded set of menus in place of the stored ones: each is
// put under its key, then the stored menus that the set no longer holds are
// removed. Call it only once every download of the refresh succeeded, so a
// failed refresh leaves the previous copies to fall back on.
localdb::Status replaceStoredMenus(localdb::TypedBox<MenuModel> box, const QList<MenuModel> &menus,
                                   const QString &shopId);

std::optional<MenuModel> storedMenu(const localdb::TypedBox<MenuModel> &box, const QString &menuName,
                                    const QString &shopId);

}   // namespace menu
