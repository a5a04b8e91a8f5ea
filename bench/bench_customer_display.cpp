// The customer display following the counter's cart: a cart message of many
// lines arriving on the channel (as the host hands it over, a QVariantMap),
// applied to the display state, and the window at 1280 x 800 painted again.
// In place (the cart already showing, the usual case) and from the welcome
// screen (a new screen and the start of its cross-fade).
//
//   bench_customer_display [lines, default 50] [rounds, default 500]

#include "bench_timing.h"
#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/screens/customer_display_app.h"
#include "core/plugins/plugin_loader.h"
#include "core/utils/json_variant.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using jsonutil::Json;

QVariant cartMessage(int lines, double extra)
{
    Json items = Json::array();
    for (int i = 0; i < lines; ++i) {
        Json line{{"order_itemname", "Item number " + std::to_string(i)},
                  {"quantity", 1 + i % 3},
                  {"subTotal", 4.5 * (1 + i % 3) + extra},
                  {"weight", i % 5 == 0 ? "1.250" : "0"},
                  {"unit", "kg"},
                  {"preference_names", i % 2 ? "Spice: Hot, No onion" : ""}};
        if (i % 4 == 0)
            line["custom_desc"] =
                Json::array({Json{{"item_cust_category", "Add"}, {"item_cust_values", "Cheese (₹ 20)"}}});
        items.push_back(line);
    }
    const Json message{{"screen", "cart"},
                       {"restaurantName", "Rosa Bistro"},
                       {"orderNo", "A1-001"},
                       {"orderType", "Dine In"},
                       {"tableNo", "5"},
                       {"items", items},
                       {"subtotal", 420.0 + extra},
                       {"discount", 10.0},
                       {"taxes", Json::array({Json{{"displayName", "VAT 5%"}, {"amount", 21.0}}})},
                       {"charges", Json::array({Json{{"displayName", "Service Charge"}, {"amount", 12.0}}})},
                       {"total", 443.0 + extra},
                       {"paymentStatus", "idle"},
                       {"languageCode", "en"}};
    return jsonutil::toVariant(message);
}

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) { return times[std::min(times.size() - 1, std::size_t(share * times.size()))]; };
    std::printf("%-34s median %8.2f ms   p99 %8.2f ms   worst %8.2f ms\n", what, at(0.5) / 1000, at(0.99) / 1000,
                times.back() / 1000);
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 500;
    // The QR codes of the welcome and payment screens come from the print plug-in.
    plugins::setFolder(QStringLiteral(TABLORIX_DATA_DIR));

    cfd::CustomerDisplayProvider display;
    cfd::CustomerDisplayApp window(display,
                                   {QStringLiteral("https://order.example"), QStringLiteral("https://review.example")});
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();

    const QVariant carts[2] = {cartMessage(lines, 0), cartMessage(lines, 1)};
    const QVariant idle = jsonutil::toVariant(Json{{"screen", "idle"}});
    const auto deliver = [&](const QVariant &message) {
        display.handleCall(QStringLiteral("updateCart"), jsonutil::fromVariant(message));
        bench::settle();
        window.repaint();
    };

    std::printf("customer display, cart of %d lines, %d rounds\n", lines, rounds);
    deliver(carts[0]);
    std::vector<double> inPlace;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        deliver(carts[(r + 1) % 2]);
        inPlace.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    report("cart message, cart showing", inPlace);

    std::vector<double> fromIdle;
    for (int r = 0; r < rounds / 5; ++r) {
        deliver(idle);
        QElapsedTimer timer;
        timer.start();
        deliver(carts[r % 2]);
        fromIdle.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    report("cart message, welcome showing", fromIdle);
    return 0;
}
