#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include "core/local_db/local_store.h"
#include "ordering_module/menu/repository/menu_repository.h"

class ApiClient;

namespace menu {

class MenuProvider;

// The menu downloads that keep the counter's local menu copy current. This
// form holds the main menu and the shop details; the additional menus come
// with the menu module proper. With a menu store attached, a download also
// shows the main menu there.
class MenuLoaderProvider : public QObject {
    Q_OBJECT

public:
    MenuLoaderProvider(ApiClient &client, localdb::LocalStore &store, MenuProvider *menu = nullptr,
                       QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }

    // Downloads the main menu (GET /api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026)
    // and puts it in place of the stored main menu (the stored additional
    // menus stay), and at the same time the shop details into the
    // preferences; completes when both are done. A failed menu download
    // leaves the stored copies to fall back on (the attached store keeps
    // showing the stored main menu, without an error), logs, and sets
    // hasError(); never throws.
    QCoro::Task<> refreshAllMenus();
    // Downloads the shop details into the preferences; a failure is only logged.
    QCoro::Task<> fetchRestaurantDetails();

    // Shows the cached main menu in the attached store (nothing without one).
    void loadLocalMenu();
    // Empties the locally stored menus; the menu already shown stays.
    localdb::Status clearAllMenuData();

    // Removes the demonstration shop's sample menu on the back end, then
    // downloads the real one. True when removed (or with no shop stored);
    // false, with the store's error text set, when the removal failed.
    QCoro::Task<bool> clearDummyMenuData();
    // POST /api/Onboarding/DeleteDemoMenuData: true for status 200 with "success" true.
    QCoro::Task<bool> deleteDemoMenuData(QString shopId);
    // GET /api/TablorixWD/ToggleShopRealOrDummy (admin endpoint): true for status 200.
    QCoro::Task<bool> toggleShopRealOrDummy(QString shopId);

signals:
    void changed();

private:
    QCoro::Task<> fetchMainMenu();

    ApiClient &m_client;
    MenuRepository m_repository;
    localdb::LocalStore &m_store;
    MenuProvider *m_menu = nullptr;
    bool m_isLoading = false;
    bool m_hasError = false;
};

} // namespace menu
