// The customer register as the counter meets it, against the back end's
// stand-in: a customer saved by the checkout goes to the back end at once
// and brings the register's list, with a customer opened in the credit
// area, to the checkout's customer search; the credit customer is sold on account within the limit, refused
// beyond it, and the sale is in the ledger. Then 200 customers imported
// from a spreadsheet with three bad rows, which the import names, found at
// the register and at the counter's customer search.

#include "ordering_module/checkout/checkout_fixture.h"
#include "counter_test_support.h"
#include "credit_form_test_support.h"
#include "credit_stand_in_test_support.h"

#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/customer_details/controller/customer_details_provider.h"
#include "admin_module/customer_details/repository/customer_repo.h"
#include "admin_module/customer_details/view/screens/customer_details_screen.h"
#include "admin_module/customer_details/view/widgets/customer_search_field.h"
#include "admin_module/customer_details/view/widgets/import_excel_dialog.h"
#include "backend_stub.h"
#include "ordering_module/checkout/view/widgets/customer_details_form.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/free_port.h"
#include "support/ui_lookups.h"

#include <xlsxwriter.h>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using checkouttest::CheckoutFixture;
using checkouttest::draft;
using checkouttest::line;
using creditformtest::shoot;
using customerdetails::CustomerDetailsProvider;
using customerdetails::CustomerRepo;
using customerdetails::ImportExcelDialog;

namespace {

// The checkout's search box as the settle screen holds it.
struct CounterSearch {
    QWidget *page;
    CustomerSearchField *field;
};

CounterSearch counterSearch(CheckoutFixture &f)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *search = new CustomerSearchField(
        [&f](const QString &text) { return f.life.orders.customers.searchCustomers(text); }, page);
    search->setDebounceInterval(0);
    column->addWidget(search);
    column->addStretch(1);
    QObject::connect(
        search, &CustomerSearchField::customerSelected, &f.customer,
        [&f](const shop::OfflineCustomerDataModel &chosen) { f.customer.setSelectedOfflineCustomer(chosen); });
    return {page, search};
}

// Types `text` into the counter's search; whether a suggestion starting
// with `expected` shows within a few seconds.
bool offers(CustomerSearchField *search, const QString &text, const QString &expected)
{
    search->searchBox()->clear();
    QTest::keyClicks(search->searchBox(), text);
    return QTest::qWaitFor(
        [&] {
            QListWidget *list = search->suggestionList();
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->text().startsWith(expected))
                    return true;
            return false;
        },
        3000);
}

// 200 good rows with three bad ones among them, as a spreadsheet program saves them.
bool writeWorkbook(const QString &path)
{
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    const char *headers[] = {"Name",
                             "Email",
                             "Country Code",
                             "Mobile Number",
                             "Whatsapp Country Code",
                             "Whatsapp Number",
                             "House No",
                             "Address",
                             "Country",
                             "State",
                             "City",
                             "Area",
                             "PinCode"};
    for (int c = 0; c < 13; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c], nullptr);
    int row = 1;
    for (int i = 1; i <= 203; ++i, ++row) {
        const QByteArray name = QStringLiteral("Import Guest %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
        if (i != 51)
            worksheet_write_string(sheet, lxw_row_t(row), 0, name.constData(), nullptr);
        worksheet_write_string(sheet, lxw_row_t(row), 2, "+91", nullptr);
        if (i == 120)
            worksheet_write_string(sheet, lxw_row_t(row), 3, "98ab1", nullptr);
        else if (i != 180)
            worksheet_write_number(sheet, lxw_row_t(row), 3, 8100000000.0 + i, nullptr);
        worksheet_write_string(sheet, lxw_row_t(row), 7, "MG Road", nullptr);
        worksheet_write_string(sheet, lxw_row_t(row), 10, "Kochi", nullptr);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

}   // namespace

class TestCustomerRegisterCounter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void saleOnAccountAfterTheRegisterSync();
    void settledOrdersCustomerReachesTheBackEnd_data();
    void settledOrdersCustomerReachesTheBackEnd();
    void twoHundredFromASpreadsheet();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<BackendStub> m_stub;
    QString m_baseUrl;
    QWidget m_window;
};

void TestCustomerRegisterCounter::initTestCase()
{
    countertest::startCounter(m_dir, m_stub, m_baseUrl, m_window);
}

void TestCustomerRegisterCounter::saleOnAccountAfterTheRegisterSync()
{
    CheckoutFixture f(m_baseUrl);
    localdb::LocalStore &store = f.life.store.store();
    settings::AddressCustomizationLocalDataSource fields(store);
    CustomerDetailsProvider register_(f.customerRepo, fields);
    credit::CreditCustomerListProvider list(f.credit);

    // 1. The owner opens an account with a limit of 500 in the credit area.
    credit::SaveCustomerRequest request;
    request.firstName = QStringLiteral("Meera");
    request.lastName = QStringLiteral("Pillai");
    request.email = QStringLiteral("meera.pillai@example.test");
    request.phoneNumber = QStringLiteral("9847055555");
    request.countryCode = QStringLiteral("+91");
    request.country = QStringLiteral("India");
    request.creditLimit = 500;
    request.paymentTerms = 15;
    request.status = QStringLiteral("Active");
    request.customerType = QStringLiteral("Individual");
    QCoro::waitFor(f.credit.updateCustomerCreditHistory(request));
    QCoro::waitFor(list.getCreditCustomers());
    // 2. It is not at the counter's search until the register hears of it.
    const CounterSearch counter = counterSearch(f);
    navigatorKey().pushAndRemoveAll(counter.page);
    QVERIFY(!offers(counter.field, QStringLiteral("Meera"), QStringLiteral("Meera")));
    // 3. A walk-in saved with a settled order goes to the back end at once,
    // and the register's list comes back with it.
    const int sent = m_stub->customerInserts();
    customerdetails::CustomerModel walkIn;
    walkIn.shopId = 1001;
    walkIn.name = QStringLiteral("Joseph Kurian");
    walkIn.phoneNumber = QStringLiteral("9847066666");
    walkIn.countryCode = QStringLiteral("+91");
    const customerdetails::InsertResult saved = QCoro::waitFor(f.repository.insertCustomer(walkIn));
    QVERIFY2(saved.end == customerdetails::InsertResult::End::Inserted, qPrintable(saved.error));
    QCOMPARE(m_stub->customerInserts() - sent, 1);
    QVERIFY(offers(counter.field, QStringLiteral("9847066666"), QStringLiteral("Joseph Kurian")));
    QVERIFY(offers(counter.field, QStringLiteral("Meera"), QStringLiteral("Meera Pillai")));
    // A later sync sends it no second time.
    const customerdetails::SyncResult synced = QCoro::waitFor(register_.syncCustomers());
    QVERIFY2(synced.ok(), qPrintable(synced.error));
    QCOMPARE(m_stub->customerInserts() - sent, 1);
    for (const shop::OfflineCustomerDataModel &stored : f.life.customers.getCustomers()) {
        if (stored.phoneNumber == walkIn.phoneNumber)
            QVERIFY(stored.synced && stored.customerId && !stored.customerId->isEmpty());
    }
    shoot(counter.page, QStringLiteral("register_counter_search_1280"));

    // 4. The cashier picks the credit customer and settles 300 on account.
    QVERIFY(countertest::clickSuggestion(counter.field, QStringLiteral("Meera Pillai")));
    const std::optional<shop::OfflineCustomerDataModel> chosen = f.customer.selectedOfflineCustomer();
    QVERIFY(chosen && chosen->customerId);
    const int id = chosen->customerId->toInt();
    QCOMPARE(f.credit.getCreditCustomerById(id)->creditLimit, 500.0);
    const shop::OfflinePaymentMethodDataModel account = ordertest::paymentMethod(-1, "Credit Account");
    orders::ActiveOrderModel order = draft({line(1, 300)}, 300.0);
    order.orderDetails.shopId = QStringLiteral("1001");
    f.checkout.initOrder(order);
    // A new order starts without a customer: the cashier's pick is put on it.
    f.customer.setSelectedOfflineCustomer(chosen);
    QCOMPARE(f.checkout.evaluateCreditSelection(true, account, f.checkout.roundedTotal(), true), CreditGateResult::ok);
    orders::OrderCustomerModel onOrder;
    onOrder.userId = chosen->customerId.value();
    onOrder.userName = chosen->name;
    onOrder.userMobile = chosen->phoneNumber;
    f.checkout.updateOrderWithCustomerDetails(QString(), onOrder, QString());
    QVERIFY(QCoro::waitFor(f.checkout.processSettlement(f.life.cart, false, f.life.orders, account, 300)));
    const QString orderId = f.checkout.order()->orderId;
    QCOMPARE(f.credit.getCreditCustomerById(id)->availableCredit, 200.0);

    // 5. A second bill of 250 is beyond what is left: refused on account.
    orders::ActiveOrderModel second = draft({line(2, 250)}, 250.0);
    second.orderDetails.shopId = QStringLiteral("1001");
    f.checkout.initOrder(second);
    f.customer.setSelectedOfflineCustomer(chosen);
    QCOMPARE(f.checkout.evaluateCreditSelection(true, account, f.checkout.roundedTotal(), true),
             CreditGateResult::insufficientCredit);

    // 6. The sale is in the customer's ledger on the back end.
    const auto ledgerDebit = [&] {
        double debit = 0;
        for (const credit::LedgerItemModel &item : QCoro::waitFor(f.credit.getCustomerLedger(id)).ledger)
            if (item.orderNumber == orderId)
                debit += item.debit;
        return debit;
    };
    QTRY_COMPARE_WITH_TIMEOUT(ledgerDebit(), 300.0, 15000);
}

// The customer of a settled order goes to the back end as the order
// settles; one the back end refuses or that cannot reach it stays stored and
// is sent by the next register sync, once.
void TestCustomerRegisterCounter::settledOrdersCustomerReachesTheBackEnd_data()
{
    QTest::addColumn<QString>("backEnd");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<int>("sentAtOnce");
    QTest::addColumn<int>("sentBySync");
    QTest::addColumn<QString>("logged");   // the failure the checkout logs

    QTest::newRow("back end up") << "up"
                                 << "9847077701" << 1 << 0 << "";
    QTest::newRow("back end down") << "down"
                                   << "9847077702" << 0 << 1 << "Insert failed: no connection";
    QTest::newRow("back end refuses it") << "refuses"
                                         << "9847077703" << 1 << 1 << "Insert failed: Server Error: 500$";
}

void TestCustomerRegisterCounter::settledOrdersCustomerReachesTheBackEnd()
{
    QFETCH(QString, backEnd);
    QFETCH(QString, phone);
    QFETCH(int, sentAtOnce);
    QFETCH(int, sentBySync);
    QFETCH(QString, logged);
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^persistCustomerFromOrder failed: ") + logged));
    const bool down = backEnd == QLatin1String("down");
    // Nothing listens there.
    const QString deadUrl = QStringLiteral("http://127.0.0.1:%1").arg(testsupport::freeLoopbackPort());
    CheckoutFixture f(down ? deadUrl : m_baseUrl);
    if (backEnd == QLatin1String("refuses"))
        m_stub->failCustomerInsert(1);
    const int before = m_stub->customerInserts();
    const auto stored = [&]() -> std::optional<shop::OfflineCustomerDataModel> {
        for (const shop::OfflineCustomerDataModel &customer : f.life.customers.getCustomers())
            if (customer.phoneNumber == phone)
                return customer;
        return std::nullopt;
    };
    const auto onBackEnd = [&] {
        int found = 0;
        for (const nlohmann::ordered_json &customer :
             m_stub->seed().value("customer_register", nlohmann::ordered_json::array()))
            found += customer.value("phone_number", std::string()) == phone.toStdString() ? 1 : 0;
        return found;
    };

    orders::ActiveOrderModel order = draft({line(1, 120)}, 120.0);
    order.orderDetails.shopId = QStringLiteral("1001");
    order.customerDetails.userName = QStringLiteral("Anil Varghese");
    order.customerDetails.userMobile = phone;
    order.customerDetails.userCountryCode = QStringLiteral("+91");
    f.checkout.initOrder(order);
    QVERIFY(QCoro::waitFor(
        f.checkout.processSettlement(f.life.cart, false, f.life.orders, ordertest::paymentMethod(1, "Cash"), 120)));
    // Settled and the customer stored, whatever the back end does.
    QVERIFY(f.life.store.orders().getPastOrderById(f.checkout.order()->orderId));
    QVERIFY(stored());
    if (down)
        QVERIFY(!stored()->synced);
    if (backEnd == QLatin1String("up")) {
        // There at once, and marked so that no sync sends it again.
        QTRY_COMPARE_WITH_TIMEOUT(onBackEnd(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(stored() && stored()->synced, 15000);
    }

    // The back end is reached again; the sync waits for the checkout's save to end.
    f.life.client.setSettings(ordertest::settingsFor(m_baseUrl));
    const customerdetails::SyncResult synced = QCoro::waitFor(f.customerRepo.syncCustomers());
    QVERIFY2(synced.ok(), qPrintable(synced.error));
    QCOMPARE(m_stub->customerInserts() - before, sentAtOnce + sentBySync);
    QCOMPARE(onBackEnd(), 1);
    QVERIFY(stored() && stored()->synced && stored()->customerId);
    // Never sent a second time.
    const customerdetails::SyncResult again = QCoro::waitFor(f.customerRepo.syncCustomers());
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(m_stub->customerInserts() - before, sentAtOnce + sentBySync);
    QCOMPARE(onBackEnd(), 1);
}

void TestCustomerRegisterCounter::twoHundredFromASpreadsheet()
{
    CheckoutFixture f(m_baseUrl);
    localdb::LocalStore &store = f.life.store.store();
    settings::AddressCustomizationLocalDataSource fields(store);
    CustomerRepo repo(f.life.client, f.life.customers);
    CustomerDetailsProvider register_(repo, fields);
    const QString workbook = m_dir.filePath(QStringLiteral("customers.xlsx"));
    QVERIFY(writeWorkbook(workbook));
    ImportExcelDialog::Platform platform;
    platform.pickFile = [workbook](QStringList extensions, QString) -> QCoro::Task<std::optional<QString>> {
        // The picker offers spreadsheets as well as CSV files.
        if (!extensions.contains(QStringLiteral("xlsx")) || !extensions.contains(QStringLiteral("csv")))
            co_return std::nullopt;
        co_return workbook;
    };
    platform.documentsFolder = [this] { return m_dir.path(); };

    auto *screen = new customerdetails::CustomerDetailsScreen(register_, platform);
    navigatorKey().pushAndRemoveAll(screen);
    QTest::mouseClick(screen->importButton(), Qt::LeftButton);
    auto *dialog = testsupport::openDialog<ImportExcelDialog>();
    QVERIFY(dialog);
    QVERIFY(!dialog->importButton()->isVisible());
    QTest::mouseClick(dialog->uploadButton(), Qt::LeftButton);
    QTRY_VERIFY(dialog->importButton()->isVisible());
    QCOMPARE(dialog->fileName()->text(), QStringLiteral("customers.xlsx"));
    QVERIFY(dialog->fileSize()->text().endsWith(QLatin1String(" KB")));
    shoot(dialog, QStringLiteral("register_import_picked_1280"));
    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);

    // The three bad rows are named, each by its row in the sheet.
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::openDialog<QDialog>(QStringLiteral("customerImportResult")), 20000);
    auto *result = testsupport::openDialog<QDialog>(QStringLiteral("customerImportResult"));
    QCOMPARE(result->findChild<QLabel *>(QStringLiteral("customerImportSummary"))->text(),
             QStringLiteral("200 customers imported, 3 rows not imported"));
    QStringList rejected;
    auto *rows = result->findChild<QListWidget *>(QStringLiteral("customerImportRejected"));
    for (int i = 0; i < rows->count(); ++i)
        rejected << rows->item(i)->text();
    QCOMPARE(rejected, (QStringList{QStringLiteral("Row 52: the name is missing"),
                                    QStringLiteral("Row 121: the mobile number \"98ab1\" is not 6 to 15 digits"),
                                    QStringLiteral("Row 181: the mobile number is missing")}));
    QVERIFY(testsupport::toastTexts().contains(QStringLiteral("CSV uploaded successfully")));
    shoot(result, QStringLiteral("register_import_result_1280"));
    QTest::mouseClick(result->findChild<QPushButton *>(QStringLiteral("customerImportResultOk")), Qt::LeftButton);
    QVERIFY(!register_.pickedCsvFile());

    // The register lists them after its sync; its search finds one.
    int imported = 0;
    for (const customerdetails::CustomerModel &customer : register_.allCustomers())
        imported += customer.name.startsWith(QLatin1String("Import Guest")) ? 1 : 0;
    QCOMPARE(imported, 200);
    QCOMPARE(screen->rowCount(), register_.allCustomers().size());
    QTest::keyClicks(screen->searchField()->box(), QStringLiteral("import guest 150"));
    QCOMPARE(screen->rowCount(), 1);
    QCOMPARE(screen->rowText(0, 2), QStringLiteral("+91 8100000150"));
    shoot(screen, QStringLiteral("register_search_1280"));
    m_window.resize(420, 860);
    QTRY_VERIFY(screen->isNarrow());
    shoot(screen, QStringLiteral("register_search_420"));
    m_window.resize(1280, 900);

    // The counter's customer search finds them, by name and by number.
    const CounterSearch counter = counterSearch(f);
    navigatorKey().pushAndRemoveAll(counter.page);
    QVERIFY(offers(counter.field, QStringLiteral("Import Guest 150"), QStringLiteral("Import Guest 150")));
    QVERIFY(offers(counter.field, QStringLiteral("8100000203"), QStringLiteral("Import Guest 203")));
    // The row without a name was not imported.
    QVERIFY(!offers(counter.field, QStringLiteral("Import Guest 051"), QStringLiteral("Import Guest 051")));
}

QTEST_MAIN(TestCustomerRegisterCounter)
#include "tst_customer_register_counter.moc"
