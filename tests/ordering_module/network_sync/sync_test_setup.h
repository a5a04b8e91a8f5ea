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
// applied, "upsertOrder A1" or "snapshot A1,B2".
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
};

}   // namespace synctest
