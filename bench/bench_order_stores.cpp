// Opening the order boxes of a busy terminal and computing the day's totals:
// 10,000 stored past orders (200 of them today) and 200 active orders with
// three tickets each. Timed from opening the store to the totals, held
// orders included.
//
//   bench_order_stores [rounds, default 20]

#include "bench_timing.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/order_adapters.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "support/order_store_parts.h"
#include "ordering_module/ordering/data_source/hold_order_local_data_source.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_repository.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The short round keeps a tenth of the past orders.
const int kPastOrders = bench::sized(10000, 1000);
// Seeding stamps the first 200 past orders 0 to 199 seconds back and the others at least one day
// back: i = 200 gives one day, i = 224 gives 25. The day's load therefore finds exactly 200 of
// them once the clock is more than 199 seconds past midnight. The number has to stay below the
// 1000 past orders of the short round.
constexpr int kPastToday = 200;
constexpr int kActiveOrders = 200;

const char *const kBoxes[] = {
    ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox,
    ordering::HoldOrderLocalDataSource::kHoldOrderBox, shop::kServiceBox, shop::kPaymentMethodBox};

// Shared by seeding and by each timed round, so both see the same adapters and boxes. The adapters
// go in before the first box is opened, and since the rounds call this under the timer,
// registration and opening count towards the result.
void prepare(localdb::LocalStore &store, const QString &folder)
{
    store.init(folder);
    orders::registerAdapters(store.adapters());
    shop::registerTableAdapters(store.adapters());
    shop::registerReferenceAdapters(store.adapters());
    shop::registerPeopleAdapters(store.adapters());
    for (const char *name : kBoxes)
        store.openBox(QString::fromLatin1(name));
}

// The quantity is fixed at 2 and both subtotals are set to match: line(3, 7.5) carries 15. The 5
// percent tax is attached as a record only and is not added to the subtotals.
orders::OrderItemModel line(int id, double price)
{
    orders::OrderItemModel item;
    item.orderItemId = id;
    item.orderItemName = QStringLiteral("Dish %1").arg(id);
    item.orderItemPrice = price;
    item.orderItemQty = item.quantity = 2;
    item.subTotal = item.itemCartSubTotal = 2 * price;
    orders::OrderItemTaxModel tax;
    tax.taxName = QStringLiteral("VAT");
    tax.taxPercentage = 5;
    tax.taxType = QStringLiteral("0");
    item.itemTax = {tax};
    return item;
}

// Fills the past and active boxes and leaves the held one empty, so loading held orders in a round
// covers an empty box.
void seed(localdb::LocalStore &store)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<std::pair<localdb::BoxKey, orders::PastOrderModel>> past;
    for (int i = 0; i < kPastOrders; ++i) {
        orders::PastOrderModel order;
        // Padded to five digits, B1-00001 to B1-10000. The id is also the box key, so it must
        // differ for each order or a later one would replace an earlier one.
        order.posOrderId = order.orderId = QStringLiteral("B1-%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // Orders 0, 3, 6 and so on stay unsynced, about a third of the box.
        order.isSync = i % 3 != 0;
        // The newest 200 today, the rest a day apart in blocks back to 25 days.
        order.transDate = i < kPastToday ? now.addSecs(-i) : now.addDays(-1 - (i % 25));
        orders::PastOrderObjectModel &object = order.orderObject;
        object.orderId = object.posOrderId = order.posOrderId;
        object.shopId = QStringLiteral("77");
        object.deliveryMethod = QStringLiteral("Dine In");
        object.deliveryMethodId = 2;
        for (int n = 1; n <= 6; ++n)
            object.items.append(line(n, 2.5 * n));
        // Summed from the lines so that it follows any change to them: 5 + 10 + 15 + 20 + 25 + 30
        // = 105 for the six dishes.
        object.subtotalAmount = 0;
        for (const orders::OrderItemModel &item : object.items)
            object.subtotalAmount += item.itemCartSubTotal;
        object.serviceCharge = 3;
        past.append({order.posOrderId, order});
    }
    store.box<orders::PastOrderModel>(QString::fromLatin1(ordering::OrderLocalDataSource::kPastOrderBox)).putAll(past);

    QList<std::pair<localdb::BoxKey, orders::ActiveOrderModel>> active;
    for (int i = 0; i < kActiveOrders; ++i) {
        orders::ActiveOrderModel order;
        order.orderId = QStringLiteral("B1-A%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        order.shopId = QStringLiteral("77");
        order.orderDetails.deliveryMethod = QStringLiteral("Dine In");
        order.orderDetails.deliveryMethodId = 2;
        order.orderDetails.tableNo = QString::number(i + 1);
        for (int k = 1; k <= 3; ++k) {
            orders::OrderKotModel kot;
            // Runs on across orders: the first has C1-1 to C1-3, the second C1-4 to C1-6, so no
            // two tickets share an id.
            kot.kotId = QStringLiteral("C1-%1").arg(i * 3 + k);
            kot.kotStatus = QStringLiteral("Cooking");
            kot.kotDateTime = QStringLiteral("20 May 2026 12:00 PM");
            for (int n = 1; n <= 4; ++n)
                kot.itemList.append(line(n, 4.0 * n));
            order.kotList.append(kot);
        }
        // Written out by hand, so it must be changed together with the loops above: a ticket's
        // four lines come to 8 + 16 + 24 + 32 = 80, and three tickets to 240.
        order.orderDetails.totalAmount = order.orderTotalAmount = 3 * 4 * 20.0;
        active.append({order.orderId, order});
    }
    store.box<orders::ActiveOrderModel>(QString::fromLatin1(ordering::OrderLocalDataSource::kActiveOrderBox))
        .putAll(active);
    // Closed here so that the timed rounds have to open the boxes again from the folder.
    store.closeAll();
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // At least one round runs even for 0 or text that is not a number, so the median and worst
    // figures below have an entry to read.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir prefs;
    AppPref::setStoreFile(prefs.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("77")));

    QTemporaryDir dir;
    {
        // The inner scope ends the seeding store before a round opens another one on the same
        // folder.
        localdb::LocalStore store;
        prepare(store, dir.path());
        seed(store);
    }

    std::vector<double> times;
    double dayTotal = 0, activeTotal = 0;
    qsizetype dayCount = 0, activeCount = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        // Built anew in each round, after the timer starts, and declared before the sources and
        // repository that use it, so it is destroyed after them.
        localdb::LocalStore store;
        prepare(store, dir.path());
        ordering::OrderLocalDataSource local(store);
        ordering::HoldOrderLocalDataSource held(store);
        // No API client and no customer source are passed, since the rounds only load stored
        // orders.
        ordering::OrderRepository repository(
            nullptr, &local, nullptr,
            store.box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox)), &held);
        testsupport::OrderStoreParts orders(&repository);
        QCoro::waitFor(orders.active.loadAllActiveOrders());
        orders.held.loadHoldOrders();
        orders.past.loadPastOrdersByDate(QDateTime::currentDateTime());
        // Reset in each round, so the printed sums are those of the last round alone. With all 200
        // active orders loaded, the active total is 200 x 240 = 48000.00, a quick check on the
        // seeding.
        dayTotal = 0;
        for (const orders::PastOrderModel &order : orders.past.pastOrders())
            dayTotal += order.orderObject.getTotalAmount();
        activeTotal = 0;
        for (const orders::ActiveOrderModel &order : orders.active.activeOrders())
            activeTotal += order.orderTotalAmount;
        dayCount = orders.past.pastOrders().size();
        activeCount = orders.active.activeOrders().size();
        // Read before the round's objects are destroyed, so closing the store is not part of the
        // time.
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("day: %lld past orders, total %.2f; %lld active orders, total %.2f\n", qlonglong(dayCount), dayTotal,
                qlonglong(activeCount), activeTotal);
    std::printf("%-34s median %7.2f ms   worst %7.2f ms   (goal 300 ms)\n", "open stores and day totals",
                times[times.size() / 2], times.back());
    return 0;
}
