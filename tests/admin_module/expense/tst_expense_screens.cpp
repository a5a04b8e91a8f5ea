// The expense pages against the back end's stand-in: the page opens on the
// empty add form and lists only after "view"; a cash expense typed in with
// the date and time pickers is kept; the amount takes one decimal point and
// no letters; a cashier gets no edit icon; the categories page renames
// beside the list on wide windows and adds through its sheet on phones.
#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/expense/view/screens/expense_screen.h"
#include "admin_module/expense/view/screens/manage_category_screen.h"
#include "admin_module/expense/view/widgets/add_category_dialog.h"
#include "admin_module/expense/view/widgets/delete_expense_dialog.h"
#include "admin_module/expense/view/widgets/expense_fields.h"
#include "admin_module/expense/view/widgets/expense_form.h"
#include "admin_module/expense/view/widgets/expense_table.h"
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "settings/meal_slot/meal_time_picker.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/toggle_switch.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

// What the stand-in keeps beyond its two seeded expenses.
Json recordedExpenses(const BackendStub &stub)
{
    Json recorded = Json::array();
    for (const Json &e : stub.seed().value("expenses", Json::array()))
        if (e.value("id", 0) > 2)
            recorded.push_back(e);
    return recorded;
}

// Chooses `text` in a drop-down as a user does.
void choose(expense::ExpenseCustomDropDown *field, const QString &text)
{
    // Qt sends activated only for a user's choice and not for an index set in code, so the signal
    // is emitted by hand. A missing text fails the test, but the check returns only from this
    // helper and the caller runs on.
    QComboBox *box = field->comboBox();
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    emit box->activated(index);
}

// Finds a visible T inside any top-level window, with the given object name if there is one. It
// returns null when nothing matches, so callers check the result or wait for it. The search covers
// children only, not the top-level widget itself.
template<typename T>
T *openDialog(const char *name = nullptr)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        for (T *found : widget->findChildren<T *>())
            if (found->isVisible() && (!name || found->objectName() == QLatin1String(name)))
                return found;
    return nullptr;
}

}   // namespace

class TestExpenseScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_host.start();
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs")));
    }

    void init()
    {
        CustomToast::closeAll();
        // Back to the wide layout, since the categories test leaves the window at phone width.
        m_host.resize(1280);
        QCoro::waitFor(AppPref::setIsAdminLogin(true));
        QCoro::waitFor(AppPref::setIsMergeExpense(false));
        standin::start(m_stub, m_port);
        // A check that fails inside standin::start returns only from there, so the set-up has to
        // stop here itself.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        // No printers are passed, so these tests cover what is shown and stored, not what is
        // printed.
        m_expenses = std::make_unique<expense::ExpenseProvider>(*m_client, nullptr, nullptr);
    }

    void cleanup()
    {
        m_host.clear();
        m_expenses.reset();
        m_stub.reset();
    }

    void opensOnTheAddFormAndListsAfterView()
    {
        auto *screen = openExpenses();
        QVERIFY(screen->form()->isVisible());
        QVERIFY(!screen->table()->isVisible());
        QVERIFY(screen->mergeSwitch()->isVisible());
        QCOMPARE(screen->addModeButton()->text(), QStringLiteral("Add Expense"));
        // The end-of-day switch stores the preference the close reads.
        QTest::mouseClick(screen->mergeSwitch(), Qt::LeftButton);
        // The preference may be stored a little after the click, so the test waits for it and does
        // not read it at once.
        QTRY_VERIFY(AppPref::getIsMergeExpense());

        QTest::mouseClick(screen->viewModeButton(), Qt::LeftButton);
        QVERIFY(screen->table()->isVisible());
        QVERIFY(!screen->form()->isVisible());
        QVERIFY(screen->startDateButton()->isVisible());
        const QString today = AppUtils::formatDate(QDateTime(appclock::today(), QTime(0, 0)));
        // No range was chosen, so both ends show today.
        QCOMPARE(screen->startDateButton()->text(), today);
        QCOMPARE(screen->endDateButton()->text(), today);
        QTRY_COMPARE(screen->table()->shownPage(), 1);   // none today
    }

    void aCashExpenseTypedInIsKept()
    {
        auto *screen = openExpenses();
        expense::ExpenseForm *form = screen->form();
        // Opens two dialogs in turn, the calendar and then the time picker. The date reaches the
        // provider once both have been confirmed.
        form->pickDateTime();
        auto *calendar = openDialog<QCalendarWidget>();
        QVERIFY(calendar);
        // Days after today cannot be picked.
        QCOMPARE(calendar->maximumDate(), appclock::today());
        // Yesterday, so the result cannot be mistaken for a default of today.
        calendar->setSelectedDate(appclock::today().addDays(-1));
        QTest::mouseClick(calendar->parentWidget()->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        // The time picker appears only after the calendar is confirmed, so it is waited for before
        // it is used.
        QTRY_VERIFY(openDialog<settings::MealTimePicker>());
        auto *time = openDialog<settings::MealTimePicker>();
        time->setTime(QTime(7, 40));
        QTest::mouseClick(time->okButton(), Qt::LeftButton);
        const QDateTime at(appclock::today().addDays(-1), QTime(7, 40));
        QCOMPARE(m_expenses->selectedDateTime(), std::optional<QString>(at.toString("dd-MM-yyyy HH:mm:ss")));
        // The field shows the date in the app's display format with the time added, while the
        // provider holds the same moment as dd-MM-yyyy HH:mm:ss.
        QCOMPARE(form->dateField()->lineEdit()->text(), AppUtils::formatDate(at) + QStringLiteral(" 07:40:00"));

        // One decimal point, no letters.
        QLineEdit *amount = form->amountField()->lineEdit();
        // Typed key by key so that the field's filter sees each one: "a" is dropped, the first
        // point is kept, the second is dropped, and 1, 2, ".", 5, 0 remain as 12.50.
        QTest::keyClicks(amount, QStringLiteral("1a2.5.0"));
        QCOMPARE(amount->text(), QStringLiteral("12.50"));
        QTest::keyClicks(form->reasonField()->lineEdit(), QStringLiteral("Milk"));
        choose(form->categoryField(), QStringLiteral("Dairy"));
        choose(form->paymentField(), QStringLiteral("Cash"));
        QVERIFY(form->categoryField()->comboBox()->findText(QStringLiteral("Repairs")) < 0);   // inactive
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(), QStringList{QStringLiteral("Expense added successfully")});
        const Json stored = recordedExpenses(*m_stub);
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0].value("amount", std::string()), std::string("12.50"));
        QCOMPARE(stored[0].value("trans_date", std::string()), at.toString("yyyy-MM-dd HH:mm:ss").toStdString());
        // The form is empty for the next expense.
        QTRY_VERIFY(amount->text().isEmpty());
        // An index of -1 means nothing is chosen, so the category has to be picked anew for the
        // next expense.
        QCOMPARE(form->categoryField()->comboBox()->currentIndex(), -1);
    }

    void onlyTheAdminEditsFromTheList()
    {
        // The expense must be dated today, because the list opens on today's range and would not
        // show it otherwise.
        addExpense(QStringLiteral("Card"));
        auto *screen = openExpenses();
        QTest::mouseClick(screen->viewModeButton(), Qt::LeftButton);
        // Page 2 is the filled table; page 1 is what shows when the range holds no expense.
        QTRY_COMPARE(screen->table()->shownPage(), 2);
        expense::ExpenseTable *table = screen->table();
        QVERIFY(!table->controlRect(0, expense::ExpenseTable::EditControl).isEmpty());
        QCoro::waitFor(AppPref::setIsAdminLogin(false));
        table->view()->viewport()->update();
        // An empty rectangle means the control is not there for this login. The list is not loaded
        // again in between, so the rectangles have to follow the preference as it is now.
        QVERIFY(table->controlRect(0, expense::ExpenseTable::EditControl).isEmpty());
        QVERIFY(!table->controlRect(0, expense::ExpenseTable::PrintControl).isEmpty());
        QVERIFY(!table->controlRect(0, expense::ExpenseTable::DeleteControl).isEmpty());

        QCoro::waitFor(AppPref::setIsAdminLogin(true));
        // The row's controls are areas of the table and not widgets of their own, so the click
        // goes to the viewport at the middle of the control's rectangle.
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {},
                          table->controlRect(0, expense::ExpenseTable::EditControl).center());
        QCOMPARE(m_expenses->selectedExpenseType(), QStringLiteral("Edit"));
        QVERIFY(screen->form()->isVisible());
        QCOMPARE(screen->addModeButton()->text(), QStringLiteral("Edit Expense"));
        // The values addExpense() saved come back into the form, which shows that the clicked row
        // was loaded and the form is not a blank one.
        QCOMPARE(screen->form()->amountField()->lineEdit()->text(), QStringLiteral("20"));
        QCOMPARE(screen->form()->paymentField()->comboBox()->currentText(), QStringLiteral("Card"));

        // Deleted from the list: the page shows the list again, without it.
        QTest::mouseClick(screen->viewModeButton(), Qt::LeftButton);
        QTRY_COMPARE(table->shownPage(), 2);
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {},
                          table->controlRect(0, expense::ExpenseTable::DeleteControl).center());
        auto *question = openDialog<expense::DeleteExpenseDialog>();
        QVERIFY(question);
        QTest::mouseClick(question->deleteButton(), Qt::LeftButton);
        // That was the only expense of the day, so the table falls back to its empty page.
        QTRY_COMPARE(table->shownPage(), 1);
        QCOMPARE(m_expenses->selectedExpenseType(), QStringLiteral("View"));
        QVERIFY(recordedExpenses(*m_stub).empty());
    }

    void categoriesRenameBesideTheListAndAddInASheet()
    {
        auto *page = new expense::ManageCategoryScreen(*m_expenses);
        navigatorKey().push(page);
        QTRY_COMPARE(page->shownPage(), 2);
        // This list includes the inactive category, unlike the form's drop-down, which offers
        // four.
        QCOMPARE(page->view()->model()->rowCount(), 5);
        expense::AddCategoryDialog *form = page->sideForm();
        QVERIFY(form->isVisible());
        // With no rename under way there is nothing to cancel; the button appears once a row's
        // edit control is clicked.
        QVERIFY(!form->cancelButton()->isVisible());
        QVERIFY(!page->addButton()->isVisible());

        QTest::mouseClick(page->view()->viewport(), Qt::LeftButton, {},
                          page->controlRect(1, expense::ManageCategoryScreen::EditControl).center());
        QVERIFY(form->cancelButton()->isVisible());
        QCOMPARE(form->nameField()->lineEdit()->text(), QStringLiteral("Dairy"));
        QCOMPARE(form->actionButton()->text(), QStringLiteral("Update Category"));
        form->nameField()->lineEdit()->clear();
        QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("Milk and cheese"));
        QTest::mouseClick(form->actionButton(), Qt::LeftButton);
        // Cleared at once: a second press sends nothing.
        QCOMPARE(form->nameField()->lineEdit()->text(), QString());
        // The name is empty by now, so this press only brings the request to enter a name. The
        // toast is checked below with contains(), as the one from the rename may be showing too.
        QTest::mouseClick(form->actionButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_expenses->isUpdate());
        QTRY_COMPARE(page->view()->model()->index(1, 0).data().toString(), QStringLiteral("Milk and cheese"));
        QVERIFY(testsupport::toastTexts().contains(QStringLiteral("Please enter category name")));

        // The switch of an active category sends it inactive.
        QTest::mouseClick(page->view()->viewport(), Qt::LeftButton, {},
                          page->controlRect(0, expense::ManageCategoryScreen::SwitchControl).center());
        // Four categories were active and the first one was switched off, which leaves three.
        QTRY_COMPARE(m_expenses->activeCateList().size(), 3);

        // A phone: the add button opens the form in a sheet.
        m_host.resize(420);
        // At 420 wide the form beside the list gives way to the add button.
        QTRY_VERIFY(page->addButton()->isVisible());
        QVERIFY(!form->isVisible());
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        QTRY_VERIFY(page->sheet());
        // The sheet has a form of its own, separate from the hidden one beside the list. Its
        // cancel button shows even while adding.
        auto *sheetForm = page->sheet()->findChild<expense::AddCategoryDialog *>();
        QVERIFY(sheetForm->cancelButton()->isVisible());
        QTest::keyClicks(sheetForm->nameField()->lineEdit(), QStringLiteral("Bakery"));
        QTest::mouseClick(sheetForm->actionButton(), Qt::LeftButton);
        // The sheet closes by itself after the save, and the list then goes from five rows to six.
        QTRY_VERIFY(!page->sheet());
        QTRY_COMPARE(page->view()->model()->rowCount(), 6);
    }

private:
    // Pushes the page and waits until the four active categories have arrived, since the form's
    // drop-down is filled from them. A timeout only warns, because QVERIFY returns without a value
    // and cannot be used in a function that returns one.
    expense::ExpenseScreen *openExpenses()
    {
        auto *screen = new expense::ExpenseScreen(*m_expenses);
        navigatorKey().push(screen);
        const bool ready = QTest::qWaitFor([this] { return m_expenses->activeCateList().size() == 4; });
        if (!ready)
            qWarning("the categories did not load");
        return screen;
    }

    // Saves an expense through the provider, without the page, for tests that need one in the
    // list. It is dated today at 09:00 with the amount "20".
    void addExpense(const QString &payment)
    {
        QCoro::waitFor(m_expenses->viewExpenseCategory());
        const QDateTime now(appclock::today(), QTime(9, 0));
        m_expenses->setSelectedDateTime(now.toString("dd-MM-yyyy HH:mm:ss"));
        m_expenses->setAmountText(QStringLiteral("20"));
        m_expenses->setReasonText(QStringLiteral("Napkins"));
        m_expenses->setSelectedCateName(QStringLiteral("Cleaning"), 4);
        m_expenses->setSelectedPaymentType(payment);
        // On a failure this returns only from the helper, and the calling test runs on until one
        // of its own checks fails.
        QCOMPARE(QCoro::waitFor(m_expenses->saveExpense()), expense::ExpenseSaveResult::Saved);
        // Closes the toast of this save so that the test starts with none of its own making.
        CustomToast::closeAll();
    }

    testsupport::SettingsScreenHost m_host;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    // The pages are built on this object, so it is made anew in init() and dropped in cleanup()
    // only after the host has let go of them.
    std::unique_ptr<expense::ExpenseProvider> m_expenses;
};

TABLORIX_GUARDED_TEST_MAIN(TestExpenseScreens)
#include "tst_expense_screens.moc"
