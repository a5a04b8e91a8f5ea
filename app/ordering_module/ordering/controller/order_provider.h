#pragma once

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/hold_order_model.h"
#include "local_database_source/models/past_order_model.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "ordering_module/ordering/models/order_type.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace ordering {

class OrderRepository;

// The order store: the active, held and past orders held in memory, the state
// of the three boards, the table and guest count of the next dine-in order,
// the phone country codes of the place-order form and the busy flags. Its
// operations live in extensions of this class, each a .cpp file of its own
// (the payment methods and customer search in payment_customers_extension.cpp).
class OrderProvider : public QObject {
    Q_OBJECT

public:
    using KotEntry = std::pair<orders::OrderKotModel, orders::ActiveOrderModel>;

    explicit OrderProvider(OrderRepository *repository, QObject *parent = nullptr);

    OrderRepository &repository() const { return *m_repository; }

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

    // The callbacks of the start-up wiring.
    std::function<void(const QList<orders::ActiveOrderModel> &)> onActiveOrdersLoaded;
    std::function<void(const orders::ActiveOrderModel &, const QStringList &)> onRemoteKotsReceived;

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

private:
    void applyActiveFilter();
    void applyPastFilter();
    void applyHoldFilter();
    QCoro::Task<> loadActiveOrders();
    QCoro::Task<> fetchPastOrders(QDateTime date);

    OrderRepository *m_repository = nullptr;

    QString m_mobileIsoCode;
    QString m_whatsappIsoCode;
    QList<shop::OfflinePaymentMethodDataModel> m_paymentMethods;
    std::optional<shop::OfflinePaymentMethodDataModel> m_selectedPaymentMethod;
    bool m_isLoading = false;
    int m_selectedTabIndex = 0;
    QList<orders::ActiveOrderModel> m_activeOrders;
    QList<orders::ActiveOrderModel> m_filteredActiveOrders;
    QList<KotEntry> m_flattenedKots;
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

} // namespace ordering
