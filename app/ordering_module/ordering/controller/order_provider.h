#pragma once

#include "core/local_db/status.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/hold_order_model.h"
#include "local_database_source/models/past_order_model.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "ordering_module/ordering/controller/order_guard.h"
#include "ordering_module/ordering/models/order_type.h"
#include "ordering_module/ordering/models/table_status.h"
#include "settings/user_permission/permission_types.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace ordering {
class RemoteKotPrints;
}

namespace netsync {
class PosNetworkProvider;
struct PosNetworkEvent;
}   // namespace netsync

namespace ordering {

class OrderRepository;

// A failed write of the order store, passed on to the caller.
class OrderStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Throws when the write failed.
    static void check(const localdb::Status &status);
};

// The order store: the active, held and past orders held in memory, the state
// of the three boards, the table and guest count of the next dine-in order,
// the phone country codes of the place-order form and the busy flags. Its
// operations live in extensions of this class, each a .cpp file of its own
// (the payment methods and customer search in payment_customers_extension.cpp,
// the active orders in active_order_provider.cpp, the kitchen display and table
// state in tables_kds_extension.cpp, the past orders in
// order_provider_past_orders.cpp, the held orders in hold_order_provider.cpp,
// the events of other terminals in network_sync_provider.cpp).
class OrderProvider : public QObject {
    Q_OBJECT

public:
    using KotEntry = std::pair<orders::OrderKotModel, orders::ActiveOrderModel>;

    // Without a terminal-sync holder the changes are told to no terminal.
    explicit OrderProvider(OrderRepository *repository, netsync::PosNetworkProvider *network = nullptr,
                           QObject *parent = nullptr);
    ~OrderProvider() override;

    OrderRepository &repository() const { return *m_repository; }
    netsync::PosNetworkProvider *network() const { return m_network; }
    // Asked before each guarded action.
    void setGuard(std::unique_ptr<OrderGuard> guard);
    // Whether the guard allows the action. Without a guard nothing is
    // allowed, and a failure toast says that permissions cannot be checked;
    // a refusal of the guard is the caller's to tell.
    bool allows(settings::OrderPermission permission) const;

    // ---- active orders (active_order_provider.cpp) ----
    // Reloads them from the store (only the stored shop's when one is stored)
    // and re-applies search, filter and sort; a failure keeps the lists.
    QCoro::Task<> loadAllActiveOrders();
    // Re-applies with the sort setting read again; notifies.
    void sortActiveOrders();
    void searchActiveOrders(const QString &text);
    int getActiveOrderCount() const { return int(m_flattenedKots.size()); }
    QList<orders::ActiveOrderModel> getOrdersForTable(const QString &tableNo) const;
    // One order standing for the merged tables; nothing is stored.
    std::optional<orders::ActiveOrderModel> getCombinedOrderForGroup(const QStringList &tableNumbers) const;
    // Insert or replace; gives the ticket id. Throws OrderStoreError.
    QCoro::Task<QString> insertIntoActiveOrder(orders::ActiveOrderModel order);
    // The online order's row as the back end sends it; failures are passed on.
    QCoro::Task<orders::ActiveOrderModel> acceptOnlineOrder(jsonutil::Json onlineOrder);
    // Store failures of these are passed on.
    QCoro::Task<> updateKotStatus(QString kotId, QString status, QString orderId);
    QCoro::Task<> updateBillPrintedStatus(QString orderId);
    QCoro::Task<> transferOrderToCaptain(orders::ActiveOrderModel order, QString captainName, QString captainUserId);
    // True on success; a refusal or failure shows its toast and gives false.
    QCoro::Task<bool> deleteKot(QString kotId, QString orderId);
    QCoro::Task<bool> deleteItemQuantityFromKot(int itemIndex, QString kotId, QString orderId, qint64 orderItemId,
                                                qint64 quantity);
    QCoro::Task<bool> deleteDealQuantityFromKot(int dealIndex, QString kotId, QString orderId, qint64 quantity);
    // The move to the past orders: deletes that order only, then frees each
    // of its tables that no order holds any more.
    QCoro::Task<> deleteActiveOrder(QString orderId, QString tableText);
    QCoro::Task<> freeTableIfNoOrdersRemain(QString tableText);

    // ---- kitchen display and table state (tables_kds_extension.cpp) ----
    // The kitchen-display calls never fail.
    QCoro::Task<> notifyKdsOrderStatus(QString orderId, QString status);
    QCoro::Task<QString> saveKotOrderForKds(orders::ActiveOrderModel order);
    QCoro::Task<> updateKotItemQtyForKds(QString itemId, QString kotId, QString orderId, qint64 quantity);
    QCoro::Task<> voidKotAndItemForKDS(QString kotId, QString orderId);
    // A new ticket to the kitchen display, then its status: started here and
    // left running, so that the counter never waits on the display.
    void sendNewKotToKdsInBackground(orders::ActiveOrderModel order, QString status);
    std::optional<shop::TableInfo> getTableData(const QString &tableNo) const;
    // The table whose number is exactly `tableNo`. Throws OrderStoreError.
    void updateTableData(const QString &tableNo, TableStatus status, const QString &orderId);
    // Each table of a table text (merged tables joined by ",").
    void updateTablesOfText(const QString &tableText, TableStatus status, const QString &orderId);

    // ---- past orders (order_provider_past_orders.cpp) ----
    // The day of `date`, only the stored shop's when one is stored; notifies.
    void loadPastOrdersByDate(const QDateTime &date);
    // Shows the stored day at once, then the day as the server has it; only
    // the newest of overlapping refreshes clears the busy flag.
    QCoro::Task<> getPastOrdersFromAPI(QDateTime date);
    QCoro::Task<> updateSelectedDate(QDateTime date);
    void searchPastOrders(const QString &text);
    int getPastOrderCount() const { return int(m_pastOrders.size()); }
    std::optional<orders::PastOrderModel> getPastOrderById(const QString &posOrderId) const;
    // Throws OrderStoreError.
    void insertIntoPastOrder(const QString &posOrderId, const orders::PastOrderModel &pastOrder);
    // Synced orders older than 30 days go; unsynced ones stay.
    void cleanupOldSyncedOrders();
    // Uploads one order with its toasts; an upload that fails leaves it
    // unsynced and never throws.
    QCoro::Task<> syncPosOrder(orders::PastOrderModel pastOrder);
    // The same upload started and left running, without the busy flag: a
    // settlement ends before the back end answers, and an order whose
    // upload fails stays unsynced for the order sync.
    void syncPosOrderInBackground(orders::PastOrderModel pastOrder);
    // Every unsynced order: verified with the server in slices of
    // kVerifySliceSize, the rest uploaded by at most kUploadWorkers at once.
    // One summary toast; never throws.
    QCoro::Task<> syncAllUnsyncedOrders();
    static constexpr int kVerifySliceSize = 50;
    static constexpr int kUploadWorkers = 3;
    // These three end in toasts and never throw.
    QCoro::Task<> refundPastOrder(QString orderId, QString posOrderId, QString reason);
    QCoro::Task<> voidPastOrder(QString orderId, QString posOrderId);
    QCoro::Task<> updatePaymentMethod(orders::PastOrderModel pastOrder, QString orderId, QString posOrderId,
                                      QString methodName, qint64 methodId);

    // ---- held orders (hold_order_provider.cpp) ----
    // Store failures of these are passed on as OrderStoreError.
    void loadHoldOrders();
    void saveHoldOrder(const orders::HoldOrderModel &holdOrder);
    // The row of the held board; releases its tables that no other held
    // order names and tells the other terminals.
    void deleteHoldOrder(int filteredIndex);
    // Marks the tables of a table text held here and on the other terminals.
    void holdTables(const QString &tableText);
    // These three change this terminal's tables only.
    void applyHoldTables(const QStringList &tableNumbers);
    // Gives the tables released: those no held order names any more.
    QStringList applyReleaseTables(const QStringList &tableNumbers);
    // A full list from the main terminal replaces the held tables.
    void replaceHeldTables(const QStringList &tableNumbers);
    QStringList heldTableNos() const;

    // ---- events of other terminals (network_sync_provider.cpp) ----
    // One event applied. An order change that is not stored throws, one of
    // another shop with netsync::EventRefused; other failures are logged
    // and the event dropped.
    QCoro::Task<> applyNetworkEvent(netsync::PosNetworkEvent event);
    // The tickets `kotIds` of the order map, a change made here that the
    // main terminal refused, stored as a new unpaid order whose
    // `splitOrderId` names the refused one; the cashier is told by a toast.
    // Gives the new order's map; none when no such ticket is in the map.
    QCoro::Task<std::optional<jsonutil::Json>> keepRefusedTickets(jsonutil::Json orderMap, QStringList kotIds);

    // The trimmed, non-empty numbers of a table text.
    static QStringList splitTableNumbers(const QString &tableText);
    // A dine-in table's state from its order's tickets.
    static TableStatus tableStatusFromKots(const orders::ActiveOrderModel &order);

    // ---- phone country codes ----
    QString mobileIsoCode() const { return m_mobileIsoCode; }
    QString whatsappIsoCode() const { return m_whatsappIsoCode; }
    void setMobileIsoCode(const QString &code);
    void setWhatsappIsoCode(const QString &code);
    // Back to the shop's country, "IN" when none is stored.
    void resetMobileIsoCode();
    void resetWhatsappIsoCode();

    // ---- payment methods and customers (payment_customers_extension.cpp) ----
    QList<shop::OfflinePaymentMethodDataModel> paymentMethods() const { return m_paymentMethods; }
    std::optional<shop::OfflinePaymentMethodDataModel> selectedPaymentMethod() const { return m_selectedPaymentMethod; }
    // Always notifies.
    void setSelectedPaymentMethod(std::optional<shop::OfflinePaymentMethodDataModel> method);
    // Reloads the stored methods; selects the first when none is selected.
    // Notifies in every case.
    QCoro::Task<> getPaymentMethods();
    // The stored methods, with "Credit Account" added when credit sales are on
    // and no method carries that name.
    QList<shop::OfflinePaymentMethodDataModel> settlePaymentMethods() const;
    // At most 10 offline customers, best match first.
    QList<shop::OfflineCustomerDataModel> searchCustomers(const QString &query) const;
    static constexpr int kMaxCustomerResults = 10;

    // ---- busy flags ----
    bool isLoading() const { return m_isLoading; }
    // Notifies only on a change.
    void setLoading(bool loading);
    bool isActiveOrdersLoading() const { return m_isActiveOrdersLoading; }
    bool isDeleting() const { return m_isDeleting; }
    bool isVoiding() const { return m_isVoiding; }
    bool isRefunding() const { return m_isRefunding; }
    bool isPastOrdersLoading() const { return m_isPastOrdersLoading; }
    bool isSyncingAll() const { return m_isSyncingAll; }
    int syncTotalCount() const { return m_syncTotalCount; }
    int syncDoneCount() const { return m_syncDoneCount; }
    QSet<QString> syncingOrderIds() const { return m_syncingOrderIds; }
    int pastOrdersRequestId() const { return m_pastOrdersRequestId; }

    // ---- boards ----
    int selectedTabIndex() const { return m_selectedTabIndex; }
    // A switch to the past orders from another tab fetches them, unless a
    // fetch is running.
    void setSelectedTabIndex(int index);
    QList<orders::ActiveOrderModel> activeOrders() const { return m_activeOrders; }
    QList<orders::ActiveOrderModel> filteredActiveOrders() const { return m_filteredActiveOrders; }
    const QList<KotEntry> &flattenedKots() const { return m_flattenedKots; }
    QList<orders::PastOrderModel> pastOrders() const { return m_pastOrders; }
    QList<orders::PastOrderModel> filteredPastOrders() const { return m_filteredPastOrders; }
    QList<orders::HoldOrderModel> holdOrders() const { return m_holdOrders; }
    QList<orders::HoldOrderModel> filteredHoldOrders() const { return m_filteredHoldOrders; }
    QDateTime selectedDate() const { return m_selectedDate; }
    QString activeSearchQuery() const { return m_activeSearchQuery; }
    QString pastSearchQuery() const { return m_pastSearchQuery; }
    bool isActiveSearchActive() const { return !m_activeSearchQuery.isEmpty(); }
    bool isSearchActive() const { return !m_pastSearchQuery.isEmpty(); }
    std::optional<QString> updatingPaymentOrderId() const { return m_updatingPaymentOrderId; }
    bool isUpdatingPaymentMethod(const QString &orderId) const { return m_updatingPaymentOrderId == orderId; }

    OrderType activeOrderTypeFilter() const { return m_activeOrderTypeFilter; }
    OrderType pastOrderTypeFilter() const { return m_pastOrderTypeFilter; }
    OrderType holdOrderTypeFilter() const { return m_holdOrderTypeFilter; }
    // The filter of the current tab; `all` on any other tab.
    OrderType currentOrderTypeFilter() const;
    // Stores the filter of the current tab and re-filters that tab only.
    void setOrderTypeFilter(OrderType type);
    // Tickets on tab 0, past orders on 1, all held orders on 2.
    int getOrderCount(int tab) const;
    // Board start: first tab, today, no search, no filters; then the active
    // orders, the old synced past orders dropped, today's past orders.
    QCoro::Task<> refreshOrderDetailsData();

    // ---- the next dine-in order ----
    QString selectedTableNumber() const { return m_selectedTableNumber; }
    void setSelectedTableNumber(const QString &tableNo);
    int selectPersonDialogGuestCount() const { return m_selectPersonDialogGuestCount; }
    // A count below 1 is ignored.
    void setSelectPersonDialogGuestCount(int count);
    // False, after "Please select a table", for dine in without a table.
    bool checkTableSelection(bool isDineIn) const;

    // ---- the delete-quantity stepper ----
    int deletionQuantity() const { return m_deletionQuantity; }
    void initDeletionQuantity(int value);
    void incrementDeletionQuantity(int max);
    void decrementDeletionQuantity();

signals:
    void changed();
    // After each successful load of the active orders.
    void activeOrdersLoaded(const QList<orders::ActiveOrderModel> &orders);
    // Tickets of an order from another terminal, stored here for the first
    // time; the start-up wiring prints them.
    void remoteKotsReceived(const orders::ActiveOrderModel &order, const QStringList &kotIds);

private:
    // The active orders read again; a failure keeps the lists, with a toast.
    void reloadActiveOrders();
    // The one stored order put in place of the one held (added, or dropped
    // when it is gone or another shop's), and the board changed for it
    // alone: the lists a reload gives, without reading every order. Notifies.
    void applyStoredOrder(const QString &orderId);
    bool passesActiveFilter(const orders::ActiveOrderModel &order) const;
    void applyActiveFilter();
    // The board's lists changed for one order only; `order` null: it is gone.
    void refilterOrder(const QString &orderId, const orders::ActiveOrderModel *order);
    void applyPastFilter();
    void applyHoldFilter();
    QCoro::Task<bool> guardedSyncPosOrder(orders::PastOrderModel pastOrder);
    // syncPosOrder without the busy flag.
    QCoro::Task<> uploadWithToasts(orders::PastOrderModel pastOrder);
    bool markSyncedIfServerMatches(const orders::PastOrderModel &pastOrder, const jsonutil::Json *serverObject);
    void logServerConflict(const QString &posOrderId);
    void releaseHeldTables(const QStringList &tableNumbers);
    void broadcastTables(bool hold, const QStringList &tableNumbers);
    // Throws when the order is not stored (another shop's, or the write
    // failed), so that it is not acknowledged. Its tickets that were not
    // printed here before are reported, live or from a snapshot. Gives the
    // order's id.
    QCoro::Task<QString> applyNetworkOrder(jsonutil::Json orderMap);
    RemoteKotPrints &remoteKotPrints();
    QCoro::Task<> syncTablesForNetworkOrder(orders::ActiveOrderModel order,
                                            std::optional<orders::ActiveOrderModel> previous);
    void replaceActiveOrder(const orders::ActiveOrderModel &order);
    std::optional<orders::ActiveOrderModel> findActiveOrder(const QString &orderId) const;
    void broadcastOrder(const QString &orderId);
    // False, after the refusal toast, without the permission.
    bool beginDeleting(settings::OrderPermission permission);
    void finishDeleting();
    // Reload, tell the terminals, clear the busy flag.
    QCoro::Task<> completeDeletion(QString orderId, bool emptied);
    bool failDeletion(const QString &logPrefix, const QString &toast, const std::exception_ptr &failure);

    OrderRepository *m_repository = nullptr;
    netsync::PosNetworkProvider *m_network = nullptr;
    std::unique_ptr<OrderGuard> m_guard;
    std::unique_ptr<RemoteKotPrints> m_remoteKotPrints;

    QString m_mobileIsoCode;
    QString m_whatsappIsoCode;
    QList<shop::OfflinePaymentMethodDataModel> m_paymentMethods;
    std::optional<shop::OfflinePaymentMethodDataModel> m_selectedPaymentMethod;
    bool m_isLoading = false;
    int m_selectedTabIndex = 0;
    QList<orders::ActiveOrderModel> m_activeOrders;
    QList<orders::ActiveOrderModel> m_filteredActiveOrders;
    QList<KotEntry> m_flattenedKots;
    // The active orders are in the order of their ids, as the store keeps them.
    bool m_activeInIdOrder = false;
    // The sort the board was last put in.
    bool m_boardNewestFirst = false;
    bool m_isActiveOrdersLoading = false;
    QString m_activeSearchQuery;
    bool m_isDeleting = false;
    int m_deletionQuantity = 1;
    QList<orders::PastOrderModel> m_pastOrders;
    QList<orders::PastOrderModel> m_filteredPastOrders;
    QDateTime m_selectedDate;
    QString m_pastSearchQuery;
    std::optional<QString> m_updatingPaymentOrderId;
    bool m_isVoiding = false;
    bool m_isRefunding = false;
    bool m_isPastOrdersLoading = false;
    int m_pastOrdersRequestId = 0;
    bool m_isSyncingAll = false;
    int m_syncTotalCount = 0;
    int m_syncDoneCount = 0;
    QSet<QString> m_syncingOrderIds;
    QList<orders::HoldOrderModel> m_holdOrders;
    QList<orders::HoldOrderModel> m_filteredHoldOrders;
    OrderType m_activeOrderTypeFilter = OrderType::all;
    OrderType m_pastOrderTypeFilter = OrderType::all;
    OrderType m_holdOrderTypeFilter = OrderType::all;
    int m_selectPersonDialogGuestCount = 1;
    QString m_selectedTableNumber;
};

}   // namespace ordering
