// The choices tab over a fake choice repository: a group created through the
// form with its options, renamed, an option added and deleted in the edit
// dialog, the refusals of repeated names and options, the status switch's
// busy state and refused second tap, and a dialog closed while its request
// runs.
#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/choices/view/choice_forms.h"
#include "admin_module/manage_menu/choices/view/edit_choice_dialog.h"
#include "admin_module/manage_menu/choices/view/manage_choice_screen.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/completion_token.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using asyncutil::CompletionToken;
using namespace managechoice;

using menutest::CountingNotices;

namespace {

// Fields the tests don't set keep the model's defaults; soldOut is 1 for an option marked sold out
// and 0 for one on sale.
ManageChoiceOptionModel option(int id, const QString &name, int soldOut = 0)
{
    ManageChoiceOptionModel made;
    made.optionId = id;
    made.optionName = name;
    made.soldOutFlag = soldOut;
    return made;
}

// isActive is left at the model's default, and the status test relies on that default being 1: the
// first tap on group 7 must send "status 7 0", and a refusal must leave the group at 1.
ManageChoiceModel group(int id, const QString &name, QList<ManageChoiceOptionModel> options)
{
    ManageChoiceModel made;
    made.choiceId = id;
    made.choiceName = name;
    made.options = std::move(options);
    return made;
}

// Keeps the outlet's groups as a server would; each reply waits for `gate`.
class FakeChoices final : public ManageChoiceRepository {
public:
    explicit FakeChoices(ApiClient &client) : ManageChoiceRepository(client) {}

    // The stored state that getChoices copies out. Adding a group, adding an option and renaming
    // change it; the two deletes leave it alone, so a reload would bring a deleted entry back
    // unless the test removes it here itself.
    QList<ManageChoiceModel> list;
    // The answer of updateChoiceStatus, read once the gate opens. The two sold-out calls answer
    // true whatever it holds.
    bool accept = true;
    // Starts completed, so replies come without a hold. A test puts a fresh token here to keep
    // later replies waiting and calls complete() to let them go.
    CompletionToken gate = CompletionToken::completed();
    // Each write is logged before it waits, so a test can check what was sent while the reply is
    // still held. getChoices logs nothing, so loads and reloads don't disturb the comparisons.
    QStringList calls;
    // One counter serves groups and options alike. In the create test the group becomes 100, Mild,
    // Hot and Garlic become 101 to 103, and Sweet, added later, 104.
    int nextId = 100;

    QCoro::Task<QList<ManageChoiceModel>> getChoices(QString) override
    {
        // The coroutine waits on its own copy of the token, so a test that puts a new token into
        // `gate` meanwhile does not change what this call is waiting for.
        const CompletionToken wait = gate;
        co_await wait;
        // Copied after the wait, so the reply shows the list as it stands when the gate opens, not
        // as it was when the request was made.
        QList<ManageChoiceModel> copy = list;
        co_return copy;
    }
    // The arguments are taken by value because the coroutine can still be suspended after the
    // caller's own strings are gone.
    QCoro::Task<ChoiceWriteResult> addChoice(QString name, QStringList options, QString) override
    {
        calls << QStringLiteral("add %1 [%2]").arg(name, options.join(QLatin1Char(',')));
        const CompletionToken wait = gate;
        co_await wait;
        // The group takes its id before its options do, and nothing is stored until the gate
        // opens, so a held add stays out of any list read in the meantime.
        ManageChoiceModel made = group(nextId++, name, {});
        for (const QString &text : options)
            made.options << option(nextId++, text);
        list << made;
        co_return ChoiceWriteResult{QStringLiteral("Choice added"), true};
    }
    QCoro::Task<ChoiceWriteResult> addChoiceOption(int choiceId, QString optionName) override
    {
        calls << QStringLiteral("add option %1 %2").arg(choiceId).arg(optionName);
        const CompletionToken wait = gate;
        co_await wait;
        // The option goes into the stored group because the controller reloads after adding one,
        // and the dialog can show it only if the reload returns it.
        for (ManageChoiceModel &entry : list)
            if (entry.choiceId == choiceId)
                entry.options << option(nextId++, optionName);
        co_return ChoiceWriteResult{QStringLiteral("Option added"), true};
    }
    QCoro::Task<ChoiceWriteResult> updateChoiceName(int choiceId, QString name) override
    {
        calls << QStringLiteral("rename %1 %2").arg(choiceId).arg(name);
        const CompletionToken wait = gate;
        co_await wait;
        for (ManageChoiceModel &entry : list)
            if (entry.choiceId == choiceId)
                entry.choiceName = name;
        co_return ChoiceWriteResult{QStringLiteral("Choice updated"), true};
    }
    QCoro::Task<ChoiceWriteResult> deleteChoice(int choiceId) override
    {
        calls << QStringLiteral("delete %1").arg(choiceId);
        co_return ChoiceWriteResult{QStringLiteral("Choice deleted"), true};
    }
    QCoro::Task<ChoiceWriteResult> deleteChoiceOption(int optionId) override
    {
        calls << QStringLiteral("delete option %1").arg(optionId);
        const CompletionToken wait = gate;
        co_await wait;
        // The stored list keeps the option. The shorter list the dialog shows therefore comes from
        // the controller's own copy, not from this fake.
        co_return ChoiceWriteResult{QStringLiteral("Option deleted"), true};
    }
    QCoro::Task<bool> updateChoiceStatus(int choiceId, int status) override
    {
        calls << QStringLiteral("status %1 %2").arg(choiceId).arg(status);
        const CompletionToken wait = gate;
        co_await wait;
        // Read after the wait, so the test may still set `accept` while the request is held.
        const bool accepted = accept;
        co_return accepted;
    }
    QCoro::Task<bool> updateChoiceSoldOut(int choiceId, int flag, QString) override
    {
        calls << QStringLiteral("soldout %1 %2").arg(choiceId).arg(flag);
        co_return true;
    }
    QCoro::Task<bool> updateOptionSoldOut(int choiceId, int flag, int optionId) override
    {
        calls << QStringLiteral("option soldout %1 %2 %3").arg(choiceId).arg(flag).arg(optionId);
        co_return true;
    }
};

// Pictures of what was shown, for a person to look at, where asked for.
void shoot(QWidget *widget, const QString &name)
{
    testshot::shoot(widget, name);
}

QStringList namesOf(const QList<ManageChoiceModel> &groups)
{
    QStringList names;
    for (const ManageChoiceModel &entry : groups)
        names << entry.choiceName;
    return names;
}

QStringList optionNames(const QList<ManageChoiceOptionModel> &options)
{
    QStringList names;
    for (const ManageChoiceOptionModel &entry : options)
        names << entry.optionName;
    return names;
}

// Sends real key events to the inner line edit, so the field reacts as it does to a person typing,
// which setText would not fully do. Blanks in the text are typed as they are, which the trimming
// cases need.
void type(managemenu::ManageMenuTextField *field, const QString &text)
{
    field->lineEdit()->clear();
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), text);
}

// Texts of the failure toasts on show. init() and cleanup() close all toasts, so value(0) in a
// test can't be one left by an earlier test.
QStringList failures()
{
    return testsupport::toastTexts(CustomToast::Kind::Failure);
}

}   // namespace

// The window, the client and the preferences last for the whole run, while the fake, the notice
// counter, the sync provider and the controller are built anew for each test and each data row.
// Widgets are made inside the tests and removed by cleanup().
class TestChoicesTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Waits for pending preference writes while m_dir still exists; the temporary directory goes
    // away with the test object afterwards.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void createRenameAddAndDeleteOption();
    void repeatedNamesAreRefused_data();
    void repeatedNamesAreRefused();
    void statusSwitchIsBusyAndIgnoresASecondTap_data();
    void statusSwitchIsBusyAndIgnoresASecondTap();
    void dialogClosedWhileSavingStaysClosed();
    void phoneLayout();

private:
    ManageChoiceScreen *openTab(int width = 1280);
    void press(ManageChoiceScreen *tab, int row, ChoiceControl control);
    EditChoiceDialog *openEdit(ManageChoiceScreen *tab, int row);

    QTemporaryDir m_dir;
    QWidget m_window;
    // Declared in order of dependence: the fake and the notices take the client, the sync provider
    // takes the notices, and the controller takes the fake and the sync provider. Members are
    // destroyed in reverse, so nothing outlives what it refers to.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<FakeChoices> m_choices;
    std::unique_ptr<CountingNotices> m_notices;
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
    std::unique_ptr<ManageChoiceController> m_controller;
};

void TestChoicesTab::initTestCase()
{
    QVERIFY(menutest::loadLooks());
    menutest::openPrefs(m_dir, QStringLiteral("77"));
    m_client = menutest::closedClient();
    QVERIFY(menutest::showWindow(m_window));
}

void TestChoicesTab::init()
{
    m_choices = std::make_unique<FakeChoices>(*m_client);
    // The list shows higher ids first, so Bread (7) is row 0 and Toppings (3) row 1, though they
    // are stored the other way round. "roti " keeps its trailing blank on purpose: the refusal of
    // "Roti" depends on it.
    m_choices->list = {group(3, QStringLiteral("Toppings"), {option(31, QStringLiteral("Spinach"))}),
                       group(7, QStringLiteral("Bread"),
                             {option(71, QStringLiteral("Naan")), option(72, QStringLiteral("roti "), 1)})};
    m_notices = std::make_unique<CountingNotices>(*m_client);
    m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    m_controller = std::make_unique<ManageChoiceController>(*m_choices, *m_sync);
    CustomToast::closeAll();
}

void TestChoicesTab::cleanup()
{
    // Opened before anything is destroyed, so a request that a failed test left waiting can finish
    // while the controller and the fake still exist.
    m_choices->gate.complete();
    // Dialogs are top-level windows of their own, so the sweep over m_window's children below
    // would not reach each of them. The qobject_cast also keeps m_window itself, a member that
    // must not be deleted, out of this loop.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(widget))
            delete widget;
    // Direct children only, because deleting a widget deletes its descendants too; a recursive
    // list would be left with pointers to widgets already gone.
    for (QWidget *child : m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
    CustomToast::closeAll();
    // Dependents go first: the controller refers to the sync provider and the fake, and the sync
    // provider to the notices. The screens, which hold the controller by reference, were deleted
    // above.
    m_controller.reset();
    m_sync.reset();
    m_notices.reset();
    m_choices.reset();
}

// The width picks the layout: 1280 shows the add panel beside the list, 400 shows the add button
// instead. The list arrives asynchronously, so callers wait for their rows before they press
// anything. m_window owns the screen.
ManageChoiceScreen *TestChoicesTab::openTab(int width)
{
    m_window.resize(width, 800);
    auto *tab = new ManageChoiceScreen(*m_controller, &m_window);
    tab->setGeometry(0, 0, width, 800);
    tab->show();
    return tab;
}

// The row's controls are areas of the list view, not widgets, so the click goes to the viewport at
// the centre of the control's rectangle. The check before it catches a row that is scrolled or
// laid out of sight, where the click would miss. A failed QVERIFY leaves this helper only; the
// calling test runs on.
void TestChoicesTab::press(ManageChoiceScreen *tab, int row, ChoiceControl control)
{
    const QRect rect = tab->controlRect(row, control);
    QVERIFY(tab->listView()->viewport()->rect().contains(rect));
    QTest::mouseClick(tab->listView()->viewport(), Qt::LeftButton, {}, rect.center());
}

EditChoiceDialog *TestChoicesTab::openEdit(ManageChoiceScreen *tab, int row)
{
    press(tab, row, ChoiceEditControl);
    EditChoiceDialog *dialog = nullptr;
    // QTRY_VERIFY contains a plain return, which a function returning a pointer can't have, so it
    // runs inside a void lambda. If no dialog appears in time, the failure is recorded and null is
    // returned.
    [&] { QTRY_VERIFY((dialog = testsupport::openDialog<EditChoiceDialog>())); }();
    return dialog;
}

void TestChoicesTab::createRenameAddAndDeleteOption()
{
    ManageChoiceScreen *tab = openTab();
    QTRY_COMPARE(namesOf(tab->shownChoices()), (QStringList{QStringLiteral("Bread"), QStringLiteral("Toppings")}));
    AddChoiceForm *form = tab->addPanel()->form();
    QVERIFY(form->isVisible());
    QVERIFY(!tab->addButton()->isVisible());

    // Two options added, a third left in its field: all three go.
    type(form->nameField(), QStringLiteral(" Sauces "));
    type(form->optionField(), QStringLiteral("Mild"));
    QTest::mouseClick(form->addMoreButton(), Qt::LeftButton);
    type(form->optionField(), QStringLiteral("Hot"));
    // Return in the option field does the same as the add-more button: the text becomes a chip and
    // the field is emptied for the next one.
    QTest::keyClick(form->optionField()->lineEdit(), Qt::Key_Return);
    QCOMPARE(form->chips().size(), 2);
    QCOMPARE(form->optionField()->text(), QString());
    type(form->optionField(), QStringLiteral("Garlic"));
    shoot(tab, QStringLiteral("wide-form"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // The new group has id 100, above 7 and 3, so it comes first once the list is reloaded.
    QTRY_COMPARE(namesOf(tab->shownChoices()).value(0), QStringLiteral("Sauces"));
    // The name was typed as " Sauces " and is sent without its blanks. Garlic was never made a
    // chip, yet it is sent after the two chips.
    QCOMPARE(m_choices->calls, QStringList{QStringLiteral("add Sauces [Mild,Hot,Garlic]")});
    QCOMPARE(form->nameField()->text(), QString());
    QVERIFY(form->chips().isEmpty());
    QVERIFY(form->isVisible());   // the panel stays

    // Renamed in the edit dialog, which stays open and follows the holder.
    EditChoiceDialog *dialog = openEdit(tab, 0);
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Sauces"));
    QCOMPARE(optionNames(dialog->shownOptions()),
             (QStringList{QStringLiteral("Mild"), QStringLiteral("Hot"), QStringLiteral("Garlic")}));
    type(dialog->nameField(), QStringLiteral("Dips"));
    QTest::mouseClick(dialog->updateButton(), Qt::LeftButton);
    QTRY_COMPARE(namesOf(tab->shownChoices()).value(0), QStringLiteral("Dips"));
    QVERIFY(dialog->isVisible());

    // An option added, then one deleted.
    type(dialog->optionField(), QStringLiteral("Sweet"));
    QTest::keyClick(dialog->optionField()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(dialog->shownOptions().size(), 4);
    QCOMPARE(dialog->optionField()->text(), QString());
    shoot(dialog, QStringLiteral("edit-dialog"));
    // Read before the delete, since row 1 holds Garlic afterwards. The id is needed below to check
    // that the right option was sent.
    const int hot = dialog->shownOptions().at(1).optionId;
    const QRect remove = dialog->optionControlRect(1, OptionDeleteControl);
    QTest::mouseClick(dialog->optionList()->viewport(), Qt::LeftButton, {}, remove.center());
    QTRY_COMPARE(optionNames(dialog->shownOptions()),
                 (QStringList{QStringLiteral("Mild"), QStringLiteral("Garlic"), QStringLiteral("Sweet")}));
    // mid(1) skips the "add Sauces" call checked above.
    QCOMPARE(m_choices->calls.mid(1),
             (QStringList{QStringLiteral("rename 100 Dips"), QStringLiteral("add option 100 Sweet"),
                          QStringLiteral("delete option %1").arg(hot)}));
    // One notice for each accepted change: the group added, the rename, the option added and the
    // option deleted.
    QTRY_COMPARE(m_notices->sent, 4);

    // Gone from a reload: the dialog closes itself.
    m_choices->list.removeIf([](const ManageChoiceModel &entry) { return entry.choiceId == 100; });
    QCoro::waitFor(m_controller->getChoices());
    QTRY_VERIFY(!testsupport::openDialog<EditChoiceDialog>());
}

// `where` picks the path: "create" saves a new group, "draft" adds a chip to the form, and
// "rename" and "option" use the edit dialog opened on Bread. `key` is the translation key of the
// expected message.
void TestChoicesTab::repeatedNamesAreRefused_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("new group named as another, other case, blanks") << "create"
                                                                    << "  toppings "
                                                                    << "managemenu_choice_name_already_exists";
    QTest::newRow("new group with a blank name") << "create"
                                                 << "   "
                                                 << "managemenu_enter_valid_choice_name";
    QTest::newRow("typed option repeated in other case") << "draft"
                                                         << " MILD "
                                                         << "managemenu_option_name_already_exists";
    QTest::newRow("renamed as another group") << "rename"
                                              << " TOPPINGS"
                                              << "managemenu_choice_name_already_exists";
    QTest::newRow("renamed to nothing") << "rename"
                                        << "  "
                                        << "managemenu_enter_valid_choice_name";
    // Typed "Roti" meets the stored "roti ", so the comparison has to drop blanks on both sides
    // and ignore case.
    QTest::newRow("option the group has with a trailing blank") << "option"
                                                                << "Roti"
                                                                << "managemenu_option_name_already_exists";
    QTest::newRow("blank option") << "option"
                                  << " "
                                  << "managemenu_enter_valid_choice_option";
}

void TestChoicesTab::repeatedNamesAreRefused()
{
    QFETCH(QString, where);
    QFETCH(QString, text);
    QFETCH(QString, key);
    ManageChoiceScreen *tab = openTab();
    QTRY_COMPARE(tab->shownChoices().size(), 2);
    AddChoiceForm *form = tab->addPanel()->form();
    // The temporary byte array lives until the end of the full expression, long enough for tr() to
    // read the pointer.
    const QString expected = l10n::tr(key.toUtf8().constData());
    if (where == QLatin1String("create")) {
        // A group without options is refused as well, so one is supplied to make sure the name is
        // the reason for the refusal.
        QVERIFY(m_controller->addDraftOption(QStringLiteral("Mild")));
        type(form->nameField(), text);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(form->nameField()->error(), std::optional<QString>(expected));
        // Typing clears the message.
        QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("x"));
        QCOMPARE(form->nameField()->error(), std::nullopt);
    } else if (where == QLatin1String("draft")) {
        type(form->optionField(), QStringLiteral("Mild"));
        QTest::mouseClick(form->addMoreButton(), Qt::LeftButton);
        type(form->optionField(), text);
        QTest::mouseClick(form->addMoreButton(), Qt::LeftButton);
        // A refused chip is reported in a toast, unlike the name and edit fields, which show the
        // message on the field itself.
        QCOMPARE(failures().value(0), expected);
        QCOMPARE(form->optionField()->text(), text);   // kept for correcting
        QCOMPARE(form->chips().size(), 1);
    } else {
        EditChoiceDialog *dialog = openEdit(tab, 0);   // Bread: Naan, "roti "
        QCOMPARE(dialog->choiceId(), 7);
        managemenu::ManageMenuTextField *field =
            where == QLatin1String("rename") ? dialog->nameField() : dialog->optionField();
        type(field, text);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QCOMPARE(field->error(), std::optional<QString>(expected));
        QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
        QCOMPARE(field->error(), std::nullopt);
    }
    // Gives a request that was started in spite of the refusal time to reach the fake before the
    // log is checked to be empty.
    QTest::qWait(20);
    QVERIFY2(m_choices->calls.isEmpty(), qPrintable(m_choices->calls.join(QLatin1Char(';'))));
}

void TestChoicesTab::statusSwitchIsBusyAndIgnoresASecondTap_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    // A refusal is a failure: a toast and the switch as it was.
    QTest::newRow("refused") << false;
}

void TestChoicesTab::statusSwitchIsBusyAndIgnoresASecondTap()
{
    QFETCH(bool, accepted);
    ManageChoiceScreen *tab = openTab();
    QTRY_COMPARE(tab->shownChoices().size(), 2);
    // Swapped in after the list has loaded; set earlier, it would hold the load too and no row
    // would appear.
    m_choices->gate = CompletionToken();
    m_choices->accept = accepted;
    press(tab, 0, ChoiceStatusControl);
    // Compared without waiting: the request must be made during the click itself. Bread is active,
    // so the value asked for is 0.
    QCOMPARE(m_choices->calls, QStringList{QStringLiteral("status 7 0")});
    QVERIFY(m_controller->isUpdatingStatus(7));
    press(tab, 0, ChoiceStatusControl);
    QCOMPARE(m_choices->calls.size(), 1);
    shoot(tab, QStringLiteral("wide-busy"));

    // Until now the switch was busy and the second press was dropped. Releasing the reply ends the
    // busy state whether the change was accepted or refused.
    m_choices->gate.complete();
    QTRY_VERIFY(!m_controller->isUpdatingStatus(7));
    // Accepted turns Bread from 1 to 0; refused leaves it at 1.
    QCOMPARE(tab->shownChoices().at(0).isActive, accepted ? 0 : 1);
    if (accepted) {
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success).value(0),
                 QStringLiteral("Choice status disabled"));
        QCOMPARE(m_notices->sent, 1);
    } else {
        QCOMPARE(failures().value(0), l10n::tr("managemenu_failed_to_update_choice_status"));
        QCOMPARE(m_notices->sent, 0);
    }
    // Free again: the next tap is sent.
    press(tab, 0, ChoiceStatusControl);
    QCOMPARE(m_choices->calls.size(), 2);
}

void TestChoicesTab::dialogClosedWhileSavingStaysClosed()
{
    ManageChoiceScreen *tab = openTab(400);
    QTRY_COMPARE(tab->shownChoices().size(), 2);
    QVERIFY(tab->addButton()->isVisible());
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    AddChoiceDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = testsupport::openDialog<AddChoiceDialog>()));
    QSignalSpy finished(dialog, &QDialog::finished);
    QTRY_VERIFY(dialog->form()->chips().isEmpty());
    type(dialog->form()->nameField(), QStringLiteral("Sauces"));
    // Not turned into a chip; saving takes it from the field, which gives the group the option it
    // needs.
    type(dialog->form()->optionField(), QStringLiteral("Mild"));
    shoot(dialog, QStringLiteral("phone-add-dialog"));
    // Set just before saving, so the dialog opens and fills normally and only the save and what
    // follows it are held.
    m_choices->gate = CompletionToken();
    QTest::mouseClick(dialog->form()->saveButton(), Qt::LeftButton);
    QVERIFY(dialog->form()->saveButton()->isBusy());
    dialog->findChild<QToolButton *>(QStringLiteral("closeButton"))->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));

    m_choices->gate.complete();
    // The request belongs to the controller, not to the dialog, so it runs on after the dialog
    // closes and the group still reaches the tab.
    QTRY_COMPARE(namesOf(tab->shownChoices()).value(0), QStringLiteral("Sauces"));
    // Time for a late accept() from the finished save to show up as a second `finished` signal.
    QTest::qWait(20);
    // The group is made, but the closed dialog gives no second answer.
    QCOMPARE(finished.size(), 1);
}

void TestChoicesTab::phoneLayout()
{
    // Added before the tab opens so that its first load includes the group. Five options, one of
    // them sold out, give the narrow row more to lay out than the standard groups do.
    m_choices->list << group(12, QStringLiteral("Spicy level"),
                             {option(121, QStringLiteral("Mild")), option(122, QStringLiteral("Medium"), 1),
                              option(123, QStringLiteral("Hot")), option(124, QStringLiteral("Extra hot")),
                              option(125, QStringLiteral("Fire"))});
    ManageChoiceScreen *tab = openTab(400);
    QTRY_COMPARE(tab->shownChoices().size(), 3);
    QVERIFY(tab->isNarrow());
    QVERIFY(!tab->addPanel()->isVisible());
    shoot(tab, QStringLiteral("phone"));
    QTest::keyClicks(tab->searchField(), QStringLiteral("zzz"));
    QCOMPARE(tab->emptyText(), l10n::tr("managemenu_no_choices_found"));
    tab->searchField()->clearAction()->trigger();
    QCOMPARE(tab->shownChoices().size(), 3);
    // Deleted before the wide screen opens, so the two don't share the window and the controller.
    // The controller itself lives on, and the list is shown again from it.
    delete tab;
    ManageChoiceScreen *wide = openTab(1280);
    QTRY_COMPARE(wide->shownChoices().size(), 3);
    shoot(wide, QStringLiteral("wide"));
}

// The macro creates the QApplication before the test object, which m_window needs, since a QWidget
// can't be constructed without one.
QTEST_MAIN(TestChoicesTab)
#include "tst_choices_tab.moc"
