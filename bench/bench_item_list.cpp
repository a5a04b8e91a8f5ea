// The menu administration's items tab searched one key at a time, as the user
// sees it: the real items screen (search box, state holder, table model and
// view) of a shop of many items, in the program's look under the offscreen
// platform. A key's time runs from the key pressed in the search box until the
// frame that follows is painted: events are processed until the rows changed,
// the view laid out and painted and nothing more is painted. Two dish names
// are typed letter by letter; at each position the next letter, a backspace
// and a letter no item has are timed. The kinds: a key that narrows the list,
// a backspace that widens it, a key that matches nothing (the list gives way
// to the no-match text), and a key that leaves the rows as they are (a name
// already settled). Each kind gives its median and worst over its positions
// and rounds, in elapsed and in processor time (a loaded machine inflates the
// first). Goal: under 16 ms a keystroke.
//
//   bench_item_list [items, default 2000] [rounds per position, default 3]

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "admin_module/manage_menu/items/view/manage_item_screen.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "bench_timing.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/theme/app_style.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace manageitem;

namespace {

class SeededItems final : public ManageItemRepository {
public:
    SeededItems(ApiClient &client, int count) : ManageItemRepository(client)
    {
        const QStringList words = {QStringLiteral("Paneer"),  QStringLiteral("Chicken"),  QStringLiteral("Masala"),
                                   QStringLiteral("Garlic"),  QStringLiteral("Butter"),   QStringLiteral("Tikka"),
                                   QStringLiteral("Naan"),    QStringLiteral("Lassi"),    QStringLiteral("Mutton"),
                                   QStringLiteral("Prawn"),   QStringLiteral("Dal"),      QStringLiteral("Makhani"),
                                   QStringLiteral("Biryani"), QStringLiteral("Kebab"),    QStringLiteral("Tandoori"),
                                   QStringLiteral("Korma"),   QStringLiteral("Vindaloo"), QStringLiteral("Samosa"),
                                   QStringLiteral("Pakora"),  QStringLiteral("Raita"),    QStringLiteral("Kulfi"),
                                   QStringLiteral("Jeera"),   QStringLiteral("Aloo"),     QStringLiteral("Gobi"),
                                   QStringLiteral("Palak"),   QStringLiteral("Chana"),    QStringLiteral("Bhaji"),
                                   QStringLiteral("Dosa"),    QStringLiteral("Idli"),     QStringLiteral("Vada"),
                                   QStringLiteral("Kofta"),   QStringLiteral("Roti")};
        const QStringList categories = {
            QStringLiteral("Starters"), QStringLiteral("Mains"),  QStringLiteral("Breads"), QStringLiteral("Rice"),
            QStringLiteral("Desserts"), QStringLiteral("Drinks"), QStringLiteral("Soups"),  QStringLiteral("Salads")};
        for (int i = 0; i < count; ++i) {
            ManageItemModel item;
            // The server sends them in no useful order.
            item.itemId = (i * 7919) % (count * 3) + 1;
            item.itemName = QStringLiteral("%1 %2 %3")
                                .arg(words[i % words.size()], words[(i / words.size()) % words.size()])
                                .arg(i);
            item.categoryId = i / 50;
            item.categoryName = QStringLiteral("%1 %2").arg(categories[(i / 50) % categories.size()]).arg(i / 50);
            item.price = 9.5;
            item.itemImage = QStringLiteral("item1_%1.jpg").arg(i);
            for (int v = 0; v < (i % 5 == 0 ? 3 : 0); ++v) {
                AssignedVariantModel variant;
                variant.sizeId = v + 1;
                variant.sizeName = QStringLiteral("Size %1").arg(v);
                variant.price = QString::number(8.0 + v);
                item.variants.append(variant);
            }
            m_items.append(item);
        }
    }
    // A copy: GCC 12 moves a member named in co_return.
    QCoro::Task<QList<ManageItemModel>> getItems(QString) override
    {
        QList<ManageItemModel> items = m_items;
        co_return items;
    }

private:
    QList<ManageItemModel> m_items;
};

class NoNotice final : public menusync::MenuSyncRepository {
public:
    using MenuSyncRepository::MenuSyncRepository;
    QCoro::Task<QString> socketAPIUpdateMenu() override { co_return QString(); }
};

// Counts the widgets painted anywhere in the program.
class PaintCounter final : public QObject {
public:
    int painted = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted;
        return QObject::eventFilter(watched, event);
    }
};

double threadCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Events processed until a frame was painted after the key and a round of
// events paints nothing more: the rows changed, the view's delayed layout
// done and what it moved painted again. Gives up after five seconds.
void untilPainted(const PaintCounter &counter)
{
    QElapsedTimer waited;
    waited.start();
    const int before = counter.painted;
    int seen = before;
    while (waited.elapsed() < 5000) {
        QApplication::processEvents();
        if (counter.painted == seen && seen > before)
            return;
        seen = counter.painted;
    }
    std::fprintf(stderr, "no frame was painted\n");
}

struct Sample {
    double elapsedUs = 0;
    double cpuUs = 0;
};

struct Times {
    std::vector<double> elapsedUs;
    std::vector<double> cpuUs;

    void add(const Sample &sample)
    {
        elapsedUs.push_back(sample.elapsedUs);
        cpuUs.push_back(sample.cpuUs);
    }

    double cpuMedianMs() const
    {
        std::vector<double> cpu = cpuUs;
        std::sort(cpu.begin(), cpu.end());
        return cpu.empty() ? 0 : cpu[cpu.size() / 2] / 1000.0;
    }

    void print(const char *what) const
    {
        if (elapsedUs.empty()) {
            std::printf("%-26s none\n", what);
            return;
        }
        std::vector<double> elapsed = elapsedUs;
        std::vector<double> cpu = cpuUs;
        std::sort(elapsed.begin(), elapsed.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf(
            "%-26s median %8.2f ms   worst %8.2f ms   processor median %8.2f ms   worst %8.2f ms   (%zu keys)\n", what,
            elapsed[elapsed.size() / 2] / 1000.0, elapsed.back() / 1000.0, cpu[cpu.size() / 2] / 1000.0,
            cpu.back() / 1000.0, elapsed.size());
    }
};

// One key into `field`, timed to the frame it brings.
Sample timedKey(QLineEdit *field, Qt::Key key, QChar text, const PaintCounter &counter)
{
    QElapsedTimer timer;
    const double cpuStart = threadCpuUs();
    timer.start();
    if (text.isNull())
        QTest::keyClick(field, key);
    else
        QTest::keyClick(field, text.toLatin1());
    untilPainted(counter);
    return {double(timer.nsecsElapsed()) / 1000.0, threadCpuUs() - cpuStart};
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    // The look and the English texts, as the screen tests take them.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(app);
    if (!QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()}))) {
        std::fprintf(stderr, "the English texts did not load from %s/assets\n", TABLORIX_SOURCE_DIR);
        return 1;
    }
    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    ApiClient client;
    SeededItems repository(client, count);
    NoNotice notices(client);
    menusync::MenuSyncProvider sync(notices);
    ManageItemController controller(repository, sync);

    QWidget window;
    window.resize(1280, 800);
    auto *screen = new ManageItemScreen(controller, nullptr, &window);
    screen->setGeometry(0, 0, 1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window never showed\n");
        return 1;
    }
    // The first show loads the list.
    QElapsedTimer opening;
    opening.start();
    while (screen->shownItems().size() != count && opening.elapsed() < 10000)
        QApplication::processEvents();
    if (screen->shownItems().size() != count) {
        std::fprintf(stderr, "the list never showed its %d items\n", count);
        return 1;
    }
    PaintCounter counter;
    app.installEventFilter(&counter);
    untilPainted(counter);

    QLineEdit *field = screen->searchField();
    window.activateWindow();
    field->setFocus();
    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray loadAverage = load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("unknown");
    std::printf("items tab of %d items at 1280 x 800, %d rounds per position; load %s\n", count, rounds,
                loadAverage.constData());

    Times narrowing;
    Times widening;
    Times nothing;
    Times unchanged;
    const auto rows = [screen] { return screen->shownItems().size(); };
    for (const QString &typed : {QStringLiteral("paneer tikka"), QStringLiteral("chicken korma")}) {
        for (int length = 0; length < typed.size(); ++length) {
            field->setText(typed.left(length));
            untilPainted(counter);
            const qsizetype before = rows();
            qsizetype after = before;
            // This position's own keys, for its line.
            Times key;
            Times backspace;
            Times none;
            for (int round = 0; round < rounds; ++round) {
                const Sample typing = timedKey(field, Qt::Key_unknown, typed.at(length), counter);
                after = rows();
                (after < before ? narrowing : unchanged).add(typing);
                key.add(typing);
                const Sample erasing = timedKey(field, Qt::Key_Backspace, QChar(), counter);
                (rows() > after ? widening : unchanged).add(erasing);
                backspace.add(erasing);
                // No item's name or category has a "q".
                const Sample matchless = timedKey(field, Qt::Key_unknown, QLatin1Char('q'), counter);
                nothing.add(matchless);
                none.add(matchless);
                QTest::keyClick(field, Qt::Key_Backspace);
                untilPainted(counter);
            }
            std::printf(
                "  %-14s %4lld -> %4lld rows   key %6.2f ms   backspace %6.2f ms   \"q\" %6.2f ms (processor)\n",
                qPrintable(QStringLiteral("\"%1\" + \"%2\"").arg(typed.left(length), typed.at(length))),
                qlonglong(before), qlonglong(after), key.cpuMedianMs(), backspace.cpuMedianMs(), none.cpuMedianMs());
        }
    }
    narrowing.print("key that narrows");
    widening.print("backspace that widens");
    nothing.print("key matching nothing");
    unchanged.print("key leaving the rows");
    std::printf("goal: under 16 ms a keystroke\n");
    return 0;
}
