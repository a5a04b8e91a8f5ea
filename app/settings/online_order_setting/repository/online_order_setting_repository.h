#pragma once

#include "core/utils/json_utils.h"
#include "settings/online_order_setting/models/menu_type.h"
#include "settings/online_order_setting/models/online_order_setting_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ApiClient;

namespace onlineordersetting {

// The web store's settings on the back end: menus and order methods, the
// setting of a method on a menu, its payment methods, the customer options
// and the store-wide switches. Keeps nothing. The operations that fail throw
// OperationFailure with their own message (the cause goes to the debug log);
// the delivery-option and comment/tip/login/e-mail ones never fail and
// answer no instead.
class OnlineOrderSettingRepository {
public:
    explicit OnlineOrderSettingRepository(ApiClient &client) : m_client(client) {}
    virtual ~OnlineOrderSettingRepository() = default;

    QCoro::Task<QList<MenuType>> getMenuTypes();
    QCoro::Task<QList<OrderingMethod>> getOrderingMethods();
    QCoro::Task<QList<PaymentMethod>> getPaymentMethods();
    QCoro::Task<std::optional<OrderMethodSetting>> getOrderMethodSetting(int orderMethodId, int menuId);
    // One value of a method's setting on a menu, named by `flag`.
    QCoro::Task<bool> updateOrderMethodFlag(int orderMethodId, int menuId, QString flag, QString value);
    QCoro::Task<QSet<int>> getShopPaymentMethodFromOrderMethod(int orderMethodId, int menuId);
    QCoro::Task<bool> updatePaymentMethodSelection(int orderMethodId, int menuId, int paymentMethodId, bool assign);
    QCoro::Task<std::optional<UserOptionDetails>> getUserOptionDetails();
    // `key`: "f_name", "l_name" or "phone_no".
    QCoro::Task<bool> updateUserOption(QString key, bool ticked);

    QCoro::Task<std::optional<OnlineOrderStatusModel>> getOnlineOrderStatus();
    // Yes on status 200, unless the reply refuses in so many words.
    QCoro::Task<bool> updateOnlineOrderStatus(int status);
    // At least 1; 3 when the server gives no usable value.
    QCoro::Task<int> getMissedOrderTiming();
    QCoro::Task<bool> setMissedOrderTiming(int minutes);
    QCoro::Task<bool> updateShopDeliveryOption(QString options);
    QCoro::Task<bool> getCommentsRequired(int orderMethodId);
    QCoro::Task<bool> updateCommentsRequired(int orderMethodId, bool required);
    // The reply's "data" map ("tip", "tip_type"), or none.
    QCoro::Task<std::optional<jsonutil::Json>> getTip();
    QCoro::Task<bool> updateTip(int tipType, bool enabled);
    QCoro::Task<bool> getAutoSendEmail();
    QCoro::Task<bool> updateAutoSendEmail(bool enabled);
    QCoro::Task<bool> getLoginRequired();
    QCoro::Task<bool> updateLoginRequired(bool required);

private:
    ApiClient &m_client;
};

}   // namespace onlineordersetting
