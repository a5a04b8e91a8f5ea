// Adding one line to a cart of many taxed lines on a seat of an open table,
// with the totals recomputed: the work of one tap on a menu item, without
// the panel. Goal: under 1 ms for 200 lines.
//
//   bench_cart_totals [lines] [rounds]

#include "core/prefs/app_pref.h"
#include "bench_timing.h"
#include "ordering_module/cart/cart_provider.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

menu::MenuItemTaxModel tax(const char *name, double rate, const char *type)
{
    menu::MenuItemTaxModel t;
    t.taxname = QString::fromLatin1(name);
    t.taxpercentage = rate;
    t.taxType = QString::fromLatin1(type);
    return t;
}

menu::MenuItemModel benchItem(int i)
{
    menu::MenuItemModel item;
    item.itemId = i + 1;
    item.itemName = QStringLiteral("Item number %1").arg(i);
    item.price = 4.5 + i % 7;
    item.itemCategoryId = i % 12;
    // Three tax rates over the lines, one of them included in the price.
    item.itemTaxList = QList<menu::MenuItemTaxModel>{tax("VAT", 5 + i % 3 * 5, "0"), tax("Service tax", 12, "1")};
    return item;
}

CartDealModel benchDeal(int i)
{
    CartDealModel deal;
    deal.dealId = i;
    deal.dealName = QStringLiteral("Combo %1").arg(i);
    deal.dealPrice = 20;
    CartDealItemModel chosen;
    chosen.extraPrice = 2;
    deal.items = {chosen, chosen};
    menu::MenuDealTaxModel added;
    added.taxName = QStringLiteral("VAT");
    added.taxpercentage = 5;
    added.taxType = 0;
    menu::MenuDealTaxModel included = added;
    included.taxpercentage = 12;
    included.taxType = 1;
    deal.taxList = {added, included};
    return deal;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 2000;

    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());

    CartProvider cart;
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::DineIn));
    cart.restoreSeatSession(4, QStringLiteral("12"), {});
    // Other seats hold lines too; only the active seat is totalled.
    for (int seat : {1, 3}) {
        cart.selectSeat(seat);
        for (int i = 0; i < 20; ++i)
            cart.addToCart(benchItem(1000 + i));
    }
    cart.selectSeat(2);
    for (int i = 0; i < lines; ++i)
        cart.addToCart(benchItem(i));
    for (int i = 0; i < 5; ++i)
        cart.addDealToCart(benchDeal(i));

    std::printf("cart of %d taxed lines and 5 taxed deals on seat 2 of 4, %d rounds\n", lines, rounds);
    const auto addNew = [&] { cart.addToCart(benchItem(lines)); };
    const auto removeLast = [&] { cart.decrementItemByIndex(lines); };
    const auto addSame = [&] { cart.addToCart(benchItem(lines / 2)); };
    const auto takeOneBack = [&] { cart.decrementItemByIndex(lines / 2); };
    const auto toSeat3 = [&] { cart.selectSeat(3); };
    const auto toSeat2 = [&] { cart.selectSeat(2); };
    bench::measure("new line added", rounds, addNew, removeLast);
    bench::measure("same item merged (+1)", rounds, addSame, takeOneBack);
    bench::measure("seat switched", rounds, toSeat3, toSeat2);
    std::printf("totals: subtotal %.2f, tax %.2f, deal tax %.2f, service charge %.2f, total %.2f\n", cart.subTotal(),
                cart.taxAmount(), cart.dealTaxAmount(), cart.serviceCharge(), cart.total());
    return 0;
}
