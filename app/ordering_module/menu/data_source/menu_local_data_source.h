#pragma once

#include "core/local_db/local_store.h"
#include "local_database_source/models/menu/menu_models.h"

#include <QList>
#include <QString>

#include <optional>

namespace menu {

// The one box of downloaded menus ("menu_database"), keyed by menu name and
// shop (menuBoxKey). Reads of a box that cannot be opened throw
// std::runtime_error; writes return the store's status.
class MenuLocalDataSource {
public:
    // nullptr reads as an empty cache that refuses writes.
    explicit MenuLocalDataSource(localdb::LocalStore *store);

    std::optional<MenuModel> getMenu(const QString &key) const;
    localdb::Status insertMenu(const QString &key, const MenuModel &menu);
    localdb::Status clearMenu();
    QList<MenuModel> getAllMenus() const;
    // Keeps exactly these menus (each under its key for the shop): what a
    // complete download brought, so menus the server dropped leave the cache.
    localdb::Status replaceMenus(const QList<MenuModel> &menus, const QString &shopId);

private:
    localdb::TypedBox<MenuModel> box() const;

    localdb::LocalStore *m_store = nullptr;
};

}   // namespace menu
