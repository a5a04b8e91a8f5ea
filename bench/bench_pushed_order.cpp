// What a pushed online order costs before it is printed: reading the New list
// that holds it (done on a worker thread) and the size check that refuses it
// (done on the GUI thread, which must keep answering the push channel), for an
// order of 10,000 lines and one with a 100,000-character customer name.
//
//   bench_pushed_order [rounds, default 20]

#include "bench_timing.h"

#include "online_order_module/model/online_order_models.h"
#include "online_order_module/repository/online_order_repository.h"

#include <QCoreApplication>

#include <cstdlib>
#include <string>

using Json = nlohmann::ordered_json;
using onlineorder::OrderDetailsModel;

namespace {

// The New list as the server sends it: its rows as one JSON text.
Json listReply(Json row)
{
    row["orderId"] = "BIG-1";
    row["delivery_method"] = "Take Away";
    return Json{{"success", true}, {"data", Json::array({std::move(row)}).dump()}};
}

void measureOrder(const char *name, const Json &reply, int rounds)
{
    std::optional<QList<OrderDetailsModel>> orders;
    const std::string reading = std::string(name) + ": read (worker)";
    bench::measure(
        reading.c_str(), rounds, [&] { orders = OnlineOrderRepository::parseOrderList(reply); }, [] {});
    if (!orders || orders->isEmpty()) {
        std::printf("%s: the list did not read\n", name);
        return;
    }
    const Json &row = orders->first().source;
    std::optional<QString> over;
    const std::string checking = std::string(name) + ": check (GUI)";
    bench::measure(
        checking.c_str(), rounds, [&] { over = OrderDetailsModel::overBounds(row); }, [] {});
    std::printf("%s: %s\n", name, over ? qPrintable(*over) : "within the bounds");
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    Json lines = Json::array();
    for (int i = 0; i < 10000; ++i)
        lines.push_back({{"itemId", i}, {"itemName", "Tea"}, {"quantity", 1}, {"price", "2.50"}});
    measureOrder("10000 lines", listReply({{"OrderItemList", lines}}), rounds);
    measureOrder("100000-character name", listReply({{"UserName", std::string(100000, 'x')}}), rounds);
    return 0;
}
