#pragma once

// What every terminal-sync test process sets up alike.

#include "core/local_db/file_ops.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/socket/socket_models.h"
#include "ordering_module/network_sync/synced_orders.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QMap>
#include <QSemaphore>
#include <QTemporaryDir>

#include <atomic>
#include <optional>
#include <stdexcept>

namespace synctest {

// Quiet transport logs and a preference file of the test's own.
inline void initProcess(const QTemporaryDir &dir)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

// A device's store in its own folder, with the sync records known.
inline void initStore(localdb::LocalStore &store, const QString &folder)
{
    store.init(folder);
    socketdb::registerSocketAdapters(store.adapters());
}

// Holds the disk syncs of a store's worker until opened (at the latest
// when it goes).
struct HeldSyncs {
    explicit HeldSyncs(localdb::LocalStore &store)
    {
        store.setDiskSync([this](int handle) {
            entered = true;
            gate.acquire();
            gate.release();
            return localdb::fileops::syncHandle(handle);
        });
    }
    ~HeldSyncs() { open(); }
    void open()
    {
        if (!opened.exchange(true))
            gate.release();
    }
    HeldSyncs(const HeldSyncs &) = delete;
    HeldSyncs &operator=(const HeldSyncs &) = delete;

    QSemaphore gate;
    std::atomic<bool> entered{false};
    std::atomic<bool> opened{false};
};

// An order side that keeps the order maps by id and writes down what it
// applied, "upsertOrder A1" or "snapshot A1,B2". An order map naming
// another shop is refused for good; kept tickets of a refused change become
// orders "N1", "N2"...; tickets added to a copy whose tickets only moved on
// here are joined to this device's copy.
class MapOrders : public netsync::SyncedOrders {
public:
    explicit MapOrders(QString shopId = QStringLiteral("S1")) : shop(std::move(shopId)) {}

    QCoro::Task<> applyEvent(netsync::PosNetworkEvent event) override
    {
        using netsync::PosEventAction;
        if (failures > 0) {
            --failures;
            throw std::runtime_error("disk full");
        }
        QString line = netsync::posEventActionName(event.action) + QLatin1Char(' ');
        if (event.action == PosEventAction::snapshot) {
            QStringList ids;
            for (const jsonutil::Json &order : event.snapshotOrders())
                ids.append(idOf(order));
            line += ids.join(QLatin1Char(','));
        } else {
            line += event.orderId.value_or(QString());
        }
        if (event.action == PosEventAction::upsertOrder) {
            const QString of = QString::fromStdString(event.orderMap->value("shopId", std::string()));
            if (!of.isEmpty() && of != shop)
                throw netsync::EventRefused(QStringLiteral("otherShop"), "order of another shop");
        }
        applied.append(line);
        if (event.action == PosEventAction::upsertOrder)
            orders.insert(*event.orderId, *event.orderMap);
        else if (event.action == PosEventAction::deleteOrder)
            orders.remove(*event.orderId);
        for (const jsonutil::Json &order : event.snapshotOrders())
            orders.insert(idOf(order), order);
        co_return;
    }
    QList<jsonutil::Json> activeOrderMaps() const override { return served ? *served : orders.values(); }
    QList<QStringList> mergeGroups() const override { return groups; }
    QStringList heldTables() const override { return held; }
    QString shopId() const override { return shop; }
    // This device's copy with the added tickets appended.
    std::optional<jsonutil::Json> joinAddedTickets(const jsonutil::Json &theirs, const jsonutil::Json &ours,
                                                   const QStringList &added) const override
    {
        jsonutil::Json order = ours;
        jsonutil::Json kots = ours.value("kot_list", jsonutil::Json::array());
        for (const jsonutil::Json &kot : theirs.value("kot_list", jsonutil::Json::array())) {
            if (added.contains(QString::fromStdString(kot.value("kot_id", std::string()))))
                kots.push_back(kot);
        }
        order["kot_list"] = std::move(kots);
        return order;
    }
    QCoro::Task<std::optional<jsonutil::Json>> keepRefusedTickets(jsonutil::Json orderMap, QStringList kotIds) override
    {
        jsonutil::Json order = orderMap;
        order["orderId"] = jsonutil::str(QStringLiteral("N") + QString::number(kept.size() + 1));
        order["splitOrderId"] = jsonutil::str(idOf(orderMap));
        jsonutil::Json kots = jsonutil::Json::array();
        for (const jsonutil::Json &kot : orderMap.value("kot_list", jsonutil::Json::array())) {
            if (kotIds.contains(QString::fromStdString(kot.value("kot_id", std::string()))))
                kots.push_back(kot);
        }
        order["kot_list"] = std::move(kots);
        kept.append(idOf(order) + QLatin1Char('<') + idOf(orderMap));
        orders.insert(idOf(order), order);
        co_return order;
    }

    static QString idOf(const jsonutil::Json &order)
    {
        return QString::fromStdString(order.value("orderId", std::string()));
    }

    QString shop;
    QStringList applied;
    QMap<QString, jsonutil::Json> orders;
    // Snapshots and refusals read these in place of the orders, when set.
    std::optional<QList<jsonutil::Json>> served;
    QList<QStringList> groups;
    QStringList held;
    // The applies that throw before one goes through.
    int failures = 0;
    // "N1<B1": order N1 made of tickets of a refused change of B1.
    QStringList kept;
};

}   // namespace synctest
