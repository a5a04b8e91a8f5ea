// The item-code screen: a code typed there and saved reaches the ordering
// screen's code search after the next menu download, and a tap puts the item
// in the cart; the row tint and the save button follow the typing; a code
// type the server does not take stays unchosen.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_adapters.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/menu/view/screens/menu_screen.h"
#include "ordering_module/menu/view/widgets/menu_item_grid.h"
#include "settings/item_code/item_code_provider.h"
#include "settings/item_code/item_code_screen.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/setting_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/toast/custom_toast.h"
#include "support/api_at.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using settings::ItemCodeProvider;
using settings::ItemCodeScreen;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Here data is a string that itself contains JSON, hence the double escaping, and it has to be
// parsed a second time. The item list reply further down carries data as a plain array.
const QByteArray kNumericType = "{\"message\":\"SUCCESS\",\"data\":\"[{\\\"item_code_type\\\":0}]\"}";

// Column 0 holds the name and column 1 the code. The first row with the name wins; an unknown name
// gives an invalid index, which typeCode() checks for.
QModelIndex codeCellOf(QTableView *table, const QString &name)
{
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (table->model()->index(row, 0).data().toString() == name)
            return table->model()->index(row, 1);
    }
    return {};
}

// Types into the code field of the row, as the user does.
void typeCode(QTableView *table, const QString &name, const QString &code)
{
    // A failed check in this helper is recorded but returns from the helper alone, not from the
    // test that called it.
    const QModelIndex cell = codeCellOf(table, name);
    QVERIFY(cell.isValid());
    table->setCurrentIndex(cell);   // opens the field
    auto *field = table->findChild<QLineEdit *>(QStringLiteral("itemCodeField"));
    QVERIFY(field);
    // Selecting the old code first makes the typing replace it: 15 typed over 11 gives 15, not
    // 1115. No Enter follows, as the callers expect the holder to take the text while it is typed.
    field->selectAll();
    QTest::keyClicks(field, code);
}

// Hidden cards are passed over, so null means that no such card is on show, even if one still
// exists. The search check depends on this.
menu::MenuItemCard *cardNamed(QWidget *root, const QString &name)
{
    for (menu::MenuItemCard *card : root->findChildren<menu::MenuItemCard *>()) {
        const QLabel *label = card->findChild<QLabel *>(QStringLiteral("itemName"));
        if (label && label->text() == name && card->isVisible())
            return card;
    }
    return nullptr;
}

}   // namespace

// The window is shared by all tests, while clients, holders and screens are made anew in each.
// Screens are created as children of the window, which is how cleanup() finds those a test has
// left behind.
class TestItemCodeScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tests compare toasts with literal English messages, so the texts must be there
        // first.
        QVERIFY(tablorix_test::loadEnglishTexts());
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    }

    void init()
    {
        CustomToast::closeAll();
        // An empty registry before each test lets the hub test expect exactly the two cards it
        // registers.
        nav::registry().clear();
    }

    void cleanup()
    {
        // Only direct children are listed, because deleting a widget also deletes its own
        // children. A recursive list would hold pointers that are already gone by their turn.
        qDeleteAll(m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        // Carries out pending deleteLater() calls now, so that no object waiting for deletion
        // lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void savedCodeFindsTheItemAtTheCounter()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(testsupport::settingsAt(standIn.url()));

        // Counts the calls of the function handed to the holder, which is expected to run once for
        // the one successful save. It is optional: the other tests leave it out.
        int announced = 0;
        ItemCodeProvider provider(client, [&announced] { ++announced; });
        auto *screen = new ItemCodeScreen(provider, &m_window);
        screen->resize(m_window.size());
        screen->show();
        // Not loading is not enough on its own. The items must be there too, since the table is
        // read right after.
        QTRY_VERIFY_WITH_TIMEOUT(!provider.isLoading() && !provider.items().isEmpty(), 10000);
        QCOMPARE(provider.codeType(), QStringLiteral("AlphaNumeric"));   // the seeded type
        QTableView *table = screen->list()->table();
        QVERIFY(table->isVisible());
        auto *save = screen->findChild<QPushButton *>(QStringLiteral("itemCodeSave"));
        QVERIFY(save && !save->isEnabled());

        typeCode(table, QStringLiteral("Margherita"), QStringLiteral("Q7"));
        QCOMPARE(provider.changedItems().size(), 1);
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        // The save runs asynchronously. The changed items empty once it has gone through, so the
        // callback count and the toast are checked only after this.
        QTRY_VERIFY_WITH_TIMEOUT(provider.changedItems().isEmpty(), 10000);
        QCOMPARE(announced, 1);
        QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Successfully updated 1 item(s)"));
        // Clears the window for the ordering screen, and goes while the holder it shows still
        // exists.
        delete screen;

        // The counter's next menu download carries the new code.
        QTemporaryDir boxes;
        // Declared after the temporary directory, so the store is destroyed before the directory
        // holding its boxes is removed.
        localdb::LocalStore store;
        store.init(boxes.path());
        menu::registerMenuAdapters(store.adapters());
        menu::MenuProvider menu(&store);
        // Takes away the pause between typing and searching. The result may still need a turn of
        // the event loop, hence the retrying check below.
        menu.setSearchDebounceInterval(0);
        menu::MenuLoaderProvider loader(client, store, &menu);
        QCoro::waitFor(loader.refreshAllMenus());
        QVERIFY(menu.currentMenu());
        menu.setSelectedCategoryId(1);   // the pizzas
        CartProvider cart;
        auto *ordering = new MenuScreen(menu::MenuType::horizontal, menu, cart, &m_window);
        // Goes before the menu and the cart it shows.
        const auto closing = qScopeGuard([ordering] { delete ordering; });
        ordering->resize(m_window.size());
        ordering->show();
        auto *search = ordering->findChild<QLineEdit *>(QStringLiteral("itemCodeSearch"));
        QVERIFY(search);
        // The code was saved as Q7 and is typed as q7, so this also shows that the search ignores
        // case.
        QTest::keyClicks(search, QStringLiteral("q7"));
        // Waits for the other pizza to go. Margherita is expected on show both before and after
        // the search, so its card alone would not prove that the filter has run.
        QTRY_VERIFY_WITH_TIMEOUT(!cardNamed(ordering, QStringLiteral("Funghi")), 5000);
        QVERIFY(cardNamed(ordering, QStringLiteral("Margherita")));
        QTest::mouseClick(cardNamed(ordering, QStringLiteral("Margherita")), Qt::LeftButton);
        QCOMPARE(cart.cartItems().size(), 1);
        QCOMPARE(cart.cartItems().first().orderItemName, QStringLiteral("Margherita"));
    }

    // Typing the loaded code back clears the tint and, as the only change,
    // disables the save button again.
    void typingTheOldCodeBackClearsTheChange()
    {
        // Canned replies give known codes to type back, and the server's record of requests is
        // needed at the end.
        FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/api/TablorixWD/GetItemCodeTypeSetting"), CannedReply::json(kNumericType));
        server.reply("GET", QStringLiteral("/api/TablorixRMS/GetItemName"),
                     CannedReply::json(R"({"message":"SUCCESS","data":[{"item_id":1,"item_code":"11","item_name":"Tea"},
                         {"item_id":2,"item_code":"12","item_name":"Coffee"}]})"));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        ItemCodeProvider provider(client);
        auto *screen = new ItemCodeScreen(provider, &m_window);
        screen->resize(m_window.size());
        screen->show();
        QTRY_COMPARE_WITH_TIMEOUT(provider.items().size(), 2, 10000);
        QTableView *table = screen->list()->table();
        auto *save = screen->findChild<QPushButton *>(QStringLiteral("itemCodeSave"));
        auto *badge = screen->findChild<QLabel *>(QStringLiteral("itemCodeBadge"));
        // A plain QModelIndex does not follow its row. Keeping it across both typings works only
        // while typing leaves the model's rows in place.
        const QModelIndex tea = codeCellOf(table, QStringLiteral("Tea"));

        typeCode(table, QStringLiteral("Tea"), QStringLiteral("15"));
        QVERIFY(tea.data(Qt::BackgroundRole).isValid());
        QVERIFY(save->isEnabled());
        // The badge counts changed items, not keystrokes: two keys were typed, but in one row.
        QCOMPARE(badge->text(), QStringLiteral("1"));
        // After the first key the field holds 1, which still differs from the loaded 11. The
        // second key makes them equal, and the row stops counting as changed.
        typeCode(table, QStringLiteral("Tea"), QStringLiteral("11"));
        QVERIFY(!tea.data(Qt::BackgroundRole).isValid());
        QVERIFY(!save->isEnabled());
        QVERIFY(!badge->isVisible());
        // Typing alone sends nothing; no update request may have left without a click on the save
        // button.
        QVERIFY(server.requestsTo(QStringLiteral("/api/TablorixRMS/UpdateItemCode")).isEmpty());
    }

    void unreachableServerKeepsTheCodeType()
    {
        ApiClient offline(testsupport::settingsAt(FakeHttpServer::closedBaseUrl()));
        ItemCodeProvider provider(offline);
        auto *screen = new ItemCodeScreen(provider, &m_window);
        screen->resize(m_window.size());
        screen->show();
        QTRY_VERIFY_WITH_TIMEOUT(!provider.isLoading(), 10000);
        auto *numeric = screen->findChild<QRadioButton *>(QStringLiteral("codeTypeNumeric"));
        auto *alpha = screen->findChild<QRadioButton *>(QStringLiteral("codeTypeAlphaNumeric"));
        // With no answer from the server the screen shows Numeric, which is the choice the failed
        // change below has to keep.
        QVERIFY(numeric && alpha && numeric->isChecked());
        QTest::mouseClick(alpha, Qt::LeftButton);
        // Checked straight after the click, before any reply: the choice must not move ahead of
        // the server's answer. The same check after the toast shows that the failure does not move
        // it either.
        QVERIFY(numeric->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(!CustomToast::shown().isEmpty(), 10000);
        QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
        QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Failed to update the code type"));
        QVERIFY(numeric->isChecked());
        QCOMPARE(provider.codeType(), QStringLiteral("Numeric"));
    }

    // The hub lists the card before the customer display's, and its tap
    // opens the screen.
    void hubCardOpensTheScreen()
    {
        int opened = 0;
        nav::registry().provide<nav::Id::ItemCodeSettings>([&opened]() -> QWidget * {
            ++opened;
            return new QWidget;
        });
        // A second registered screen gives the order of the cards something to be checked against.
        // It does not touch the counter, so opening it by mistake would leave the count at 0.
        nav::registry().provide<nav::Id::CfdSettings>([]() -> QWidget * { return new QWidget; });
        auto offline = std::make_unique<ApiClient>(testsupport::settingsAt(FakeHttpServer::closedBaseUrl()));
        localdb::LocalStore store;
        settings::SettingProvider settingState(*offline, store);
        // The holder's refresh may still be out: the client goes first, and
        // a reply deleted with it never reaches the holder.
        const auto clientFirst = qScopeGuard([&offline] { offline.reset(); });
        // Built after the guard and so destroyed before it: the hub goes first, then the client,
        // then the setting state.
        settings::SettingScreen hub(settingState);
        hub.resize(1280, 800);
        hub.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hub));
        QCOMPARE(hub.shownCards(),
                 (QStringList{QStringLiteral("setting_item_code"), QStringLiteral("cfd_customer_display_settings")}));
        // Takes the first card in the order of the child widgets, which is expected to match the
        // order of the list checked above.
        auto *card = hub.findChildren<QFrame *>(QStringLiteral("settingCard")).first();
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(opened, 1);
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

// The QApplication is created before the test object, as its window member requires.
QTEST_MAIN(TestItemCodeScreen)
#include "tst_item_code_screen.moc"
