// A kitchen-ticket card's title, time, payment state, print buttons and tap.

#include "lifecycle_fixture.h"

#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"

#include <QLabel>
#include <QTest>

using ordering::KotCardWidget;

namespace {

orders::ActiveOrderModel orderOf(qint64 methodId, const char *table, qint64 seat, bool settled)
{
    orders::ActiveOrderModel order;
    order.orderId = QStringLiteral("T3-007");
    order.isOrderSettled = settled;
    order.orderDetails.deliveryMethodId = methodId;
    order.orderDetails.deliveryMethod = methodId == 1 ? QStringLiteral("Take Away")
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

} // namespace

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
    QTest::newRow("take away") << 1LL << "" << 0LL << "" << "#T3-007";
    QTest::newRow("dine in") << 2LL << "12" << 0LL << "" << "#12";
    QTest::newRow("dine in, merged") << 2LL << "12" << 0LL << "#12, #14" << "#12, #14";
    QTest::newRow("seat wins over merge") << 2LL << "12" << 3LL << "#12, #14" << "#12 \u00b7 Seat 3";
    QTest::newRow("home delivery") << 5LL << "" << 0LL << "" << "4 Lake Road";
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
    QCOMPARE(card.findChild<QLabel *>(QStringLiteral("kotTitle"))->text(), title);
}

void TestKotCard::timeText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date and time") << "14 Dec 2026 07:05 PM" << "07:05 PM";
    QTest::newRow("three words") << "14 Dec 2026" << "14 Dec 2026";
    QTest::newRow("empty") << "" << "";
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
    QTest::newRow("unpaid") << false << false << "order_detail_unpaid" << "";
    QTest::newRow("paid") << true << false << "order_detail_paid" << "Bill";
    QTest::newRow("paid, bill printed") << true << true << "order_detail_paid" << "Re-Bill";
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
    QCOMPARE(card.findChild<QLabel *>(QStringLiteral("kotPaidState"))->text(), l10n::tr(state.toLatin1().constData()));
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

QTEST_MAIN(TestKotCard)
#include "tst_kot_card.moc"
