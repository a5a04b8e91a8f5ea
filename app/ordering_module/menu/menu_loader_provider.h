#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include "core/local_db/local_store.h"
#include "ordering_module/menu/data_source/menu_local_data_source.h"
#include "ordering_module/menu/repository/menu_repository.h"

#include <memory>

class ApiClient;

namespace menu {

class MenuProvider;

// The menu downloads that fill the menu store: the main menu, the additional
// menus and the shop details, the full refresh of a login or data sync, and
// the removal of a demonstration shop's sample menu. Failures reach the
// cashier as toasts; a menu already shown or cached is never dropped for one.
class MenuLoaderProvider : public QObject {
    Q_OBJECT

public:
    MenuLoaderProvider(MenuRepository &repository, MenuProvider *menu = nullptr, QObject *parent = nullptr);
    // Owns a repository over `store`'s menu box.
    MenuLoaderProvider(ApiClient &client, localdb::LocalStore &store, MenuProvider *menu = nullptr,
                       QObject *parent = nullptr);
    ~MenuLoaderProvider() override;

    bool isLoading() const { return m_isLoading; }
    // The last refresh did not bring the menus fresh from the server (a
    // cached copy may stand in).
    bool hasError() const { return m_hasError; }

    // Downloads the main menu and shows it (or the cached copy standing in);
    // true when there is a menu to show. Toasts a failure without a copy.
    QCoro::Task<bool> fetchMenu();
    // Downloads and caches the additional menus; toasts a failure.
    QCoro::Task<bool> fetchAdditionalMenus();
    // Downloads the shop details into the preferences; a failure is only logged.
    QCoro::Task<> fetchRestaurantDetails();
    // The three downloads at once. The cache is not emptied first: once the
    // main menu and the menu list both came fresh, the cache is cut down to
    // what they brought; a failed refresh keeps every cached copy.
    QCoro::Task<> refreshAllMenus();

    // Shows the cached main menu in the attached store (nothing without one).
    void loadLocalMenu();
    // Empties the locally stored menus; the menu already shown stays.
    localdb::Status clearAllMenuData();

    // Removes the demonstration shop's sample menu on the back end, then
    // downloads the real one. True when removed (or with no shop stored);
    // false, with the store's error text set, when the removal failed.
    QCoro::Task<bool> clearDummyMenuData();

signals:
    void changed();

private:
    QCoro::Task<std::optional<MenuFetch>> downloadMainMenu();
    QCoro::Task<std::optional<QList<MenuModel>>> downloadAdditionalMenus();
    void setLoading(bool loading);
    void followRetries();
    void reloadStoredMenus();

    std::unique_ptr<MenuLocalDataSource> m_ownedLocal;
    std::unique_ptr<MenuRepository> m_ownedRepository;
    MenuRepository *m_repository = nullptr;
    MenuProvider *m_menu = nullptr;
    bool m_isLoading = false;
    bool m_hasError = false;
};

}   // namespace menu
