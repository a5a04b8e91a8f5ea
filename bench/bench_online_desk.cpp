// A desk showing 500 New online orders when a push arrives: the New tab
// re-merged in place (the server's list of 501 with the pushed order on top,
// the oldest gone), the counts and the countdowns re-armed. Once with the
// list handed over at once (the GUI thread's share), once through HTTP from
// the back end's stand-in holding the same 500 (reply, reading on a worker,
// merge, the count request).
//
//   bench_online_desk [rounds, default 40]

#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/repository/online_order_repository.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <vector>

using Json = nlohmann::ordered_json;
using onlineorder::OnlineOrderTab;
using onlineorder::OrderDetailsModel;

namespace {

constexpr int kShown = 500;

double processMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A web-store order of a few lines, placed a minute ago on the machine's clock.
Json orderRow(int n)
{
    static const QString placed =
        QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(QDateTime::currentDateTime().addSecs(-60), QStringLiteral("dd-MM-yyyy hh.mm.ss AP"));
    Json items = Json::array();
    for (int line = 0; line < 3; ++line)
        items.push_back(
            {{"transId", n * 10 + line},
             {"itemId", 200 + line},
             {"itemName", line == 0   ? "Margherita Pizza"
                          : line == 1 ? "Garlic Bread"
                                      : "Fresh Lemonade"},
             {"quantity", 1 + line % 2},
             {"price", 4.5 + line},
             {"amount", 4.5 + line},
             {"item_tax", Json::array({{{"tax_name", "Sales Tax"}, {"tax_amount", 0.4}, {"taxpercentage", 8}}})},
             {"combineList", "[{\"item_cust_category\":\"Dips\",\"item_cust_values\":\"Garlic Mayo\"}]"}});
    return {{"id", n},
            {"orderId", "WEB-" + std::to_string(n)},
            {"shopId", 1001},
            {"userName", "Guest " + std::to_string(n)},
            {"mobileNo", "5550" + std::to_string(100 + n % 900)},
            {"address", "12 Harbour Road, Springfield"},
            {"payment_method", n % 2 ? "Online" : "Cash"},
            {"delivery_method", n % 3 == 0   ? "Home Delivery"
                                : n % 3 == 1 ? "Take Away"
                                             : "Dine In"},
            {"totalAmount", 18.5},
            {"orderstatus", 0},
            {"order_paid_status", n % 2},
            {"placed_order_time", placed.toStdString()},
            {"orderItemList", items},
            {"foodTaxList", Json::array({{{"id", 1}, {"taxName", "Sales Tax"}, {"taxAmount", 1.2}, {"taxType", 0}}})}};
}

// The server's New list after `round` pushes: newest first, 501 orders.
Json serverList(int round)
{
    Json rows = Json::array();
    for (int n = kShown + round; n >= round; --n)
        rows.push_back(orderRow(n));
    return rows;
}

// Hands over lists read beforehand, so that only the desk's work is timed.
class ReadyRepository final : public OnlineOrderRepository {
public:
    ReadyRepository() : OnlineOrderRepository(nullptr) {}
    std::deque<QList<OrderDetailsModel>> lists;

    QCoro::Task<OnlineResult<onlineorder::OrderCountModel>> fetchOrderCount() override
    {
        co_return OnlineResult<onlineorder::OrderCountModel>{std::nullopt, {0, kShown, 0, 0, 0}};
    }
    QCoro::Task<OnlineResult<QList<OrderDetailsModel>>> fetchOrders(int, int, OnlineOrderTab) override
    {
        OnlineResult<QList<OrderDetailsModel>> result;
        result.value = std::move(lists.front());
        lists.pop_front();
        co_return result;
    }
};

void report(const char *what, std::vector<double> wall, std::vector<double> cpu)
{
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-34s wall median %7.2f ms  worst %7.2f ms   processor median %7.2f ms  worst %7.2f ms\n", what,
                wall[wall.size() / 2], wall.back(), cpu[cpu.size() / 2], cpu.back());
}

template<typename Run>
void measure(const char *what, int rounds, Run run)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int round = 1; round <= rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const double before = processMs();
        run(round);
        cpu.push_back(processMs() - before);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(what, wall, cpu);
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("1")));
    QCoro::waitFor(AppPref::setMissedOrderTime(30));

    {
        ReadyRepository repository;
        // The first list is the shown desk: 500 orders.
        Json shown = serverList(0);
        shown.erase(shown.begin());
        repository.lists.push_back(OrderDetailsModel::fromJsonList(shown));
        for (int round = 1; round <= rounds; ++round)
            repository.lists.push_back(OrderDetailsModel::fromJsonList(serverList(round)));
        OnlineOrderProvider desk(&repository);
        QCoro::waitFor(desk.getNewOrderData(OnlineOrderTab::newOrders, false, true));
        measure("re-merge of 500 (GUI thread)", rounds, [&](int) { QCoro::waitFor(desk.refreshNewOrdersInPlace()); });
        std::printf("shown after the pushes: %lld orders\n", qlonglong(desk.newOrders().size()));
    }

    {
        Json seed;
        QString error;
        if (!BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error)) {
            std::printf("%s\n", qPrintable(error));
            return 1;
        }
        Json shown = serverList(0);
        shown.erase(shown.begin());
        seed["online_orders"] = Json::array();
        seed["online_order_desk"]["new"] = shown;
        BackendStub stub(seed);
        const quint16 port = stub.listen(0);
        ApiSettings settings;
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        OnlineOrderApiClient client(std::make_unique<ApiClient>(settings));
        OnlineOrderRepository repository(&client);
        OnlineOrderProvider desk(&repository);
        QCoro::waitFor(desk.getNewOrderData(OnlineOrderTab::newOrders, false, true));
        // Each merge asks for ten more than it shows: grow the desk to all 500 first.
        while (desk.newOrders().size() < kShown)
            QCoro::waitFor(desk.refreshNewOrdersInPlace());
        measure("re-merge of 500 through the stub", rounds,
                [&](int) { QCoro::waitFor(desk.refreshNewOrdersInPlace()); });
        std::printf("shown: %lld orders\n", qlonglong(desk.newOrders().size()));
    }
    return 0;
}
