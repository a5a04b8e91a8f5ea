/*
 * Runs barcode scans through BarcodeOrderingHelper against a small fixed menu and compares the
 * returned outcome, the cart lines and the toasts. Menu and cart are built anew before each run of
 * a test, while the preferences, the English texts and the window hosting toasts are set up once
 * and shared. Items needing a weight or a price are followed further: the scan hands over to a
 * dialog hook, and the cart fills only when the hook's callback runs.
 */
#include "ordering_module/ordering/helper/barcode_ordering_helper.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using ordering::BarcodeOrderingHelper;
using ordering::BarcodeOutcome;

namespace {

// Item and size barcodes of every kind the helper tells apart.
const char *kMenu = R"({"menuId":"0","menuName":"Main Menu","CategoryList":[
  {"CategryId":1,"CategryName":"All","CategryStatus":1,"ItemListWidget":[
    {"ItemId":1,"ItemName":"Lemonade","barcode":"111","Price":3.25},
    {"ItemId":2,"ItemName":"Cola","barcode":"222","Price":2.5,"IsSizeAvailable":1,"SizeListWidget":[
      {"SizeId":"21","SizeName":"Can","Price":2.5,"barcode":"2221"},
      {"SizeId":"22","food_item_size":"Bottle","Price":3.5,"barcode":"2222"},
      {"SizeId":"23","SizeName":"Keg","Price":90.0,"barcode":"2223","sold_out_flag":1}]},
    {"ItemId":3,"ItemName":"Old Cake","barcode":"333","Price":4.0,"mark_sold_out":1},
    {"ItemId":4,"ItemName":"Olives","barcode":"444","Price":18.0,"Unit":"KG"},
    {"ItemId":5,"ItemName":"Fish of the Day","barcode":"555","Price":0.0,"open_price":1}]}],"DealList":[]})";

}   // namespace

// Qt Test finds the private slots by name: a slot ending in _data supplies rows to the slot it is
// named after, which then runs once per row.
class TestBarcodeOrdering : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void scans_data();
    void scans();
    void samePlainItemTwiceMakesOneLine();
    void weighedAndOpenPriceItemsAreAskedNotAddedAtListPrice_data();
    void weighedAndOpenPriceItemsAreAskedNotAddedAtListPrice();

private:
    // A widget may only be built once the application object exists, which holds here because
    // QTEST_MAIN creates the application before this object.
    QWidget m_window;
    // Holds the preferences file and removes it with the test object, so the user's own
    // preferences stay untouched.
    QTemporaryDir m_dir;
    std::unique_ptr<menu::MenuProvider> m_menu;
    std::unique_ptr<CartProvider> m_cart;
};

// The store path must be set before AppPref::init, or the preferences would be opened at another
// place. waitFor blocks until the coroutine ends.
void TestBarcodeOrdering::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

// Qt Test calls this before each data row too, so a toast or cart line left by one row can't count
// towards the next.
void TestBarcodeOrdering::init()
{
    CustomToast::closeAll();
    m_menu = std::make_unique<menu::MenuProvider>();
    m_menu->showMenu(menu::MenuModel::fromJson(nlohmann::ordered_json::parse(kMenu)));
    m_cart = std::make_unique<CartProvider>();
}

void TestBarcodeOrdering::scans_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<BarcodeOutcome>("outcome");
    // An empty text means that no toast at all may appear, not a toast without text.
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("sizeName");   // of the line added
    QTest::addColumn<double>("price");

    QTest::newRow("plain item") << "111" << BarcodeOutcome::added << "Lemonade added to cart"
                                << "" << 3.25;
    QTest::newRow("trailing newline") << "111\n"
                                      << BarcodeOutcome::added << "Lemonade added to cart"
                                      << "" << 3.25;
    QTest::newRow("surrounding blanks") << "  111 \r\n"
                                        << BarcodeOutcome::added << "Lemonade added to cart"
                                        << "" << 3.25;
    // Nothing is left of this code once its blanks are trimmed, so it is ignored silently instead
    // of being reported as not found.
    QTest::newRow("blank code") << " \n"
                                << BarcodeOutcome::ignored << ""
                                << "" << 0.0;
    QTest::newRow("unknown") << "999" << BarcodeOutcome::notFound << "Item not found for barcode: 999"
                             << "" << 0.0;
    QTest::newRow("sized item's own code")
        << "222" << BarcodeOutcome::variantRequired << "Please scan a specific variant barcode for this item"
        << "" << 0.0;
    // This size has no SizeName in the menu, only food_item_size, so the row also covers that
    // second key. The price is the size's 3.5, not the item's 2.5.
    QTest::newRow("size code at the size's price") << "2222\n"
                                                   << BarcodeOutcome::added << "Bottle added to cart"
                                                   << "Bottle" << 3.5;
    QTest::newRow("size with its own name") << "2221" << BarcodeOutcome::added << "Can added to cart"
                                            << "Can" << 2.5;
    // Translating here works because initTestCase, which loads the texts, runs before the data
    // functions.
    QTest::newRow("sold-out size") << "2223" << BarcodeOutcome::soldOut << l10n::tr("order_detail_out_of_stock") << ""
                                   << 0.0;
    QTest::newRow("sold-out item") << "333" << BarcodeOutcome::soldOut << l10n::tr("order_detail_out_of_stock") << ""
                                   << 0.0;
}

void TestBarcodeOrdering::scans()
{
    QFETCH(QString, code);
    QFETCH(BarcodeOutcome, outcome);
    QFETCH(QString, toast);
    QFETCH(QString, sizeName);
    QFETCH(double, price);

    // The empty registry offers no dialogs or scale, which none of these rows needs.
    QCOMPARE(BarcodeOrderingHelper::addBarcodeToCart(code, *m_menu, *m_cart, nav::Registry()), outcome);
    const QList<CartItemModel> lines = m_cart->cartItems();
    QCOMPARE(lines.size(), outcome == BarcodeOutcome::added ? 1 : 0);
    if (!lines.isEmpty()) {
        QCOMPARE(lines.first().orderSize, sizeName);
        QCOMPARE(lines.first().orderItemPrice, price);
        QCOMPARE(m_cart->itemAddedCount(), 1);
    }
    const QList<CustomToast::Shown> shown = CustomToast::shown();
    QCOMPARE(shown.size(), toast.isEmpty() ? 0 : 1);
    if (!toast.isEmpty())
        QCOMPARE(shown.first().message, toast);
}

// The second scan differs only by its newline, so both must find the same item and raise the
// quantity of one line to 2.
void TestBarcodeOrdering::samePlainItemTwiceMakesOneLine()
{
    BarcodeOrderingHelper::addBarcodeToCart(QStringLiteral("111"), *m_menu, *m_cart, nav::Registry());
    BarcodeOrderingHelper::addBarcodeToCart(QStringLiteral("111\n"), *m_menu, *m_cart, nav::Registry());
    QCOMPARE(m_cart->cartItems().size(), 1);
    QCOMPARE(m_cart->cartItems().first().quantity, qint64(2));
}

void TestBarcodeOrdering::weighedAndOpenPriceItemsAreAskedNotAddedAtListPrice_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("weighed");
    QTest::newRow("weighed") << "444" << true;
    QTest::newRow("open price") << "555" << false;
}

// A scan used to put these in at their list price (0 for an open price).
void TestBarcodeOrdering::weighedAndOpenPriceItemsAreAskedNotAddedAtListPrice()
{
    QFETCH(QString, code);
    QFETCH(bool, weighed);
    nav::Registry hooks;
    // The hooks store the callbacks here instead of opening a dialog, so the test can check the
    // cart before answering.
    std::function<void(double, double, double)> weightDone;
    std::function<void(double)> priceDone;
    hooks.provide<nav::Id::OpenWeightDialog>(
        [&](const menu::MenuItemModel &, std::function<void(double, double, double)> done) { weightDone = done; });
    hooks.provide<nav::Id::OpenOpenPrice>(
        [&](const QString &, double, std::function<void(double)> done) { priceDone = done; });

    QCOMPARE(BarcodeOrderingHelper::addBarcodeToCart(code, *m_menu, *m_cart, hooks), BarcodeOutcome::routed);
    QVERIFY(m_cart->cartItems().isEmpty());
    // An empty std::function converts to false, so these two checks prove that the right dialog
    // was asked for and the other was not.
    QCOMPARE(bool(weightDone), weighed);
    QCOMPARE(bool(priceDone), !weighed);
    // The weighed answer is consistent in itself: 0.5 at 18.0 makes 9.0, the price the line must
    // carry.
    if (weighed)
        weightDone(9.0, 0.5, 18.0);
    else
        priceDone(12.75);
    QCOMPARE(m_cart->cartItems().size(), 1);
    const CartItemModel line = m_cart->cartItems().first();
    QCOMPARE(line.orderItemPrice, weighed ? 9.0 : 12.75);

    // A scale with a reading weighs at once, with the success toast.
    if (weighed) {
        // Provided only now, since the first scan had to find no scale reading and fall back to
        // the dialog.
        hooks.provide<nav::Id::ScaleReadingKg>([]() -> std::optional<double> { return 0.25; });
        CustomToast::closeAll();
        QCOMPARE(BarcodeOrderingHelper::addBarcodeToCart(code, *m_menu, *m_cart, hooks), BarcodeOutcome::added);
        // Unlike the plain item scanned twice, the second weighing gets its own line, as its price
        // differs from the first.
        QCOMPARE(m_cart->cartItems().size(), 2);
        // 0.25 kg at the list price of 18.0 per kg makes 4.5.
        QCOMPARE(m_cart->cartItems().last().orderItemPrice, 4.5);
        QCOMPARE(CustomToast::shown().last().message, QStringLiteral("Olives added to cart"));
    }
}

QTEST_MAIN(TestBarcodeOrdering)
#include "tst_barcode_ordering.moc"
