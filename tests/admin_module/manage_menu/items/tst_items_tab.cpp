// The items tab over a fake item repository: newest first, the search, the
// sold-out switch's busy state and refused second tap, the delete question;
// the barcode dialog's lines, counters and prints; the manage-menu screen
// in both widths; the empty-menu card and the two ways to a menu scan.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/items/state/manage_item_controller.h"
#include "admin_module/manage_menu/items/view/item_thumbnail.h"
#include "admin_module/manage_menu/items/view/manage_item_screen.h"
#include "admin_module/manage_menu/items/view/menu_setup_widget.h"
#include "admin_module/manage_menu/items/view/print_barcode_dialog.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/screen/manage_menu_screen.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "print_module/controller/printer_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace manageitem;

namespace {

// Holds a request until it is let go.
class Gate : public QObject {
    Q_OBJECT

signals:
    // A signal is not remembered: it resumes the calls waiting at that moment, and one that starts
    // waiting later needs another emit. Tests therefore tap first and emit afterwards.
    void opened();
};

// Records what the controller asks for and reports success. The writes leave items as it is, so a
// changed flag or a missing row seen after a tap is the controller's own update, not something
// read back from here.
class FakeItemRepository : public ManageItemRepository {
public:
    explicit FakeItemRepository(ApiClient &client) : ManageItemRepository(client) {}

    QCoro::Task<QList<ManageItemModel>> getItems(QString) override
    {
        // QCoro tasks start running when called, so the count goes up as soon as a load is asked
        // for, not when it is awaited.
        ++listCalls;
        // A copy: the promise may move from what it is given.
        QList<ManageItemModel> listed = items;
        co_return listed;
    }
    QCoro::Task<bool> updateSoldOutStatus(int flag, qint64 itemId, QString) override
    {
        // Recorded before the wait, so a test can see that the call was made while its answer is
        // still held back.
        soldOutCalls.append({flag, itemId});
        if (holdSwitches)
            co_await qCoro(&gate, &Gate::opened);
        co_return true;
    }
    QCoro::Task<bool> updateItemStatus(qint64 itemId, int status) override
    {
        // Stored as value first, then item id, the reverse of the parameters, so that both switch
        // lists read alike: {0, 10} means status 0 for item 10.
        statusCalls.append({status, itemId});
        if (holdSwitches)
            co_await qCoro(&gate, &Gate::opened);
        co_return true;
    }
    // Succeeds at once; holdSwitches has no effect on deletes.
    QCoro::Task<ItemWriteResult> deleteItem(qint64 itemId, QString) override
    {
        deleteCalls.append(itemId);
        co_return ItemWriteResult{QStringLiteral("Item deleted"), true};
    }

    // What the next load returns. A change made here reaches the screen only through another
    // getItems().
    QList<ManageItemModel> items;
    int listCalls = 0;
    bool holdSwitches = false;
    // Shared by both switches, so one emit lets go of a held sold-out call and a held status call
    // together.
    Gate gate;
    QList<QPair<int, qint64>> soldOutCalls;
    QList<QPair<int, qint64>> statusCalls;
    QList<qint64> deleteCalls;
};

// Answers the change notice at once without sending anything, so the controller's actions can run
// to their end with no server behind them.
class QuietMenuSync : public menusync::MenuSyncRepository {
public:
    using MenuSyncRepository::MenuSyncRepository;
    QCoro::Task<QString> socketAPIUpdateMenu() override { co_return QString(); }
};

// The sold-out flag and the status keep the model's defaults. The switch test builds on these: the
// first taps on a fresh item send sold out 1 and status 0. The price follows the id, so item 3
// costs 30.
ManageItemModel item(qint64 id, const QString &name, const QString &category, const QString &barcode = {},
                     QList<AssignedVariantModel> variants = {})
{
    ManageItemModel made;
    made.itemId = id;
    made.itemName = name;
    made.categoryName = category;
    made.categoryId = 1;
    made.price = 10.0 * double(id);
    made.barcode = barcode;
    made.variants = std::move(variants);
    return made;
}

AssignedVariantModel variant(int sizeId, const QString &name, const QString &barcode)
{
    AssignedVariantModel made;
    made.sizeId = sizeId;
    made.sizeName = name;
    made.barcode = barcode;
    return made;
}

// Pictures of what was shown, for a person to look at, where asked for.
void shoot(QWidget *widget, const QString &name)
{
    testshot::shoot(widget, name);
}

// Reduces a list to its ids in order, so that one comparison checks both which items are there and
// how they are sorted.
QList<qint64> idsOf(const QList<ManageItemModel> &items)
{
    QList<qint64> ids;
    for (const ManageItemModel &one : items)
        ids << one.itemId;
    return ids;
}

}   // namespace

// The window, the client and the registered pages last for the whole run, while the repository,
// sync and controller are made anew for each test and data row. Qt Test runs the slots in the
// order declared, and that order matters: emptyShopAndNoMatch() needs the upload page to be
// absent, and scanEntryPoints(), which registers it for good, comes last.
class TestItemsTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void newestFirstAndSearch();
    void emptyShopAndNoMatch();
    void reloadReachesWhatEqualityLeavesOut();
    void soldOutSwitchShowsBusyAndRefusesSecondTap();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void addAndEditPages();
    void thumbnailAddress_data();
    void thumbnailAddress();
    void barcodeLines_data();
    void barcodeLines();
    void countersAndRepeatedPrints();
    void noLabelPrinter();
    void manageMenuScreen_data();
    void manageMenuScreen();
    void scanEntryPoints_data();
    void scanEntryPoints();

private:
    ManageItemScreen *openTab(int width = 1280);
    // The row counts the rows as shown, newest first, not as they stand in the repository.
    void pressControl(ManageItemScreen *tab, int row, ItemControl control);
    void provideUpload();

    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<FakeItemRepository> m_repository;
    std::unique_ptr<QuietMenuSync> m_syncRepository;
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
    std::unique_ptr<ManageItemController> m_controller;
    // How the add or edit page reports back; true stands for saved. Tests take it out with
    // std::exchange, so it runs once and a later check that it is set proves that a new page was
    // opened.
    std::function<void(bool)> m_closed;
    qint64 m_editedId = 0;
    // How the upload page was asked for: replaces the sample menu, a menu exists.
    QList<QPair<bool, bool>> m_uploads;
};

void TestItemsTab::initTestCase()
{
    QVERIFY(menutest::loadLooks());
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
    m_client = menutest::closedClient();
    QVERIFY(menutest::showWindow(m_window));
    // The item form's pages: they hand back how they were left.
    nav::registry().provide<nav::Id::AddMenuItem>([this](std::function<void(bool)> closed) -> QWidget * {
        m_closed = std::move(closed);
        return new QWidget;
    });
    nav::registry().provide<nav::Id::EditMenuItem>(
        [this](qint64 itemId, std::function<void(bool)> closed) -> QWidget * {
            m_editedId = itemId;
            m_closed = std::move(closed);
            return new QWidget;
        });
}

void TestItemsTab::init()
{
    m_repository = std::make_unique<FakeItemRepository>(*m_client);
    // Stored in the order 3, 10, 7, neither rising nor falling, so the expected 10, 7, 3 can come
    // only from sorting. Tests that change an entry by index go by this order: items[1] is id 10,
    // which is shown in row 0. Cola's category holds the word Pizza for the search test.
    m_repository->items = {item(3, QStringLiteral("Garlic Bread"), QStringLiteral("Starters"), QStringLiteral("GB1")),
                           item(10, QStringLiteral("Veg Pizza"), QStringLiteral("Mains")),
                           item(7, QStringLiteral("Cola"), QStringLiteral("Pizza Drinks"))};
    m_syncRepository = std::make_unique<QuietMenuSync>(*m_client);
    m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_syncRepository);
    m_controller = std::make_unique<ManageItemController>(*m_repository, *m_sync);
}

// Takes things down from the users to the used: the widgets first, as the screens hold a reference
// to the controller, then the controller, the sync provider and the repository. m_syncRepository
// waits for init() to replace it, when nothing refers to it any more.
void TestItemsTab::cleanup()
{
    // Direct children only: deleting one deletes its descendants too, and a recursive list would
    // then hold pointers to widgets already gone.
    for (QWidget *child : m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
    // Catches dialogs still open under another parent than m_window. The list is fetched after the
    // loop above, so it does not hold the widgets deleted there.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(widget))
            delete widget;
    CustomToast::closeAll();
    m_controller.reset();
    m_sync.reset();
    m_repository.reset();
}

// Opening the tab starts a load but does not wait for it, so callers wait on shownItems() or the
// loader before they press anything. The tab belongs to m_window, and cleanup() deletes it unless
// the test has done so.
ManageItemScreen *TestItemsTab::openTab(int width)
{
    m_window.resize(width, 800);
    auto *tab = new ManageItemScreen(*m_controller, nullptr, &m_window);
    tab->setGeometry(0, 0, width, 800);
    tab->show();
    return tab;
}

// The row's controls are found by rectangle rather than as widgets, so the click goes to the
// list's viewport at the rectangle's centre. The row must be fully in view. A failed check returns
// from this helper, not from the test that called it.
void TestItemsTab::pressControl(ManageItemScreen *tab, int row, ItemControl control)
{
    const QRect rect = tab->controlRect(row, control);
    QVERIFY(tab->listView()->viewport()->rect().contains(rect));
    QTest::mouseClick(tab->listView()->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestItemsTab::newestFirstAndSearch()
{
    ManageItemScreen *tab = openTab();
    QTRY_COMPARE(idsOf(tab->shownItems()), (QList<qint64>{10, 7, 3}));
    QVERIFY(!tab->isLoaderShown());

    // Name or category, any case, blanks around ignored.
    QTest::keyClicks(tab->searchField(), QStringLiteral("  PIZ "));
    // Item 10 matches by its name, item 7 by its category Pizza Drinks, and item 3 by neither.
    // There is no retry here: the filter has to be in place once the keys are handled.
    QCOMPARE(idsOf(tab->shownItems()), (QList<qint64>{10, 7}));
    QVERIFY(tab->searchField()->clearAction()->isVisible());
    tab->searchField()->clearAction()->trigger();
    QCOMPARE(tab->searchField()->text(), QString());
    QCOMPARE(idsOf(tab->shownItems()), (QList<qint64>{10, 7, 3}));

    // A new visit clears the search and loads again.
    QTest::keyClicks(tab->searchField(), QStringLiteral("bread"));
    QCOMPARE(idsOf(tab->shownItems()), (QList<qint64>{3}));
    // Left with the search still typed in, to show that the text does not carry over to the next
    // visit.
    delete tab;
    // The controller outlives the tab and still has its items, so a full list alone would not
    // prove a new load; the call count does.
    const int loads = m_repository->listCalls;
    ManageItemScreen *again = openTab();
    QTRY_COMPARE(m_repository->listCalls, loads + 1);
    QTRY_COMPARE(idsOf(again->shownItems()), (QList<qint64>{10, 7, 3}));
    QCOMPARE(again->searchField()->text(), QString());
}

void TestItemsTab::emptyShopAndNoMatch()
{
    // The menu import's upload page is not provided (yet, in this run).
    QVERIFY(!nav::registry().offers(nav::Id::AiMenuUpload));
    m_repository->items.clear();
    ManageItemScreen *tab = openTab();
    // The loader is also hidden before a load has begun, so the call count is checked with it.
    QTRY_VERIFY(m_repository->listCalls > 0 && !tab->isLoaderShown());
    QVERIFY(tab->showsMenuSetup());
    // The set-up card stands in for the empty-list text, so the two are not shown together.
    QCOMPARE(tab->emptyText(), QString());
    QVERIFY(!tab->scanButton()->isVisibleTo(tab));
    // With no upload page registered the card offers typing in alone, and scanCard() is null.
    QVERIFY(!tab->menuSetup()->scanCard());
    QVERIFY(tab->menuSetup()->manualCard());
    shoot(tab, QStringLiteral("empty_menu"));

    // Typing the first item in: back from the add page the list loads again,
    // and the card gives way to it.
    const int loads = m_repository->listCalls;
    // The repository gets the item before the page is closed, because closing it starts the load
    // that has to find it.
    m_repository->items = {item(1, QStringLiteral("Tea"), QStringLiteral("Drinks"))};
    QTest::mouseClick(tab->menuSetup()->manualCard(), Qt::LeftButton);
    QVERIFY(m_closed);
    std::exchange(m_closed, {})(true);
    QTRY_COMPARE(m_repository->listCalls, loads + 1);
    QTRY_COMPARE(tab->shownItems().size(), 1);
    QVERIFY(!tab->showsMenuSetup());

    QTest::keyClicks(tab->searchField(), QStringLiteral("zzz"));
    // A search without a match gets the text and not the card: the shop has an item, it is merely
    // filtered out.
    QCOMPARE(tab->emptyText(), l10n::tr("menu_screen_no_item_found"));
    QVERIFY(!tab->showsMenuSetup());
    // The navigator is shared by the whole run and cleanup() does not touch it, so the pages
    // pushed here are popped until there is nothing left to pop.
    while (navigatorKey().pop()) {
    }
}

void TestItemsTab::reloadReachesWhatEqualityLeavesOut()
{
    ManageItemScreen *tab = openTab();
    QTRY_COMPARE(idsOf(tab->shownItems()), (QList<qint64>{10, 7, 3}));
    // Items compare equal without their variants and category id; a row
    // still takes a change of either.
    m_repository->items[0].variants = {variant(1, QStringLiteral("Small"), QStringLiteral("S1"))};
    m_repository->items[1].categoryId = 2;
    // Neither the ids nor their order change, so an update that was skipped because the old and
    // new lists compare equal would fail the checks below.
    QCoro::waitFor(m_controller->getItems());
    QCOMPARE(idsOf(tab->shownItems()), (QList<qint64>{10, 7, 3}));
    // Row 0 shows id 10, stored at index 1, and row 2 shows id 3, stored at index 0.
    QCOMPARE(tab->shownItems().at(0).categoryId, 2);
    QCOMPARE(tab->shownItems().at(2).variants.size(), 1);
}

void TestItemsTab::soldOutSwitchShowsBusyAndRefusesSecondTap()
{
    // Set before the first tap, so both switch calls stop at the gate and the busy state lasts
    // until the test ends it.
    m_repository->holdSwitches = true;
    ManageItemScreen *tab = openTab();
    QTRY_COMPARE(tab->shownItems().size(), 3);
    pressControl(tab, 0, StockControl);
    // Checked without a retry, because the call is recorded while the click is being handled.
    QCOMPARE(m_repository->soldOutCalls, (QList<QPair<int, qint64>>{{1, 10}}));
    QVERIFY(m_controller->isUpdatingStock(10));
    // Busy: the second tap sends nothing; the status of the same item still goes.
    pressControl(tab, 0, StockControl);
    QCOMPARE(m_repository->soldOutCalls.size(), 1);
    // Stock and status are tracked apart for each item, so a pending sold-out change does not
    // block the status switch.
    pressControl(tab, 0, StatusControl);
    QCOMPARE(m_repository->statusCalls, (QList<QPair<int, qint64>>{{0, 10}}));
    shoot(tab, QStringLiteral("busy"));

    // Both calls are waiting at the same gate, so this one signal finishes both.
    emit m_repository->gate.opened();
    QTRY_VERIFY(!m_controller->isUpdatingStock(10) && !m_controller->isUpdatingStatus(10));
    // The fake still holds the old values, so these come from the controller applying each change
    // once its call succeeded.
    QCOMPARE(tab->shownItems().at(0).soldOutFlag, 1);
    QCOMPARE(tab->shownItems().at(0).status, 0);
}

void TestItemsTab::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("leaveFirst");
    QTest::newRow("confirmed") << true << false;
    QTest::newRow("cancelled") << false << false;
    // The question can outlive the tab it was asked from; a yes given after the tab is hidden must
    // not delete anything.
    QTest::newRow("confirmed after the tab was left") << true << true;
}

void TestItemsTab::deleteAsksFirst()
{
    QFETCH(bool, confirm);
    QFETCH(bool, leaveFirst);
    ManageItemScreen *tab = openTab();
    QTRY_COMPARE(tab->shownItems().size(), 3);
    // Row 1 is item 7, Cola, whose name the question below has to show.
    pressControl(tab, 1, DeleteControl);
    managemenu::DeleteConfirmDialog *dialog = nullptr;
    // The assignment is inside the condition on purpose: it is repeated until the dialog is open,
    // and dialog then points to it. The extra parentheses keep the macro argument in one piece and
    // mark the assignment as intended.
    QTRY_VERIFY((dialog = testsupport::openDialog<managemenu::DeleteConfirmDialog>()));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("deleteConfirmMessage"))->text(),
             l10n::tr("managemenu_are_you_sure_you_want_to_delete") + QStringLiteral(" 'Cola'?"));
    QCOMPARE(dialog->confirmButton()->text(), l10n::tr("managemenu_delete_1"));
    // Hiding the tab stands for leaving it; the dialog stays open and can still be answered.
    if (leaveFirst)
        tab->hide();
    QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    if (confirm && !leaveFirst) {
        QTRY_COMPARE(idsOf(tab->shownItems()), (QList<qint64>{10, 3}));
        QCOMPARE(m_repository->deleteCalls, (QList<qint64>{7}));
    } else {
        // There is no signal for something that does not happen, so the event loop gets a short
        // fixed time in which a wrong delete could show up.
        QTest::qWait(50);
        QVERIFY(m_repository->deleteCalls.isEmpty());
        QCOMPARE(m_controller->items().size(), 3);
    }
}

void TestItemsTab::addAndEditPages()
{
    ManageItemScreen *tab = openTab();
    QTRY_COMPARE(tab->shownItems().size(), 3);
    QVERIFY(tab->addButton()->isEnabled());
    const int loads = m_repository->listCalls;
    // Back from the add page: loaded again whatever it says.
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    QVERIFY(m_closed);
    // False means nothing was saved, and yet the list loads again: the add page reloads on any
    // return.
    std::exchange(m_closed, {})(false);
    QTRY_COMPARE(m_repository->listCalls, loads + 1);

    // Back from the edit page: only when it saved.
    pressControl(tab, 2, EditControl);
    // Row 2 is the oldest item, id 3, and row 0 below is id 10, which shows that the row is mapped
    // to the right item at both ends of the list.
    QCOMPARE(m_editedId, qint64(3));
    QVERIFY(m_closed);
    std::exchange(m_closed, {})(false);
    QTest::qWait(50);
    // Still the one load from the add page; the edit page that was left without saving has added
    // none.
    QCOMPARE(m_repository->listCalls, loads + 1);
    pressControl(tab, 0, EditControl);
    QCOMPARE(m_editedId, qint64(10));
    std::exchange(m_closed, {})(true);
    QTRY_COMPARE(m_repository->listCalls, loads + 2);
    while (navigatorKey().pop()) {
    }
}

// Covers the two kinds of stored name. A full web address is kept and merely encoded; anything
// else is trimmed and becomes one path segment below the picture folder, so " pizza 1.jpg " ends
// as pizza%201.jpg.
void TestItemsTab::thumbnailAddress_data()
{
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("inFolder");   // empty: the name itself, or nothing
    QTest::addColumn<QString>("address");
    QTest::newRow("web address") << std::optional<QString>(QStringLiteral("https://cdn.test/a b.png")) << QString()
                                 << QStringLiteral("https://cdn.test/a%20b.png");
    QTest::newRow("file name") << std::optional<QString>(QStringLiteral(" pizza 1.jpg "))
                               << QStringLiteral("pizza%201.jpg") << QString();
    // The slashes are encoded as %2F, so the name stays a single segment and cannot climb to a
    // parent folder.
    QTest::newRow("no way out of the folder")
        << std::optional<QString>(QStringLiteral("../../secret")) << QStringLiteral("..%2F..%2Fsecret") << QString();
    QTest::newRow("none") << std::optional<QString>() << QString() << QString();
    // A name of blanks counts as no name, so it gives an empty address rather than the bare
    // folder.
    QTest::newRow("blank") << std::optional<QString>(QStringLiteral("  ")) << QString() << QString();
}

void TestItemsTab::thumbnailAddress()
{
    QFETCH(std::optional<QString>, name);
    QFETCH(QString, inFolder);
    QFETCH(QString, address);
    const QUrl url = itemImageUrl(name);
    // An empty inFolder marks the rows that do not use the folder: the web address and the two
    // cases without a picture.
    if (inFolder.isEmpty()) {
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
        return;
    }
    // The folder is built from the Admin endpoint's base address, which may or may not end in a
    // slash, so one is added where needed. Both sides are compared fully encoded; otherwise %2F
    // and %20 could be shown decoded and hide a difference.
    QString folder = testsupport::serverClient().settings().baseUrl(ApiEndpoint::Admin).toString(QUrl::FullyEncoded);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QCOMPARE(url.toString(QUrl::FullyEncoded), folder + QStringLiteral("FoodItemImages/") + inFolder);
}

// An item with variants gets a line for each variant and none for itself. A line can be used when
// its barcode has something other than blanks: "T1 " counts, "  " does not.
void TestItemsTab::barcodeLines_data()
{
    QTest::addColumn<ManageItemModel>("shown");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<bool>>("usable");
    QTest::newRow("item without variants")
        << item(1, QStringLiteral("Tea"), QString(), QStringLiteral("T1 ")) << QStringLiteral("Print Barcode")
        << QStringList{QStringLiteral("Tea")} << QList<bool>{true};
    QTest::newRow("blank barcode") << item(1, QStringLiteral("Tea"), QString(), QStringLiteral("  "))
                                   << QStringLiteral("Print Barcode") << QStringList{QStringLiteral("Tea")}
                                   << QList<bool>{false};
    QTest::newRow("variants, one without barcode")
        << item(2, QStringLiteral("Pizza"), QString(), QString(),
                {variant(1, QStringLiteral("Small"), QStringLiteral("S1")), variant(2, QStringLiteral("Medium"), {}),
                 variant(3, QStringLiteral("Large"), QStringLiteral("L1"))})
        << QStringLiteral("Print Barcode (Variants)")
        << QStringList{QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")}
        << QList<bool>{true, false, true};
}

void TestItemsTab::barcodeLines()
{
    QFETCH(ManageItemModel, shown);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, usable);
    QList<QPair<QString, int>> prints;
    // The dialog is on the stack and is not shown; the lines and the state of their buttons must
    // be there right after construction. It is destroyed before m_window, its parent.
    PrintBarcodeDialog dialog(
        shown,
        [&](const QString &barcode, int count) {
            prints.append({barcode, count});
        },
        &m_window);
    QCOMPARE(dialog.title(), title);
    // Checked first, as the loop below reads the lines by index.
    QCOMPARE(dialog.lines().size(), names.size());
    for (int index = 0; index < names.size(); ++index) {
        BarcodePrintLine *line = dialog.lines().at(index);
        QCOMPARE(line->name(), names.at(index));
        QCOMPARE(line->printButton()->isEnabled(), usable.at(index));
        QCOMPARE(line->plusButton()->isEnabled(), usable.at(index));
        QCOMPARE(line->minusButton()->isEnabled(), usable.at(index));
    }
    // Building the lines must not send a print on its own.
    QVERIFY(prints.isEmpty());
}

void TestItemsTab::countersAndRepeatedPrints()
{
    // The blank at the end of "S1 " is there to show that the dialog passes a barcode on
    // unchanged.
    m_repository->items = {item(2, QStringLiteral("Pizza"), QStringLiteral("Mains"), QString(),
                                {variant(1, QStringLiteral("Small"), QStringLiteral("S1 ")),
                                 variant(2, QStringLiteral("Large"), QStringLiteral("L1"))})};
    QList<QPair<QString, int>> prints;
    ManageItemScreen *tab = openTab();
    // Replaces the real print dispatch before the dialog is opened, so the presses below end up in
    // prints.
    tab->setPrintBarcodes([&](const QString &barcode, int count) { prints.append({barcode, count}); });
    QTRY_COMPARE(tab->shownItems().size(), 1);
    // The item's own barcode is empty, its variants' are not: it prints.
    pressControl(tab, 0, PrintControl);
    PrintBarcodeDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = testsupport::openDialog<PrintBarcodeDialog>()));
    BarcodePrintLine *small = dialog->lines().at(0);
    // The counter starts at 1, which is also its lowest value, so this press changes nothing.
    QTest::mouseClick(small->minusButton(), Qt::LeftButton);
    QCOMPARE(small->count(), 1);
    // Ten presses take the counter from 1 to 11, and one minus then brings it to 10, the count
    // both prints of the small size carry.
    for (int press = 0; press < 10; ++press)
        QTest::mouseClick(small->plusButton(), Qt::LeftButton);
    QCOMPARE(small->count(), 11);
    QTest::mouseClick(small->minusButton(), Qt::LeftButton);
    QTest::mouseClick(small->printButton(), Qt::LeftButton);
    QTest::mouseClick(small->printButton(), Qt::LeftButton);
    // Each line keeps its own counter: the large size is still at 1 and prints one label.
    QTest::mouseClick(dialog->lines().at(1)->printButton(), Qt::LeftButton);
    // As stored; the dispatch trims. The dialog stays open.
    QCOMPARE(prints, (QList<QPair<QString, int>>{
                         {QStringLiteral("S1 "), 10}, {QStringLiteral("S1 "), 10}, {QStringLiteral("L1"), 1}}));
    QVERIFY(dialog->isVisible());
    QCOMPARE(small->count(), 10);
    shoot(dialog, QStringLiteral("barcode"));
}

void TestItemsTab::noLabelPrinter()
{
    // First no print dispatch on this terminal at all, then the real one with
    // no printer saved.
    for (const bool dispatch : {false, true}) {
        if (dispatch) {
            // The empty list is saved before the provider is made, so there is no printer for it
            // to find.
            QCoro::waitFor(AppPref::setPrinterList({}));
            // The registration is not undone, so the provider stays for the tests that run after
            // this one.
            getIt().registerInstance(std::make_unique<PrinterProvider>());
        }
        // Removes the first round's message, which would otherwise satisfy the check of the second
        // round at once.
        CustomToast::closeAll();
        ManageItemModel tea = item(1, QStringLiteral("Tea"), QString(), QStringLiteral("T1"));
        // The dispatch is asked for inside the loop, after the registration, so the second round
        // gets the one that has a provider behind it.
        PrintBarcodeDialog dialog(tea, labelPrinterDispatch(), &m_window);
        dialog.show();
        QTest::mouseClick(dialog.lines().at(0)->printButton(), Qt::LeftButton);
        QTRY_VERIFY(testsupport::toastTexts(CustomToast::Kind::Failure)
                        .contains(QStringLiteral("Configure a printer for label printing first")));
        QVERIFY(dialog.isVisible());
    }
}

// The layout changes below 600 pixels, so one width is taken from each side of that limit.
void TestItemsTab::manageMenuScreen_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("desktop") << 1280;
    QTest::newRow("phone") << 400;
}

void TestItemsTab::manageMenuScreen()
{
    QFETCH(int, width);
    m_repository->items.append(item(12, QStringLiteral("Paneer Butter Masala With Extra Long Name For Two Lines"),
                                    QStringLiteral("Main Course"), QStringLiteral("PB1")));
    // Index 1 is item 10, so the picture taken below also has a sold-out row in it.
    m_repository->items[1].soldOutFlag = 1;
    int built = 0;
    // The screen makes its content through this function, so built counts how often the content is
    // created.
    QList<managemenu::ManageMenuScreen::Tab> tabs{{managemenu::ManageMenuTab::items, [&](QWidget *parent) -> QWidget * {
                                                       ++built;
                                                       return new ManageItemScreen(*m_controller, nullptr, parent);
                                                   }}};
    m_window.resize(width, 800);
    auto *screen = new managemenu::ManageMenuScreen(*m_sync, tabs, &m_window);
    screen->setGeometry(0, 0, width, 800);
    screen->show();
    QCOMPARE(screen->currentTab(), managemenu::ManageMenuTab::items);
    // The outlet becomes the signed-in shop, which keys the content anew.
    QTRY_COMPARE(screen->contentKey(), QStringLiteral("items_1001"));
    // Fetched only after the key has settled: the change of outlet replaces the content, and an
    // earlier pointer would belong to the old one.
    auto *tab = qobject_cast<ManageItemScreen *>(screen->content());
    QVERIFY(tab);
    // Three items from init() and the one with the long name.
    QTRY_COMPARE(tab->shownItems().size(), 4);
    QCOMPARE(tab->isNarrow(), width < 600);
    QCOMPARE(tab->addButton()->text(), l10n::tr(width < 600 ? "managemenu_add" : "managemenu_add_item"));
    QVERIFY(tab->searchField()->placeholderText() == l10n::tr("managemenu_search_items"));
    QTest::qWait(50);
    shoot(screen, QLatin1String(width < 600 ? "phone" : "desktop"));

    // Choosing the tab again builds nothing; only a new outlet does.
    const int before = built;
    QTest::mouseClick(screen->tabBar()->buttonOf(managemenu::ManageMenuTab::items), Qt::LeftButton);
    QCOMPARE(built, before);
    // The key is made of the tab and the outlet, so the same tab under outlet 2002 counts as
    // different content and is built again at once.
    m_sync->setSelectedOutletId(QStringLiteral("2002"));
    QCOMPARE(screen->contentKey(), QStringLiteral("items_2002"));
    QCOMPARE(built, before + 1);
}

// Registers the page once for the run; the registry keeps it, so the second data row finds it
// already offered. The page records its two arguments and does nothing else, and m_uploads has to
// be cleared by the test that reads it.
void TestItemsTab::provideUpload()
{
    if (nav::registry().offers(nav::Id::AiMenuUpload))
        return;
    nav::registry().provide<nav::Id::AiMenuUpload>([this](bool replacesSampleMenu, bool hasExistingMenu) -> QWidget * {
        m_uploads.append({replacesSampleMenu, hasExistingMenu});
        return new QWidget;
    });
}

void TestItemsTab::scanEntryPoints_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide: the tab's top row") << 1280;
    QTest::newRow("phone: the app bar") << 400;
}

void TestItemsTab::scanEntryPoints()
{
    QFETCH(int, width);
    const bool phone = width < 600;
    provideUpload();
    m_uploads.clear();
    // Puts a bare page at the bottom of an empty stack, so that the pop() further down has
    // something beneath the upload page to return to.
    if (navigatorKey().depth() == 0)
        navigatorKey().push(new QWidget);
    m_repository->items.clear();
    // The second tab is an empty widget; it is there to have somewhere to switch to.
    QList<managemenu::ManageMenuScreen::Tab> tabs{
        {managemenu::ManageMenuTab::items,
         [&](QWidget *parent) -> QWidget * { return new ManageItemScreen(*m_controller, nullptr, parent); }},
        {managemenu::ManageMenuTab::categories, [](QWidget *parent) { return new QWidget(parent); }}};
    m_window.resize(width, 800);
    auto *screen = new managemenu::ManageMenuScreen(*m_sync, tabs, &m_window);
    screen->setGeometry(0, 0, width, 800);
    screen->show();
    QTRY_COMPARE(screen->contentKey(), QStringLiteral("items_1001"));
    auto *tab = qobject_cast<ManageItemScreen *>(screen->content());
    QVERIFY(tab);
    QTRY_VERIFY(m_repository->listCalls > 0 && tab->showsMenuSetup());
    // Asked anew at each use. isVisibleTo() looks at the widget's place within its parent, so the
    // answer does not depend on whether the window itself is on the screen.
    const auto phoneAction = [&] { return screen->scanAction()->isVisibleTo(screen); };
    // Reads the tab it captured, so it is not used any more once another tab has been chosen.
    const auto wideButton = [&] { return tab->scanButton()->isVisibleTo(tab); };
    // No items: no scan button, but the card's scan.
    QVERIFY(!phoneAction() && !wideButton());
    QVERIFY(tab->menuSetup()->scanCard());
    shoot(screen, QLatin1String(phone ? "empty_menu_phone" : "empty_menu_wide"));

    // From the card there is no menu to replace; back from it the list loads.
    int loads = m_repository->listCalls;
    QTest::mouseClick(tab->menuSetup()->scanCard(), Qt::LeftButton);
    // The first value says that the sample menu is to be replaced, the second that a menu exists.
    // An empty shop has neither.
    QCOMPARE(m_uploads, (QList<QPair<bool, bool>>{{false, false}}));
    // In place before the page is popped, because going back starts the load that reads it. Unlike
    // the add page, the upload page has no callback: the pop alone is the sign.
    m_repository->items = {item(3, QStringLiteral("Garlic Bread"), QStringLiteral("Starters")),
                           item(7, QStringLiteral("Cola"), QStringLiteral("Drinks"))};
    QVERIFY(navigatorKey().pop());
    QTRY_COMPARE(m_repository->listCalls, loads + 1);
    QTRY_COMPARE(tab->shownItems().size(), 2);
    // One scan button at a time: the app bar has it on the phone, the tab's top row on the wide
    // screen.
    QCOMPARE(phoneAction(), phone);
    QCOMPARE(wideButton(), !phone);
    shoot(screen, QLatin1String(phone ? "scan_phone" : "scan_wide"));

    // The full list decides, not the search.
    QTest::keyClicks(tab->searchField(), QStringLiteral("zzz"));
    QCOMPARE(tab->emptyText(), l10n::tr("menu_screen_no_item_found"));
    // Nothing matches zzz, but the shop still has its two items, so the scan button stays where it
    // was.
    QCOMPARE(phoneAction(), phone);
    QCOMPARE(wideButton(), !phone);

    // Over the menu there is; back from it the list loads, nothing imported.
    loads = m_repository->listCalls;
    if (phone)
        screen->scanAction()->click();
    else
        QTest::mouseClick(tab->scanButton(), Qt::LeftButton);
    // Now a menu exists, and it is not the sample one being replaced, so the pair is false and
    // true.
    QCOMPARE(m_uploads.last(), (QPair<bool, bool>{false, true}));
    QVERIFY(navigatorKey().pop());
    QTRY_COMPARE(m_repository->listCalls, loads + 1);

    // The other tabs have no scan action.
    screen->selectTab(managemenu::ManageMenuTab::categories);
    QVERIFY(!phoneAction());
    screen->selectTab(managemenu::ManageMenuTab::items);
    // The content is fetched again, as the earlier pointer may have gone when the tab was changed.
    auto *again = qobject_cast<ManageItemScreen *>(screen->content());
    QVERIFY(again);
    QCOMPARE(screen->scanAction()->isVisibleTo(screen), phone);
    // Clears the shared page stack for the next data row.
    while (navigatorKey().pop()) {
    }
}

QTEST_MAIN(TestItemsTab)
#include "tst_items_tab.moc"
