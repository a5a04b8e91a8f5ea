#pragma once

#include "core/local_db/local_store.h"
#include "core/utils/json_utils.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/past_order_model.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "ordering_module/ordering/data_source/hold_order_local_data_source.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_result.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class ApiClient;
class CustomerLocalDataSource;

namespace ordering {

// What the back end knows of a batch of uploaded order ids.
struct PosOrdersLookup {
    QHash<QString, jsonutil::Json> found;
    QSet<QString> notFound;
};

// The one gateway of the order store to its boxes and to every server call of
// the order lifecycle. Keeps no state of its own.
class OrderRepository {
public:
    static constexpr std::chrono::seconds kServerTimeout{30};
    // The kitchen display must never hold up the counter for long.
    static constexpr std::chrono::seconds kKdsTimeout{10};
    static constexpr char kKdsService[] = "kds";

    // Without a held-order store there are no held orders and holding fails.
    OrderRepository(ApiClient *client, OrderLocalDataSource *orders, CustomerLocalDataSource *customers,
                    localdb::TypedBox<shop::OfflinePaymentMethodDataModel> paymentMethods,
                    HoldOrderLocalDataSource *holdOrders = nullptr);
    virtual ~OrderRepository() = default;

    // ---- server calls ----
    // Marks the past order synced when the back end took it.
    virtual QCoro::Task<OrderResult<Done>> syncPosOrder(orders::PastOrderModel pastOrder);
    virtual QCoro::Task<OrderResult<PosOrdersLookup>> getPosOrdersByIds(QStringList ids);
    // Replaces the synced local orders of that day with the server's.
    virtual QCoro::Task<OrderResult<QList<orders::PastOrderModel>>> getPastOrdersFromAPI(QDateTime date);
    // The local copy changes only when the back end confirms.
    virtual QCoro::Task<OrderResult<Done>> refundPastOrder(QString orderId, QString posOrderId, QString reason);
    virtual QCoro::Task<OrderResult<Done>> voidPastOrder(QString orderId, QString posOrderId);
    virtual QCoro::Task<OrderResult<Done>> updatePaymentMethod(QString orderId, QString posOrderId, QString methodName,
                                                               qint64 methodId, orders::PastOrderModel pastOrder);
    // The kitchen-display calls never fail: a failure is logged and, for the
    // ticket upload, gives an empty text.
    virtual QCoro::Task<QString> saveKotOrderForKds(orders::ActiveOrderModel activeOrder);
    virtual QCoro::Task<> notifyKdsOrderStatus(QString orderId, QString status);
    virtual QCoro::Task<> updateKotItemQtyForKds(QString itemId, QString kotId, QString orderId, qint64 cancelQuantity);
    virtual QCoro::Task<> voidKotAndItemForKDS(QString kotId, QString orderId);
    virtual QCoro::Task<OrderResult<jsonutil::Json>> placeTestOnlineOrder(jsonutil::Json payload);

    // The newest ticket as the kitchen display takes it.
    static jsonutil::Json kotBodyForKds(const orders::ActiveOrderModel &activeOrder,
                                        const std::optional<QString> &shopId, const QString &userName);
    // A value that may hold JSON text: null, a non-text or empty text stay as
    // they are, "[]" and "{}" are empty, other text is parsed (null when it
    // does not parse).
    static jsonutil::Json safeJsonDecode(const jsonutil::Json &value);

    // ---- local ----
    OrderLocalDataSource &local() { return *m_orders; }
    QList<orders::ActiveOrderModel> getAllActiveOrders() const { return m_orders->getAllActiveOrders(); }
    std::optional<orders::ActiveOrderModel> getActiveOrderById(const QString &orderId) const
    {
        return m_orders->getActiveOrder(orderId);
    }
    QList<orders::ActiveOrderModel> getActiveOrdersForTable(const QString &tableNo) const
    {
        return m_orders->getActiveOrdersForTable(tableNo);
    }
    // The order's ticket id.
    OrderResult<QString> insertIntoActiveOrder(const orders::ActiveOrderModel &order);
    std::optional<shop::TableInfo> getTableData(const QString &tableNo) const
    {
        return m_orders->getTableInfoByNumber(tableNo);
    }
    QStringList getTableNosWithStatus() const { return m_orders->getTableNosWithStatus(); }
    // Held orders in store order; a position addresses one of them.
    QList<orders::HoldOrderModel> getAllHoldOrders() const;
    localdb::Status saveHoldOrder(const orders::HoldOrderModel &holdOrder);
    localdb::Status deleteHoldOrder(int position);
    // Every stored payment method, in store order.
    QList<shop::OfflinePaymentMethodDataModel> getPaymentMethods() const;
    QList<shop::OfflineCustomerDataModel> getAllCustomers() const;

private:
    ApiClient &client() const;

    ApiClient *m_client = nullptr;
    OrderLocalDataSource *m_orders = nullptr;
    CustomerLocalDataSource *m_customers = nullptr;
    localdb::TypedBox<shop::OfflinePaymentMethodDataModel> m_paymentMethods;
    HoldOrderLocalDataSource *m_holdOrders = nullptr;
};

}   // namespace ordering
