#pragma once

#include "admin_module/additional_menu/model/additional_menu_models.h"

#include <QCoro/QCoroTask>

class ApiClient;

namespace additionalmenu {

// The categories offered while a menu is edited and those already in it.
struct MenuItemsById {
    QList<AdditionalMenuCategoryModel> categoryList;
    QList<AdditionalMenuCategoryModel> selectedCategoryList;
};

// The additional menus on the admin routes (/api/TablorixWD). Nothing is
// caught here: every failure reaches the caller as an OperationFailure.
class AdditionalMenuRepository {
public:
    explicit AdditionalMenuRepository(ApiClient &client);

    QCoro::Task<QList<AdditionalMenuListItemModel>> fetchMenuList();
    QCoro::Task<QList<AdditionalMenuCategoryModel>> fetchAllMenuItems();
    QCoro::Task<MenuItemsById> fetchMenuItemsById(QString menuId);
    QCoro::Task<std::optional<AdditionalMenuHeaderModel>> fetchMenuHeader(QString menuId);
    QCoro::Task<QList<AdditionalMenuTimingModel>> fetchMenuTimings(QString menuId);
    // The new menu's id.
    QCoro::Task<int> saveMenu(Json body);
    QCoro::Task<> updateMenu(Json body);
    // menuType "pos" (the counter) or "oo" (online ordering); id 0 is the default menu.
    QCoro::Task<> updateMenuStatus(int menuId, QString menuType, int status);
    QCoro::Task<> deleteAdditionalMenu(QString menuId);

private:
    // The decoded payload of a reading call; null when the reply carries no data.
    QCoro::Task<Json> readData(QString path, QList<std::pair<QString, QString>> query, QString failure);
    QCoro::Task<> sendStatusCall(QString path, QList<std::pair<QString, QString>> query, QString failure);
    QCoro::Task<Json> sendMenuBody(QString path, Json body, QString logName, QString failure);

    ApiClient &m_client;
};

}   // namespace additionalmenu
