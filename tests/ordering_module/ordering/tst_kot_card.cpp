// A kitchen-ticket card's title, time, payment state, painted buttons, taps,
// keys and what a screen reader finds of it.

#include "lifecycle_fixture.h"

#include "localization/app_localizations.h"
#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_lines.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_status_dialog.h"
#include "ordering_module/ordering/view/widgets/order_actions/order_action_dialog.h"
#include "ordering_module/ordering/view/widgets/order_actions/transfer_captain_dialog.h"
#include "print_module/controller/order_printer.h"
#include "shared/theme/app_theme.h"
#include "support/fake_http_server.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

using ordering::KotCardWidget;
using ordering::KotStatusConstants;

namespace {

// Builds an order with one kitchen ticket. Method 1 becomes "Take Away", 2 becomes "Dine In" and
// any other number "Home Delivery", which is how the rows that pass 5 get theirs. The order id
// "T3-007" and ticket id "KP-3" are the same for each order made here, and the delete tests look
// for exactly these two in the dialog's request.
orders::ActiveOrderModel orderOf(qint64 methodId, const char *table, qint64 seat, bool settled)
{
    orders::ActiveOrderModel order;
    order.orderId = QStringLiteral("T3-007");
    order.isOrderSettled = settled;
    order.orderDetails.deliveryMethodId = methodId;
    order.orderDetails.deliveryMethod = methodId == 1   ? QStringLiteral("Take Away")
                                        : methodId == 2 ? QStringLiteral("Dine In")
                                                        : QStringLiteral("Home Delivery");
    // The text is copied out of `table` here, so a caller may pass a pointer into a temporary that
    // lives just as long as the call.
    order.orderDetails.tableNo = QString::fromLatin1(table);
    order.orderDetails.seatNo = seat;
    order.customerDetails.userName = QStringLiteral("Asha");
    order.customerDetails.userAddress = QStringLiteral("4 Lake Road");
    orders::OrderKotModel ticket;
    ticket.kotId = QStringLiteral("KP-3");
    ticket.kotDateTime = QStringLiteral("14 Dec 2026 07:05 PM");
    // The list takes a copy of the ticket. A caller that wants to change the ticket afterwards has
    // to go through `order.kotList.first()`.
    order.kotList = {ticket};
    return order;
}

// A ticket of two lines, one with a note, and notes of its own.
orders::ActiveOrderModel orderWithLines(qint64 methodId, bool settled)
{
    // Table "12" with seat 0 gives a dine-in card the title "#12", which the painted-text test
    // expects both as the spoken name and as one of the description's lines.
    orders::ActiveOrderModel order = orderOf(methodId, "12", 0, settled);
    order.orderDetails.orderPersonName = QStringLiteral("Ravi");
    // A reference into the order's own list, so what is set below lands in the order that is
    // returned. Adding tickets to the list while it is held could leave it dangling.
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
    // The soup has a note and the tea has none, so one ticket covers both ways of writing a line:
    // with its note after a comma, and the bare name.
    ticket.itemList = {soup, tea};
    return order;
}

// Adds up the differences of the three channels and ignores alpha. Against the ink (211, 47, 47),
// a pixel of (205, 52, 50) differs by 6 + 5 + 3 = 14 and matches, while (211, 59, 59) differs by
// exactly 24 and does not. The slack lets slightly blended pixels through.
bool near(const QColor &seen, const QColor &ink)
{
    return std::abs(seen.red() - ink.red()) + std::abs(seen.green() - ink.green()) + std::abs(seen.blue() - ink.blue())
           < 24;
}

// Whether some pixel of `area` of the picture is close to `ink`.
bool showsInk(const QImage &picture, const QRect &area, const QColor &ink)
{
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence `<=`.
    // An empty area runs no loop and gives false. The area is read as picture pixels without
    // scaling, so a rectangle of the card fits when the picture has one pixel per card unit.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(picture.pixelColor(x, y), ink))
                return true;
    return false;
}

// The boxes of the patches of the picture painted in `ink`: touching pixels
// of that colour, specks left out. Found in the picture, not asked of the
// card, so that a tap at them checks what is painted where.
QList<QRect> inkPatches(const QImage &picture, const QColor &ink)
{
    const int w = picture.width();
    const int h = picture.height();
    // One flag per pixel, row after row, so pixel (x, y) stands at y * w + x. The width is widened
    // before the multiplication so that the size is not computed in int.
    QList<bool> seen(qsizetype(w) * h, false);
    QList<QRect> patches;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[y * w + x] || !near(picture.pixelColor(x, y), ink))
                continue;
            QRect box(x, y, 1, 1);
            int count = 0;
            QList<QPoint> todo{QPoint(x, y)};
            // A pixel is marked when it is put on the stack, not when it is taken off. Otherwise
            // two neighbours could both add it, and `count` would come out too high.
            seen[y * w + x] = true;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                box |= QRect(p, QSize(1, 1));
                ++count;
                // Only the four straight neighbours are followed, so two areas that meet at a
                // corner stay separate patches.
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + step;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h || seen[q.y() * w + q.x()])
                        continue;
                    if (!near(picture.pixelColor(q), ink))
                        continue;
                    seen[q.y() * w + q.x()] = true;
                    todo.append(q);
                }
            }
            // A blot of 6 by 6 pixels has 36 and is dropped, while a delete button of 26 by 26 has
            // room for up to 676 and stays well above the limit even with a symbol painted over
            // part of it.
            if (count >= 40)
                patches.append(box);
        }
    // What a ring inside a patch cuts off (a spinner's middle) is part of it.
    QList<QRect> whole;
    // Keeps the patches whose box lies in no other patch's box. `contains` is true for equal
    // rectangles, so `other != patch` is needed to stop each patch from ruling itself out. Boxes
    // are compared, not pixels: a patch lying in the bounding box of an L-shaped one would be
    // dropped too.
    for (const QRect &patch : patches)
        if (std::none_of(patches.begin(), patches.end(),
                         [&](const QRect &other) { return other != patch && other.contains(patch); }))
            whole.append(patch);
    return whole;
}

// Counts the jobs asked of it; the tickets' printing is busy when the test says.
class CountingPrinter : public print::OrderPrinter {
public:
    // A QCoro::Task runs at once up to its first suspension, and nothing suspends here, so the
    // count has gone up by the time the call returns and a test can read it right after the tap.
    // The callback is not called.
    QCoro::Task<> printBillNew(QString, PrintingObj, bool, std::function<void()>) override
    {
        ++bills;
        co_return;
    }
    QCoro::Task<> printKotNew(QString, PrintingObj, bool) override
    {
        ++kots;
        co_return;
    }
    QCoro::Task<> printLabels(QString, PrintingObj) override
    {
        ++labels;
        co_return;
    }
    bool isBillPrinting() const override { return false; }
    // The one busy state a test can change; bills and labels report idle throughout. After
    // changing `kotBusy` the tests emit `changed()` so that the card hears of it.
    bool isKotPrinting() const override { return kotBusy; }
    bool isLabelPrinting() const override { return false; }
    // With this printer the card has a Label button, which moves the buttons after it up by one
    // index compared with a card that is given no printer.
    bool hasLabelPrinter() override { return true; }
    bool hasSavedPrinters() const override { return true; }

    int kots = 0;
    int labels = 0;
    int bills = 0;
    bool kotBusy = false;
};

// A ticket with a line of one, a line of four and a deal of one.
orders::ActiveOrderModel orderWithThreeLines(bool settled)
{
    // A take-away order without a table. With a printer that has labels, an unpaid card of it has
    // seven buttons: ticket delete, KOT, Label, one delete for each of the three lines, and the
    // status.
    orders::ActiveOrderModel order = orderOf(1, "", 0, settled);
    orders::OrderKotModel &ticket = order.kotList.first();
    ticket.kotStatus = QStringLiteral("Cooking");
    orders::OrderItemModel one;
    one.orderItemId = 40;
    one.orderItemName = QStringLiteral("Tomato soup");
    one.quantity = 1;
    // Copies the first item, so whatever is set on `one` above this line carries over. Id, name
    // and quantity are then replaced; the quantity of 4 is what turns this line's delete button
    // into a reduce-quantity one.
    orders::OrderItemModel four = one;
    four.orderItemId = 41;
    four.orderItemName = QStringLiteral("Mint tea");
    four.quantity = 4;
    orders::OrderDealModel deal;
    deal.orderDealName = QStringLiteral("Family feast");
    deal.orderDealQty = 1;
    ticket.itemList = {one, four};
    ticket.deals = {deal};
    return order;
}

// Presses at `at` of the card and lets go there, on whatever is under it.
void tapAt(KotCardWidget *card, const QPoint &at)
{
    // childAt gives null where no child widget lies, and the click then goes to the card itself.
    // QTest sends a click to exactly the widget it is given, so the child has to be looked up here
    // and the point converted from the card's coordinates to the child's.
    QWidget *under = card->childAt(at);
    QWidget *target = under ? under : card;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(card, at));
}

// Collects the names in index order, which the tests take to be the reading order, so comparing
// the list checks which buttons exist, what they are called and how they are ordered.
QStringList buttonNames(const KotCardWidget &card)
{
    QStringList names;
    for (int i = 0; i < card.buttonCount(); ++i)
        names << card.buttonName(i);
    return names;
}

}   // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once per row of
// the `_data` slot of the same name. Columns are fetched by name and type, so a QFETCH has to
// match its addColumn exactly: a `qlonglong` column cannot be fetched as an int.
class TestKotCard : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test, so all the tests share one preferences directory.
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
    void paintedButtonTaps_data();
    void paintedButtonTaps();
    void buttonsByKeyboardAndScreenReader();

private:
    // Holds the directory for as long as the test object lives. QTemporaryDir removes its
    // directory when destroyed, so letting go of it earlier would take the preferences away from
    // the tests still to run.
    std::unique_ptr<QTemporaryDir> m_prefs;
};

// An empty `merged` stands for a table that is not merged. The rows fix which source wins: the
// order id for take away, the address for home delivery, and for dine in the table number,
// replaced by the merged label if there is one, unless a seat is set. With table 12, seat 3 and a
// merge, the title is "#12 · Seat 3".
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
    // The hook returns an optional, so "no label" is told apart from a label with empty text.
    // Spelling out std::optional<QString> gives both branches a common type; nullopt and a plain
    // QString have none.
    hooks.mergedLabelFor = [merged](const QString &) {
        return merged.isEmpty() ? std::nullopt : std::optional<QString>(merged);
    };
    KotCardWidget card(nullptr, nullptr, order, order.kotList.first(), false, false, hooks);
    QCOMPARE(card.text(KotCardWidget::Part::title), title);
}

// The stored text has five words when it carries a time, and the last two are shown. The three
// words of a bare date come back unchanged, as does an empty text.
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

// `state` holds a translation key, turned into text in the test, so the rows do not depend on the
// language. An empty `bill` means that the card has no bill button at all, which is the case while
// the order is unpaid.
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
    QFETCH(QString, bill);
    // No printer, so no label printer: no label button.
    QStringList names{l10n::tr("order_detail_delete_kot"), QStringLiteral("KOT")};
    if (!bill.isEmpty())
        names << bill;
    // orderOf leaves the ticket's status unset, so the expected name is whatever the status helper
    // gives for that, and it closes the list as the status button does on the card.
    names << KotStatusConstants::localizedKotStatus(order.kotList.first().kotStatus);
    QCOMPARE(buttonNames(card), names);
    card.resize(350, 400);
    card.show();
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(5, 5));
    // A paid order's card ignores taps.
    QCOMPARE(opened, settled ? 0 : 1);
}

// A quantity of one asks to delete the line, a larger one asks to reduce it with a counter that
// starts at the full quantity. A `counterStart` of 1 marks the rows without a counter, for which
// the test expects a `maxQuantity` of 0.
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
    // Only the kind of line named by the row gets the row's quantity; the others stay at one. In
    // "item of 4" the second item has 4 and the deal 1, so a request built from the wrong line
    // would show.
    second.quantity = line == QLatin1String("item") ? quantity : 1;
    ticket.itemList = {first, second};
    orders::OrderDealModel deal;
    deal.orderDealQty = line == QLatin1String("deal") ? quantity : 1;
    ticket.deals = {deal};
    // Declared after the fixture and so destroyed before it. The window deletes the card, its
    // child, while the orders object that the card points to still exists.
    QWidget window;
    auto *card = new KotCardWidget(&f.orders.active, nullptr, order, ticket, false, false, {}, &window);
    card->resize(350, card->heightForWidth(350));
    window.show();
    // Buttons in reading order: the ticket's, KOT, the two items', the
    // deal's, the status.
    QCOMPARE(card->buttonCount(), 6);
    // Without a printer there is no Label button, so the indexes are 0 for the ticket, 1 for KOT,
    // 2 and 3 for the items, 4 for the deal and 5 for the status. The "item" rows use 3, the
    // second item's button.
    tapAt(card, card->buttonRect(line == QLatin1String("ticket") ? 0 : line == QLatin1String("item") ? 3 : 4).center());
    auto *dialog = window.findChild<ordering::OrderActionDialog *>();
    QVERIFY(dialog);
    QFETCH(int, action);
    QFETCH(int, counterStart);
    QFETCH(bool, popup);
    const ordering::OrderActionRequest &request = dialog->request();
    QCOMPARE(int(request.action), action);
    QCOMPARE(request.orderId, QStringLiteral("T3-007"));
    QCOMPARE(request.kotId, QStringLiteral("KP-3"));
    // The second item is the one deleted so that index 1 and id 41 both differ from what an
    // unfilled request might hold. For the other kinds of line the index is -1 and the id 0.
    QCOMPARE(request.itemIndex, line == QLatin1String("item") ? 1 : -1);
    QCOMPARE(request.itemId, line == QLatin1String("item") ? 41 : 0);
    QCOMPARE(request.dealIndex, line == QLatin1String("deal") ? 0 : -1);
    QCOMPARE(request.maxQuantity, counterStart > 1 ? counterStart : 0);
    // The counter's value lives in the orders object, not in the dialog's request, so it is
    // checked there as well: for "item of 4" both have to be 4.
    if (counterStart > 1)
        QCOMPARE(f.orders.active.deletionQuantity(), counterStart);
    // Only the ticket's dialog stays open on a tap outside.
    QCOMPARE(dialog->windowType() == Qt::Popup, popup);
    dialog->close();
}

// The table and seat are the same in all three rows, so the delivery method alone decides whether
// the dialog opens.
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
    auto *card = new KotCardWidget(&f.orders.active, nullptr, order, order.kotList.first(), false, false, {}, &window);
    // Calls the handler directly, without showing the window or waiting for a timer. The way from
    // a real held press to the dialog is covered by pressHeldOnThePersonColumn.
    card->longPressPerson();
    auto *dialog = window.findChild<ordering::TransferCaptainDialog *>();
    QCOMPARE(dialog != nullptr, opens);
    if (dialog)
        dialog->close();
}

// `cut` says whether the customer's name has to be shortened. The long name is too wide at 200 and
// also at 350, so the mirrored row checks the shortening from the other side.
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
    // Set before the card is made, which then takes the direction over from its parent as a child
    // widget without one of its own does.
    window.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto *card = new KotCardWidget(nullptr, nullptr, order, order.kotList.first(), false, false, {}, &window);
    card->resize(width, card->heightForWidth(width));
    // No layout manages the card, so the window is given the card's size by hand; otherwise part
    // of the card could lie outside the window.
    window.resize(card->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Every text is there for a screen reader: the title as the name, all
    // the painted texts in reading order as the description.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(card);
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("#12"));
    const QStringList description = spoken->text(QAccessible::Description).split(QLatin1Char('\n'));
    // One entry per painted text. The stored date and time is down to "07:05 PM", and the soup's
    // note is joined to its line while the ticket's own note gets an entry to itself. No button
    // names are among them except the status, whose text is also painted.
    const QStringList expected{
        QStringLiteral("Dine In"), QStringLiteral("Ravi"),
        // The caption before its value, as the other fields read.
        l10n::tr("order_detail_kot_no") + QStringLiteral(" KP-3"), QStringLiteral("07:05 PM"), customer,
        l10n::tr("order_detail_unpaid"), QStringLiteral("#12"),
        QStringLiteral("Tomato soup, ") + l10n::tr("order_detail_notes") + QStringLiteral(": hot"),
        QStringLiteral("Mint tea"), l10n::tr("order_detail_notes") + QStringLiteral(": Birthday"),
        l10n::tr("order_detail_cooking")};
    QCOMPARE(description, expected);

    // A name too long for its room is cut, never drawn past it.
    const QRect name = card->partRect(Part::customer);
    QVERIFY(card->rect().contains(name));
    // shownText is what is drawn, after shortening. The three checks belong together: it differs
    // from the full name just when a cut is expected, a cut one ends in an ellipsis, and its
    // measured width in the card's font fits the room.
    QCOMPARE(card->shownText(Part::customer) != customer, cut);
    if (cut)
        QVERIFY(card->shownText(Part::customer).endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(card->font()).horizontalAdvance(card->shownText(Part::customer)) <= name.width());
    for (Part part : {Part::method, Part::person, Part::ticketNo, Part::time, Part::paidState, Part::title})
        QVERIFY(card->rect().contains(card->partRect(part)));
    // Resting on the name shows it whole.
    QHelpEvent help(QEvent::ToolTip, name.center(), card->mapToGlobal(name.center()));
    // sendEvent delivers the event before it returns, so the tooltip's text can be read on the
    // next line without waiting.
    QCoreApplication::sendEvent(card, &help);
    QCOMPARE(QToolTip::text(), customer);
    // The tooltip belongs to the whole application, so it is asked to hide before the next row
    // runs.
    QToolTip::hideText();

    // The person column before the time, the name before the payment
    // state: at the left, or at the right when mirrored.
    const auto right = [](const QRect &a, const QRect &b) { return a.center().x() > b.center().x(); };
    // `right` is true when its first rectangle's centre lies further right. Read left to right,
    // the person stands left of the time, giving false; mirrored, it gives true, so the result can
    // be compared with `rightToLeft` itself.
    QCOMPARE(right(card->partRect(Part::person), card->partRect(Part::time)), rightToLeft);
    QCOMPARE(right(name, card->partRect(Part::paidState)), rightToLeft);
    // The delete buttons end the ticket's band and its lines on the same side.
    for (int i : {0, 2, 3})
        QCOMPARE(card->buttonRect(i).center().x() < card->width() / 2, rightToLeft);

    // The texts are painted where they stand: the payment state in its red,
    // the method and the title in theirs.
    const QImage picture = card->grab().toImage();
    // partRect says where a text should be, the picture what was drawn. Finding the ink inside
    // that rectangle ties the two together, which the rectangles alone could not do.
    QVERIFY(showsInk(picture, card->partRect(Part::paidState), QColor(0xd3, 0x2f, 0x2f)));
    QVERIFY(showsInk(picture, card->partRect(Part::method), Qt::white));
    QVERIFY(showsInk(picture, card->partRect(Part::title), card->palette().color(QPalette::WindowText)));
}

void TestKotCard::tapsOnThePaintedCard_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("opened");
    // Each place gets an unpaid row, where the tap opens the order, and a paid one, where it does
    // not. The plain C strings can be streamed into a QString column because Qt Test converts
    // them.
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
        // Index 1 is the KOT button. The card has no printer here, so what is checked is just that
        // the tap does not also open the order.
        at = card.buttonRect(1).center();
    } else {
        const Part part = where == QLatin1String("title")      ? Part::title
                          : where == QLatin1String("person")   ? Part::person
                          : where == QLatin1String("customer") ? Part::customer
                                                               : Part::time;
        at = card.partRect(part).center();
        // Nothing but the card itself is under a painted text.
        QCOMPARE(card.childAt(at), nullptr);
    }
    // The click is sent to the card itself, over the button as well, so the card has to tell from
    // the position whether a button or its own surface was hit.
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
    // The interval is a setting of the whole application. It is 1 ms only while the card is being
    // built and is put back right after, so the card has to take it up in its constructor for the
    // press below to count as held at once.
    hints->setMousePressAndHoldInterval(1);
    QWidget window;
    auto *card =
        new KotCardWidget(&f.orders.active, nullptr, order, order.kotList.first(), false, false, hooks, &window);
    hints->setMousePressAndHoldInterval(interval);
    card->resize(350, card->heightForWidth(350));
    window.resize(card->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint person = card->partRect(KotCardWidget::Part::person).center();
    QTest::mousePress(card, Qt::LeftButton, {}, person);
    // Runs the event loop until the dialog appears, with the button still down. The release is
    // sent after that, as it would be with a real long press.
    QTRY_VERIFY(window.findChild<ordering::TransferCaptainDialog *>());
    QTest::mouseRelease(card, Qt::LeftButton, {}, person);
    // The held press is no tap; a short one after it is.
    QCOMPARE(taps, 0);
    // The dialog is closed first so that the short click meets the card with nothing open in front
    // of it. The count then has to go from 0 to exactly 1.
    window.findChild<ordering::TransferCaptainDialog *>()->close();
    QTest::mouseClick(card, Qt::LeftButton, {}, person);
    QCOMPARE(taps, 1);
}

void TestKotCard::paintedButtonTaps_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<bool>("kotBusy");
    QTest::addColumn<QString>("outcome");
    // Eleven rows for each direction, 22 in all. A row's name is put together from its parts, as
    // in "KOT, right to left, printing", and has to be unique to tell failures apart.
    for (const bool mirrored : {false, true}) {
        const char *side = mirrored ? "right to left" : "left to right";
        const auto row = [&](const char *where, bool settled, bool busy, const char *outcome) {
            QTest::addRow("%s, %s%s%s", where, side, settled ? ", paid" : "", busy ? ", printing" : "")
                << QString::fromLatin1(where) << mirrored << settled << busy << QString::fromLatin1(outcome);
        };
        row("ticket delete", false, false, "deleteKot");
        row("first line delete", false, false, "deleteItem");
        row("second line delete", false, false, "reduceQuantity");
        row("deal delete", false, false, "deleteDeal");
        row("KOT", false, false, "kot");
        // A busy button takes the tap and does nothing with it.
        row("KOT", false, true, "nothing");
        row("Label", false, false, "label");
        // The one paid row, since an unpaid card has no Bill button to tap.
        row("Bill", true, false, "bill");
        row("status", false, false, "status");
        // Beside a button, or between two, the card itself is tapped.
        row("beside the ticket delete", false, false, "open");
        row("between line deletes", false, false, "open");
    }
}

void TestKotCard::paintedButtonTaps()
{
    QFETCH(QString, where);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, settled);
    QFETCH(bool, kotBusy);
    QFETCH(QString, outcome);
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    const orders::ActiveOrderModel order = orderWithThreeLines(settled);
    // Declared before the window, so it outlives the card that holds a pointer to it.
    CountingPrinter printer;
    int opened = 0;
    ordering::KotCardHooks hooks;
    hooks.openOrder = [&opened](const orders::ActiveOrderModel &) { ++opened; };
    QWidget window;
    window.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto *card =
        new KotCardWidget(&f.orders.active, &printer, order, order.kotList.first(), false, false, hooks, &window);
    card->resize(350, card->heightForWidth(350));
    window.resize(card->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The printer turns busy after the card is built and shown, so the card has to react to the
    // signal; reading the state once in the constructor would not be enough.
    printer.kotBusy = kotBusy;
    emit printer.changed();

    // The buttons as painted: red squares (the ticket's band, then each
    // line), brand-coloured print buttons in the captions' band, the status
    // bar at the foot.
    const QImage picture = card->grab().toImage();
    const bool rtl = rightToLeft;
    // Sorted from top to bottom, the four are the ticket's, the first item's, the second item's
    // and the deal's. The count is checked before any of them is picked, which keeps the indexes
    // up to 3 used below in range.
    QList<QRect> deletes = inkPatches(picture, QColor(theme::kFailureRed));
    std::sort(deletes.begin(), deletes.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    QCOMPARE(int(deletes.size()), 4);
    QList<QRect> prints;
    // Patches at least half as wide as the card, 175 of 350, are left out, because a print button
    // is smaller than that and anything so wide in the same colour is not one.
    for (const QRect &patch : inkPatches(picture, QColor(theme::kBrandTeal)))
        if (patch.width() < card->width() / 2)
            prints << patch;
    // In reading order: from the right when mirrored.
    std::sort(prints.begin(), prints.end(),
              [rtl](const QRect &a, const QRect &b) { return rtl ? a.left() > b.left() : a.left() < b.left(); });
    // KOT and Label, and Bill as the third once the order is paid. Index 2, used for "Bill",
    // therefore exists just in the paid rows.
    QCOMPARE(int(prints.size()), settled ? 3 : 2);
    // The status colour may turn up in more than one place on the card, so the patch that starts
    // lowest is taken for the bar.
    QList<QRect> statusBars = inkPatches(picture, KotStatusConstants::getStatusColor(QStringLiteral("Cooking")));
    std::sort(statusBars.begin(), statusBars.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    const QRect status = statusBars.last();
    for (const QRect &remove : deletes) {
        // One pixel of slack for the edges, so 25 by 27 passes and 24 by 26 does not. On failure
        // the message gives the size found.
        QVERIFY2(std::abs(remove.width() - 26) <= 1 && std::abs(remove.height() - 26) <= 1,
                 qPrintable(QStringLiteral("%1x%2").arg(remove.width()).arg(remove.height())));
        // They end their rows: at the right, or at the left when mirrored.
        QCOMPARE(remove.center().x() < card->width() / 2, rtl);
    }
    QVERIFY(status.width() > card->width() * 3 / 4);
    QVERIFY(status.top() > deletes.last().bottom());

    QPoint at;
    // Six pixels from the button's inner edge, towards the middle of the card: leftwards from the
    // left edge as a rule, rightwards from the right edge when mirrored, since the button then
    // ends the row on the left.
    const int beside = rtl ? 6 : -6;
    if (where == QLatin1String("ticket delete"))
        at = deletes.at(0).center();
    else if (where == QLatin1String("first line delete"))
        at = deletes.at(1).center();
    else if (where == QLatin1String("second line delete"))
        at = deletes.at(2).center();
    else if (where == QLatin1String("deal delete"))
        at = deletes.at(3).center();
    else if (where == QLatin1String("KOT"))
        at = prints.at(0).center();
    else if (where == QLatin1String("Label"))
        at = prints.at(1).center();
    else if (where == QLatin1String("Bill"))
        at = prints.at(2).center();
    else if (where == QLatin1String("status"))
        at = status.center();
    else if (where == QLatin1String("beside the ticket delete"))
        at = QPoint(rtl ? deletes.at(0).right() : deletes.at(0).left(), deletes.at(0).center().y()) + QPoint(beside, 0);
    else
        at = QPoint(deletes.at(1).center().x(), (deletes.at(1).bottom() + deletes.at(2).top()) / 2);
    tapAt(card, at);

    const auto *dialog = window.findChild<ordering::OrderActionDialog *>();
    const auto *chooser = window.findChild<ordering::KotStatusDialog *>();
    // The result is boiled down to one word to compare with the row. It stays "nothing" if no
    // dialog opened, the order was not opened and the number of print jobs is not one; the counts
    // are then checked on their own further down, so a second effect behind the first does not go
    // unnoticed.
    QString happened = QStringLiteral("nothing");
    if (dialog) {
        const ordering::OrderActionType action = dialog->request().action;
        happened = action == ordering::OrderActionType::deleteKot        ? QStringLiteral("deleteKot")
                   : action == ordering::OrderActionType::deleteItem     ? QStringLiteral("deleteItem")
                   : action == ordering::OrderActionType::reduceQuantity ? QStringLiteral("reduceQuantity")
                   : action == ordering::OrderActionType::deleteDeal     ? QStringLiteral("deleteDeal")
                                                                         : QStringLiteral("another dialog");
        if (action == ordering::OrderActionType::reduceQuantity)
            QCOMPARE(dialog->request().maxQuantity, 4);
    } else if (chooser) {
        happened = QStringLiteral("status");
    } else if (printer.kots + printer.labels + printer.bills == 1) {
        happened = printer.kots     ? QStringLiteral("kot")
                   : printer.labels ? QStringLiteral("label")
                                    : QStringLiteral("bill");
    } else if (opened == 1) {
        happened = QStringLiteral("open");
    }
    QCOMPARE(happened, outcome);
    // One tap, one effect: a button's tap is not the card's too.
    QCOMPARE(opened, outcome == QLatin1String("open") ? 1 : 0);
    const bool printed =
        outcome == QLatin1String("kot") || outcome == QLatin1String("label") || outcome == QLatin1String("bill");
    QCOMPARE(printer.kots + printer.labels + printer.bills, printed ? 1 : 0);
    // Both kinds of dialog are QDialogs, so one search finds whichever the row opened.
    if (auto *open = window.findChild<QDialog *>())
        open->close();
}

void TestKotCard::buttonsByKeyboardAndScreenReader()
{
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    const orders::ActiveOrderModel order = orderWithThreeLines(false);
    CountingPrinter printer;
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *card = new KotCardWidget(&f.orders.active, &printer, order, order.kotList.first(), false, false, {}, &window);
    // Qt's default Tab order follows the order in which widgets are created, so this field has to
    // be made after the card for Tab to reach it from there.
    auto *after = new QLineEdit(&window);
    column->addWidget(before);
    column->addWidget(card);
    column->addWidget(after);
    window.show();
    // Keyboard focus needs an active window; the focus checks below would fail in one that is
    // merely shown.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QStringList names{l10n::tr("order_detail_delete_kot"),
                            QStringLiteral("KOT"),
                            QStringLiteral("Label"),
                            l10n::tr("order_detail_delete_item"),
                            l10n::tr("order_detail_delete_item"),
                            l10n::tr("order_detail_delete_item"),
                            KotStatusConstants::localizedKotStatus(QStringLiteral("Cooking"))};
    QCOMPARE(buttonNames(*card), names);

    // Tab walks the buttons in reading order, then leaves the card; Shift+Tab
    // comes back in at the last one.
    before->setFocus();
    // The key goes to whichever widget has the focus. The first Tab leaves the text field and
    // enters the card at button 0, and the other six move within the card, so seven presses give 0
    // to 6.
    QList<int> walked;
    for (int i = 0; i < card->buttonCount(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << card->focusedButton();
    }
    QCOMPARE(walked, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    QTest::keyClick(card, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QCOMPARE(card->focusedButton(), -1);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(card->focusedButton(), 6);
    // Back to the second line's delete; Space presses it.
    for (int i = 6; i > 4; --i)
        QTest::keyClick(card, Qt::Key_Backtab);
    // Index 4 is the mint tea, after the ticket's delete, KOT, Label and the soup. Its quantity is
    // 4, so Space has to ask for a reduction, not a deletion.
    QCOMPARE(card->focusedButton(), 4);
    QTest::keyClick(card, Qt::Key_Space);
    // A QPointer turns null when its object is destroyed, which is what makes it possible to wait
    // for the dialog to be gone.
    QPointer<ordering::OrderActionDialog> dialog = window.findChild<ordering::OrderActionDialog *>();
    QVERIFY(dialog);
    QCOMPARE(int(dialog->request().action), int(ordering::OrderActionType::reduceQuantity));
    dialog->close();
    // Closed, it is deleted later; gone before the next is looked for.
    QTRY_VERIFY(!dialog);

    // A screen reader finds each button as a child of the card: its name,
    // what a line's delete deletes, its place and state; pressing it there
    // does what a tap does.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(card);
    QVERIFY(spoken);
    // The card may have further accessible children, but the buttons have to come first, since
    // child i is taken to be button i below.
    QVERIFY(spoken->childCount() >= card->buttonCount());
    // Makes the KOT button busy, so that exactly index 1 has to report itself disabled.
    printer.kotBusy = true;
    emit printer.changed();
    for (int i = 0; i < card->buttonCount(); ++i) {
        QAccessibleInterface *button = spoken->child(i);
        QVERIFY(button && button->isValid());
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), names.at(i));
        // The ways to reach a button have to agree: by index, back from button to index, up to its
        // parent, and by a point on the screen.
        QCOMPARE(spoken->indexOfChild(button), i);
        QCOMPARE(button->parent(), spoken);
        // Accessible rectangles are in screen coordinates, so the button's corner is converted
        // from the card's; the size stays the same.
        const QRect place(card->mapToGlobal(card->buttonRect(i).topLeft()), card->buttonRect(i).size());
        QCOMPARE(button->rect(), place);
        QCOMPARE(spoken->childAt(place.center().x(), place.center().y()), button);
        QCOMPARE(bool(button->state().disabled), i == 1);
        QVERIFY(button->actionInterface());
    }
    // The three line deletes share one name, so the description is what tells them apart. A deal's
    // ends in "[Deal]" to set it off from an item.
    QCOMPARE(spoken->child(3)->text(QAccessible::Description), QStringLiteral("Tomato soup"));
    QCOMPARE(spoken->child(5)->text(QAccessible::Description), QStringLiteral("Family feast [Deal]"));
    // Pressing the busy KOT button through the accessible interface must print nothing, as with a
    // tap. The Label button after it still works, so a busy ticket printer does not block the
    // rest.
    spoken->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(printer.kots, 0);
    spoken->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(printer.labels, 1);
    spoken->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    dialog = window.findChild<ordering::OrderActionDialog *>();
    QVERIFY(dialog);
    QCOMPARE(int(dialog->request().action), int(ordering::OrderActionType::deleteKot));
    dialog->close();
}

// Supplies a main that creates the application object and runs the class. The moc output is
// included below because a class with Q_OBJECT that is defined in a .cpp file needs its generated
// code in the same file.
QTEST_MAIN(TestKotCard)
#include "tst_kot_card.moc"
