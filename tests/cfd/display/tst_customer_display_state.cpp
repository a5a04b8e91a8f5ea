// The display window's state: which screen a message leads to, what each
// message takes and keeps, the timed steps from success to post-order to
// idle, and messages that cannot be applied.
#include "cfd/providers/customer_display_provider.h"
#include "support/log_capture.h"
#include "support/manual_timers.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using cfd::CfdScreen;
using cfd::CustomerDisplayProvider;
using jsonutil::Json;
using namespace std::chrono_literals;

namespace {

// One cart line as a message carries it. The tests that use it read back only the name, so
// quantity and subTotal are there just to give the line a full shape.
Json line(const char *name)
{
    return Json{{"order_itemname", name}, {"quantity", 1}, {"subTotal", 4.5}};
}

// The item under test, written as text so that one table holds them all.
QString field(const CustomerDisplayProvider &d, const QString &name)
{
    // Built on the first call and kept for the whole run. That works because no entry captures a
    // display: each one receives it as an argument, so the table can serve a new provider in every
    // test row. An optional without a value is written as "none", which keeps it apart from one
    // that holds an empty text.
    static const QHash<QString, std::function<QString(const CustomerDisplayProvider &)>> fields = {
        {"screen", [](auto &p) { return cfd::cfdScreenText(p.screen()); }},
        {"enabled", [](auto &p) { return QString::number(p.enabled()); }},
        {"primaryColor", [](auto &p) { return p.primaryColor().value_or("none"); }},
        {"restaurantName", [](auto &p) { return p.restaurantName(); }},
        {"successMs", [](auto &p) { return QString::number(p.successDuration().count()); }},
        {"items",
         [](auto &p) {
             // Names are joined in list order, so these tests read an empty result as no items. A
             // single line without a name would give the same empty text.
             QStringList names;
             for (const CartItemModel &item : p.items())
                 names << item.orderItemName;
             return names.join(',');
         }},
        {"total", [](auto &p) { return QString::number(p.total()); }},
        {"orderNo", [](auto &p) { return p.orderNo(); }},
        {"tableNo", [](auto &p) { return p.tableNo(); }},
        {"taxes",
         [](auto &p) {
             // Each row becomes label=amount, so a row read from {} still shows up, as "=0". The
             // list [{"displayName":"VAT","amount":1.5},{}] therefore reads "VAT=1.5,=0".
             QStringList rows;
             for (const cfd::CfdAmountRow &row : p.taxes())
                 rows << row.label + '=' + QString::number(row.amount);
             return rows.join(',');
         }},
        {"paymentStatus", [](auto &p) { return p.paymentStatus(); }},
        {"paymentMethod", [](auto &p) { return p.paymentMethod(); }},
        {"split",
         [](auto &p) {
             // Same form as the taxes, with the payment method as the label. Whole amounts lose
             // their decimals: 4.0 is written as 4, while 5.5 stays 5.5.
             QStringList rows;
             for (const cfd::CfdAmountRow &row : p.splitPayments())
                 rows << row.label + '=' + QString::number(row.amount);
             return rows.join(',');
         }},
        {"ads",
         [](auto &p) {
             // The flag comes out as 0 or 1, followed by placement, interval and pictures. The
             // brackets keep an empty picture list visible, as in "0 full 3000 []".
             return QStringLiteral("%1 %2 %3 [%4]")
                 .arg(p.adsEnabled())
                 .arg(p.adPlacement())
                 .arg(p.adRotateMs())
                 .arg(p.adImages().join(','));
         }},
        {"rotation", [](auto &p) { return p.rotation().join(','); }},
        {"offers", [](auto &p) { return p.offers().join('|'); }},
        {"customerName", [](auto &p) { return p.customerName().value_or("none"); }},
        {"postOrder",
         [](auto &p) {
             // Action, title and QR address, in that order. "review||none" means the action is
             // review, the title is empty and no address is set.
             return p.postOrderAction() + '|' + p.postOrderTitle() + '|' + p.postOrderQrUrl().value_or("none");
         }},
    };
    // A name that is not in the table yields an empty std::function, and calling it throws
    // std::bad_function_call. A new item in a test row therefore needs an entry above first.
    return fields.value(name)(d);
}

}   // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test that needs a display makes its own provider and manual timers, so no
// state passes from one row to the next. The timers are declared before the display and so are
// destroyed after it.
class TestCustomerDisplayState : public QObject {
    Q_OBJECT

private slots:
    void screenNames_data()
    {
        QTest::addColumn<QString>("text");
        // The enum travels as an int, so the rows cast to int as well. Qt Test checks at run time
        // that the type of each value matches its column.
        QTest::addColumn<int>("screen");
        QTest::newRow("idle") << "idle" << int(CfdScreen::idle);
        QTest::newRow("post_order") << "post_order" << int(CfdScreen::postOrder);
        QTest::newRow("postOrder is not a name") << "postOrder" << int(CfdScreen::error);
        // A config message is valid, yet "config" names no screen. The lookup gives error for it
        // just as for an unknown name, so the provider has to tell the two apart itself; the
        // messages rows show that it does.
        QTest::newRow("config") << "config" << int(CfdScreen::error);
        QTest::newRow("case matters") << "Cart" << int(CfdScreen::error);
    }
    void screenNames()
    {
        QFETCH(QString, text);
        QFETCH(int, screen);
        QCOMPARE(int(cfd::cfdScreenFrom(text)), screen);
        // A missing name gives the same result as an unknown one. This check does not depend on
        // the row and simply repeats for each.
        QCOMPARE(cfd::cfdScreenFrom(std::nullopt), CfdScreen::error);
    }

    // A message applied over a display that already showed `before`: the
    // item named, and how many changed() it gave.
    void messages_data()
    {
        // Always applied first, even when it is just {}, so that the row can show what the second
        // message keeps and what it resets.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");
        // Counts only the signals of the second message. A message with an unknown screen gives 0
        // even when it changed a setting such as the restaurant name, while a config message gives
        // 1.
        QTest::addColumn<int>("notified");

        // Card and processing differ from the defaults UPI and waiting, so a row can tell a value
        // that was kept from one that was reset.
        const char *const payment = R"({"screen":"payment","total":9.0,"paymentMethod":"Card","status":"processing"})";
        // The customer name, action and title likewise differ from what a success message without
        // them leaves: no name, action review and an empty title.
        const char *const success =
            R"({"screen":"success","total":9.0,"customerName":"Ann","postOrder":{"action":"loyalty","title":"T"}})";
        struct Case {
            const char *name, *before, *message, *item, *expected;
            int notified;
        };
        // Absent, null and unknown are separate cases. Without a screen key, a message with items
        // goes to the cart, and one without items runs the current screen's step again, resetting
        // what it leaves out: after a Card payment, {"enabled":false} puts the method back to UPI.
        // A null or unknown screen keeps the current one. Null also differs by key: it turns
        // enabled on, clears the colour and leaves the restaurant name alone. A cart that omits
        // them clears the table number but keeps the order number and payment status.
        const Case cases[] = {
            {"items without screen show the cart", "{}", R"({"items":[{"order_itemname":"Tea"}]})", "screen",
             "CfdScreen.cart", 1},
            {"items without screen fill the list", "{}", R"({"items":[{"order_itemname":"Tea"}]})", "items", "Tea", 1},
            {"config leaves the screen", payment, R"({"screen":"config","restaurantName":"Cafe"})", "screen",
             "CfdScreen.payment", 1},
            {"unknown screen still takes settings", payment, R"({"screen":"ads","restaurantName":"Cafe"})",
             "restaurantName", "Cafe", 0},
            {"unknown screen keeps the screen", payment, R"({"screen":"ads"})", "screen", "CfdScreen.payment", 0},
            {"null screen is unknown", payment, R"({"screen":null})", "screen", "CfdScreen.payment", 0},
            {"no screen runs the payment step", payment, R"({"enabled":false})", "paymentMethod", "UPI", 1},
            {"no screen disables", payment, R"({"enabled":false})", "enabled", "0", 1},
            {"no screen runs the success step", success, R"({"enabled":false})", "customerName", "none", 1},
            {"success step resets the post-order", success, R"({"enabled":false})", "postOrder", "review||none", 1},
            {"enabled null turns on", R"({"enabled":false})", R"({"enabled":null})", "enabled", "1", 1},
            {"enabled absent keeps", R"({"enabled":false})", R"({"screen":"cart"})", "enabled", "0", 1},
            {"null colour clears", R"({"primaryColor":"#112233"})", R"({"screen":"config","primaryColor":null})",
             "primaryColor", "none", 1},
            {"null name keeps", R"({"restaurantName":"Cafe"})", R"({"screen":"config","restaurantName":null})",
             "restaurantName", "Cafe", 1},
            {"duration is cut to whole ms", "{}", R"({"screen":"config","successDurationMs":2500.9})", "successMs",
             "2500", 1},
            {"cart without paymentStatus keeps it", payment, R"({"screen":"cart"})", "paymentStatus", "processing", 1},
            {"cart with paymentStatus takes it", payment, R"({"screen":"cart","paymentStatus":"idle"})",
             "paymentStatus", "idle", 1},
            {"cart without tableNo clears it", R"({"screen":"cart","tableNo":"5"})", R"({"screen":"cart"})", "tableNo",
             "", 1},
            {"cart without orderNo keeps it", R"({"screen":"cart","orderNo":"A1"})", R"({"screen":"cart"})", "orderNo",
             "A1", 1},
            {"cart rows", "{}", R"({"screen":"cart","taxes":[{"displayName":"VAT","amount":1.5},{}]})", "taxes",
             "VAT=1.5,=0", 1},
            {"payment defaults", payment, R"({"screen":"payment"})", "paymentStatus", "waiting", 1},
            {"payment method default", payment, R"({"screen":"payment"})", "paymentMethod", "UPI", 1},
            {"split payments", "{}",
             R"({"screen":"payment","splitPayments":[{"method":"Cash","amount":4.0},{"method":"Card","amount":5.5}]})",
             "split", "Cash=4,Card=5.5", 1},
            {"idle without ads keeps placement and interval",
             R"({"screen":"config","ads":{"enabled":true,"placement":"full","rotateMs":3000,"images":["a","b"]}})",
             R"({"screen":"idle"})", "ads", "0 full 3000 []", 1},
            {"ads defaults", "{}", R"({"screen":"idle","ads":{}})", "ads", "0 banner 5000 []", 1},
            // A stored interval of 0 must not turn the pictures as fast as the loop runs.
            {"ads interval 0 takes the default", "{}", R"({"screen":"idle","ads":{"rotateMs":0}})", "ads",
             "0 banner 5000 []", 1},
            {"rotation entries as text", "{}", R"({"screen":"idle","rotation":["loyalty",7]})", "rotation", "loyalty,7",
             1},
            {"offers", "{}", R"({"screen":"offer","offers":[{"text":"2 for 1"},{}]})", "offers", "2 for 1|", 1},
            {"offer with a nested cart", "{}",
             R"({"screen":"offer","cart":{"items":[{"order_itemname":"Tea"}],"total":3.0}})", "items", "Tea", 1},
            {"nested post-order wins over the top level", "{}",
             R"({"screen":"post_order","postOrder":{"action":"loyalty"},"title":"Top"})", "postOrder", "loyalty||none",
             1},
            {"post-order from the top level", "{}",
             R"({"screen":"post_order","action":"referral","title":"Hi","qrUrl":"q"})", "postOrder", "referral|Hi|q",
             1},
        };
        // Streaming a const char pointer into a row stores a QString, which is why the text
        // columns are declared as QString.
        for (const Case &c : cases)
            QTest::newRow(c.name) << c.before << c.message << c.item << c.expected << c.notified;
    }
    void messages()
    {
        QFETCH(QString, before);
        QFETCH(QString, message);
        QFETCH(QString, item);
        QFETCH(QString, expected);
        QFETCH(int, notified);
        testsupport::ManualTimers timers;
        CustomerDisplayProvider display(timers.factory());
        // The parse result is dereferenced unchecked, so the text in every row has to be valid
        // JSON.
        display.apply(*jsonutil::parse(before));
        // Created after the first message, so that its signals are not counted.
        QSignalSpy changed(&display, &CustomerDisplayProvider::changed);
        display.apply(*jsonutil::parse(message));
        QCOMPARE(field(display, item), expected);
        QCOMPARE(changed.count(), notified);
    }

    void successLeadsToPostOrderThenIdle()
    {
        testsupport::ManualTimers timers;
        CustomerDisplayProvider display(timers.factory());
        QSignalSpy changed(&display, &CustomerDisplayProvider::changed);
        display.apply(Json{{"screen", "success"}, {"total", 12.5}});
        QCOMPARE(display.screen(), CfdScreen::success);
        // Time moves only through advance, so the test checks both sides of each limit without
        // waiting: the default success time ends at exactly 5000 ms and the default post-order
        // time 10000 ms later.
        timers.advance(4999ms);
        QCOMPARE(display.screen(), CfdScreen::success);
        timers.advance(1ms);
        QCOMPARE(display.screen(), CfdScreen::postOrder);
        timers.advance(9999ms);
        QCOMPARE(display.screen(), CfdScreen::postOrder);
        timers.advance(1ms);
        QCOMPARE(display.screen(), CfdScreen::idle);
        // One signal each for success, post-order and idle. The further minute adds none, because
        // idle starts no other step.
        QCOMPARE(changed.count(), 3);
        timers.advance(60s);
        QCOMPARE(changed.count(), 3);
    }

    void cartAfterSuccessCancelsTheSteps()
    {
        testsupport::ManualTimers timers;
        CustomerDisplayProvider display(timers.factory());
        display.apply(Json{{"screen", "success"}});
        timers.advance(2s);
        display.apply(Json{{"screen", "cart"}, {"items", Json::array({line("Tea")})}});
        QSignalSpy changed(&display, &CustomerDisplayProvider::changed);
        // Success had 3 s left when the cart arrived. Had its timer survived, it would fire here
        // and take the display away from an open cart.
        timers.advance(60s);
        QCOMPARE(display.screen(), CfdScreen::cart);
        QCOMPARE(changed.count(), 0);
    }

    // A configuration keeps the running timer; the post-order time is read
    // when the success time ends.
    void configKeepsTheTimer()
    {
        testsupport::ManualTimers timers;
        CustomerDisplayProvider display(timers.factory());
        display.apply(Json{{"screen", "success"}});
        timers.advance(2s);
        // The new success time of 60 s does not touch the timer already running, which still ends
        // at 2 s + 3 s = 5 s. The post-order time of 1 s does count, since that step has not
        // begun.
        display.apply(Json{{"screen", "config"}, {"successDurationMs", 60000}, {"postOrderDurationMs", 1000}});
        QCOMPARE(display.screen(), CfdScreen::success);
        timers.advance(3s);
        QCOMPARE(display.screen(), CfdScreen::postOrder);
        timers.advance(1s);
        QCOMPARE(display.screen(), CfdScreen::idle);
    }

    void postOrderLeadsToIdle()
    {
        testsupport::ManualTimers timers;
        CustomerDisplayProvider display(timers.factory());
        // The message brings its own duration, which must be stored before the timer starts;
        // otherwise this step would run for the default 10 s.
        display.apply(Json{{"screen", "post_order"}, {"postOrderDurationMs", 3000}});
        timers.advance(2999ms);
        QCOMPARE(display.screen(), CfdScreen::postOrder);
        timers.advance(1ms);
        QCOMPARE(display.screen(), CfdScreen::idle);
    }

    // A message that does not apply: what came before the failing key
    // stays, the screen and its timer go on, one line is logged, and the
    // next message applies as usual.
    void failingMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("name");
        // The rows pin the order in which keys are read, whatever their order in the text. Here
        // the name and items are taken before total fails.
        QTest::newRow("text total")
            << R"({"screen":"cart","restaurantName":"Cafe","items":[{"order_itemname":"Tea"}],"total":"12"})"
            << "Tea"
            << "Cafe";
        QTest::newRow("text duration") << R"({"screen":"cart","restaurantName":"Cafe","successDurationMs":"5"})"
                                       << ""
                                       << "Cafe";
        // The item list is taken whole or not at all: Tea is a good line, but the 3 after it keeps
        // both out.
        QTest::newRow("line not a map")
            << R"({"screen":"cart","restaurantName":"Cafe","items":[{"order_itemname":"Tea"},3]})"
            << ""
            << "Cafe";
        // The flag is read before the name, so the name keeps its starting value although it comes
        // first in the text. The next row shows the same for the screen.
        QTest::newRow("text flag") << R"({"restaurantName":"Cafe","enabled":"yes","screen":"cart"})"
                                   << ""
                                   << "Tablorix";
        QTest::newRow("number screen") << R"({"screen":3,"restaurantName":"Cafe"})"
                                       << ""
                                       << "Tablorix";
        QTest::newRow("list as message") << R"([{"screen":"cart"}])"
                                         << ""
                                         << "Tablorix";
    }
    void failingMessages()
    {
        QFETCH(QString, message);
        QFETCH(QString, items);
        QFETCH(QString, name);
        testsupport::ManualTimers timers;
        CustomerDisplayProvider display(timers.factory());
        // Puts the display on success with its 5 s timer running, so that the checks below can see
        // whether the failing message disturbs either.
        display.handleCall("updateCart", Json{{"screen", "success"}});
        QSignalSpy changed(&display, &CustomerDisplayProvider::changed);
        {
            // The block limits the capture to the failing call. The size is compared first because
            // a failed QCOMPARE leaves the test, so first() is never called on an empty list.
            testsupport::LogCapture log;
            display.handleCall("updateCart", *jsonutil::parse(message));
            QCOMPARE(log.lines().size(), 1);
            QVERIFY(log.lines().first().startsWith("[CustomerDisplayProvider] parse error: "));
        }
        // No signal is given even in the rows where the name or the items were taken before the
        // failure.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(display.screen(), CfdScreen::success);
        QCOMPARE(field(display, "items"), items);
        QCOMPARE(display.restaurantName(), name);
        timers.advance(5s);
        QCOMPARE(display.screen(), CfdScreen::postOrder);
        display.handleCall("updateCart", Json{{"screen", "cart"}, {"total", 3.0}});
        QCOMPARE(display.screen(), CfdScreen::cart);
        QCOMPARE(display.total(), 3.0);
    }

    void methodNames()
    {
        testsupport::ManualTimers timers;
        CustomerDisplayProvider display(timers.factory());
        QSignalSpy changed(&display, &CustomerDisplayProvider::changed);
        // An unknown method name is ignored entirely: the cart message is not applied and no
        // signal is given. Both update, used below, and updateCart, used in failingMessages, are
        // accepted.
        display.handleCall("show", Json{{"screen", "cart"}});
        QCOMPARE(display.screen(), CfdScreen::idle);
        QCOMPARE(changed.count(), 0);
        display.handleCall("update", Json{{"screen", "cart"}, {"items", Json::array({line("Tea")})}});
        QCOMPARE(display.screen(), CfdScreen::cart);
        QCOMPARE(field(display, "items"), QString("Tea"));
    }
};

// Runs the tests on a QCoreApplication, so no display or window system is needed. The moc output
// is included below because the Q_OBJECT class is declared in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestCustomerDisplayState)
#include "tst_customer_display_state.moc"
