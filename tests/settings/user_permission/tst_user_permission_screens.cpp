// The permission editor's screens: the staff list's states and search, a
// waiter's and a cashier's editor, the all-rows with their mixed mark, the
// save button, the question before unsaved changes are left, and a save that
// the stand-in back end keeps for the next opening.
#include "core/network/api_client.h"
#include "fake_permission_staff.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/user_permission/permission_staff_source.h"
#include "settings/user_permission/user_permission_provider.h"
#include "settings/user_permission/user_permission_repository.h"
#include "settings/user_permission/user_permission_staff_provider.h"
#include "settings/user_permission/view/permission_table.h"
#include "settings/user_permission/view/staff_permission_search_bar.h"
#include "settings/user_permission/view/staff_permission_table.h"
#include "settings/view/unsaved_changes_dialog.h"
#include "settings/user_permission/view/user_permission_detail_screen.h"
#include "settings/user_permission/view/user_permission_staff_screen.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/program_looks.h"
#include "support/screenshot.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace settings;
using permissiontest::FakeStaff;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// The fake server files canned replies and recorded requests under these exact paths, so a change
// here must follow the path the repository asks for.
const QString kGet = QStringLiteral("/api/UserPermission/GetPermissions");
const QString kSave = QStringLiteral("/api/UserPermission/SavePermissions");

// Four users that cover the cases the list has to tell apart: anna (id 3, type 1), wendy (id 4,
// type 2), newbie without an id, and an administrator of type 3. With the administrator left out,
// the shown rows are anna 0, wendy 1 and newbie 2, and the tests address them by those numbers, so
// reordering this list breaks them.
QList<PermissionStaffUser> someStaff()
{
    return {{3, QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Kim"), 1, 1},
            {4, QStringLiteral("wendy"), QStringLiteral("Wendy"), QString(), 2, 1},
            {std::nullopt, QStringLiteral("newbie"), QString(), QString(), 2, 1},
            {1, QStringLiteral("Admin"), QString(), QString(), 3, 1}};
}

// Rows of one group; flags as "view export" pairs, e.g. {"11", "01"}.
QByteArray rows(int firstId, const QStringList &flags)
{
    QByteArrayList out;
    // One arg() call fills all the %1 places at once, so id, key and name stay in step. rows(100,
    // {"11", "01"}) gives row 100 with both flags true and row 101 with can_view false and
    // can_export true. Each flag string needs at least two characters.
    for (int index = 0; index < flags.size(); ++index)
        out << QStringLiteral(R"({"permission_master_id":%1,"permission_key":"k%1","permission_name":"Row %1",)"
                              R"("can_view":%2,"can_export":%3})")
                   .arg(firstId + index)
                   .arg(flags[index][0] == QLatin1Char('1') ? "true" : "false")
                   .arg(flags[index][1] == QLatin1Char('1') ? "true" : "false")
                   .toUtf8();
    // An empty flag list joins to nothing and leaves "[]", a valid group without rows.
    return "[" + out.join(',') + "]";
}

// Order rows count from id 1 and report rows from id 100, so the two groups cannot share an id
// while there are fewer than 100 orders. The user_id is 3 whichever user was asked for.
QByteArray table(const QStringList &orders, const QStringList &reports)
{
    return R"({"success":true,"data":{"user_id":3,"order_permissions":{"permissions":)" + rows(1, orders)
           + R"(},"report_permissions":{"permissions":)" + rows(100, reports) + "}}}";
}

// Marks a copy of the reply to be kept back by the server until releaseHeld(), which gives a test
// time to look at the screen while the request is still running.
CannedReply held(CannedReply reply)
{
    reply.held = true;
    return reply;
}

}   // namespace

// Drives the real screens and providers against a local HTTP server and a fake staff store.
// Server, client and window last for the whole run, while repository, providers and staff store
// are made anew for each test. A test pushes a screen on the navigator, acts on it with simulated
// clicks and keys, and then checks the widgets, the provider and the requests the server recorded.
class TestUserPermissionScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each data row too, so the rows of editorBody() and
    // allRows() do not see one another's state.
    void init();
    void cleanup();

    void staffListStates();
    void searchWithoutMatches();
    void manageButtons();
    void editorBody_data();
    void editorBody();
    void allRows_data();
    void allRows();
    void saveButton();
    void leavingWithUnsavedChanges();
    void failedLoadOffersRetry();
    void savedRulesComeBackFromTheStandIn();
    void grabs();

private:
    // Gives null when the editor never gets past its loading page, so callers check the result
    // before they use it.
    UserPermissionDetailScreen *openEditor(int userType, const QByteArray &reply);
    void resize(int width, int height);

    // Members are destroyed from the last to the first: the providers go before the repository,
    // store and client they were built on, and also before the window. Keep that order when adding
    // one.
    FakeHttpServer m_server;
    QTemporaryDir m_dir;
    QWidget m_window;
    // Owned by m_window as its child widget, hence a plain pointer.
    QStackedWidget *m_host = nullptr;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<UserPermissionRepository> m_repository;
    std::unique_ptr<UserPermissionProvider> m_permissions;
    std::unique_ptr<FakeStaff> m_staffStore;
    std::unique_ptr<UserPermissionStaffProvider> m_staff;
};

void TestUserPermissionScreens::initTestCase()
{
    // The server has to run before its base URL is read below. A failed check here stops the whole
    // test class, as Qt Test runs no test function after a failed initTestCase().
    QVERIFY(m_server.start());
    ApiSettings api;
    api.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(api);
    // Points the preferences at the temporary directory before init(), so the run works on a file
    // of its own that goes away with the directory.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    // The assets root comes before the load of the English texts, which the later comparisons with
    // l10n::tr() and with literal messages need.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    m_host = new QStackedWidget(&m_window);
    resize(1280, 800);
    // isVisible() is true only when all parents are shown as well, so the visibility checks in the
    // tests depend on this window being on screen.
    m_window.show();
    // From here on navigatorKey() puts its screens into m_host, so the host must exist first.
    navigatorKey().attach(m_host);
    CustomToast::setHost(&m_window);
}

void TestUserPermissionScreens::init()
{
    CustomToast::closeAll();
    // Drops what earlier tests sent, since several tests compare absolute request counts.
    m_server.clearRequests();
    // The usual answer to a save. A test that needs another one, as saveButton() does, sets its
    // own reply over it.
    m_server.reply("POST", kSave, CannedReply::json(R"({"success":true,"message":""})"));
    m_repository = std::make_unique<UserPermissionRepository>(*m_client);
    m_permissions = std::make_unique<UserPermissionProvider>(*m_repository);
    // A new store also starts its fetch counter at zero, which the checks for exactly one fetch
    // rely on.
    m_staffStore = std::make_unique<FakeStaff>();
    m_staff = std::make_unique<UserPermissionStaffProvider>(*m_staffStore);
    // Undoes the narrow sizes that editorBody() and grabs() leave behind.
    resize(1280, 800);
    // A screen below, as the settings hub is.
    navigatorKey().pushAndRemoveAll(new QWidget);
}

void TestUserPermissionScreens::cleanup()
{
    // A test that fails halfway may leave the question open. It is closed here so that the next
    // test does not find it through openDialog().
    if (auto *dialog = testsupport::openDialog<UnsavedChangesDialog>())
        dialog->reject();
    // Replaces the whole stack with a blank widget, so no screen stays that was built on the
    // providers init() is about to replace.
    navigatorKey().pushAndRemoveAll(new QWidget);
    QTest::qWait(0);   // the popped screens go on a later turn
    // Deferred deletions normally wait for the event loop. Sending them by hand makes sure the old
    // screens are really gone while their providers still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The host sits in the window without a layout, so it does not follow the window's size by itself
// and both are resized together.
void TestUserPermissionScreens::resize(int width, int height)
{
    m_window.resize(width, height);
    m_host->resize(width, height);
}

// Opens the editor for user 3 with the given reply and waits until the load has ended, in success
// or failure. The user type picks the body: 1 for a cashier, 2 for a waiter.
UserPermissionDetailScreen *TestUserPermissionScreens::openEditor(int userType, const QByteArray &reply)
{
    m_server.reply("GET", kGet, CannedReply::json(reply));
    // Counted before the push, because a test may open more than one editor and earlier requests
    // must not pass for this one's.
    const qsizetype asked = m_server.requestsTo(kGet).size();
    auto *screen = new UserPermissionDetailScreen(*m_permissions, 3, QStringLiteral("anna"), userType);
    navigatorKey().push(screen);
    // Both conditions are needed: a new request must have reached the server, and the screen must
    // have left its loading page. Without the first, a page shown before the fetch began would end
    // the wait too early. After ten seconds the function gives up and returns null.
    if (!QTest::qWaitFor(
            [&] {
                return m_server.requestsTo(kGet).size() > asked
                       && screen->bodyPage() != UserPermissionDetailScreen::LoadingPage;
            },
            10000))
        return nullptr;
    // Lays out the rows that just came, so that taps land on their boxes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return screen;
}

// Walks one table through its pages by changing the store under it: loader, list with and without
// the thin bar, and the page for no staff.
void TestUserPermissionScreens::staffListStates()
{
    // Set before the screen is built, so that the first page it shows is the loader.
    m_staffStore->loading = true;
    auto *screen = new UserPermissionStaffScreen(*m_staff, *m_permissions);
    navigatorKey().push(screen);
    StaffPermissionTable *table = screen->table();
    QTRY_COMPARE(m_staffStore->fetches, 1);   // after the first frame
    QCOMPARE(table->page(), StaffPermissionTable::LoaderPage);

    // Staff while a reload runs: the list with the thin bar over it.
    m_staffStore->set(someStaff(), true);
    QCOMPARE(table->page(), StaffPermissionTable::ListPage);
    QVERIFY(table->isLoadingBarShown());
    m_staffStore->set(someStaff(), false);
    QVERIFY(!table->isLoadingBarShown());
    // Four users went in and three rows come out.
    QCOMPARE(table->rowCount(), 3);   // the administrator is not listed
    QCOMPARE(table->user(0).userName, QStringLiteral("anna"));

    // Nobody to manage: the message and a retry that downloads again.
    m_staffStore->set({someStaff().last()}, false);
    QCOMPARE(table->page(), StaffPermissionTable::NoStaffPage);
    QTest::mouseClick(table->retryButton(), Qt::LeftButton);
    // The first fetch came from opening the screen, the second from the retry button.
    QTRY_COMPARE(m_staffStore->fetches, 2);
}

void TestUserPermissionScreens::searchWithoutMatches()
{
    // Puts the staff in place before the screen opens; the set() further down announces them with
    // the loading state off.
    m_staffStore->users = someStaff();
    auto *screen = new UserPermissionStaffScreen(*m_staff, *m_permissions);
    navigatorKey().push(screen);
    QTRY_COMPARE(m_staffStore->fetches, 1);
    m_staffStore->set(someStaff(), false);
    QLineEdit *field = screen->searchBar()->field();
    QTest::keyClicks(field, QStringLiteral("zoe"));
    // A search without a match stays on the list page and shows its message there, unlike a shop
    // without staff, which gets a page of its own.
    QVERIFY(screen->table()->showsNoMatch());
    QCOMPARE(screen->table()->page(), StaffPermissionTable::ListPage);   // under the header
    QTest::keyClicks(field, QString());
    field->clear();   // what the field's clear button does
    QVERIFY(!screen->table()->showsNoMatch());
    QCOMPARE(screen->table()->rowCount(), 3);
    // The leading space and the capitals are deliberate: " WEN" must still find wendy, so the
    // search ignores outer blanks and case.
    QTest::keyClicks(field, QStringLiteral(" WEN"));
    QCOMPARE(screen->table()->rowCount(), 1);
}

// Checks that a manage button opens the editor for the user of its own row, and that a user who
// has no id yet cannot be opened.
void TestUserPermissionScreens::manageButtons()
{
    auto *screen = new UserPermissionStaffScreen(*m_staff, *m_permissions);
    navigatorKey().push(screen);
    QTRY_COMPARE(m_staffStore->fetches, 1);
    m_staffStore->set(someStaff(), false);
    QTableView *view = screen->table()->view();
    // Has to be in place before the click, because the editor asks for the permissions as soon as
    // it opens.
    m_server.reply("GET", kGet, CannedReply::json(table({"10"}, {})));
    // The user without an id: nothing opens.
    QCOMPARE(screen->table()->user(2).userName, QStringLiteral("newbie"));
    // The table gives a rectangle and no button widget, so the click goes to the view's viewport,
    // which is where an item view receives its mouse events.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, screen->table()->manageRect(2).center());
    QCOMPARE(navigatorKey().current(), screen);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, screen->table()->manageRect(1).center());
    // The cast gives null if another kind of screen is on top, which the next check turns into a
    // failure.
    auto *editor = qobject_cast<UserPermissionDetailScreen *>(navigatorKey().current());
    QVERIFY(editor);
    QTRY_COMPARE(m_server.requestsTo(kGet).size(), 1);
    // The id 4 is wendy's in someStaff(), so the request proves that row 1 was mapped to the right
    // user.
    QCOMPARE(m_server.requestsTo(kGet).first().query.queryItemValue(QStringLiteral("user_id")), QStringLiteral("4"));
    QTRY_COMPARE(editor->bodyPage(), UserPermissionDetailScreen::WaiterPage);   // wendy waits tables
}

void TestUserPermissionScreens::editorBody_data()
{
    QTest::addColumn<int>("userType");
    QTest::addColumn<int>("width");
    // The page travels as a plain int and is cast back for the comparison in editorBody().
    QTest::addColumn<int>("page");
    // The rows pair both user types with both widths: the page depends on the type and must stay
    // the same when the window gets narrow.
    QTest::newRow("waiter, wide") << 2 << 1280 << int(UserPermissionDetailScreen::WaiterPage);
    QTest::newRow("waiter, narrow") << 2 << 400 << int(UserPermissionDetailScreen::WaiterPage);
    QTest::newRow("cashier, wide") << 1 << 1280 << int(UserPermissionDetailScreen::CashierPage);
    QTest::newRow("cashier, narrow") << 1 << 400 << int(UserPermissionDetailScreen::CashierPage);
}

void TestUserPermissionScreens::editorBody()
{
    QFETCH(int, userType);
    QFETCH(int, width);
    QFETCH(int, page);
    // Resized before the editor opens, so that it is built at the tested width.
    resize(width, 780);
    UserPermissionDetailScreen *screen = openEditor(userType, table({"10", "00"}, {"11", "10", "00"}));
    QVERIFY(screen);
    QCOMPARE(int(screen->bodyPage()), page);
    if (page == UserPermissionDetailScreen::WaiterPage) {
        PermissionTable *orders = screen->waiterOrders();
        QVERIFY(orders->isVisible());
        QVERIFY(!screen->tabBar()->isVisible());
        // A waiter's table has no export column at all: its box getters give null, so code that
        // reads them must check first.
        QVERIFY(!orders->showsExport() && !orders->allExportBox() && !orders->exportBox(0));
        QCOMPARE(orders->rowCount(), 2);
        // The waiter's body has no tabs, so the rest applies to the cashier alone.
        return;
    }
    QVERIFY(screen->tabBar()->isVisible());
    // A cashier's editor starts on the reports, so the order table is reached through its tab.
    QCOMPARE(screen->currentTab(), UserPermissionDetailScreen::ReportTab);
    QVERIFY(screen->cashierReports()->isVisible() && screen->cashierReports()->showsExport());
    QCOMPARE(screen->cashierReports()->rowCount(), 3);
    QTest::mouseClick(screen->tabButton(UserPermissionDetailScreen::OrderTab), Qt::LeftButton);
    QCOMPARE(screen->currentTab(), UserPermissionDetailScreen::OrderTab);
    QVERIFY(screen->cashierOrders()->isVisible() && !screen->cashierOrders()->showsExport());
    // The two tab buttons exclude each other: choosing one must release the other.
    QVERIFY(screen->tabButton(UserPermissionDetailScreen::OrderTab)->isChecked());
    QVERIFY(!screen->tabButton(UserPermissionDetailScreen::ReportTab)->isChecked());
}

// The flags are written as in rows(): "10" means view without export. "shown" is the state of the
// all-box before the tap, "after" the flags of the rows once it was tapped.
void TestUserPermissionScreens::allRows_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("after");
    // A mixed box goes to fully granted and not to cleared: the middle row turns from "00" to
    // "10", and the exports stay as they were.
    QTest::newRow("mixed views: a tap grants all")
        << "report"
        << "view" << QStringList{"10", "00", "10"} << int(Qt::PartiallyChecked) << QStringList{"10", "10", "10"};
    // Taking exports away leaves the views alone, so "11" becomes "10".
    QTest::newRow("all exports: a tap clears them, views stay")
        << "report"
        << "export" << QStringList{"11", "11"} << int(Qt::Checked) << QStringList{"10", "10"};
    // Export without view is not left standing: granting all exports lifts "00" straight to "11".
    QTest::newRow("no export: a tap grants export and view")
        << "report"
        << "export" << QStringList{"00", "10"} << int(Qt::Unchecked) << QStringList{"11", "11"};
    // The opposite direction of the same rule: a row that loses its view loses its export too, so
    // "11" ends as "00".
    QTest::newRow("all views: a tap takes views and exports")
        << "report"
        << "view" << QStringList{"11", "10"} << int(Qt::Checked) << QStringList{"00", "00"};
    QTest::newRow("mixed orders") << "order"
                                  << "view" << QStringList{"10", "00"} << int(Qt::PartiallyChecked)
                                  << QStringList{"10", "10"};
    // With no rows the box is unchecked, although "all of none" could also be read as checked. The
    // tap then has nothing to change.
    QTest::newRow("no order rows") << "order"
                                   << "view" << QStringList{} << int(Qt::Unchecked) << QStringList{};
}

void TestUserPermissionScreens::allRows()
{
    QFETCH(QString, group);
    QFETCH(QString, column);
    QFETCH(QStringList, flags);
    QFETCH(int, shown);
    QFETCH(QStringList, after);
    const bool reports = group == QLatin1String("report");
    // Reports give type 1, the cashier, and orders give type 2, the waiter. The group that is not
    // tested stays empty.
    UserPermissionDetailScreen *screen = openEditor(2 - int(reports), reports ? table({}, flags) : table(flags, {}));
    QVERIFY(screen);
    PermissionTable *permissions = reports ? screen->cashierReports() : screen->waiterOrders();
    // allExportBox() is null for the waiter's orders, so the data must not pair the order group
    // with the export column.
    QCheckBox *box = column == QLatin1String("view") ? permissions->allViewBox() : permissions->allExportBox();
    QCOMPARE(int(box->checkState()), shown);
    QVERIFY(!screen->saveButton()->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    // Reads the result from the provider, not from the boxes, and writes it in the same notation:
    // canView true and canExport false give "10".
    QStringList now;
    for (const PermissionItemModel &row :
         reports ? m_permissions->reportPermissions() : m_permissions->orderPermissions())
        now << QString::number(int(row.canView)) + QString::number(int(row.canExport));
    QCOMPARE(now, after);
    // The boxes follow, and even a tap that changed nothing counts as a change.
    for (int row = 0; row < permissions->rowCount(); ++row)
        QCOMPARE(permissions->viewBox(row)->isChecked(), after[row][0] == QLatin1Char('1'));
    QVERIFY(m_permissions->hasChanges());
    QVERIFY(screen->saveButton()->isEnabled());
    // The accessible name joins the row's title and the column's title with a space, so the box
    // can be told from the others without seeing the table.
    QCOMPARE(permissions->allViewBox()->accessibleName(),
             (reports ? l10n::tr("setting_all_report_access") : l10n::tr("setting_all_order_access")) + QLatin1Char(' ')
                 + l10n::tr("setting_access"));
}

// Follows the button through one save: disabled, enabled by a change, disabled with another text
// while the request runs, and disabled again once the changes are stored.
void TestUserPermissionScreens::saveButton()
{
    UserPermissionDetailScreen *screen = openEditor(2, table({"10", "00"}, {"11"}));
    QVERIFY(screen);
    QPushButton *save = screen->saveButton();
    QCOMPARE(save->text(), l10n::tr("setting_save_changes"));
    QVERIFY(!save->isEnabled());
    // Row 1 came as "00", so this click grants its view.
    QTest::mouseClick(screen->waiterOrders()->viewBox(1), Qt::LeftButton);
    QVERIFY(screen->waiterOrders()->viewBox(1)->isChecked());
    QVERIFY(save->isEnabled());

    // Replaces the reply from init() by one that is held back, as the saving state would otherwise
    // be over before it could be checked.
    m_server.reply("POST", kSave, held(CannedReply::json(R"({"success":true,"message":""})")));
    QTest::mouseClick(save, Qt::LeftButton);
    // Checked without waiting: text and state must change within the click itself, so that a
    // second click cannot start another save.
    QCOMPARE(save->text(), l10n::tr("setting_saving_changes"));
    QVERIFY(!save->isEnabled());
    QVERIFY(!screen->waiterOrders()->viewBox(0)->isEnabled());   // no change while it is saved
    // The request must have arrived before the release, or there would be nothing to let go.
    QTRY_COMPARE(m_server.heldCount(), 1);
    m_server.releaseHeld();
    QTRY_VERIFY(!m_permissions->isSaving());
    QCOMPARE(save->text(), l10n::tr("setting_save_changes"));
    // What was saved is now the unchanged state, so there is nothing left to save.
    QVERIFY(!save->isEnabled());
    QCOMPARE(navigatorKey().current(), screen);   // the editor stays open
    QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success), QStringList{"Permissions saved successfully"});
    // The report rows a waiter's editor does not show go back as fetched.
    QVERIFY(m_server.requestsTo(kSave).last().body.contains(
        R"({"permission_master_id":100,"can_view":true,"can_export":true})"));
}

// Leaves the editor in three ways: without changes, with changes and a cancelled question, and
// with changes that are given up.
void TestUserPermissionScreens::leavingWithUnsavedChanges()
{
    UserPermissionDetailScreen *unchanged = openEditor(2, table({"10"}, {}));
    QVERIFY(unchanged);
    // The screen may be deleted once it is popped. The QPointer turns null in that case, where the
    // raw pointer would dangle.
    QPointer<QWidget> first(unchanged);
    unchanged->requestBack();   // nothing changed: it closes at once
    QVERIFY(navigatorKey().current() != first);
    QVERIFY(!testsupport::openDialog<UnsavedChangesDialog>());

    UserPermissionDetailScreen *screen = openEditor(2, table({"10"}, {}));
    QVERIFY(screen);
    QTest::mouseClick(screen->waiterOrders()->viewBox(0), Qt::LeftButton);
    // Escape must take the same way as the back button and raise the question.
    QTest::keyClick(screen, Qt::Key_Escape);
    UnsavedChangesDialog *dialog = testsupport::openDialog<UnsavedChangesDialog>();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // After cancelling, the editor stays on top with the change still in it: the box that came
    // checked remains unchecked.
    QTRY_VERIFY(!testsupport::openDialog<UnsavedChangesDialog>());
    QCOMPARE(navigatorKey().current(), screen);
    QVERIFY(m_permissions->hasChanges());
    QVERIFY(!screen->waiterOrders()->viewBox(0)->isChecked());

    // Asks a second time, which shows that an earlier cancel does not count as an answer.
    screen->requestBack();
    dialog = testsupport::openDialog<UnsavedChangesDialog>();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->exitButton(), Qt::LeftButton);
    // From here on the screen is just compared by address and not used, since leaving may delete
    // it.
    QTRY_VERIFY(navigatorKey().current() != screen);
    QVERIFY(m_server.requestsTo(kSave).isEmpty());   // neither saved ...
    QVERIFY(m_permissions->hasChanges());            // ... nor reset
}

void TestUserPermissionScreens::failedLoadOffersRetry()
{
    // The HTTP request itself succeeds and the failure is told in the body, which must lead to the
    // failed page as well.
    UserPermissionDetailScreen *screen = openEditor(1, R"({"success":false,"message":"No such user"})");
    QVERIFY(screen);
    QCOMPARE(screen->bodyPage(), UserPermissionDetailScreen::FailedPage);
    // The editor shows its own text and not the server's "No such user".
    QCOMPARE(screen->failureMessage()->text(), QStringLiteral("Unable to load permissions"));
    QVERIFY(!screen->saveButton()->isEnabled());
    // The good reply must be set before the click, as the retry sends its request again at once.
    m_server.reply("GET", kGet, CannedReply::json(table({"10"}, {"10"})));
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    QTRY_COMPARE(screen->bodyPage(), UserPermissionDetailScreen::CashierPage);
    // The retry has to remember whom the editor was opened for.
    QCOMPARE(m_server.requestsTo(kGet).last().query.queryItemValue(QStringLiteral("user_id")), QStringLiteral("3"));
}

// Uses a back end, client and provider of its own and none of the canned replies, so that what is
// read back was really stored by the other side.
void TestUserPermissionScreens::savedRulesComeBackFromTheStandIn()
{
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    ApiClient client(standIn.settings());
    UserPermissionRepository repository(client);
    UserPermissionProvider permissions(repository);

    // The seeded cashier (user 2) may not give discounts.
    QCoro::waitFor(permissions.fetchPermissions(2));
    QVERIFY(permissions.permissionTable());
    // Looks through the provider's current rows on each call, so it can be used again after a
    // fetch. A missing row gives false just like a denied one. The later check for true is what
    // proves that the row exists.
    const auto discountOf = [&permissions] {
        for (const PermissionItemModel &row : permissions.orderPermissions())
            if (row.permissionKey == QLatin1String("discount"))
                return row.canView;
        return false;
    };
    QVERIFY(!discountOf());
    permissions.setAllOrderPermissions(true);
    // Granting exports brings the views along, so both flags are expected in the loop below.
    permissions.setAllReportExport(true);
    QVERIFY(QCoro::waitFor(permissions.savePermissions()));
    // Fetches again so that the checks see the stored rules and not the provider's own edited
    // copy.
    QCoro::waitFor(permissions.fetchPermissions(2));
    QVERIFY(discountOf());
    for (const PermissionItemModel &row : permissions.reportPermissions())
        QVERIFY(row.canView && row.canExport);

    // A row the stand-in cannot read is refused, not taken.
    ApiRequest post =
        ApiRequest::post(ApiEndpoint::Main, kSave,
                         nlohmann::ordered_json{
                             {"shop_id", "1001"}, {"user_id", 2}, {"permissions", nlohmann::ordered_json::array({7})}});
    // Sent through the client directly, because the list holds the bare number 7 in place of a row
    // object.
    const ApiResult result = QCoro::waitFor(client.send(std::move(post)));
    QVERIFY(!result);
    // The rules saved before must survive the refused request.
    QCoro::waitFor(permissions.fetchPermissions(2));
    QVERIFY(discountOf());
}

void TestUserPermissionScreens::grabs()
{
    // Pictures of the screens in the program's look, only when asked for.
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    const testsupport::ProgramLooks looks;
    for (const QSize size : {QSize(1280, 800), QSize(400, 780)}) {
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        resize(size.width(), size.height());
        auto *list = new UserPermissionStaffScreen(*m_staff, *m_permissions);
        navigatorKey().push(list);
        // Not compared with 1, because the second size opens another list on the same store and
        // its counter keeps growing.
        QTRY_VERIFY(m_staffStore->fetches > 0);
        m_staffStore->set(someStaff(), false);
        // Gives the window a moment to lay out and paint before the picture is taken.
        QTest::qWait(50);
        QVERIFY(testshot::shoot(&m_window, QStringLiteral("s59-perm-staff-%1").arg(suffix)));
        UserPermissionDetailScreen *cashier = openEditor(1, table({"10", "00", "10"}, {"11", "10", "00", "11", "01"}));
        QVERIFY(cashier);
        // Report ids start at 100, so 102 is the third row, which came as "00". The picture then
        // shows an editor with a change in it.
        m_permissions->setReportView(102, true);
        QTest::qWait(50);
        QVERIFY(testshot::shoot(&m_window, QStringLiteral("s59-perm-cashier-%1").arg(suffix)));
        UserPermissionDetailScreen *waiter = openEditor(2, table({"10", "00", "10", "10"}, {}));
        QVERIFY(waiter);
        QTest::qWait(50);
        QVERIFY(testshot::shoot(&m_window, QStringLiteral("s59-perm-waiter-%1").arg(suffix)));
        // Makes a change through the provider, since requestBack() would close an unchanged editor
        // without asking.
        m_permissions->setAllOrderPermissions(true);
        waiter->requestBack();
        QTRY_VERIFY(testsupport::openDialog<UnsavedChangesDialog>());
        QTest::qWait(50);
        // A window of its own: the main window's picture shows only its place.
        QVERIFY(testshot::shoot(testsupport::openDialog<UnsavedChangesDialog>(),
                                QStringLiteral("s59-perm-dialog-%1").arg(suffix)));
        // Closes the question so that the next size does not start underneath a modal dialog. The
        // screens stay on the stack until cleanup() replaces them.
        testsupport::openDialog<UnsavedChangesDialog>()->reject();
    }
}

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestUserPermissionScreens)
#include "tst_user_permission_screens.moc"
