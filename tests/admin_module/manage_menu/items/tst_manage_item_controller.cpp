// The items list state over a repository whose replies the test releases:
// the order and the search, the switches with their guards and time-outs,
// the delete and its refusal, and the menu-change notice after each change.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/completion_token.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/manual_timers.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using asyncutil::CompletionToken;
using manageitem::ItemWriteResult;
using manageitem::ManageItemController;
using manageitem::ManageItemModel;

namespace {

// The defaults make an item that is in stock (flag 0) and switched on (status 1), so a test names
// the flags only where it needs something else.
ManageItemModel item(qint64 id, const QString &name, const QString &category, int soldOut = 0, int status = 1)
{
    ManageItemModel model;
    model.itemId = id;
    model.itemName = name;
    model.categoryName = category;
    model.soldOutFlag = soldOut;
    model.status = status;
    return model;
}

// Each reply waits for `gate`.
class FakeItems final : public manageitem::ManageItemRepository, public menutest::GatedList<ManageItemModel> {
public:
    // The base class needs a client, but none of the overrides below uses it: the switches and the
    // delete answer from the members that follow.
    explicit FakeItems(ApiClient &client) : ManageItemRepository(client) {}

    // One answer serves both switches: true accepts the change, false refuses it.
    bool accept = true;
    ItemWriteResult deleteResult{QStringLiteral("Item deleted"), true};

    QCoro::Task<QList<ManageItemModel>> getItems(QString shopId) override
    {
        return listed(QStringLiteral("items %1").arg(shopId));
    }
    QCoro::Task<bool> updateItemStatus(qint64 itemId, int status) override
    {
        // The call is logged before the wait at the gate, so a test can see what was sent while
        // the reply is still held back.
        calls << QStringLiteral("status %1 %2").arg(itemId).arg(status);
        co_return co_await menutest::afterGate(gate, &accept);
    }
    QCoro::Task<bool> updateSoldOutStatus(int flag, qint64 itemId, QString shopId) override
    {
        // The log puts the item before the flag, the reverse of the parameters: flag 1 for item 3
        // in shop 77 is logged as "soldout 3 1 77".
        calls << QStringLiteral("soldout %1 %2 %3").arg(itemId).arg(flag).arg(shopId);
        co_return co_await menutest::afterGate(gate, &accept);
    }
    QCoro::Task<ItemWriteResult> deleteItem(qint64 itemId, QString shopId) override
    {
        calls << QStringLiteral("delete %1 %2").arg(itemId).arg(shopId);
        co_return co_await menutest::afterGate(gate, &deleteResult);
    }
};

// Joins the names in list order, as in "Cola,Garlic Bread,Veg Pizza", so one comparison checks
// both the content and the sorting.
QString names(const QList<ManageItemModel> &items)
{
    return menutest::names(items, &ManageItemModel::itemName);
}

QList<CustomToast::Shown> toasts()
{
    return CustomToast::shown();
}

}   // namespace

// Qt Test runs init and cleanup around each test and each data row, so every run starts with a new
// fake repository and a new controller. A test usually loads the list with the gate open, then
// puts a fresh CompletionToken in the gate to hold the next reply. It looks at the controller
// while the reply is pending, and finally completes the gate or moves the manual timers past the
// limit.
class TestManageItemController : public menutest::StateTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The flush is a task, so it is waited for here; otherwise the run could end while it is still
    // pending.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void listIsNewestFirstAndKeepsTheSearch();
    // Qt Test pairs a test with its rows by the _data suffix, so both slots have to be renamed
    // together.
    void searchMatchesNameOrCategory_data();
    void searchMatchesNameOrCategory();
    void failedLoadEmptiesTheListButATimeOutKeepsIt();
    void lostConnectionKeepsTheListAndSaysSo();
    void switchesFlipTheEntryAndSendTheNotice_data();
    void switchesFlipTheEntryAndSendTheNotice();
    void secondTapOfTheSameSwitchSendsNothing();
    void switchesOfOneItemDoNotUndoEachOther();
    void refusedOrLateSwitchLeavesTheItem_data();
    void refusedOrLateSwitchLeavesTheItem();
    void deleteRemovesOrShowsTheServersReason();

private:
    // Declared before the controller, which is built on a reference to it: members are destroyed
    // in reverse order, so the controller goes first.
    std::unique_ptr<FakeItems> m_items;
    std::unique_ptr<ManageItemController> m_controller;
};

void TestManageItemController::initTestCase()
{
    // A failure here stops the whole run, since Qt Test skips the tests when initTestCase fails.
    // The rows that call l10n::tr need the texts loaded by then.
    QVERIFY(tablorix_test::loadEnglishTexts());
    openBench();
}

void TestManageItemController::init()
{
    m_items = std::make_unique<FakeItems>(*m_client);
    // The ids come as 3, 12, 7, sorted neither way, so the expected order 12, 7, 3 can only come
    // from the controller. Cola carries the sold-out flag 5, and Garlic Bread is switched off and
    // has "Pizza" only in its category.
    m_items->list = {item(3, QStringLiteral("Veg Pizza"), QStringLiteral("Mains")),
                     item(12, QStringLiteral("Cola"), QStringLiteral("Drinks"), 5),
                     item(7, QStringLiteral("Garlic Bread"), QStringLiteral("Pizza Sides"), 0, 0)};
    renewNotices();
    m_controller = std::make_unique<ManageItemController>(*m_items, *m_sync, m_timers.factory());
}

void TestManageItemController::cleanup()
{
    // The controller goes before the next init replaces the repository it was given.
    m_controller.reset();
    CustomToast::closeAll();
}

void TestManageItemController::listIsNewestFirstAndKeepsTheSearch()
{
    // The search is set while the list is still empty. Trimmed and without regard to case it is
    // "piz", which finds Veg Pizza by name and Garlic Bread by its category, Pizza Sides.
    m_controller->filterItems(QStringLiteral("  PIZ "));
    QCoro::waitFor(m_controller->getItems());
    QCOMPARE(m_items->calls, QStringList{QStringLiteral("items 77")});
    QCOMPARE(names(m_controller->items()), QStringLiteral("Cola,Garlic Bread,Veg Pizza"));
    // The reload is filtered with the search typed before it.
    QCOMPARE(names(m_controller->filteredItems()), QStringLiteral("Garlic Bread,Veg Pizza"));
    QVERIFY(!m_controller->isLoading());
    // Resetting the view drops the search but not the loaded items, so all three show again
    // without another load.
    m_controller->resetViewState();
    QCOMPARE(m_controller->filteredItems().size(), 3);
    QVERIFY(m_controller->searchText().isEmpty());
}

void TestManageItemController::searchMatchesNameOrCategory_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("blanks and case") << QStringLiteral("  PIZ ") << QStringLiteral("Garlic Bread,Veg Pizza");
    QTest::newRow("category only") << QStringLiteral("drinks") << QStringLiteral("Cola");
    QTest::newRow("inside a word") << QStringLiteral("rlic") << QStringLiteral("Garlic Bread");
    QTest::newRow("nothing") << QStringLiteral("soup") << QString();
    // A search of blanks alone is trimmed to nothing and so filters nothing out.
    QTest::newRow("empty is all") << QStringLiteral("   ") << QStringLiteral("Cola,Garlic Bread,Veg Pizza");
}

void TestManageItemController::searchMatchesNameOrCategory()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCoro::waitFor(m_controller->getItems());
    m_controller->filterItems(text);
    QCOMPARE(names(m_controller->filteredItems()), shown);
}

void TestManageItemController::failedLoadEmptiesTheListButATimeOutKeepsIt()
{
    QCoro::waitFor(m_controller->getItems());
    QCOMPARE(m_controller->items().size(), 3);

    // The new token is not complete yet, so the next load hangs at the gate, while the load above
    // has already filled the list.
    m_items->gate = CompletionToken();
    auto late = m_controller->getItems();
    QVERIFY(m_controller->isLoading());
    // The manual timers jump to the limit, so no real time passes. The load then ends although the
    // gate is still shut.
    m_timers.advance(ManageItemController::kRequestLimit);
    QCoro::waitFor(std::move(late));
    QCOMPARE(m_controller->items().size(), 3);
    QCOMPARE(toasts().value(0).message, l10n::tr("managemenu_timeout__please_check_your_internet_connection"));
    QVERIFY(!m_controller->isLoading());
    // The reply that comes after the limit changes nothing.
    m_items->list = {};
    m_items->gate.complete();
    QCOMPARE(m_controller->items().size(), 3);

    // The gate stays complete from here on, so this load fails at once. Unlike the time-out it
    // empties both the full and the filtered list.
    m_items->listFailure = OperationFailure(QStringLiteral("Failed to get items: status 500"));
    QCoro::waitFor(m_controller->getItems());
    QVERIFY(m_controller->items().isEmpty());
    QVERIFY(m_controller->filteredItems().isEmpty());
    // value(0) gives a default entry when there is no toast, so a missing one fails the comparison
    // instead of reading past the end.
    QCOMPARE(toasts().value(0).kind, CustomToast::Kind::Failure);
    QVERIFY(toasts().value(0).message != l10n::tr("managemenu_timeout__please_check_your_internet_connection"));
}

void TestManageItemController::lostConnectionKeepsTheListAndSaysSo()
{
    QCoro::waitFor(m_controller->getItems());
    // The failure wraps an ApiError of kind NoConnection. That kind keeps the three items, where
    // the plain text failure in the test above clears them.
    m_items->listFailure =
        OperationFailure(ApiError{ApiErrorKind::NoConnection, 0, QStringLiteral("no connection"), {}, {}});
    QCoro::waitFor(m_controller->getItems());
    QCOMPARE(m_controller->items().size(), 3);
    QCOMPARE(toasts().size(), 1);
    QCOMPARE(toasts().value(0).message, l10n::tr("managemenu_no_internet_connection"));
    QVERIFY(!m_controller->isLoading());
}

void TestManageItemController::switchesFlipTheEntryAndSendTheNotice_data()
{
    QTest::addColumn<bool>("soldOutSwitch");
    QTest::addColumn<qint64>("itemId");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("soldOut");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    // Each row gives the switch, the item, the call expected in the log, and then both flags after
    // the change. Item 3 starts with status 1, so its toggle sends "status 3 0" and leaves the
    // sold-out flag at 0.
    QTest::newRow("switch off") << false << qint64(3) << "status 3 0" << 0 << 0 << "Item status disabled";
    QTest::newRow("switch on") << false << qint64(7) << "status 7 1" << 0 << 1 << "";
    QTest::newRow("mark sold out") << true << qint64(3) << "soldout 3 1 77" << 1 << 1 << "";
    // Any flag but 0 counts as sold out.
    QTest::newRow("any flag is sold out")
        << true << qint64(12) << "soldout 12 0 77" << 0 << 1 << "Item marked as Available";
}

void TestManageItemController::switchesFlipTheEntryAndSendTheNotice()
{
    QFETCH(bool, soldOutSwitch);
    QFETCH(qint64, itemId);
    QFETCH(QString, call);
    QFETCH(int, soldOut);
    QFETCH(int, status);
    QFETCH(QString, toast);
    QCoro::waitFor(m_controller->getItems());
    // A copy, since the toggle changes the entry in the list. The search result is used without a
    // check against the end, so every row must name an id that init puts in the list.
    const ManageItemModel target =
        *std::find_if(m_controller->items().cbegin(), m_controller->items().cend(),
                      [itemId](const ManageItemModel &entry) { return entry.itemId == itemId; });
    QCoro::waitFor(soldOutSwitch ? m_controller->toggleAvailable(target) : m_controller->toggleActive(target));
    QCOMPARE(m_items->calls.last(), call);
    // Looked up again after the toggle, because an iterator taken before it may no longer be valid
    // and the copy still holds the old flags.
    const auto changed = std::find_if(m_controller->items().cbegin(), m_controller->items().cend(),
                                      [itemId](const ManageItemModel &entry) { return entry.itemId == itemId; });
    QCOMPARE(changed->soldOutFlag, soldOut);
    QCOMPARE(changed->status, status);
    QCOMPARE(toasts().value(0).kind, CustomToast::Kind::Success);
    // Rows without a text check only that the toast reports success.
    if (!toast.isEmpty())
        QCOMPARE(toasts().value(0).message, toast);
    QCOMPARE(m_notices->sent, 1);
    QVERIFY(!m_controller->isUpdatingStatus(itemId) && !m_controller->isUpdatingStock(itemId));
}

void TestManageItemController::secondTapOfTheSameSwitchSendsNothing()
{
    QCoro::waitFor(m_controller->getItems());
    // Newest first puts the lowest id last, so this is Veg Pizza with id 3.
    const ManageItemModel pizza = m_controller->items().last();
    m_items->gate = CompletionToken();
    auto first = m_controller->toggleActive(pizza);
    QVERIFY(m_controller->isUpdatingStatus(3));
    // The first status call is still pending, so this tap is dropped. The guards are kept per
    // switch, which is why the sold-out tap on the same item still goes out.
    auto second = m_controller->toggleActive(pizza);
    auto other = m_controller->toggleAvailable(pizza);
    QVERIFY(m_controller->isUpdatingStock(3));
    // mid(1) skips the "items 77" entry of the load.
    QCOMPARE(m_items->calls.mid(1), (QStringList{QStringLiteral("status 3 0"), QStringLiteral("soldout 3 1 77")}));
    m_items->gate.complete();
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    QCoro::waitFor(std::move(other));
    // The load and two switches make three calls: the dropped tap is not sent later, once the gate
    // opens.
    QCOMPARE(m_items->calls.size(), 3);
}

void TestManageItemController::switchesOfOneItemDoNotUndoEachOther()
{
    QCoro::waitFor(m_controller->getItems());
    const ManageItemModel pizza = m_controller->items().last();
    m_items->gate = CompletionToken();
    // Both toggles start from the same copy, with status 1 and flag 0. If a reply wrote back the
    // whole copy plus its own change, the sold-out reply would turn the status from 0 back to 1.
    auto status = m_controller->toggleActive(pizza);
    auto soldOut = m_controller->toggleAvailable(pizza);
    m_items->gate.complete();
    QCoro::waitFor(std::move(status));
    QCoro::waitFor(std::move(soldOut));
    // Both took: the second reply does not write back the stale copy.
    QCOMPARE(m_controller->items().last().status, 0);
    QCOMPARE(m_controller->items().last().soldOutFlag, 1);
    QCOMPARE(m_notices->sent, 2);
}

void TestManageItemController::refusedOrLateSwitchLeavesTheItem_data()
{
    QTest::addColumn<bool>("timesOut");
    QTest::addColumn<QString>("toast");
    QTest::newRow("refused") << false << l10n::tr("managemenu_failed_to_update_item_status");
    QTest::newRow("late") << true << l10n::tr("managemenu_timeout__please_check_your_internet_connection");
}

void TestManageItemController::refusedOrLateSwitchLeavesTheItem()
{
    QFETCH(bool, timesOut);
    QFETCH(QString, toast);
    QCoro::waitFor(m_controller->getItems());
    const ManageItemModel pizza = m_controller->items().last();
    // In the late row the repository would accept, so a reply heeded after the limit would show as
    // status 0 and a sent notice.
    m_items->accept = timesOut;
    m_items->gate = CompletionToken();
    auto running = m_controller->toggleActive(pizza);
    if (timesOut)
        m_timers.advance(ManageItemController::kRequestLimit);
    else
        m_items->gate.complete();
    QCoro::waitFor(std::move(running));
    QVERIFY(!m_controller->isUpdatingStatus(3));
    QCOMPARE(toasts().value(0).kind, CustomToast::Kind::Failure);
    QCOMPARE(toasts().value(0).message, toast);
    m_items->gate.complete();   // an accepting reply after the limit is ignored
    QCOMPARE(m_controller->items().last().status, 1);
    QCOMPARE(m_notices->sent, 0);
}

void TestManageItemController::deleteRemovesOrShowsTheServersReason()
{
    QCoro::waitFor(m_controller->getItems());
    const ManageItemModel cola = m_controller->items().first();
    m_items->deleteResult = {QStringLiteral("This item is associated with orders and cannot be deleted"), false};
    // The gate is still open here, so the refusal comes back at once and the task yields false.
    QVERIFY(!QCoro::waitFor(m_controller->deleteItem(cola)));
    QCOMPARE(m_controller->items().size(), 3);
    QCOMPARE(toasts().value(0).kind, CustomToast::Kind::DetailedFailure);
    QCOMPARE(toasts().value(0).message, QStringLiteral("This item is associated with orders and cannot be deleted"));
    QCOMPARE(m_notices->sent, 0);

    m_items->deleteResult = {QStringLiteral("Item deleted"), true};
    // With this search the filtered list holds nothing but Cola, so the check below shows that the
    // delete takes the item out of both lists.
    m_controller->filterItems(QStringLiteral("cola"));
    m_items->gate = CompletionToken();
    auto deleting = m_controller->deleteItem(cola);
    QVERIFY(m_controller->isDeleting(12));
    // The gate is shut, so this wait can only return because the second delete is turned away
    // without waiting for a reply.
    QVERIFY(!QCoro::waitFor(m_controller->deleteItem(cola)));
    m_items->gate.complete();
    QVERIFY(QCoro::waitFor(std::move(deleting)));
    // The two logged deletes are the refused one and the accepted one; the repeated tap in between
    // adds none.
    QCOMPARE(m_items->calls.filter(QStringLiteral("delete")).size(), 2);
    QCOMPARE(names(m_controller->items()), QStringLiteral("Garlic Bread,Veg Pizza"));
    QVERIFY(m_controller->filteredItems().isEmpty());
    QCOMPARE(toasts().value(0).message, QStringLiteral("Item deleted"));
    QCOMPARE(m_notices->sent, 1);
    QVERIFY(!m_controller->isDeleting(12));
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it,
// or the program does not link.
QTEST_MAIN(TestManageItemController)
#include "tst_manage_item_controller.moc"
