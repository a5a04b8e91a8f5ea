// The items list state and the item repository against the local stand-in of
// the back end with its shipped seed: the shop's items listed, one saved with
// a picture, switched sold out and off and deleted, each change announced to
// the kitchen-display server and visible in the menu the counter downloads
// next; the delete of an item that orders name is refused with the server's
// reason.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "admin_module/manage_menu/menu_stub_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/toast/custom_toast.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace manageitem;

namespace {

// Searches depth first: a category's own items come before those of its subcategories, and with a
// repeated name the first match wins. It is a template so that the recursion can pass whatever
// list subCategory holds. The result is a copy, so it outlives the downloaded menu it came from.
template<typename Categories>
std::optional<menu::MenuItemModel> findItem(const Categories &categories, const QString &name)
{
    for (const menu::MenuCategoryModel &category : categories) {
        if (category.itemListWidget) {
            for (const menu::MenuItemModel &item : *category.itemListWidget)
                if (item.itemName == name)
                    return item;
        }
        if (category.subCategory) {
            if (std::optional<menu::MenuItemModel> found = findItem(*category.subCategory, name))
                return found;
        }
    }
    return std::nullopt;
}

// The item as the counter's next menu download has it; none when absent.
std::optional<menu::MenuItemModel> counterItem(menu::MenuRepository &menus, const QString &name)
{
    auto fetching = menus.getRestaurantMenu();
    const menu::MenuFetch fetch = QCoro::waitFor(std::move(fetching));
    // A download without a category list is searched as an empty menu, so the caller gets none,
    // just as for a name that is not on the menu.
    return findItem(fetch.menu.categoryList.value_or(QList<menu::MenuCategoryModel>()), name);
}

// Null when no item has the name. Otherwise the result points at the list element itself, not a
// copy, so use it before the controller loads or changes its items again.
const ManageItemModel *listed(const ManageItemController &controller, const QString &name)
{
    for (const ManageItemModel &item : controller.items())
        if (item.itemName == name)
            return &item;
    return nullptr;
}

}   // namespace

class TestItemsAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Waits for pending preference writes while m_dir still exists; the directory goes with the
    // test object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void savedItemLivesThroughTheListActions();
    void itemThatOrdersNameIsNotDeleted();

private:
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageItemRepository> m_repository;
    std::unique_ptr<menusync::MenuSyncRepository> m_notices;
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
    std::unique_ptr<ManageItemController> m_controller;
    std::unique_ptr<menu::MenuRepository> m_menus;
    quint16 m_port = 0;
};

void TestItemsAgainstStub::initTestCase()
{
    // A failure here ends the set-up, and Qt Test then skips the test functions, so they can use
    // the pointers without checking them.
    QVERIFY(menutest::startStub(m_stub, m_client, &m_port));
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
    m_repository = std::make_unique<ManageItemRepository>(*m_client);
    m_notices = std::make_unique<menusync::MenuSyncRepository>(*m_client);
    m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    m_controller = std::make_unique<ManageItemController>(*m_repository, *m_sync);
    m_menus = std::make_unique<menu::MenuRepository>(*m_client);
    menutest::hostToasts(m_window, QSize(800, 600));
}

void TestItemsAgainstStub::savedItemLivesThroughTheListActions()
{
    QCoro::waitFor(m_controller->getItems());
    QVERIFY(listed(*m_controller, QStringLiteral("Margherita")));
    // The checks below count from this number, so the test does not depend on how many items the
    // seed holds.
    const int seeded = int(m_controller->items().size());

    // The size is what gets compared at the end. JPEG is lossy, so the pixels would not come back
    // exactly.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    const QString path = m_dir.filePath(QStringLiteral("paneer.jpg"));
    QVERIFY(picture.save(path, "JPG"));
    SaveItemInventoryRequest request;
    request.categoryId = 1;
    request.itemName = QStringLiteral("Paneer Tikka Pizza");
    request.price = 13.25;
    request.imagePath = path;
    // Saved through the repository directly, past the controller, which is why the test sends the
    // change notice itself further down.
    const ItemSaveResult saved = QCoro::waitFor(m_repository->saveItem(request, QStringLiteral("1001")));
    QVERIFY2(saved.success, qPrintable(saved.message));
    QVERIFY(saved.itemId > 0);
    // Taken after the save, as the base for both counts: the notice sent by hand makes it +1, and
    // the four list actions that follow bring it to +5.
    const int noticesBefore = m_stub->menuChangeNotices();
    QCoro::waitFor(m_sync->updateMenuChange());
    QCOMPARE(m_stub->menuChangeNotices(), noticesBefore + 1);

    // Newest first: the new item heads the list.
    QCoro::waitFor(m_controller->getItems());
    QCOMPARE(int(m_controller->items().size()), seeded + 1);
    QCOMPARE(m_controller->items().first().itemId, saved.itemId);
    const std::optional<menu::MenuItemModel> onCounter = counterItem(*m_menus, request.itemName);
    QVERIFY(onCounter);
    // 13.25 has an exact binary form, so plain equality holds after the trip to the server and
    // back.
    QCOMPARE(onCounter->price, std::optional<double>(13.25));
    QVERIFY(!onCounter->isSoldOut());
    // The counter shows the posted picture, not a drawn one.
    QVERIFY(onCounter->itemImage && onCounter->itemImage->startsWith(QLatin1String("item1001_new_")));
    ApiRequest image = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/FoodItemImages/") + *onCounter->itemImage);
    // The reply is the picture's bytes, so any body has to count as success here.
    image.successRule = SuccessRule::AnyBody;
    const ApiResult served = QCoro::waitFor(m_client->send(std::move(image)));
    QVERIFY(served.ok());
    QImage shown;
    QVERIFY(shown.loadFromData(served.value().raw));
    QCOMPARE(shown.size(), picture.size());

    // A copy from before the switch. The outcome is read from the controller's list again, as
    // entry keeps the old flag.
    const ManageItemModel entry = m_controller->items().first();
    QCoro::waitFor(m_controller->toggleAvailable(entry));
    QCOMPARE(m_controller->items().first().soldOutFlag, 1);
    QVERIFY(counterItem(*m_menus, request.itemName)->isSoldOut());

    // Switched off differs from sold out: a sold-out item stays on the counter's menu with its
    // mark, while an inactive one is missing from it until it is switched on again.
    QCoro::waitFor(m_controller->toggleActive(m_controller->items().first()));
    QCOMPARE(m_controller->items().first().status, 0);
    QVERIFY(!counterItem(*m_menus, request.itemName));
    QCoro::waitFor(m_controller->toggleActive(m_controller->items().first()));
    QVERIFY(counterItem(*m_menus, request.itemName));

    QVERIFY(QCoro::waitFor(m_controller->deleteItem(m_controller->items().first())));
    QVERIFY(!listed(*m_controller, request.itemName));
    QVERIFY(!counterItem(*m_menus, request.itemName));
    // Sold out, off, on and deleted: one notice each.
    QCOMPARE(m_stub->menuChangeNotices(), noticesBefore + 5);
}

void TestItemsAgainstStub::itemThatOrdersNameIsNotDeleted()
{
    QCoro::waitFor(m_controller->getItems());
    const ManageItemModel *margherita = listed(*m_controller, QStringLiteral("Margherita"));
    QVERIFY(margherita);
    const int notices = m_stub->menuChangeNotices();
    // Clears toasts left from earlier steps, so that the first one shown below is the one the
    // refused delete raises.
    CustomToast::closeAll();
    QVERIFY(!QCoro::waitFor(m_controller->deleteItem(*margherita)));
    QCOMPARE(CustomToast::shown().value(0).kind, CustomToast::Kind::DetailedFailure);
    // value(0) gives a default toast when none is shown, so a missing toast fails the comparison
    // instead of reading past the end of the list.
    QVERIFY(CustomToast::shown().value(0).message.contains(QLatin1String("associated with orders")));
    QVERIFY(listed(*m_controller, QStringLiteral("Margherita")));
    QVERIFY(counterItem(*m_menus, QStringLiteral("Margherita")));
    // A refused delete changes nothing, so nothing may be announced: the item is still in the list
    // and on the menu, and the count stands where it was.
    QCOMPARE(m_stub->menuChangeNotices(), notices);
}

QTEST_MAIN(TestItemsAgainstStub)
#include "tst_items_against_stub.moc"
