// A kitchen-ticket card's title, time, payment state, print buttons and tap.

#include "lifecycle_fixture.h"

#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"
#include "ordering_module/ordering/view/widgets/order_actions/order_action_dialog.h"
#include "ordering_module/ordering/view/widgets/order_actions/transfer_captain_dialog.h"
#include "support/fake_http_server.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using ordering::KotCardWidget;

namespace {

orders::ActiveOrderModel orderOf(qint64 methodId, const char *table, qint64 seat, bool settled)
{
    orders::ActiveOrderModel order;
    order.orderId = QStringLiteral("T3-007");
    order.isOrderSettled = settled;
    order.orderDetails.deliveryMethodId = methodId;
    order.orderDetails.deliveryMethod = methodId == 1   ? QStringLiteral("Take Away")
                                        : methodId == 2 ? QStringLiteral("Dine In")
                                                        : QStringLiteral("Home Delivery");
    order.orderDetails.tableNo = QString::fromLatin1(table);
    order.orderDetails.seatNo = seat;
    order.customerDetails.userName = QStringLiteral("Asha");
    order.customerDetails.userAddress = QStringLiteral("4 Lake Road");
    orders::OrderKotModel ticket;
    ticket.kotId = QStringLiteral("KP-3");
    ticket.kotDateTime = QStringLiteral("14 Dec 2026 07:05 PM");
    order.kotList = {ticket};
    return order;
}

}   // namespace

class TestKotCard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_prefs = ordertest::freshPrefs(); }
    void titles_data();
    void titles();
    void timeText_data();
    void timeText();
    void paymentStateAndBill_data();
    void paymentStateAndBill();
    void deleteButtonsOpenTheDialog_data();
    void deleteButtonsOpenTheDialog();
    void longPressOnlyOnDineIn_data();
    void longPressOnlyOnDineIn();

private:
    std::unique_ptr<QTemporaryDir> m_prefs;
};

void TestKotCard::titles_data()
{
    QTest::addColumn<qlonglong>("method");
    QTest::addColumn<QString>("table");
    QTest::addColumn<qlonglong>("seat");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<QString>("title");
    QTest::newRow("take away") << 1LL << "" << 0LL << ""
                               << "#T3-007";
    QTest::newRow("dine in") << 2LL << "12" << 0LL << ""
                             << "#12";
    QTest::newRow("dine in, merged") << 2LL << "12" << 0LL << "#12, #14"
                                     << "#12, #14";
    QTest::newRow("seat wins over merge") << 2LL << "12" << 3LL << "#12, #14"
                                          << "#12 \u00b7 Seat 3";
    QTest::newRow("home delivery") << 5LL << "" << 0LL << ""
                                   << "4 Lake Road";
}

void TestKotCard::titles()
{
    QFETCH(qlonglong, method);
    QFETCH(QString, table);
    QFETCH(qlonglong, seat);
    QFETCH(QString, merged);
    QFETCH(QString, title);
    const orders::ActiveOrderModel order = orderOf(method, table.toLatin1().constData(), seat, false);
    ordering::KotCardHooks hooks;
    hooks.mergedLabelFor = [merged](const QString &) {
        return merged.isEmpty() ? std::nullopt : std::optional<QString>(merged);
    };
    KotCardWidget card(nullptr, nullptr, order, order.kotList.first(), false, false, hooks);
    QCOMPARE(card.text(KotCardWidget::Part::title), title);
}

void TestKotCard::timeText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date and time") << "14 Dec 2026 07:05 PM"
                                   << "07:05 PM";
    QTest::newRow("three words") << "14 Dec 2026"
                                 << "14 Dec 2026";
    QTest::newRow("empty") << ""
                           << "";
}

void TestKotCard::timeText()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(ordering::kotTimeText(stored), shown);
}

void TestKotCard::paymentStateAndBill_data()
{
    QTest::addColumn<bool>("settled");
    QTest::addColumn<bool>("billPrinted");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("bill");
    QTest::newRow("unpaid") << false << false << "order_detail_unpaid"
                            << "";
    QTest::newRow("paid") << true << false << "order_detail_paid"
                          << "Bill";
    QTest::newRow("paid, bill printed") << true << true << "order_detail_paid"
                                        << "Re-Bill";
}

void TestKotCard::paymentStateAndBill()
{
    QFETCH(bool, settled);
    QFETCH(bool, billPrinted);
    orders::ActiveOrderModel order = orderOf(1, "", 0, settled);
    order.isBillPrinted = billPrinted;
    int opened = 0;
    ordering::KotCardHooks hooks;
    hooks.openOrder = [&opened](const orders::ActiveOrderModel &) { ++opened; };
    KotCardWidget card(nullptr, nullptr, order, order.kotList.first(), false, false, hooks);
    QFETCH(QString, state);
    QCOMPARE(card.text(KotCardWidget::Part::paidState), l10n::tr(state.toLatin1().constData()));
    auto *billButton = card.findChild<BusyButton *>(QStringLiteral("kotPrintBill"));
    QFETCH(QString, bill);
    QCOMPARE(billButton ? billButton->text() : QString(), bill);
    // No label printer: no label button.
    QVERIFY(!card.findChild<BusyButton *>(QStringLiteral("kotPrintLabel")));
    card.resize(350, 400);
    card.show();
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(5, 5));
    // A paid order's card ignores taps.
    QCOMPARE(opened, settled ? 0 : 1);
}

void TestKotCard::deleteButtonsOpenTheDialog_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<qlonglong>("quantity");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("counterStart");
    QTest::addColumn<bool>("popup");
    QTest::newRow("ticket") << "ticket" << 1LL << int(ordering::OrderActionType::deleteKot) << 1 << false;
    QTest::newRow("item of 1") << "item" << 1LL << int(ordering::OrderActionType::deleteItem) << 1 << true;
    QTest::newRow("item of 4") << "item" << 4LL << int(ordering::OrderActionType::reduceQuantity) << 4 << true;
    QTest::newRow("deal of 1") << "deal" << 1LL << int(ordering::OrderActionType::deleteDeal) << 1 << true;
    QTest::newRow("deal of 3") << "deal" << 3LL << int(ordering::OrderActionType::reduceDealQuantity) << 3 << true;
}

void TestKotCard::deleteButtonsOpenTheDialog()
{
    QFETCH(QString, line);
    QFETCH(qlonglong, quantity);
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    orders::ActiveOrderModel order = orderOf(1, "", 0, false);
    orders::OrderKotModel &ticket = order.kotList.first();
    orders::OrderItemModel first;
    first.orderItemId = 40;
    first.quantity = 1;
    orders::OrderItemModel second;
    second.orderItemId = 41;
    second.quantity = line == QLatin1String("item") ? quantity : 1;
    ticket.itemList = {first, second};
    orders::OrderDealModel deal;
    deal.orderDealQty = line == QLatin1String("deal") ? quantity : 1;
    ticket.deals = {deal};
    QWidget window;
    auto *card = new KotCardWidget(&f.orders, nullptr, order, ticket, false, false, {}, &window);
    window.show();
    // Buttons in card order: the ticket's, the two items', the deal's.
    const QList<QToolButton *> buttons = card->findChildren<QToolButton *>(QStringLiteral("kotDelete"))
                                         + card->findChildren<QToolButton *>(QStringLiteral("kotDeleteTicket"));
    QCOMPARE(int(buttons.size()), 4);
    if (line == QLatin1String("ticket"))
        card->findChild<QToolButton *>(QStringLiteral("kotDeleteTicket"))->click();
    else
        buttons.at(line == QLatin1String("item") ? 1 : 2)->click();
    auto *dialog = window.findChild<ordering::OrderActionDialog *>();
    QVERIFY(dialog);
    QFETCH(int, action);
    QFETCH(int, counterStart);
    QFETCH(bool, popup);
    const ordering::OrderActionRequest &request = dialog->request();
    QCOMPARE(int(request.action), action);
    QCOMPARE(request.orderId, QStringLiteral("T3-007"));
    QCOMPARE(request.kotId, QStringLiteral("KP-3"));
    QCOMPARE(request.itemIndex, line == QLatin1String("item") ? 1 : -1);
    QCOMPARE(request.itemId, line == QLatin1String("item") ? 41 : 0);
    QCOMPARE(request.dealIndex, line == QLatin1String("deal") ? 0 : -1);
    QCOMPARE(request.maxQuantity, counterStart > 1 ? counterStart : 0);
    if (counterStart > 1)
        QCOMPARE(f.orders.deletionQuantity(), counterStart);
    // Only the ticket's dialog stays open on a tap outside.
    QCOMPARE(dialog->windowType() == Qt::Popup, popup);
    dialog->close();
}

void TestKotCard::longPressOnlyOnDineIn_data()
{
    QTest::addColumn<qlonglong>("method");
    QTest::addColumn<bool>("opens");
    QTest::newRow("take away") << 1LL << false;
    QTest::newRow("dine in") << 2LL << true;
    QTest::newRow("home delivery") << 5LL << false;
}

void TestKotCard::longPressOnlyOnDineIn()
{
    QFETCH(qlonglong, method);
    QFETCH(bool, opens);
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    const orders::ActiveOrderModel order = orderOf(method, "12", 0, false);
    QWidget window;
    auto *card = new KotCardWidget(&f.orders, nullptr, order, order.kotList.first(), false, false, {}, &window);
    card->longPressPerson();
    auto *dialog = window.findChild<ordering::TransferCaptainDialog *>();
    QCOMPARE(dialog != nullptr, opens);
    if (dialog)
        dialog->close();
}

QTEST_MAIN(TestKotCard)
#include "tst_kot_card.moc"
