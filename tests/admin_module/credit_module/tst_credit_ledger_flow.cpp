// A payment received as the back office takes it, against the back end's
// stand-in on 127.0.0.1: Ravi Menon owes for two sales on account less a
// part payment; from the credit area's receive-payment tab the form records
// a cash payment, the success view confirms it, and the outstanding amount
// is lower in the tab, in the customer's ledger, on the server's next
// download and in the credit customer list; a second payment's success view
// leads to the ledger, whose statement is exported to PDF and read back.
// Then a payment the server takes without its reply reaching the form.

#include "credit_form_test_support.h"
#include "credit_stand_in_test_support.h"

#include "admin_module/credit_module/area/credit_area_setup.h"
#include "admin_module/credit_module/area/credit_customer_screen.h"
#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/controller/customer_ledger_state.h"
#include "admin_module/credit_module/credit_form_setup.h"
#include "admin_module/credit_module/payment/receive_payment_screen.h"
#include "admin_module/credit_module/payment/receive_payment_widget.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/credit_module/view/customer_ledger_parts.h"
#include "admin_module/credit_module/view/customer_ledger_screen.h"
#include "admin_module/reports_module/view/service/exported_file_dialog.h"
#include "backend_stub.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/payment_method/payment_method_local_data_source.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/app_registry.h"
#include "shared/theme/app_style.h"
#include "support/api_at.h"
#include "support/test_file_opener.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using credit::CreditScreen;
using credit::ReceivePaymentScreen;
using credit::ReceivePaymentWidget;
using credit::TabEnum;
using creditformtest::openExportDialog;
using creditformtest::pdfText;
using creditformtest::shoot;

using namespace std::chrono_literals;

namespace {

constexpr int kRavi = 7001;
constexpr int kLakeside = 7004;

// The payments the stand-in holds for a customer.
QList<double> paymentsOf(const nlohmann::ordered_json &seed, int id)
{
    QList<double> paid;
    for (const nlohmann::ordered_json &line : seed["credit"]["ledger"]) {
        if (line.value("tablorixCustomerId", 0) == id && line.value("type", std::string()) == "Payment Received")
            paid.append(line.value("receivePayment", 0.0));
    }
    return paid;
}

int rowOf(const QList<credit::ReceivePaymentModel> &rows, int id)
{
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).tablorixCustomerId == id)
            return row;
    }
    return -1;
}

}   // namespace

class TestCreditLedgerFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aPartPaymentReceivedInCash();
    void aPaymentWithoutReplyIsNotSentTwice();

private:
    // The credit area over a fresh first screen, on its receive-payment tab
    // once the customer's row shows. A failed step fails the test.
    void openReceivePaymentTab(CreditScreen *&area, ReceivePaymentScreen *&tab, int customerId);

    QTemporaryDir m_dir;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<localdb::LocalStore> m_store;
    QWidget m_window;
};

void TestCreditLedgerFlow::initTestCase()
{
    // The documents folder, where statements go, is the test's own.
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    testsupport::fileOpener().answer = [](const QUrl &) { return true; };
    creditformtest::startProgram(m_dir);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QCoro::waitFor(AppPref::setUserId(QStringLiteral("1"))));
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
    QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));

    QString baseUrl;
    creditformtest::startStandIn(m_stub, baseUrl);
    if (QTest::currentTestFailed())
        return;

    // The counter's store with its stored payment methods.
    m_store = std::make_unique<localdb::LocalStore>();
    creditformtest::openCreditBoxes(*m_store, m_dir.filePath(QStringLiteral("boxes")));
    if (QTest::currentTestFailed())
        return;
    auto box = m_store->box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox));
    const char *names[] = {"Cash", "Card"};
    for (int id = 1; id <= 2; ++id) {
        shop::OfflinePaymentMethodDataModel method;
        method.id = id;
        method.shopId = 1001;
        method.paymentMethodName = QString::fromLatin1(names[id - 1]);
        method.status = 1;
        method.createdDate = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
        QVERIFY(box.put(id, method).ok());
    }

    auto &repository =
        getIt().registerInstance(std::make_unique<credit::CreditRepository>(&testsupport::serverClient(), *m_store));
    getIt().registerInstance(std::make_unique<credit::CreditCustomerListProvider>(repository));
    getIt().registerInstance(std::make_unique<credit::CreditLedgerProvider>(repository));
    getIt().registerInstance(std::make_unique<settings::PaymentMethodLocalDataSource>(*m_store));
    credit::setupCreditFormModule();
    credit::setupCreditAreaModule();
    creditformtest::hostScreensIn(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TestCreditLedgerFlow::openReceivePaymentTab(CreditScreen *&area, ReceivePaymentScreen *&tab, int customerId)
{
    // The back-office home, then its credit card.
    navigatorKey().pushAndRemoveAll(new QWidget);
    area = qobject_cast<CreditScreen *>(nav::registry().get<nav::Id::CreditManagement>()());
    QVERIFY(area);
    navigatorKey().push(area);
    QTest::mouseClick(area->tabChip(TabEnum::receivePayment), Qt::LeftButton);
    tab = qobject_cast<ReceivePaymentScreen *>(area->tabView());
    QVERIFY(tab);
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoaderShown() && rowOf(tab->shownPayments(), customerId) >= 0, 15000);
}

void TestCreditLedgerFlow::aPartPaymentReceivedInCash()
{
    CreditScreen *area = nullptr;
    ReceivePaymentScreen *tab = nullptr;
    openReceivePaymentTab(area, tab, kRavi);
    if (QTest::currentTestFailed())
        return;
    int row = rowOf(tab->shownPayments(), kRavi);
    // 850 and 600.50 on account, 200 paid.
    QCOMPARE(tab->shownPayments().at(row).outstandingAmount, 1250.5);
    shoot(area, QStringLiteral("flow_receive_payment_wide"));

    // Ravi's ledger as it stands: two sales on account and a part payment.
    credit::CreditLedgerProvider &ledger = getIt().get<credit::CreditLedgerProvider>();
    QCoro::waitFor(ledger.getCustomerLedger(kRavi));
    QCOMPARE(ledger.loadedLedger()->ledger.size(), 3);
    QCOMPARE(ledger.loadedLedger()->ledger.last().balance, 1250.5);

    // The row's button opens the form over the tab.
    QTest::mouseClick(tab->list()->viewport(), Qt::LeftButton, {}, tab->buttonRect(row).center());
    ReceivePaymentWidget *form = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((form = m_window.window()->findChild<ReceivePaymentWidget *>()) ||
                                 [&] {
                                     for (QWidget *top : QApplication::topLevelWidgets())
                                         if ((form = top->findChild<ReceivePaymentWidget *>()))
                                             return true;
                                     return false;
                                 }(),
                             10000);
    QCOMPARE(form->payment().tablorixCustomerId, kRavi);
    QTRY_COMPARE_WITH_TIMEOUT(form->methodBox()->currentText(), QStringLiteral("Cash"), 10000);
    QTest::keyClicks(form->amountField(), QStringLiteral("250.5"));
    QTest::keyClicks(form->notesField(), QStringLiteral("paid at the counter"));
    QCOMPARE(form->afterValue()->text(), QStringLiteral("Rs 1000.00"));
    shoot(form, QStringLiteral("flow_receive_payment_form"));
    QTest::mouseClick(form->recordButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form->successView(), 15000);
    QCOMPARE(form->successView()->lineLabel()->text(), QStringLiteral("Rs 250.50 received from Ravi Menon via Cash"));
    QCOMPARE(form->successView()->newOutstandingLabel()->text(), QStringLiteral("Rs 1000.00"));
    shoot(form, QStringLiteral("flow_receive_payment_success"));

    // The ledger shown for the customer who paid is loaded again.
    QTRY_COMPARE_WITH_TIMEOUT(ledger.loadedLedger() ? ledger.loadedLedger()->ledger.size() : 0, qsizetype(4), 15000);
    const credit::LedgerItemModel paid = ledger.loadedLedger()->ledger.last();
    QVERIFY(paid.isPaymentReceived());
    QCOMPARE(paid.receivePayment, 250.5);
    QCOMPARE(paid.balance, 1000.0);

    // The tab's row follows at once; the server's next download agrees.
    QCOMPARE(tab->shownPayments().at(rowOf(tab->shownPayments(), kRavi)).outstandingAmount, 1000.0);
    QTest::mouseClick(form->successView()->doneButton(), Qt::LeftButton);
    QTest::mouseClick(area->tabChip(TabEnum::creditCustomer), Qt::LeftButton);
    QTest::mouseClick(area->tabChip(TabEnum::receivePayment), Qt::LeftButton);
    tab = qobject_cast<ReceivePaymentScreen *>(area->tabView());
    QCoreApplication::processEvents();   // the opening download starts
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoaderShown() && rowOf(tab->shownPayments(), kRavi) >= 0, 15000);
    QCOMPARE(tab->shownPayments().at(rowOf(tab->shownPayments(), kRavi)).outstandingAmount, 1000.0);

    // "View ledger" from a second payment's success view: the ledger alone
    // over the first screen, and its statement exported to PDF.
    row = rowOf(tab->shownPayments(), kRavi);
    form = tab->openPayment(row);
    QVERIFY(form);
    QTRY_COMPARE_WITH_TIMEOUT(form->methodBox()->currentText(), QStringLiteral("Cash"), 10000);
    form->amountField()->setText(QStringLiteral("100"));
    QTest::mouseClick(form->recordButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form->successView(), 15000);
    QVERIFY(form->successView()->viewLedgerButton()->isVisible());
    QTest::mouseClick(form->successView()->viewLedgerButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(navigatorKey().depth(), 2, 10000);
    auto *ledgerArea = qobject_cast<CreditScreen *>(navigatorKey().current());
    QVERIFY(ledgerArea && ledgerArea != area);
    QCOMPARE(ledgerArea->selectedTab(), TabEnum::customerLedger);
    QCOMPARE(ledgerArea->customerId(), std::optional<int>(kRavi));
    auto *ledgerScreen = qobject_cast<credit::CreditCustomerLedgerScreen *>(ledgerArea->tabView());
    QVERIFY(ledgerScreen);
    QTRY_VERIFY_WITH_TIMEOUT(ledger.state() == credit::LoadState::success && ledgerScreen->card()
                                 && ledger.loadedLedger()->ledger.size() == 5,
                             15000);
    QCOMPARE(ledger.loadedLedger()->ledger.last().balance, 900.0);
    shoot(ledgerArea, QStringLiteral("flow_ledger_wide"));
    ledgerScreen->card()->pdfButton()->click();
    reports::ExportedFileDialog *exported = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((exported = openExportDialog()), 20000);
    QCOMPARE(exported->windowTitle(), QStringLiteral("Ledger exported successfully!"));
    const QString text = pdfText(exported->path());
    for (const char *piece : {"Customer: Ravi Menon", "850.00", "600.50", "200.00", "250.50", "100.00", "900.00"})
        QVERIFY2(text.contains(QString::fromUtf8(piece)), piece);
    shoot(exported, QStringLiteral("flow_ledger_exported"));
    exported->close();
    area = ledgerArea;

    // The credit customer list, reloaded after the payment, shows the lower debt.
    QTest::mouseClick(area->tabChip(TabEnum::creditCustomer), Qt::LeftButton);
    auto *customers = qobject_cast<credit::CreditCustomerScreen *>(area->tabView());
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!customers->isLoaderShown() && !customers->shownCustomers().isEmpty(), 15000);
    for (const credit::CreditCustomer &customer : customers->shownCustomers()) {
        if (customer.tablorixCustomerId == kRavi)
            QCOMPARE(customer.creditUsed, 900.0);
    }
    shoot(area, QStringLiteral("flow_credit_customers_wide"));

    // The wide layout holds the window wide until it gives way to the narrow one.
    QTRY_VERIFY_WITH_TIMEOUT((m_window.resize(400, 800), area->width() == 400), 10000);
    QTest::mouseClick(area->tabChip(TabEnum::receivePayment), Qt::LeftButton);
    tab = qobject_cast<ReceivePaymentScreen *>(area->tabView());
    QCoreApplication::processEvents();   // the opening download starts
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoaderShown() && rowOf(tab->shownPayments(), kRavi) >= 0, 15000);
    shoot(area, QStringLiteral("flow_receive_payment_narrow"));
}

// The server takes a payment whose reply never comes back: the form says the
// payment may have been recorded, shows the balance downloaded again and
// keeps nothing typed that one more tap would send a second time.
void TestCreditLedgerFlow::aPaymentWithoutReplyIsNotSentTwice()
{
    credit::CreditRepository &repository = getIt().get<credit::CreditRepository>();
    repository.setTimeout(500ms);
    m_stub->setPaymentRepliesHeld(true);
    const QList<double> paidBefore = paymentsOf(m_stub->seed(), kLakeside);

    CreditScreen *area = nullptr;
    ReceivePaymentScreen *tab = nullptr;
    openReceivePaymentTab(area, tab, kLakeside);
    if (QTest::currentTestFailed())
        return;
    const double owed = tab->shownPayments().at(rowOf(tab->shownPayments(), kLakeside)).outstandingAmount;
    ReceivePaymentWidget *form = tab->openPayment(rowOf(tab->shownPayments(), kLakeside));
    QVERIFY(form);
    QCoreApplication::processEvents();   // the opening step clears the last payment's flag
    QTRY_COMPARE_WITH_TIMEOUT(form->methodBox()->currentText(), QStringLiteral("Cash"), 10000);
    QTest::keyClicks(form->amountField(), QStringLiteral("5"));
    QTest::mouseClick(form->recordButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(creditformtest::newestToast(), l10n::tr("credit_customer_payment_may_be_recorded"),
                              20000);

    // The server has the payment once; the form shows what is left of the
    // debt and has nothing to send.
    QCOMPARE(paymentsOf(m_stub->seed(), kLakeside), paidBefore + QList<double>{5.0});
    QVERIFY(!form->successView());
    QCOMPARE(form->payment().outstandingAmount, owed - 5);
    QVERIFY(form->amountField()->text().isEmpty());
    QVERIFY(!form->recordButton()->isEnabled());
    QTest::mouseClick(form->recordButton(), Qt::LeftButton);
    QCOMPARE(paymentsOf(m_stub->seed(), kLakeside).size(), paidBefore.size() + 1);
    QCOMPARE(tab->shownPayments().at(rowOf(tab->shownPayments(), kLakeside)).outstandingAmount, owed - 5);
    shoot(form, QStringLiteral("flow_receive_payment_unknown_outcome"));

    m_stub->setPaymentRepliesHeld(false);
    repository.setTimeout(15000ms);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            dialog->reject();
    }
    navigatorKey().pushAndRemoveAll(new QWidget);
}

QTEST_MAIN(TestCreditLedgerFlow)
#include "tst_credit_ledger_flow.moc"
