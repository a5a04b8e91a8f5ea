/*
 * Holds the view state of the order store with its simple setters: country codes, payment choice,
 * tab, filters, table, guest count and delete quantity. A setter that notifies changes its field
 * first and then emits `changed`, so listeners read the new value. The tab index decides which
 * board's filter is read or written. The refresh resets this state first and then loads the boards
 * one after another.
 */
#include "ordering_module/ordering/controller/order_provider.h"
#include "core/utils/app_clock.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace ordering {

namespace {

// A stored but empty code counts as missing, so the result is never empty.
QString shopCountryOrIndia()
{
    const QString code = AppPref::getShopCountryCode().value_or(QString());
    return code.isEmpty() ? QStringLiteral("IN") : code;
}

}   // namespace

// Both codes are read once here; a shop country stored later shows up only after a reset.
OrderProvider::OrderProvider(OrderRepository *repository, netsync::PosNetworkProvider *network, QObject *parent)
    : QObject(parent), m_repository(repository), m_network(network), m_mobileIsoCode(shopCountryOrIndia()),
      m_whatsappIsoCode(shopCountryOrIndia()), m_selectedDate(appclock::now())
{
}

void OrderProvider::setGuard(std::unique_ptr<OrderGuard> guard)
{
    // Destroys any earlier guard; with null, `allows` refuses everything again.
    m_guard = std::move(guard);
}

bool OrderProvider::allows(settings::OrderPermission permission) const
{
    if (m_guard)
        return m_guard->allows(permission);
    qWarning() << "order action" << int(permission) << "refused: no permission guard was provided";
    CustomToast::showFailedCustomToast(l10n::tr("order_detail_permissions_not_checked"));
    return false;
}

void OrderProvider::setMobileIsoCode(const QString &code)
{
    // An unchanged code sends no signal, whereas the reset methods send one each time.
    if (code == m_mobileIsoCode)
        return;
    m_mobileIsoCode = code;
    emit changed();
}

void OrderProvider::setWhatsappIsoCode(const QString &code)
{
    if (code == m_whatsappIsoCode)
        return;
    m_whatsappIsoCode = code;
    emit changed();
}

void OrderProvider::resetMobileIsoCode()
{
    m_mobileIsoCode = shopCountryOrIndia();
    emit changed();
}

void OrderProvider::resetWhatsappIsoCode()
{
    m_whatsappIsoCode = shopCountryOrIndia();
    emit changed();
}

void OrderProvider::setSelectedPaymentMethod(std::optional<shop::OfflinePaymentMethodDataModel> method)
{
    m_selectedPaymentMethod = std::move(method);
    emit changed();
}

void OrderProvider::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit changed();
}

void OrderProvider::setSelectedTabIndex(int index)
{
    // This test needs the old index, so it comes before the assignment. The fetch below is started
    // but not awaited and may still be running when this method returns.
    const bool toPastOrders = index == 1 && m_selectedTabIndex != 1;
    m_selectedTabIndex = index;
    emit changed();
    if (toPastOrders && !m_isPastOrdersLoading)
        getPastOrdersFromAPI(m_selectedDate);
}

OrderType OrderProvider::currentOrderTypeFilter() const
{
    switch (m_selectedTabIndex) {
    case 0:
        return m_activeOrderTypeFilter;
    case 1:
        return m_pastOrderTypeFilter;
    case 2:
        return m_holdOrderTypeFilter;
    default:
        return OrderType::all;
    }
}

void OrderProvider::setOrderTypeFilter(OrderType type)
{
    if (type == currentOrderTypeFilter())
        return;
    switch (m_selectedTabIndex) {
    case 0:
        m_activeOrderTypeFilter = type;
        applyActiveFilter();
        break;
    case 1:
        m_pastOrderTypeFilter = type;
        applyPastFilter();
        break;
    case 2:
        m_holdOrderTypeFilter = type;
        applyHoldFilter();
        break;
    // On a tab without a list nothing is stored, though `changed` is still sent.
    default:
        break;
    }
    emit changed();
}

// Rebuilds the filtered list from the full one, keeping its order. Letter case and spaces around
// the stored type are ignored, so " Abc " matches "abc". It does not notify; that is left to the
// caller.
void OrderProvider::applyHoldFilter()
{
    m_filteredHoldOrders.clear();
    const QString wanted = orderTypeMatchValue(m_holdOrderTypeFilter);
    for (const orders::HoldOrderModel &order : m_holdOrders) {
        if (m_holdOrderTypeFilter == OrderType::all
            || order.orderType.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            m_filteredHoldOrders.append(order);
    }
}

int OrderProvider::getOrderCount(int tab) const
{
    switch (tab) {
    case 0:
        return int(m_flattenedKots.size());
    case 1:
        return int(m_pastOrders.size());
    case 2:
        return int(m_holdOrders.size());
    default:
        return 0;
    }
}

QCoro::Task<> OrderProvider::refreshOrderDetailsData()
{
    m_selectedTabIndex = 0;
    m_selectedDate = appclock::now();
    m_activeSearchQuery.clear();
    m_pastSearchQuery.clear();
    m_activeOrderTypeFilter = m_pastOrderTypeFilter = m_holdOrderTypeFilter = OrderType::all;
    // Sent before the first await, so the reset shows while the loads are still running.
    emit changed();
    co_await loadAllActiveOrders();
    // Only a store error is caught, so that a failed held board does not keep the cleanup and the
    // past orders from running.
    try {
        loadHoldOrders();
    } catch (const OrderStoreError &error) {
        qWarning().noquote() << "loadHoldOrders:" << error.what();
    }
    cleanupOldSyncedOrders();
    co_await getPastOrdersFromAPI(appclock::now());
}

void OrderProvider::setSelectedTableNumber(const QString &tableNo)
{
    m_selectedTableNumber = tableNo;
    emit changed();
}

void OrderProvider::setSelectPersonDialogGuestCount(int count)
{
    if (count < 1)
        return;
    m_selectPersonDialogGuestCount = count;
    emit changed();
}

bool OrderProvider::checkTableSelection(bool isDineIn) const
{
    if (isDineIn && m_selectedTableNumber.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_please_select_a_table"));
        return false;
    }
    return true;
}

void OrderProvider::initDeletionQuantity(int value)
{
    // Stored as given; the limits are applied only by the two step methods.
    m_deletionQuantity = value;
    emit changed();
}

void OrderProvider::incrementDeletionQuantity(int max)
{
    // With a max of 3, a step from 2 gives 3 and a further one is ignored without a signal.
    if (m_deletionQuantity >= max)
        return;
    ++m_deletionQuantity;
    emit changed();
}

void OrderProvider::decrementDeletionQuantity()
{
    // The floor is 1: a step from 2 gives 1, and at 1 nothing changes.
    if (m_deletionQuantity <= 1)
        return;
    --m_deletionQuantity;
    emit changed();
}

}   // namespace ordering
