/*
 * Reads and writes the cached menus through a typed box obtained anew for each call. box() is the
 * one place that opens it and throws when that fails; the writing methods turn the exception into
 * a failed status, while the reading ones let it pass to their caller.
 */
#include "ordering_module/menu/data_source/menu_local_data_source.h"

#include "local_database_source/models/menu/menu_store.h"

#include <stdexcept>

namespace menu {

MenuLocalDataSource::MenuLocalDataSource(localdb::LocalStore *store) : m_store(store) {}

localdb::TypedBox<MenuModel> MenuLocalDataSource::box() const
{
    const QString name = QString::fromLatin1(kMenuBox);
    if (!m_store)
        return localdb::TypedBox<MenuModel>(nullptr, name, nullptr);
    // Opening comes first because its result carries the error text, which travels in the
    // exception and ends up in the status of a failed write.
    const localdb::Result<localdb::Box *> opened = m_store->openBox(name);
    if (!opened)
        throw std::runtime_error(opened.error().toStdString());
    return m_store->box<MenuModel>(name);
}

std::optional<MenuModel> MenuLocalDataSource::getMenu(const QString &key) const
{
    return box().get(localdb::BoxKey(key));
}

localdb::Status MenuLocalDataSource::insertMenu(const QString &key, const MenuModel &menu)
{
    try {
        return box().put(localdb::BoxKey(key), menu);
    } catch (const std::runtime_error &e) {
        return localdb::Status::failure(QString::fromLocal8Bit(e.what()));
    }
}

localdb::Status MenuLocalDataSource::clearMenu()
{
    try {
        return box().clear();
    } catch (const std::runtime_error &e) {
        return localdb::Status::failure(QString::fromLocal8Bit(e.what()));
    }
}

QList<MenuModel> MenuLocalDataSource::getAllMenus() const
{
    return box().values();
}

localdb::Status MenuLocalDataSource::replaceMenus(const QList<MenuModel> &menus, const QString &shopId)
{
    try {
        // The box is opened while the arguments are built, so a failure to open it leaves the
        // stored menus as they were.
        return replaceStoredMenus(box(), menus, shopId);
    } catch (const std::runtime_error &e) {
        return localdb::Status::failure(QString::fromLocal8Bit(e.what()));
    }
}

}   // namespace menu
