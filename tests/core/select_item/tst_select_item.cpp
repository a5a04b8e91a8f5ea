// Item selection: the admin call against a fake back end, the reply's
// records, filtering and selection rules, overlapping loads, and the
// screen's main flow.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/select_item/select_item_provider.h"
#include "core/select_item/select_item_repository.h"
#include "shared/select_item/select_item_screen.h"
#include "shared/navigation/navigator.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace selectitem;

namespace {

// "data" holds the list as a JSON text, as the back end sends it.
const char kMenuList[] =
    "[{\"CategoryID\":1,\"CategoryName\":\"Pizza\",\"ItemList\":["
    "{\"ItemId\":42,\"ItemName\":\"Cheese Pizza\",\"Price\":12.5,\"ItemSizeId\":3,"
    "\"SizeList\":[{\"SizeId\":7,\"SizeName\":\"Large\",\"Price\":15},{\"SizeId\":8,\"SizeName\":\"Small\",\"Price\":9."
    "49}]},"
    "{\"ItemId\":43,\"ItemName\":\"Garlic Bread\",\"Price\":4,\"CategoryID\":9,\"CategoryName\":\"Sides\"}]},"
    "{\"CategoryID\":2,\"CategoryName\":\"Drinks\",\"ItemList\":[{\"ItemId\":50,\"ItemName\":\"Cola\",\"Price\":2}]},"
    "{\"CategoryID\":3,\"CategoryName\":\"Pizza\",\"ItemList\":[{\"ItemId\":60,\"ItemName\":\"Veg "
    "Pizza\",\"Price\":10}]}]";

// The list goes in as a string, so dump() escapes it and the result is JSON inside JSON: the list
// [] becomes {"data":"[]"}.
QByteArray replyWith(const QByteArray &listText)
{
    return QByteArray::fromStdString(nlohmann::ordered_json{{"data", listText.toStdString()}}.dump());
}

// Goes through the real reply parser, so the tests work on records as a load would give them:
// three categories with four items, where the first and the last category are both named Pizza.
QList<MenuCategory> sampleMenu()
{
    return SelectItemRepository::parseMenuReply(nlohmann::ordered_json::parse(replyWith(kMenuList).toStdString()));
}

QStringList names(const QList<MenuItem> &items)
{
    QStringList result;
    for (const MenuItem &item : items)
        result << item.itemName;
    return result;
}

// Keeps the order of the rows, so comparing the result checks the order of the selection as well
// as its content.
QStringList keys(const QList<SelectedItem> &rows)
{
    QStringList result;
    for (const SelectedItem &row : rows)
        result << row.selectionKey();
    return result;
}

// One load of ManualRepository, opened by the test.
class Gate : public QObject {
    Q_OBJECT

public:
    // Written by open() before the signal goes out and read by the waiting load after it, so the
    // signal itself needs no arguments.
    QList<MenuCategory> menu;
    bool fail = false;
    void open(QList<MenuCategory> m, bool f)
    {
        menu = std::move(m);
        fail = f;
        // Queued, so the load does not go on inside open() but only when the event loop runs,
        // which in these tests is inside waitFor. A load must already be waiting by then, since a
        // signal that nobody waits for is lost.
        QMetaObject::invokeMethod(
            this, [this] { emit opened(); }, Qt::QueuedConnection);
    }

signals:
    void opened();
};

// A repository whose loads the test finishes by hand, in any order.
class ManualRepository : public SelectItemRepository {
public:
    // The base class gets an empty path because fetchMenu() is replaced and sends no request.
    explicit ManualRepository(ApiClient &client) : SelectItemRepository(client, QString()) {}

    // Each call makes its own gate and then waits at it. QCoro tasks run at once up to their first
    // wait, so the gate is already in the list when the call returns and the test can finish it by
    // its index.
    QCoro::Task<QList<MenuCategory>> fetchMenu() override
    {
        auto gate = std::make_shared<Gate>();
        // Both the list and the waiting coroutine hold the gate, so it lives as long as either
        // needs it.
        m_gates.append(gate);
        auto opened = qCoro(gate.get(), &Gate::opened);
        co_await std::move(opened);
        if (gate->fail)
            throw std::runtime_error("no route");
        co_return gate->menu;
    }

    // The index is the position of the load in the order of the fetchMenu() calls, counted from 0.
    // It must name a load that has been started, as at() does not accept others.
    void finish(int index, QList<MenuCategory> menu) { m_gates.at(index)->open(std::move(menu), false); }
    void fail(int index) { m_gates.at(index)->open({}, true); }

private:
    QList<std::shared_ptr<Gate>> m_gates;
};

// The id is always 0; the tests that use this tell menus apart by name.
MenuCategory category(const QString &name, QList<MenuItem> items)
{
    return MenuCategory{0, name, std::move(items)};
}

}   // namespace

class TestSelectItem : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void fetchSendsShopIdAndBareLocaleKey();
    void standInServesTheSeededMenu();
    void replyRecordsTakeTheirCategoryDefaults();
    void badReplies_data();
    void badReplies();
    void failedLoadKeepsThePreviousMenu();
    void onlyTheNewestOverlappingLoadCounts();
    void selectionKeysAndEquality();
    void filtering_data();
    void filtering();
    void choosingACategoryResetsTheSearch();
    void multipleSelectionKeepsTheOrderChosen();
    void singleSelectionHoldsOneRow();
    void screenReturnsTheChosenRows();
    void screenShowsNoItemsForAnEmptyMenu();

private:
    QTemporaryDir m_dir;
    // The navigator shows its screens in this widget. A widget may be a member here because
    // QTEST_MAIN creates the application before the test object.
    QStackedWidget m_host;
};

// The store file is set before init() and the values after it. Later tests depend on both values:
// 1001 appears in the query that is sent, and $ in front of the prices.
void TestSelectItem::initTestCase()
{
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$")));
    m_host.resize(1000, 700);
    // Has to be shown, because a screen inside a hidden host never becomes visible and the screen
    // test waits for that.
    m_host.show();
    navigatorKey().attach(&m_host);
}

void TestSelectItem::fetchSendsShopIdAndBareLocaleKey()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    const QString path = QStringLiteral("/api/TablorixRMS/GetItemGroupAddDealWD");
    server.reply("GET", path, testsupport::CannedReply::json(replyWith(kMenuList)));
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(server.baseUrl()));
    ApiClient client(settings);
    SelectItemRepository repository(client, QStringLiteral("/api/TablorixRMS"));
    SelectItemProvider provider(repository);

    QCoro::waitFor(provider.fetchMenu());

    // Three and not two: the categories that share the name Pizza are not merged.
    QCOMPARE(provider.categories().size(), 3);
    QVERIFY(!provider.isLoading());
    const auto requests = server.requestsTo(path);
    QCOMPARE(requests.size(), 1);
    // The shop id comes from the preferences. locale_name is sent as a bare key with neither a
    // value nor an equals sign, and the comparison covers the whole query, so an added parameter
    // fails too.
    QCOMPARE(requests.first().query.toString(QUrl::FullyEncoded), QStringLiteral("shopId=1001&locale_name"));
}

void TestSelectItem::standInServesTheSeededMenu()
{
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    ApiClient client(standIn.settings());
    SelectItemRepository repository(client, QStringLiteral("/api/TablorixRMS"));
    SelectItemProvider provider(repository);
    QCoro::waitFor(provider.fetchMenu());
    // The seeded data is not fixed by this test, so it asks only for a minimum: two categories
    // and, somewhere among them, an item with sizes.
    QVERIFY(provider.categories().size() >= 2);
    bool sized = false;
    for (const MenuCategory &c : provider.categories())
        for (const MenuItem &item : c.itemList)
            sized |= !item.sizeList.isEmpty();
    QVERIFY(sized);
}

// Pizza has no category fields of its own and takes 1 and "Pizza" from the category around it.
// Garlic Bread brings 9 and "Sides", which must win over that category.
void TestSelectItem::replyRecordsTakeTheirCategoryDefaults()
{
    const QList<MenuCategory> menu = sampleMenu();
    const MenuItem &pizza = menu.at(0).itemList.at(0);
    QCOMPARE(pizza.categoryId, 1);
    QCOMPARE(pizza.categoryName, QStringLiteral("Pizza"));
    // This number stands beside the list of sizes and need not occur in it: the sizes here have
    // the ids 7 and 8.
    QCOMPARE(pizza.itemSizeId, 3);
    QCOMPARE(pizza.sizeList.size(), 2);
    QCOMPARE(pizza.sizeList.at(0).price, 15.0);
    const MenuItem &bread = menu.at(0).itemList.at(1);
    QCOMPARE(bread.categoryId, 9);
    QCOMPARE(bread.categoryName, QStringLiteral("Sides"));
}

void TestSelectItem::badReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The body is a good one, so the status alone has to make the load fail.
    QTest::newRow("status 500") << 500 << replyWith(kMenuList);
    QTest::newRow("no data") << 200 << QByteArray("{\"success\":true}");
    // The outer reply is valid JSON and only the text inside it is cut short, so the second parse
    // is the one that fails.
    QTest::newRow("data is not JSON text") << 200 << replyWith("[{");
    QTest::newRow("data is not a list") << 200 << replyWith("{\"CategoryID\":1}");
    // The string "1" is not turned into the number 1; a wrong kind of value spoils the whole
    // reply. The next row asks the same of a number where a name belongs.
    QTest::newRow("id of the wrong kind") << 200 << replyWith("[{\"CategoryID\":\"1\"}]");
    QTest::newRow("name of the wrong kind") << 200 << replyWith("[{\"ItemList\":[{\"ItemName\":5}]}]");
}

// However the reply is bad, the repository must throw one kind of message, with the same words in
// front, so that callers need not know the cause.
void TestSelectItem::badReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    server.reply("GET", QStringLiteral("/rms/GetItemGroupAddDealWD"), testsupport::CannedReply::json(body, status));
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(server.baseUrl()));
    ApiClient client(settings);
    SelectItemRepository repository(client, QStringLiteral("/rms"));
    // waitFor never ends on a task that throws, so the failure is caught inside.
    auto attempt = [&repository]() -> QCoro::Task<QString> {
        try {
            auto fetching = repository.fetchMenu();
            co_await std::move(fetching);
        } catch (const std::exception &e) {
            co_return QString::fromUtf8(e.what());
        }
        // Reached only when the load succeeds. The empty text lacks the expected prefix, so an
        // unexpected success fails the test below.
        co_return QString();
    };
    // The coroutine uses the capture stored in attempt, so attempt must exist until the task has
    // ended. It does, since waitFor returns only then.
    const QString failure = QCoro::waitFor(attempt());
    QVERIFY2(failure.startsWith(QStringLiteral("Failed to fetch menu: ")), qPrintable(failure));
}

// The first reply is good and the second has status 500. The query set between the two shows
// whether the failed load has touched the provider.
void TestSelectItem::failedLoadKeepsThePreviousMenu()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    const QString path = QStringLiteral("/rms/GetItemGroupAddDealWD");
    server.replySequence(
        "GET", path, {testsupport::CannedReply::json(replyWith(kMenuList)), testsupport::CannedReply::json("{}", 500)});
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(server.baseUrl()));
    ApiClient client(settings);
    SelectItemRepository repository(client, QStringLiteral("/rms"));
    SelectItemProvider provider(repository);
    QCoro::waitFor(provider.fetchMenu());
    provider.setSearchQuery(QStringLiteral("cola"));
    // That this returns at all shows that the provider keeps the failure to itself: waitFor would
    // not end on a task that throws.
    QCoro::waitFor(provider.fetchMenu());
    QCOMPARE(provider.categories().size(), 3);
    QCOMPARE(provider.searchQuery(), QStringLiteral("cola"));   // only a success resets it
    QVERIFY(!provider.isLoading());
}

void TestSelectItem::onlyTheNewestOverlappingLoadCounts()
{
    // The braces matter: with round brackets the line would declare a function that returns an
    // ApiClient.
    ApiClient client{ApiSettings()};
    ManualRepository repository(client);
    SelectItemProvider provider(repository);
    // Both loads start here and wait at gates 0 and 1. The tasks are kept so that each can be
    // waited for on its own.
    auto first = provider.fetchMenu();
    auto second = provider.fetchMenu();
    QVERIFY(provider.isLoading());

    // The older load ends first: the newer one is still running.
    repository.finish(0, {category(QStringLiteral("Old"), {})});
    QCoro::waitFor(std::move(first));
    // The end of the older load must change nothing: the loading state belongs to the newest one,
    // and the older result is dropped even though it came first.
    QVERIFY(provider.isLoading());
    QVERIFY(provider.categories().isEmpty());

    repository.finish(1, {category(QStringLiteral("New"), {})});
    QCoro::waitFor(std::move(second));
    QVERIFY(!provider.isLoading());
    // The provider puts "All Categories" in front by itself; it is not part of the menu.
    QCOMPARE(provider.categoryNames(), QStringList({QStringLiteral("All Categories"), QStringLiteral("New")}));

    // The newer ends first, then a late older result is not taken.
    auto third = provider.fetchMenu();
    auto fourth = provider.fetchMenu();
    // The gates are counted on from the first pair, so the third load has index 2 and the fourth
    // index 3.
    repository.finish(3, {category(QStringLiteral("Newest"), {})});
    QCoro::waitFor(std::move(fourth));
    QVERIFY(!provider.isLoading());
    // Finished only after the newer load is done. Were the last to arrive simply taken, "Stale"
    // would replace "Newest".
    repository.finish(2, {category(QStringLiteral("Stale"), {})});
    QCoro::waitFor(std::move(third));
    QVERIFY(!provider.isLoading());
    QCOMPARE(provider.categories().first().categoryName, QStringLiteral("Newest"));
}

// A row is identified by the item id and, if a size is chosen, the size id after an underscore: 42
// alone, 42_7 with the size. The name and price are only for display.
void TestSelectItem::selectionKeysAndEquality()
{
    MenuItem item;
    item.itemId = 42;
    item.itemName = QStringLiteral("Cheese Pizza");
    const SelectedItem alone{item, std::nullopt};
    const SelectedItem large{item, ItemVariant{7, QStringLiteral("Large"), 15}};
    QCOMPARE(alone.selectionKey(), QStringLiteral("42"));
    QCOMPARE(large.selectionKey(), QStringLiteral("42_7"));
    QCOMPARE(large.displayName(), QStringLiteral("Cheese Pizza (Large)"));
    QVERIFY(!(alone == large));
    MenuItem renamed = item;
    renamed.itemName = QStringLiteral("Other");
    renamed.price = 99;
    // Only the name and price differ, so the rows are equal. Equal rows must have equal hashes
    // too, or a QSet or QHash could hold the same row twice.
    QVERIFY(alone == (SelectedItem{renamed, std::nullopt}));
    QCOMPARE(qHash(alone), qHash(SelectedItem{renamed, std::nullopt}));
}

// The expected names stand in menu order, so a filter that sorts its result would fail.
void TestSelectItem::filtering_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    const QStringList all{QStringLiteral("Cheese Pizza"), QStringLiteral("Garlic Bread"), QStringLiteral("Cola"),
                          QStringLiteral("Veg Pizza")};
    QTest::newRow("no choice") << QString() << QString() << all;
    QTest::newRow("All Categories") << QStringLiteral("All Categories") << QString() << all;
    // Choosing a name shows the items of both categories that bear it, ids 1 and 3. Garlic Bread
    // is among them although its own category name is "Sides": what counts is the category it is
    // listed under.
    QTest::newRow("two categories share a name")
        << QStringLiteral("Pizza") << QString()
        << QStringList{QStringLiteral("Cheese Pizza"), QStringLiteral("Garlic Bread"), QStringLiteral("Veg Pizza")};
    // Letter case is ignored, and only the item name is looked at: Garlic Bread sits in a category
    // named Pizza and still does not match.
    QTest::newRow("search in capitals") << QString() << QStringLiteral("PIZ")
                                        << QStringList{QStringLiteral("Cheese Pizza"), QStringLiteral("Veg Pizza")};
    QTest::newRow("category names are not searched") << QString() << QStringLiteral("drinks") << QStringList();
    QTest::newRow("size names are not searched") << QString() << QStringLiteral("large") << QStringList();
    // The space in front is part of the query, and no name contains it followed by "cola".
    QTest::newRow("query is not trimmed") << QString() << QStringLiteral(" cola") << QStringList();
}

void TestSelectItem::filtering()
{
    QFETCH(QString, category);
    QFETCH(QString, query);
    QFETCH(QStringList, shown);
    ApiClient client{ApiSettings()};
    ManualRepository repository(client);
    SelectItemProvider provider(repository);
    // Starts the load, lets it finish and waits for it, in that order: gate 0 exists only once
    // fetchMenu() has been called. Several tests below begin in the same way.
    auto loading = provider.fetchMenu();
    repository.finish(0, sampleMenu());
    QCoro::waitFor(std::move(loading));
    if (!category.isEmpty())
        provider.setCategory(category);
    // Comes after setCategory(), which clears the query; the other way round the search would be
    // lost.
    provider.setSearchQuery(query);
    QCOMPARE(names(provider.filteredItems()), shown);
    // The list of names stays the same whatever is filtered, and Pizza stands in it twice, once
    // for each category.
    QCOMPARE(provider.categoryNames(), QStringList({QStringLiteral("All Categories"), QStringLiteral("Pizza"),
                                                    QStringLiteral("Drinks"), QStringLiteral("Pizza")}));
}

void TestSelectItem::choosingACategoryResetsTheSearch()
{
    ApiClient client{ApiSettings()};
    ManualRepository repository(client);
    SelectItemProvider provider(repository);
    auto loading = provider.fetchMenu();
    repository.finish(0, sampleMenu());
    QCoro::waitFor(std::move(loading));
    provider.setSearchQuery(QStringLiteral("cheese"));
    provider.setCategory(QStringLiteral("Pizza"));
    QCOMPARE(provider.searchQuery(), QString());
    // With the old query still at work only Cheese Pizza would be left of the three.
    QCOMPARE(provider.filteredItems().size(), 3);
}

// Rows are matched by selection key and stay in the order in which they were chosen. No menu is
// loaded into the provider here, so the selection has to work without one.
void TestSelectItem::multipleSelectionKeepsTheOrderChosen()
{
    ApiClient client{ApiSettings()};
    ManualRepository repository(client);
    SelectItemProvider provider(repository);
    const QList<MenuCategory> menu = sampleMenu();
    const MenuItem pizza = menu.at(0).itemList.at(0);
    const MenuItem cola = menu.at(1).itemList.at(0);
    const MenuItem veg = menu.at(2).itemList.at(0);
    // No size 99 exists in the menu, yet the row is kept: a selection handed in is not checked
    // against the items.
    const SelectedItem unknownSize{pizza, ItemVariant{99, QStringLiteral("Gone"), 1}};
    const SelectedItem large{pizza, pizza.sizeList.at(0)};
    provider.initSelection(
        QList<SelectedItem>{unknownSize, large, SelectedItem{pizza, ItemVariant{7, QStringLiteral("Renamed"), 0}}},
        false);
    // A repeated key keeps its place and takes the later row.
    QCOMPARE(keys(provider.selectedItems()), QStringList({QStringLiteral("42_99"), QStringLiteral("42_7")}));
    QCOMPARE(provider.selectedItems().at(1).variant->sizeName, QStringLiteral("Renamed"));

    provider.toggleItem(SelectedItem{cola, std::nullopt});
    // Clears the row named "Renamed", because both have the key 42_7. What remains is 42_99 and
    // 50.
    provider.toggleItem(large);                       // cleared
    provider.setSearchQuery(QStringLiteral("veg"));   // cola hidden, still chosen
    provider.toggleItem(SelectedItem{veg, std::nullopt});
    provider.toggleItem(large);   // chosen again: goes last
    QCOMPARE(keys(provider.selectedItems()), QStringList({QStringLiteral("42_99"), QStringLiteral("50"),
                                                          QStringLiteral("60"), QStringLiteral("42_7")}));
    QCOMPARE(provider.selectedKeys().size(), 4);
    QVERIFY(provider.isSelected(QStringLiteral("50")));
}

// With single selection a new choice replaces the old one: cola, key 50, gives way to veg, key 60.
void TestSelectItem::singleSelectionHoldsOneRow()
{
    ApiClient client{ApiSettings()};
    ManualRepository repository(client);
    SelectItemProvider provider(repository);
    const QList<MenuCategory> menu = sampleMenu();
    const SelectedItem cola{menu.at(1).itemList.at(0), std::nullopt};
    const SelectedItem veg{menu.at(2).itemList.at(0), std::nullopt};
    provider.initSelection(QList<SelectedItem>{cola}, true);
    provider.toggleItem(veg);
    QCOMPARE(keys(provider.selectedItems()), QStringList({QStringLiteral("60")}));
    // Choosing the same row again keeps it. With multiple selection this would clear it.
    provider.toggleItem(veg);
    QCOMPARE(keys(provider.selectedItems()), QStringList({QStringLiteral("60")}));
    // Starting without rows drops what was chosen before; nothing is carried over from the
    // previous use.
    provider.initSelection(std::nullopt, false);
    QVERIFY(provider.selectedItems().isEmpty());
}

void TestSelectItem::screenReturnsTheChosenRows()
{
    ApiClient client{ApiSettings()};
    ManualRepository repository(client);
    SelectItemProvider provider(repository);
    // The menu is loaded before the screen opens, so the screen can show its rows without the
    // loader.
    auto loading = provider.fetchMenu();
    repository.finish(0, sampleMenu());
    QCoro::waitFor(std::move(loading));

    // The task ends only when the screen is left, but it runs at once up to that wait, so the
    // screen is already current on the next line.
    auto opening = SelectItemScreen::open(provider, QStringLiteral("Pick"), std::nullopt, false);
    auto *screen = qobject_cast<SelectItemScreen *>(navigatorKey().current());
    QVERIFY(screen);
    QTRY_VERIFY(screen->isVisible());
    // Lets events that are already pending run before the screen is looked at.
    QTest::qWait(0);
    QVERIFY(!screen->isShowingLoader());
    // Index -1 means that no category is chosen yet, which is not the same as having chosen "All
    // Categories".
    QCOMPARE(screen->categoryDropdown()->currentIndex(), -1);

    // Expand the pizza's sizes and tick the large one, then the cola.
    auto *header = screen->listContent()->findChild<selectitem::CategoryHeaderRow *>();
    QVERIFY(header);
    // The arrow tells the state: pointing down while the sizes are folded away, pointing up once
    // they are open.
    QCOMPARE(header->arrow()->text(), QStringLiteral("\u25BC"));
    QTest::mouseClick(header, Qt::LeftButton);
    QCOMPARE(header->arrow()->text(), QStringLiteral("\u25B2"));
    const auto rows = screen->listContent()->findChildren<selectitem::SelectableRow *>();
    // The pizza itself is not among them. It has sizes, so it gets a header to expand, and only
    // its sizes can be ticked.
    QCOMPARE(rows.size(), 5);   // two sizes, bread, cola, veg
    selectitem::SelectableRow *large = nullptr;
    selectitem::SelectableRow *cola = nullptr;
    for (auto *row : rows) {
        // Rows are found by key and not by position, so the test does not depend on how the list
        // is laid out.
        if (row->row().selectionKey() == QStringLiteral("42_7"))
            large = row;
        if (row->row().selectionKey() == QStringLiteral("50"))
            cola = row;
    }
    QVERIFY(large && cola);
    QVERIFY(large->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly));
    QTest::mouseClick(large, Qt::LeftButton);
    QTest::mouseClick(cola, Qt::LeftButton);
    QVERIFY(large->checkbox()->isChecked());
    // The label joins the currency from the preferences, a space and the price, where 2 is shown
    // without decimals.
    bool colaPriceShown = false;
    for (auto *label : cola->findChildren<QLabel *>())
        colaPriceShown |= label->text() == QStringLiteral("$ 2");
    QVERIFY(colaPriceShown);

    // Leaves the screen and so lets the waiting task end with the ticked rows, in the order in
    // which they were clicked.
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    const std::optional<QList<SelectedItem>> result = QCoro::waitFor(std::move(opening));
    QVERIFY(result);
    QCOMPARE(keys(*result), QStringList({QStringLiteral("42_7"), QStringLiteral("50")}));

    // Going back returns nothing.
    auto again = SelectItemScreen::open(provider, QStringLiteral("Pick"), std::nullopt, true);
    auto *second = qobject_cast<SelectItemScreen *>(navigatorKey().current());
    QVERIFY(second && second != screen);
    QTest::mouseClick(second->backButton(), Qt::LeftButton);
    // An empty optional and not an empty list, so the caller can tell going back from choosing
    // nothing.
    QCOMPARE(QCoro::waitFor(std::move(again)), std::nullopt);
}

void TestSelectItem::screenShowsNoItemsForAnEmptyMenu()
{
    ApiClient client{ApiSettings()};
    ManualRepository repository(client);
    SelectItemProvider provider(repository);
    SelectItemScreen screen(provider, QStringLiteral("Pick"), std::nullopt, false);
    // Shown first, because isVisible() on a label is false while the widget around it is hidden.
    screen.show();
    auto loading = provider.fetchMenu();
    // The loader must react to the start of a load: the task is already waiting at its gate, and
    // nothing has run the event loop since.
    QVERIFY(screen.isShowingLoader());
    // An empty list is a good reply and not a failure, so the screen has to change from the loader
    // to the message.
    repository.finish(
        0, SelectItemRepository::parseMenuReply(nlohmann::ordered_json::parse(replyWith("[]").toStdString())));
    QCoro::waitFor(std::move(loading));
    QVERIFY(!screen.isShowingLoader());
    QVERIFY(screen.emptyLabel()->isVisible());
    QCOMPARE(screen.emptyLabel()->text(), QStringLiteral("free_offer_no_items_found ."));
}

QTEST_MAIN(TestSelectItem)
#include "tst_select_item.moc"
