// The customer-ledger tab as a user sees it, against the back end's
// stand-in: the first customer's ledger after two credit sales and a part
// payment, the statement's texts and colours, switching customers, the
// filters, and the statement exported to PDF and read back.

#include "credit_form_test_support.h"
#include "credit_stand_in_test_support.h"
#include "support/screenshot.h"

#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/controller/customer_ledger_state.h"
#include "admin_module/credit_module/controller/ledger_statement.h"
#include "admin_module/credit_module/ledger/credit_ledger_setup.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/credit_module/view/customer_ledger_parts.h"
#include "admin_module/credit_module/view/customer_ledger_screen.h"
#include "admin_module/credit_module/view/ledger_statement_export.h"
#include "admin_module/credit_module/view/ledger_statement_table.h"
#include "admin_module/reports_module/view/service/exported_file_dialog.h"
#include "backend_stub.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/people_models.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/api_at.h"
#include "support/test_file_opener.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QLabel>
#include <QPdfDocument>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using credit::CreditCustomerLedgerScreen;
using credit::CreditLedgerProvider;
using credit::LedgerFilterEnum;
using credit::LedgerItemModel;
using credit::LoadState;
using creditformtest::newestToast;
using creditformtest::openExportDialog;
using creditformtest::pdfText;
using creditformtest::shoot;

namespace {

}   // namespace

class TestCustomerLedgerScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowTextsAndColours_data();
    void rowTextsAndColours();
    void fileNames_data();
    void fileNames();
    void firstCustomerAfterTwoSalesAndAPayment();
    void pickingAnotherCustomerShowsTheirLedger();
    void aFailedLoadIsRetriedForTheSameCustomer();
    void statementExportedAndReadBack();
    void anEmptyLedgerIsNotExported();

private:
    // With no id the screen chooses a customer itself. The result belongs to m_window, and
    // cleanup() deletes it through the layout, so a slot must not keep the pointer.
    CreditCustomerLedgerScreen *openScreen(std::optional<int> customerId = std::nullopt);
    QString documents() const { return m_home.filePath(QStringLiteral("Documents")); }

    QTemporaryDir m_home;
    std::unique_ptr<BackendStub> m_stub;
    localdb::LocalStore m_store;
    // Borrowed: the service registry owns the repository.
    credit::CreditRepository *m_repository = nullptr;
    QWidget m_window;
    QVBoxLayout *m_host = nullptr;
};

void TestCustomerLedgerScreen::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The documents folder, where statements go, is the test's own.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // If XDG_CONFIG_HOME were set, Qt would look there for user-dirs.dirs instead of under HOME,
    // and the documents folder could resolve outside the temporary one.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    creditformtest::startProgram(m_home);
    // A failed QVERIFY inside a helper returns from the helper only, so the set-up has to ask for
    // itself whether to go on.
    if (QTest::currentTestFailed())
        return;
    // Every expected amount rests on these two settings: 850 appears as "Rs. 850.00".
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs."))));
    QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));

    QString baseUrl;
    creditformtest::startStandIn(m_stub, baseUrl);
    if (QTest::currentTestFailed())
        return;

    const QString folder = m_home.filePath(QStringLiteral("boxes"));
    QVERIFY(QDir().mkpath(folder));
    m_store.init(folder);
    // The adapters go in before the customer box is opened, so the store knows the people models
    // by the time that box is in use.
    shop::registerPeopleAdapters(m_store.adapters());
    QVERIFY(m_store.openBox(QString::fromLatin1(shop::kCreditCustomerBox)).ok());
    // The store is handed over as a member of this object, while the repository moves into the
    // registry; the list provider below is built on this same instance.
    m_repository =
        &getIt().registerInstance(std::make_unique<credit::CreditRepository>(&testsupport::serverClient(), m_store));
    getIt().registerInstance(std::make_unique<credit::CreditCustomerListProvider>(*m_repository));
    credit::setupCreditLedgerModule();

    m_window.resize(1280, 820);
    m_host = new QVBoxLayout(&m_window);
    m_host->setContentsMargins(16, 16, 16, 16);
    // isVisible() is true only when all ancestors are shown too, so the visibility checks in the
    // slots depend on this window being open.
    m_window.show();
    CustomToast::setHost(&m_window);
    // Any request to open a file is answered with success.
    testsupport::fileOpener().answer = [](const QUrl &) { return true; };
}

// The provider lives in the registry and outlasts each screen, and its filter survives the
// screen's removal. Without this reset a slot that ends on the payments filter would pass it to
// the next one.
void TestCustomerLedgerScreen::init()
{
    m_window.resize(1280, 820);
    getIt().get<CreditLedgerProvider>().setFilter(LedgerFilterEnum::allActivity);
}

// Runs after a failed slot as well, so it must cope with dialogs, toasts or a screen left behind
// at any point.
void TestCustomerLedgerScreen::cleanup()
{
    // The list is returned by value, so closing dialogs does not disturb the loop. m_window is no
    // QDialog and stays open for the next slot.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(widget))
            widget->close();
    }
    // takeAt() hands the layout item to the caller, and deleting the item does not delete its
    // widget, hence two deletes. If the slot has already removed its screen, the loop ends at
    // once.
    while (QLayoutItem *item = m_host->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // An older toast must not be there for a later newestToast() to find.
    CustomToast::closeAll();
}

CreditCustomerLedgerScreen *TestCustomerLedgerScreen::openScreen(std::optional<int> customerId)
{
    QWidget *screen = credit::newCustomerLedgerScreen(customerId, &m_window);
    m_host->addWidget(screen);
    // The window is already visible, so a child created now is not shown along with it and has to
    // be shown explicitly.
    screen->show();
    // Null if the factory built some other kind of widget.
    return qobject_cast<CreditCustomerLedgerScreen *>(screen);
}

// Each row is one ledger entry with the texts expected in the table, on the narrow card and in the
// PDF. The balance is always 1500, set in the test itself, so that column stays the same.
void TestCustomerLedgerScreen::rowTextsAndColours_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("debit");
    QTest::addColumn<double>("received");
    QTest::addColumn<QString>("orderNumber");
    QTest::addColumn<bool>("dated");
    // date | order label | debit | received | card amount | balance | pill colour
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("pill");
    // The PDF's Debit and Receive Payment cells: two decimals, no currency.
    QTest::addColumn<QStringList>("pdf");

    const QString red = QColor(0xF4, 0x43, 0x36).name();
    const QString green = QColor(0x4C, 0xAF, 0x50).name();
    // The debit of 850 fills the debit column and is also the card's amount; the received column
    // has a dash because nothing was paid.
    QTest::newRow("sale on account") << "Use Credit" << 850.0 << 0.0 << "12" << true
                                     << QStringList{"02/04/2026", "Order #12",  "Rs. 850.00",
                                                    "-",          "Rs. 850.00", "Rs. 1500.00"}
                                     << red << QStringList{"850.00", "-"};
    // Order number "0" stands for no order and is shown as a dash. For a payment the card's amount
    // comes from the received figure, 200, and the pill turns green.
    QTest::newRow("payment received") << "Payment Received" << 0.0 << 200.0 << "0" << true
                                      << QStringList{"02/04/2026", "-", "-", "Rs. 200.00", "Rs. 200.00", "Rs. 1500.00"}
                                      << green << QStringList{"-", "200.00"};
    // A zero debit is a dash in the table and the PDF, yet the card still prints "Rs. 0.00". The
    // missing date becomes a dash as well.
    QTest::newRow("use of credit for nothing")
        << "Use Credit" << 0.0 << 0.0 << "13" << false
        << QStringList{"-", "Order #13", "-", "-", "Rs. 0.00", "Rs. 1500.00"} << red << QStringList{"-", "-"};
    // A type that is neither a sale nor a payment leaves both money columns blank although it has
    // figures; the card falls back to the debit, 40, and not to the received 10.
    QTest::newRow("another type") << "Refund" << 40.0 << 10.0 << "14" << true
                                  << QStringList{"02/04/2026", "Order #14", "-", "-", "Rs. 40.00", "Rs. 1500.00"} << red
                                  << QStringList{"-", "-"};
    // Types are matched with exact case: in small letters this is no payment, so the card shows
    // the debit of 5, the received 60 appears nowhere, and the pill is red.
    QTest::newRow("payment in small letters")
        << "payment received" << 5.0 << 60.0 << "15" << true
        << QStringList{"02/04/2026", "Order #15", "-", "-", "Rs. 5.00", "Rs. 1500.00"} << red << QStringList{"-", "-"};
}

void TestCustomerLedgerScreen::rowTextsAndColours()
{
    QFETCH(QString, type);
    QFETCH(double, debit);
    QFETCH(double, received);
    QFETCH(QString, orderNumber);
    QFETCH(bool, dated);
    QFETCH(QStringList, shown);
    QFETCH(QString, pill);
    QFETCH(QStringList, pdf);
    LedgerItemModel entry;
    entry.type = type;
    entry.debit = debit;
    entry.receivePayment = received;
    entry.orderNumber = orderNumber;
    entry.orderType = QStringLiteral("Dine In");
    entry.balance = 1500;
    entry.cashierName = QStringLiteral("Casey Till");
    if (dated)
        entry.date = QDateTime(QDate(2026, 4, 2), QTime(13, 10));

    // This provider never loads anything; the entry is put straight into the table, so only the
    // formatting is under test.
    CreditLedgerProvider ledger(*m_repository);
    credit::LedgerStatementTable statement(ledger, false);
    statement.setEntries({entry});
    const auto *model = statement.model();
    QCOMPARE(model->rowCount(), 1);
    const auto cell = [model](int column, int role = Qt::DisplayRole) { return model->index(0, column).data(role); };
    const credit::LedgerRowTexts texts = credit::ledgerRowTexts(entry);
    // The list mixes two sources: date, debit, received and balance come from table cells, while
    // the order label and amount come from the card's texts.
    QCOMPARE((QStringList{cell(0).toString(), texts.orderLabel, cell(3).toString(), cell(4).toString(), texts.amount,
                          cell(5).toString()}),
             shown);
    QCOMPARE(cell(1).toString(), QStringLiteral("Dine In"));
    QCOMPARE(cell(2).toString(), type);   // untranslated
    QCOMPARE(cell(6).toString(), QStringLiteral("Casey Till"));
    // The table's type column and the card's pill take their colour by separate routes, and both
    // have to give the same one.
    QCOMPARE(cell(2, Qt::ForegroundRole).value<QColor>().name(), pill);
    QCOMPARE(credit::ledgerTypeColours(texts.isPayment).text.name(), pill);
    const QStringList pdfRow = credit::ledgerPdfRow(entry);
    // Cells 3 and 4 of the PDF row are debit and received; cell 5, the balance, is likewise
    // printed without the currency.
    QCOMPARE(pdfRow.mid(3, 2), pdf);
    QCOMPARE(pdfRow.at(5), QStringLiteral("1500.00"));
    QCOMPARE(pdfRow.at(0), shown.at(0));
}

void TestCustomerLedgerScreen::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // Each replaced character gives one underscore, with runs not merged: the accented letter, the
    // blank, the ampersand and the second blank make four. The accent counts once, although it
    // takes two bytes in UTF-8.
    QTest::newRow("accent, blanks, ampersand") << "Café & Co"
                                               << "Ledger_Caf____Co";
    QTest::newRow("empty") << ""
                           << "Ledger_";
    // Dots and slashes are replaced too: the six characters of "../../" become six underscores
    // after the one in the prefix, so no separator is left in the name.
    QTest::newRow("a path cannot leave the folder") << "../../etc/passwd"
                                                    << "Ledger_______etc_passwd";
    QTest::newRow("kept as it is") << "Anna_2"
                                   << "Ledger_Anna_2";
}

// The name comes back without its extension; the exported file adds ".pdf" to it.
void TestCustomerLedgerScreen::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(credit::ledgerFileName(name), file);
}

void TestCustomerLedgerScreen::firstCustomerAfterTwoSalesAndAPayment()
{
    CreditLedgerProvider &ledger = getIt().get<CreditLedgerProvider>();
    CreditCustomerLedgerScreen *screen = openScreen();
    QVERIFY(screen);
    // Checked before the event loop has run, so the list has not arrived and the selector still
    // shows its prompt.
    QCOMPARE(screen->selector()->shownText(), l10n::tr("credit_customer_select_or_switch_customer"));
    QTRY_COMPARE_WITH_TIMEOUT(ledger.state(), LoadState::success, 15000);
    QCOMPARE(ledger.customerId(), std::optional<int>(7001));   // the first listed
    QTRY_VERIFY_WITH_TIMEOUT(screen->card(), 15000);
    QCOMPARE(screen->selector()->shownText(), QStringLiteral("Ravi Menon"));
    const auto *stats = screen->findChild<credit::LedgerCreditStatsRow *>();
    QVERIFY(stats);
    QStringList values;
    for (const QLabel *value : stats->findChildren<QLabel *>(QStringLiteral("statValue")))
        values << value->text();
    // The figures follow from the entries: 850.00 + 600.50 - 200.00 = 1250.50 used, and 5000.00 -
    // 1250.50 = 3749.50 available.
    QCOMPARE(values, (QStringList{"Rs. 5000.00", "Rs. 1250.50", "Rs. 3749.50", "30 days"}));
    const auto *model = screen->statement()->model();
    QCOMPARE(model->rowCount(), 3);
    // Entries run from oldest to newest, so the payment is the last row; its balance in column 5
    // equals the credit used in the statistics above.
    QCOMPARE(model->index(2, 4).data().toString(), QStringLiteral("Rs. 200.00"));
    QCOMPARE(model->index(2, 5).data().toString(), QStringLiteral("Rs. 1250.50"));
    QVERIFY(!screen->loader()->isVisible());
    QVERIFY(!screen->hint()->isVisible());
    shoot(&m_window, QStringLiteral("customer-ledger-1280"));

    // Only the statement follows the filter; nothing is asked of the server.
    screen->statement()->filterButtons().at(2)->click();
    QCOMPARE(ledger.filter(), LedgerFilterEnum::payments);
    // The same model is refilled when the filter changes, so the pointer taken earlier stays in
    // use: three rows, then the one payment, then three again.
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(screen->statement()->filterButtons().at(2)->isSelected());
    screen->statement()->filterButtons().at(0)->click();
    QCOMPARE(model->rowCount(), 3);

    m_window.resize(400, 820);
    QTRY_VERIFY_WITH_TIMEOUT(screen->statement()->isNarrow(), 15000);
    // On a busy machine the narrow layout settles over a few turns of the loop.
    QTRY_VERIFY_WITH_TIMEOUT(screen->statement()->filterMenuButton()->isVisible(), 15000);
    // In the narrow layout the single menu button takes the place of the row of filter buttons.
    QVERIFY(!screen->statement()->filterButtons().at(0)->isVisible());
    // Nothing is wider than the window.
    QTRY_VERIFY_WITH_TIMEOUT(screen->statement()->width() <= m_window.width(), 15000);
    shoot(&m_window, QStringLiteral("customer-ledger-400"));
}

void TestCustomerLedgerScreen::pickingAnotherCustomerShowsTheirLedger()
{
    CreditLedgerProvider &ledger = getIt().get<CreditLedgerProvider>();
    // Set before the screen opens, to show that a filter already chosen applies to a ledger loaded
    // afterwards.
    ledger.setFilter(LedgerFilterEnum::payments);
    CreditCustomerLedgerScreen *screen = openScreen(7002);
    // Waiting for the id first makes sure that the success awaited next belongs to this customer.
    QTRY_COMPARE_WITH_TIMEOUT(ledger.customerId(), std::optional<int>(7002), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(ledger.state(), LoadState::success, 15000);
    // Harbour Catering has paid nothing: the payments filter shows nobody.
    QTRY_VERIFY_WITH_TIMEOUT(screen->statement()->emptyLabel()->isVisible(), 15000);

    // The task stays pending while the picker is open. It is kept in a variable so the test can
    // work the picker and wait for its end later.
    auto picking = screen->pickCustomer();
    credit::LedgerCustomerPicker *picker = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((picker = m_window.findChild<credit::LedgerCustomerPicker *>()) && picker->isVisible(),
                             15000);
    // Capitals make no difference to the search: "ANITA" finds the one matching customer.
    picker->searchField()->setText(QStringLiteral("ANITA"));
    QCOMPARE(picker->list()->count(), 1);
    picker->searchField()->setText(QStringLiteral("555017"));   // a part of the phone
    QCOMPARE(picker->list()->count(), 1);
    picker->searchField()->setText(QString());
    QCOMPARE(picker->list()->count(), 5);
    // The leading blank is taken as part of the search text and not trimmed, so nobody matches.
    picker->searchField()->setText(QStringLiteral(" anita"));
    QTRY_VERIFY_WITH_TIMEOUT(picker->noneFound()->isVisible(), 15000);
    picker->searchField()->setText(QStringLiteral("anita"));
    picker->choose(0);
    // The task ends only after the chosen customer's ledger has loaded, which is why the checks
    // below need no waiting.
    QCoro::waitFor(std::move(picking));
    QCOMPARE(ledger.state(), LoadState::success);
    QCOMPARE(ledger.customerId(), std::optional<int>(7003));
    QCOMPARE(screen->selector()->shownText(), QStringLiteral("Anita Das"));
    QCOMPARE(screen->statement()->model()->rowCount(), 1);   // still the payments only

    // Leaving the tab forgets the customer; the filter stays.
    m_host->removeWidget(screen);
    delete screen;
    // No waiting here: the reset happens while the screen is being destroyed.
    QCOMPARE(ledger.state(), LoadState::idle);
    QVERIFY(!ledger.customerId());
    QCOMPARE(ledger.filter(), LedgerFilterEnum::payments);
}

void TestCustomerLedgerScreen::aFailedLoadIsRetriedForTheSameCustomer()
{
    CreditLedgerProvider &ledger = getIt().get<CreditLedgerProvider>();
    // A copy of the working settings, kept to be put back below; the client is shared with the
    // other slots.
    const ApiSettings reachable = testsupport::serverClient().settings();
    ApiSettings offline = reachable;
    offline.setBaseUrl(ApiEndpoint::Main, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
    testsupport::serverClient().setSettings(offline);
    CreditCustomerLedgerScreen *screen = openScreen(7003);
    QTRY_COMPARE_WITH_TIMEOUT(ledger.state(), LoadState::error, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(screen->errorPanel()->isVisible(), 15000);
    QCOMPARE(screen->errorLabel()->text(), l10n::tr("credit_customer_no_internet_connection"));
    // The load failed before any name was known, so the selector keeps its prompt and there is no
    // card.
    QCOMPARE(screen->selector()->shownText(), l10n::tr("credit_customer_select_or_switch_customer"));
    QVERIFY(!screen->card());

    // The address must be restored before the click, or the retry would fail in the same way.
    testsupport::serverClient().setSettings(reachable);
    screen->findChild<QPushButton *>(QStringLiteral("ledgerRetry"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(ledger.state(), LoadState::success, 15000);
    // Nobody was picked again, so the retry must have used the customer id kept from the failed
    // load.
    QCOMPARE(ledger.customerId(), std::optional<int>(7003));
    QTRY_VERIFY_WITH_TIMEOUT(!screen->errorPanel()->isVisible(), 15000);
    QCOMPARE(screen->selector()->shownText(), QStringLiteral("Anita Das"));
}

void TestCustomerLedgerScreen::statementExportedAndReadBack()
{
    CreditLedgerProvider &ledger = getIt().get<CreditLedgerProvider>();
    CreditCustomerLedgerScreen *screen = openScreen(7001);
    QTRY_COMPARE_WITH_TIMEOUT(ledger.state(), LoadState::success, 15000);
    // The screen's filter does not apply to the PDF.
    ledger.setFilter(LedgerFilterEnum::payments);
    QTRY_VERIFY_WITH_TIMEOUT(screen->card(), 15000);

    const QString expected = QDir(documents()).filePath(QStringLiteral("Ledger_Ravi_Menon.pdf"));
    // The same statement is exported twice. The first takes the plain name; the second finds it in
    // use and gets "(1)", so the earlier file is not overwritten.
    for (const QString &name : {expected, QDir(documents()).filePath(QStringLiteral("Ledger_Ravi_Menon(1).pdf"))}) {
        screen->card()->pdfButton()->click();
        reports::ExportedFileDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = openExportDialog()), 20000);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Ledger exported successfully!"));
        QCOMPARE(QFileInfo(dialog->path()).absoluteFilePath(), QFileInfo(name).absoluteFilePath());
        if (name == expected)
            shoot(dialog, QStringLiteral("customer-ledger-exported"));
        dialog->close();
        // The first dialog has to be gone before the next click, or the second round could find it
        // and compare the wrong path.
        QTRY_VERIFY(!openExportDialog());
    }

    const QString text = pdfText(expected);
    QVERIFY2(text.contains(QStringLiteral("Customer Ledger Statement")), qPrintable(text));
    // The two sales prove that the payments filter was ignored, and 1450.50 is the running balance
    // after the second one, 850.00 + 600.50.
    for (const char *piece : {"Customer: Ravi Menon", "Phone: 9847012345", "Credit Limit: 5000.00",
                              "Credit Used: 1250.50", "Available: 3749.50", "Payment Terms: 30 Days", "Receive Payment",
                              "850.00", "600.50", "200.00", "1450.50", "Casey Till", "Demo Owner"})
        QVERIFY2(text.contains(QString::fromUtf8(piece)), piece);
    QVERIFY(!text.contains(QStringLiteral("GST:")));      // no tax number, no such figure
    QVERIFY(!text.contains(QStringLiteral("t1-0012")));   // no order numbers
    QVERIFY(!text.contains(QStringLiteral("Rs.")));       // no currency

    if (testshot::wanted()) {
        // Only for the picture of the first page. Page sizes are in points, 72 to the inch, so
        // doubling them renders at 144 dots per inch.
        QPdfDocument pdf;
        QCOMPARE(pdf.load(expected), QPdfDocument::Error::None);
        QVERIFY(
            testshot::save(pdf.render(0, (pdf.pagePointSize(0) * 2).toSize()), QStringLiteral("customer-ledger-pdf")));
    }
}

// The export is called directly with a ledger that has a name but no entries. It must end with a
// toast alone: no file and no dialog.
void TestCustomerLedgerScreen::anEmptyLedgerIsNotExported()
{
    credit::CustomerLedgerModel empty;
    empty.customerName = QStringLiteral("Nobody");
    // Waits for the whole export to finish, so the missing file below means that none was written
    // and not that it is still to come.
    QCoro::waitFor(credit::CreditLedgerExportService::exportPdf(&m_window, empty));
    QCOMPARE(newestToast(), QStringLiteral("No ledger data to export."));
    QVERIFY(!QFileInfo::exists(QDir(documents()).filePath(QStringLiteral("Ledger_Nobody.pdf"))));
    QVERIFY(!openExportDialog());
}

// Widgets need a QApplication, which this macro creates before the test object and so before its
// m_window member.
QTEST_MAIN(TestCustomerLedgerScreen)
#include "tst_customer_ledger_screen.moc"
