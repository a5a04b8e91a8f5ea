// The display window's screens: which screen the shell shows for each
// state and display mode, and the texts, rows and codes where a slip would
// show the customer something wrong.
#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/screens/customer_display_app.h"
#include "cfd/views/screens/cart_screen.h"
#include "cfd/views/screens/customer_display_screen.h"
#include "cfd/views/screens/idle_screen.h"
#include "cfd/views/screens/offer_screen.h"
#include "cfd/views/screens/payment_screen.h"
#include "cfd/views/screens/post_order_screen.h"
#include "cfd/views/screens/success_screen.h"
#include "cfd/views/widgets/cfd_qr.h"
#include "cfd/views/widgets/restaurant_logo.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "localization/language_provider.h"
#include "localization/layout_direction.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/cart/cart_item_model.h"
#include "shared/theme/custom_colors.h"
#include "support/manual_timers.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// Must stand before the ZXing header: it makes text() return UTF-8 in a std::string, which is what
// decoded() passes to fromStdString().
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

using cfd::CfdScreen;
using cfd::CustomerDisplayProvider;
using cfd::IdlePanel;
using cfd::ShellView;
using jsonutil::Json;
using namespace std::chrono_literals;

// Lets the two enums be stored in test data columns. The macro has to be used outside any
// namespace, so these lines cannot move into the one below.
Q_DECLARE_METATYPE(cfd::ShellView)
Q_DECLARE_METATYPE(cfd::IdlePanel)

namespace {

// What the screens fall back on. The welcome screen draws orderOnline when no link was sent, and
// the post-order screen draws review when its link is empty.
const cfd::CfdLinks kLinks{QStringLiteral("https://order.example/"), QStringLiteral("https://review.example/")};

Json parsed(const QString &text)
{
    // Dereferences the result without looking, so the text must be valid JSON. It is meant for the
    // literals of this file.
    return *jsonutil::parse(text);
}

// What a camera reads from the code as drawn.
QString decoded(const QWidget &code)
{
    // grab() is not const, hence the cast. Grayscale8 gives one byte per pixel, the layout that
    // ImageFormat::Lum stands for.
    const QImage picture = const_cast<QWidget &>(code).grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    // The view only points into picture, which must therefore live until the code is read. The row
    // length is passed because QImage pads rows to four bytes: a code 201 pixels wide has rows of
    // 204, and without the length each row would be read shifted.
    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(), ZXing::ImageFormat::Lum,
                                int(picture.bytesPerLine()));
    // A picture with no readable code gives an empty text, so the comparison with the expected
    // link fails instead of stopping the test.
    return QString::fromStdString(ZXing::ReadBarcode(view).text());
}

// Keeps the order of the rows as shown, which is what lineOrder() checks.
QStringList names(const QList<cfd::CfdCartRow> &rows)
{
    QStringList out;
    for (const cfd::CfdCartRow &row : rows)
        out << row.name;
    return out;
}

// A display state and the screen under test over it, refreshed after each
// message as the shell does.
template<typename Screen>
struct Fixture {
    // Passes what a screen needs beyond the display state, such as the links, on to its
    // constructor.
    template<typename... Args>
    explicit Fixture(Args &&...args) : display(timers.factory()), screen(display, std::forward<Args>(args)...)
    {
        // The screen is never shown, so it gets a size by hand. The colours come from the shell in
        // the real window; here they are resolved from no settings at all.
        screen.resize(1280, 800);
        screen.setColors(cfd::resolveColors(std::nullopt, std::nullopt));
    }
    // The state has to change first, since refresh() makes the screen read it again. Without that
    // call the screen would still show the message before.
    void apply(const Json &message)
    {
        display.apply(message);
        screen.refresh();
    }

    // The order matters: display is built with the factory of timers, and screen with display.
    // Destruction runs the other way round, so nothing outlives what it uses.
    testsupport::ManualTimers timers;
    CustomerDisplayProvider display;
    Screen screen;
};

// The window's shell over a display state, shown at 1024 x 600.
struct ShownShell {
    // Unlike Fixture, this has no refresh() of its own: the tests only apply messages to display,
    // and the shell has to follow by itself.
    ShownShell() : display(timers.factory()), shell(display, kLinks, timers.factory())
    {
        shell.resize(1024, 600);
        shell.show();
    }

    // Same order as in Fixture and for the same reason: the clock first, then the state, then the
    // shell that uses both.
    testsupport::ManualTimers timers;
    CustomerDisplayProvider display;
    cfd::CustomerDisplayScreen shell;
};

}   // namespace

// The tests run against screens without a real second window or back end. Those that check one
// screen use Fixture, those about changing screens use ShownShell, and the rest call static
// functions or build their objects by hand.
class TestCustomerDisplayScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Points the assets at the source tree before English is loaded. The tests below compare
        // with the English texts, so a failed load stops the run here. TABLORIX_SOURCE_DIR must be
        // a string literal for the joining to compile.
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    }

    // The table holds the whole rule. cart_only and cart_payment_qr put the cart in place of both
    // the idle and the offer screen; cart_idle_ads turns an offer into the idle screen;
    // full_marketing and an unknown mode leave the screen as sent. Payment, success and post-order
    // come through even under cart_only, and a disabled display is black whatever the screen.
    void shellModes_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<ShellView>("view");
        // The screens go into the table as int, and shellModes() casts them back to CfdScreen.
        const auto idle = int(CfdScreen::idle), offer = int(CfdScreen::offer);
        QTest::newRow("cart only, idle") << true << idle << "cart_only" << ShellView::cart;
        QTest::newRow("cart only, offer") << true << offer << "cart_only" << ShellView::cart;
        QTest::newRow("cart and QR, idle") << true << idle << "cart_payment_qr" << ShellView::cart;
        QTest::newRow("cart and QR, offer") << true << offer << "cart_payment_qr" << ShellView::cart;
        QTest::newRow("idle ads, idle") << true << idle << "cart_idle_ads" << ShellView::idle;
        QTest::newRow("idle ads, offer") << true << offer << "cart_idle_ads" << ShellView::idle;
        QTest::newRow("marketing, offer") << true << offer << "full_marketing" << ShellView::offer;
        QTest::newRow("unknown mode, offer") << true << offer << "kiosk" << ShellView::offer;
        QTest::newRow("unknown mode, idle") << true << idle << "kiosk" << ShellView::idle;
        QTest::newRow("cart only, payment") << true << int(CfdScreen::payment) << "cart_only" << ShellView::payment;
        QTest::newRow("cart only, success") << true << int(CfdScreen::success) << "cart_only" << ShellView::success;
        QTest::newRow("cart only, post-order")
            << true << int(CfdScreen::postOrder) << "cart_only" << ShellView::postOrder;
        QTest::newRow("error") << true << int(CfdScreen::error) << "full_marketing" << ShellView::error;
        QTest::newRow("disabled") << false << int(CfdScreen::payment) << "full_marketing" << ShellView::black;
    }
    void shellModes()
    {
        QFETCH(bool, enabled);
        QFETCH(int, screen);
        QFETCH(QString, mode);
        QTEST(cfd::CustomerDisplayScreen::viewFor(enabled, CfdScreen(screen), mode), "view");
    }

    // The same screen is updated in place; another one is a new view,
    // faded in over the old.
    void shellFollowsTheState()
    {
        ShownShell shown;
        CustomerDisplayProvider &display = shown.display;
        cfd::CustomerDisplayScreen &shell = shown.shell;
        // The idle screen is there before a message has come.
        QCOMPARE(shell.currentView(), ShellView::idle);
        QVERIFY(dynamic_cast<cfd::IdleScreen *>(shell.currentScreen()));

        display.apply(Json{{"screen", "cart"}, {"items", Json::array({Json{{"order_itemname", "Tea"}}})}});
        auto *cart = dynamic_cast<cfd::CartScreen *>(shell.currentScreen());
        QVERIFY(cart);
        QVERIFY(shell.isFading());
        display.apply(Json{{"screen", "cart"}, {"items", Json::array({Json{{"order_itemname", "Cake"}}})}});
        // The same pointer means that the screen was updated and not rebuilt, so the second item
        // replaces the first without a fade.
        QCOMPARE(shell.currentScreen(), cart);
        QCOMPARE(names(cart->rows()), QStringList{"Cake"});

        // A config message is no screen of its own: the cart stays and takes the new colours. The
        // six digits carry no alpha, so full opacity is added, and the lighter shade is derived
        // from the new primary colour.
        display.apply(Json{{"screen", "config"}, {"primaryColor", "#12AB34"}});
        QCOMPARE(shell.currentScreen(), cart);
        QCOMPARE(cart->colors().primary, QColor::fromRgba(0xFF12AB34));
        QCOMPARE(cart->colors().lite, CustomColors::liteFrom(QColor::fromRgba(0xFF12AB34)));

        // Switching off needs no new screen message, and it wins over the cart that is still the
        // last screen sent.
        display.apply(Json{{"screen", "config"}, {"enabled", false}});
        QCOMPARE(shell.currentView(), ShellView::black);
        QCOMPARE(shell.currentScreen()->grab().toImage().pixelColor(500, 300), QColor(Qt::black));
    }

    // Between the welcome screen and the cart, back and forth: the fade
    // starts from the old screen as it last showed, and the cart shows the
    // order just sent, never an earlier order's lines, whether its screen
    // was made ahead (after the welcome's first frame) or kept.
    void shellBetweenWelcomeAndCart()
    {
        ShownShell shown;
        CustomerDisplayProvider &display = shown.display;
        cfd::CustomerDisplayScreen &shell = shown.shell;
        // Paints the welcome screen once and runs the events posted after it, the point from which
        // the cart's screen may be made ahead.
        shell.repaint();
        QCoreApplication::processEvents();
        // Brings the pictures to one format without alpha, so that comparing them looks at the
        // visible colours only.
        const auto picture = [](QWidget *widget) {
            return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };

        // Two rounds with nothing in common. The first meets a cart that has not shown an order
        // yet, the second the one used in the first round, where a leftover Tea or number 7 would
        // be found.
        const struct {
            const char *restaurant;
            const char *item;
            const char *orderNo;
        } orders[] = {{"Rosa", "Tea", "7"}, {"Zeta", "Cake", "8"}};
        for (const auto &order : orders) {
            display.apply(Json{{"screen", "idle"}, {"restaurantName", order.restaurant}});
            QCOMPARE(shell.currentView(), ShellView::idle);
            shell.repaint();
            QCoreApplication::processEvents();
            // Taken from the screen itself and not from the shell, so a fade still running over it
            // in the second round is not in the picture.
            const QImage welcome = picture(shell.currentScreen());

            display.apply(Json{{"screen", "cart"},
                               {"orderNo", order.orderNo},
                               {"orderType", "take_away"},
                               {"items", Json::array({Json{{"order_itemname", order.item}, {"subTotal", 3}}})},
                               {"subtotal", 3},
                               {"total", 3}});
            auto *cart = dynamic_cast<cfd::CartScreen *>(shell.currentScreen());
            QVERIFY(cart);
            QVERIFY(shell.isFading());
            // At the start of the fade the whole window must still look like the old screen; a
            // difference would be seen as a jump.
            QCOMPARE(picture(&shell), welcome);
            QCOMPARE(names(cart->rows()), QStringList{QString::fromUtf8(order.item)});
            QCOMPARE(cart->pillText(), QStringLiteral("Order #%1 · Take away").arg(QString::fromUtf8(order.orderNo)));
            // The message has a subtotal and a total, but only the subtotal counts as a row here.
            // With no currency sent, the amount is written in rupees.
            QCOMPARE(cart->shownTotals().size(), 1);
            QCOMPARE(cart->shownTotals().first().value, QStringLiteral("₹ 3.00"));

            const QImage cartShown = picture(cart);
            // This time no name is sent, as only the way back matters: the fade must start from
            // the cart just shown.
            display.apply(Json{{"screen", "idle"}});
            QCOMPARE(picture(&shell), cartShown);
        }
    }

    // The pill joins number, type and table with dots and leaves empty parts out. The type is
    // found by the words in it, whatever the case or the underscore, so "Dine In" and "dine_in"
    // are the same. A table number is used for dine-in only.
    void orderPill_data()
    {
        QTest::addColumn<QString>("orderNo");
        QTest::addColumn<QString>("orderType");
        QTest::addColumn<QString>("tableNo");
        QTest::addColumn<QString>("pill");
        QTest::newRow("dine in with table and number") << "A1-001"
                                                       << "Dine In"
                                                       << "5"
                                                       << "Order #A1-001 · Dine in · #5";
        QTest::newRow("dine in without table") << ""
                                               << "dine_in"
                                               << ""
                                               << "Dine in";
        QTest::newRow("home delivery") << ""
                                       << "Home Delivery"
                                       << ""
                                       << "Delivery";
        QTest::newRow("take away, table ignored") << "7"
                                                  << "Take Away"
                                                  << "5"
                                                  << "Order #7 · Take away";
        // Contains both words, so it fixes the order in which they are looked for: take away comes
        // first.
        QTest::newRow("take before dine") << ""
                                          << "takeaway dine"
                                          << ""
                                          << "Take away";
        // Delivery is what remains when neither of the two words is found, even for an empty type.
        QTest::newRow("no type") << ""
                                 << ""
                                 << ""
                                 << "Delivery";
    }
    void orderPill()
    {
        QFETCH(QString, orderNo);
        QFETCH(QString, orderType);
        QFETCH(QString, tableNo);
        Fixture<cfd::CartScreen> f;
        // The empty values are sent as empty strings and not left out, so the rows test how an
        // empty part is treated.
        f.apply(Json{{"screen", "cart"},
                     {"orderNo", jsonutil::str(orderNo)},
                     {"orderType", jsonutil::str(orderType)},
                     {"tableNo", jsonutil::str(tableNo)}});
        QTEST(f.screen.pillText(), "pill");
    }

    // A weight of "0", an empty one and the text "null" all mean that there is no weight, and the
    // unit alone must not bring up a line.
    void detailLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("details");
        QTest::newRow("weight 0") << R"({"weight":"0","unit":"kg"})" << QStringList{};
        QTest::newRow("weight empty") << R"({"weight":"","unit":"kg"})" << QStringList{};
        QTest::newRow("weight null text") << R"({"weight":"null","unit":"kg"})" << QStringList{};
        // The weight is shown as sent: 1.250 keeps its last zero, which turning it into a number
        // would lose.
        QTest::newRow("weight") << R"({"weight":"1.250","unit":"kg"})" << QStringList{"+ Weight: 1.250 kg"};
        // The delimiter x is needed because the JSON itself contains a closing bracket followed by
        // a quote, which would end a plain raw string. In the extras the comma and the price in
        // brackets are dropped, giving "Cheese Olives". The preferences are split at the comma and
        // lose the group before the colon, so "Spice: Hot, No onion" gives two lines.
        QTest::newRow("extras, preferences, weight in order")
            << R"x({"custom_desc":[{"item_cust_category":"Add","item_cust_values":"Cheese, Olives (₹ 20)"}],)x"
               R"("preference_names":"Spice: Hot, No onion","weight":"2","unit":"pc"})"
            << QStringList{"+ Cheese Olives", "+ Hot", "+ No onion", "+ Weight: 2 pc"};
    }
    void detailLines()
    {
        QFETCH(QString, line);
        QTEST(cfd::CfdCartList::detailLines(CartItemModel::fromJson(parsed(line))), "details");
    }

    // The cart shows the newest line on top; the offer's compact cart keeps
    // the cart's order.
    void lineOrder()
    {
        // Only the first line has a quantity and an amount, so it can be recognised at the end of
        // the reversed list.
        const Json lines = Json::array({Json{{"order_itemname", "A"}, {"quantity", 2}, {"subTotal", 5.0}},
                                        Json{{"order_itemname", "B"}}, Json{{"order_itemname", "C"}}});
        Fixture<cfd::CartScreen> cart;
        cart.apply(Json{{"screen", "cart"}, {"items", lines}});
        QCOMPARE(names(cart.screen.rows()), (QStringList{"C", "B", "A"}));
        QCOMPARE(cart.screen.rows().last().quantity, QString("2×"));
        QCOMPARE(cart.screen.rows().last().amount, QString("₹ 5.00"));
        Fixture<cfd::OfferScreen> offer;
        // An offer message carries its cart one level deeper, under "cart". Of the two offers
        // sent, the first is the one shown.
        offer.apply(Json{{"screen", "offer"},
                         {"offers", Json::array({Json{{"text", "2 for 1"}}, Json{{"text", "x"}}})},
                         {"cart", Json{{"items", lines}}}});
        QCOMPARE(names(offer.screen.rows()), (QStringList{"A", "B", "C"}));
        QCOMPARE(offer.screen.offerText(), QString("2 for 1"));
    }

    void totals_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        // A discount of zero is not worth a row, so only the subtotal is left.
        QTest::newRow("no discount") << R"({"subtotal":10.0,"discount":0.0})" << QStringList{"Subtotal|₹ 10.00"};
        // The discount is larger than the subtotal on purpose: it is shown in full, with a minus
        // sign and in green, and is not cut to 10.00.
        QTest::newRow("discount") << R"({"subtotal":10.0,"discount":12.5})"
                                  << QStringList{"Subtotal|₹ 10.00", "Discount|− ₹ 12.50|green"};
        // The message names the taxes first, yet the charges are listed first. An entry without a
        // name is called "Charge" or "Tax", and one without an amount counts as 0.00 but keeps its
        // row.
        QTest::newRow("charges before taxes, named or not")
            << R"({"subtotal":1.0,"taxes":[{"displayName":"VAT 5%","amount":0.5},{"amount":0.25}],)"
               R"("charges":[{"displayName":"Service Charge","amount":2.0},{}]})"
            << QStringList{"Subtotal|₹ 1.00", "Service Charge|₹ 2.00|small", "Charge|₹ 0.00|small",
                           "VAT 5%|₹ 0.50|small", "Tax|₹ 0.25|small"};
    }
    void totals()
    {
        QFETCH(QString, message);
        Fixture<cfd::CartScreen> f;
        Json cart = parsed(message);
        // The data rows hold only the sums; the key that makes the message a cart is added here.
        cart["screen"] = "cart";
        f.apply(cart);
        QStringList rows;
        // Writes a row as label, value and then the marks, green before small. The expected
        // strings must use the same order.
        for (const cfd::CfdTotalsRow &row : f.screen.shownTotals()) {
            QString text = row.label + '|' + row.value;
            if (row.color == QColor::fromRgba(cfd::kCfdGreen))
                text += "|green";
            if (row.small)
                text += "|small";
            rows << text;
        }
        QTEST(rows, "rows");
    }

    // "Credit Card" contains both words and must count as a card, so card has to be looked for
    // before credit; "Credit" alone is the customer's account. Capitals make no difference. What
    // is neither, cash or UPI with no code to scan, is sent to the counter.
    void paymentMethod_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("message");
        QTest::newRow("credit card is a card") << "Credit Card"
                                               << "💳"
                                               << "Please tap, insert or swipe your card";
        QTest::newRow("card") << "CARD"
                              << "💳"
                              << "Please tap, insert or swipe your card";
        QTest::newRow("credit account") << "Credit"
                                        << "👤"
                                        << "Paying with your credit account";
        QTest::newRow("cash") << "Cash"
                              << "💵"
                              << "Please pay at the counter";
        QTest::newRow("UPI without a code") << "UPI"
                                            << "💵"
                                            << "Please pay at the counter";
    }
    void paymentMethod()
    {
        QFETCH(QString, method);
        Fixture<cfd::PaymentScreen> f;
        // The empty link is what keeps the code away, and with it gone the symbol, the message and
        // the badge tell the customer how to pay.
        f.apply(Json{{"screen", "payment"}, {"paymentMethod", jsonutil::str(method)}, {"qrCodeUrl", ""}});
        QVERIFY(!f.screen.showsQr());
        QTEST(f.screen.methodSymbol(), "symbol");
        QTEST(f.screen.methodMessage(), "message");
        QVERIFY(f.screen.showsMethodBadge());
    }

    // An unknown status such as "declined" reads as waiting, so the customer is not told of a
    // failure or a success that was not reported. Only "failed" is red.
    void paymentStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("red");
        QTest::newRow("processing") << "processing"
                                    << "Processing payment…" << false;
        QTest::newRow("failed") << "failed"
                                << "Payment failed, please try again" << true;
        QTest::newRow("success") << "success"
                                 << "Payment successful" << false;
        QTest::newRow("waiting") << "waiting"
                                 << "Waiting for payment confirmation" << false;
        QTest::newRow("other") << "declined"
                               << "Waiting for payment confirmation" << false;
    }
    void paymentStatus()
    {
        QFETCH(QString, status);
        Fixture<cfd::PaymentScreen> f;
        // The link makes the screen show a code, so the status lines are checked in the state
        // where the customer is about to scan.
        f.apply(Json{{"screen", "payment"}, {"status", jsonutil::str(status)}, {"qrCodeUrl", "upi://pay?pa=a@b"}});
        QVERIFY(f.screen.showsQr());
        QTEST(f.screen.shownStatus(), "line");
        QTEST(f.screen.statusIsRed(), "red");
        // Fetched again by name because the heading depends on it too: a failed payment no longer
        // asks the customer to scan.
        QFETCH(bool, red);
        QCOMPARE(f.screen.heading(), red ? QString("Payment failed") : QString("Scan to pay"));
    }

    void paymentQrAndSplits()
    {
        Fixture<cfd::PaymentScreen> f;
        // The link has several parameters, and reading it back from the drawn code shows that none
        // of its separators was escaped or cut on the way.
        const QString link = "upi://pay?pa=shop@bank&pn=Cafe&am=12.50&cu=INR&tn=Order_A1";
        f.apply(Json{{"screen", "payment"},
                     {"total", 12.5},
                     {"orderNo", "A1"},
                     {"qrCodeUrl", jsonutil::str(link)},
                     {"splitPayments", Json::array({Json{{"method", "Cash"}, {"amount", 5.0}},
                                                    Json{{"method", "Card"}, {"amount", 7.5}}})}});
        QCOMPARE(decoded(f.screen.qr()), link);
        QCOMPARE(f.screen.splitRows(), (QStringList{"Cash ₹ 5.00", "Card ₹ 7.50"}));
        QVERIFY(!f.screen.showsMethodBadge());
        QCOMPARE(f.screen.orderLine(), QString("Order #A1"));
        // The second message names neither splits nor order number, and the two are treated
        // differently: the split rows go away, while the number stays from the message before.
        f.apply(Json{{"screen", "payment"}, {"total", 12.5}});
        QVERIFY(f.screen.splitRows().isEmpty());
        QVERIFY(f.screen.showsMethodBadge());
        QCOMPARE(f.screen.orderLine(), QString("Order #A1"));
    }

    // The order of choice is: full or banner ads, if they are switched on, have pictures and a
    // known placement; then the first entry of the rotation; then the order-online code. An entry
    // in qr counts only for rows that expect this code and is left empty for the others.
    void idlePanel_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<IdlePanel>("panel");
        QTest::addColumn<QString>("qr");
        // Ends in the middle of the object, right after the placement key. Each row that uses it
        // adds the value and closes both braces.
        const QString twoAds = R"("ads":{"enabled":true,"images":["data:a","data:b"],"placement":)";
        QTest::newRow("before any message") << "{}" << IdlePanel::orderOnlineQr << kLinks.orderOnline;
        QTest::newRow("full ad") << "{" + twoAds + R"("full"}})" << IdlePanel::fullAd << "";
        // The rotation is sent along to show that a banner takes precedence over it.
        QTest::newRow("banner ad") << "{" + twoAds + R"("banner"}, "rotation":["loyalty"]})" << IdlePanel::adBanner
                                   << "";
        // Full placement with no picture would leave the window empty, so the rotation decides
        // instead.
        QTest::newRow("full without images")
            << R"({"ads":{"enabled":true,"images":[],"placement":"full"},"rotation":["loyalty"]})" << IdlePanel::loyalty
            << "";
        QTest::newRow("banner while ads are off")
            << R"({"ads":{"enabled":false,"images":["data:a"],"placement":"banner"}})" << IdlePanel::orderOnlineQr
            << kLinks.orderOnline;
        QTest::newRow("other placement") << "{" + twoAds + R"("side"}})" << IdlePanel::orderOnlineQr
                                         << kLinks.orderOnline;
        QTest::newRow("stored link") << R"({"orderOnlineQrUrl":"https://cafe.example/menu"})"
                                     << IdlePanel::orderOnlineQr << "https://cafe.example/menu";
        // An empty link is not replaced by the one in kLinks, while a missing one is. The
        // post-order screen does it differently: there an empty link does fall back.
        QTest::newRow("empty link is kept") << R"({"orderOnlineQrUrl":""})" << IdlePanel::orderOnlineQr << "";
        QTest::newRow("review entry") << R"({"rotation":["reviewQr"]})" << IdlePanel::orderOnlineQr
                                      << kLinks.orderOnline;
        QTest::newRow("loyalty first") << R"({"rotation":["loyalty","branding"]})" << IdlePanel::loyalty << "";
        // An entry that is not known shows the badge; it is not skipped in favour of the
        // order-online code.
        QTest::newRow("unknown entry") << R"({"rotation":["news"]})" << IdlePanel::badge << "";
    }
    void idlePanel()
    {
        QFETCH(QString, message);
        QFETCH(IdlePanel, panel);
        Fixture<cfd::IdleScreen> f(kLinks);
        Json idle = parsed(message);
        idle["screen"] = "idle";
        f.apply(idle);
        QCOMPARE(f.screen.panel(), panel);
        if (panel == IdlePanel::orderOnlineQr)
            QTEST(f.screen.qrData(), "qr");
        // A full-window ad is the one panel that must not be covered by the corner badge.
        QCOMPARE(f.screen.showsCornerBadge(), panel != IdlePanel::fullAd);
    }

    void idleTexts()
    {
        Fixture<cfd::IdleScreen> f(kLinks);
        f.apply(Json{{"screen", "idle"},
                     {"restaurantName", "Cafe Rosa"},
                     {"offerBanner", ""},
                     {"logoUrl", ""},
                     {"showTablorixBranding", false}});
        QCOMPARE(f.screen.welcomeText(), QString("Welcome to Cafe Rosa"));
        QCOMPARE(f.screen.offerStrip(), QString());
        QVERIFY(!f.screen.showsCornerBadge());
        // The tile shows the first letter of the restaurant's name, C for Cafe Rosa, as no picture
        // was sent.
        QCOMPARE(f.screen.logo().letter(), QString("C"));
        QVERIFY(!f.screen.logo().showsPicture());
        QCOMPARE(decoded(f.screen.qr()), kLinks.orderOnline);
        // With an empty name the tile falls back on T. A data link alone does not make a picture
        // either: this one leaves the tile in place.
        f.apply(Json{{"screen", "idle"},
                     {"restaurantName", ""},
                     {"offerBanner", "Free dessert"},
                     {"logoUrl", "data:image/png;base64,bm90IGEgcGljdHVyZQ=="}});
        QCOMPARE(f.screen.offerStrip(), QString("Free dessert"));
        QCOMPARE(f.screen.logo().letter(), QString("T"));
        QVERIFY(!f.screen.logo().showsPicture());
        // A picture in the message is decoded from memory; a link with no
        // picture cache in the window shows the tile and loads nothing.
        QImage picture(4, 4, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it is filled before it is saved.
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        // save() writes through the buffer into png, so the bytes can be used only after this
        // line; if it fails, the test stops here.
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        f.apply(Json{{"screen", "idle"},
                     {"logoUrl", jsonutil::str("data:image/png;base64," + QString::fromLatin1(png.toBase64()))}});
        QVERIFY(f.screen.logo().showsPicture());
        // The picture of the message before must go as well, or the customer would see another
        // logo than the one named.
        f.apply(Json{{"screen", "idle"}, {"logoUrl", "https://cdn.example/logo.png"}});
        QVERIFY(!f.screen.logo().showsPicture());
    }

    void idleRotation()
    {
        // Built by hand and not with Fixture, because this screen takes the timer factory itself,
        // and the rotation must run on the same clock that the test moves.
        testsupport::ManualTimers timers;
        CustomerDisplayProvider display(timers.factory());
        cfd::IdleScreen idle(display, kLinks, timers.factory());
        auto apply = [&](const Json &message) {
            display.apply(message);
            idle.refresh();
        };
        apply(Json{{"screen", "idle"}, {"rotation", Json::array({"orderOnline", "loyalty", "branding"})}});
        QList<IdlePanel> seen{idle.panel()};
        // Four steps of 3.5 seconds over three entries pass the end of the list: after the badge
        // comes the first panel again, then the second.
        for (int i = 0; i < 4; ++i) {
            timers.advance(3500ms);
            seen << idle.panel();
        }
        QCOMPARE(seen, (QList<IdlePanel>{IdlePanel::orderOnlineQr, IdlePanel::loyalty, IdlePanel::badge,
                                         IdlePanel::orderOnlineQr, IdlePanel::loyalty}));

        // One ad: no ad timer; two every 3 s in order; a new interval restarts
        // the timer and goes on from the picture shown.
        const Json oneAd{{"enabled", true}, {"images", Json::array({"data:a"})}, {"rotateMs", 3000}};
        apply(Json{{"screen", "idle"}, {"ads", oneAd}});
        // No timer at all is left, so the rotation from the message before has ended too.
        QCOMPARE(timers.activeCount(), 0);
        QCOMPARE(idle.currentAd(), std::optional<QString>("data:a"));
        Json twoAds = oneAd;
        twoAds["images"] = Json::array({"data:a", "data:b"});
        apply(Json{{"screen", "idle"}, {"ads", twoAds}});
        QCOMPARE(timers.activeCount(), 1);
        // The list starts with the picture shown now, so three steps of three seconds give four
        // entries.
        QStringList ads{*idle.currentAd()};
        for (int i = 0; i < 3; ++i) {
            timers.advance(3000ms);
            ads << *idle.currentAd();
        }
        QCOMPARE(ads, (QStringList{"data:a", "data:b", "data:a", "data:b"}));
        // The second picture is showing when the interval grows to ten seconds. It must stay for
        // 9999 ms counted from this message and give way to the first one at 10000.
        twoAds["rotateMs"] = 10000;
        apply(Json{{"screen", "idle"}, {"ads", twoAds}});
        timers.advance(9999ms);
        QCOMPARE(*idle.currentAd(), QString("data:b"));
        timers.advance(1ms);
        QCOMPARE(*idle.currentAd(), QString("data:a"));
        // The same count and interval with other pictures keep the timer going.
        twoAds["images"] = Json::array({"data:c", "data:d"});
        // Half of the ten seconds has passed when the pictures change, and five more seconds
        // complete them. The screen was on the first place, so the second of the new pictures
        // comes up; a restarted timer would still show data:c.
        timers.advance(5000ms);
        apply(Json{{"screen", "idle"}, {"ads", twoAds}});
        timers.advance(5000ms);
        QCOMPARE(*idle.currentAd(), QString("data:d"));
    }

    // For take away the order number matters more than the greeting, so the name is not used even
    // when it was sent. Otherwise the name is shown unless showCustomerName is false; leaving that
    // key out counts as consent.
    void successSubtitle_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("take away before the name") << R"({"orderType":"takeaway","customerName":"Ann"})"
                                                   << "Thank you! Listen for your order number";
        QTest::newRow("greeting by name") << R"({"customerName":"Ann"})"
                                          << "Thank you, Ann!";
        QTest::newRow("name hidden") << R"({"customerName":"Ann","showCustomerName":false})"
                                     << "Thank you for your order";
        QTest::newRow("no name") << R"({})"
                                 << "Thank you for your order";
    }
    void successSubtitle()
    {
        QFETCH(QString, message);
        Fixture<cfd::SuccessScreen> f;
        Json success = parsed(message);
        success["screen"] = "success";
        f.apply(success);
        QTEST(f.screen.subtitle(), "subtitle");
        QCOMPARE(f.screen.title(), QString("Payment successful"));
    }

    // The pickup chip needs both take away and an order number, since it repeats the number to
    // listen for. With an empty number that chip and the order chip are left out, and only the
    // amount remains.
    void successChips_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("no order number, take away")
            << R"({"orderNo":"","orderType":"takeaway","total":12.5})" << QStringList{"Paid: ₹ 12.50"};
        // A currency in the message takes the place of the rupee sign.
        QTest::newRow("dine in") << R"({"orderNo":"A1","total":3.0,"currency":"$"})"
                                 << QStringList{"Order no.: #A1", "Paid: $ 3.00"};
        QTest::newRow("take away") << R"({"orderNo":"A1","orderType":"takeaway","total":3.0})"
                                   << QStringList{"Order no.: #A1", "Paid: ₹ 3.00", "Pickup: Listen for #A1"};
    }
    void successChips()
    {
        QFETCH(QString, message);
        Fixture<cfd::SuccessScreen> f;
        Json success = parsed(message);
        success["screen"] = "success";
        f.apply(success);
        QStringList chips;
        for (const cfd::CfdChip &chip : f.screen.chips())
            chips << chip.label + ": " + chip.value;
        QTEST(chips, "chips");
    }

    // An empty or missing action is treated as a review. The stars appear for reviews only, and
    // the second line is used only there.
    void postOrderTexts_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<bool>("star");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("qrLine");
        QTest::addColumn<QString>("second");
        QTest::newRow("empty action, named") << R"({"action":"","restaurantName":"Rosa"})"
                                             << "Google review" << true << "Review Rosa on Google"
                                             << "Scan with your camera to review"
                                             << "It only takes 10 seconds";
        // Without a restaurant name the title cannot be filled in, so a general question stands in
        // its place.
        QTest::newRow("review, no name") << R"({"action":"review","restaurantName":""})"
                                         << "Google review" << true << "Did We Earn 5 Stars?"
                                         << "Scan with your camera to review"
                                         << "It only takes 10 seconds";
        // A title in the message wins over the built ones, with the action left out altogether.
        QTest::newRow("title as sent") << R"({"title":"Loved it?"})"
                                       << "Google review" << true << "Loved it?"
                                       << "Scan with your camera to review"
                                       << "It only takes 10 seconds";
        QTest::newRow("loyalty") << R"({"action":"loyalty"})"
                                 << "Loyalty" << false << "Thank you!"
                                 << "Earn points on every order"
                                 << "";
        QTest::newRow("referral") << R"({"action":"referral"})"
                                  << "Refer a friend" << false << "Thank you!"
                                  << "Scan, then share your code with a friend"
                                  << "";
        QTest::newRow("order online") << R"({"action":"order_online"})"
                                      << "Order online" << false << "Thank you!"
                                      << "Skip the queue next time: order ahead online"
                                      << "";
        // An unknown action is a mix: it keeps the pill of a review, but has no star and the plain
        // thanks as title, and the ten-second text moves up into the line by the code.
        QTest::newRow("other action") << R"({"action":"survey"})"
                                      << "Google review" << false << "Thank you!"
                                      << "It only takes 10 seconds"
                                      << "";
    }
    void postOrderTexts()
    {
        QFETCH(QString, message);
        QFETCH(bool, star);
        Fixture<cfd::PostOrderScreen> f(kLinks);
        Json post = parsed(message);
        post["screen"] = "post_order";
        f.apply(post);
        QTEST(f.screen.pillText(), "pill");
        // The star in the pill and the row of stars go together, so one column covers both.
        QCOMPARE(f.screen.pillHasStar(), star);
        QCOMPARE(f.screen.showsStars(), star);
        QTEST(f.screen.title(), "title");
        QTEST(f.screen.qrLine(), "qrLine");
        QTEST(f.screen.secondLine(), "second");
    }

    void postOrderCode()
    {
        Fixture<cfd::PostOrderScreen> f(kLinks);
        f.apply(Json{{"screen", "post_order"}, {"qrUrl", ""}});
        // An empty link falls back on the review link given to the screen, which the drawn code
        // must then hold.
        QCOMPARE(decoded(f.screen.qr()), kLinks.review);
        f.apply(
            Json{{"screen", "post_order"}, {"qrUrl", "https://g.example/r?id=42"}, {"showTablorixBranding", false}});
        // A link that was sent is used as it is, including its query.
        QCOMPARE(decoded(f.screen.qr()), QString("https://g.example/r?id=42"));
        QVERIFY(!f.screen.showsCornerBadge());
    }
    // Arabic turns the counter's screens right to left, and the customer's
    // window with its own language state; another language turns them back.
    void layoutFollowsTheLanguage_data()
    {
        // The first two columns list the languages chosen one after another, so a row with two
        // entries tests turning back from Arabic. The last row gives the counter and the window
        // different languages and directions.
        QTest::addColumn<QStringList>("counter");
        QTest::addColumn<QStringList>("window");
        QTest::addColumn<bool>("counterRtl");
        QTest::addColumn<bool>("windowRtl");
        QTest::newRow("arabic") << QStringList{"ar"} << QStringList{"ar"} << true << true;
        QTest::newRow("german") << QStringList{"de"} << QStringList{"de"} << false << false;
        QTest::newRow("arabic, then english") << QStringList{"ar", "en"} << QStringList{"ar", "en"} << false << false;
        QTest::newRow("window in arabic, counter in german") << QStringList{"de"} << QStringList{"ar"} << false << true;
    }
    void layoutFollowsTheLanguage()
    {
        QFETCH(QStringList, counter);
        QFETCH(QStringList, window);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Keeps the preferences of this test in a file that goes away with the folder.
        AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The application's direction and the loaded language outlast this test, and later rows
        // and tests need them as before. The guard also runs when a check fails and returns early.
        // Being declared after dir, it runs before the folder is removed.
        const auto restore = qScopeGuard([] {
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
            QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()}));
        });
        // Declared before the two language providers, which are given its address, so it is
        // destroyed after them.
        ApiClient offline{ApiSettings{}};
        LanguageProvider counterLanguage(&offline);
        LanguageProvider windowLanguage(&offline);
        // The counter's language sets the direction of the whole application. The customer's
        // window follows its own provider through followLanguage(), and that must hold against the
        // application's direction.
        l10n::followLayoutDirection(counterLanguage);
        testsupport::ManualTimers timers;
        CustomerDisplayProvider display(timers.factory());
        cfd::CustomerDisplayApp app(display, kLinks, timers.factory());
        app.followLanguage(windowLanguage);
        // Each change is waited for, so the languages take effect in the listed order. The
        // window's come last, and in the last row its Arabic must not turn the counter.
        for (const QString &code : counter)
            QCoro::waitFor(counterLanguage.changeLanguage(l10n::Locale{code, QString()}));
        for (const QString &code : window)
            QCoro::waitFor(windowLanguage.changeLanguage(l10n::Locale{code, QString()}));
        const auto direction = [](bool rtl) { return rtl ? Qt::RightToLeft : Qt::LeftToRight; };
        QFETCH(bool, counterRtl);
        QFETCH(bool, windowRtl);
        QCOMPARE(QGuiApplication::layoutDirection(), direction(counterRtl));
        QCOMPARE(app.layoutDirection(), direction(windowRtl));
        // The screens inside turn with their window.
        QCOMPARE(app.shell().layoutDirection(), direction(windowRtl));
    }
};

// As the class is defined in this source file, its generated .moc file is included at the very
// end.
QTEST_MAIN(TestCustomerDisplayScreens)
#include "tst_customer_display_screens.moc"
