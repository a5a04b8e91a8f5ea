// The cart panel holding a cart of many lines: the time from one cart change
// (a quantity step, a line added, a line removed) to the panel having
// followed it, posted layout work and deletions included.
//
// Then an item tap on the menu with the panel repainted: a new line, and a
// second tap of an item already in the cart (its quantity rises).
//
//   bench_cart_panel [lines, default 50] [rounds, default 200]

#include "bench_timing.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/widgets/cart_action_buttons.h"
#include "ordering_module/cart/view/widgets/cart_content.h"
#include "support/order_store_parts.h"
#include "shared/navigation/app_registry.h"

#include "core/prefs/app_pref.h"
#include "localization/asset_loader.h"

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

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    // The panel's pictures, from the program's data folder.
    assets::setRoot(QStringLiteral(TABLORIX_DATA_DIR "/assets"));

    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());

    CartProvider cart;
    testsupport::OrderStoreParts orders(nullptr);
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    nav::registry().provide<nav::Id::CartActionButtons>([&cart, &orders](bool narrow, QWidget *parent) -> QWidget * {
        return new CartActionButtons({cart, orders, nullptr, nullptr, {}}, narrow, parent);
    });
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
    bench::measure("quantity +1", rounds, increment, decrement, bench::settle);
    bench::measure("line added", rounds, addLast, removeLast, bench::settle);
    removeLast();
    bench::settle();
    addLast();
    bench::settle();
    bench::measure("line removed", rounds, removeLast, addLast, bench::settle);
    removeLast();
    bench::settle();

    // From the tap to the panel painted again.
    const auto settleAndPaint = [&] {
        bench::settle();
        panel.repaint();
    };
    const auto tapNew = [&] { cart.addToCart(benchItem(lines + 1)); };
    const auto removeTapped = [&] { cart.decrementItemByIndex(lines); };
    bench::measure("item tap, new line, painted", rounds, tapNew, removeTapped, settleAndPaint);
    const auto tapAgain = [&] { cart.addToCart(benchItem(lines + 1)); };
    tapNew();
    settleAndPaint();
    bench::measure("item tap, same item, painted", rounds, tapAgain, removeTapped, settleAndPaint);
    return 0;
}
