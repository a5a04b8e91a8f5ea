// The meal-slot screen against the local stand-in of the back end: a slot
// running past midnight (10:00 PM to 2:00 AM) is refused on both forms; a
// slot added from the dialog is what the stand-in keeps; a save the server
// refused leaves the dialog open with its input; edit, cancel and delete
// from the list.
#include "backend_stub.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/meal_slot/add_meal_slot_dialog.h"
#include "settings/meal_slot/delete_meal_slot_dialog.h"
#include "settings/meal_slot/meal_slot_form.h"
#include "settings/meal_slot/meal_slot_provider.h"
#include "settings/meal_slot/meal_slot_settings_screen.h"
#include "settings/meal_slot/meal_time_field.h"
#include "settings/meal_slot/meal_time_picker.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/setting_screen.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using settings::MealSlotForm;
using settings::MealSlotProvider;

namespace {

QStringList namesOf(const QList<settings::MealSlot> &meals)
{
    QStringList names;
    for (const settings::MealSlot &slot : meals)
        names.append(slot.name);
    return names;
}

const QStringList kSeeded = {QStringLiteral("Breakfast"), QStringLiteral("Lunch"), QStringLiteral("Dinner")};

}   // namespace

class TestMealSlotScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_host.start(); }

    void init()
    {
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_slots = std::make_unique<MealSlotProvider>(*m_client);
        m_screen = new settings::MealSlotSettingsScreen(*m_slots);
        navigatorKey().push(m_screen);
        resize(1280);
        // The list arrives asynchronously, so the test waits for the page. The names on the next
        // line are compared without a wait, which means the list must be loaded once page 2 shows.
        QTRY_COMPARE(m_screen->shownPage(), 2);
        QCOMPARE(namesOf(m_slots->mealSlots()), kSeeded);
    }

    void cleanup()
    {
        // The screen was built on a reference to *m_slots, so the host is cleared before the
        // provider goes. m_client stays until the next init() replaces it, by which time no
        // provider in m_slots refers to it.
        m_host.clear();
        m_slots.reset();
        m_stub.reset();
    }

    // A window past midnight is no slot: refused with the failure toast on
    // the wide form and in the narrow dialog, nothing sent, input kept.
    void aSlotPastMidnightIsRefused_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::newRow("wide form") << false;
        QTest::newRow("narrow dialog") << true;
    }

    void aSlotPastMidnightIsRefused()
    {
        QFETCH(bool, narrow);
        // Both layouts hand out the same form type, so one body serves both rows. openDialog() may
        // return null, hence the check that follows.
        MealSlotForm *form = narrow ? openDialog() : m_screen->form();
        QVERIFY(form);
        QTest::keyClicks(form->nameField(), QStringLiteral("Late night"));
        // 22:00 to 2:00 would be four hours across midnight, but the two times are compared as
        // times of one day, where 2:00 comes before 22:00.
        pick(form->startField(), QTime(22, 0));
        pick(form->endField(), QTime(2, 0));
        QCOMPARE(form->startField()->text(), QStringLiteral("10:00 PM"));
        QCOMPARE(form->endField()->text(), QStringLiteral("2:00 AM"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                     QStringList{QStringLiteral("End time must be after start time")});
        QVERIFY(form->isVisible());
        QCOMPARE(form->nameField()->text(), QStringLiteral("Late night"));
        QCOMPARE(form->startField()->text(), QStringLiteral("10:00 PM"));
        QCOMPARE(namesOf(m_slots->mealSlots()), kSeeded);
        // m_slots could look right while the server had stored the slot. A provider with no list
        // of its own has to fetch it and so shows the server's side.
        MealSlotProvider anotherTill(*m_client);
        QCoro::waitFor(anotherTill.getMealSlots());
        QCOMPARE(namesOf(anotherTill.mealSlots()), kSeeded);
    }

    void aSlotAddedFromTheDialogIsKept()
    {
        MealSlotForm *form = openDialog();
        QCOMPARE(form->title()->text(), l10n::tr("setting_add_meal_slot"));
        QCOMPARE(form->startField()->text(), l10n::tr("setting_select_start_time"));
        // The field shows a prompt before a time is picked, so its text alone does not tell
        // whether there is a value; isChosen() does.
        QVERIFY(!form->startField()->isChosen());
        QTest::keyClicks(form->nameField(), QStringLiteral("Tea"));
        pick(form->startField(), QTime(16, 0));
        pick(form->endField(), QTime(17, 30));
        // The dialog may be destroyed on closing. The QPointer turns null then, so the wait below
        // accepts a hidden dialog as well as a deleted one without touching freed memory.
        QPointer<settings::AddMealSlotDialog> dialog(m_host.window().findChild<settings::AddMealSlotDialog *>());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                 QStringList{QStringLiteral("Meal slot added successfully")});
        // The wait is needed because the list can still be reloading after the dialog has closed
        // and the toast is up.
        QTRY_COMPARE(namesOf(m_slots->mealSlots()), kSeeded + QStringList{QStringLiteral("Tea")});
        // A slot holds its times as text on the 12-hour clock: the picked 16:00 comes back as 4:00
        // PM.
        QCOMPARE(m_slots->mealSlots().last().startTime, QStringLiteral("4:00 PM"));
        QCOMPARE(m_screen->view()->model()->rowCount(), 4);
        QVERIFY(m_slots->mealName().isEmpty());
        MealSlotProvider anotherTill(*m_client);
        QCoro::waitFor(anotherTill.getMealSlots());
        // Whole slots are compared here, not just names, so ids and times must agree with the
        // server's as well.
        QCOMPARE(anotherTill.mealSlots(), m_slots->mealSlots());
    }

    // The slot being edited is gone when the save arrives: the server's
    // words in the failure toast, the dialog open, the edit and input kept.
    void aRefusedSaveKeepsTheDialogOpen()
    {
        resize(500);
        QTRY_VERIFY(m_screen->addButton()->isVisible());
        // The edit rectangle is used in viewport coordinates, so the click goes to the viewport.
        // Index 1 is Lunch and must match the index used for the deletion below.
        QTest::mouseClick(m_screen->view()->viewport(), Qt::LeftButton, {}, m_screen->editRect(1).center());
        settings::AddMealSlotDialog *dialog = nullptr;
        // The macro evaluates its expression again on each try, so the assignment inside it leaves
        // the pointer set by the try that found the dialog.
        QTRY_VERIFY((dialog = m_host.window().findChild<settings::AddMealSlotDialog *>()) != nullptr);
        MealSlotForm *form = dialog->form();
        QCOMPARE(form->title()->text(), l10n::tr("setting_edit_meal_slot"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("Lunch"));
        QCOMPARE(form->saveButton()->text(), l10n::tr("update"));
        MealSlotProvider anotherTill(*m_client);
        // Deleting through another provider leaves m_slots unaware: its list and its open edit
        // still name Lunch, whose id the server no longer knows.
        QVERIFY(QCoro::waitFor(anotherTill.deleteMealSlot(*m_slots->mealSlots().at(1).id)));
        CustomToast::closeAll();
        // The expected message is announced before the click that causes it; the test also fails
        // if the message does not come.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error updating meal slot: ")));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                     QStringList{QStringLiteral("no such meal slot")});
        QVERIFY(dialog->isVisible());
        QCOMPARE(form->nameField()->text(), QStringLiteral("Lunch"));
        QVERIFY(m_slots->isEditing());
        // The button may still be disabled when the toast appears, so the test waits until another
        // try is possible.
        QTRY_VERIFY(form->saveButton()->isEnabled());
    }

    // Cancel in the dialog keeps the input; the add button starts afresh.
    void cancelKeepsTheInputAndAddStartsAfresh()
    {
        MealSlotForm *form = openDialog();
        QTest::keyClicks(form->nameField(), QStringLiteral("Brunch"));
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_host.window().findChild<settings::AddMealSlotDialog *>()
                    || !m_host.window().findChild<settings::AddMealSlotDialog *>()->isVisible());
        // The input lives in the provider, which outlasts the dialog, so closing the dialog does
        // not lose it.
        QCOMPARE(m_slots->mealName(), QStringLiteral("Brunch"));
        // Deferred deletions wait for the event loop. Running them now removes the old dialog,
        // which the lookup by type in openDialog() could otherwise return in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form = openDialog();
        QCOMPARE(form->nameField()->text(), QString());
    }

    // Wide: a row's edit fills the form beside the list; cancel ends it.
    void editingAndCancellingOnTheWideForm()
    {
        QTest::mouseClick(m_screen->view()->viewport(), Qt::LeftButton, {}, m_screen->editRect(0).center());
        MealSlotForm *form = m_screen->form();
        QCOMPARE(form->nameField()->text(), QStringLiteral("Breakfast"));
        QCOMPARE(form->startField()->text(), QStringLiteral("7:00 AM"));
        QCOMPARE(form->endField()->text(), QStringLiteral("11:00 AM"));
        QCOMPARE(form->saveButton()->text(), l10n::tr("update"));
        QVERIFY(form->cancelButton()->isVisible());
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        // Cancelling takes effect within the click, so the emptied form is checked without a wait.
        QCOMPARE(form->nameField()->text(), QString());
        QCOMPARE(form->saveButton()->text(), QStringLiteral("+ ") + l10n::tr("add"));
        QVERIFY(!form->cancelButton()->isVisible());
        // At the wide size the edit uses the form on the screen, and no dialog may have been
        // opened along the way.
        QVERIFY(!m_host.window().findChild<settings::AddMealSlotDialog *>());
    }

    void deletingFromTheList()
    {
        QTest::mouseClick(m_screen->view()->viewport(), Qt::LeftButton, {}, m_screen->deleteRect(0).center());
        settings::DeleteMealSlotDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_host.window().findChild<settings::DeleteMealSlotDialog *>()) != nullptr);
        QPointer<settings::DeleteMealSlotDialog> open(dialog);
        QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
        // The list is compared without a wait further down, so it has to be up to date by the time
        // this dialog is gone.
        QTRY_VERIFY(!open || !open->isVisible());
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                 QStringList{QStringLiteral("Meal slot deleted successfully")});
        QCOMPARE(namesOf(m_slots->mealSlots()), kSeeded.mid(1));
    }

    // The picker's three boxes hold every time of the day on the 12-hour
    // clock, midnight as 12 AM.
    void thePickerHoldsEveryTime()
    {
        settings::MealTimePicker picker(QTime(0, 0), {});
        QCOMPARE(picker.hourBox()->currentText() + picker.periodBox()->currentText(), QStringLiteral("12AM"));
        for (int minute = 0; minute < 24 * 60; ++minute) {
            // Minute 810, for example, gives 810 / 60 = 13 and 810 % 60 = 30, so 13:30. It is set
            // through the three boxes and must be read back from them unchanged.
            const QTime time(minute / 60, minute % 60);
            picker.setTime(time);
            QCOMPARE(picker.time(), time);
        }
        // Noon is the other special hour: 12 stays 12 with PM, and the minute 5 is shown with two
        // digits.
        picker.setTime(QTime(12, 5));
        QCOMPARE(picker.hourBox()->currentText() + QLatin1Char(':') + picker.minuteBox()->currentText()
                     + picker.periodBox()->currentText(),
                 QStringLiteral("12:05PM"));
    }

    // Meal slots serve both shop modes: the card shows in each.
    void hubCardShowsInEveryMode()
    {
        nav::registry().provide<nav::Id::MealSlotSettings>([]() -> QWidget * { return new QWidget; });
        // The registry is shared by the whole process. A failing QCOMPARE returns early, and the
        // guard still clears the registry then.
        const auto cleared = qScopeGuard([] { nav::registry().clear(); });
        for (int mode : {0, 1, 2})
            QCOMPARE(testsupport::SettingsScreenHost::hubCards(mode, 500),
                     QStringList{QStringLiteral("setting_meal_slot_settings")});
    }

private:
    void resize(int width) { m_host.resize(width); }

    MealSlotForm *openDialog()
    {
        resize(500);
        // The new width may not have reached the button yet. qWait(0) lets pending events run
        // once; if the button is still hidden, the caller gets null.
        if (!m_screen->addButton()->isVisible())
            QTest::qWait(0);
        if (!m_screen->addButton()->isVisible())
            return nullptr;
        QTest::mouseClick(m_screen->addButton(), Qt::LeftButton);
        auto *dialog = m_host.window().findChild<settings::AddMealSlotDialog *>();
        return dialog ? dialog->form() : nullptr;
    }

    // Picks a time through the field's picker.
    void pick(settings::MealTimeField *field, QTime time)
    {
        QTest::mouseClick(field->box(), Qt::LeftButton);
        settings::MealTimePicker *picker = nullptr;
        // A failure here leaves only pick(), so the calling test goes on to its next line.
        QTRY_VERIFY((picker = m_host.window().findChild<settings::MealTimePicker *>()) != nullptr);
        picker->setTime(time);
        QCOMPARE(picker->time(), time);
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        // The picker is deleted at once because the tests pick a start and then an end: the second
        // lookup by type must not find the first picker.
        delete picker;
    }

    testsupport::SettingsScreenHost m_host;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<MealSlotProvider> m_slots;
    // Not owned by this class: init() pushes the screen onto the navigator, and the pointer is
    // valid only until cleanup() clears the host.
    settings::MealSlotSettingsScreen *m_screen = nullptr;
};

TABLORIX_GUARDED_TEST_MAIN(TestMealSlotScreen)
#include "tst_meal_slot_screen.moc"
