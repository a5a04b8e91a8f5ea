// A kitchen-ticket card's title, time, payment state, print buttons and tap.

#include "lifecycle_fixture.h"

#include "ordering_module/ordering/view/widgets/active_orders/kot_card_lines.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"
#include "ordering_module/ordering/view/widgets/order_actions/order_action_dialog.h"
#include "ordering_module/ordering/view/widgets/order_actions/transfer_captain_dialog.h"
#include "support/fake_http_server.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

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

// A ticket of two lines, one with a note, and notes of its own.
orders::ActiveOrderModel orderWithLines(qint64 methodId, bool settled)
{
    orders::ActiveOrderModel order = orderOf(methodId, "12", 0, settled);
    order.orderDetails.orderPersonName = QStringLiteral("Ravi");
    orders::OrderKotModel &ticket = order.kotList.first();
    ticket.kotStatus = QStringLiteral("Cooking");
    ticket.orderNotes = QStringLiteral("Birthday");
    orders::OrderItemModel soup;
    soup.orderItemName = QStringLiteral("Tomato soup");
    soup.quantity = 2;
    soup.itemNotes = QStringLiteral("hot");
    orders::OrderItemModel tea;
    tea.orderItemName = QStringLiteral("Mint tea");
    tea.quantity = 1;
    ticket.itemList = {soup, tea};
    return order;
}

// Whether some pixel of `area` of the picture is close to `ink`.
bool showsInk(const QImage &picture, const QRect &area, const QColor &ink)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor seen = picture.pixelColor(x, y);
            if (std::abs(seen.red() - ink.red()) + std::abs(seen.green() - ink.green())
                    + std::abs(seen.blue() - ink.blue())
                < 24)
                return true;
        }
    return false;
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
    void paintedTexts_data();
    void paintedTexts();
    void tapsOnThePaintedCard_data();
    void tapsOnThePaintedCard();
    void pressHeldOnThePersonColumn();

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

void TestKotCard::paintedTexts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<bool>("cut");
    QTest::newRow("wide") << 350 << false << "Asha" << false;
    QTest::newRow("narrow, long name") << 200 << false << "Alexandria Konstantinopoulou-Richardson" << true;
    QTest::newRow("right to left") << 350 << true << "Alexandria Konstantinopoulou-Richardson" << true;
}

void TestKotCard::paintedTexts()
{
    QFETCH(int, width);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, customer);
    QFETCH(bool, cut);
    using Part = KotCardWidget::Part;
    orders::ActiveOrderModel order = orderWithLines(2, false);
    order.customerDetails.userName = customer;
    QWidget window;
    window.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto *card = new KotCardWidget(nullptr, nullptr, order, order.kotList.first(), false, false, {}, &window);
    card->resize(width, card->heightForWidth(width));
    window.resize(card->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Every text is there for a screen reader: the title as the name, all
    // the painted texts in reading order as the description.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(card);
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("#12"));
    const QStringList description = spoken->text(QAccessible::Description).split(QLatin1Char('\n'));
    const QStringList expected{QStringLiteral("Dine In"),
                               QStringLiteral("Ravi"),
                               QStringLiteral("KP-3 ") + l10n::tr("order_detail_kot_no"),
                               QStringLiteral("07:05 PM"),
                               customer,
                               l10n::tr("order_detail_unpaid"),
                               QStringLiteral("#12"),
                               QStringLiteral("Tomato soup, ") + l10n::tr("order_detail_notes")
                                   + QStringLiteral(": hot"),
                               QStringLiteral("Mint tea"),
                               l10n::tr("order_detail_notes") + QStringLiteral(": Birthday"),
                               l10n::tr("order_detail_cooking")};
    QCOMPARE(description, expected);

    // A name too long for its room is cut, never drawn past it.
    const QRect name = card->partRect(Part::customer);
    QVERIFY(card->rect().contains(name));
    QCOMPARE(card->shownText(Part::customer) != customer, cut);
    if (cut)
        QVERIFY(card->shownText(Part::customer).endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(card->font()).horizontalAdvance(card->shownText(Part::customer)) <= name.width());
    for (Part part : {Part::method, Part::person, Part::ticketNo, Part::time, Part::paidState, Part::title})
        QVERIFY(card->rect().contains(card->partRect(part)));
    // Resting on the name shows it whole.
    QHelpEvent help(QEvent::ToolTip, name.center(), card->mapToGlobal(name.center()));
    QCoreApplication::sendEvent(card, &help);
    QCOMPARE(QToolTip::text(), customer);
    QToolTip::hideText();

    // The person column before the time, the name before the payment
    // state: at the left, or at the right when mirrored.
    const auto right = [](const QRect &a, const QRect &b) { return a.center().x() > b.center().x(); };
    QCOMPARE(right(card->partRect(Part::person), card->partRect(Part::time)), rightToLeft);
    QCOMPARE(right(name, card->partRect(Part::paidState)), rightToLeft);
    // The lines' delete buttons end their lines on the same side.
    const auto *lines = card->findChild<ordering::KotCardLines *>();
    QVERIFY(lines);
    for (const QToolButton *remove : lines->deleteButtons())
        QCOMPARE(remove->geometry().center().x() < lines->width() / 2, rightToLeft);

    // The texts are painted where they stand: the payment state in its red,
    // the method and the title in theirs.
    const QImage picture = card->grab().toImage();
    QVERIFY(showsInk(picture, card->partRect(Part::paidState), QColor(0xd3, 0x2f, 0x2f)));
    QVERIFY(showsInk(picture, card->partRect(Part::method), Qt::white));
    QVERIFY(showsInk(picture, card->partRect(Part::title), card->palette().color(QPalette::WindowText)));
}

void TestKotCard::tapsOnThePaintedCard_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("opened");
    for (const char *where : {"title", "person", "customer", "time"}) {
        QTest::addRow("%s, unpaid", where) << where << false << 1;
        QTest::addRow("%s, paid", where) << where << true << 0;
    }
    // A button takes its own taps.
    QTest::newRow("print button") << "print" << false << 0;
}

void TestKotCard::tapsOnThePaintedCard()
{
    QFETCH(QString, where);
    QFETCH(bool, settled);
    QFETCH(int, opened);
    using Part = KotCardWidget::Part;
    const orders::ActiveOrderModel order = orderWithLines(1, settled);
    int taps = 0;
    ordering::KotCardHooks hooks;
    hooks.openOrder = [&taps](const orders::ActiveOrderModel &) { ++taps; };
    KotCardWidget card(nullptr, nullptr, order, order.kotList.first(), false, false, hooks);
    card.resize(350, card.heightForWidth(350));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QWidget *target = &card;
    QPoint at;
    if (where == QLatin1String("print")) {
        target = card.findChild<BusyButton *>(QStringLiteral("kotPrintKOT"));
        at = target->rect().center();
    } else {
        const Part part = where == QLatin1String("title")      ? Part::title
                          : where == QLatin1String("person")   ? Part::person
                          : where == QLatin1String("customer") ? Part::customer
                                                               : Part::time;
        at = card.partRect(part).center();
        // Nothing but the card itself is under a painted text.
        QCOMPARE(card.childAt(at), nullptr);
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QCOMPARE(taps, opened);
}

void TestKotCard::pressHeldOnThePersonColumn()
{
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    const orders::ActiveOrderModel order = orderWithLines(2, false);
    int taps = 0;
    ordering::KotCardHooks hooks;
    hooks.openOrder = [&taps](const orders::ActiveOrderModel &) { ++taps; };
    QStyleHints *hints = QGuiApplication::styleHints();
    const int interval = hints->mousePressAndHoldInterval();
    hints->setMousePressAndHoldInterval(1);
    QWidget window;
    auto *card = new KotCardWidget(&f.orders, nullptr, order, order.kotList.first(), false, false, hooks, &window);
    hints->setMousePressAndHoldInterval(interval);
    card->resize(350, card->heightForWidth(350));
    window.resize(card->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint person = card->partRect(KotCardWidget::Part::person).center();
    QTest::mousePress(card, Qt::LeftButton, {}, person);
    QTRY_VERIFY(window.findChild<ordering::TransferCaptainDialog *>());
    QTest::mouseRelease(card, Qt::LeftButton, {}, person);
    // The held press is no tap; a short one after it is.
    QCOMPARE(taps, 0);
    window.findChild<ordering::TransferCaptainDialog *>()->close();
    QTest::mouseClick(card, Qt::LeftButton, {}, person);
    QCOMPARE(taps, 1);
}

QTEST_MAIN(TestKotCard)
#include "tst_kot_card.moc"
