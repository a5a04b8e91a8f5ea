#pragma once

// The order store with a cart and a recording terminal-sync peer, over a
// temporary store and preferences, against a fake back end (or none).

#include "order_store_fixture.h"
#include "support/ui_lookups.h"

#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "local_database_source/models/menu/menu_models.h"
#include "core/core_setup.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "support/order_store_parts.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "shared/toast/custom_toast.h"

#include <QTemporaryDir>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>

namespace ordertest {

// Keeps every event a peer would receive.
class RecordingPeer : public netsync::PosEventSink {
public:
    void sendEvent(const netsync::PosNetworkEvent &event) override { events.append(event); }
    QStringList actions() const
    {
        QStringList out;
        for (const netsync::PosNetworkEvent &event : events)
            out.append(netsync::posEventActionName(event.action) + QLatin1Char(' ')
                       + event.orderId.value_or(QString()));
        return out;
    }
    QList<netsync::PosNetworkEvent> events;
};

// Fresh preferences in a folder of their own (kept as long as the result)
// with the shop stored.
inline std::unique_ptr<QTemporaryDir> freshPrefs(const QString &shopId = QStringLiteral("77"))
{
    auto dir = std::make_unique<QTemporaryDir>();
    AppPref::setStoreFile(dir->filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(shopId));
    return dir;
}

// The toasts shown so far, oldest first.
inline QStringList toastTexts()
{
    return testsupport::toastTextsInOrder();
}

// A menu item, with one tax when named.
inline menu::MenuItemModel item(int id, double price, const char *taxName = nullptr, double rate = 0)
{
    menu::MenuItemModel m;
    m.itemId = id;
    m.itemName = QStringLiteral("Item %1").arg(id);
    m.price = price;
    if (taxName) {
        menu::MenuItemTaxModel t;
        t.taxname = QString::fromLatin1(taxName);
        t.taxpercentage = rate;
        t.taxType = QStringLiteral("0");
        m.itemTaxList = {t};
    }
    return m;
}

// One service area holding tables of these numbers.
inline shop::ServiceModel hall(const QStringList &tables)
{
    shop::ServiceModel s;
    s.serviceId = QStringLiteral("hall");
    s.childName = QStringLiteral("Hall");
    s.sectionName = QStringLiteral("Main");
    for (const QString &number : tables) {
        shop::TableChild table(number, shop::ServiceShape::square, number);
        table.floor = QStringLiteral("Ground");
        s.tables.append(table);
    }
    return s;
}

inline ApiSettings settingsFor(const QString &baseUrl)
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(baseUrl));
    settings.setService(QString::fromLatin1(ordering::OrderRepository::kKdsService), {QUrl(baseUrl), QString()});
    return settings;
}

class LifecycleFixture {
public:
    explicit LifecycleFixture(const QString &baseUrl)
        : client(settingsFor(baseUrl)), customers(store.box<shop::OfflineCustomerDataModel>(shop::kCustomerBox)),
          repository(&client, &store.orders(), &customers,
                     store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox), &store.holdOrders()),
          network(nullptr, &store.store()), orders(&repository, &network)
    {
        // The order store's log of terminals' tickets reads the program's store.
        core::registerStartServices();
        network.setSink(&peer);
        orders.permissions.setGuard(std::make_unique<FlagGuard>(allowed));
    }

    std::optional<shop::TableInfo> table(const char *no) { return orders.tables.getTableData(QString::fromLatin1(no)); }
    QString tableStatus(const char *no)
    {
        const std::optional<shop::TableInfo> info = table(no);
        return info ? info->status : QStringLiteral("<none>");
    }

    OrderStoreFixture store;
    ApiClient client;
    CustomerLocalDataSource customers;
    ordering::OrderRepository repository;
    netsync::PosNetworkProvider network;
    RecordingPeer peer;
    testsupport::OrderStoreParts orders;
    CartProvider cart;
    bool allowed = true;
};

}   // namespace ordertest
