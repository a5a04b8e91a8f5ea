// The payment form and the receive-payment tab: the outstanding amount as
// the shop writes it, shown, halved, written and compared alike, the checks of a
// submission in their order, the summary and the success view; the tab's
// rows, search and error state.

#include "credit_form_test_support.h"

#include "admin_module/credit_module/payment/receive_payment_provider.h"
#include "admin_module/credit_module/payment/receive_payment_screen.h"
#include "admin_module/credit_module/payment/receive_payment_widget.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/payment_method/payment_method_local_data_source.h"
#include "shared/controls/busy_button.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using credit::ReceivePaymentModel;
using credit::ReceivePaymentProvider;
using credit::ReceivePaymentScreen;
using credit::ReceivePaymentWidget;
using creditformtest::kOwingPath;
using creditformtest::kPayPath;
using creditformtest::newestToast;
using creditformtest::shoot;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Drives the payment widgets against a fake HTTP server and a temporary local store, and checks
// what they show, what they post and what the provider keeps. The server, client and host window
// serve the whole run, while init() builds a new store, repository, method source and provider for
// each test row. A click or submit() on a widget goes through that provider to the server, whose
// recorded requests are then counted and read. The decimal setting lives in AppPref, outside these
// objects, so tests that change it do so before building their form, and cleanup() puts it back.
const QByteArray kRows = R"({"data":[
  {"tablorixCustomerId":1,"customerName":"Ravi Menon","customerType":"Individual","phoneNumber":"9847012345",
   "countryCode":"+91","dueDate":"2026-05-02T00:00:00","availableCredit":3749.5,"outstandingAmount":1250.5},
  {"tablorixCustomerId":3,"customerName":"","customerType":"Individual","phoneNumber":"","countryCode":"+1",
   "availableCredit":10,"outstandingAmount":40}]})";

// Id and name match the first row of kRows. The hooks in recordedShowsTheSuccessView() are checked
// against this id.
ReceivePaymentModel owing(double outstanding)
{
    ReceivePaymentModel payment;
    payment.tablorixCustomerId = 1;
    payment.customerName = QStringLiteral("Ravi Menon");
    payment.outstandingAmount = outstanding;
    return payment;
}

}   // namespace

class TestReceivePaymentForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void quickAmounts_data();
    void quickAmounts();
    void fullAmountIsAccepted_data();
    void fullAmountIsAccepted();
    void lastCentIsTaken();
    void submitChecks_data();
    void submitChecks();
    void recordedShowsTheSuccessView();
    void tabRowsSearchAndError();

private:
    std::unique_ptr<ReceivePaymentWidget> form(double outstanding);

    QTemporaryDir m_dir;
    // Numbers the box folders, boxes1, boxes2 and so on, so that no test row reads records left on
    // disk by the one before.
    int m_run = 0;
    FakeHttpServer m_server;
    // The order of these members matters: they are destroyed in reverse, so the provider goes
    // before the repository and method source it was built on, and those go before the store and
    // the client.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<credit::CreditRepository> m_repository;
    std::unique_ptr<settings::PaymentMethodLocalDataSource> m_methods;
    std::unique_ptr<ReceivePaymentProvider> m_provider;
    QWidget m_window;
};

void TestReceivePaymentForm::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    creditformtest::startProgram(m_dir);
    // A failed check inside a helper returns only from that helper, so the caller has to ask and
    // stop by itself.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QCoro::waitFor(AppPref::setUserId(QStringLiteral("12"))));
    // Expected texts such as "Rs 1250.50" rest on this currency and on the two decimals set next.
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
    QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));
    // The server has to be listening first, because the client is built from its base URL.
    QVERIFY(m_server.start());
    m_client = creditformtest::clientAt(m_server.baseUrl());
    creditformtest::hostScreensIn(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

// Runs before each test function and, for those with data, before each row. The boxes must be open
// before the payment method is stored, and the store filled before a form loads its methods.
void TestReceivePaymentForm::init()
{
    // Otherwise newestToast() could find a message left by an earlier row.
    CustomToast::closeAll();
    // The tab test shrinks the window to 400 by 800, so the wide size is set again here.
    m_window.resize(1280, 900);
    m_store = std::make_unique<localdb::LocalStore>();
    const QString folder = m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run));
    creditformtest::openCreditBoxes(*m_store, folder);
    if (QTest::currentTestFailed())
        return;
    shop::OfflinePaymentMethodDataModel cash;
    // The one payment method in the store. submitChecks() expects the form to have it chosen
    // already, and the success line ends in "via Cash".
    cash.id = 1;
    cash.paymentMethodName = QStringLiteral("Cash");
    cash.status = 1;
    cash.createdDate = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
    QVERIFY(m_store->box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox))
                .put(1, cash)
                .ok());
    m_repository = std::make_unique<credit::CreditRepository>(m_client.get(), *m_store);
    m_methods = std::make_unique<settings::PaymentMethodLocalDataSource>(*m_store);
    m_provider = std::make_unique<ReceivePaymentProvider>(*m_repository, *m_methods);
    // The server outlives the rows, so its record is emptied here; the tests expect exact counts,
    // such as one request to kPayPath.
    m_server.clearRequests();
    // Set again each time because the tab test replaces this reply with a 500.
    m_server.reply("GET", kOwingPath, CannedReply::json(kRows));
    m_server.reply("POST", kPayPath, CannedReply::json(R"({"success":true})"));
}

void TestReceivePaymentForm::cleanup()
{
    // Runs after a failed row too. quickAmounts() ends with 0 decimals, under which "1250.50" in
    // the later tests would be written differently.
    QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));
}

// Shows a form for the given debt with no hooks and no close callback. The caller owns it, so it
// is gone at the end of the test, before init() replaces the provider it was built on.
std::unique_ptr<ReceivePaymentWidget> TestReceivePaymentForm::form(double outstanding)
{
    auto widget = std::make_unique<ReceivePaymentWidget>(*m_provider, owing(outstanding), false, credit::PaymentHooks{},
                                                         std::function<void()>{});
    widget->resize(600, 760);
    widget->show();
    QCoreApplication::processEvents();   // the opening step loads the methods
    return widget;
}

void TestReceivePaymentForm::quickAmounts_data()
{
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<double>("outstanding");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("half");

    // Half of 10.005 is 5.0025, and a tie at the last decimal goes up, hence 5.003.
    QTest::newRow("3 decimals, 10.005") << "3" << 10.005 << "10.005"
                                        << "5.003";
    QTest::newRow("3 decimals, 0.001") << "3" << 0.001 << "0.001"
                                       << "0.001";
    QTest::newRow("3 decimals, 1.111") << "3" << 1.111 << "1.111"
                                       << "0.556";
    // The half is taken from the rounded amount: 10.005 becomes 10.01, half of that is 5.005,
    // written 5.01. Halving the raw 10.005 would give 5.0025 and so 5.00.
    QTest::newRow("2 decimals, 10.005 as the shop writes it") << "2" << 10.005 << "10.01"
                                                              << "5.01";
    QTest::newRow("2 decimals, 0.0999999 is a dime") << "2" << 0.0999999 << "0.10"
                                                     << "0.05";
    // Half of 0.01 is 0.005, which goes up to 0.01, so the half button never offers zero for a
    // single cent.
    QTest::newRow("2 decimals, a cent left") << "2" << 0.00999999 << "0.01"
                                             << "0.01";
    QTest::newRow("2 decimals, 1250.5") << "2" << 1250.5 << "1250.50"
                                        << "625.25";
    QTest::newRow("2 decimals, 0.01") << "2" << 0.01 << "0.01"
                                      << "0.01";
    QTest::newRow("0 decimals, 1251") << "0" << 1251.0 << "1251"
                                      << "626";
    // The same order without decimals: 10.5 becomes 11, and 5.5 becomes 6. From the raw 10.5 the
    // half would be 5.25 and so 5.
    QTest::newRow("0 decimals, 10.5 as the shop writes it") << "0" << 10.5 << "11"
                                                            << "6";
}

void TestReceivePaymentForm::quickAmounts()
{
    QFETCH(QString, decimals);
    QFETCH(double, outstanding);
    QFETCH(QString, full);
    QFETCH(QString, half);
    QVERIFY(QCoro::waitFor(AppPref::setDecimalType(decimals)));
    auto widget = form(outstanding);
    // What the buttons say is what they write.
    QCOMPARE(widget->fullButton()->text(), QStringLiteral("Full: Rs ") + full);
    QCOMPARE(widget->halfButton()->text(), QStringLiteral("Half: Rs ") + half);
    // The placeholder is the bare number without the currency, the same text the full button
    // writes into the field.
    QCOMPARE(widget->amountField()->placeholderText(), full);
    QTest::mouseClick(widget->fullButton(), Qt::LeftButton);
    QCOMPARE(widget->amountField()->text(), full);
    // Paying in full must leave a plain zero, not the fraction lost in rounding.
    QCOMPARE(widget->afterValue()->text(), QStringLiteral("Rs ") + AppUtils::formatPrice(0, decimals.toInt()));
    QTest::mouseClick(widget->halfButton(), Qt::LeftButton);
    QCOMPARE(widget->amountField()->text(), half);
}

void TestReceivePaymentForm::fullAmountIsAccepted_data()
{
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<double>("outstanding");

    QTest::newRow("3 decimals") << "3" << 10.005;
    QTest::newRow("2 decimals") << "2" << 10.005;
    // Here "Full" writes 8, more than the raw 7.5. It passes only if the limit is the rounded
    // amount as well.
    QTest::newRow("0 decimals") << "0" << 7.5;
    QTest::newRow("a cent left") << "2" << 0.00999999;
    QTest::newRow("a dime left") << "2" << 0.0999999;
}

// "Full" leaves nothing the shop can write and is never refused as too much.
void TestReceivePaymentForm::fullAmountIsAccepted()
{
    QFETCH(QString, decimals);
    QFETCH(double, outstanding);
    QVERIFY(QCoro::waitFor(AppPref::setDecimalType(decimals)));
    auto widget = form(outstanding);
    QTest::mouseClick(widget->fullButton(), Qt::LeftButton);
    // Waiting on submit() itself, instead of clicking the record button, means the server's reply
    // has been handled before the checks below.
    QCoro::waitFor(widget->submit());
    QCOMPARE(m_server.requestsTo(kPayPath).size(), 1);
    QVERIFY(m_provider->paymentRecorded());
    const double sent = widget->amountField()->text().toDouble();
    // What is sent may differ from the raw debt by half of the last decimal at most. With 0
    // decimals 7.5 is sent as 8, a gap of exactly 0.5, which is why the limit itself is allowed.
    QVERIFY(std::abs(outstanding - sent) <= std::pow(10.0, -decimals.toInt()) / 2);
    QCOMPARE(widget->successView()->newOutstandingLabel()->text(),
             QStringLiteral("Rs ") + AppUtils::formatPrice(0, decimals.toInt()));
}

void TestReceivePaymentForm::submitChecks_data()
{
    // An empty toast marks a row that must be accepted; the other rows must show that message and
    // send nothing.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("sent");

    const QString above = QStringLiteral("Amount cannot exceed the outstanding balance of Rs 1250.50");
    QTest::newRow("blank") << "" << l10n::tr("credit_customer_please_enter_amount_received") << false;
    QTest::newRow("zero with decimals") << "0.00" << l10n::tr("credit_customer_please_enter_valid_amount") << false;
    QTest::newRow("lone point") << "." << l10n::tr("credit_customer_please_enter_valid_amount") << false;
    // The smallest step over the limit that two decimals can write, paired with the next row,
    // which is the limit itself.
    QTest::newRow("a hundredth above") << "1250.51" << above << false;
    QTest::newRow("all of it") << "1250.50" << QString() << true;
    QTest::newRow("part") << "250" << QString() << true;
}

// The last cent owed, typed by hand, is taken.
void TestReceivePaymentForm::lastCentIsTaken()
{
    auto widget = form(0.00999999);
    // The widget holds the rounded debt. Against the raw 0.00999999 a typed 0.01 would count as
    // too much. QCOMPARE allows doubles only a tiny relative difference, so the raw value would
    // fail here.
    QCOMPARE(widget->payment().outstandingAmount, 0.01);
    widget->amountField()->setText(QStringLiteral("0.01"));
    QCoro::waitFor(widget->submit());
    QCOMPARE(m_server.requestsTo(kPayPath).size(), 1);
    QVERIFY(widget->successView());
}

void TestReceivePaymentForm::submitChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, toast);
    QFETCH(bool, sent);
    auto widget = form(1250.5);
    // With a method already chosen, the amount alone decides how each row ends.
    QCOMPARE(widget->methodBox()->currentText(), QStringLiteral("Cash"));
    QVERIFY(!widget->recordButton()->isEnabled());
    QCOMPARE(widget->afterValue()->text(), QStringLiteral("Rs 1250.50"));
    widget->amountField()->setText(typed);
    // Any text enables the button, even "." or "0.00"; whether it is a usable amount is judged on
    // submission.
    QCOMPARE(widget->recordButton()->isEnabled(), !typed.isEmpty());
    // Called directly, so the blank row reaches its check although the button is disabled.
    QCoro::waitFor(widget->submit());
    QCOMPARE(m_server.requestsTo(kPayPath).size(), sent ? 1 : 0);
    if (!toast.isEmpty()) {
        QCOMPARE(newestToast(), toast);
        QVERIFY(!widget->successView());
    }
    // The balance shown stops at zero: 1250.50 less 1250.51 would otherwise read as minus one
    // cent.
    if (typed == QLatin1String("1250.51"))
        QCOMPARE(widget->afterValue()->text(), QStringLiteral("Rs 0.00"));
}

void TestReceivePaymentForm::recordedShowsTheSuccessView()
{
    int ledgerOf = 0;
    int refreshed = 0;
    bool closed = false;
    credit::PaymentHooks hooks;
    hooks.viewLedger = [&ledgerOf](int id) { ledgerOf = id; };
    // The co_return is what makes this lambda a coroutine; it has nothing to wait for and only
    // notes the id.
    hooks.refresh = [&refreshed](int id) -> QCoro::Task<> {
        refreshed = id;
        co_return;
    };
    // A flag left set by an earlier payment opens on the form all the same.
    m_provider->setPaymentRecorded(true);
    // Declared after the variables its callbacks refer to, so it is destroyed before them.
    ReceivePaymentWidget widget(*m_provider, owing(1250.5), false, hooks, [&closed] { closed = true; });
    widget.resize(600, 760);
    widget.show();
    QCoreApplication::processEvents();
    QVERIFY(!widget.successView());
    widget.amountField()->setText(QStringLiteral("250.5"));
    // Notes made of blanks alone must go out as an empty text, which the request body is checked
    // for below.
    widget.notesField()->setText(QStringLiteral("   "));
    QCOMPARE(widget.receivedValue()->text(), QStringLiteral("Rs 250.50"));
    // 1250.50 less 250.50, worked out while typing; the success view must repeat the same figure
    // after submission.
    QCOMPARE(widget.afterValue()->text(), QStringLiteral("Rs 1000.00"));
    QCoro::waitFor(widget.submit());
    QVERIFY(widget.successView());
    QCOMPARE(refreshed, 1);
    const QByteArray body = m_server.requestsTo(kPayPath).first().body;
    QVERIFY2(body.contains(R"("remarks":"")"), body.constData());
    QCOMPARE(widget.successView()->lineLabel()->text(), QStringLiteral("Rs 250.50 received from Ravi Menon via Cash"));
    QCOMPARE(widget.successView()->newOutstandingLabel()->text(), QStringLiteral("Rs 1000.00"));
    shoot(&widget, QStringLiteral("receive_payment_success"));
    // One click has two effects: the ledger hook gets the customer's id, and the close callback
    // runs.
    QTest::mouseClick(widget.successView()->viewLedgerButton(), Qt::LeftButton);
    QCOMPARE(ledgerOf, 1);
    QVERIFY(closed);
}

void TestReceivePaymentForm::tabRowsSearchAndError()
{
    auto *screen = new ReceivePaymentScreen(*m_provider, credit::PaymentHooks{});
    // A short delay keeps the waits below brief. Searching still happens after the keystrokes, so
    // each result is waited for.
    screen->setSearchDelay(10);
    navigatorKey().push(screen);
    QTRY_COMPARE_WITH_TIMEOUT(screen->shownPayments().size(), 2, 10000);
    QVERIFY(!screen->isLoaderShown());
    shoot(screen, QStringLiteral("receive_payment_wide"));

    // Blanks around the text and the case of its letters must not matter: " RAVI " finds "Ravi
    // Menon".
    QTest::keyClicks(screen->searchField(), QStringLiteral(" RAVI "));
    QTRY_COMPARE_WITH_TIMEOUT(screen->shownPayments().size(), 1, 10000);
    screen->searchField()->clear();
    QTRY_COMPARE_WITH_TIMEOUT(screen->shownPayments().size(), 2, 10000);
    QTest::keyClicks(screen->searchField(), QStringLiteral("nobody"));
    QTRY_VERIFY_WITH_TIMEOUT(screen->emptyLabel()->isVisible(), 10000);

    // The row button opens the form for its customer.
    screen->searchField()->clear();
    // openPayment() takes an index into the rows, so the full list has to be back first; right
    // after "nobody" there is no row 0.
    QTRY_COMPARE_WITH_TIMEOUT(screen->shownPayments().size(), 2, 10000);
    ReceivePaymentWidget *opened = screen->openPayment(0);
    QVERIFY(opened);
    QCOMPARE(opened->payment().tablorixCustomerId, 1);
    shoot(opened, QStringLiteral("receive_payment_form_wide"));
    // In the wide layout the form is closed through its window. In the narrow one it is a page on
    // the navigator and is left with pop().
    opened->window()->close();

    m_window.resize(400, 800);
    QTRY_VERIFY_WITH_TIMEOUT(screen->isMobileLayout(), 10000);
    shoot(screen, QStringLiteral("receive_payment_narrow"));
    ReceivePaymentWidget *page = screen->openPayment(0);
    QVERIFY(page && page->isMobileLayout());
    QTRY_VERIFY_WITH_TIMEOUT(navigatorKey().isShowing(page), 10000);
    shoot(page, QStringLiteral("receive_payment_form_narrow"));
    navigatorKey().pop();

    // The fetch is made on the provider, not the screen, so this also shows that the screen
    // follows its provider into the error state.
    m_server.reply("GET", kOwingPath, CannedReply::json(R"({})", 500));
    QCoro::waitFor(m_provider->fetchReceivePaymentCustomers());
    QVERIFY(screen->errorView()->isVisible());
    QVERIFY(!screen->searchField()->isVisible());
    QCOMPARE(screen->errorLabel()->text(), l10n::tr("credit_customer_failed_to_load_customers"));
    // Takes off the screen pushed at the start; the narrow form's page was popped above, so the
    // navigator is left as it was found.
    navigatorKey().pop();
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestReceivePaymentForm)
#include "tst_receive_payment_form.moc"
