// The banners above the menu: which one shows for which login and state,
// the web-store promotion, the real-menu chooser with its clearing of the
// sample menu, and the test online order against a fake back end.

#include "ordering_module/view/widgets/add_real_menu_options.h"
#include "ordering_module/view/widgets/clear_dummy_data_dialog.h"
#include "ordering_module/view/widgets/dummy_menu_banner.h"
#include "ordering_module/view/widgets/onboarding_promo_banners.h"
#include "ordering_module/view/widgets/ordering_banner.h"
#include "ordering_module/view/widgets/test_online_order.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "local_database_source/models/menu/menu_models.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// Drives the banners above the menu through their own buttons and checks what follows: texts,
// opened pages, toasts and sent requests. One stacked widget serves as navigator and toast host
// for the whole run, while preferences, the menu provider and the page stack are reset before each
// test. The preferences a test writes decide which banner the factory returns, and registered
// factories and callbacks take the place of the screens and the browser behind the buttons. The
// test order goes over HTTP to a local server, with this one-item menu as its source.
const char *kMenu = R"({"menuId": "0", "menuName": "Main Menu", "CategoryList": [
  {"CategryId": 10, "CategryName": "Pizza", "CategryStatus": 1, "ParentId": 0, "ItemListWidget": [
    {"ItemId": 1, "ItemName": "Margherita", "Price": 100.0}]}]})";

using testsupport::openDialog;
using testsupport::toastTexts;

}   // namespace

class TestOrderingBanners : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void whichBanner_data();
    void whichBanner();
    void promoFollowsTheStore_data();
    void promoFollowsTheStore();
    void webStoreAddress();
    void chooserWithoutSampleMenu();
    void clearingTheSampleMenu();
    void testOrder_data();
    void testOrder();

private:
    // Holds the preferences file and removes it when the test object goes.
    QTemporaryDir m_dir;
    // A widget can be a plain member because QTEST_MAIN creates the application object before the
    // test object and destroys it after.
    QStackedWidget m_host;
    // Widgets and dialogs get this as a raw pointer. It is replaced in init(), after cleanup() has
    // deleted the dialogs of the test before.
    std::unique_ptr<menu::MenuProvider> m_menu;
};

void TestOrderingBanners::initTestCase()
{
    // Toasts are later compared with English text, so the texts must be loaded before any test
    // runs.
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_dir.isValid());
    // Has to come before AppPref::init(), so that the preferences are kept in the temporary
    // directory.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    navigatorKey().attach(&m_host);
    m_host.resize(1200, 800);
    m_host.show();
    CustomToast::setHost(&m_host);
}

void TestOrderingBanners::init()
{
    // The baseline is an admin with a real menu and the questions done, which shows no banner. A
    // test then changes just the preferences it is about.
    QVERIFY(QCoro::waitFor(AppPref::setIsAdminLogin(true)));
    QVERIFY(QCoro::waitFor(AppPref::setIsDummyData(false)));
    QVERIFY(QCoro::waitFor(AppPref::setQuestionCompleted(true)));
    QVERIFY(QCoro::waitFor(AppPref::setShopSubDomain(QString())));
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    m_menu = std::make_unique<menu::MenuProvider>();
    // Leaves exactly one page on the stack, so the depth checks below count from 1.
    navigatorKey().pushAndRemoveAll(new QWidget);
    CustomToast::closeAll();
}

void TestOrderingBanners::cleanup()
{
    // A dialog may own another: delete through guards.
    QList<QPointer<QWidget>> dialogs;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // The host is a top-level widget too and must outlive the single test, hence the filter
        // for dialogs.
        if (qobject_cast<QDialog *>(w))
            dialogs << w;
    }
    for (const QPointer<QWidget> &dialog : dialogs)
        delete dialog.data();
    // Factories registered by a test may capture its local variables by reference, as the counter
    // in promoFollowsTheStore() is, so they must not outlast it.
    nav::registry().clear();
}

void TestOrderingBanners::whichBanner_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("sampleMenu");
    QTest::addColumn<bool>("questionsDone");
    QTest::addColumn<QString>("banner");
    QTest::newRow("admin with the sample menu") << true << true << false << "dummyMenuBanner";
    // Together with the row before, this shows that the questions have no say while the sample
    // menu is in use.
    QTest::newRow("sample menu wins over the questions") << true << true << true << "dummyMenuBanner";
    QTest::newRow("admin, questions open") << true << false << false << "onboardingPromoBanners";
    QTest::newRow("admin, all done") << true << false << true << "";
    // The same sample menu that gives an admin a banner gives a cashier none; the empty name
    // stands for no banner.
    QTest::newRow("cashier with the sample menu") << false << true << false << "";
}

void TestOrderingBanners::whichBanner()
{
    QFETCH(bool, admin);
    QFETCH(bool, sampleMenu);
    QFETCH(bool, questionsDone);
    QFETCH(QString, banner);
    QVERIFY(QCoro::waitFor(AppPref::setIsAdminLogin(admin)));
    QVERIFY(QCoro::waitFor(AppPref::setIsDummyData(sampleMenu)));
    QVERIFY(QCoro::waitFor(AppPref::setQuestionCompleted(questionsDone)));
    QWidget parent;
    // Declared after its parent and so destroyed first, which takes the banner off the parent's
    // child list before the parent deletes its children.
    std::unique_ptr<QWidget> shown(orderingBanner(&parent, false, {m_menu.get(), nullptr, {}, {}, {}}));
    // The factory returns null when there is nothing to show, which is mapped to the empty name of
    // the data rows.
    QCOMPARE(shown ? shown->objectName() : QString(), banner);
    if (auto *dummy = qobject_cast<DummyMenuBanner *>(shown.get())) {
        // Neither way to a real menu is built: the banner does not offer one.
        QVERIFY(!dummy->addButton());
        QVERIFY(dummy->testOrderButton());
    }
}

void TestOrderingBanners::promoFollowsTheStore_data()
{
    QTest::addColumn<QString>("subDomain");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("site");
    // The last two columns hold text keys here, while the live rows give the site as the literal
    // address. That is why the test translates the site only when the store is not live.
    QTest::newRow("not live") << "" << false << "menu_screen_website_built_by_us"
                              << "menu_screen_website_being_set_up";
    QTest::newRow("live") << "pizzahut" << false << "menu_screen_website_built_by_us_live_now"
                          << "pizzahut.tablorix.store";
    QTest::newRow("live, phone") << "pizzahut" << true << "menu_screen_website_built_by_us_live_now"
                                 << "pizzahut.tablorix.store";
}

void TestOrderingBanners::promoFollowsTheStore()
{
    QFETCH(QString, subDomain);
    QFETCH(bool, narrow);
    QFETCH(QString, caption);
    QFETCH(QString, site);
    QVERIFY(QCoro::waitFor(AppPref::setShopSubDomain(subDomain)));
    QVERIFY(QCoro::waitFor(AppPref::setQuestionCompleted(false)));
    const bool live = !subDomain.isEmpty();
    QList<QUrl> opened;
    int starts = 0;
    // Provided before the banner is built, because without this screen the promotion has no start
    // button, as webStoreAddress() checks.
    nav::registry().provide<nav::Id::OnboardingQuestions>([&starts] {
        ++starts;
        return new QWidget;
    });
    QWidget parent;
    // The last argument receives the address to open. Recording it keeps a browser from starting
    // and lets the test compare the exact URL.
    std::unique_ptr<QWidget> shown(orderingBanner(
        &parent, narrow, {m_menu.get(), nullptr, {}, QStringLiteral("tablorix.store"), [&opened](const QUrl &url) {
                              opened << url;
                              return true;
                          }}));
    auto *promo = qobject_cast<OnboardingPromoBanners *>(shown.get());
    QVERIFY(promo);
    QCOMPARE(promo->captionText(), l10n::tr(caption.toLatin1().constData()));
    QCOMPARE(promo->siteText(), live ? site : l10n::tr(site.toLatin1().constData()));
    QCOMPARE(promo->visitButton()->isEnabled(), live);
    // The narrow layout leaves the test order button out altogether, so the pointer is null there
    // and is checked before use.
    QCOMPARE(promo->testOrderButton() != nullptr, !narrow);
    if (promo->testOrderButton())
        QCOMPARE(promo->testOrderButton()->isEnabled(), live);
    // The start button never depends on the store.
    QVERIFY(promo->startButton() && promo->startButton()->isEnabled());
    promo->startButton()->click();
    QCOMPARE(starts, 1);
    // The page from init() plus the questions page just opened.
    QCOMPARE(navigatorKey().depth(), 2);
    // Clicked in the not-live row as well: the button is disabled then, and the list of opened
    // addresses has to stay empty.
    promo->visitButton()->click();
    QCOMPARE(opened, live ? QList<QUrl>{QUrl(QStringLiteral("https://pizzahut.tablorix.store"))} : QList<QUrl>{});
}

void TestOrderingBanners::webStoreAddress()
{
    const QString domain = QStringLiteral("shops.example.test");
    QCOMPARE(webStoreUrl(QStringLiteral("cafe"), domain), QUrl(QStringLiteral("https://cafe.shops.example.test")));
    // Emptied by the time of the tap: the placeholder on the same domain.
    QCOMPARE(webStoreUrl(QString(), domain), QUrl(QStringLiteral("https://yourrestaurant.shops.example.test")));
    // Without the start screen the promotion offers no start button.
    QVERIFY(QCoro::waitFor(AppPref::setQuestionCompleted(false)));
    QWidget parent;
    std::unique_ptr<QWidget> shown(orderingBanner(&parent, false, {m_menu.get(), nullptr, {}, {}, {}}));
    QVERIFY(!qobject_cast<OnboardingPromoBanners *>(shown.get())->startButton());
}

// Without the sample menu each way opens its screen at once, no question
// asked; the upload comes first, the manual entry last.
void TestOrderingBanners::chooserWithoutSampleMenu()
{
    // Stays at 0 through both rounds, as there is no sample menu to clear.
    int clears = 0;
    AddRealMenuOptions::Ways ways;
    // Each way builds a page with its own object name, so the test can tell from the navigator's
    // current page which one was opened.
    ways.aiUpload = [] {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("upload"));
        return w;
    };
    ways.manualEntry = [] {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("manual"));
        return w;
    };
    ways.menu = m_menu.get();
    // A QCoro task starts at once, and this one has no co_await, so it is finished by the time the
    // call returns.
    ways.clear = [&clears]() -> QCoro::Task<bool> {
        ++clears;
        co_return true;
    };
    // A press beside the dialog, on the window beneath, closes it.
    QPointer<QDialog> dismissed = qobject_cast<QDialog *>(showAddRealMenuChooser(navigatorKey().current(), ways));
    QVERIFY(dismissed && dismissed->isVisible());
    QTest::mouseClick(navigatorKey().current(), Qt::LeftButton);
    QTRY_VERIFY(!dismissed || !dismissed->isVisible());
    // Dismissing the chooser opened no page.
    QCOMPARE(navigatorKey().depth(), 1);

    auto *dialog = qobject_cast<QDialog *>(showAddRealMenuChooser(navigatorKey().current(), ways));
    QVERIFY(dialog);
    auto *options = dialog->findChild<AddRealMenuOptions *>();
    QVERIFY(options->closeButton());
    // A smaller y is higher up: the upload card sits above the manual one.
    QVERIFY(options->uploadCard()->y() < options->manualCard()->y());
    options->manualCard()->click();
    // Checked without waiting, so the page has to open within the click itself; the dialog may
    // close a little later.
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("manual"));
    QCOMPARE(clears, 0);
    QTRY_VERIFY(!openDialog<QDialog>());
}

void TestOrderingBanners::clearingTheSampleMenu()
{
    // With this flag set, choosing a way first asks for confirmation.
    QVERIFY(QCoro::waitFor(AppPref::setIsDummyData(true)));
    // Taken from the front, one per clearing: the first fails, the second succeeds. Were the
    // cancelled round to clear anything, it would use up the failure and the later checks would
    // see the wrong answer.
    QList<bool> answers{false, true};
    menu::MenuProvider &menuState = *m_menu;
    AddRealMenuOptions::Ways ways;
    ways.aiUpload = [] {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("upload"));
        return w;
    };
    // clear() returns only a bool; the error text travels through this provider, so it must be the
    // same one that clear() reports to.
    ways.menu = m_menu.get();
    // The first clearing fails, the second works, as the menu loader reports.
    ways.clear = [&answers, &menuState]() -> QCoro::Task<bool> {
        // Reports the start without an error, then below the end, with a message only on failure.
        menuState.setClearingSampleMenu(true, std::nullopt);
        const bool ok = answers.takeFirst();
        menuState.setClearingSampleMenu(
            false, ok ? std::nullopt : std::optional<QString>(QStringLiteral("Couldn't clear the sample menu.")));
        co_return ok;
    };
    auto *chooser = qobject_cast<QDialog *>(showAddRealMenuChooser(navigatorKey().current(), ways));
    auto *options = chooser->findChild<AddRealMenuOptions *>();
    // No manual way was given, so its card is missing.
    QVERIFY(!options->manualCard());

    // Cancel: the chooser stays and nothing opens.
    options->uploadCard()->click();
    auto *confirm = openDialog<ClearDummyDataDialog>();
    QVERIFY(confirm);
    confirm->cancelButton()->click();
    QTRY_VERIFY(!openDialog<ClearDummyDataDialog>());
    QVERIFY(chooser->isVisible());
    QCOMPARE(navigatorKey().depth(), 1);

    options->uploadCard()->click();
    // Looked up again, since the first confirmation was closed by Cancel.
    confirm = openDialog<ClearDummyDataDialog>();
    QVERIFY(confirm);
    confirm->continueButton()->click();
    // After a failure the dialog stays open with both buttons enabled, so the user can retry or
    // give up, and no page has opened yet.
    QTRY_COMPARE(confirm->errorText(), QStringLiteral("Couldn't clear the sample menu."));
    QVERIFY(confirm->isVisible());
    QVERIFY(confirm->continueButton()->isEnabled() && confirm->cancelButton()->isEnabled());
    QCOMPARE(navigatorKey().depth(), 1);

    confirm->continueButton()->click();
    // The upload page is pushed only after clear() has returned true.
    QTRY_COMPARE(navigatorKey().depth(), 2);
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("upload"));
    QTRY_VERIFY(!openDialog<ClearDummyDataDialog>());
    QTRY_VERIFY(!chooser->isVisible() || !openDialog<QDialog>());
}

void TestOrderingBanners::testOrder_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("requests");
    QTest::newRow("sent") << "" << 200 << "Test online order placed" << 1;
    QTest::newRow("refused") << "" << 500 << "Exception: Failed to place test online order. Status code: 500" << 1;
    // The search text matches no item of the menu, so there is nothing to order and no request may
    // go out.
    QTest::newRow("nothing shown") << "zzz" << 200 << "No menu item found to place a test order" << 0;
}

void TestOrderingBanners::testOrder()
{
    QFETCH(QString, search);
    QFETCH(int, status);
    QFETCH(QString, toast);
    QFETCH(int, requests);
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    // The body reports success in the 500 row too, so the failure toast there has to come from the
    // status code.
    server.reply("POST", QStringLiteral("/api/TablorixWD/SaveCartWD_TestOrder"),
                 testsupport::CannedReply::json(R"({"success": true})", status));
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(server.baseUrl()));
    ApiClient client(settings);
    // Placing a test order needs only the client here; the other stores are left null.
    ordering::OrderRepository orders(&client, nullptr, nullptr,
                                     localdb::TypedBox<shop::OfflinePaymentMethodDataModel>(nullptr, {}, nullptr));
    m_menu->showMenu(menu::MenuModel::fromJson(nlohmann::ordered_json::parse(kMenu)));
    // Pizza, the only category of kMenu.
    m_menu->setSelectedCategoryId(10);
    // Without the typing delay the filter is applied at once or within a few event loop turns,
    // which the wait below covers.
    m_menu->setSearchDebounceInterval(0);
    m_menu->setSearchItemName(search);
    // The filtered list must be empty exactly when a search text was given; ordering before that
    // would use the old list.
    QTRY_COMPARE(m_menu->getFilteredItems().isEmpty(), !search.isEmpty());

    // Blocks until the reply has been handled, so the toast and the recorded request can be
    // checked without polling.
    QCoro::waitFor(placeTestOnlineOrder(*m_menu, orders));
    QVERIFY2(toastTexts().contains(toast), qPrintable(toastTexts().join(QLatin1Char('|'))));
    const QList<testsupport::RecordedRequest> sent =
        server.requestsTo(QStringLiteral("/api/TablorixWD/SaveCartWD_TestOrder"));
    QCOMPARE(sent.size(), requests);
    // The row without a match sends nothing, so there is no body to parse.
    if (!sent.isEmpty()) {
        const auto body = nlohmann::ordered_json::parse(sent.first().body.toStdString());
        QCOMPARE(body["items"][0]["order_itemname"].get<std::string>(), std::string("Margherita"));
        QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/json; charset=UTF-8"));
    }
}

QTEST_MAIN(TestOrderingBanners)
#include "tst_ordering_banners.moc"
