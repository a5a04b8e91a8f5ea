// The tax home and the rate list over a repository that answers from memory:
// the apply button's rule, the texts of a rate, both layouts and the pull
// that reloads them, the add and edit form's filter, checks and replies, and
// the delete question.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/screens/apply_tax/apply_tax_screen.h"
#include "admin_module/tax_module/screens/tax_home_page.h"
#include "admin_module/tax_module/screens/tax_registration.h"
#include "admin_module/tax_module/screens/tax_screen.h"
#include "admin_module/tax_module/widgets/add_tax_dialog.h"
#include "admin_module/tax_module/widgets/delete_tax_dialog.h"
#include "admin_module/tax_module/widgets/tax_empty_state.h"
#include "admin_module/tax_module/widgets/tax_list_mobile_view.h"
#include "admin_module/tax_module/widgets/tax_list_table.h"
#include "admin_module/tax_module/widgets/tax_view_rules.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace tax;
using taxtest::storeTax;
using testsupport::toastTexts;
using Kind = CustomToast::Kind;
using taxtest::kPhone;
using taxtest::kWide;
using taxtest::shoot;

namespace {

QString trKey(const QString &key)
{
    return l10n::tr(key);
}

// A tap on `at` of a view's viewport, as a painted row takes it.
void tapAt(QListView *view, const QRect &at)
{
    QVERIFY(!at.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center());
}

// Delivers the event at once, so its effects can be checked right after the call. A move passes
// NoButton as `button`, because no button changes, and names the held one in `buttons`.
void sendMouse(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, to->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

}   // namespace

// The window, the client and the navigator's stack last for the whole run, while the fakes and
// providers are made anew for every data row. A count checked in a test therefore starts at zero.
class TestTaxRateScreens : public taxtest::ScreenTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The prefs file lies in the bench's temporary directory, so the flush is waited for while
    // that directory still exists.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void applyButtonRule_data();
    void applyButtonRule();
    void rateTexts_data();
    void rateTexts();
    void layoutsSwitchWithoutReload_data();
    void layoutsSwitchWithoutReload();
    void pullReloadsTaxesAndType();
    void rowControlsOpenTheirDialogs_data();
    void rowControlsOpenTheirDialogs();

    void percentageFilter_data();
    void percentageFilter();
    void refusedEntries_data();
    void refusedEntries();
    void savedRecord_data();
    void savedRecord();
    void submitReplies_data();
    void submitReplies();
    void closingWhileSavingDropsTheReply();
    void deleteFlow_data();
    void deleteFlow();

    void homeTaxRatesCardGuard_data();
    void homeTaxRatesCardGuard();

private:
    TaxScreen *openRateList(QSize size);
    AddTaxDialog *openForm(std::optional<FoodShopTaxModel> edited);

    // Declared before the providers built on them: members are destroyed in reverse order, so a
    // provider goes before its repository here too, not just in cleanup().
    std::unique_ptr<taxtest::FakeTaxRepository> m_repository;
    std::unique_ptr<taxtest::CountingMenuSync> m_menuRepository;
    std::unique_ptr<TaxProvider> m_provider;
    std::unique_ptr<menusync::MenuSyncProvider> m_menuSync;
};

// When this fails, Qt Test skips the test functions, so they can count on a shown window and an
// attached navigator.
void TestTaxRateScreens::initTestCase()
{
    QVERIFY(openBench(kWide));
}

// Two taxes to start from: row 0 is GST, id 7, inclusive (1) at 5, and row 1 is VAT, id 9,
// exclusive (0) at 12.5. A test that needs other data changes the fake before it opens a screen,
// as the first load reads it.
void TestTaxRateScreens::init()
{
    m_repository = std::make_unique<taxtest::FakeTaxRepository>(*m_client);
    m_repository->storeTaxes = {storeTax(7, QStringLiteral("GST"), 5, 1), storeTax(9, QStringLiteral("VAT"), 12.5, 0)};
    m_repository->taxType = QStringLiteral("1");
    m_menuRepository = std::make_unique<taxtest::CountingMenuSync>(*m_client);
    m_provider = std::make_unique<TaxProvider>(*m_repository);
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_menuRepository);
    m_window.resize(kWide);
    // Tests compare the whole list of toasts, so one left from the previous row would fail the
    // next.
    CustomToast::closeAll();
}

// The order matters. Screens and dialogs were handed the providers, so they go first, and the
// providers go before the repositories they were built from.
void TestTaxRateScreens::cleanup()
{
    closeScreens();
    m_provider.reset();
    m_menuSync.reset();
    m_repository.reset();
    m_menuRepository.reset();
}

// Expects to be the first load of the test: it waits for a count of exactly 1, so a call after an
// earlier load would time out. It gives nullptr on a timeout, hence the QVERIFY in the callers.
// The store tax gate must be open here, or the loader stays up.
TaxScreen *TestTaxRateScreens::openRateList(QSize size)
{
    m_window.resize(size);
    auto *screen = new TaxScreen(*m_provider, *m_menuSync);
    navigatorKey().pushAndRemoveAll(screen);
    const bool loaded = QTest::qWaitFor([&] {
        return m_repository->storeTaxLoads == 1 && !m_provider->isStoreTaxLoading() && !screen->isLoaderShown();
    });
    return loaded ? screen : nullptr;
}

// std::nullopt opens the form for adding, a tax opens it for editing. No rate list is opened, so
// in tests that use the form alone the load counts start at 0, and a later 1 comes from the form's
// own work.
AddTaxDialog *TestTaxRateScreens::openForm(std::optional<FoodShopTaxModel> edited)
{
    const bool isEdit = edited.has_value();
    return AddTaxDialog::present(*m_provider, *m_menuSync, isEdit, std::move(edited), &m_window);
}

// The store's type against the tax's: applying needs both known and equal.
void TestTaxRateScreens::applyButtonRule_data()
{
    QTest::addColumn<QString>("storeType");
    QTest::addColumn<QVariant>("taxType");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("hintKey");
    // An invalid variant becomes std::nullopt in the test, which keeps a tax without a type apart
    // from type 0.
    const QVariant none;
    QTest::newRow("store 1, tax 1") << "1" << QVariant(1) << true << "apply_to_items";
    QTest::newRow("store 1, tax 0") << "1" << QVariant(0) << false << "other_type_of_tax_applied";
    QTest::newRow("store 1, no type") << "1" << none << false << "other_type_of_tax_applied";
    QTest::newRow("store 0, tax 0") << "0" << QVariant(0) << true << "apply_to_items";
    QTest::newRow("store 0, tax 1") << "0" << QVariant(1) << false << "other_type_of_tax_applied";
    QTest::newRow("store 0, no type") << "0" << none << false << "other_type_of_tax_applied";
    // An unknown store type decides the hint before the tax's type is looked at: the three rows
    // differ in the tax and share one hint.
    QTest::newRow("store unknown, tax 1") << "null" << QVariant(1) << false << "store_tax_type_unknown";
    QTest::newRow("store unknown, tax 0") << "null" << QVariant(0) << false << "store_tax_type_unknown";
    QTest::newRow("store unknown, no type") << "null" << none << false << "store_tax_type_unknown";
}

void TestTaxRateScreens::applyButtonRule()
{
    QFETCH(QString, storeType);
    QFETCH(QVariant, taxType);
    QFETCH(bool, enabled);
    QFETCH(QString, hintKey);
    // Both values must be in place before the screen opens, since its first load picks them up.
    m_repository->taxType = storeType;
    m_repository->storeTaxes = {
        storeTax(7, QStringLiteral("GST"), 5, taxType.isValid() ? std::optional<int>(taxType.toInt()) : std::nullopt)};
    TaxScreen *screen = openRateList(kWide);
    QVERIFY(screen);
    TaxListTable *table = screen->table();
    // The table sits inside another widget, and that wrapper is what the screen shows.
    QCOMPARE(screen->shownList(), table->parentWidget());

    // The table's hint says why.
    const QRect apply = table->applyRect(0);
    // Sending the tooltip event straight to the viewport spares the hover delay. applyRect() is in
    // viewport coordinates, and the event needs the same point on the screen as well.
    QHelpEvent help(QEvent::ToolTip, apply.center(), table->view()->viewport()->mapToGlobal(apply.center()));
    QApplication::sendEvent(table->view()->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), trKey(hintKey));
    QToolTip::hideText();

    tapAt(table->view(), apply);
    // One comparison covers both cases: an enabled button must push the apply screen, and a
    // disabled one must leave the rate list in place.
    QCOMPARE(qobject_cast<ApplyTaxScreen *>(navigatorKey().current()) != nullptr, enabled);
    if (enabled)
        QVERIFY(navigatorKey().pop());
    // The phone half needs the rate list back on top. When the button was disabled nothing was
    // pushed, and this holds at once.
    QTRY_COMPARE(navigatorKey().current(), screen);

    // The phone card follows the same rule.
    m_window.resize(kPhone);
    // The layout follows the window's resize, so the card's rectangle is asked for after the
    // switch.
    QTRY_COMPARE(screen->shownList(), screen->mobileList());
    tapAt(screen->mobileList()->view(), screen->mobileList()->applyRect(0));
    QCOMPARE(qobject_cast<ApplyTaxScreen *>(navigatorKey().current()) != nullptr, enabled);
}

// The expected rate text has a decimal even for a whole number, so 5 reads 5.0%, and a missing
// rate reads as zero. Of the types, 0 gives Exclusive, while 1, a missing type and the unknown 2
// give Inclusive.
void TestTaxRateScreens::rateTexts_data()
{
    QTest::addColumn<QVariant>("percentage");
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QString>("percentageText");
    QTest::addColumn<QString>("typeText");
    QTest::newRow("whole rate") << QVariant(5.0) << QVariant(1) << "5.0%"
                                << "Inclusive";
    QTest::newRow("half rate") << QVariant(12.5) << QVariant(0) << "12.5%"
                               << "Exclusive";
    QTest::newRow("no rate, no type") << QVariant() << QVariant() << "0.0%"
                                      << "Inclusive";
    QTest::newRow("unknown type") << QVariant(18.0) << QVariant(2) << "18.0%"
                                  << "Inclusive";
}

void TestTaxRateScreens::rateTexts()
{
    QFETCH(QVariant, percentage);
    QFETCH(QVariant, type);
    QFETCH(QString, percentageText);
    QFETCH(QString, typeText);
    // Invalid variants turn into std::nullopt, so the rules are tried on a model that truly lacks
    // the value and not on one holding 0.
    const FoodShopTaxModel tax = storeTax(
        1, QStringLiteral("Tax"), percentage.isValid() ? std::optional<double>(percentage.toDouble()) : std::nullopt,
        type.isValid() ? std::optional<int>(type.toInt()) : std::nullopt);
    QCOMPARE(rules::percentageText(tax), percentageText);
    QCOMPARE(rules::typeText(tax), typeText);
}

void TestTaxRateScreens::layoutsSwitchWithoutReload_data()
{
    QTest::addColumn<bool>("withTaxes");
    QTest::newRow("taxes") << true;
    QTest::newRow("no taxes") << false;
}

// Goes from wide to phone and back on one screen, with and without taxes. The counts at the end
// prove that the switches used the data already loaded.
void TestTaxRateScreens::layoutsSwitchWithoutReload()
{
    QFETCH(bool, withTaxes);
    if (!withTaxes)
        m_repository->storeTaxes.clear();
    // While the taxes load, the loader alone: no heading line.
    m_repository->storeTaxGate.closed = true;
    // The screen is opened by hand because openRateList() waits for the loader to go, which cannot
    // happen while the gate is closed.
    m_window.resize(kWide);
    auto *screen = new TaxScreen(*m_provider, *m_menuSync);
    navigatorKey().pushAndRemoveAll(screen);
    QTRY_COMPARE(m_repository->storeTaxLoads, 1);
    QVERIFY(screen->isLoaderShown());
    QVERIFY(!screen->headerLine()->isVisible());
    shoot(screen, QStringLiteral("rates-loading"));
    m_repository->storeTaxGate.open();
    QTRY_VERIFY(!screen->isLoaderShown());

    // The widget expected in the wide layout, kept for the second check after the window grows
    // back. With no taxes the same empty state serves both layouts.
    QWidget *list = withTaxes ? screen->table()->parentWidget() : static_cast<QWidget *>(screen->emptyState());
    QCOMPARE(screen->shownList(), list);
    QVERIFY(screen->headerLine()->isVisible());
    QVERIFY(screen->addButton()->isVisible());
    // The two add buttons trade places: the wide layout shows the one in addButton() and hides the
    // floating one, and the phone layout shows the floating one while the heading line is hidden.
    QVERIFY(!screen->floatingAddButton()->isVisible());
    if (withTaxes)
        QCOMPARE(screen->table()->rowCount(), 2);
    shoot(screen, withTaxes ? QStringLiteral("rates-wide") : QStringLiteral("rates-empty-wide"));

    m_window.resize(kPhone);
    QTRY_VERIFY(screen->isPhoneLayout());
    QCOMPARE(screen->shownList(),
             withTaxes ? static_cast<QWidget *>(screen->mobileList()) : static_cast<QWidget *>(screen->emptyState()));
    QVERIFY(!screen->headerLine()->isVisible());
    QVERIFY(screen->floatingAddButton()->isVisible());
    if (withTaxes)
        QCOMPARE(screen->mobileList()->rowCount(), 2);
    shoot(screen, withTaxes ? QStringLiteral("rates-phone") : QStringLiteral("rates-empty-phone"));

    m_window.resize(kWide);
    QTRY_VERIFY(!screen->isPhoneLayout());
    QCOMPARE(screen->shownList(), list);
    // Still one load of each after two switches, so a layout change asks the repository for
    // nothing.
    QCOMPARE(m_repository->storeTaxLoads, 1);
    QCOMPARE(m_repository->taxTypeLoads, 1);
}

// Opens the phone list, changes what the repository will answer, and then pulls with hand-made
// mouse events. The new tax and type can reach the provider through a reload alone.
void TestTaxRateScreens::pullReloadsTaxesAndType()
{
    TaxScreen *screen = openRateList(kPhone);
    QVERIFY(screen);
    TaxListMobileView *cards = screen->mobileList();
    QCOMPARE(screen->shownList(), cards);
    m_repository->storeTaxes.append(storeTax(11, QStringLiteral("Service"), 10, 1));
    m_repository->taxType = QStringLiteral("0");
    // Closed after the first load is done, so that it holds the reload and lets the test look at
    // the screen midway.
    m_repository->storeTaxGate.closed = true;

    // A short pull does nothing; a long one reloads both.
    QWidget *viewport = cards->view()->viewport();
    // Starts 30 pixels below the top edge, in the middle, which leaves room to drag downwards.
    const QPoint top(viewport->width() / 2, 30);
    sendMouse(viewport, QEvent::MouseButtonPress, top, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, top + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, top + QPoint(0, 20), Qt::LeftButton, Qt::NoButton);
    // Checked after the release, since that is the moment a pull could start a reload. After 20
    // pixels the count must still be 1.
    QCOMPARE(m_repository->storeTaxLoads, 1);
    sendMouse(viewport, QEvent::MouseButtonPress, top, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, top + QPoint(0, 60), Qt::NoButton, Qt::LeftButton);
    // The last move is measured from kPullDistance, so it stays 20 pixels past the threshold if
    // that constant changes.
    sendMouse(viewport, QEvent::MouseMove, top + QPoint(0, TaxListMobileView::kPullDistance + 20), Qt::NoButton,
              Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, top + QPoint(0, TaxListMobileView::kPullDistance + 20),
              Qt::LeftButton, Qt::NoButton);
    // No waiting here: the events are delivered directly, so the reload must have called the
    // repository by the time the release returns.
    QCOMPARE(m_repository->storeTaxLoads, 2);
    // The taxes are still held at their gate, so a count of 2 shows that the type is asked for
    // without waiting for them.
    QCOMPARE(m_repository->taxTypeLoads, 2);
    // The loader stands in for the list until the taxes are in.
    QVERIFY(screen->isLoaderShown());
    QVERIFY(cards->isRefreshing());

    m_repository->storeTaxGate.open();
    QTRY_VERIFY(!screen->isLoaderShown());
    QVERIFY(!cards->isRefreshing());
    // The two taxes from init() plus the appended one make three, in the provider and in the cards
    // alike.
    QCOMPARE(m_provider->storeTaxes().size(), 3);
    QCOMPARE(cards->rowCount(), 3);
    QCOMPARE(m_provider->taxType(), QStringLiteral("0"));
}

void TestTaxRateScreens::rowControlsOpenTheirDialogs_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("table") << kWide;
    QTest::newRow("cards") << kPhone;
}

// Runs the same three steps on either layout: edit and delete on row 1, then add. Each dialog is
// closed and seen to be gone before the next tap, so that it cannot cover or be mistaken for the
// next one.
void TestTaxRateScreens::rowControlsOpenTheirDialogs()
{
    QFETCH(QSize, size);
    TaxScreen *screen = openRateList(size);
    QVERIFY(screen);
    // Picks the accessors that fit the layout: the phone size is 400 wide and gives true, the wide
    // size is 1280 and gives false.
    const bool phone = size.width() < 600;
    QListView *view = phone ? screen->mobileList()->view() : screen->table()->view();
    // Row 1 is the VAT tax with id 9. Using the second row shows that the dialog gets the tapped
    // tax and not simply the first.
    const QRect edit = phone ? screen->mobileList()->editRect(1) : screen->table()->editRect(1);
    const QRect remove = phone ? screen->mobileList()->deleteRect(1) : screen->table()->deleteRect(1);

    tapAt(view, edit);
    // Looked up straight after the tap, so the dialog has to open without blocking the click that
    // asked for it.
    auto *form = testsupport::openDialog<AddTaxDialog>();
    QVERIFY(form);
    QCOMPARE(form->titleLabel()->text(), trKey(QStringLiteral("update_tax")));
    QCOMPARE(form->nameField()->text(), QStringLiteral("VAT"));
    QCOMPARE(form->percentageField()->text(), QStringLiteral("12.5"));
    shoot(form, phone ? QStringLiteral("edit-phone") : QStringLiteral("edit-wide"));
    form->closeButton()->click();
    QTRY_VERIFY(!testsupport::openDialog<AddTaxDialog>());

    tapAt(view, remove);
    auto *question = testsupport::openDialog<DeleteTaxDialog>();
    QVERIFY(question);
    // The question must carry the tax's id, 9, and not the row's index, 1.
    QCOMPARE(question->taxId(), 9);
    shoot(question, phone ? QStringLiteral("delete-phone") : QStringLiteral("delete-wide"));
    question->cancelButton()->click();
    QTRY_VERIFY(!testsupport::openDialog<DeleteTaxDialog>());

    QPushButton *add = phone ? screen->floatingAddButton() : screen->addButton();
    add->click();
    form = testsupport::openDialog<AddTaxDialog>();
    QVERIFY(form);
    QCOMPARE(form->titleLabel()->text(), trKey(QStringLiteral("add_taxes")));
    QVERIFY(form->nameField()->text().isEmpty());
    // A new tax starts as inclusive, so a user who leaves the cards alone sends type 1.
    QCOMPARE(form->selectedType(), TaxType::inclusive);
    shoot(form, phone ? QStringLiteral("add-phone") : QStringLiteral("add-wide"));
}

void TestTaxRateScreens::percentageFilter_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("two decimals") << ""
                                  << "99.99"
                                  << "99.99";
    // Another digit would give 12.345, so the key is dropped and the text stays as it was.
    QTest::newRow("no third decimal") << "12.34"
                                      << "5"
                                      << "12.34";
    // An unfinished number has to be let through, or 5.25 could not be typed. A submitted "5."
    // counts as 5, as savedRecord() shows.
    QTest::newRow("a trailing point") << "5"
                                      << "."
                                      << "5.";
    QTest::newRow("no second point") << "1.5"
                                     << "."
                                     << "1.5";
    QTest::newRow("no sign") << ""
                             << "-5"
                             << "5";
    // Characters are judged one by one: after "1" the e is dropped and the 2 is taken, which
    // leaves 12.
    QTest::newRow("no exponent") << "1"
                                 << "e2"
                                 << "12";
    // The point has no digit before it and is dropped, and then the 5 is taken.
    QTest::newRow("no leading point") << ""
                                      << ".5"
                                      << "5";
}

// The start text is set in one go and the rest is typed key by key, as the filter would meet it
// from a user.
void TestTaxRateScreens::percentageFilter()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    AddTaxDialog *form = openForm(std::nullopt);
    form->percentageField()->setText(before);
    QTest::keyClicks(form->percentageField(), typed);
    QCOMPARE(form->percentageField()->text(), after);
}

// An empty message means that the field must show no error, so a row also proves that the other
// field is left alone.
void TestTaxRateScreens::refusedEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("percentage");
    QTest::addColumn<QString>("nameMessage");
    QTest::addColumn<QString>("percentageMessage");
    const QString noName = trKey(QStringLiteral("enter_tax_name"));
    QTest::newRow("no name") << ""
                             << "5" << noName << "";
    // Spaces alone count as no name.
    QTest::newRow("blank name") << "   "
                                << "5" << noName << "";
    QTest::newRow("no rate") << "GST"
                             << ""
                             << ""
                             << "Enter %*";
    // The limit itself is refused, while savedRecord() has 99.99 going through.
    QTest::newRow("rate of 100") << "GST"
                                 << "100"
                                 << ""
                                 << "Percentage must be less than 100";
    QTest::newRow("rate above 100") << "GST"
                                    << "100.5"
                                    << ""
                                    << "Percentage must be less than 100";
    // Both fields get their message from one submit; the check does not stop at the first.
    QTest::newRow("both") << ""
                          << "" << noName << "Enter %*";
}

void TestTaxRateScreens::refusedEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, percentage);
    QFETCH(QString, nameMessage);
    QFETCH(QString, percentageMessage);
    AddTaxDialog *form = openForm(std::nullopt);
    QTest::keyClicks(form->nameField(), name);
    QTest::keyClicks(form->percentageField(), percentage);
    // A refusal is decided within the click, so the messages and the toast are checked without
    // waiting.
    form->submitButton()->click();
    QCOMPARE(form->errorOf(form->nameField()), nameMessage);
    QCOMPARE(form->errorOf(form->percentageField()), percentageMessage);
    // One toast, even when both fields are refused.
    QCOMPARE(toastTexts(Kind::Failure), QStringList{trKey(QStringLiteral("please_fill_all_required_fields"))});
    // The checks come before the repository is called, so nothing was sent and the form stays open
    // for correction.
    QVERIFY(m_repository->saved.isEmpty());
    QVERIFY(form->isVisible());
}

// What a submit sends: a new tax with the chosen type, or the edited one
// with its id, active flag and stored type as they were.
void TestTaxRateScreens::savedRecord_data()
{
    QTest::addColumn<QVariant>("storedType");   // invalid: adding
    QTest::addColumn<double>("storedPercentage");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("percentage");
    QTest::addColumn<bool>("chooseExclusive");
    QTest::addColumn<QString>("shownPercentage");
    QTest::addColumn<QString>("lockedKey");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<double>("sentPercentage");
    QTest::addColumn<QVariant>("sentType");
    const QVariant adding;
    // A valid variant that holds no int. It counts as editing because it is valid, and typeOf()
    // then turns it into std::nullopt: an edited tax without a type.
    const QVariant noType = QVariant::fromValue(QString());
    QTest::newRow("add inclusive, name trimmed, trailing point") << adding << 0.0 << "  GST  "
                                                                 << "5." << false << "5."
                                                                 << ""
                                                                 << "GST" << 5.0 << QVariant(1);
    // Zero is a real rate and not an empty field, so it passes the checks that refuse "" and 100.
    QTest::newRow("add exclusive at 0") << adding << 0.0 << "VAT"
                                        << "0" << true << "0"
                                        << ""
                                        << "VAT" << 0.0 << QVariant(0);
    QTest::newRow("add just under 100") << adding << 0.0 << "Luxury"
                                        << "99.99" << false << "99.99"
                                        << ""
                                        << "Luxury" << 99.99 << QVariant(1);
    // Typing could not produce three decimals, but the stored 12.345 is shown and sent back whole;
    // the filter must not cut it.
    QTest::newRow("edit exclusive, stored rate kept") << QVariant(0) << 12.345 << ""
                                                      << "" << false << "12.345"
                                                      << "exclusive_on_items"
                                                      << "Stored" << 12.345 << QVariant(0);
    QTest::newRow("edit inclusive") << QVariant(1) << 5.0 << ""
                                    << "" << false << "5.0"
                                    << "inclusive_on_items"
                                    << "Stored" << 5.0 << QVariant(1);
    // The form shows the inclusive text for type 2, yet it sends 2 and not 1, so saving does not
    // rewrite a type it does not know.
    QTest::newRow("edit unknown type sends it back") << QVariant(2) << 5.0 << ""
                                                     << "" << false << "5.0"
                                                     << "inclusive_on_items"
                                                     << "Stored" << 5.0 << QVariant(2);
    QTest::newRow("edit without type sends none") << noType << 5.0 << ""
                                                  << "" << false << "5.0"
                                                  << "inclusive_on_items"
                                                  << "Stored" << 5.0 << noType;
}

// Compares the one record that reached the repository field by field. Rows that edit type nothing,
// so whatever they send came from the stored tax.
void TestTaxRateScreens::savedRecord()
{
    QFETCH(QVariant, storedType);
    QFETCH(double, storedPercentage);
    QFETCH(QString, name);
    QFETCH(QString, percentage);
    QFETCH(bool, chooseExclusive);
    QFETCH(QString, shownPercentage);
    QFETCH(QString, lockedKey);
    QFETCH(QString, sentName);
    QFETCH(double, sentPercentage);
    QFETCH(QVariant, sentType);
    const bool isEdit = storedType.isValid();
    // Converts by the variant's own type, since toInt() would turn an empty string into 0, which
    // means exclusive.
    const auto typeOf = [](const QVariant &value) {
        return value.typeId() == QMetaType::Int ? std::optional<int>(value.toInt()) : std::nullopt;
    };
    std::optional<FoodShopTaxModel> edited;
    if (isEdit) {
        edited = storeTax(42, QStringLiteral("Stored"), storedPercentage, typeOf(storedType));
        // The helper sets the flag to true. With false, the last check passes only if the form
        // hands the stored flag back.
        edited->isActive = false;
    }
    AddTaxDialog *form = openForm(edited);
    if (isEdit) {
        // The form builds one or the other: an edited tax has a locked text and no type cards, and
        // a new one has the cards and no locked box.
        QVERIFY(!form->inclusiveCard());
        QCOMPARE(form->lockedTypeText(), trKey(lockedKey));
    } else {
        QVERIFY(!form->lockedTypeBox());
        QTest::keyClicks(form->nameField(), name);
        QTest::keyClicks(form->percentageField(), percentage);
        if (chooseExclusive)
            QTest::mouseClick(form->exclusiveCard(), Qt::LeftButton);
        QCOMPARE(form->selectedType(), chooseExclusive ? TaxType::exclusive : TaxType::inclusive);
    }
    QCOMPARE(form->percentageField()->text(), shownPercentage);
    // Returns when the submission has finished, so the record can be checked at once.
    QCoro::waitFor(form->submit());

    QCOMPARE(m_repository->saved.size(), 1);
    const FoodShopTaxModel &sent = m_repository->saved.first();
    // A new tax goes out with id 0, which is a set value and not a missing one.
    QCOMPARE(sent.foodShopTaxId, std::optional<int>(isEdit ? 42 : 0));
    QCOMPARE(sent.foodCountryTaxId, std::optional<QString>(QString()));
    // The helper leaves the shop id out, so 1001 has to come from the prefs that openBench()
    // wrote.
    QCOMPARE(sent.shopId, std::optional<int>(1001));
    QCOMPARE(sent.taxName, std::optional<QString>(sentName));
    QCOMPARE(sent.taxPercentage, std::optional<double>(sentPercentage));
    QCOMPARE(sent.taxType, typeOf(sentType));
    // A new tax carries no active flag at all.
    QCOMPARE(sent.isActive, isEdit ? std::optional<bool>(false) : std::nullopt);
}

// The reply is plain text, and the outcome is read from its words. An empty reply and one without
// a known word both count as failed.
void TestTaxRateScreens::submitReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("saved") << "Tax Saved Successfully"
                           << "saved";
    QTest::newRow("exists") << "Tax already exists"
                            << "exists";
    // Holds both words, so it fixes which is looked at first: a duplicate must not be reported as
    // saved.
    QTest::newRow("exists wins over success") << "exists; success"
                                              << "exists";
    QTest::newRow("failed save") << ""
                                 << "failed";
    QTest::newRow("other reply") << "could not save"
                                 << "failed";
}

void TestTaxRateScreens::submitReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, outcome);
    m_repository->saveReply = reply;
    // A saved form closes and may be deleted while events run, so a plain pointer could dangle.
    // The QPointer turns null instead.
    QPointer<AddTaxDialog> form = openForm(std::nullopt);
    QTest::keyClicks(form->nameField(), QStringLiteral("GST"));
    QTest::keyClicks(form->percentageField(), QStringLiteral("5"));
    QCoro::waitFor(form->submit());
    QCOMPARE(m_repository->saved.size(), 1);

    if (outcome == QLatin1String("saved")) {
        QCOMPARE(toastTexts(Kind::Success), QStringList{trKey(QStringLiteral("tax_added"))});
        QTRY_VERIFY(!form || !form->isVisible());
        // A save brings one reload of the taxes, one of the store's type and one menu notice.
        // Nothing else in this test loads, so the counts are exact.
        QCOMPARE(m_repository->storeTaxLoads, 1);
        QCOMPARE(m_repository->taxTypeLoads, 1);
        QCOMPARE(m_menuRepository->notices, 1);
        return;
    }
    // Without a save the form stays open, with its buttons enabled again and the entry kept, so
    // the user can try once more.
    QVERIFY(form && form->isVisible());
    QVERIFY(form->submitButton()->isEnabled());
    QVERIFY(form->cancelButton()->isEnabled());
    QCOMPARE(form->nameField()->text(), QStringLiteral("GST"));
    QCOMPARE(m_repository->storeTaxLoads, 0);
    QCOMPARE(m_menuRepository->notices, 0);
    if (outcome == QLatin1String("exists")) {
        // A duplicate is told in a dialog of its own, with no toast beside it.
        QVERIFY(toastTexts().isEmpty());
        auto *notice = testsupport::openDialog<TaxAlreadyExistsDialog>();
        QVERIFY(notice);
        shoot(notice, QStringLiteral("already-exists"));
        notice->okButton()->click();
        QTRY_VERIFY(!testsupport::openDialog<TaxAlreadyExistsDialog>());
        // Closing the notice must not take the form with it.
        QVERIFY(form && form->isVisible());
    } else {
        QCOMPARE(toastTexts(Kind::Failure),
                 QStringList{trKey(QStringLiteral("something_went_wrong_please_try_again"))});
    }
}

// Closes the form while its save is held at the gate, then lets the reply in. The reply finds no
// form to report to, and must cause no toast, no reload and no menu notice.
void TestTaxRateScreens::closingWhileSavingDropsTheReply()
{
    m_repository->saveGate.closed = true;
    QPointer<AddTaxDialog> form = openForm(std::nullopt);
    QTest::keyClicks(form->nameField(), QStringLiteral("GST"));
    QTest::keyClicks(form->percentageField(), QStringLiteral("5"));
    // A click and not waitFor(submit()), which could not return while the gate is closed.
    form->submitButton()->click();
    // The fake records the tax before it waits, so this shows that the save is under way.
    QTRY_COMPARE(m_repository->saved.size(), 1);
    QVERIFY(form->isBusy());
    QVERIFY(!form->submitButton()->isEnabled());
    QVERIFY(!form->cancelButton()->isEnabled());
    // Unlike submit and cancel, the close button stays enabled, so a slow save does not trap the
    // user in the form.
    QVERIFY(form->closeButton()->isEnabled());

    form->closeButton()->click();
    QTRY_VERIFY(!form || !form->isVisible());
    m_repository->saveGate.open();
    // Lets work queued by the reply run first; otherwise the checks below could pass merely
    // because it had not happened yet.
    QCoreApplication::processEvents();
    QVERIFY(toastTexts().isEmpty());
    QCOMPARE(m_repository->storeTaxLoads, 0);
    QCOMPARE(m_menuRepository->notices, 0);
}

void TestTaxRateScreens::deleteFlow_data()
{
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<bool>("checkFails");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("outcome");
    // The reply would report success, so if the delete went ahead despite the check, the row would
    // end as deleted and fail.
    QTest::newRow("in use") << false << false << "Tax deleted successfully"
                            << "in use";
    // The tax is marked deletable here, so the refusal can come from the thrown error alone: a
    // check that fails is treated like a tax in use.
    QTest::newRow("check failed") << true << true << "Tax deleted successfully"
                                  << "in use";
    QTest::newRow("deleted") << true << false << "Tax deleted successfully"
                             << "deleted";
    QTest::newRow("refused") << true << false << "could not delete"
                             << "failed";
}

// Confirming first asks whether the tax may go and then deletes it. The two failures differ in how
// far they get, which the repository's list of deleted ids shows.
void TestTaxRateScreens::deleteFlow()
{
    QFETCH(bool, deletable);
    QFETCH(bool, checkFails);
    QFETCH(QString, reply);
    QFETCH(QString, outcome);
    m_repository->deletable = deletable;
    m_repository->deletableFails = checkFails;
    m_repository->deleteReply = reply;
    QPointer<DeleteTaxDialog> question = DeleteTaxDialog::present(*m_provider, *m_menuSync, 7, &m_window);
    QCoro::waitFor(question->confirm());

    if (outcome == QLatin1String("deleted")) {
        // The id given to present() arrives unchanged, and the delete is sent once.
        QCOMPARE(m_repository->deleted, QList<int>{7});
        QCOMPARE(toastTexts(Kind::Success), QStringList{trKey(QStringLiteral("tax_deleted"))});
        QTRY_VERIFY(!question || !question->isVisible());
        QCOMPARE(m_repository->storeTaxLoads, 1);
        QCOMPARE(m_menuRepository->notices, 1);
        return;
    }
    QCOMPARE(toastTexts(Kind::Failure),
             QStringList{outcome == QLatin1String("in use")
                             ? QStringLiteral("This tax is applied to some items and cannot be deleted.")
                             : trKey(QStringLiteral("something_went_wrong_please_try_again"))});
    // Empty just when the check stopped it. In the "failed" row the request did reach the
    // repository, and its reply was a refusal.
    QCOMPARE(m_repository->deleted.isEmpty(), outcome == QLatin1String("in use"));
    QVERIFY(question && question->isVisible());
    // A refused delete leaves the question open and its buttons enabled, ready for another try.
    QVERIFY(question->deleteButton()->isEnabled());
    QVERIFY(question->cancelButton()->isEnabled());
    QCOMPARE(m_repository->storeTaxLoads, 0);
    QCOMPARE(m_menuRepository->notices, 0);
}

void TestTaxRateScreens::homeTaxRatesCardGuard_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("no registrations") << QStringList{} << false;
    // Spaces do not count as a number, so having a registration is not enough by itself.
    QTest::newRow("only a blank number") << QStringList{QStringLiteral("   ")} << false;
    // The first registration is blank and the second is filled: one number among them opens the
    // rates.
    QTest::newRow("a number") << QStringList{QString(), QStringLiteral("29ABCDE1234F1Z5")} << true;
}

void TestTaxRateScreens::homeTaxRatesCardGuard()
{
    QFETCH(QStringList, numbers);
    QFETCH(bool, opens);
    // Makes one registration for each number, before the home page loads them.
    for (const QString &number : numbers)
        m_repository->registrations.append({QStringLiteral("GST"), number});
    // Both sizes run in one data row on the same repository, with a new home page for each.
    for (const QSize size : {kWide, kPhone}) {
        m_window.resize(size);
        auto *home = new TaxHomePage(*m_provider, *m_menuSync);
        navigatorKey().pushAndRemoveAll(home);
        // The load count carries over from the first size to the second, so it is compared with 0
        // and not with an exact number.
        QTRY_VERIFY(m_repository->registrationLoads > 0 && !home->isLoaderShown());
        QCOMPARE(home->isPhoneLayout(), size == kPhone);
        shoot(home, size == kPhone ? QStringLiteral("home-phone") : QStringLiteral("home-wide"));
        // A toast from the first size would otherwise still be listed when the second one
        // compares.
        CustomToast::closeAll();

        home->taxRatesCard()->click();
        QCOMPARE(qobject_cast<TaxScreen *>(navigatorKey().current()) != nullptr, opens);
        // The request to register first is shown as a Success toast, although the card did not
        // open.
        QCOMPARE(toastTexts(Kind::Success),
                 opens ? QStringList{} : QStringList{trKey(QStringLiteral("register_new_tax_information"))});
        if (opens)
            QVERIFY(navigatorKey().pop());
        QTRY_COMPARE(navigatorKey().current(), home);
        // This card has no such condition. It opens in every row, so a shop without a number can
        // still get to the page where it registers one.
        home->registrationsCard()->click();
        QVERIFY(qobject_cast<TaxRegistration *>(navigatorKey().current()));
    }
}

// Supplies main() with a QApplication, which the widgets need. The .moc include below it is there
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestTaxRateScreens)
#include "tst_tax_rate_screens.moc"
