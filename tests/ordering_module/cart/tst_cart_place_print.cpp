// Placing the cart from the panel's button prints the new kitchen ticket,
// although the emptied cart hides its buttons before the order comes back.

#include "ordering_module/cart/view/widgets/cart_action_buttons.h"
#include "ordering_module/cart/view/widgets/cart_content.h"
#include "ordering_module/ordering/lifecycle_fixture.h"
#include "print_module/controller/printer_provider.h"
#include "shared/navigation/app_registry.h"
#include "support/fake_http_server.h"

#include <QPushButton>
#include <QTest>

namespace {

// Stands in for the printer and notes the ticket id instead of printing. The override finishes
// without waiting for anything, so a job is in the list as soon as the call has been made.
class RecordingPrinter final : public PrinterProvider {
public:
    QStringList jobs;
    QCoro::Task<> printKotNew(QString kotId, PrintingObj, bool) override
    {
        jobs.append(QStringLiteral("kot ") + kotId);
        co_return;
    }
};

}   // namespace

class TestCartPlacePrint : public QObject {
    Q_OBJECT

private slots:
    // The registered factory refers to the fixture and the printer of one test run. Cleaning up
    // here, and not at the end of the test, also drops it when a failed check leaves the test
    // early.
    void cleanup() { nav::registry().clear(); }
    void placingPrintsTheTicket_data();
    void placingPrintsTheTicket();
};

void TestCartPlacePrint::placingPrintsTheTicket_data()
{
    QTest::addColumn<int>("printingMode");
    QTest::addColumn<int>("tickets");
    // Both modes place the order; with 2 one ticket is printed along with it, with 1 none.
    QTest::newRow("print at once") << 2 << 1;
    QTest::newRow("prints left to the dialog") << 1 << 0;
}

void TestCartPlacePrint::placingPrintsTheTicket()
{
    QFETCH(int, printingMode);
    const auto prefs = ordertest::freshPrefs();
    QVERIFY(QCoro::waitFor(AppPref::setPrintingMode(printingMode)));
    QVERIFY(QCoro::waitFor(AppPref::setIsPlaceOrderDialogTA(false)));
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    RecordingPrinter printer;
    // The panel gets its buttons through the registry, so the factory has to be registered before
    // the panel is built.
    nav::registry().provide<nav::Id::CartActionButtons>([&f, &printer](bool narrow, QWidget *parent) -> QWidget * {
        return new CartActionButtons({f.cart, f.orders, &printer, &f.network, {}}, narrow, parent);
    });
    QCoro::waitFor(f.cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    f.cart.addToCart(ordertest::item(1, 10));
    CartContent panel(f.cart, false, nullptr, {});
    panel.resize(420, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *place = panel.findChild<QPushButton *>(QStringLiteral("menu_screen_place_order"));
    QVERIFY(place && place->isVisible());
    place->click();
    QTRY_VERIFY(f.cart.isCartItemsEmpty());
    QTRY_COMPARE(int(f.orders.active.activeOrders().size()), 1);
    QFETCH(int, tickets);
    if (tickets > 0) {
        QTRY_COMPARE(int(printer.jobs.size()), tickets);
        QVERIFY(printer.jobs.first().startsWith(QLatin1String("kot ")));
    } else {
        // Gives a job started late the chance to show up before the list is expected to be empty.
        QCoreApplication::processEvents();
        QCOMPARE(int(printer.jobs.size()), 0);
    }
}

QTEST_MAIN(TestCartPlacePrint)
#include "tst_cart_place_print.moc"
