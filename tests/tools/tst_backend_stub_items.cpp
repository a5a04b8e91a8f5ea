// The stand-in's item administration through the program's own item
// repository: what the list and the detail give, and that every accepted
// change (save, edit, delete, the switches, the assignments) shows in the
// menu the counter downloads; an extra category made in the extras master
// is named in the item form; bodies it cannot read are a 400.
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "stub_requests.h"

#include <algorithm>
#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace manageitem;
using json = nlohmann::ordered_json;

using stubtest::Reply;
using stubtest::send;

namespace {

// The counter's menu entry of an item with the id of the category that lists it.
struct CounterItem {
    // Held by value, so the entry outlives the downloaded menu it was found in.
    json item;
    // Taken from the category that lists the item, not from the item's own item_category_id. The
    // tests compare the two, which would prove nothing if this were read from the item.
    long long categoryId = 0;
};

// Depth first: a category's own items are tried before its sub-categories, and the first match
// ends the search. An entry without an ItemId reads as 0, so the function is meant for real,
// non-zero ids. An empty list gives nullopt, which also ends the recursion.
std::optional<CounterItem> counterItem(const json &categories, long long itemId)
{
    for (const json &category : categories) {
        for (const json &item : category.value("ItemListWidget", json::array())) {
            if (item.value("ItemId", 0LL) == itemId)
                return CounterItem{item, category.value("CategryId", 0LL)};
        }
        // The answer from below is passed up unchanged, so the id it carries is the
        // sub-category's. An item saved under category 5 gives 5 here, not the id of the category
        // above it.
        if (auto below = counterItem(category.value("SubCategory", json::array()), itemId))
            return below;
    }
    return std::nullopt;
}

// Gives a pointer into the list passed in, or null when the id is not there. With a temporary, as
// in listed(items(), 302)->categoryName, it holds only to the end of that expression. To keep the
// pointer, keep the list in a variable first.
const ManageItemModel *listed(const QList<ManageItemModel> &items, qint64 itemId)
{
    for (const ManageItemModel &item : items) {
        if (item.itemId == itemId)
            return &item;
    }
    return nullptr;
}

// Encodes a small one-coloured picture in memory. The save test uploads these bytes and expects
// the very same ones back, so the exact encoding does not matter, only that it is a real PNG.
QByteArray pngBytes()
{
    QImage image(8, 6, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; without the fill the picture would hold whatever was
    // in memory.
    image.fill(QColor(12, 200, 90));
    QByteArray bytes;
    // The buffer writes through this pointer into `bytes`, which is declared first and so outlives
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}   // namespace

class TestBackendStubItems : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listDetailAndUnitsReadAsTheProgramExpects();
    void counterMenusCrossReferenceTheMasters();
    void savedItemReachesTheCounterWithItsPicture();
    void editRenamesAndMovesTheMenuEntry();
    void statusZeroHidesFromTheCounterAndOneRestores();
    void soldOutFlagsReachTheCounter();
    void deleteRemovesOrIsRefused_data();
    void deleteRemovesOrIsRefused();
    void assignmentsAreRecordedAndUnknownItemsRefused();
    void extraCategoryOfTheMasterIsNamedInTheItemForm_data();
    void extraCategoryOfTheMasterIsNamedInTheItemForm();
    void malformedBodiesAre400_data();
    void malformedBodiesAre400();

private:
    // Uses a plain request instead of the repository, so what the program wrote is checked by a
    // second way in.
    std::optional<CounterItem> onCounter(long long itemId) const;
    // Blocks until the coroutine is done and downloads the list anew on each call, so it shows the
    // state after the last change. The list is returned by value: name it before keeping a pointer
    // from listed().
    QList<ManageItemModel> items() const { return QCoro::waitFor(m_repository->getItems(QStringLiteral("1001"))); }

    // Read once in initTestCase() and handed to a new BackendStub in every init().
    json m_seed;
    // Holds the picture file of the save test; QTemporaryDir removes the folder when the test
    // object goes.
    QTemporaryDir m_dir;
    // The stub, the client and the repository are declared in the order they depend on each other.
    // Members are destroyed in reverse, so the repository goes before the client it was built on,
    // even if cleanup() never ran.
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageItemRepository> m_repository;
    quint16 m_port = 0;
};

void TestBackendStubItems::initTestCase()
{
    QString error;
    // A failure here makes Qt Test skip the test functions, so none of them runs on an empty seed.
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &m_seed, &error), qPrintable(error));
}

// Each case starts from the shipped seed.
void TestBackendStubItems::init()
{
    m_stub = std::make_unique<BackendStub>(m_seed);
    // Port 0 leaves the choice of a free port open, so test programs can run side by side. The
    // port to talk to is the returned one, and 0 in return means that listening failed.
    m_port = m_stub->listen(0);
    // When this fails, init() returns before the client and the repository exist, and Qt Test does
    // not run the test function that would use them.
    QVERIFY(m_port != 0);
    m_client = stubtest::clientOn(m_port);
    m_repository = std::make_unique<ManageItemRepository>(*m_client);
}

// Takes down in the reverse order of init(): the repository was built on *m_client, so it has to
// go before the client, and the server goes last. Resetting a pointer that init() never filled
// does nothing.
void TestBackendStubItems::cleanup()
{
    m_repository.reset();
    m_client.reset();
    m_stub.reset();
}

// Looks an item up in a freshly downloaded main menu. nullopt stands for an item that is not on
// the menu and also for a request that failed, so a test that expects absence should also show the
// item present before or after, as the status test does.
std::optional<CounterItem> TestBackendStubItems::onCounter(long long itemId) const
{
    const Reply menu =
        send(m_port, QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026?shop_id=1001"));
    // The body has to be an object before "data" can be looked up in it.
    if (menu.status != 200 || !menu.body.is_object())
        return std::nullopt;
    return counterItem(menu.body["data"].value("CategoryList", json::array()), itemId);
}

void TestBackendStubItems::listDetailAndUnitsReadAsTheProgramExpects()
{
    // Kept in a variable because `pepperoni` points into it.
    const QList<ManageItemModel> all = items();
    const ManageItemModel *pepperoni = listed(all, 103);
    // listed() gives null for an unknown id, so this has to come before the first dereference.
    QVERIFY(pepperoni);
    QCOMPARE(pepperoni->itemName, QStringLiteral("Pepperoni"));
    QCOMPARE(pepperoni->categoryName, QStringLiteral("Pizzas"));
    QCOMPARE(pepperoni->price, 12.5);
    QCOMPARE(pepperoni->status, 1);
    // Checked before the index 2 used below.
    QCOMPARE(pepperoni->variants.size(), 3);
    QCOMPARE(pepperoni->variants[2].sizeId, 1033);
    QCOMPARE(pepperoni->variants[2].sizeName, QStringLiteral("Large"));
    QCOMPARE(pepperoni->variants[2].barcode, QStringLiteral("2000000010335"));
    // Two different flags: item 104 has one size sold out, its third, while item 305 is sold out
    // as a whole.
    QCOMPARE(listed(all, 104)->variants[2].soldOutFlag, 1);
    QCOMPARE(listed(all, 305)->soldOutFlag, 1);
    QCOMPARE(listed(all, 201)->barcode, QStringLiteral("4006381333931"));
    // Sub-category items come under their own category.
    QVERIFY(listed(all, 311));
    QCOMPARE(listed(all, 311)->categoryName, QStringLiteral("Wraps"));
    // An unknown shop comes through the repository as an empty list.
    QVERIFY(QCoro::waitFor(m_repository->getItems(QStringLiteral("9999"))).isEmpty());

    const std::optional<StoreItemDetailModel> detail =
        QCoro::waitFor(m_repository->getItemDetail(103, QStringLiteral("1001")));
    QVERIFY(detail);
    QCOMPARE(detail->detail.categoryId, 1);
    QCOMPARE(detail->detail.itemName, QStringLiteral("Pepperoni"));
    QCOMPARE(detail->detail.isVeg, false);
    QCOMPARE(detail->detail.variants.size(), 3);
    QCOMPARE(detail->detail.extras.size(), 1);
    QCOMPARE(detail->detail.extras[0].extraCategoryId, 11);
    // The order has one entry per choice group and one per extra category. The check above fixed
    // the extra categories at one, hence the 1 added to the number of choices.
    QCOMPARE(detail->detail.customizationOrder.size(), detail->detail.choices.size() + 1);
    const std::optional<StoreItemDetailModel> weighed =
        QCoro::waitFor(m_repository->getItemDetail(701, QStringLiteral("1001")));
    QVERIFY(weighed && weighed->soldByWeight);
    // An id that no item has gives an empty optional rather than a detail with default values.
    QVERIFY(!QCoro::waitFor(m_repository->getItemDetail(99999, QStringLiteral("1001"))));

    const QList<ItemUnitModel> units = QCoro::waitFor(m_repository->getUnits());
    const QList<ItemUnitModel> stockUnits = QCoro::waitFor(m_repository->getInventoryUnits());
    QCOMPARE(units.size(), 6);
    // The size is checked first, so that index 1 below exists.
    QCOMPARE(stockUnits.size(), 6);
    QCOMPARE(stockUnits[1].unitCode, QStringLiteral("kg"));
    QVERIFY(stockUnits[1].unitId);
}

// What the counter downloads names the records of the other routes: an
// item id is one item in every menu of the shop (orders, reports and stock
// go by it), an item's category key is the category that lists it, and
// every choice group and option of the main menu, the one the masters'
// routes write, is one of the choice master, where the owner manages it.
void TestBackendStubItems::counterMenusCrossReferenceTheMasters()
{
    // The main menu has to be the first entry: the loop at the end applies the choice check to the
    // first menu alone.
    std::vector<json> menus;
    const Reply main =
        send(m_port, QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026?shop_id=1001"));
    QCOMPARE(main.status, 200);
    menus.push_back(main.body["data"]);
    const Reply listed = send(m_port, QStringLiteral("/api/TablorixWD/GetAllShopMenuTypeWD?ShopId=1001"));
    QCOMPARE(listed.status, 200);
    // In the two TablorixWD answers "data" is a text that itself holds JSON, so it is parsed a
    // second time. The main menu above carries its data as a plain object.
    for (const json &entry : json::parse(listed.body["data"].get<std::string>())) {
        const Reply menu =
            send(m_port, QStringLiteral("/api/TablorixWD/GetRestaurantMenuForShopMenuWDSoldOutFlag?MenuId=")
                             + QString::number(entry["id"].get<long long>()));
        QCOMPARE(menu.status, 200);
        menus.push_back(json::parse(menu.body["data"].get<std::string>()));
    }
    // At least one shop menu besides the main one is needed, otherwise the comparison of item
    // names across menus would have nothing to compare.
    QVERIFY(menus.size() >= 2);

    const Reply choices = send(m_port, QStringLiteral("/api/BulkEdit/GetChoicesWithOptionWithSoldOut?ShopId=1001"));
    QCOMPARE(choices.status, 200);
    // Keyed by text because the menu writes a group's "Id" as text while the choice master gives a
    // number: preference_id 301 is stored as "301". The option ids are numbers on both sides.
    std::map<std::string, std::set<long long>> optionsOfGroup;
    for (const json &group : choices.body["data"][0]["choices_list"])
        for (const json &option : group["choice_options_list"])
            optionsOfGroup[std::to_string(group["preference_id"].get<long long>())].insert(
                option["preference_option_id"].get<long long>());

    // The first name seen for each item id, kept across all menus, so the same id under another
    // name in a later menu is noticed.
    std::map<long long, std::string> nameOfItem;
    // Faults are collected and reported together at the end. A QVERIFY inside the lambda would
    // leave only the lambda, not the test, and would show just the first fault.
    QStringList faults;
    bool mainMenu = true;
    // A std::function, because the lambda calls itself for the sub-categories and a plain `auto`
    // lambda cannot name itself.
    std::function<void(const json &)> check = [&](const json &categories) {
        for (const json &category : categories) {
            for (const json &item : category.value("ItemListWidget", json::array())) {
                const long long id = item.value("ItemId", 0LL);
                const std::string name = item.value("ItemName", "");
                // emplace() leaves an existing entry alone: `added` is then false and `known`
                // points at the earlier name, which is compared with this one. A first sighting
                // has nothing to compare. The arg() call with two strings fills both places in one
                // pass, so a percent sign in an item's name is not taken for a placeholder.
                if (const auto [known, added] = nameOfItem.emplace(id, name); !added && known->second != name)
                    faults << QStringLiteral("item %1 is both %2 and %3")
                                  .arg(id)
                                  .arg(QString::fromStdString(known->second), QString::fromStdString(name));
                // The defaults differ on purpose, -1 against 0: if both keys were missing, that
                // would still count as a fault.
                if (item.value("item_category_id", -1LL) != category.value("CategryId", 0LL))
                    faults << QStringLiteral("item %1 names another category").arg(id);
                // For the menus after the main one an empty list is walked, so their choice groups
                // are not held against the master.
                for (const json &group :
                     mainMenu ? item.value("FooditemprefrencewidgetList", json::array()) : json::array()) {
                    const auto master = optionsOfGroup.find(group.value("Id", ""));
                    if (master == optionsOfGroup.end()) {
                        faults << QStringLiteral("item %1 offers choice group %2 of no master")
                                      .arg(id)
                                      .arg(QString::fromStdString(group.value("Id", "")));
                        // Without a master there is no option set to look in; going on would
                        // dereference the end iterator.
                        continue;
                    }
                    for (const json &option : group.value("PrefOptionList", json::array()))
                        if (!master->second.count(option.value("option_id", 0LL)))
                            faults << QStringLiteral("item %1 offers option %2 of no master")
                                          .arg(id)
                                          .arg(option.value("option_id", 0LL));
                }
            }
            check(category.value("SubCategory", json::array()));
        }
    };
    for (const json &menu : menus) {
        check(menu.value("CategoryList", json::array()));
        // Cleared after the first menu; the lambda holds the flag by reference and sees the
        // change.
        mainMenu = false;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// Saves a new item with a size and a picture file, then follows it to the counter's menu, to the
// picture's own address and back to the item form. The refusals at the end reuse the same request
// with one value changed at a time.
void TestBackendStubItems::savedItemReachesTheCounterWithItsPicture()
{
    const QByteArray png = pngBytes();
    const QString path = m_dir.filePath(QStringLiteral("dosa.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(png);
    // Closed before the upload so that the bytes are written out and the repository can read the
    // whole file by its path.
    file.close();

    SaveItemInventoryRequest request;
    request.categoryId = 5;   // a sub-category
    request.itemName = QStringLiteral("Paneer Wrap");
    request.price = 7.5;
    request.isVeg = true;
    request.barcode = QStringLiteral("2000000099991");
    request.minOrderQty = 2;
    request.imagePath = path;
    ItemVariantRequest half;
    half.sizeId = 71;
    half.sizeName = QStringLiteral("Half");
    half.price = 4.25;
    half.barcode = QStringLiteral("2000000099908");
    request.variants = {half};
    const ItemSaveResult saved = QCoro::waitFor(m_repository->saveItem(request, QStringLiteral("1001")));
    QVERIFY2(saved.success, qPrintable(saved.message));
    // The new id must lie above 706, and so cannot fall on one of the lower ids these tests use.
    QVERIFY(saved.itemId > 706);

    const std::optional<CounterItem> entry = onCounter(saved.itemId);
    QVERIFY(entry);
    // The 5 is checked in two places: here as the category that lists the item, in the next line
    // as the category the item names itself.
    QCOMPARE(entry->categoryId, 5LL);
    QCOMPARE(entry->item.value("item_category_id", 0LL), 5LL);
    QCOMPARE(entry->item.value("ItemName", ""), std::string("Paneer Wrap"));
    QCOMPARE(entry->item.value("MenuItemId", 0LL), saved.itemId);
    QCOMPARE(entry->item.value("Price", 0.0), 7.5);
    // The bool of the request shows as 1 in the counter's menu.
    QCOMPARE(entry->item.value("IsVeg", 0), 1);
    // The request named no taxes. operator[] on a mutable json would add a missing key as null,
    // which also counts as empty, so this line says only that no tax is listed.
    QVERIFY(entry->item["item_tax_list"].empty());
    QCOMPARE(entry->item["SizeListWidget"].size(), size_t(1));
    // The size was sent as the number 71 and stands as text in the counter's menu, while its price
    // stays a number.
    QCOMPARE(entry->item["SizeListWidget"][0].value("SizeId", ""), std::string("71"));
    QCOMPARE(entry->item["SizeListWidget"][0].value("Price", 0.0), 4.25);
    QCOMPARE(entry->item["SizeListWidget"][0].value("barcode", ""), std::string("2000000099908"));

    // The picture's name is read from the menu and not assumed to be dosa.png; the next request
    // asks for whatever name the counter would ask for.
    const std::string image = entry->item.value("ItemImage", "");
    QVERIFY(!image.empty());
    const Reply picture = send(m_port, QStringLiteral("/FoodItemImages/") + QString::fromStdString(image));
    QCOMPARE(picture.status, 200);
    // Byte for byte: the picture has to come back as uploaded, not encoded again.
    QCOMPARE(picture.raw, png);

    const std::optional<StoreItemDetailModel> detail =
        QCoro::waitFor(m_repository->getItemDetail(saved.itemId, QStringLiteral("1001")));
    QVERIFY(detail);
    QCOMPARE(detail->orderLimits.minOrderQty, std::optional<qint64>(2));
    QCOMPARE(detail->detail.barcode, QStringLiteral("2000000099991"));
    QCOMPARE(detail->detail.variants.size(), 1);

    // The next one gets an id of its own.
    request.imagePath.reset();
    const ItemSaveResult second = QCoro::waitFor(m_repository->saveItem(request, QStringLiteral("1001")));
    QVERIFY(second.success);
    QVERIFY(second.itemId > saved.itemId);
    // First an unknown category in a known shop, then a known category in an unknown shop. Putting
    // 5 back in between leaves the shop as the only reason for the second refusal.
    request.categoryId = 4242;
    QVERIFY(!QCoro::waitFor(m_repository->saveItem(request, QStringLiteral("1001"))).success);
    request.categoryId = 5;
    QVERIFY(!QCoro::waitFor(m_repository->saveItem(request, QStringLiteral("9999"))).success);
}

// Makes three edits and one refused edit with a single request object. Fields that are not set
// again carry over, so the price of 10.0 and the isVeg of the first edit are sent with the later
// ones as well.
void TestBackendStubItems::editRenamesAndMovesTheMenuEntry()
{
    SaveItemInventoryRequest request;
    request.itemId = 302;
    request.categoryId = 7;
    request.itemName = QStringLiteral("Cheese Burger Deluxe");
    request.price = 10.0;
    request.isVeg = false;
    const ItemWriteResult moved = QCoro::waitFor(
        m_repository->editItem(request, KeepItemImage{QStringLiteral("cheese_burger.png")}, QStringLiteral("1001")));
    // KeepItemImage names the picture the item has; further down the counter's entry must still
    // show that name.
    QVERIFY2(moved.success, qPrintable(moved.message));
    std::optional<CounterItem> entry = onCounter(302);
    QVERIFY(entry);
    // The search finds the item in its new category, and the admin list below names that category
    // 7 as "Sides".
    QCOMPARE(entry->categoryId, 7LL);
    QCOMPARE(entry->item.value("item_category_id", 0LL), 7LL);
    QCOMPARE(entry->item.value("ItemName", ""), std::string("Cheese Burger Deluxe"));
    QCOMPARE(entry->item.value("Price", 0.0), 10.0);
    QCOMPARE(entry->item.value("ItemImage", ""), std::string("cheese_burger.png"));
    QCOMPARE(listed(items(), 302)->categoryName, QStringLiteral("Sides"));

    // Renamed in place, its picture removed; the counter's taxes on it stay.
    request.itemId = 201;
    request.categoryId = 2;
    request.itemName = QStringLiteral("Lemonade (fresh)");
    QVERIFY(QCoro::waitFor(m_repository->editItem(request, RemoveItemImage{}, QStringLiteral("1001"))).success);
    entry = onCounter(201);
    QVERIFY(entry);
    QCOMPARE(entry->categoryId, 2LL);
    QCOMPARE(entry->item.value("ItemName", ""), std::string("Lemonade (fresh)"));
    // The default "x" tells a missing key from an empty one: the key has to be there and hold an
    // empty text.
    QCOMPARE(entry->item.value("ItemImage", "x"), std::string());
    QCOMPARE(entry->item["item_tax_list"].size(), size_t(1));

    // Choice groups posted by id keep their names and their place in the order.
    request.itemId = 105;
    request.categoryId = 1;
    request.itemName = QStringLiteral("BBQ Chicken");
    AssignedChoiceModel crust;
    crust.choiceGroupId = 21;
    crust.isMandatory = true;
    AssignedChoiceModel spice;
    spice.choiceGroupId = 301;
    // Spice is posted before crust, without names. The checks below expect the choices in the
    // posted order, with their names filled in, while the customization order still begins with
    // crust, group 21.
    request.choices = QList<AssignedChoiceModel>{spice, crust};
    QVERIFY(QCoro::waitFor(m_repository->editItem(request, KeepItemImage{QStringLiteral("bbq_chicken.png")},
                                                  QStringLiteral("1001")))
                .success);
    const std::optional<StoreItemDetailModel> detail =
        QCoro::waitFor(m_repository->getItemDetail(105, QStringLiteral("1001")));
    QVERIFY(detail);
    QCOMPARE(detail->detail.choices.size(), 2);
    QCOMPARE(detail->detail.choices[0].name, QStringLiteral("Spice Level"));
    QCOMPARE(detail->detail.choices[1].name, QStringLiteral("Crust"));
    QCOMPARE(detail->detail.customizationOrder.front().id, 21);
    QCOMPARE(onCounter(105)->item.value("ItemImage", ""), std::string("bbq_chicken.png"));

    request.itemId = 99999;
    // The choices are dropped so that the unknown item id is what the refusal is about.
    request.choices.reset();
    QVERIFY(!QCoro::waitFor(m_repository->editItem(request, RemoveItemImage{}, QStringLiteral("1001"))).success);
}

// Status 0 takes an item off the counter's menu but leaves it in the admin list, marked 0, so the
// owner can bring it back with status 1.
void TestBackendStubItems::statusZeroHidesFromTheCounterAndOneRestores()
{
    // Shown on the menu first; otherwise its absence after the switch would prove nothing.
    QVERIFY(onCounter(203));
    QVERIFY(QCoro::waitFor(m_repository->updateItemStatus(203, 0)));
    QVERIFY(!onCounter(203));
    // Named because `inactive` points into it and is used in the lines after.
    const QList<ManageItemModel> listing = items();
    const ManageItemModel *inactive = listed(listing, 203);
    QVERIFY(inactive);
    QCOMPARE(inactive->status, 0);
    QVERIFY(QCoro::waitFor(m_repository->updateItemStatus(203, 1)));
    QVERIFY(onCounter(203));
    QCOMPARE(listed(items(), 203)->status, 1);
    // 7 is neither on nor off and has to be refused.
    QVERIFY(!QCoro::waitFor(m_repository->updateItemStatus(203, 7)));
    const Reply unknown = send(m_port, QStringLiteral("/api/MenuMaster/ChangeStoreItemStatus?ItemId=99999&status=0"));
    QCOMPARE(unknown.status, 200);
    // The default is true, so an answer without a "success" key fails here instead of passing for
    // a refusal.
    QCOMPARE(unknown.body.value("success", true), false);
}

void TestBackendStubItems::soldOutFlagsReachTheCounter()
{
    QVERIFY(QCoro::waitFor(m_repository->updateSoldOutStatus(1, 202, QStringLiteral("1001"))));
    std::optional<CounterItem> espresso = onCounter(202);
    QVERIFY(espresso);
    // The counter's entry carries the flag under two keys, and both have to follow the switch.
    QCOMPARE(espresso->item.value("mark_sold_out", 0), 1);
    QCOMPARE(espresso->item.value("sold_out_flag", 0), 1);
    QCOMPARE(listed(items(), 202)->soldOutFlag, 1);
    QVERIFY(QCoro::waitFor(m_repository->updateSoldOutStatus(0, 202, QStringLiteral("1001"))));
    // Here the default is 1: a missing key must not pass for a cleared flag.
    QCOMPARE(onCounter(202)->item.value("mark_sold_out", 1), 0);

    QVERIFY(QCoro::waitFor(m_repository->updateVariantSoldOut(1, 204, 2042)));
    // A copy, since onCounter() returns a temporary that is gone after this line.
    const json sizes = onCounter(204)->item["SizeListWidget"];
    // Only size 2042, the second, was switched; its neighbour must not follow.
    QCOMPARE(sizes[0].value("sold_out_flag", 0), 0);
    QCOMPARE(sizes[1].value("sold_out_flag", 0), 1);
    QCOMPARE(listed(items(), 204)->variants[1].soldOutFlag, 1);

    QVERIFY(!QCoro::waitFor(m_repository->updateVariantSoldOut(2, 204, 2042)));
    // Refusals travel in the body of a 200.
    for (const char *refused : {"updateSoldOutFlagItemSize?flag=1&item_id=204&size_id=9999",
                                "updateSoldOutItemOnly?flag=1&item_id=99999&shop_id=1001",
                                "updateSoldOutItemOnly?flag=1&item_id=202&shop_id=9999"}) {
        // The three paths each have one thing wrong: a size the item does not have, an unknown
        // item, an unknown shop.
        const Reply r = send(m_port, QStringLiteral("/api/TablorixWD/") + QLatin1String(refused));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body.value("success", true), false);
    }
    // The last refused request named the existing item 202 under the wrong shop, so its flag is
    // the one that could have been set by mistake.
    QCOMPARE(onCounter(202)->item.value("mark_sold_out", 1), 0);
}

void TestBackendStubItems::deleteRemovesOrIsRefused_data()
{
    QTest::addColumn<qint64>("itemId");
    QTest::addColumn<QString>("shopId");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::newRow("free item") << qint64(502) << QStringLiteral("1001") << true
                               << QStringLiteral("Item deleted successfully");
    QTest::newRow("named by past orders")
        << qint64(101) << QStringLiteral("1001") << false
        << QStringLiteral("You can't delete this item, this item is associated with orders.");
    QTest::newRow("unknown item") << qint64(99999) << QStringLiteral("1001") << false
                                  << QStringLiteral("Item not found");
    // Uses item 502, which the first row can delete, so the shop alone is the reason for the
    // refusal. This works because init() brings the item back for each row.
    QTest::newRow("unknown shop") << qint64(502) << QStringLiteral("9999") << false << QStringLiteral("Unknown shop");
}

void TestBackendStubItems::deleteRemovesOrIsRefused()
{
    QFETCH(qint64, itemId);
    QFETCH(QString, shopId);
    QFETCH(bool, success);
    QFETCH(QString, message);
    // Read before the delete, since afterwards the unknown item and the deleted one look alike.
    const bool wasThere = onCounter(itemId).has_value();
    const ItemWriteResult result = QCoro::waitFor(m_repository->deleteItem(itemId, shopId));
    QCOMPARE(result.success, success);
    QCOMPARE(result.message, message);
    // The item is there afterwards only if it was there before and the delete was refused. For 101
    // that is true && !false, so it stays; for 502 in shop 1001 it is true && !true, so it is
    // gone; for 99999 it is false from the start.
    QCOMPARE(onCounter(itemId).has_value(), wasThere && !success);
    QCOMPARE(listed(items(), itemId) != nullptr, wasThere && !success);
}

// Gives item 502 a size, a choice group and an extra category through the single-purpose routes,
// then reads all of it from the item form and from the counter's menu. The last part sends the
// same kinds of request for an item that does not exist.
void TestBackendStubItems::assignmentsAreRecordedAndUnknownItemsRefused()
{
    ItemWriteResult result = QCoro::waitFor(
        m_repository->assignVariantToItem(QStringLiteral("2000000050219"), 502, QStringLiteral("4.5"), 5021));
    QVERIFY2(result.success, qPrintable(result.message));
    // Copied out of the temporary entry so that it can be used over several lines.
    const json sizes = onCounter(502)->item["SizeListWidget"];
    QCOMPARE(sizes.size(), size_t(1));
    QCOMPARE(sizes[0].value("SizeId", ""), std::string("5021"));
    // The price was sent as the text "4.5" and has to arrive as a number.
    QCOMPARE(sizes[0].value("Price", 0.0), 4.5);
    QCOMPARE(sizes[0].value("barcode", ""), std::string("2000000050219"));
    // Item 502 now has a size, and the entry has to say so with this flag as well as list it.
    QCOMPARE(onCounter(502)->item.value("IsSizeAvailable", 0), 1);

    QVERIFY(QCoro::waitFor(m_repository->assignChoiceToItem(301, true, 502, 1)).success);
    QVERIFY(QCoro::waitFor(m_repository->assignExtraToItem(12, QStringLiteral("1201,1203"), false, true, 502, 2, 0))
                .success);
    // The extra is put before the choice, the reverse of the order in which they were assigned, so
    // the check below cannot pass by the order of assignment.
    QList<CustomizationSequenceModel> order = {{CustomizationType::extra, 12, QString()},
                                               {CustomizationType::choice, 301, QString()}};
    QVERIFY(QCoro::waitFor(m_repository->updateCustomizationSequence(502, order)).success);

    const std::optional<StoreItemDetailModel> detail =
        QCoro::waitFor(m_repository->getItemDetail(502, QStringLiteral("1001")));
    QVERIFY(detail);
    QCOMPARE(detail->detail.variants.size(), 1);
    QCOMPARE(detail->detail.variants[0].barcode, QStringLiteral("2000000050219"));
    QCOMPARE(detail->detail.choices.size(), 1);
    QCOMPARE(detail->detail.choices[0].name, QStringLiteral("Spice Level"));
    QVERIFY(detail->detail.choices[0].isMandatory);
    QCOMPARE(detail->detail.extras.size(), 1);
    // The ids went out as one comma-separated text and come back as a list of numbers.
    QCOMPARE(detail->detail.extras[0].extraItemIds, QList<int>({1201, 1203}));
    QCOMPARE(detail->detail.extras[0].maxValue, 2);
    QCOMPARE(detail->detail.customizationOrder.size(), 2);
    QCOMPARE(detail->detail.customizationOrder[0].type, CustomizationType::extra);
    QCOMPARE(detail->detail.customizationOrder[1].id, 301);

    // The counter's menu offers what was assigned, named from the masters:
    // a choice group with its options, an extra category with only the extras chosen.
    QVERIFY(QCoro::waitFor(m_repository->assignChoiceToItem(301, true, 502, 1)).success);
    QVERIFY(QCoro::waitFor(m_repository->assignExtraToItem(11, QStringLiteral("1101,1103"), true, true, 502, 2, 1))
                .success);
    // Kept by value: `groups`, `categories` and the iterators found in them all refer into this
    // object.
    const json counter = onCounter(502)->item;
    const json &groups = counter["FooditemprefrencewidgetList"];
    // The menu gives a group's Id as text, so it is compared with "301"; the CustomCatId further
    // down is a number.
    const auto spice =
        std::find_if(groups.begin(), groups.end(), [](const json &group) { return group.value("Id", "") == "301"; });
    QVERIFY(spice != groups.end());
    QCOMPARE(spice->value("Name", ""), std::string("Spice Level"));
    QCOMPARE(spice->value("IsMandatory", 0), 1);
    // All three options of the group are offered although only the group was assigned, while the
    // extra category below lists just the two extras named, 1101 and 1103.
    QCOMPARE((*spice)["PrefOptionList"].size(), size_t(3));
    const json &categories = counter["FoodItemCustomizationwidgetList"];
    const auto toppings = std::find_if(categories.begin(), categories.end(),
                                       [](const json &category) { return category.value("CustomCatId", 0) == 11; });
    QVERIFY(toppings != categories.end());
    QCOMPARE(toppings->value("CustomCatName", ""), std::string("Toppings"));
    QCOMPARE(toppings->value("MinVal", 0), 1);
    QCOMPARE((*toppings)["ingredientwidgetList"].size(), size_t(2));

    // Size 5021 was accepted for item 502 above, so the unknown item is what is refused here, and
    // the message says so.
    result = QCoro::waitFor(m_repository->assignVariantToItem(QString(), 99999, QStringLiteral("1"), 5021));
    QVERIFY(!result.success);
    QCOMPARE(result.message, QStringLiteral("Item not found"));
    QVERIFY(!QCoro::waitFor(m_repository->assignChoiceToItem(301, false, 99999, 1)).success);
    QVERIFY(!QCoro::waitFor(m_repository->assignExtraToItem(12, QStringLiteral("1201"), false, false, 99999, 1, 0))
                 .success);
    QVERIFY(!QCoro::waitFor(m_repository->updateCustomizationSequence(99999, order)).success);
}

// An extra category can reach an item in two ways, inside an edit of the whole item or through the
// assignment route. Both have to give the same names.
void TestBackendStubItems::extraCategoryOfTheMasterIsNamedInTheItemForm_data()
{
    QTest::addColumn<bool>("withTheItem");
    QTest::newRow("saved with the item") << true;
    QTest::newRow("assigned on its own") << false;
}

// A category made in the extras master is on no item yet: the item form
// names it as the master does, when it is first assigned and after a rename.
void TestBackendStubItems::extraCategoryOfTheMasterIsNamedInTheItemForm()
{
    QFETCH(bool, withTheItem);
    manageextra::ManageExtraRepository extras(*m_client);
    // No id means a new category; further down the same call with an id renames it.
    QVERIFY(
        QCoro::waitFor(extras.saveCategory(std::nullopt, QStringLiteral("Sauces"), QStringLiteral("1001"))).success);
    // Finds the new category by its name, as the test does not take the id from the save's answer.
    // It downloads the list on each call and returns a copy, so an earlier result does not show
    // later changes.
    const auto findSauces = [&extras]() -> std::optional<manageextra::ManageExtraCategoryModel> {
        for (const manageextra::ManageExtraCategoryModel &category :
             QCoro::waitFor(extras.getExtras(QStringLiteral("1001"))))
            if (category.customCatName == QStringLiteral("Sauces"))
                return category;
        return std::nullopt;
    };
    std::optional<manageextra::ManageExtraCategoryModel> sauces = findSauces();
    QVERIFY(sauces);
    manageextra::ManageExtraItemModel aioli;
    aioli.ingredientName = QStringLiteral("Aioli");
    aioli.price = 0.75;
    QVERIFY(QCoro::waitFor(extras.addItem(sauces->customCatId, aioli, QStringLiteral("1001"))).success);
    // Read again: the copy from before knows nothing of the extra just added, whose id is needed
    // next.
    sauces = findSauces();
    QCOMPARE(sauces->items.size(), 1);
    // The assigned ids are kept as int, so both are narrowed here once.
    const int categoryId = int(sauces->customCatId);
    const int aioliId = int(sauces->items[0].ingredientId);

    if (withTheItem) {
        SaveItemInventoryRequest request;
        request.itemId = 502;
        request.categoryId = 7;
        request.itemName = QStringLiteral("Onion Rings");
        request.price = 4.0;
        // No name is set on the assignment; the item form has to take it from the extras master.
        AssignedExtraModel assigned;
        assigned.extraCategoryId = categoryId;
        assigned.extraItemIds = {aioliId};
        assigned.maxValue = 1;
        request.extras = QList<AssignedExtraModel>{assigned};
        QVERIFY(QCoro::waitFor(m_repository->editItem(request, KeepItemImage{QStringLiteral("onion_rings.png")},
                                                      QStringLiteral("1001")))
                    .success);
    } else {
        QVERIFY(QCoro::waitFor(
                    m_repository->assignExtraToItem(categoryId, QString::number(aioliId), false, false, 502, 1, 0))
                    .success);
    }
    // The name stands in two places of the detail, in the list of extras and in the customization
    // order, and both have to match. The QVERIFY and QCOMPARE in here return from the lambda only,
    // so the caller has to ask whether the test has failed.
    const auto namedInTheForm = [this, categoryId](const QString &name) {
        const std::optional<StoreItemDetailModel> detail =
            QCoro::waitFor(m_repository->getItemDetail(502, QStringLiteral("1001")));
        QVERIFY(detail);
        const auto extra =
            std::find_if(detail->detail.extras.cbegin(), detail->detail.extras.cend(),
                         [categoryId](const AssignedExtraModel &e) { return e.extraCategoryId == categoryId; });
        QVERIFY(extra != detail->detail.extras.cend());
        QCOMPARE(extra->name, name);
        const auto placed =
            std::find_if(detail->detail.customizationOrder.cbegin(), detail->detail.customizationOrder.cend(),
                         [categoryId](const CustomizationSequenceModel &entry) {
                             return entry.type == CustomizationType::extra && entry.id == categoryId;
                         });
        QVERIFY(placed != detail->detail.customizationOrder.cend());
        QCOMPARE(placed->name, name);
    };
    namedInTheForm(QStringLiteral("Sauces"));
    // Stops after a failure in the lambda; otherwise the rename would run on and report a second
    // failure that only follows from the first.
    if (QTest::currentTestFailed())
        return;
    // Only the master is changed and the item is not saved again, so the new name can show only if
    // the form looks it up rather than keeping a copy.
    QVERIFY(QCoro::waitFor(extras.saveCategory(categoryId, QStringLiteral("Dips & Sauces"), QStringLiteral("1001")))
                .success);
    namedInTheForm(QStringLiteral("Dips & Sauces"));
}

void TestBackendStubItems::malformedBodiesAre400_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    const QString save = QStringLiteral("/api/ItemInventory/SaveStoreItemWithInventory");
    const QString edit = QStringLiteral("/api/ItemInventory/EditStoreItemWithInventory");
    // The inside of a good save body without its braces. The rows below add the braces and one bad
    // field, so that field is the reason for the 400.
    const QByteArray item = R"("shop_id":1001,"cate_id":1,"item_name":"Calzone","price":9)";
    QTest::newRow("save: not json") << save << QByteArray("{\"item_name\":");
    QTest::newRow("save: a list") << save << QByteArray("[1]");
    QTest::newRow("save: no name") << save << QByteArray(R"({"shop_id":1001,"cate_id":1,"price":9})");
    QTest::newRow("save: price is text") << save
                                         << QByteArray(R"({"shop_id":1001,"cate_id":1,"item_name":"C","price":"x"})");
    QTest::newRow("save: variants not a list") << save << "{" + item + R"(,"variants":{}})";
    QTest::newRow("save: variant without size") << save << "{" + item + R"(,"variants":[{"price":1}]})";
    QTest::newRow("save: image not base64") << save << "{" + item + R"(,"item_image":"a.jpg","base64_image":"***"})";
    QTest::newRow("save: image name with a folder")
        << save << "{" + item + R"(,"item_image":"../a.jpg","base64_image":"AAAA"})";
    // The same fields that make a save are not enough for an edit, which also has to say which
    // item it is about.
    QTest::newRow("edit: no item id") << edit << "{" + item + "}";
    QTest::newRow("variant: not json") << QStringLiteral("/api/MenuMaster/AssignVariantToItemWithBarcode")
                                       << QByteArray("nope");
    QTest::newRow("choice: no group") << QStringLiteral("/api/MenuMaster/AssignChoicesToItem")
                                      << QByteArray(R"({"item_id":"101"})");
    QTest::newRow("extra: ids not text") << QStringLiteral("/api/MenuMaster/AssignExtraToItem")
                                         << QByteArray(R"({"item_id":101,"ingredient_category_id":"12"})");
    QTest::newRow("sequence: an object") << QStringLiteral("/api/FoodItem/UpdateCustomizationSequence")
                                         << QByteArray("{}");
    QTest::newRow("sequence: unknown kind")
        << QStringLiteral("/api/FoodItem/UpdateCustomizationSequence")
        << QByteArray(R"([{"Type":"Topping","Id":"1","ItemId":"101","SequenceId":"1"}])");
}

void TestBackendStubItems::malformedBodiesAre400()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    // Sent as raw bytes and not through the repository, which would build a readable body. The 400
    // also sets these apart from the refusals above, which come with status 200.
    const Reply r = send(m_port, path, &body);
    QCOMPARE(r.status, 400);
    // value() throws on anything but an object, so this check has to come first.
    QVERIFY(r.body.is_object());
    QCOMPARE(r.body.value("success", true), false);
    QVERIFY(!r.body.value("message", "").empty());
    // The stand-in still answers afterwards.
    QCOMPARE(send(m_port, QStringLiteral("/health")).status, 200);
}

// Runs on a QCoreApplication: the requests need an event loop but no display, and QImage works
// without a GUI application.
QTEST_GUILESS_MAIN(TestBackendStubItems)
#include "tst_backend_stub_items.moc"
