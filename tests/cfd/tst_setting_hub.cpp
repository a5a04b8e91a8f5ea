// The settings hub: cards per row and their width by the window's width, and
// which cards it lists.

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/setting_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using settings::SettingScreen;

namespace {

// Checks the settings hub's layout arithmetic and the cards it lists at different window widths.
// The arithmetic is tested through static functions without a window, and the listing through a
// real SettingScreen that is shown, clicked and resized. The customer display card needs both a
// wide enough window and a screen provided in the navigation registry. That registry is global, so
// it is emptied before each test and after the last.
const QString kCfdCard = QStringLiteral("cfd_customer_display_settings");

}   // namespace

class TstSettingHub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        ApiSettings offline;
        offline.setBaseUrl(ApiEndpoint::Main, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
        m_client = std::make_unique<ApiClient>(offline);
        m_settings = std::make_unique<settings::SettingProvider>(*m_client, m_store);
    }
    // Besides resetting the cards, this drops a factory that holds a reference to a finished
    // test's local counter.
    void init() { nav::registry().clear(); }
    void cleanupTestCase() { nav::registry().clear(); }

    void cardsPerRowByWidth_data();
    void cardsPerRowByWidth();
    void customerDisplayCardOnWideScreensOnly_data();
    void customerDisplayCardOnWideScreensOnly();
    void screensNotOfferedHaveNoCard();

private:
    QTemporaryDir m_prefs;
    std::unique_ptr<ApiClient> m_client;
    localdb::LocalStore m_store;
    std::unique_ptr<settings::SettingProvider> m_settings;
};

// The widths sit on both sides of the steps at 600 and 900. One card takes the width less 16 (599
// gives 583), two share the width less 106 (600 gives 494 / 2 = 247), and three share the width
// less 112 (900 gives 788 / 3, about 262.667).
void TstSettingHub::cardsPerRowByWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<double>("cardWidth");
    QTest::newRow("599") << 599.0 << 1 << 583.0;
    QTest::newRow("600") << 600.0 << 2 << 247.0;
    QTest::newRow("899") << 899.0 << 2 << 396.5;
    QTest::newRow("900") << 900.0 << 3 << 262.666;
    QTest::newRow("1280") << 1280.0 << 3 << 389.333;
}

void TstSettingHub::cardsPerRowByWidth()
{
    QFETCH(double, width);
    QFETCH(int, perRow);
    QFETCH(double, cardWidth);
    QCOMPARE(SettingScreen::cardsPerRow(width), perRow);
    // The thirds are cut to three decimals in the table, so an exact comparison would fail.
    QVERIFY(qAbs(SettingScreen::cardWidth(width) - cardWidth) < 0.01);
}

void TstSettingHub::customerDisplayCardOnWideScreensOnly_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    QTest::newRow("599") << 599 << false;
    QTest::newRow("600") << 600 << true;
    QTest::newRow("1280") << 1280 << true;
}

void TstSettingHub::customerDisplayCardOnWideScreensOnly()
{
    QFETCH(int, width);
    QFETCH(bool, shown);
    int opened = 0;
    // Without a provided screen the hub has no card to list; the counter shows that a click opens
    // it exactly once.
    nav::registry().provide<nav::Id::CfdSettings>([&opened]() -> QWidget * {
        ++opened;
        return new QWidget;
    });
    SettingScreen hub(*m_settings);
    hub.resize(width, 700);
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    QCOMPARE(hub.shownCards(), shown ? QStringList{kCfdCard} : QStringList{});
    if (!shown)
        return;
    auto *card = hub.findChild<QFrame *>(QStringLiteral("settingCard"));
    // Widget widths are whole pixels, so the fraction is dropped: 389.333 becomes 389 at 1280.
    QCOMPARE(card->width(), int(SettingScreen::cardWidth(width)));
    QTest::mouseClick(card, Qt::LeftButton);
    QCOMPARE(opened, 1);
    // Narrowed below the phone width, the card goes.
    hub.resize(599, 700);
    // The same hub must update its list during the resize itself, as no event loop runs before
    // this check.
    QCOMPARE(hub.shownCards(), QStringList{});
}

// Nothing is provided after init() cleared the registry, so a wide window alone must not bring up
// a card, neither in the list nor as a widget.
void TstSettingHub::screensNotOfferedHaveNoCard()
{
    SettingScreen hub(*m_settings);
    hub.resize(1280, 800);
    hub.show();
    QCOMPARE(hub.shownCards(), QStringList{});
    QVERIFY(!hub.findChild<QFrame *>(QStringLiteral("settingCard")));
}

QTEST_MAIN(TstSettingHub)
#include "tst_setting_hub.moc"
