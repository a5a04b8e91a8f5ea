// A main menu of many items, each with sizes and a group of extras priced per
// size: the time to read it from its box (open and decode) and to parse the
// same menu from the text of its JSON reply.
//
//   bench_menu_store [items, default 2000]

#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace menu;

namespace {

// Builds one large menu in memory, then times two ways of getting an equal menu back. main stores
// it in a box once, reopens that box in a fresh store for each run, and afterwards parses the
// menu's JSON text the same number of times. Every result is compared with the built menu, so a
// fast but wrong read cannot pass. median reduces each series of times to the printed figure.
MenuModel buildMenu(int itemCount)
{
    MenuItemTaxModel tax;
    tax.taxname = QStringLiteral("VAT");
    tax.taxpercentage = 5.0;
    tax.taxType = QStringLiteral("1");
    QList<MenuCategoryModel> categories;
    const int perCategory = 50;
    // Runs until the items are used up, and the inner loop's min cuts the last category short: 120
    // items give categories of 50, 50 and 20.
    for (int c = 0; c * perCategory < itemCount; ++c) {
        MenuCategoryModel category;
        category.categryId = c;
        category.categryName = QStringLiteral("Category %1").arg(c);
        category.categryPosition = c;
        category.categryStatus = 1;
        QList<MenuItemModel> items;
        for (int i = c * perCategory; i < std::min(itemCount, (c + 1) * perCategory); ++i) {
            MenuItemModel item;
            item.itemId = i;
            item.itemName = QStringLiteral("Item number %1").arg(i);
            item.description = QStringLiteral("A description of the item of moderate length");
            item.itemImage = QStringLiteral("https://images.example/items/%1.png").arg(i);
            item.price = 9.5;
            item.isSizeAvailable = 1;
            item.isCustom = 1;
            item.isVeg = i % 2;
            item.status = 1;
            item.barcode = QString::number(100000 + i);
            item.itemTaxList = QList<MenuItemTaxModel>{tax};
            QList<MenuItemSizeModel> sizes;
            for (const char *name : {"Small", "Medium", "Large"}) {
                MenuItemSizeModel size;
                // The item number is part of the id, so sizes of different items do not share one:
                // item 7 has 7-Small, 7-Medium and 7-Large.
                size.sizeId = QStringLiteral("%1-%2").arg(i).arg(QLatin1String(name));
                size.sizeName = QString::fromLatin1(name);
                // The list's length before the append sets the price, giving 8, 9 and 10 for the
                // three sizes.
                size.price = 8.0 + sizes.size();
                size.soldOutFlag = 0;
                size.itemTaxList = QList<MenuItemTaxModel>{tax};
                sizes.append(size);
            }
            item.sizeListWidget = sizes;
            MenuCustomizationModel group;
            group.customCatId = 1;
            group.customCatName = QStringLiteral("Toppings");
            group.selectionType = 1;
            group.maxVal = 3;
            QList<MenuIngredientModel> extras;
            for (int e = 0; e < 4; ++e) {
                MenuIngredientModel extra;
                extra.ingredientId = e;
                extra.ingredientName = QStringLiteral("Extra %1").arg(e);
                extra.price = 0.5;
                extra.isSizeAvalilable = 1;
                QList<MenuIngredientSubTypeModel> prices;
                // Extras carry prices for two of the three sizes; Medium has no entry of its own.
                for (const char *name : {"Small", "Large"}) {
                    MenuIngredientSubTypeModel price;
                    price.sizeName = QString::fromLatin1(name);
                    price.price = 0.75;
                    prices.append(price);
                }
                extra.foodSubTypeList = prices;
                extras.append(extra);
            }
            group.ingredientwidgetList = extras;
            item.foodItemCustomizationwidgetList = QList<MenuCustomizationModel>{group};
            items.append(item);
        }
        category.itemListWidget = items;
        categories.append(category);
    }
    MenuModel menu;
    // The name set below is the one main later passes to storedMenu, so the two must stay the
    // same.
    menu.menuId = QString::fromLatin1(kMainMenuId);
    menu.menuName = QString::fromLatin1(kMainMenuName);
    menu.categoryList = categories;
    menu.dealList = QList<MenuDealModel>{};
    return menu;
}

// Takes the vector by value, so sorting leaves the caller's order alone. It must not be empty.
// Nine values give index 4; an even number gives the upper of the middle two.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}   // namespace

// The exit code tells what went wrong: 1 when a box could not be opened or written, 2 when the
// menu read from the box is absent or differs, 3 when the parsed one differs.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int items = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int runs = 9;
    const QString shop = QStringLiteral("42");

    QTemporaryDir dir;
    const MenuModel menu = buildMenu(items);
    {
        // The inner block ends this store's life before the file is measured and the timed runs
        // open the box again.
        localdb::LocalStore store;
        store.init(dir.path());
        // Adapters are registered before the box is opened, here and in each timed run.
        registerMenuAdapters(store.adapters());
        if (!store.openBox(QString::fromLatin1(kMenuBox)).ok())
            return 1;
        if (!replaceStoredMenus(store.box<MenuModel>(QString::fromLatin1(kMenuBox)), {menu}, shop).ok())
            return 1;
    }
    // The file name is written out here, apart from kMenuBox. QFileInfo gives size 0 for a file
    // that does not exist, so a wrong name would show up as 0 bytes.
    const qint64 boxBytes = QFileInfo(dir.filePath(QStringLiteral("menu_database.hive"))).size();

    std::vector<double> readMs;
    for (int run = 0; run < runs; ++run) {
        // The clock starts before the store is constructed, so init and adapter registration count
        // along with opening and decoding.
        QElapsedTimer timer;
        timer.start();
        localdb::LocalStore store;
        store.init(dir.path());
        registerMenuAdapters(store.adapters());
        if (!store.openBox(QString::fromLatin1(kMenuBox)).ok())
            return 1;
        const std::optional<MenuModel> read =
            storedMenu(store.box<MenuModel>(QString::fromLatin1(kMenuBox)), QString::fromLatin1(kMainMenuName), shop);
        // The time is taken before the comparison below, which walks the whole menu and would
        // otherwise be counted.
        readMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!read || !(*read == menu))
            return 2;
    }

    // The text is produced once, outside the loop, so serialising is not part of the parse time.
    const std::string reply = menu.toJson().dump();
    std::vector<double> parseMs;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Covers both steps, from text to a JSON tree and from the tree to the model, to match the
        // box read, which also ends in a MenuModel.
        const MenuModel parsed = mainMenuFromReply(Json::parse(reply));
        parseMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!(parsed == menu))
            return 3;
    }

    std::printf("menu of %d items (3 sizes, 4 extras with 2 per-size prices each)\n", items);
    std::printf("  box file %lld bytes, JSON reply %zu bytes\n", qlonglong(boxBytes), reply.size());
    std::printf("  read from its box (open + decode), median of %d: %.2f ms\n", runs, median(readMs));
    std::printf("  parsed from its JSON reply, median of %d:       %.2f ms\n", runs, median(parseMs));
    return 0;
}
