// The expense register against the back end's stand-in: categories added,
// renamed and switched; the form's checks; a cash expense saved, its voucher
// printed on a LAN printer and the drawer kicked once; a save the back end
// did not take prints nothing and keeps the form; the list of a range.

#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

using Json = nlohmann::ordered_json;
using expense::ExpenseProvider;
using expense::ExpenseSaveResult;
using testsupport::FakeHttpServer;

// Compared with a whole job in kicksOf, so a kick counts only when it arrives as a job of its own.
// The length is given explicitly and has to match the number of bytes in the literal.
const QByteArray kDrawerKick("\x1B\x70\x30\x33\x30", 5);

// Builds one saved printer as the JSON text that AppPref::setPrinterList takes. Only the port
// varies. The tests start their PrinterStub on port 0 and read port() back, so call this after
// start() has succeeded.
QString savedLanPrinter(quint16 port)
{
    // The two raw literals join into one string before arg() runs, and "%1" stands inside quotes,
    // so the port is stored as text and not as a number.
    return QStringLiteral(R"({"lable":"Counter","type":"LAN","id":"127.0.0.1","port":"%1","noCopies":1,)"
                          R"("kot":false,"bill":true,"label":false,"80MM":true,"categories":[]})")
        .arg(port);
}

// Fills the form as a user does: a picked day and time, the typed texts, the choices.
void fill(ExpenseProvider &form, const QString &picked, const QString &amount, const QString &reason, int categoryId,
          const QString &payment)
{
    // An empty pick is skipped rather than set, which leaves the provider's date unset. The "no
    // date" row of the form checks relies on that.
    if (!picked.isEmpty())
        form.setSelectedDateTime(picked);
    // Amount and reason are set even when empty, so a second fill() on the same provider replaces
    // what an earlier one left there.
    form.setAmountText(amount);
    form.setReasonText(reason);
    // The name is looked up by id, so name and id always belong together. An id that is not
    // offered, such as 0, selects nothing. The categories must be loaded before this runs, which
    // makeProvider sees to.
    for (const expense::ExpenseCategoryModel &c : form.activeCateList())
        if (c.id == categoryId)
            form.setSelectedCateName(c.expCategoryName, c.id);
    // As with the date, an empty payment means the choice is never made, not that an empty one is
    // made.
    if (!payment.isEmpty())
        form.setSelectedPaymentType(payment);
}

// What the stand-in keeps beyond its two seeded expenses.
Json storedExpenses(const BackendStub &stub)
{
    // Starts as an array and not as null, so callers can use empty(), size() and [0] on the result
    // in the same way whether or not something was saved.
    Json recorded = Json::array();
    // A missing "expenses" key falls back to an empty array. An entry without an id counts as 0
    // and is left out, like the seeded ids 1 and 2.
    for (const Json &e : stub.seed().value("expenses", Json::array()))
        if (e.value("id", 0) > 2)
            recorded.push_back(e);
    return recorded;
}

// Counts the jobs that are exactly the kick bytes. Each comparison adds 0 or 1, so a page job
// followed by a kick job gives 1.
int kicksOf(const PrinterStub &printer)
{
    int kicks = 0;
    for (const PrinterStub::Job &job : printer.jobs())
        kicks += job.bytes == kDrawerKick;
    return kicks;
}

}   // namespace

class TestExpenseRegister : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void categoriesAddRenameAndSwitch();
    void addCategoryOutcomes_data();
    void addCategoryOutcomes();
    void formChecks_data();
    void formChecks();
    void cashExpenseIsVoucheredAndKicksTheDrawerOnce();
    void cardExpenseKicksNoDrawer();
    void saveNotTakenKeepsTheFormAndPrintsNothing_data();
    void saveNotTakenKeepsTheFormAndPrintsNothing();
    void editSendsTheIdAndKeepsTheUser();
    void listOfARangeNewestFirst();
    void unreadableListKeepsWhatWasShown();
    void recordedExpensesReachTheExpenseReport();

private:
    // Without printers the provider gets null for both of its printing arguments, which suits the
    // tests that don't look at print jobs.
    std::unique_ptr<ExpenseProvider> makeProvider(PrinterProvider *printers = nullptr);

    // Holds the preferences file and the folders of the printer stubs. QTemporaryDir removes it
    // all when the test object goes.
    QTemporaryDir m_dir;
    QWidget m_window;
    // standin::start fills both the stub and the port; the client is then pointed at that port.
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    // Providers work through this very object, so changing its settings affects a provider that
    // already exists. It has to outlive them: they are locals of a test, gone before init()
    // replaces the client.
    std::unique_ptr<ApiClient> m_client;
};

void TestExpenseRegister::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    // Set before AppPref::init() so that the run uses a preferences file in the temporary folder.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs")));
    QCoro::waitFor(AppPref::setShopName(QStringLiteral("Demo Kitchen")));
    m_window.show();
    // The toasts need a host window, and nearly every test reads their texts back through
    // testsupport::toastTexts().
    CustomToast::setHost(&m_window);
}

// Runs before each test and each data row. It puts back every preference the tests change, because
// a failing check returns early and skips the clean-up at the end of that test.
void TestExpenseRegister::init()
{
    CustomToast::closeAll();
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setUserName(QStringLiteral("asha")));
    QCoro::waitFor(AppPref::setIsAutoPrintExpenses(true));
    QCoro::waitFor(AppPref::setPrinterList({}));
    standin::start(m_stub, m_port);
    if (QTest::currentTestFailed())
        return;
    m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
}

// Returns a provider whose categories are already loaded, since waitFor runs the event loop until
// the request is done. fill() depends on this, as it searches the active list.
std::unique_ptr<ExpenseProvider> TestExpenseRegister::makeProvider(PrinterProvider *printers)
{
    auto provider = std::make_unique<ExpenseProvider>(*m_client, printers ? &printers->reports() : nullptr, printers);
    QCoro::waitFor(provider->viewExpenseCategory());
    return provider;
}

// The steps build on one another. Of five seeded categories four are active; switching on 5 makes
// five, switching off 1 makes four again, and the last step needs the name set by the first
// rename.
void TestExpenseRegister::categoriesAddRenameAndSwitch()
{
    auto expenses = makeProvider();
    // The seed's inactive category is listed but not offered in the form.
    QCOMPARE(expenses->expenseCategoryList().size(), 5);
    QStringList offered;
    for (const expense::ExpenseCategoryModel &c : expenses->activeCateList())
        offered << c.expCategoryName;
    QCOMPARE(offered, (QStringList{"Vegetables", "Dairy", "Gas", "Cleaning"}));

    // Puts the provider into its renaming state for category 3. A successful update has to leave
    // that state, so both the flag and the remembered id are checked afterwards.
    expenses->setIsUpdate(true, 3);
    QCoro::waitFor(expenses->updateExpenseCate(QStringLiteral("3"), QStringLiteral("Cooking gas")));
    QVERIFY(!expenses->isUpdate());
    QVERIFY(!expenses->updateCategoryId());
    QCOMPARE(expenses->expenseCategoryList().at(2).expCategoryName, QStringLiteral("Cooking gas"));
    QCOMPARE(testsupport::toastTexts(), QStringList{l10n::tr("expense_category_updated_successfully")});

    // Switched on through the route, the inactive one is offered after the reload.
    CustomToast::closeAll();
    // The toast list is compared as a whole, so toasts are closed before this step; otherwise the
    // one from the rename would still be in it.
    QCoro::waitFor(expenses->changeExpenseCateStatus(5, QStringLiteral("1")));
    QCOMPARE(expenses->activeCateList().size(), 5);
    QCOMPARE(testsupport::toastTexts(), QStringList{l10n::tr("expense_category_status_updated_successfully")});
    QCoro::waitFor(expenses->changeExpenseCateStatus(1, QStringLiteral("0")));
    QCOMPARE(expenses->activeCateList().size(), 4);

    // A rename to a name another category has is refused and changes nothing.
    CustomToast::closeAll();
    // Category 3 is called "Cooking gas" by now, so this name differs from it only in the case of
    // its letters, and that is enough for a refusal.
    QCoro::waitFor(expenses->updateExpenseCate(QStringLiteral("2"), QStringLiteral("cooking GAS")));
    QCOMPARE(expenses->expenseCategoryList().at(1).expCategoryName, QStringLiteral("Dairy"));
    QCOMPARE(testsupport::toastTexts(), QStringList{l10n::tr("expense_category_updated_failed")});
}

// The toast column holds either a text key or the finished text, and the listed column the size of
// the list afterwards: the five seeded categories, plus one where the name is accepted.
void TestExpenseRegister::addCategoryOutcomes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("listed");
    QTest::newRow("new, sent with its blanks") << " Bakery "
                                               << "expense_category_added_successfully" << 6;
    QTest::newRow("one the shop has, in other letters") << "DAIRY"
                                                        << "Category already exists" << 5;
    QTest::newRow("a name of blanks") << "   "
                                      << "something_went_wrong_please_try_again" << 5;
}

void TestExpenseRegister::addCategoryOutcomes()
{
    QFETCH(QString, name);
    QFETCH(QString, toast);
    QFETCH(int, listed);
    auto expenses = makeProvider();
    QCoro::waitFor(expenses->addExpenseCategory(name));
    // A value with a space in it is taken as the text itself, one without as a key to translate.
    // "Category already exists" is compared as it stands, while
    // "expense_category_added_successfully" goes through l10n::tr.
    QCOMPARE(testsupport::toastTexts(),
             QStringList{toast.contains(QLatin1Char(' ')) ? toast : l10n::tr(toast.toUtf8().constData())});
    QCOMPARE(expenses->expenseCategoryList().size(), listed);
    // Only the accepted row makes the list grow. The new entry comes last and keeps its outer
    // blanks, so " Bakery " is not trimmed on the way.
    if (listed == 6)
        QCOMPARE(expenses->expenseCategoryList().last().expCategoryName, name);
}

// Each row spoils one field and leaves the other four valid, so the toast can only come from that
// field. Typed fields and the date ask for a value, the two choices ask for a selection.
void TestExpenseRegister::formChecks_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("toastKey");
    const QString at = QStringLiteral("03-01-2026 08:15:00");
    QTest::newRow("no amount") << at << ""
                               << "Milk" << 2 << "Cash"
                               << "enter_value";
    QTest::newRow("a reason of blanks") << at << "5"
                                        << "   " << 2 << "Cash"
                                        << "enter_value";
    QTest::newRow("no date") << ""
                             << "5"
                             << "Milk" << 2 << "Cash"
                             << "enter_value";
    // No category has the id 0, so fill() finds no match and the choice stays unset.
    QTest::newRow("no category") << at << "5"
                                 << "Milk" << 0 << "Cash"
                                 << "select_value";
    QTest::newRow("no payment type") << at << "5"
                                     << "Milk" << 2 << ""
                                     << "select_value";
}

void TestExpenseRegister::formChecks()
{
    QFETCH(QString, picked);
    QFETCH(QString, amount);
    QFETCH(QString, reason);
    QFETCH(int, category);
    QFETCH(QString, payment);
    QFETCH(QString, toastKey);
    auto expenses = makeProvider();
    fill(*expenses, picked, amount, reason, category, payment);
    // Invalid means the form's own checks stopped the save. The empty store below shows that no
    // expense was recorded, and the typed amount has to stay in the form.
    QCOMPARE(QCoro::waitFor(expenses->saveExpense()), ExpenseSaveResult::Invalid);
    QCOMPARE(testsupport::toastTexts(), QStringList{l10n::tr(toastKey.toUtf8().constData()) + QStringLiteral("..!!")});
    QVERIFY(storedExpenses(*m_stub).empty());
    QCOMPARE(expenses->amountText(), amount);
}

void TestExpenseRegister::cashExpenseIsVoucheredAndKicksTheDrawerOnce()
{
    PrinterStub printer(m_dir.filePath(QStringLiteral("cash-counter")));
    // Port 0 asks for a free port, which keeps the test from clashing with others; the real number
    // is put into the saved printer on the next line.
    QVERIFY(printer.start(QHostAddress::LocalHost, 0));
    QCoro::waitFor(AppPref::setPrinterList({savedLanPrinter(printer.port())}));
    // Declared before the provider that receives its address, so it is destroyed after it.
    PrinterProvider printers;
    auto expenses = makeProvider(&printers);
    const QString picked = QStringLiteral("03-01-2026 08:15:00");
    fill(*expenses, picked, QStringLiteral("12.50"), QStringLiteral(" Milk for the morning "), 2,
         QStringLiteral("Cash"));

    // The voucher is dated with the expense's own time, not the clock's.
    const Json voucher = expenses->formVoucher();
    // The voucher was built before saving, because a successful save clears the form it is made
    // from.
    QCOMPARE(QString::fromStdString(voucher.value("exp_date", std::string())),
             AppUtils::formatDateTime(QDateTime(QDate(2026, 1, 3), QTime(8, 15))));
    // The preferences still hold the user name "asha", but with an admin login the voucher and the
    // stored expense both carry "Admin".
    QCOMPARE(voucher.value("pos_user_name", std::string()), std::string("Admin"));

    QCOMPARE(QCoro::waitFor(expenses->saveExpense()), ExpenseSaveResult::Saved);
    QCOMPARE(testsupport::toastTexts(), QStringList{QStringLiteral("Expense added successfully")});
    // Cleared for the next one.
    QVERIFY(expenses->amountText().isEmpty());
    QVERIFY(!expenses->selectedDateTime());
    QCOMPARE(expenses->selectedExpenseType(), QStringLiteral("Add"));

    const Json stored = storedExpenses(*m_stub);
    QCOMPARE(stored.size(), std::size_t(1));
    // The form's day-first 03-01-2026 08:15:00 is stored year first in trans_date, while exp_date
    // keeps the day-first order and drops the time. The blanks around the typed reason are gone as
    // well.
    QCOMPARE(stored[0].value("trans_date", std::string()), std::string("2026-01-03 08:15:00"));
    QCOMPARE(stored[0].value("exp_date", std::string()), std::string("03-01-2026"));
    QCOMPARE(stored[0].value("reason", std::string()), std::string("Milk for the morning"));
    QCOMPARE(stored[0].value("pos_user_name", std::string()), std::string("Admin"));

    // The voucher's page, and one drawer kick.
    QTRY_COMPARE_WITH_TIMEOUT(printer.jobs().size(), 2, 20000);
    // The wait above ends as soon as two jobs are there. This pause gives a third one, such as a
    // second kick, time to arrive before the count is taken again.
    QTest::qWait(300);
    QCOMPARE(printer.jobs().size(), 2);
    QCOMPARE(kicksOf(printer), 1);
    // The page is found by its images and not by its position, so the test does not depend on
    // whether the page or the kick comes first.
    const auto page = std::find_if(printer.jobs().cbegin(), printer.jobs().cend(),
                                   [](const PrinterStub::Job &job) { return !job.images.isEmpty(); });
    QVERIFY(page != printer.jobs().cend());
    QCOMPARE(page->error, QString());
    QCOMPARE(page->images.first().width(), 576);
    QVERIFY(page->images.first().height() > 200);
    QVERIFY(std::any_of(page->files.cbegin(), page->files.cend(), [](const QString &file) {
        return file.endsWith(QLatin1String(".png")) && QFile::exists(file);
    }));

    // The list of that day shows it.
    expenses->setSelectedStartDate(QStringLiteral("2026-01-03"));
    // Nothing here asks for the list: choosing the range is what loads it. The test therefore only
    // waits for loading to end and then reads the result.
    expenses->setSelectedEndDate(QStringLiteral("2026-01-03"));
    QTRY_VERIFY(!expenses->isLoading());
    QCOMPARE(expenses->expenseList().size(), 1);
    QCOMPARE(expenses->expenseList().first().amount, QStringLiteral("12.50"));
    QCOMPARE(expenses->expenseList().first().expCategoryName, QStringLiteral("Dairy"));
    QCoro::waitFor(AppPref::setPrinterList({}));
}

// The counterpart of the cash test, with the same kind of printer set up and reachable, so an
// empty job list is down to the payment type and the preference and not to a missing printer.
void TestExpenseRegister::cardExpenseKicksNoDrawer()
{
    PrinterStub printer(m_dir.filePath(QStringLiteral("card-counter")));
    QVERIFY(printer.start(QHostAddress::LocalHost, 0));
    QCoro::waitFor(AppPref::setPrinterList({savedLanPrinter(printer.port())}));
    // With this on a voucher could be printed for a card expense too, and the check for no jobs at
    // all would no longer fit.
    QCoro::waitFor(AppPref::setIsAutoPrintExpenses(false));
    PrinterProvider printers;
    auto expenses = makeProvider(&printers);
    fill(*expenses, QStringLiteral("03-01-2026 09:00:00"), QStringLiteral("40"), QStringLiteral("Plumber"), 4,
         QStringLiteral("Card"));
    QCOMPARE(QCoro::waitFor(expenses->saveExpense()), ExpenseSaveResult::Saved);
    // Nothing to print and no drawer for a card expense with the automatic print off.
    QTest::qWait(500);
    QVERIFY(printer.jobs().isEmpty());
    QCoro::waitFor(AppPref::setPrinterList({}));
}

void TestExpenseRegister::saveNotTakenKeepsTheFormAndPrintsNothing_data()
{
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QString>("amount");
    // Holds the finished text, not a key. l10n::tr can be used in this data function because Qt
    // Test runs initTestCase, which loads the texts, before it.
    QTest::addColumn<QString>("toast");
    // A lone decimal point passes the form's checks and goes as typed.
    QTest::newRow("refused by the back end") << false << "." << l10n::tr("expense_added_failed");
    QTest::newRow("no back end") << true << "7" << QStringLiteral("Something went wrong");
}

// Both rows end in Refused, once through an answer from the back end and once through a connection
// that cannot be made. Cash with automatic printing on is the case where a page and a kick would
// follow a successful save.
void TestExpenseRegister::saveNotTakenKeepsTheFormAndPrintsNothing()
{
    QFETCH(bool, serverDown);
    QFETCH(QString, amount);
    QFETCH(QString, toast);
    PrinterStub printer(m_dir.filePath(QStringLiteral("refused-counter")));
    QVERIFY(printer.start(QHostAddress::LocalHost, 0));
    QCoro::waitFor(AppPref::setPrinterList({savedLanPrinter(printer.port())}));
    PrinterProvider printers;
    auto expenses = makeProvider(&printers);
    fill(*expenses, QStringLiteral("03-01-2026 08:15:00"), amount, QStringLiteral("Milk"), 2, QStringLiteral("Cash"));
    if (serverDown)
        m_client->setSettings(testsupport::settingsAt(FakeHttpServer::closedBaseUrl()));
    QCOMPARE(QCoro::waitFor(expenses->saveExpense()), ExpenseSaveResult::Refused);
    QCOMPARE(testsupport::toastTexts(), QStringList{toast});
    // The busy flag has to fall after a failure too, not only after a save that succeeded.
    QVERIFY(!expenses->isAddingExpense());
    // What was typed stays for another try; nothing was paid out.
    QCOMPARE(expenses->amountText(), amount);
    QCOMPARE(expenses->reasonText(), QStringLiteral("Milk"));
    QCOMPARE(expenses->selectedPaymentType(), std::optional<QString>(QStringLiteral("Cash")));
    QCOMPARE(expenses->selectedDateTime(), std::optional<QString>(QStringLiteral("03-01-2026 08:15:00")));
    // There is no event to wait for when nothing should happen, so the test gives a wrongly sent
    // job half a second to show up.
    QTest::qWait(500);
    QVERIFY(printer.jobs().isEmpty());
    QVERIFY(storedExpenses(*m_stub).empty());
    QCoro::waitFor(AppPref::setPrinterList({}));
}

// Saves an expense as a cashier, changes it, then deletes it. saveBody() lets the test look at the
// request before each save, so the body and the stored result are checked separately.
void TestExpenseRegister::editSendsTheIdAndKeepsTheUser()
{
    // Without the admin login the body carries the user name from the preferences, "asha", in
    // place of "Admin".
    QCoro::waitFor(AppPref::setIsAdminLogin(false));
    auto expenses = makeProvider();
    fill(*expenses, QStringLiteral("05-01-2026 10:30:00"), QStringLiteral("9"), QStringLiteral("Soap"), 4,
         QStringLiteral("Other"));
    const Json added = expenses->saveBody();
    QCOMPARE(added.value("pos_user_name", std::string()), std::string("asha"));
    QVERIFY(!added.contains("id"));
    QCOMPARE(QCoro::waitFor(expenses->saveExpense()), ExpenseSaveResult::Saved);

    // The cashier's own list; the stored time comes back as the form's.
    expenses->setSelectedStartDate(QStringLiteral("2026-01-05"));
    expenses->setSelectedEndDate(QStringLiteral("2026-01-05"));
    QTRY_COMPARE(expenses->expenseList().size(), 1);
    // A copy, because saving and deleting load the list again while the id is still needed further
    // down.
    expense::ExpenseModel listed = expenses->expenseList().first();
    QCOMPARE(listed.posUserName, QStringLiteral("asha"));
    // Two calls are needed: this one fills the form from the listed expense, the next one switches
    // to editing and hands over the id that the save will send.
    expenses->updateExpenseType(listed);
    expenses->setSelectedExpenseType(QStringLiteral("Edit"), listed.id);
    QCOMPARE(expenses->selectedDateTime(), std::optional<QString>(QStringLiteral("05-01-2026 10:30:00")));
    expenses->setAmountText(QStringLiteral("11"));
    const Json edited = expenses->saveBody();
    // The id goes out as text, so with an id of 3 the body holds "3" and not the number.
    QCOMPARE(edited.value("id", std::string()), std::to_string(listed.id));
    // The user is left out of an edit, so the stored entry keeps the name it was added with. The
    // check on the store after the save confirms it is still "asha".
    QVERIFY(!edited.contains("pos_user_name"));
    QCOMPARE(QCoro::waitFor(expenses->saveExpense()), ExpenseSaveResult::Saved);
    // Still one entry: the edit replaced the expense and did not add a second one.
    QCOMPARE(storedExpenses(*m_stub).size(), std::size_t(1));
    QCOMPARE(storedExpenses(*m_stub)[0].value("amount", std::string()), std::string("11"));
    QCOMPARE(storedExpenses(*m_stub)[0].value("pos_user_name", std::string()), std::string("asha"));

    // A deletion lists the range again.
    QCoro::waitFor(expenses->deleteExpense(QString::number(listed.id)));
    QVERIFY(expenses->expenseList().isEmpty());
    QVERIFY(storedExpenses(*m_stub).empty());
}

void TestExpenseRegister::listOfARangeNewestFirst()
{
    auto expenses = makeProvider();
    // Saved out of date order, so the expected list cannot come from the order of saving. Sorting
    // the day-first texts would fail as well: it would put 28-02-2026 ahead of 05-03-2026.
    for (const char *picked : {"12-01-2026 09:00:00", "05-03-2026 09:00:00", "28-02-2026 09:00:00"}) {
        fill(*expenses, QString::fromLatin1(picked), QStringLiteral("3"), QStringLiteral("Greens"), 1,
             QStringLiteral("Cash"));
        QCOMPARE(QCoro::waitFor(expenses->saveExpense()), ExpenseSaveResult::Saved);
    }
    // Someone else's, which the admin sees and a cashier does not.
    QCoro::waitFor(AppPref::setIsAdminLogin(false));
    QCoro::waitFor(AppPref::setUserName(QStringLiteral("ravi")));
    fill(*expenses, QStringLiteral("01-02-2026 09:00:00"), QStringLiteral("4"), QStringLiteral("Ice"), 1,
         QStringLiteral("Cash"));
    QCOMPARE(QCoro::waitFor(expenses->saveExpense()), ExpenseSaveResult::Saved);

    expenses->setSelectedStartDate(QStringLiteral("2026-01-01"));
    expenses->setSelectedEndDate(QStringLiteral("2026-03-31"));
    QTRY_VERIFY(!expenses->isLoading());
    // Four expenses lie in the range, but the cashier "ravi" gets only the one saved under that
    // name.
    QCOMPARE(expenses->expenseList().size(), 1);
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    // Changing the login preference does not load the list again, so the admin's view has to be
    // asked for.
    QCoro::waitFor(expenses->viewAllExpense());
    QStringList days;
    for (const expense::ExpenseModel &e : expenses->expenseList())
        days << e.expDate;
    QCOMPARE(days, (QStringList{"05-03-2026", "28-02-2026", "01-02-2026", "12-01-2026"}));
    // The range stays what was chosen; clearing the form leaves it and the lists.
    expenses->clearAll();
    QCOMPARE(expenses->selectedStartDate(), std::optional<QString>(QStringLiteral("2026-01-01")));
    QCOMPARE(expenses->expenseList().size(), 4);
}

void TestExpenseRegister::unreadableListKeepsWhatWasShown()
{
    FakeHttpServer server;
    QVERIFY(server.start());
    ApiClient client(testsupport::settingsAt(server.baseUrl()));
    ExpenseProvider expenses(client, nullptr, nullptr);
    const QString path = QStringLiteral("/api/TablorixWD/GetAllExpenseTransactionsWithDate");
    // The value of "data" is itself JSON in a string, hence the escaped quotes. The amount comes
    // as the number 5 and is listed as the text "5".
    const QByteArray good = R"({"data":"[{\"id\":4,\"exp_date\":\"02-01-2026\",\"amount\":5,)"
                            R"(\"trans_date\":{\"IsNull\":true}}]"})";
    server.reply("GET", path, {200, good});
    QCoro::waitFor(expenses.viewAllExpense());
    QCOMPARE(expenses.expenseList().size(), 1);
    QCOMPARE(expenses.expenseList().first().amount, QStringLiteral("5"));
    // Today's date on both ends when no range was chosen.
    const QUrlQuery asked = server.requestsTo(path).last().query;
    const QString today = appclock::today().toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(asked.queryItemValue(QStringLiteral("from_date")), today);
    QCOMPARE(asked.queryItemValue(QStringLiteral("to_date")), today);
    // An admin asks for everyone's expenses by sending "0" in place of a user name.
    QCOMPARE(asked.queryItemValue(QStringLiteral("pos_user_name")), QStringLiteral("0"));

    // In turn: a year-first date, an id sent as text, an entry without trans_date, a "data" that
    // is an array and not a string, and a body that is not JSON at all.
    for (const QByteArray &bad :
         {QByteArray(R"({"data":"[{\"id\":5,\"exp_date\":\"2026-01-02\",\"trans_date\":{}}]"})"),
          QByteArray(R"({"data":"[{\"id\":\"5\",\"exp_date\":\"02-01-2026\",\"trans_date\":{}}]"})"),
          QByteArray(R"({"data":"[{\"id\":5,\"exp_date\":\"02-01-2026\"}]"})"), QByteArray(R"({"data":[]})"),
          QByteArray("not json")}) {
        server.reply("GET", path, {200, bad});
        QCoro::waitFor(expenses.viewAllExpense());
        QCOMPARE(expenses.expenseList().size(), 1);
        // Loading has to end after an unreadable reply as well, or the page would stay busy.
        QVERIFY(!expenses.isLoading());
    }
    QVERIFY(testsupport::toastTexts().isEmpty());
}

// The back office's expense report reads the one store the register writes.
void TestExpenseRegister::recordedExpensesReachTheExpenseReport()
{
    reports::ReportRepository reportsOf(*m_client);
    const QDate day(2026, 3, 10);
    // Adds up the "Gas" rows of the report for one day. It is a lambda because the same request is
    // needed before and after the save.
    const auto gasOnThatDay = [&]() {
        auto fetching = reportsOf.fetchExpenseTransReport(QStringLiteral("Custom"), day, day, 3, 2026, 1);
        const auto report = QCoro::waitFor(std::move(fetching));
        double gas = 0;
        for (const reports::ExpenseTransReportModel &row : report.items)
            if (row.expCategoryName == QLatin1String("Gas"))
                gas += row.totalAmount;
        return gas;
    };
    // Taken first so that only the difference counts and the test need not know what is already
    // reported for that day.
    const double before = gasOnThatDay();
    auto expenses = makeProvider();
    fill(*expenses, QStringLiteral("10-03-2026 13:00:00"), QStringLiteral("42.50"), QStringLiteral("Refill"), 3,
         QStringLiteral("Card"));
    QCOMPARE(QCoro::waitFor(expenses->saveExpense()), ExpenseSaveResult::Saved);
    QCOMPARE(gasOnThatDay(), before + 42.5);
}

QTEST_MAIN(TestExpenseRegister)
#include "tst_expense_register.moc"
