/*
 * Tests the entry of a weighed item, first on a bare MenuProvider and then through
 * ItemWeightDialog. The keypad test replays rows of key presses and compares the text, quantity
 * and amount the provider derives, while a signal spy ties each key's return value to its change
 * notification. The dialog tests click the buttons and check what reaches the callback as amount,
 * quantity and price. The preferences are pointed at a temporary folder and loaded once, before
 * the first test builds a provider.
 */
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/view/widgets/item_weight_dialog.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using menu::MenuProvider;

class TestWeightEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keypad_data();
    void keypad();
    void priceTabKeepsTheQuantityAndClearDropsTheOverride();
    void quantityText_data();
    void quantityText();
    void dialogHandsBackAmountQuantityAndPrice();
    void aTapOutsideClosesItAndAddsNothing();

private:
    // Holds the preference file; as a member it lasts through all tests and is deleted with the
    // test object.
    QTemporaryDir m_dir;
};

void TestWeightEntry::initTestCase()
{
    // The path must be set before init() so that the test's own file is the one loaded; waitFor
    // blocks until that is done.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

// Keys are typed at the end of the text unless a selection "s:e" precedes
// them, e.g. "0:1|." types a point over the first character.
void TestWeightEntry::keypad_data()
{
    // Tab 0 takes the amount, 1 the quantity and 2 the unit price; the price tab has its own test
    // below.
    QTest::addColumn<int>("tab");
    QTest::addColumn<double>("price");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("amount");

    // Empty text counts as quantity 1, hence 1 x 200 = 200.
    QTest::newRow("opening") << 1 << 200.0 << QStringList{} << "" << 1.0 << 200.0;
    QTest::newRow("a lone 0 gives way") << 1 << 200.0 << QStringList{"0", "5"} << "5" << 5.0 << 1000.0;
    QTest::newRow("point on empty") << 1 << 200.0 << QStringList{".", "5"} << "0.5" << 0.5 << 100.0;
    QTest::newRow("second point ignored") << 1 << 200.0 << QStringList{"1", ".", "5", "."} << "1.5" << 1.5 << 300.0;
    QTest::newRow("point over the only point")
        << 1 << 10.0 << QStringList{"1", ".", "5", "1:2|."} << "1.5" << 1.5 << 15.0;
    QTest::newRow("backspace") << 1 << 10.0 << QStringList{"1", "2", "backspace"} << "1" << 1.0 << 10.0;
    // "0:0" is a caret before the first character, with nothing to its left to delete, so "12"
    // stays.
    QTest::newRow("backspace at the start")
        << 1 << 10.0 << QStringList{"1", "2", "0:0|backspace"} << "12" << 12.0 << 120.0;
    // Emptying the text brings back the quantity 1 of the opening state, not 0.
    QTest::newRow("backspace to empty") << 1 << 10.0 << QStringList{"7", "backspace"} << "" << 1.0 << 10.0;
    // The range 0:2 covers "12" of "123"; the 9 replaces both digits and leaves "93".
    QTest::newRow("digit over a selection")
        << 1 << 10.0 << QStringList{"1", "2", "3", "0:2|9"} << "93" << 93.0 << 930.0;
    // On the amount tab the typed number is money and the quantity follows from it: 50 / 200 =
    // 0.25.
    QTest::newRow("amount tab") << 0 << 200.0 << QStringList{"5", "0"} << "50" << 0.25 << 50.0;
    // A price of 0 cannot be divided by: the quantity becomes 0 and the amount stays as typed.
    QTest::newRow("amount tab at price 0") << 0 << 0.0 << QStringList{"5", "0"} << "50" << 0.0 << 50.0;
}

void TestWeightEntry::keypad()
{
    QFETCH(int, tab);
    QFETCH(double, price);
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    QFETCH(double, quantity);
    QFETCH(double, amount);
    MenuProvider menu;
    menu.initEditItemDialog(QStringLiteral("KG"), price);
    // Tab 1 is current after initEditItemDialog, so the quantity rows also check that default.
    if (tab != 1)
        menu.setEditItemTabIndex(tab);
    // Created after the setup, so that only notifications caused by keys are counted.
    QSignalSpy changed(&menu, &MenuProvider::changed);
    for (const QString &typed : keys) {
        // -1 for both ends means no selection; "0:2|9" is split into start 0, end 2 and key "9".
        int start = -1, end = -1;
        QString key = typed;
        if (typed.contains(QLatin1Char('|'))) {
            const QString range = typed.section(QLatin1Char('|'), 0, 0);
            key = typed.section(QLatin1Char('|'), 1);
            start = range.section(QLatin1Char(':'), 0, 0).toInt();
            end = range.section(QLatin1Char(':'), 1).toInt();
        }
        const int before = int(changed.count());
        const bool ignored = !menu.handleEditItemKeyPress(key, start, end);
        // An ignored key changes nothing and does not notify; every other key notifies.
        QCOMPARE(changed.count(), before + (ignored ? 0 : 1));
    }
    QCOMPARE(menu.editItemInput(), text);
    QCOMPARE(menu.editItemQuantity(), quantity);
    QCOMPARE(menu.editItemAmount(), amount);
}

// Quantity 2 at an overridden price of 150 gives 300, which shows that typing a price leaves the
// entered quantity alone.
void TestWeightEntry::priceTabKeepsTheQuantityAndClearDropsTheOverride()
{
    MenuProvider menu;
    menu.initEditItemDialog(QStringLiteral("KG"), 100);
    menu.handleEditItemKeyPress(QStringLiteral("2"), -1, -1);
    menu.setEditItemTabIndex(2);
    for (const char *key : {"1", "5", "0"})
        menu.handleEditItemKeyPress(QString::fromLatin1(key), -1, -1);
    QCOMPARE(menu.editItemQuantity(), 2.0);
    QCOMPARE(menu.editItemAmount(), 300.0);
    QCOMPARE(menu.editItemPriceOverride(), std::optional<double>(150));
    // Going back to the quantity tab starts the quantity again at 1 but keeps the override: 1 x
    // 150 = 150.
    menu.setEditItemTabIndex(1);
    QCOMPARE(menu.editItemQuantity(), 1.0);
    QCOMPARE(menu.editItemAmount(), 150.0);
    QCOMPARE(menu.editItemPriceOverride(), std::optional<double>(150));
    // Clearing also drops the override, so the amount returns to the item's own price, 1 x 100, on
    // the same tab.
    menu.clearEditItemInput();
    QVERIFY(!menu.editItemPriceOverride());
    QCOMPARE(menu.editItemTabIndex(), 1);
    QCOMPARE(menu.editItemAmount(), 100.0);
}

void TestWeightEntry::quantityText_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("one decimal") << 1.5 << "1.5";
    // Whole numbers show no decimals and a single decimal shows as it is; finer values are padded
    // to three, so 1.25 reads "1.250".
    QTest::newRow("three decimals") << 1.25 << "1.250";
    QTest::newRow("quarter") << 0.25 << "0.250";
}

void TestWeightEntry::quantityText()
{
    QFETCH(double, quantity);
    QFETCH(QString, text);
    QCOMPARE(MenuProvider::formatEditQuantity(quantity), text);
}

void TestWeightEntry::dialogHandsBackAmountQuantityAndPrice()
{
    MenuProvider menu;
    const menu::MenuItemModel item = menu::MenuItemModel::fromJson(
        nlohmann::ordered_json::parse(R"({"ItemId":4,"ItemName":"Olives","Price":18.0,"Unit":"KG"})"));
    QList<std::tuple<double, double, double>> added;
    menu::ItemWeightDialog dialog(item, menu, [&](double a, double q, double p) { added.append({a, q, p}); });
    QCOMPARE(dialog.quantityText(), QStringLiteral("1 KG"));
    QTest::mouseClick(dialog.keyButton(QStringLiteral(".")), Qt::LeftButton);
    QTest::mouseClick(dialog.keyButton(QStringLiteral("5")), Qt::LeftButton);
    QCOMPARE(dialog.inputField()->text(), QStringLiteral("0.5"));
    QCOMPARE(dialog.quantityText(), QStringLiteral("0.5 KG"));
    QCOMPARE(dialog.amountText(), QStringLiteral("9.00"));
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QCOMPARE(added.size(), 1);
    // The tuple compares exactly, without the tolerance QCOMPARE gives plain doubles; 9.0, 0.5 and
    // 18.0 have exact binary forms, so this holds.
    QCOMPARE(added.first(), std::make_tuple(9.0, 0.5, 18.0));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Dismissing adds nothing.
    menu::ItemWeightDialog other(item, menu, [&](double a, double q, double p) { added.append({a, q, p}); });
    other.reject();
    QCOMPARE(added.size(), 1);
}

void TestWeightEntry::aTapOutsideClosesItAndAddsNothing()
{
    // present() is not handed a provider, unlike the constructor used above, so one is registered
    // first.
    getIt().registerLazySingleton<MenuProvider>([] { return std::make_unique<MenuProvider>(); });
    QWidget host;
    host.resize(1000, 700);
    host.show();
    bool added = false;
    // The QPointer turns null once the dialog is destroyed, which lets the test below see that it
    // is gone and not merely hidden.
    QPointer<menu::ItemWeightDialog> dialog = menu::ItemWeightDialog::present(
        menu::MenuItemModel::fromJson(nlohmann::ordered_json::parse(R"({"ItemId":4,"Price":18.0,"Unit":"KG"})")),
        [&added](double, double, double) { added = true; }, &host);
    QVERIFY(dialog && dialog->isVisible());
    QWidget *layer = host.findChild<QWidget *>(QStringLiteral("dismissLayer"));
    QVERIFY(layer && layer->isVisible());
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    // Retried while the event loop runs, because the deletion need not happen within the click.
    QTRY_VERIFY(!dialog);
    QTRY_VERIFY(!host.findChild<QWidget *>(QStringLiteral("dismissLayer")));
    QVERIFY(!added);
}

QTEST_MAIN(TestWeightEntry)
#include "tst_weight_entry.moc"
