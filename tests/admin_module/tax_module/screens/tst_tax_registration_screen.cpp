// The tax registration list and its form over a repository that answers
// from memory: the form that opens by itself while no registration has a
// number, both layouts, and what a save sends and shows.
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/screens/tax_registration.h"
#include "admin_module/tax_module/widgets/tax_registration_dialog.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"
#include "tax_screen_bench.h"
#include "tax_test_fakes.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace tax;
using testsupport::openDialog;
using testsupport::toastTexts;
using Kind = CustomToast::Kind;
using taxtest::kPhone;
using taxtest::kWide;
using taxtest::shoot;

namespace {

QString trKey(const char *key)
{
    return l10n::tr(key);
}

}   // namespace

// Runs the screen and the dialog over real TaxProvider logic, with only the repository faked. The
// window and the API client come from the base class and last for the whole run, while the
// repository and provider are rebuilt for each data row, so load counts and saved lists start
// afresh every time.
class TestTaxRegistrationScreen : public taxtest::ScreenTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Waits for the preference flush to finish, so no write is still pending when the program
    // ends.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void formOpensWhileNoNumber_data();
    void formOpensWhileNoNumber();
    void layoutsSwitch();
    void save_data();
    void save();
    void failedSaveKeepsTheForm();

private:
    TaxRegistration *openScreen(QSize size);

    // The provider is built on a reference to the repository, so the repository is declared first
    // and therefore destroyed last.
    std::unique_ptr<taxtest::FakeTaxRepository> m_repository;
    std::unique_ptr<TaxProvider> m_provider;
};

void TestTaxRegistrationScreen::initTestCase()
{
    QVERIFY(openBench(kWide));
}

void TestTaxRegistrationScreen::init()
{
    // Needs the client from the base class, so openBench() must have succeeded in initTestCase().
    m_repository = std::make_unique<taxtest::FakeTaxRepository>(*m_client);
    m_provider = std::make_unique<TaxProvider>(*m_repository);
    // Toasts outlive the test that raised them, and save() compares the whole list, so leftovers
    // would fail the next row.
    CustomToast::closeAll();
}

void TestTaxRegistrationScreen::cleanup()
{
    // Tears down from user to used: the screens hold the provider and the provider holds the
    // repository. Resetting in another order would leave a live object with a dangling reference.
    closeScreens();
    m_provider.reset();
    m_repository.reset();
}

// Shows the list at the given size and waits for its first load. Gives null if that load doesn't
// finish in time, so callers check the result before using it. It works once per test or row,
// because it expects the load count to be exactly 1. The QTRY macros can't be used here: they
// leave with a bare return, which a function returning a pointer doesn't allow.
TaxRegistration *TestTaxRegistrationScreen::openScreen(QSize size)
{
    m_window.resize(size);
    auto *screen = new TaxRegistration(*m_provider);
    navigatorKey().pushAndRemoveAll(screen);
    // Both conditions matter: the count shows that the repository was asked, the hidden loader
    // that the screen has dealt with the answer.
    const bool loaded =
        QTest::qWaitFor([&] { return m_repository->registrationLoads == 1 && !screen->isLoaderShown(); });
    return loaded ? screen : nullptr;
}

void TestTaxRegistrationScreen::formOpensWhileNoNumber_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<bool>("opensForm");
    // One real number among the registrations is enough to keep the form closed. The last row
    // mixes a blank number with a real one to show that the blank one doesn't open it.
    QTest::newRow("none") << QStringList{} << true;
    QTest::newRow("a blank number") << QStringList{QStringLiteral("  ")} << true;
    QTest::newRow("a number") << QStringList{QStringLiteral("  "), QStringLiteral("29ABCDE1234F1Z5")} << false;
}

void TestTaxRegistrationScreen::formOpensWhileNoNumber()
{
    QFETCH(QStringList, numbers);
    QFETCH(bool, opensForm);
    // The registrations must be in place before openScreen(), since the single load reads them
    // there.
    for (const QString &number : numbers)
        m_repository->registrations.append({QStringLiteral("GST"), number});
    TaxRegistration *screen = openScreen(kWide);
    QVERIFY(screen);
    // A registration with a blank number is still listed.
    QCOMPARE(screen->tableCard()->isVisible(), !numbers.isEmpty());
    QCOMPARE(screen->emptyState()->isVisible(), numbers.isEmpty());
    QCOMPARE(screen->table()->model()->rowCount(), numbers.size());
    // The form opens by itself some time after the load, so the rows that expect it poll for it.
    QTRY_COMPARE(openDialog<TaxRegistrationDialog>() != nullptr, opensForm);
    if (!opensForm)
        return;
    auto *form = openDialog<TaxRegistrationDialog>();
    // The form that opens by itself is an add form even when a blank-numbered "GST" row is listed:
    // its label stays empty and its button says submit, not update.
    QVERIFY(form->labelField()->text().isEmpty());
    QCOMPARE(form->submitButton()->text(), trKey("submit"));
    shoot(form, numbers.isEmpty() ? QStringLiteral("registration-form") : QStringLiteral("registration-form-blank"));
    form->closeButton()->click();
    QTRY_VERIFY(!openDialog<TaxRegistrationDialog>());
    // Closing the form without saving leaves the list as it was.
    QCOMPARE(screen->emptyState()->isVisible(), numbers.isEmpty());
}

void TestTaxRegistrationScreen::layoutsSwitch()
{
    // Two registrations, so that the edit click further down can tell the second row from the
    // first.
    m_repository->registrations = {{QStringLiteral("GST"), QStringLiteral("29ABCDE1234F1Z5")},
                                   {QStringLiteral("VAT"), QStringLiteral("GB123456789")}};
    TaxRegistration *screen = openScreen(kWide);
    QVERIFY(screen);
    QVERIFY(screen->headingRow()->isVisible());
    QVERIFY(!screen->floatingAddButton()->isVisible());
    shoot(screen, QStringLiteral("registrations-wide"));
    m_window.resize(kPhone);
    // The switch follows the resize through the event loop, so it is polled for; the checks after
    // it then read a settled layout.
    QTRY_VERIFY(screen->isPhoneLayout());
    QVERIFY(!screen->headingRow()->isVisible());
    QVERIFY(screen->floatingAddButton()->isVisible());
    QVERIFY(screen->tableCard()->isVisible());
    shoot(screen, QStringLiteral("registrations-phone"));
    // Changing the layout must reuse the loaded list; a second load here would mean that resizing
    // asks the repository again.
    QCOMPARE(m_repository->registrationLoads, 1);

    // The edit picture opens the form on that registration.
    const QRect edit = screen->editRect(1);
    // An item view gets its mouse events on the viewport, so the click goes there and not to the
    // table itself. Row 1 counts from zero, which makes it the "VAT" registration.
    QTest::mouseClick(screen->table()->viewport(), Qt::LeftButton, {}, edit.center());
    auto *form = openDialog<TaxRegistrationDialog>();
    QVERIFY(form);
    QCOMPARE(form->labelField()->text(), QStringLiteral("VAT"));
    QCOMPARE(form->numberField()->text(), QStringLiteral("GB123456789"));
    QCOMPARE(form->submitButton()->text(), trKey("update"));
}

// An empty toastKey marks a row whose save must be refused; the two message columns then say which
// field complains. Rows with a toast key must reach the repository, and their message columns are
// not read.
void TestTaxRegistrationScreen::save_data()
{
    QTest::addColumn<bool>("isEdit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("labelMessage");
    QTest::addColumn<QString>("numberMessage");
    QTest::addColumn<QString>("toastKey");
    QTest::newRow("add, trimmed") << false << "  GST "
                                  << " 29ABCDE1234F1Z5  "
                                  << ""
                                  << ""
                                  << "tax_registration_no_added_successfully";
    // Label and number stay empty because save() types nothing for an edit and sends the stored
    // registration back unchanged.
    QTest::newRow("edit unchanged") << true << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "tax_registration_no_updated_successfully";
    // The label is only blanks while the number passes, so just the label gets a message. The next
    // row turns this round.
    QTest::newRow("blank label") << false << "   "
                                 << "123" << trKey("enter_tax_name") << ""
                                 << "";
    QTest::newRow("blank number") << false << "GST"
                                  << " "
                                  << "" << trKey("please_fill_all_required_fields") << "";
}

// Works on the dialog alone, with no list screen open, so every repository call counted here comes
// from the save itself.
void TestTaxRegistrationScreen::save()
{
    QFETCH(bool, isEdit);
    QFETCH(QString, label);
    QFETCH(QString, number);
    QFETCH(QString, labelMessage);
    QFETCH(QString, numberMessage);
    QFETCH(QString, toastKey);
    const TaxRegistrationModel stored{QStringLiteral("VAT"), QStringLiteral("GB123456789")};
    // A successful save closes the form and may delete it, so a QPointer is held, which turns null
    // instead of dangling.
    QPointer<TaxRegistrationDialog> form =
        TaxRegistrationDialog::present(*m_provider, isEdit, isEdit ? std::optional(stored) : std::nullopt, &m_window);
    if (!isEdit) {
        QTest::keyClicks(form->labelField(), label);
        QTest::keyClicks(form->numberField(), number);
    }
    // Runs the event loop until the save task is done, so the checks below see its final result.
    QCoro::waitFor(form->save());

    // A refused save stops before the repository: field messages only, no toast, and the form
    // stays open for correction.
    if (toastKey.isEmpty()) {
        QCOMPARE(form->errorOf(form->labelField()), labelMessage);
        QCOMPARE(form->errorOf(form->numberField()), numberMessage);
        QVERIFY(m_repository->savedRegistrations.isEmpty());
        QVERIFY(toastTexts().isEmpty());
        QVERIFY(form->isVisible());
        return;
    }
    // For the add row, "  GST " and " 29ABCDE1234F1Z5  " must arrive as "GST" and
    // "29ABCDE1234F1Z5".
    const QPair<QString, QString> sent =
        isEdit ? qMakePair(stored.taxLabel, stored.taxRegNo) : qMakePair(label.trimmed(), number.trimmed());
    // Comparing the whole list also proves that the save was sent exactly once.
    QCOMPARE(m_repository->savedRegistrations, (QList<QPair<QString, QString>>{sent}));
    QCOMPARE(toastTexts(Kind::Success), QStringList{trKey(toastKey.toUtf8().constData())});
    // Accepts a form that is deleted or merely hidden; the null test has to come first.
    QTRY_VERIFY(!form || !form->isVisible());
    // The one load is the refresh after the save, since no screen asked for the list.
    QCOMPARE(m_repository->registrationLoads, 1);
}

void TestTaxRegistrationScreen::failedSaveKeepsTheForm()
{
    m_repository->registrationSaveFails = true;
    QPointer<TaxRegistrationDialog> form = TaxRegistrationDialog::present(*m_provider, false, std::nullopt, &m_window);
    QTest::keyClicks(form->labelField(), QStringLiteral("GST"));
    QTest::keyClicks(form->numberField(), QStringLiteral("123"));
    QCoro::waitFor(form->save());
    // The pointer is tested before use, because a form that closed by mistake could already be
    // gone.
    QVERIFY(form && form->isVisible());
    // The button must be usable again after the failure, with the typed text still there, so that
    // the user can retry.
    QVERIFY(form->submitButton()->isEnabled());
    QCOMPARE(form->labelField()->text(), QStringLiteral("GST"));
    QCOMPARE(toastTexts(Kind::Failure), QStringList{trKey("something_went_wrong_please_try_again")});
    // Nothing was stored, so the list is not fetched again.
    QCOMPARE(m_repository->registrationLoads, 0);
}

QTEST_MAIN(TestTaxRegistrationScreen)
#include "tst_tax_registration_screen.moc"
