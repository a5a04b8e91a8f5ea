#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

class ApiClient;
namespace localdb {
class LocalStore;
}

namespace menu {

// The menu downloads that keep the counter's local menu copy current. This
// form holds the main menu only: the additional menus and the shop details
// come with the menu module proper.
class MenuLoaderProvider : public QObject {
    Q_OBJECT

public:
    MenuLoaderProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }

    // Downloads the main menu (GET /api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026)
    // and puts it in place of the stored menus. A failed download leaves the
    // stored copies to fall back on, logs, and sets hasError(); never throws.
    QCoro::Task<> refreshAllMenus();

signals:
    void changed();

private:
    ApiClient &m_client;
    localdb::LocalStore &m_store;
    bool m_isLoading = false;
    bool m_hasError = false;
};

} // namespace menu
