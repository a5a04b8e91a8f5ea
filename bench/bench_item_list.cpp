// The menu administration's items list: a shop of many items loaded into the
// items list state (sorted newest first) and searched one keystroke at a
// time, as the items tab's search box does. A keystroke's cost is applying
// the search text to every item's name and category and notifying; each
// keystroke's figure is its median over 15 rounds. Goal: under 16 ms per
// keystroke.
//
//   bench_item_list [items, default 2000]

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "bench_timing.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <cstdio>

using namespace manageitem;

namespace {

class SeededItems final : public ManageItemRepository {
public:
    SeededItems(ApiClient &client, int count) : ManageItemRepository(client)
    {
        const QStringList words = {QStringLiteral("Paneer"), QStringLiteral("Chicken"), QStringLiteral("Masala"),
                                   QStringLiteral("Garlic"), QStringLiteral("Butter"),  QStringLiteral("Tikka"),
                                   QStringLiteral("Naan"),   QStringLiteral("Lassi")};
        for (int i = 0; i < count; ++i) {
            ManageItemModel item;
            // The server sends them in no useful order.
            item.itemId = (i * 7919) % (count * 3) + 1;
            item.itemName =
                QStringLiteral("%1 %2 %3").arg(words[i % words.size()], words[(i / 8) % words.size()]).arg(i);
            item.categoryId = i / 50;
            item.categoryName = QStringLiteral("Category %1").arg(i / 50);
            item.price = 9.5;
            item.itemImage = QStringLiteral("item1_%1.jpg").arg(i);
            for (int v = 0; v < (i % 5 == 0 ? 3 : 0); ++v) {
                AssignedVariantModel variant;
                variant.sizeId = v + 1;
                variant.sizeName = QStringLiteral("Size %1").arg(v);
                variant.price = QString::number(8.0 + v);
                item.variants.append(variant);
            }
            m_items.append(item);
        }
    }
    // A copy: GCC 12 moves a member named in co_return.
    QCoro::Task<QList<ManageItemModel>> getItems(QString) override
    {
        QList<ManageItemModel> items = m_items;
        co_return items;
    }

private:
    QList<ManageItemModel> m_items;
};

class NoNotice final : public menusync::MenuSyncRepository {
public:
    using MenuSyncRepository::MenuSyncRepository;
    QCoro::Task<QString> socketAPIUpdateMenu() override { co_return QString(); }
};

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    ApiClient client;
    SeededItems repository(client, count);
    NoNotice notices(client);
    menusync::MenuSyncProvider sync(notices);
    ManageItemController controller(repository, sync);
    int notified = 0;
    QObject::connect(&controller, &ManageItemController::changed, [&notified] { ++notified; });

    QCoro::waitFor(controller.getItems());
    std::printf("items list of %d items (%lld loaded)\n", count, qlonglong(controller.items().size()));
    bench::measure(
        "load and sort", 15, [&] { QCoro::waitFor(controller.getItems()); }, [] {});
    const QString typed = QStringLiteral("garlic masala 1");
    for (int length = 1; length <= typed.size(); ++length) {
        const QString text = typed.left(length);
        const QByteArray label = QStringLiteral("keystroke \"%1\"").arg(text).toUtf8();
        bench::measure(
            label.constData(), 15, [&] { controller.filterItems(text); }, [] {});
    }
    std::printf("shown after the last keystroke: %lld, notices %d\n", qlonglong(controller.filteredItems().size()),
                notified);
    return 0;
}
