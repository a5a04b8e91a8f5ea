// The extra category assignment: the selection rules checked at Save (range
// against the chosen extras, mandatory and multiple marks), the tri-state
// choice, the values sent to the server with partial refusals, the filtering
// of inactive masters, and on the offscreen platform the screen at desktop
// and phone widths.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/extras/assign_extra_controller.h"
#include "admin_module/manage_menu/customization/extras/assign_extra_screen.h"
#include "admin_module/manage_menu/customization/extras/extra_assignment_setup.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/manual_timers.h"
#include "support/screenshot.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace manageitem;
using manageextra::ManageExtraCategoryModel;

using menutest::CountingNotices;
using menutest::lastToastMessage;

namespace {

// Builds a master category with predictable extras: extra 7 is named "Extra 7", costs 17 and has
// isVeg 1. The items keep the order of the given ids, which the tests rely on when they reach into
// items by index.
ManageExtraCategoryModel category(qint64 id, const char *name, QList<qint64> extras, int status = 1)
{
    ManageExtraCategoryModel model;
    model.customCatId = id;
    model.customCatName = QString::fromUtf8(name);
    model.status = status;
    for (qint64 extra : extras) {
        manageextra::ManageExtraItemModel item;
        item.ingredientId = extra;
        item.ingredientName = QStringLiteral("Extra %1").arg(extra);
        item.price = 10 + double(extra);
        item.isVeg = extra % 2;
        item.isSize = extra == 9 ? 1 : 0;
        model.items.append(item);
    }
    return model;
}

// Describes what an item already has from one category. The defaults give an optional single
// choice with the range 0-0, which is also how a single selection goes to the server.
AssignedExtraModel assigned(int id, QList<int> extras, bool mandatory = false, bool multiple = false, int min = 0,
                            int max = 0)
{
    AssignedExtraModel model;
    model.extraCategoryId = id;
    model.extraItemIds = extras;
    model.isMandatory = mandatory;
    model.isMultipleSelection = multiple;
    model.minValue = min;
    model.maxValue = max;
    return model;
}

// Answers each load with a copy of list, so a test can change the masters afterwards and the
// controller sees it only through another load.
class FakeExtras final : public manageextra::ManageExtraRepository {
public:
    FakeExtras() : ManageExtraRepository(testsupport::serverClient()) {}
    QList<ManageExtraCategoryModel> list;
    QCoro::Task<QList<ManageExtraCategoryModel>> getExtras(QString) override
    {
        QList<ManageExtraCategoryModel> copy = list;
        co_return copy;
    }
};

// Records each assignment as one line of text and refuses the categories in refusedIds. Refused
// calls are recorded too, so calls shows what was attempted, not what was accepted.
class FakeItems final : public ManageItemRepository {
public:
    FakeItems() : ManageItemRepository(testsupport::serverClient()) {}
    QSet<int> refusedIds;
    QStringList calls;
    QCoro::Task<ItemWriteResult> assignExtraToItem(int extraCategoryId, QString extraItemIds, bool mandatory,
                                                   bool multipleSelection, qint64 itemId, int maximum,
                                                   int minimum) override
    {
        // The line reads category, extras, mandatory, multiple, item and range. The minimum is
        // written first although the method takes the maximum first. So "2 [9,7,4] 0 1 40 2-3" is
        // category 2 for item 40, optional, with two to three selections.
        calls << QStringLiteral("%1 [%2] %3 %4 %5 %6-%7")
                     .arg(extraCategoryId)
                     .arg(extraItemIds)
                     .arg(mandatory)
                     .arg(multipleSelection)
                     .arg(itemId)
                     .arg(minimum)
                     .arg(maximum);
        co_return ItemWriteResult{QStringLiteral("ok"), !refusedIds.contains(extraCategoryId)};
    }
};

}   // namespace

class TestExtraAssignment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Waits for the preference writes while m_dir still exists, since the temporary directory is
    // removed together with the test object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void selectionRules_data();
    void selectionRules();
    void choosingAndForgetting();
    void loadKeepsOnlyActiveMasters();
    void savingOnTheServerKeepsTheAccepted();
    void reloadAfterCreateChoosesAndOpens();
    void screenAtBothWidths();

private:
    std::unique_ptr<AssignExtraController> holder(const QList<AssignedExtraModel> &assigned, bool saveOnAssign);

    QTemporaryDir m_dir;
    QStackedWidget m_host;
    // These pointers are filled once in initTestCase() and shared by the tests, so init() resets
    // what they hold before each test function and data row.
    FakeExtras *m_extras = nullptr;
    FakeItems *m_items = nullptr;
    CountingNotices *m_notices = nullptr;
    menusync::MenuSyncProvider *m_sync = nullptr;
    testsupport::ManualTimers m_timers;
};

// The texts are loaded here because the rules are checked by their English toasts. The fakes must
// be in place before a screen opens, since openExtraAssignment() is given no repository and has to
// find them itself.
void TestExtraAssignment::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(menutest::loadLooks());
    QVERIFY(menutest::openPrefs(m_dir, QStringLiteral("77")));
    menutest::hostScreens(m_host);
    m_extras = menutest::provide<manageextra::ManageExtraRepository, FakeExtras>();
    m_items = menutest::provide<ManageItemRepository, FakeItems>();
    menutest::provideCountingSync(m_notices, m_sync);
}

void TestExtraAssignment::init()
{
    CustomToast::closeAll();
    // The results come back in another order than listed here: Dips before Toppings, and the
    // extras 7, 9, 4 as 9, 7, 4. Expected calls and indexes below follow the controller's order,
    // while direct edits of the fixture follow this one.
    m_extras->list = {category(2, "Toppings", {7, 9, 4}), category(5, "Dips", {11, 12, 13, 14, 15})};
    m_items->refusedIds.clear();
    m_items->calls.clear();
    m_notices->sent = 0;
}

// Makes a controller for item 40 and waits for its first load, so a test starts with the assigned
// extras already matched against the masters. Tests that expect calls on the fake pass true for
// saveOnAssign. Inside this function the parameter hides the helper assigned().
std::unique_ptr<AssignExtraController> TestExtraAssignment::holder(const QList<AssignedExtraModel> &assigned,
                                                                   bool saveOnAssign)
{
    auto made = std::make_unique<AssignExtraController>(40, assigned, saveOnAssign, *m_extras, *m_items, *m_sync,
                                                        m_timers.factory());
    QCoro::waitFor(made->loadExtras());
    return made;
}

// The rows pin three limits for a multiple selection: the minimum is at least 1 and no more than
// the chosen extras, and the maximum is no less than the minimum. Without multiple selection the
// typed range is not judged at all: 5 and 9 exceed the three chosen extras, yet the first row is
// sent as 0-0.
void TestExtraAssignment::selectionRules_data()
{
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("sent");   // empty: refused with `toast`
    QTest::addColumn<QString>("toast");

    // Three extras of Toppings are chosen in every row.
    QTest::newRow("single is sent as 0-0") << true << false << "5"
                                           << "9"
                                           << "2 [9,7,4] 1 0 40 0-0"
                                           << "";
    QTest::newRow("range within the chosen") << false << true << "2"
                                             << "3"
                                             << "2 [9,7,4] 0 1 40 2-3"
                                             << "";
    // The blanks around 3 are dropped before the number is read. The value equals both the number
    // of chosen extras and the maximum, so both limits are inclusive.
    QTest::newRow("minimum equal to maximum") << false << true << " 3 "
                                              << "3"
                                              << "2 [9,7,4] 0 1 40 3-3"
                                              << "";
    QTest::newRow("minimum empty") << false << true << ""
                                   << "3"
                                   << ""
                                   << "Minimum selection for Toppings must be at least 1";
    QTest::newRow("minimum zero") << false << true << "0"
                                  << "2"
                                  << ""
                                  << "Minimum selection for Toppings must be at least 1";
    QTest::newRow("minimum above the chosen") << false << true << "4"
                                              << "5"
                                              << ""
                                              << "Minimum selection for Toppings cannot be more than 3";
    QTest::newRow("maximum below minimum") << true << true << "3"
                                           << "2"
                                           << ""
                                           << "Maximum selection for Toppings cannot be less than 3";
    // Text that is no number is reported like a maximum that is too low, and the message names the
    // minimum entered in this row.
    QTest::newRow("maximum not a number") << false << true << "1"
                                          << "x"
                                          << ""
                                          << "Maximum selection for Toppings cannot be less than 1";
}

void TestExtraAssignment::selectionRules()
{
    QFETCH(bool, mandatory);
    QFETCH(bool, multiple);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, sent);
    QFETCH(QString, toast);
    // The category starts with the valid range 1-1, so what save() judges is the text set in the
    // next two lines.
    auto state = holder({assigned(2, {4, 7, 9}, mandatory, multiple, 1, 1)}, true);
    state->minControllerFor(2).setText(minimum);
    state->maxControllerFor(2).setText(maximum);
    const std::optional<QList<AssignedExtraModel>> result = QCoro::waitFor(state->save());
    if (sent.isEmpty()) {
        // A refused range yields no value, and the empty call list proves that the check comes
        // before any request.
        QVERIFY(!result);
        QCOMPARE(lastToastMessage(), toast);
        QVERIFY(m_items->calls.isEmpty());
        return;
    }
    QVERIFY(result);
    QCOMPARE(m_items->calls, QStringList{sent});
    QCOMPARE(m_notices->sent, 1);
}

void TestExtraAssignment::choosingAndForgetting()
{
    auto state = holder({}, false);
    const ManageExtraCategoryModel dips = state->categories().at(0);
    QCOMPARE(dips.customCatId, 5);
    QCOMPARE(state->selectionFor(dips), ExtraCategorySelection::none);
    state->toggleItem(5, 11);
    state->toggleItem(5, 12);
    QCOMPARE(state->selectionFor(dips), ExtraCategorySelection::partial);
    // From a partial choice the toggle fills up to all five extras instead of clearing the two.
    state->toggleCategory(dips);
    QCOMPARE(state->selectionFor(dips), ExtraCategorySelection::all);
    state->toggleMandatory(5);
    state->toggleMultiple(5);
    // Turning on multiple selection proposes a range from 1 to the number of chosen extras, here
    // five.
    QCOMPARE(state->minControllerFor(5).text(), QStringLiteral("1"));
    QCOMPARE(state->maxControllerFor(5).text(), QStringLiteral("5"));
    // The tri-state tap on all forgets the category with its marks.
    state->toggleCategory(dips);
    QCOMPARE(state->selectedItemCount(5), 0);
    QVERIFY(!state->isMandatory(5) && !state->isMultiple(5));
    // So does unticking the last extra.
    state->toggleItem(5, 13);
    state->toggleMandatory(5);
    state->toggleItem(5, 13);
    QVERIFY(!state->isMandatory(5));
    // With the edit form an empty choice is a valid result.
    const std::optional<QList<AssignedExtraModel>> none = QCoro::waitFor(state->save());
    // A present but empty list means that nothing is chosen; an absent value would mean that the
    // save did not succeed.
    QVERIFY(none && none->isEmpty());
}

void TestExtraAssignment::loadKeepsOnlyActiveMasters()
{
    m_extras->list = {category(2, "Toppings", {7, 9, 4}), category(6, "Old", {20}, 0)};
    m_extras->list[0].items[1].status = 0;   // extra 9 switched off
    // Category 2 is assigned twice, as {9} with the mandatory mark and as {9, 4} without it. Extra
    // 4 from the second entry is chosen and the mark from the first stays, so the later entry does
    // not simply replace the earlier one.
    auto state = holder({assigned(2, {9}, true), assigned(6, {20}), assigned(2, {9, 4})}, false);
    QCOMPARE(state->count(), 1);
    QCOMPARE(state->categories().at(0).items.size(), 2);
    QVERIFY(state->isItemSelected(2, 4) && !state->isItemSelected(2, 9));
    QCOMPARE(state->selectedItemCount(6), 0);
    // The only chosen extra vanishing drops the category and its marks.
    QVERIFY(state->isMandatory(2));
    // Index 2 is extra 4 in the fixture's order 7, 9, 4. After the next load only extra 7 is
    // active, and it was never chosen, so category 2 has no choice left for the mark to belong to.
    m_extras->list[0].items[2].status = 0;
    QCoro::waitFor(state->loadExtras());
    QCOMPARE(state->selectedItemCount(2), 0);
    QVERIFY(!state->isMandatory(2));
}

void TestExtraAssignment::savingOnTheServerKeepsTheAccepted()
{
    auto state = holder({assigned(2, {4, 7}), assigned(5, {11})}, true);
    // Dips is sent first and accepted, Toppings second and refused. The refusal must not take back
    // what the server already holds.
    m_items->refusedIds = {2};
    const std::optional<QList<AssignedExtraModel>> kept = QCoro::waitFor(state->save());
    QCOMPARE(m_items->calls, (QStringList{"5 [11] 0 0 40 0-0", "2 [7,4] 0 0 40 0-0"}));
    // The result lists only what the server accepted, the toast names the rest, and a partial
    // success still sends one notice.
    QVERIFY(kept);
    QCOMPARE(kept->size(), 1);
    QCOMPARE(kept->at(0).extraCategoryId, 5);
    QCOMPARE(m_notices->sent, 1);
    QCOMPARE(lastToastMessage(), QStringLiteral("Could not assign: Toppings"));
    // With both categories refused there is nothing to keep: save() gives no value, sends no
    // notice and shows a general message instead of category names.
    m_items->refusedIds = {2, 5};
    m_notices->sent = 0;
    QVERIFY(!QCoro::waitFor(state->save()));
    QCOMPARE(m_notices->sent, 0);
    QCOMPARE(lastToastMessage(), l10n::tr("managemenu_failed_to_assign_extras"));
}

// What counts as new is judged against the masters loaded before, so holder() supplies the
// baseline and the fixture may be extended only after it.
void TestExtraAssignment::reloadAfterCreateChoosesAndOpens()
{
    auto state = holder({assigned(5, {11})}, false);
    // A new extra in Toppings: chosen, and its category opened.
    m_extras->list[0].items.append(category(0, "", {30}).items.at(0));
    QCoro::waitFor(state->reloadAfterCreate());
    QCOMPARE(state->activeId(), std::optional<qint64>(2));
    QVERIFY(state->isItemSelected(2, 30));
    QCOMPARE(state->selectedItemCount(2), 1);
    QVERIFY(state->isItemSelected(5, 11));
    // A new category without extras: opened, nothing chosen.
    m_extras->list.append(category(8, "Sides", {}));
    QCoro::waitFor(state->reloadAfterCreate());
    QCOMPARE(state->activeId(), std::optional<qint64>(8));
    QCOMPARE(state->selectedItemCount(8), 0);
}

void TestExtraAssignment::screenAtBothWidths()
{
    // A QCoro task starts at once, so the screen is already open when this call returns. The task
    // must be kept until Save because its value is the screen's result. The range 1-2 fits the two
    // chosen extras, so Toppings passes the check then.
    auto opening =
        openExtraAssignment(nullptr, 40, QStringLiteral("Masala Dosa"), {assigned(2, {4, 7}, true, true, 1, 2)}, false);
    auto *screen = qobject_cast<AssignExtraScreen *>(navigatorKey().current());
    QVERIFY(screen);
    QTRY_VERIFY(screen->entryOf(5));
    QCOMPARE(screen->boxOf(2)->selection(), ExtraCategorySelection::partial);
    QVERIFY(!screen->detail());
    screen->controller().openCategory(2);
    QVERIFY(screen->detail());
    QVERIFY(screen->detail()->rangeFields()->isVisibleTo(screen));
    for (const QSize size : {QSize(1280, 800), QSize(400, 800)}) {
        screen->window()->resize(size);
        QTRY_COMPARE(screen->isPhoneLayout(), size.width() < 600);
        QTest::qWait(0);
        // The size is asked for again after the layout has switched, because a window cannot be
        // made smaller than the minimum its current content demands.
        screen->window()->resize(size);
        QApplication::processEvents();
        QTRY_VERIFY(screen->entryOf(5));
        QTRY_COMPARE(screen->window()->width(), size.width());
        QTRY_VERIFY(screen->detail());
        testshot::shoot(screen, QStringLiteral("assignextra-%1").arg(size.width()));
    }
    QCOMPARE(screen->detail()->items()->columns(), 1);
    screen->window()->resize(1280, 800);
    QTRY_VERIFY(!screen->isPhoneLayout());
    QTRY_VERIFY(screen->detail());
    // The expected number is computed from the list's own width, and both sides are read again on
    // each try until the layout has settled.
    QTRY_COMPARE(screen->detail()->items()->columns(),
                 ExtraItemList::columnsFor(screen->detail()->items()->width(), false));
    // A tap on the wide tile's box chooses all and opens the category.
    QTest::mouseClick(screen->boxOf(5), Qt::LeftButton);
    QCOMPARE(screen->controller().activeId(), std::optional<qint64>(5));
    QCOMPARE(screen->boxOf(5)->selection(), ExtraCategorySelection::all);
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    const std::optional<QList<AssignedExtraModel>> chosen = QCoro::waitFor(std::move(opening));
    QVERIFY(chosen);
    QCOMPARE(chosen->size(), 2);
    QCOMPARE(chosen->at(0).extraItemIds, (QList<int>{15, 14, 13, 12, 11}));
}

QTEST_MAIN(TestExtraAssignment)
#include "tst_extra_assignment.moc"
