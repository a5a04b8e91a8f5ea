// The customer display following the counter's cart: a cart message of many
// lines arriving on the channel (as the host hands it over, a QVariantMap),
// applied to the display state, and the window at 1280 x 800 painted again.
// Timed from the message to the changed frame painted:
// - start-up: the window built and its welcome screen's first frame, then,
//   the welcome screen having stood for a moment, the first cart;
// - the cart already showing (the usual case, updated in place);
// - the welcome screen showing (after a finished order: a new screen and the
//   start of its cross-fade).
// Fonts and texts as the display process loads them.
//
//   bench_customer_display [lines, default 50] [rounds, default 500]

#include "bench_timing.h"
#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/screens/customer_display_app.h"
#include "cfd/views/screens/customer_display_screen.h"
#include "core/plugins/plugin_loader.h"
#include "core/utils/json_variant.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/theme/app_text_styles.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using jsonutil::Json;

// The goal for a cart message from either screen, at the 99th percentile.
constexpr double kGoalMs = 16.0;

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

struct Figures {
    double median;
    double p99;
    double worst;
};

Figures report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) { return times[std::min(times.size() - 1, std::size_t(share * times.size()))]; };
    const Figures figures{at(0.5) / 1000, at(0.99) / 1000, times.back() / 1000};
    std::printf("%-36s median %8.2f ms   p99 %8.2f ms   worst %8.2f ms   (%zu runs)\n", what, figures.median,
                figures.p99, figures.worst, times.size());
    return figures;
}

double elapsedUs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1000.0;
}

// The event loop run for `ms`, as while a screen stands.
void stand(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The display window as the display process holds it: its state and its
// window, shown at the size of a customer screen.
struct ShownDisplay {
    ShownDisplay() : window(state, {QStringLiteral("https://order.example"), QStringLiteral("https://review.example")})
    {
        window.resize(1280, 800);
    }
    // The message handed over as the host does, and the changed frame.
    void deliver(const QVariant &message)
    {
        state.handleCall(QStringLiteral("updateCart"), jsonutil::fromVariant(message));
        bench::settle();
        window.repaint();
    }

    cfd::CustomerDisplayProvider state;
    cfd::CustomerDisplayApp window;
};

// The event loop run until the cross-fade to the new screen has ended.
void standUntilFaded(const ShownDisplay &display)
{
    do
        stand(20);
    while (display.window.shell().isFading());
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
    // The program's assets: the bundled fonts and the English texts.
    assets::setRoot(QStringLiteral(TABLORIX_DATA_DIR "/assets"));
    const int fonts = AppTextStyles::loadBundledFonts();
    const bool texts =
        bool(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), {}})));

    const QVariant carts[2] = {cartMessage(lines, 0), cartMessage(lines, 1)};
    const QVariant idle = jsonutil::toVariant(Json{{"screen", "idle"}});
    std::printf("customer display, cart of %d lines, %d rounds, %d bundled fonts%s\n", lines, rounds, fonts,
                texts ? "" : ", no texts (build tablorix_pos for the assets)");

    // Start-up: a new window each round; the first round is the process's own.
    const int starts = std::max(1, rounds / 25);
    std::vector<double> firstFrame, firstCart;
    for (int r = 0; r < starts; ++r) {
        QElapsedTimer timer;
        timer.start();
        auto display = std::make_unique<ShownDisplay>();
        display->window.show();
        display->window.repaint();
        firstFrame.push_back(elapsedUs(timer));
        stand(500);
        timer.start();
        display->deliver(carts[r % 2]);
        firstCart.push_back(elapsedUs(timer));
        display.reset();
        bench::settle();
    }
    report("welcome screen, first frame", firstFrame);
    const Figures first = report("first cart after start", firstCart);

    ShownDisplay display;
    display.window.show();
    stand(500);
    display.deliver(carts[0]);
    standUntilFaded(display);
    std::vector<double> inPlace;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        display.deliver(carts[(r + 1) % 2]);
        inPlace.push_back(elapsedUs(timer));
    }
    const Figures cart = report("cart message, cart showing", inPlace);

    std::vector<double> fromIdle;
    for (int r = 0; r < rounds / 5; ++r) {
        display.deliver(idle);
        // The welcome screen faded in and standing, as between two orders.
        standUntilFaded(display);
        QElapsedTimer timer;
        timer.start();
        display.deliver(carts[r % 2]);
        fromIdle.push_back(elapsedUs(timer));
    }
    const Figures welcome = report("cart message, welcome showing", fromIdle);

    const double worst = std::max({first.p99, cart.p99, welcome.p99});
    std::printf("goal: p99 under %.0f ms from either screen: %s (worst p99 %.2f ms)\n", kGoalMs,
                worst < kGoalMs ? "met" : "not met", worst);
    return 0;
}
