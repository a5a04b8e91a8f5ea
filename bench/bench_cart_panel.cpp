// The cart panel holding a cart of many lines: the time from one cart change
// (a quantity step, a line added, a line removed) to the panel having
// followed it, posted layout work and deletions included.
//
//   bench_cart_panel [lines, default 50] [rounds, default 200]

#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/widgets/cart_content.h"

#include "core/prefs/app_pref.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

menu::MenuItemModel benchItem(int i)
{
    menu::MenuItemModel item;
    item.itemId = i + 1;
    item.itemName = QStringLiteral("Item number %1").arg(i);
    item.price = 4.5;
    return item;
}

void addBenchLine(CartProvider &cart, int i)
{
    cart.addToCartWithCustomization({}, {}, QString(), benchItem(i), QStringLiteral("1"), 4.5, 4.5,
                                    QStringLiteral("Large"), QStringLiteral("Spice:Hot"));
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Median and worst of `rounds` runs of `change`, in microseconds; `undo`
// puts the cart back between runs and is not timed.
void measure(const char *what, int rounds, const std::function<void()> &change, const std::function<void()> &undo)
{
    std::vector<double> times;
    times.reserve(std::size_t(rounds));
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        change();
        settle();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
        undo();
        settle();
    }
    std::sort(times.begin(), times.end());
    std::printf("%-22s median %9.1f us   worst %9.1f us\n", what, times[times.size() / 2], times.back());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 200;

    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());

    CartProvider cart;
    for (int i = 0; i < lines; ++i)
        addBenchLine(cart, i);
    CartContent panel(cart, false, nullptr, {});
    panel.resize(480, 900);
    panel.show();
    QCoreApplication::processEvents();

    std::printf("cart panel with %d lines, %d rounds\n", lines, rounds);
    const int middle = lines / 2;
    const auto increment = [&] { cart.incrementItemByIndex(middle); };
    const auto decrement = [&] { cart.decrementItemByIndex(middle); };
    const auto addLast = [&] { addBenchLine(cart, lines); };
    const auto removeLast = [&] { cart.decrementItemByIndex(lines); };
    measure("quantity +1", rounds, increment, decrement);
    measure("line added", rounds, addLast, removeLast);
    removeLast();
    settle();
    addLast();
    settle();
    measure("line removed", rounds, removeLast, addLast);
    return 0;
}
