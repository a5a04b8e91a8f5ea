#pragma once

#include "core/local_db/local_store.h"
#include "local_database_source/models/menu/menu_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class ApiClient;

namespace menu {

class MenuLocalDataSource;

// A downloaded menu, or the cached copy that stood in for a failed download.
struct MenuFetch {
    MenuModel menu;
    bool fromCache = false;
};

// Every server call of the ordering menu, and the cache of downloaded menus:
// the main and additional menus (falling back to the cached copy when a
// download fails), the restaurant's profile, its bill round-off rule, its
// decimal places and its logo (written into the preference store), and the
// removal of a demonstration shop's sample menu.
class MenuRepository {
public:
    // Without `local` there is no cache: nothing is stored or fallen back to.
    explicit MenuRepository(ApiClient &client, MenuLocalDataSource *local = nullptr);

    // GET /api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026. The main
    // menu ("0", "Main Menu"), stored under its key; on any failure the cached
    // main menu, else throws OperationFailure ("HTTP Error <status>", "No valid
    // data in response", or the client's error).
    QCoro::Task<MenuFetch> getRestaurantMenu();
    // GET /api/TablorixWD/GetAllShopMenuTypeWD (admin endpoint), then every
    // menu for the counter at once; each is stored under its key. A failed
    // list, or one menu failing without a cached copy, throws.
    QCoro::Task<QList<MenuModel>> getAdditionalMenus();
    // GET /api/TablorixWD/ToggleShopRealOrDummy (admin endpoint): true for status 200.
    QCoro::Task<bool> toggleShopRealOrDummy(QString shopId);
    // POST /api/Onboarding/DeleteDemoMenuData: true for status 200 with "success" true.
    QCoro::Task<bool> deleteDemoMenuData(QString shopId);

    std::optional<MenuModel> getStoredMenuByName(const QString &name) const;
    QList<MenuModel> getAllStoredMenus() const;
    localdb::Status clearMenu();
    // Keeps exactly these menus in the cache (a complete refresh).
    localdb::Status replaceStoredMenus(const QList<MenuModel> &menus);

    // The menu replies' "data": an object, a list or the JSON text of either.
    // Null for an absent or undecodable value.
    static nlohmann::ordered_json safeJsonDecode(const nlohmann::ordered_json &value);

    // GET /api/TablorixWD/GetShopDetailsWDRMS (admin endpoint). A status other
    // than 200 or an empty reply is only logged. A text field that is missing
    // or of another kind throws OperationFailure after the fields before it
    // were written; so does a failed connection.
    QCoro::Task<> fetchRestaurantDetails();

    // The ISO code stored for the reply's "country_code" (a calling code with
    // or without "+"): when the calling code is not known, the ISO code
    // stored before, else "IN".
    static QString shopCountryIso(const nlohmann::ordered_json &countryCode,
                                  const std::optional<QString> &previous = std::nullopt);

private:
    QCoro::Task<MenuModel> _getAdditionalById(QString menuId, QString menuName);
    QString _buildMenuKey(const QString &menuName) const;

    // Writes the shop fields of the decoded "data" object; throws on a bad field.
    QCoro::Task<> writeShopDetails(nlohmann::ordered_json details);
    QCoro::Task<> _cacheShopLogo(QString path);
    QCoro::Task<> _fetchDecimalPoint();
    QCoro::Task<> _fetchRoundOffType();

    ApiClient &m_client;
    MenuLocalDataSource *m_local = nullptr;
};

}   // namespace menu
