/*
 * Builds menu records from server replies and keeps them in a box under keys made from menu name
 * and shop id. Storing and looking up both go through menuBoxKey, so a menu is found again only
 * with the same name and shop.
 */
#include "local_database_source/models/menu/menu_store.h"

#include "core/utils/json_utils.h"

#include <QSet>

namespace menu {

QString menuBoxKey(const QString &menuName, const QString &shopId)
{
    // Names that differ only in case, or in blank against underscore, share a key: "Main Menu" and
    // "main_menu" both give "main_menu_42" for shop 42.
    QString key = menuName.toLower();
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    return key + QLatin1Char('_') + shopId;
}

namespace {

Json menuObject(const QString &menuId, const QString &menuName, const Json &reply, bool emptyWhenMissing)
{
    Json object = Json::object();
    object["menuId"] = jsonutil::toStd(menuId);
    object["menuName"] = jsonutil::toStd(menuName);
    for (const char *key : {"CategoryList", "DealList"}) {
        // A reply that is not an object counts as holding neither list. A key that is present with
        // null is copied as null, not replaced by an empty array.
        const bool present = reply.is_object() && reply.contains(key);
        if (present)
            object[key] = reply.at(key);
        else if (emptyWhenMissing)
            object[key] = Json::array();
    }
    return object;
}

}   // namespace

MenuModel mainMenuFromReply(const Json &reply)
{
    return MenuModel::fromJson(
        menuObject(QString::fromLatin1(kMainMenuId), QString::fromLatin1(kMainMenuName), reply, false));
}

MenuModel additionalMenuFromReply(const QString &menuId, const QString &menuName, const Json &reply)
{
    return MenuModel::fromJson(menuObject(menuId, menuName, reply, true));
}

localdb::Status storeMenu(localdb::TypedBox<MenuModel> box, const MenuModel &menu, const QString &shopId)
{
    return box.put(localdb::BoxKey(menuBoxKey(menu.menuName.value_or(QString()), shopId)), menu);
}

localdb::Status replaceStoredMenus(localdb::TypedBox<MenuModel> box, const QList<MenuModel> &menus,
                                   const QString &shopId)
{
    QList<std::pair<localdb::BoxKey, MenuModel>> entries;
    QSet<QString> kept;
    for (const MenuModel &menu : menus) {
        const QString key = menuBoxKey(menu.menuName.value_or(QString()), shopId);
        kept.insert(key);
        entries.append({localdb::BoxKey(key), menu});
    }
    // Writing comes before removing, so a failed write returns with no old menu deleted.
    if (localdb::Status status = box.putAll(entries); !status)
        return status;
    QList<localdb::BoxKey> stale;
    for (const localdb::BoxKey &key : box.keys()) {
        // Menus go in under text keys, so other keys are stale too. An empty set of menus makes
        // each key in the box stale.
        if (!key.isText() || !kept.contains(key.text()))
            stale.append(key);
    }
    return stale.isEmpty() ? localdb::Status() : box.removeAll(stale);
}

std::optional<MenuModel> storedMenu(const localdb::TypedBox<MenuModel> &box, const QString &menuName,
                                    const QString &shopId)
{
    return box.get(localdb::BoxKey(menuBoxKey(menuName, shopId)));
}

}   // namespace menu
