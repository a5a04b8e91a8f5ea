// The cart's place-and-hold and quick-settle dialogs over a real order store
// and cart, with a printer that records its jobs.

#include "lifecycle_fixture.h"

#include "core/di/service_registry.h"
#include "core/utils/app_utils.h"
#include "ordering_module/ordering/view/widgets/payment/change_payment_method_dialog.h"
#include "ordering_module/ordering/view/widgets/place_order/place_order_dialog.h"
#include "ordering_module/ordering/view/widgets/place_order/quick_settle_dialog.h"
#include "ordering_module/ordering/service/customer_display_feed.h"
#include "print_module/controller/printer_provider.h"
#include "shared/controls/busy_button.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using ordering::OrderDialogServices;
using ordering::PlaceOrderDialog;
using ordering::QuickSettleDialog;

namespace {

// Stands in for the real printer. QCoro tasks start running as soon as they are called and neither
// override suspends, so each job is on the list before the call returns and the list keeps the
// order of the calls.
class RecordingPrinter final : public PrinterProvider {
public:
    QStringList jobs;
    QCoro::Task<> printKotNew(QString kotId, PrintingObj, bool) override
    {
        jobs.append(QStringLiteral("kot ") + kotId);
        co_return;
    }
    // Only the order id and the settled flag reach the log. The callback argument is ignored and
    // never called, so nothing in these tests can depend on it.
    QCoro::Task<> printBillNew(QString orderId, PrintingObj, bool settled, std::function<void()>) override
    {
        // For order 17 this gives "bill 17 settled", or "bill 17" when the flag is false. The
        // quick-settle test cuts the id out of this text, so the single spaces matter.
        jobs.append(QStringLiteral("bill ") + orderId + (settled ? QStringLiteral(" settled") : QString()));
        co_return;
    }
};

// Builds a method with a chosen status, which replaces whatever the fixture's helper set. In these
// tests 1 stands for a method that can be chosen and 0 for one that cannot.
shop::OfflinePaymentMethodDataModel method(int id, const char *name, int status)
{
    shop::OfflinePaymentMethodDataModel m = ordertest::paymentMethod(id, name);
    m.status = status;
    return m;
}

// Stores the methods given as "name:status" in order, ids from 1.
void storeMethods(ordertest::LifecycleFixture &f, const QStringList &methods)
{
    // {"Cash:0", "Card:1"} becomes Cash with id 1 and status 0, then Card with id 2 and status 1.
    // Call it before a dialog is built, so that the dialog finds the methods when it loads them.
    auto box = f.store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox);
    for (int i = 0; i < methods.size(); ++i) {
        const QStringList parts = methods.at(i).split(QLatin1Char(':'));
        // QVERIFY returns from the function it stands in. A failed put is recorded and ends this
        // helper, but the calling test runs on.
        QVERIFY(box.put(i + 1, method(i + 1, parts.first().toLatin1().constData(), parts.last().toInt())));
    }
}

// What the workflow tells the customer display, one line per call.
class RecordingDisplay final : public ordering::CustomerDisplayFeed {
public:
    QStringList calls;
    void pushPaymentForCart(std::optional<QString> method, std::optional<double> total) override
    {
        // A missing method is written as "-" and a missing total as -1, so a call without values
        // still leaves a line that can be told apart.
        calls.append(QStringLiteral("payment %1 %2").arg(method.value_or(QStringLiteral("-"))).arg(total.value_or(-1)));
    }
    void closeQuickSettleDialog() override { calls.append(QStringLiteral("closed")); }
    void pushSuccessForOrder(const orders::ActiveOrderModel &order) override
    {
        calls.append(QStringLiteral("success ") + order.orderId);
    }
};

}   // namespace

// Qt Test runs init() and cleanup() around every test and every data row, so each one has its own
// store, cart, printer and preferences. Slots run in the order they are declared here.
class TestPlaceOrderDialogs : public QObject {
    Q_OBJECT

private slots:
    // Several tests compare labels and toasts with English wording, so the texts are loaded once
    // before any of them.
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }
    void init();
    void cleanup();
    void opensAsGuestWithTheShopCountry();
    void unknownDialCodeLeavesNoCountry();
    void formRules_data();
    void formRules();
    void whatsappFieldOff();
    void placePrintsByMode_data();
    void placePrintsByMode();
    void holdNeverPrints();
    void holdingAnEmptyCartSaysSo();
    void closedWhilePlacingPrintsNothing();
    void quickSettlePreselection_data();
    void quickSettlePreselection();
    void quickSettlePrintsBillThenTicket();
    void changeMethodSkipsInactive();
    // Registers a display for the rest of the run: last.
    void quickSettleTellsTheCustomerDisplay();

private:
    // The printer goes in as a plain pointer that m_printer still owns. Call this only after
    // init(), and let no dialog built from it outlive the fixture.
    OrderDialogServices services() { return {m_f->cart, m_f->orders, &m_f->network, m_printer.get()}; }
    void fillCart()
    {
        // Waits until the order method is stored before adding the item, so the cart is complete
        // when the helper returns.
        QCoro::waitFor(m_f->cart.setSelectedMethod(orders::OrderMethod::TakeAway));
        m_f->cart.addToCart(ordertest::item(1, 12.5));
    }

    std::unique_ptr<QTemporaryDir> m_prefs;
    std::unique_ptr<ordertest::LifecycleFixture> m_f;
    std::unique_ptr<RecordingPrinter> m_printer;
};

void TestPlaceOrderDialogs::init()
{
    // The preferences folder is made before the fixture and, in cleanup(), removed after it, so it
    // exists for the fixture's whole life.
    m_prefs = ordertest::freshPrefs();
    m_f = std::make_unique<ordertest::LifecycleFixture>(testsupport::FakeHttpServer::closedBaseUrl());
    m_printer = std::make_unique<RecordingPrinter>();
    // Toasts are not part of the fixture. One left from an earlier test would break the comparison
    // of the full toast list in the empty-cart test.
    CustomToast::closeAll();
}

void TestPlaceOrderDialogs::cleanup()
{
    m_f.reset();
    m_printer.reset();
    m_prefs.reset();
}

void TestPlaceOrderDialogs::opensAsGuestWithTheShopCountry()
{
    // Both start with a country other than the expected IN, so the checks pass only if opening the
    // dialog really sets them.
    m_f->orders.customers.setMobileIsoCode(QStringLiteral("US"));
    m_f->orders.customers.setWhatsappIsoCode(QStringLiteral("GB"));
    PlaceOrderDialog dialog(services(), false);
    QCOMPARE(dialog.nameField()->text(), QStringLiteral("Guest"));
    // The country need not be set when the constructor returns, so this check retries. The next
    // one does not, and relies on the WhatsApp country being in place by then.
    QTRY_COMPARE(m_f->orders.customers.mobileIsoCode(), QStringLiteral("IN"));
    QCOMPARE(m_f->orders.customers.whatsappIsoCode(), QStringLiteral("IN"));
}

void TestPlaceOrderDialogs::unknownDialCodeLeavesNoCountry()
{
    orders::OrderCustomerModel pending;
    pending.userName = QStringLiteral("Asha");
    pending.userMobile = QStringLiteral("98765");
    // A dial code that matches no country. The country is set to IN below, so finding it empty
    // afterwards shows that the dialog cleared it and did not just leave it alone.
    pending.userCountryCode = QStringLiteral("+999");
    m_f->cart.setPendingCustomerDetails(pending, QStringLiteral("no onions"));
    m_f->orders.customers.setMobileIsoCode(QStringLiteral("IN"));
    PlaceOrderDialog dialog(services(), false);
    QCOMPARE(dialog.nameField()->text(), QStringLiteral("Asha"));
    QCOMPARE(dialog.notesField()->text(), QStringLiteral("no onions"));
    QTRY_COMPARE(m_f->orders.customers.mobileIsoCode(), QString());
}

void TestPlaceOrderDialogs::formRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valid");
    // Read only in the rows marked valid; the others carry a placeholder.
    QTest::addColumn<QString>("storedEmail");
    QTest::newRow("guest, no e-mail") << "Guest"
                                      << "" << true << "";
    QTest::newRow("empty name") << ""
                                << "" << false << "";
    QTest::newRow("name of spaces") << "   "
                                    << "" << false << "";
    // An e-mail left out is accepted, but one made only of spaces is rejected, so the two must not
    // be treated alike.
    QTest::newRow("e-mail of spaces") << "Guest"
                                      << "   " << false << "";
    QTest::newRow("bad e-mail") << "Guest"
                                << "a@b" << false << "";
    QTest::newRow("e-mail trimmed") << "Guest"
                                    << "  a@b.com " << true << "a@b.com";
}

void TestPlaceOrderDialogs::formRules()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(bool, valid);
    PlaceOrderDialog dialog(services(), false);
    dialog.nameField()->setText(name);
    dialog.emailField()->setText(email);
    QCOMPARE(dialog.validate(), valid);
    QStringList shown;
    // The dialog is never shown, so isVisible() would be false for every label. isHidden() tells
    // whether the label itself was hidden, which works without a window on screen.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (!label->isHidden() && (label->text() == "Name is required" || label->text() == "Enter a valid email"))
            shown << label->text();
    QCOMPARE(shown.isEmpty(), valid);
    if (valid) {
        QFETCH(QString, storedEmail);
        QCOMPARE(dialog.buildCustomerDetails().userEmail, storedEmail);
        QCOMPARE(dialog.buildCustomerDetails().userId, QStringLiteral("1234"));
        QCOMPARE(dialog.buildCustomerDetails().userType, QStringLiteral("G"));
    }
}

void TestPlaceOrderDialogs::whatsappFieldOff()
{
    // Must be set before the dialog is built, because the check below expects the field not to
    // exist at all, not merely to be hidden.
    QVERIFY(QCoro::waitFor(AppPref::setIsWhatsappField(false)));
    PlaceOrderDialog dialog(services(), false);
    QTRY_COMPARE(m_f->orders.customers.whatsappIsoCode(), QStringLiteral("IN"));
    QVERIFY(!dialog.whatsappField());
    const orders::OrderCustomerModel customer = dialog.buildCustomerDetails();
    QCOMPARE(customer.whatsappNumber, QString());
    // The dial code is still filled in from the country although there is no field and the number
    // is empty.
    QCOMPARE(customer.whatsappCountryCode, QStringLiteral("+91"));
}

void TestPlaceOrderDialogs::placePrintsByMode_data()
{
    QTest::addColumn<int>("printingMode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tickets");
    // The columns are the printing mode, the object name of the button to press and the kitchen
    // tickets expected. Mode 1 offers two buttons and only the second prints; mode 2 has one
    // button and prints by itself.
    QTest::newRow("automatic") << 2 << "order_detail_place_order" << 1;
    QTest::newRow("manual, place only") << 1 << "order_detail_place_order" << 0;
    QTest::newRow("manual, print and order") << 1 << "order_detail_print_and_order" << 1;
}

void TestPlaceOrderDialogs::placePrintsByMode()
{
    QFETCH(int, printingMode);
    QFETCH(QString, button);
    QFETCH(int, tickets);
    QVERIFY(QCoro::waitFor(AppPref::setPrintingMode(printingMode)));
    fillCart();
    // The QPointer turns null when the dialog is deleted, so waiting for that below is how the
    // test knows the order went through and the form closed.
    QPointer<PlaceOrderDialog> dialog = PlaceOrderDialog::present(services(), false, nullptr);
    QCOMPARE(int(dialog->findChildren<BusyButton *>().size()), printingMode == 1 ? 2 : 1);
    // The spaces are there on purpose: the stored order must carry the name as "Ravi".
    dialog->nameField()->setText(QStringLiteral("  Ravi "));
    auto *submit = dialog->findChild<BusyButton *>(button);
    QVERIFY(submit);
    submit->click();
    QTRY_VERIFY(!dialog);
    QCOMPARE(int(m_f->orders.active.activeOrders().size()), 1);
    QCOMPARE(m_f->orders.active.activeOrders().first().customerDetails.userName, QStringLiteral("Ravi"));
    QTRY_COMPARE(int(m_printer->jobs.size()), tickets);
    // With no tickets expected, the check above passes at once. Running the pending events and
    // counting again catches a job that arrives late.
    QCoreApplication::processEvents();
    QCOMPARE(int(m_printer->jobs.size()), tickets);
    if (tickets)
        QCOMPARE(m_printer->jobs.first(), QStringLiteral("kot ") + m_f->orders.active.activeOrders().first().kotId);
}

void TestPlaceOrderDialogs::holdNeverPrints()
{
    // In this mode placing an order prints by itself, so an empty job list at the end comes from
    // holding and not from the setting.
    QVERIFY(QCoro::waitFor(AppPref::setPrintingMode(2)));
    fillCart();
    QPointer<PlaceOrderDialog> dialog = PlaceOrderDialog::present(services(), true, nullptr);
    QCOMPARE(int(dialog->findChildren<BusyButton *>().size()), 1);
    dialog->findChild<BusyButton *>(QStringLiteral("order_detail_hold_order"))->click();
    QTRY_VERIFY(!dialog);
    QCOMPARE(int(m_f->orders.held.holdOrders().size()), 1);
    QVERIFY(m_f->orders.active.activeOrders().isEmpty());
    QVERIFY(m_f->cart.isCartItemsEmpty());
    QCoreApplication::processEvents();
    QVERIFY(m_printer->jobs.isEmpty());
}

// The form stays open and nothing is held.
void TestPlaceOrderDialogs::holdingAnEmptyCartSaysSo()
{
    QWidget window;
    window.show();
    // Gives the toast a shown window to appear in, so that its text can be read back.
    CustomToast::setHost(&window);
    QCoro::waitFor(m_f->cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    QPointer<PlaceOrderDialog> dialog = PlaceOrderDialog::present(services(), true, &window);
    dialog->show();
    dialog->findChild<BusyButton *>(QStringLiteral("order_detail_hold_order"))->click();
    QTRY_COMPARE(ordertest::toastTexts(), QStringList{QStringLiteral("There is nothing to hold: the cart is empty.")});
    // Lets any pending close happen first; otherwise the dialog could look open only because the
    // event had not run yet.
    QCoreApplication::processEvents();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(m_f->orders.held.holdOrders().isEmpty());
    QVERIFY(!m_f->orders.active.isLoading());
    // This dialog does not close by itself here, so the test deletes it while the services it uses
    // still exist.
    delete dialog;
}

void TestPlaceOrderDialogs::closedWhilePlacingPrintsNothing()
{
    QVERIFY(QCoro::waitFor(AppPref::setPrintingMode(2)));
    fillCart();
    QPointer<PlaceOrderDialog> dialog = PlaceOrderDialog::present(services(), false, nullptr);
    dialog->findChild<BusyButton *>(QStringLiteral("order_detail_place_order"))->click();
    // The click may already have finished the order and deleted the dialog, hence the guard before
    // rejecting it.
    if (dialog)
        dialog->reject();
    // Closing the form does not cancel the order, which still reaches the active list; only the
    // ticket is dropped.
    QTRY_COMPARE(int(m_f->orders.active.activeOrders().size()), 1);
    QCoreApplication::processEvents();
    QVERIFY(m_printer->jobs.isEmpty());
}

void TestPlaceOrderDialogs::quickSettlePreselection_data()
{
    QTest::addColumn<QStringList>("methods");
    QTest::addColumn<QString>("selected");
    QTest::newRow("first active") << QStringList{"Cash:1", "Card:1"} << "Cash";
    QTest::newRow("inactive first is skipped") << QStringList{"Cash:0", "Card:1"} << "Card";
    QTest::newRow("all inactive") << QStringList{"Cash:0", "Card:0"} << "";
    QTest::newRow("no methods") << QStringList{} << "";
}

void TestPlaceOrderDialogs::quickSettlePreselection()
{
    QFETCH(QStringList, methods);
    QFETCH(QString, selected);
    storeMethods(*m_f, methods);
    // An earlier choice never survives the opening.
    m_f->orders.payments.setSelectedPaymentMethod(method(9, "Old", 1));
    fillCart();
    QuickSettleDialog dialog(services(), false);
    // Waits for the dialog's own start-up task, since the preselection and the chips depend on the
    // loaded methods.
    QCoro::waitFor(dialog.started());
    QCoreApplication::processEvents();
    const auto chosen = m_f->orders.payments.selectedPaymentMethod();
    QCOMPARE(chosen ? chosen->paymentMethodName : QString(), selected);
    QCOMPARE(dialog.settleButton()->isEnabled(), !selected.isEmpty());
    const QList<QPushButton *> chips = dialog.findChildren<QPushButton *>(QStringLiteral("paymentMethodChip"));
    // Inactive methods get a chip too, but a disabled one. The loop relies on the chips coming in
    // the order the methods were stored.
    QCOMPARE(int(chips.size()), int(methods.size()));
    for (int i = 0; i < chips.size(); ++i) {
        QCOMPARE(chips.at(i)->isEnabled(), methods.at(i).endsWith(QLatin1String(":1")));
        QVERIFY(chips.at(i)->minimumWidth() == 80 && chips.at(i)->maximumWidth() == 200);
    }
    QCOMPARE(dialog.totalLabel()->text(), AppUtils::formatPrice(m_f->cart.total()));
    // Settling without an active choice does nothing but say so.
    if (selected.isEmpty()) {
        dialog.settleButton()->click();
        QVERIFY(m_f->orders.active.activeOrders().isEmpty());
        QVERIFY(m_printer->jobs.isEmpty());
    }
}

void TestPlaceOrderDialogs::quickSettlePrintsBillThenTicket()
{
    storeMethods(*m_f, {"Cash:1", "Card:1"});
    fillCart();
    QPointer<QuickSettleDialog> dialog = QuickSettleDialog::present(services(), true, nullptr);
    QCoro::waitFor(dialog->started());
    const QList<QPushButton *> chips = dialog->findChildren<QPushButton *>(QStringLiteral("paymentMethodChip"));
    // The minimum chip width is 60 here and 80 in the preselection test, where the second argument
    // is false.
    QCOMPARE(chips.at(0)->minimumWidth(), 60);
    // Cash comes first and is active, so it would be the preselected one. Choosing Card shows that
    // a click replaces that choice.
    chips.at(1)->click();
    QCOMPARE(m_f->orders.payments.selectedPaymentMethod()->paymentMethodName, QStringLiteral("Card"));
    dialog->settleButton()->click();
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(int(m_printer->jobs.size()), 2);
    QVERIFY(m_printer->jobs.at(0).startsWith(QLatin1String("bill ")));
    QVERIFY(m_printer->jobs.at(0).endsWith(QLatin1String(" settled")));
    QVERIFY(m_printer->jobs.at(1).startsWith(QLatin1String("kot ")));
    // Takes only the second word: "bill 17 settled" gives "17". The settled order must then be
    // among the past orders and no longer among the active ones.
    const QString orderId = m_printer->jobs.at(0).section(QLatin1Char(' '), 1, 1);
    const auto past = m_f->store.orders().getPastOrderById(orderId);
    QVERIFY(past);
    QVERIFY(m_f->orders.active.activeOrders().isEmpty());
}

void TestPlaceOrderDialogs::changeMethodSkipsInactive()
{
    storeMethods(*m_f, {"Cash:0", "Card:1"});
    // The dialog is opened with "Cash", which is stored as inactive, so the selection has to move
    // on to Card.
    ordering::ChangePaymentMethodDialog first(m_f->orders.payments, false, QStringLiteral("Cash"), false);
    // There may be no selection until the methods are loaded, so each retry tests for one before
    // reading its name.
    QTRY_COMPARE(m_f->orders.payments.selectedPaymentMethod()
                     ? m_f->orders.payments.selectedPaymentMethod()->paymentMethodName
                     : QString(),
                 QStringLiteral("Card"));
    auto *update = first.findChild<QPushButton *>(QStringLiteral("updateButton"));
    QVERIFY(update->isEnabled());
    // The inactive method, chosen elsewhere, cannot be confirmed.
    m_f->orders.payments.setSelectedPaymentMethod(method(1, "Cash", 0));
    // No events run between the change and this check, so the dialog has to react to the new
    // selection within the call itself.
    QVERIFY(!update->isEnabled());
}

void TestPlaceOrderDialogs::quickSettleTellsTheCustomerDisplay()
{
    // The registry outlives the fixture, so the display is registered only if none is there yet.
    if (!getIt().isRegistered<ordering::CustomerDisplayFeed>()) {
        getIt().registerInstance(std::make_unique<RecordingDisplay>());
        // Makes the same object available under the interface type, so calls made through the
        // interface land in the list read here.
        getIt().registerPartOf<ordering::CustomerDisplayFeed, RecordingDisplay>(
            [](RecordingDisplay &display) -> ordering::CustomerDisplayFeed & { return display; });
    }
    RecordingDisplay &display = getIt().get<RecordingDisplay>();
    display.calls.clear();
    storeMethods(*m_f, {"Cash:0", "Card:1"});
    fillCart();
    const double total = m_f->cart.total();
    QPointer<QuickSettleDialog> dialog = QuickSettleDialog::present(services(), false, nullptr);
    // Once the methods are loaded and one chosen.
    QTRY_VERIFY(!display.calls.isEmpty());
    // Exactly one call is expected by now, already naming Card. With a total of 12.5 it would read
    // "payment Card 12.5"; both sides format the number the same way.
    QCOMPARE(display.calls, QStringList{QStringLiteral("payment Card %1").arg(total)});
    dialog->settleButton()->click();
    QTRY_VERIFY(!dialog);
    // There is no retry here: success and closing must both have been reported by the time the
    // dialog is deleted, in that order.
    QCOMPARE(display.calls.size(), 3);
    QVERIFY(display.calls.at(1).startsWith(QLatin1String("success ")));
    QVERIFY(m_f->store.orders().getPastOrderById(display.calls.at(1).section(QLatin1Char(' '), 1)));
    QCOMPARE(display.calls.at(2), QStringLiteral("closed"));
}

// Creates the application object that widgets need before any test runs. The moc include after it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPlaceOrderDialogs)
#include "tst_place_order_dialogs.moc"
