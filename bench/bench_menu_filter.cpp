// Filtering and searching the ordering menu: a main menu of many items in
// categories of 50 (some with sub-categories), typed into the name and code
// searches one keystroke at a time. A keystroke's cost is applying the
// search text (its debounce set to 0 here) and computing the items shown,
// in the all-items view and in one category, with sorting off and on; each
// keystroke's figure is its median over 9 rounds. Goal: under 5 ms per
// keystroke.
//
//   bench_menu_filter [items, default 2000]

#include "core/prefs/app_pref.h"
#include "ordering_module/menu/controller/menu_provider.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace menu;

namespace {

MenuModel buildMenu(int itemCount)
{
    QList<MenuCategoryModel> categories;
    const int perCategory = 50;
    const QStringList words = {QStringLiteral("Paneer"), QStringLiteral("Chicken"), QStringLiteral("Masala"),
                               QStringLiteral("Garlic"), QStringLiteral("Butter"),  QStringLiteral("Tikka"),
                               QStringLiteral("Naan"),   QStringLiteral("Lassi")};
    for (int c = 0; c * perCategory < itemCount; ++c) {
        MenuCategoryModel category;
        category.categryId = c + 1;
        category.categryName = QStringLiteral("Category %1").arg(c);
        category.categryPosition = c;
        category.categryStatus = 1;
        category.parentId = 0;
        QList<MenuItemModel> items;
        for (int i = c * perCategory; i < std::min(itemCount, (c + 1) * perCategory); ++i) {
            MenuItemModel item;
            item.itemId = i;
            item.itemName =
                QStringLiteral("%1 %2 %3").arg(words[i % words.size()], words[(i / 8) % words.size()]).arg(i);
            item.itemCode = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
            item.price = 9.5;
            item.barcode = QString::number(100000 + i);
            items.append(item);
        }
        // Every fourth category keeps half its items in a sub-category.
        if (c % 4 == 0) {
            MenuCategoryModel sub;
            sub.categryId = 10000 + c;
            sub.categryName = QStringLiteral("Sub %1").arg(c);
            sub.categryStatus = 1;
            sub.parentId = c + 1;
            sub.itemListWidget = items.mid(items.size() / 2);
            items = items.mid(0, items.size() / 2);
            category.subCategory = std::vector<MenuCategoryModel>{sub};
        }
        category.itemListWidget = items;
        categories.append(category);
    }
    MenuModel menu;
    menu.menuId = QStringLiteral("0");
    menu.menuName = QStringLiteral("Main Menu");
    menu.categoryList = categories;
    menu.dealList = QList<MenuDealModel>{};
    return menu;
}

struct Figures {
    double mean = 0;
    double worst = 0;
    qsizetype shown = 0;
};

// Types `text` one character at a time, then deletes it again; each keystroke
// is timed over several rounds and its median kept, so that a busy machine's
// hiccups do not stand for the menu's cost.
Figures typeInto(MenuProvider &menu, bool byCode, const QString &text, int rounds)
{
    QStringList steps;
    for (int n = 1; n <= text.size(); ++n)
        steps << text.left(n);
    for (int n = text.size() - 1; n >= 0; --n)
        steps << text.left(n);
    std::vector<std::vector<double>> perStep(std::size_t(steps.size()));
    qsizetype shown = 0;
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            if (byCode)
                menu.setSearchItemCode(steps.at(i));
            else
                menu.setSearchItemName(steps.at(i));
            QCoreApplication::processEvents();   // the 0 ms debounce applies the text
            shown = menu.getFilteredItems().size();
            perStep[std::size_t(i)].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    Figures figures;
    for (std::vector<double> &times : perStep) {
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        figures.mean += median;
        figures.worst = std::max(figures.worst, median);
    }
    figures.mean /= double(perStep.size());
    figures.shown = shown;
    return figures;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int items = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setIsAllItemsCategory(true));

    MenuProvider menu;
    menu.setSearchDebounceInterval(0);
    QElapsedTimer shownIn;
    shownIn.start();
    menu.showMenu(buildMenu(items));
    const double showMs = double(shownIn.nsecsElapsed()) / 1e6;
    std::printf("menu of %d items shown (flat list, barcode index, categories) in %.2f ms\n", items, showMs);

    struct Case {
        const char *name;
        int categoryId;
        bool sorted;
        bool byCode;
        QString text;
    };
    const Case cases[] = {
        {"all items, name", MenuProvider::kAllItemsCategoryId, false, false, QStringLiteral("paneer tikka 1")},
        {"all items, name, sorted", MenuProvider::kAllItemsCategoryId, true, false, QStringLiteral("paneer tikka 1")},
        {"all items, code", MenuProvider::kAllItemsCategoryId, false, true, QStringLiteral("c01")},
        {"one category, name, sorted", 5, true, false, QStringLiteral("garlic")},
    };
    double worstMean = 0;
    double worst = 0;
    for (const Case &c : cases) {
        QCoro::waitFor(AppPref::setIsItemSortingEnable(c.sorted));
        menu.clearSearch();
        menu.setSelectedCategoryId(c.categoryId);
        const Figures f = typeInto(menu, c.byCode, c.text, 9);
        worstMean = std::max(worstMean, f.mean);
        worst = std::max(worst, f.worst);
        std::printf("%-28s mean %.3f ms, slowest %.3f ms per keystroke (median of 9 rounds)\n", c.name, f.mean,
                    f.worst);
    }
    std::printf("goal: under 5 ms per keystroke; highest mean %.3f ms, slowest keystroke %.3f ms -> %s\n", worstMean,
                worst, worst < 5 ? "met" : "NOT met");
    return 0;
}
