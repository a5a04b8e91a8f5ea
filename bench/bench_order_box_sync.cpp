// The cost of syncing each write of an order box: the same records put one by
// one into a box synced at every write (as the active, held and past order
// boxes are) and into a box of the store's normal durability, side by side in
// one store.
//
//   bench_order_box_sync [writes, default 2000] [folder, default a temporary one]

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct SettledOrder {
    qint64 id = 0;
    QString table;
    double total = 0;
    QStringList items;
};

class SettledOrderAdapter final : public localdb::RecordAdapter<SettledOrder> {
public:
    SettledOrderAdapter() : RecordAdapter(2) {}
    SettledOrder read(localdb::FieldReader &in) const override
    {
        return {in.get(0, qint64(0)), in.text(1), in.get(2, 0.0), in.get(3, QStringList())};
    }
    void write(localdb::FieldWriter &out, const SettledOrder &r) const override
    {
        out.put(0, r.id);
        out.put(1, r.table);
        out.put(2, r.total);
        out.put(3, r.items);
    }
};

struct Figures {
    double meanUs = 0;
    double medianUs = 0;
    double p99Us = 0;
};

// Puts `count` orders into `name`, each timed on its own.
Figures timeWrites(localdb::LocalStore &store, const QString &name, int count)
{
    if (!store.openBox(name)) {
        std::fprintf(stderr, "cannot open box %s\n", qPrintable(name));
        return {};
    }
    localdb::TypedBox<SettledOrder> box = store.box<SettledOrder>(name);
    std::vector<double> us;
    us.reserve(std::size_t(count));
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        const SettledOrder order{
            i, QStringLiteral("T%1").arg(i % 40), i * 1.25, {QStringLiteral("2 x tea"), QStringLiteral("1 x cake")}};
        timer.start();
        if (!box.put(i, order)) {
            std::fprintf(stderr, "write %d failed\n", i);
            return {};
        }
        us.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    Figures figures;
    for (double value : us)
        figures.meanUs += value;
    figures.meanUs /= double(us.size());
    std::sort(us.begin(), us.end());
    figures.medianUs = us[us.size() / 2];
    figures.p99Us = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    return figures;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();

    localdb::LocalStore store;
    store.init(folder);
    store.adapters().registerAdapter<SettledOrderAdapter>();
    const QString synced = QStringLiteral("PastOrdersDatabase");
    const QString normal = QStringLiteral("bench_normal");
    store.setBoxDurability(synced, localdb::Durability::Full);
    store.deleteBoxFromDisk(synced);
    store.deleteBoxFromDisk(normal);

    const Figures plain = timeWrites(store, normal, count);
    const Figures full = timeWrites(store, synced, count);
    std::printf("%d writes of one order each, in %s\n", count, qPrintable(folder));
    std::printf("%-28s %10s %10s %10s\n", "box", "mean us", "median us", "p99 us");
    std::printf("%-28s %10.1f %10.1f %10.1f\n", "normal (synced per 1000)", plain.meanUs, plain.medianUs, plain.p99Us);
    std::printf("%-28s %10.1f %10.1f %10.1f\n", "synced at every write", full.meanUs, full.medianUs, full.p99Us);
    store.deleteBoxFromDisk(synced);
    store.deleteBoxFromDisk(normal);
    return 0;
}
