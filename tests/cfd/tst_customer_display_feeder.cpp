// What the counter's feeder sends the customer display through the course of
// a counter sale and of the quick-settle dialog, over the real cart, order
// store and checkout holders.

#include "cfd/services/customer_display_service.h"

#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/data_source/customer_display_settings_local_data_source.h"
#include "cfd/fake_channels.h"
#include "cfd/services/secondary_display_service.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "localization/language_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "support/order_store_parts.h"

#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace cfd;
using jsonutil::Json;

namespace {

// Without a rate the item has no tax entry at all. With one, the tax comes on top of the price: 30
// at 10 percent adds 3.
menu::MenuItemModel item(int id, const char *name, double price, double vatRate = 0)
{
    menu::MenuItemModel m;
    m.itemId = id;
    m.itemName = QString::fromLatin1(name);
    m.price = price;
    if (vatRate > 0) {
        menu::MenuItemTaxModel tax;
        tax.taxname = QStringLiteral("VAT");
        tax.taxpercentage = vatRate;
        tax.taxType = QStringLiteral("0");
        m.itemTaxList = {tax};
    }
    return m;
}

// Price 100, one extra at 20, two of them.
CartDealModel deal()
{
    // On the cart screen this gives (100 + 20) * 2 = 240 as the sub-total, while the line's price
    // stays 100.
    CartDealModel d;
    d.dealId = 9;
    d.dealName = QStringLiteral("Lunch Deal");
    d.dealPrice = 100;
    d.quantity = 2;
    CartDealItemModel chosen;
    chosen.itemName = QStringLiteral("Soup");
    chosen.extraPrice = 20;
    d.items = {chosen};
    return d;
}

shop::OfflinePaymentMethodDataModel method(int id, const char *name)
{
    shop::OfflinePaymentMethodDataModel m;
    m.id = id;
    m.paymentMethodName = QString::fromLatin1(name);
    m.status = 1;
    return m;
}

// Holds two totals: the one passed in and a fixed 300 in the details. Tests pass 0 for the first
// to see the second used. The settled flag decides between the payment screen and the success
// screen.
orders::ActiveOrderModel order(const char *id, double total, bool settled)
{
    orders::ActiveOrderModel o;
    o.orderId = QString::fromLatin1(id);
    o.orderTotalAmount = total;
    o.orderDetails.totalAmount = 300;
    o.isOrderSettled = settled;
    o.customerDetails.userName = QStringLiteral("Asha");
    return o;
}

// Fresh preferences, before any holder reads them.
struct Prefs {
    // Declared before the constructor's work needs it, and removed with its contents when the
    // struct goes.
    QTemporaryDir dir;
    Prefs()
    {
        AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
    }
};

// The holders over a fresh store and preferences, a display connected (or
// not) and every message kept.
struct Counter {
    // Members are constructed in the order they are declared, so the preferences come first and
    // the holders below find the fresh file. The display needs the channels, and the checkout
    // needs the customer, discount, delivery and payment holders, so these stand above it.
    Prefs prefs;
    localdb::LocalStore store;
    std::unique_ptr<CustomerDisplaySettingsLocalDataSource> source;
    std::unique_ptr<CfdSettingsController> settings;
    cfdtest::FakeChannels channels;
    SecondaryDisplayService display{&channels};
    CartProvider cart;
    testsupport::OrderStoreParts orders{nullptr};
    CheckOutCustomerProvider customer;
    CheckOutDiscountProvider discount{nullptr};
    CheckOutDeliveryProvider delivery;
    CheckOutPaymentProvider payment;
    CheckOutProvider checkout{nullptr, nullptr, &customer, &delivery, &discount, nullptr, &payment};
    std::unique_ptr<LanguageProvider> language;
    // Made last, in the constructor, since it takes references to the cart, the settings, the
    // checkout, the display, the language and the order store; it is also destroyed before them.
    std::unique_ptr<CustomerDisplayService> feeder;
    // Messages in the order they were sent, taken from the display service's preview signal. That
    // signal also fires with no display connected, which nothingWhileNotConnected relies on.
    QList<Json> sent;

    // Opens the store, loads the settings, builds the feeder, and only then reports the display as
    // connected.
    explicit Counter(bool connected = true)
    {
        store.init(prefs.dir.path());
        shop::registerCustomerDisplayAdapters(store.adapters());
        store.openBox(QString::fromLatin1(shop::kCustomerDisplaySettingsBox));
        source = std::make_unique<CustomerDisplaySettingsLocalDataSource>(
            store.box<shop::CustomerDisplaySettingsModel>(QString::fromLatin1(shop::kCustomerDisplaySettingsBox)));
        settings = std::make_unique<CfdSettingsController>(*source);
        QCoro::waitFor(settings->init());
        language = std::make_unique<LanguageProvider>();
        feeder = std::make_unique<CustomerDisplayService>(cart, *settings, checkout, display, *language, orders.dineIn,
                                                          orders.payments);
        // Connected to before the display is reported, so that the first "config" and "idle" are
        // caught too.
        QObject::connect(&display, &SecondaryDisplayService::simulatorMessage, &display,
                         [this](const Json &message) { sent.append(message); });
        if (connected)
            channels.tellConnected(true);
    }

    QStringList screens() const
    {
        QStringList out;
        // A message without a screen shows up as "?" and so fails the comparison instead of being
        // passed over.
        for (const Json &message : sent)
            out.append(QString::fromStdString(message.value("screen", std::string("?"))));
        return out;
    }
    // The screens sent since the last look.
    QStringList take()
    {
        const QStringList out = screens();
        sent.clear();
        return out;
    }
    // Needs at least one message in the list, so call it before take(), which empties the list.
    // The reference holds only until the next message arrives.
    const Json &last() const { return sent.constLast(); }
};

// Gives a string without its quotes and anything else as JSON text, so a null shows as "null" and
// differs from an empty string.
QString text(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : jsonutil::dump(value);
}

}   // namespace

// Each test builds its own Counter, acts on the real holders and compares the screens that were
// sent. take() also proves what was not sent, since an empty list means that no message went out.
class TstCustomerDisplayFeeder : public QObject {
    Q_OBJECT

private slots:
    void counterSale();
    void nothingWhileNotConnected();
    void quickSettle();
    void quickSettleClosedWithoutPlacing();
    void cartMessage();
    void paymentAtCheckout();
    void successAmounts();
    void settingsAndLanguageResendTheConfiguration();
};

// One sale from the first item to the emptied cart: cart, payment, success, and back to the cart
// with the next sale.
void TstCustomerDisplayFeeder::counterSale()
{
    Counter c;
    QCOMPARE(c.take(), (QStringList{"config", "idle"}));
    c.cart.addToCart(item(1, "Tea", 20));
    c.cart.addDealToCart(deal());
    // One message for each change of the cart, not one for both.
    QCOMPARE(c.take(), (QStringList{"cart", "cart"}));

    // An unsettled order at checkout brings up the payment screen; the same order marked as
    // settled, further below, brings success.
    c.checkout.updateOrder(order("A1-001", 300, false));
    QCOMPARE(c.take(), QStringList{"payment"});
    // Another method chosen at the settle screen.
    c.orders.payments.setSelectedPaymentMethod(method(2, "Card"));
    // screens() leaves the list as it is, so that last() can still look at the message; take()
    // then clears it.
    QCOMPARE(c.screens(), QStringList{"payment"});
    QCOMPARE(text(c.last()["paymentMethod"]), QStringLiteral("Card"));
    c.take();
    c.checkout.updateOrder(order("A1-001", 300, true));
    QCOMPARE(c.take(), QStringList{"success"});
    QVERIFY(c.feeder->isSuccessShowing());

    // The settle screen closes and the cart empties: the display's own
    // timers lead it from success to idle.
    c.checkout.updateOrder(std::nullopt);
    c.cart.clearCart();
    QCOMPARE(c.take(), QStringList());

    // A new item ends the success screen.
    c.cart.addToCart(item(2, "Coffee", 30));
    QCOMPARE(c.take(), QStringList{"cart"});
    QVERIFY(!c.feeder->isSuccessShowing());
    // With no success showing, an emptied cart sends "idle", unlike the same call above.
    c.cart.clearCart();
    QCOMPARE(c.take(), QStringList{"idle"});
}

// Changes of the cart, the order, a setting and the language send nothing without a display.
void TstCustomerDisplayFeeder::nothingWhileNotConnected()
{
    Counter c(false);
    c.cart.addToCart(item(1, "Tea", 20));
    c.checkout.updateOrder(order("A1-001", 20, false));
    c.checkout.updateOrder(order("A1-001", 20, true));
    c.settings->setShowLogo(false);
    emit c.language->changed();
    QCOMPARE(c.take(), QStringList());
    // The order workflow's own calls still reach the preview.
    c.feeder->pushPaymentForCart();
    QCOMPARE(c.take(), QStringList{"payment"});
    // The payment went to the preview alone; nothing was called on the host's channel.
    QVERIFY(c.channels.callsOn(QStringLiteral("pos/customer_display")).isEmpty());
}

// The dialog takes payment straight from the cart, before an order exists. While it is open it
// decides what the display shows.
void TstCustomerDisplayFeeder::quickSettle()
{
    Counter c;
    c.cart.addToCart(item(1, "Tea", 120));
    c.take();

    // Called without arguments it falls back to "Cash" and the cart's total. The order number is
    // empty, as nothing has been placed.
    c.feeder->pushPaymentForCart();
    QCOMPARE(c.screens(), QStringList{"payment"});
    QCOMPARE(text(c.last()["paymentMethod"]), QStringLiteral("Cash"));
    QCOMPARE(c.last()["total"].get<double>(), 120.0);
    QCOMPARE(text(c.last()["orderNo"]), QString());
    c.take();

    // Cart changes wait while the dialog is open; a method chosen in the
    // order store is shown with the cart's total.
    c.cart.addToCart(item(2, "Cake", 30));
    QCOMPARE(c.take(), QStringList());
    c.orders.payments.setSelectedPaymentMethod(method(3, "UPI"));
    QCOMPARE(c.screens(), QStringList{"payment"});
    QCOMPARE(text(c.last()["paymentMethod"]), QStringLiteral("UPI"));
    // 120 for the tea and 30 for the cake: the total is worked out again when the method changes,
    // so it includes the item added in silence.
    QCOMPARE(c.last()["total"].get<double>(), 150.0);
    c.take();

    // Placed settled: success with the header's total for an order total
    // of 0; neither the emptied cart nor the dialog's closing shows more.
    c.feeder->pushSuccessForOrder(order("A1-002", 0, true));
    QCOMPARE(c.screens(), QStringList{"success"});
    QCOMPARE(c.last()["total"].get<double>(), 300.0);
    QCOMPARE(text(c.last()["customerName"]), QStringLiteral("Asha"));
    c.take();
    // Reporting success has already ended the dialog's state, so the later close has nothing to go
    // back from.
    QVERIFY(!c.feeder->isQuickSettleOpen());
    c.cart.clearCart();
    c.feeder->closeQuickSettleDialog();
    QCOMPARE(c.take(), QStringList());
}

// Giving up the dialog returns the display to what the cart calls for: the cart screen if it has
// lines, otherwise idle.
void TstCustomerDisplayFeeder::quickSettleClosedWithoutPlacing()
{
    Counter c;
    c.cart.addToCart(item(1, "Tea", 20));
    // A given method and total are used as they are; 25.5 is shown although the cart comes to 20.
    c.feeder->pushPaymentForCart(QStringLiteral("Card"), 25.5);
    QCOMPARE(text(c.last()["paymentMethod"]), QStringLiteral("Card"));
    QCOMPARE(c.last()["total"].get<double>(), 25.5);
    QVERIFY(c.last()["qrCodeUrl"].is_null());
    c.take();
    c.feeder->closeQuickSettleDialog();
    QCOMPARE(c.take(), QStringList{"cart"});
    c.cart.clearCart();
    c.feeder->pushPaymentForCart();
    c.take();
    c.feeder->closeQuickSettleDialog();
    QCOMPARE(c.take(), QStringList{"idle"});
}

// Compares whole messages as text, so a renamed key, another key order or 0.0 in place of 0 fails
// the test. The receiving side reads this form.
void TstCustomerDisplayFeeder::cartMessage()
{
    Counter c;
    QCoro::waitFor(c.cart.setSelectedMethod(orders::OrderMethod::DineIn));
    c.cart.addDealToCart(deal());
    c.cart.addToCart(item(1, "Tea", 20));
    c.cart.addToCart(item(2, "Cake", 30, 10));
    // Drops the messages caused by filling the cart, so that the one examined comes from
    // pushCart().
    c.take();
    c.feeder->pushCart();
    // A copy, because later pushes add to the list the reference would point into.
    const Json cart = c.last();
    QStringList names;
    for (const Json &line : cart["items"])
        names.append(text(line["order_itemname"]));
    QCOMPARE(names, (QStringList{"Lunch Deal", "Tea", "Cake"}));
    // The deal line: its own quantity and price, the extras in the sub-totals.
    const Json &dealLine = cart["items"][0];
    QCOMPARE(dealLine["quantity"].get<qint64>(), 2);
    QCOMPARE(dealLine["order_item_price"].get<double>(), 100.0);
    QCOMPARE(dealLine["subTotal"].get<double>(), 240.0);
    QCOMPARE(dealLine["itemCartSubTotal"].get<double>(), 240.0);
    QCOMPARE(jsonutil::dump(dealLine["custom_desc"]), QStringLiteral("[]"));

    // The lines are checked on their own, so they are taken out of a copy and the rest is compared
    // as one text.
    Json envelope = cart;
    envelope.erase("items");
    // The sub-total is 240 + 20 + 30 = 290, and 10 percent of the cake's 30 makes the 3.0 of tax,
    // so the total is 293. One part of the literal uses the delimiter x, because the text inside
    // it contains a closing bracket followed by a quote, which would end a plain raw string.
    QCOMPARE(jsonutil::dump(envelope),
             QStringLiteral(R"({"screen":"cart","restaurantName":"Tablorix Cafe","orderNo":"","currency":"INR",)"
                            R"("primaryColor":"#0AA89E","logoUrl":null,"subtotal":290.0,"discount":0.0,"tax":0,)"
                            R"x("taxes":[{"displayName":"VAT (10.00% Excluded)","amount":3.0}],"charges":[],)x"
                            R"("total":293.0,"paymentStatus":"idle","orderType":"Dine In",)"
                            R"("tableNo":"","languageCode":"en"})"));
    // The cart's own line form.
    QCOMPARE(jsonutil::dump(cart["items"][1]),
             QStringLiteral(R"({"order_itemCategory":"null","item_category_id":0,"order_item_price_weight":0.0,)"
                            R"("item_shop_id":"null","order_item_price":20.0,"order_item_cust_price":0.0,)"
                            R"("subTotal":20.0,"itemCartSubTotal":20.0,"unit":"","weight":"null","order_item_qty":1,)"
                            R"("order_itemid":1,"order_itemname":"Tea","order_size":"","order_size_price":0.0,)"
                            R"("item_notes":"","item_status":1,"quantity":1,"cancel_quantity":0,)"
                            R"("order_item_subtype_id":"null","custom_ids":[],"custom_desc":[],)"
                            R"("customization_details":"","preference_names":"","shop_id":"null","item_tax":[]})"));

    // A placed order's number, type, table and discount; the store's table first.
    orders::ActiveOrderModel placed = order("A1-007", 0, false);
    // Differs from the cart's own method, Dine In, to show that the placed order's type is the one
    // sent.
    placed.orderDetails.deliveryMethod = QStringLiteral("Home Delivery");
    placed.orderDetails.tableNo = QStringLiteral("T4");
    placed.orderDetails.discountedAmount = 12.5;
    c.cart.setActiveOrderModel(placed);
    c.feeder->pushCart();
    QCOMPARE(text(c.last()["orderNo"]), QStringLiteral("A1-007"));
    QCOMPARE(text(c.last()["orderType"]), QStringLiteral("Home Delivery"));
    QCOMPARE(text(c.last()["tableNo"]), QStringLiteral("T4"));
    QCOMPARE(c.last()["discount"].get<double>(), 12.5);
    // Once the order store has a table, its T9 is sent instead of the T4 of the placed order.
    c.orders.dineIn.setSelectedTableNumber(QStringLiteral("T9"));
    c.feeder->pushCart();
    QCOMPARE(text(c.last()["tableNo"]), QStringLiteral("T9"));
}

// Covers the method shown when none was chosen, the rows of a split payment, and an empty
// checkout.
void TstCustomerDisplayFeeder::paymentAtCheckout()
{
    Counter c;
    c.checkout.updateOrder(order("A1-001", 300, false));
    QCOMPARE(text(c.last()["paymentMethod"]), QStringLiteral("UPI"));
    QCOMPARE(c.last()["total"].get<double>(), 300.0);
    // Without a split the key is left out altogether, not sent as an empty list.
    QVERIFY(!c.last().contains("splitPayments"));
    // The split is switched on and its rows created before row 0 can be given an amount and a
    // method.
    c.payment.setIsSplitPayment(true);
    c.payment.initSplitPayments();
    c.payment.updateSplitAmount(0, QStringLiteral("100"));
    c.payment.updateSplitPaymentMethod(0, method(1, "Cash"));
    c.feeder->pushPayment();
    const Json rows = c.last()["splitPayments"];
    QVERIFY(rows.is_array() && rows.size() >= 2);
    QCOMPARE(text(rows[0]["method"]), QStringLiteral("Cash"));
    // The amount was typed as the text "100" and is sent as a number.
    QCOMPARE(rows[0]["amount"].get<double>(), 100.0);
    // Without an order at checkout there is nothing to pay.
    c.checkout.updateOrder(std::nullopt);
    c.take();
    c.feeder->pushPayment();
    c.feeder->pushSuccess();
    QCOMPARE(c.take(), QStringList());
}

// Which total the success screen shows: the order's own if it isn't 0, otherwise the 300 from the
// details.
void TstCustomerDisplayFeeder::successAmounts()
{
    Counter c;
    c.checkout.updateOrder(order("A1-001", 0, true));
    // An order total of 0: the checkout's rounded total.
    QCOMPARE(c.last()["total"].get<double>(), 300.0);
    c.feeder->pushSuccessForOrder(order("A1-002", 80, true));
    // 80 is used although the details of this order say 300.
    QCOMPARE(c.last()["total"].get<double>(), 80.0);
    QCOMPARE(text(c.last()["orderNo"]), QStringLiteral("A1-002"));
}

// A changed setting sends the configuration and then the current screen again, here in turn idle,
// cart and payment.
void TstCustomerDisplayFeeder::settingsAndLanguageResendTheConfiguration()
{
    Counter c;
    c.take();
    c.settings->setRestaurantName(QStringLiteral("Cafe One"));
    QCOMPARE(c.take(), (QStringList{"config", "idle"}));
    c.cart.addToCart(item(1, "Tea", 20));
    c.take();
    c.settings->setShowLogo(false);
    QCOMPARE(c.take(), (QStringList{"config", "cart"}));
    c.checkout.updateOrder(order("A1-001", 20, false));
    c.take();
    c.settings->setShowLogo(true);
    QCOMPARE(c.take(), (QStringList{"config", "payment"}));
    // A change of language sends the configuration alone, without the screen after it.
    emit c.language->changed();
    QCOMPARE(c.take(), QStringList{"config"});
    // A display that comes back gets the configuration and the current screen.
    c.channels.tellConnected(false);
    c.channels.tellConnected(true);
    QCOMPARE(c.take(), (QStringList{"config", "payment"}));
}

// These tests need an event loop but no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TstCustomerDisplayFeeder)
#include "tst_customer_display_feeder.moc"
