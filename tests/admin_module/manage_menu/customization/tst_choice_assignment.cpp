// The choice group assignment: the seeded marks, the values Save hands back
// or sends (one call per group, partial refusals, a group without options),
// and on the offscreen platform the screen at desktop and phone widths.
#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/choices/assign_choice_controller.h"
#include "admin_module/manage_menu/customization/choices/assign_choice_screen.h"
#include "admin_module/manage_menu/customization/choices/choice_assignment_setup.h"
#include "admin_module/manage_menu/customization/variants/assign_variant_screen.h"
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
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace manageitem;
using managechoice::ManageChoiceModel;

using menutest::CountingNotices;
using menutest::lastToastMessage;

namespace {

// Option ids come from the group id, so group(12, "Bread", 5) holds options 1201 to 1205. With
// options at 0 the loop never runs and the group has an empty option list.
ManageChoiceModel group(int id, const char *name, int options)
{
    ManageChoiceModel model;
    model.choiceId = id;
    model.choiceName = QString::fromUtf8(name);
    for (int index = 1; index <= options; ++index) {
        managechoice::ManageChoiceOptionModel option;
        option.optionId = id * 100 + index;
        option.optionName = QStringLiteral("Option %1").arg(index);
        model.options.append(option);
    }
    return model;
}

// Stores the maximum exactly as given, so a test can seed one above the group's option count, such
// as 9 for a group of three.
AssignedChoiceModel assigned(int id, bool mandatory, int maximum)
{
    AssignedChoiceModel model;
    model.choiceGroupId = id;
    model.isMandatory = mandatory;
    model.maxSelections = maximum;
    return model;
}

// Answers getChoices() from list, so a test shapes what a controller loads by changing list before
// it calls holder().
class FakeChoices final : public managechoice::ManageChoiceRepository {
public:
    FakeChoices() : ManageChoiceRepository(testsupport::serverClient()) {}
    QList<ManageChoiceModel> list;
    QCoro::Task<QList<ManageChoiceModel>> getChoices(QString) override
    {
        QList<ManageChoiceModel> copy = list;
        co_return copy;
    }
};

// Records every assignment before deciding on it, so refused calls appear in calls as well. A
// group is refused when its id is in refusedIds.
class FakeItems final : public ManageItemRepository {
public:
    FakeItems() : ManageItemRepository(testsupport::serverClient()) {}
    QSet<int> refusedIds;
    QStringList calls;
    QCoro::Task<ItemWriteResult> assignChoiceToItem(int choiceGroupId, bool mandatory, qint64 itemId,
                                                    int maxSelections) override
    {
        // The order is group, mandatory flag as 0 or 1, item, maximum: "3 1 40 2" is group 3,
        // mandatory, on item 40, with at most 2 selections.
        calls << QStringLiteral("%1 %2 %3 %4").arg(choiceGroupId).arg(mandatory).arg(itemId).arg(maxSelections);
        // The text is "ok" even for a refusal; only the flag tells the two apart.
        co_return ItemWriteResult{QStringLiteral("ok"), !refusedIds.contains(choiceGroupId)};
    }
};

}   // namespace

// The fakes are provided once in initTestCase() and shared by all the tests through raw pointers
// that this class never deletes. init() puts their state back before each run.
class TestChoiceAssignment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Waits for the preferences while m_dir still exists; the directory is removed when this
    // object is destroyed.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void seedingAndToggles();
    void savedValues_data();
    void savedValues();
    void savingOnTheServerKeepsTheAccepted();
    void screenAtBothWidths();

private:
    std::unique_ptr<AssignChoiceController> holder(const QList<AssignedChoiceModel> &assigned, bool saveOnAssign);

    QTemporaryDir m_dir;
    QStackedWidget m_host;
    FakeChoices *m_choices = nullptr;
    FakeItems *m_items = nullptr;
    CountingNotices *m_notices = nullptr;
    menusync::MenuSyncProvider *m_sync = nullptr;
    testsupport::ManualTimers m_timers;
};

// A failed QVERIFY leaves this function early, and Qt Test then skips the test functions, so none
// of them meets a fake pointer that is still null.
void TestChoiceAssignment::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(menutest::loadLooks());
    QVERIFY(menutest::openPrefs(m_dir, QStringLiteral("77")));
    menutest::hostScreens(m_host);
    // screenAtBothWidths() hands no repositories to openChoiceAssignment(), so it depends on the
    // fakes being provided here.
    m_choices = menutest::provide<managechoice::ManageChoiceRepository, FakeChoices>();
    m_items = menutest::provide<ManageItemRepository, FakeItems>();
    menutest::provideCountingSync(m_notices, m_sync);
}

// Qt Test calls this before each test function and again before each data row, so calls, refusals
// and notices never carry over.
void TestChoiceAssignment::init()
{
    CustomToast::closeAll();
    // The ids are deliberately out of order: a result of 12, 8, 3 can't come from the list order.
    // The option counts 3, 5 and 1 are the limits the maximums are checked against.
    m_choices->list = {group(3, "Spice", 3), group(12, "Bread", 5), group(8, "Sauce", 1)};
    m_items->refusedIds.clear();
    m_items->calls.clear();
    m_notices->sent = 0;
}

// Builds a controller for item 40 and returns it with its groups loaded. With saveOnAssign true,
// save() sends the assignments to m_items; with false it only hands the values back.
std::unique_ptr<AssignChoiceController> TestChoiceAssignment::holder(const QList<AssignedChoiceModel> &assigned,
                                                                     bool saveOnAssign)
{
    auto made = std::make_unique<AssignChoiceController>(40, assigned, saveOnAssign, *m_choices, *m_items, *m_sync,
                                                         m_timers.factory());
    QCoro::waitFor(made->loadChoices());
    return made;
}

void TestChoiceAssignment::seedingAndToggles()
{
    auto state = holder({assigned(12, true, 3), assigned(3, false, 1)}, false);
    QCOMPARE(state->groups().at(0).choiceId, 12);   // highest id first
    QVERIFY(state->isSelected(12) && state->isMandatory(12) && state->isMultiple(12));
    QCOMPARE(state->maxSelectionFor(12), 3);
    QVERIFY(state->isSelected(3) && !state->isMultiple(3));
    // Unticked and ticked again, a group starts optional and single.
    state->toggleSelection(12);
    state->toggleSelection(12);
    QVERIFY(!state->isMandatory(12) && !state->isMultiple(12));
    // Multiple on a one-option group stores the option count; on a larger
    // one the maximum reads 2.
    state->toggleSelection(8);
    state->toggleMultiple(8);
    QCOMPARE(state->maxSelectionFor(8), 1);
    // Bread was seeded with a maximum of 3, but unticking dropped it, so turning multiple on gives
    // 2 and not the earlier 3.
    state->toggleMultiple(12);
    QCOMPARE(state->maxSelectionFor(12), 2);
}

// An empty expected list and {"none"} mean different things: the first wants a result holding no
// groups, the second wants no result at all.
void TestChoiceAssignment::savedValues_data()
{
    QTest::addColumn<QList<AssignedChoiceModel>>("seed");
    QTest::addColumn<bool>("saveOnAssign");
    QTest::addColumn<QStringList>("expected");   // "id mandatory maximum", none: stays open
    QTest::addColumn<QString>("toast");

    // Spice has three options, so its seeded 9 comes back as 3, and group 12 moves ahead of group
    // 3.
    QTest::newRow("list order, clamped maximum")
        << QList<AssignedChoiceModel>{assigned(3, true, 9), assigned(12, false, 1)} << false
        << QStringList{"12 0 1", "3 1 3"} << QString();
    // This row and the next differ only in saveOnAssign: an empty choice is a valid result for the
    // form but is turned down for a stored item.
    QTest::newRow("nothing chosen, edit form") << QList<AssignedChoiceModel>{} << false << QStringList{} << QString();
    QTest::newRow("nothing chosen, stored item") << QList<AssignedChoiceModel>{} << true << QStringList{"none"}
                                                 << "managemenu_please_select_at_least_one_choice";
    // Group 99 isn't in the loaded list, so only group 8 is returned.
    QTest::newRow("unknown group dropped") << QList<AssignedChoiceModel>{assigned(99, false, 1), assigned(8, false, 1)}
                                           << false << QStringList{"8 0 1"} << QString();
}

void TestChoiceAssignment::savedValues()
{
    QFETCH(QList<AssignedChoiceModel>, seed);
    QFETCH(bool, saveOnAssign);
    QFETCH(QStringList, expected);
    QFETCH(QString, toast);
    auto state = holder(seed, saveOnAssign);
    const std::optional<QList<AssignedChoiceModel>> chosen = QCoro::waitFor(state->save());
    if (expected == QStringList{"none"}) {
        QVERIFY(!chosen);
        // The toast column holds a localization key, not the shown text. The temporary byte array
        // lives until the full expression ends, so the pointer is valid during tr().
        QCOMPARE(lastToastMessage(), l10n::tr(toast.toUtf8().constData()));
        return;
    }
    // Has to come before chosen is dereferenced, since a failed QVERIFY returns from the test.
    QVERIFY(chosen);
    QStringList got;
    for (const AssignedChoiceModel &value : *chosen)
        got << QStringLiteral("%1 %2 %3").arg(value.choiceGroupId).arg(value.isMandatory).arg(value.maxSelections);
    QCOMPARE(got, expected);
    QVERIFY(m_items->calls.isEmpty());
}

void TestChoiceAssignment::savingOnTheServerKeepsTheAccepted()
{
    // A chosen group without options stops Save before any call.
    m_choices->list.append(group(20, "Empty", 0));
    // Group 3 is valid here, yet it isn't sent either: one group without options holds back the
    // whole save.
    auto blocked = holder({assigned(20, false, 1), assigned(3, false, 1)}, true);
    QVERIFY(!QCoro::waitFor(blocked->save()));
    QCOMPARE(lastToastMessage(), QStringLiteral("'Empty' has no options yet"));
    QVERIFY(m_items->calls.isEmpty());

    m_choices->list.removeLast();
    auto state = holder({assigned(3, true, 2), assigned(12, false, 4), assigned(8, false, 1)}, true);
    // Group 8 is the middle call of the three, so the later call for group 3 shows that a refusal
    // doesn't end the loop.
    m_items->refusedIds = {8};
    const std::optional<QList<AssignedChoiceModel>> kept = QCoro::waitFor(state->save());
    QCOMPARE(m_items->calls, (QStringList{"12 0 40 4", "8 0 40 1", "3 1 40 2"}));
    QVERIFY(kept);
    QCOMPARE(kept->size(), 2);
    QCOMPARE(kept->at(0).choiceGroupId, 12);
    QCOMPARE(kept->at(1).choiceGroupId, 3);
    // Two groups were accepted but one notice went out, so it is sent per save and not per group.
    QCOMPARE(m_notices->sent, 1);
    QCOMPARE(lastToastMessage(), QStringLiteral("Could not assign: Sauce"));
    QVERIFY(!state->isSaving());

    // Nothing accepted: the screen stays and no notice goes out.
    m_items->refusedIds = {3, 12, 8};
    m_notices->sent = 0;
    QVERIFY(!QCoro::waitFor(state->save()));
    QCOMPARE(m_notices->sent, 0);
    QCOMPARE(lastToastMessage(), l10n::tr("managemenu_failed_to_assign_choices"));
}

void TestChoiceAssignment::screenAtBothWidths()
{
    // A QCoro task starts running at once, so the screen can be looked up on the next line. The
    // task stays pending until Save is clicked and is awaited at the end.
    auto opening = openChoiceAssignment(nullptr, 40, QStringLiteral("Masala Dosa"),
                                        {assigned(12, true, 3), assigned(3, false, 1)}, false);
    auto *screen = qobject_cast<AssignChoiceScreen *>(navigatorKey().current());
    QVERIFY(screen);
    // Rows exist only after the groups have loaded, so this keeps the event loop running until the
    // row for group 8 appears.
    QTRY_VERIFY(screen->rowOf(8));
    QCOMPARE(screen->countLabel()->text(), QStringLiteral("(2 of 3 selected)"));
    for (const QSize size : {QSize(1280, 800), QSize(400, 800)}) {
        screen->window()->resize(size);
        QTRY_COMPARE(screen->isPhoneLayout(), size.width() < 600);
        QTest::qWait(0);
        // A resize is held to the widget's minimum size, so the request is repeated once the
        // layout for the new width is in place.
        screen->window()->resize(size);
        QApplication::processEvents();
        QTRY_VERIFY(screen->rowOf(8));
        QTRY_COMPARE(screen->window()->width(), size.width());
        testshot::shoot(screen, QStringLiteral("assignchoice-%1").arg(size.width()));
    }
    screen->window()->resize(1280, 800);
    QTRY_VERIFY(!screen->isPhoneLayout());
    QTRY_VERIFY(screen->rowOf(12) && screen->rowOf(12)->maxPicker()->isVisibleTo(screen));
    // Fetched only after the desktop layout is back, so the pointer isn't carried across a layout
    // change.
    ChoiceSelectionRow *bread = screen->rowOf(12);
    QCOMPARE(bread->maxPicker()->count(), 5);
    // The five entries match Bread's five options and count from 1, so the seeded maximum of 3
    // sits at index 2.
    QCOMPARE(bread->maxPicker()->currentIndex(), 2);
    // Group 8 wasn't seeded, so its settings stay hidden until the click below ticks it.
    QVERIFY(!screen->rowOf(8)->settings()->isVisibleTo(screen));
    QTest::mouseClick(screen->rowOf(8)->checkbox(), Qt::LeftButton);
    QVERIFY(screen->rowOf(8)->settings()->isVisibleTo(screen));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    const std::optional<QList<AssignedChoiceModel>> chosen = QCoro::waitFor(std::move(opening));
    QVERIFY(chosen);
    // The seeded groups 12 and 3, plus group 8 ticked by the click.
    QCOMPARE(chosen->size(), 3);
}

// QTEST_MAIN creates the QApplication before the test object, which the widget member m_host
// needs. The moc include follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestChoiceAssignment)
#include "tst_choice_assignment.moc"
