// The active board with 500 one-ticket orders: the time from a change of the
// order-type filter (and back) to the board having followed it, from one
// step of the scroll bar to the cards of the new view being in place (cards
// built on the way included), and from one order sent again by another
// terminal to its card renewed, in the grid and in the strip, wide and at
// phone width. The program's look is applied as its start applies it
// (assets of the run build's data folder, palette, fonts and style sheet),
// so cards are styled as there; the app's build fills that folder.
//
//   bench_active_board [orders, default 500] [rounds, default 50]

#include "bench_timing.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/utils/date_text.h"
#include "local_database_source/models/order_adapters.h"
#include "local_database_source/models/shop/reference_models.h"
#include "support/order_store_parts.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/view/widgets/active_orders/active_order_screen.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_board_view.h"
#include "localization/asset_loader.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "shared/theme/app_style.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

void seed(localdb::LocalStore &store, int count)
{
    const QDateTime start(QDate(2026, 12, 14), QTime(20, 0));
    QList<std::pair<localdb::BoxKey, orders::ActiveOrderModel>> active;
    for (int i = 0; i < count; ++i) {
        orders::ActiveOrderModel order;
        order.orderId = QStringLiteral("B1-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        order.shopId = QStringLiteral("77");
        const bool dineIn = i % 2 == 1;
        order.orderDetails.deliveryMethod = dineIn ? QStringLiteral("Dine In") : QStringLiteral("Take Away");
        order.orderDetails.deliveryMethodId = dineIn ? 2 : 1;
        order.orderDetails.tableNo = dineIn ? QString::number(i + 1) : QString();
        order.orderDetails.orderPersonName = QStringLiteral("Ravi");
        order.customerDetails.userName = QStringLiteral("Guest %1").arg(i);
        orders::OrderKotModel kot;
        kot.kotId = QStringLiteral("KP-%1").arg(i + 1);
        kot.kotStatus = QStringLiteral("Cooking");
        kot.kotDateTime = DateText::format(start.addSecs(-60 * i), QStringLiteral("dd MMM yyyy hh:mm a"));
        for (int n = 0; n <= i % 5; ++n) {
            orders::OrderItemModel item;
            item.orderItemId = n + 1;
            item.orderItemName = QStringLiteral("Margherita pizza %1").arg(n + 1);
            item.quantity = 1 + n % 3;
            item.itemNotes = n % 2 ? QStringLiteral("less spicy") : QString();
            kot.itemList.append(item);
        }
        order.kotList = {kot};
        active.append({order.orderId, order});
    }
    store.box<orders::ActiveOrderModel>(QString::fromLatin1(ordering::OrderLocalDataSource::kActiveOrderBox))
        .putAll(active);
}

double threadCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The elapsed time of `change` (settled) as bench::measure gives it, and
// its processor time, which a loaded machine does not inflate as it does
// the elapsed time.
void timedRuns(const QByteArray &what, int rounds, const std::function<void()> &change,
               const std::function<void()> &undo)
{
    std::vector<double> cpu;
    const auto timed = [&] {
        const double start = threadCpuUs();
        change();
        bench::settle();
        cpu.push_back(threadCpuUs() - start);
    };
    bench::measure(what.constData(), rounds, timed, undo, bench::settle);
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-28s median %9.1f us   worst %9.1f us of processor time\n", "", cpu[cpu.size() / 2], cpu.back());
}

// One step of the bar down per change, back to the top between rounds.
void scrollRuns(const QByteArray &what, QScrollBar *bar, int rounds)
{
    const auto down = [bar] { bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep())); };
    const auto back = [bar] {
        if (bar->value() >= bar->maximum())
            bar->setValue(0);
    };
    timedRuns(what, rounds, down, back);
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The look as the program's start applies it, from the program's assets.
    const QString assetsFolder = QStringLiteral(TABLORIX_DATA_DIR "/assets");
    if (!QFileInfo::exists(assetsFolder + QStringLiteral("/fonts"))) {
        std::fprintf(stderr, "no assets with fonts in %s: build the app first (scripts/build app)\n",
                     qPrintable(assetsFolder));
        return 1;
    }
    assets::setRoot(assetsFolder);
    AppStyle::apply(app);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 50;

    QTemporaryDir prefs;
    AppPref::setStoreFile(prefs.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("77")));

    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    orders::registerAdapters(store.adapters());
    store.openBox(QString::fromLatin1(ordering::OrderLocalDataSource::kActiveOrderBox));
    seed(store, count);
    ordering::OrderLocalDataSource local(store);
    ordering::OrderRepository repository(
        nullptr, &local, nullptr,
        store.box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox)));
    testsupport::OrderStoreParts orders(&repository);
    QCoro::waitFor(orders.active.loadAllActiveOrders());

    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray loadAverage = load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("unknown");
    std::printf("active board with %d orders, %d rounds, in the program's look; load %s\n", count, rounds,
                loadAverage.constData());
    // What the store's own re-filtering costs, with no board listening.
    bench::measure(
        "store only, filter change", rounds, [&] { orders.board.setOrderTypeFilter(ordering::OrderType::dineIn); },
        [&] { orders.board.setOrderTypeFilter(ordering::OrderType::all); });
    struct Layout {
        const char *name;
        bool strip;
        bool phone;
        QSize size;
    };
    for (const Layout &layout :
         {Layout{"grid", false, false, {1400, 900}}, Layout{"strip", true, false, {1400, 900}},
          Layout{"grid phone", false, true, {400, 800}}, Layout{"strip phone", true, true, {400, 800}}}) {
        const bool strip = layout.strip;
        const auto named = [&layout](const char *what) { return QByteArray(layout.name) + ' ' + what; };
        QCoro::waitFor(AppPref::setIsVerticalOrderDetails(strip));
        ordering::ActiveOrderScreen board(orders.active, nullptr, {}, layout.phone);
        board.resize(layout.size);
        QElapsedTimer first;
        first.start();
        board.show();
        bench::settle();
        std::printf("%s: first display %.1f ms, %lld cards built\n", layout.name, double(first.nsecsElapsed()) / 1e6,
                    qlonglong(board.cards().size()));
        const auto toDineIn = [&] { orders.board.setOrderTypeFilter(ordering::OrderType::dineIn); };
        const auto toAll = [&] { orders.board.setOrderTypeFilter(ordering::OrderType::all); };
        bench::measure(named("filter to dine in").constData(), rounds, toDineIn, toAll, bench::settle);
        toDineIn();
        bench::settle();
        bench::measure(named("filter back to all").constData(), rounds, toAll, toDineIn, bench::settle);
        toAll();
        bench::settle();
        ordering::KotBoardView *view = board.boardView();
        QScrollBar *bar = strip ? view->horizontalScrollBar() : view->verticalScrollBar();
        // The first way down builds the cards; later ones find them built.
        const int pages = bar->maximum() / std::max(1, bar->pageStep()) + 1;
        scrollRuns(named("page, cards built"), bar, pages);
        bar->setValue(0);
        bench::settle();
        scrollRuns(named("page, cards kept"), bar, rounds);
        std::printf("%s: %lld cards built after scrolling\n", layout.name, qlonglong(board.cards().size()));
        // One order in view sent again by another terminal with its customer
        // changed: the store puts it in place and the board renews its card.
        bar->setValue(0);
        bench::settle();
        orders::ActiveOrderModel changing = orders.active.activeOrders().at(1);
        int sent = 0;
        const auto upsert = [&] {
            changing.customerDetails.userName = QStringLiteral("Guest %1").arg(++sent);
            QCoro::waitFor(
                orders.synced.applyEvent(netsync::PosNetworkEvent::upsert(QStringLiteral("peer-1"), changing.toMap())));
        };
        timedRuns(named("one order synced"), rounds, upsert, [] {});
    }
    return 0;
}
