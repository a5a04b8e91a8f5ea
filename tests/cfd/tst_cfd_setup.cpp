// What the module's setup registers and what its start does: the feeder as
// the order workflow's display, and the connect mode told to the host.

#include "cfd/cfd_setup.h"

#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/fake_channels.h"
#include "cfd/feed_holders.h"
#include "cfd/services/customer_display_service.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"

#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// The checkout holder with the parts it is made of.
QStringList connectModes(const cfdtest::FakeChannels &channels)
{
    // One entry for each call, made of the method and its argument, such as "setConnectMode
    // physical", in the order the calls were made.
    QStringList modes;
    for (const cfdtest::FakeChannels::Call &call : channels.callsOn(QStringLiteral("pos/display_manager")))
        modes.append(call.call.method + QLatin1Char(' ') + call.call.arguments.toString());
    return modes;
}

}   // namespace

// The tests share one registry and one set of faked channels, and Qt Test runs the slots in the
// order of declaration. setupBuildsNothing has to stay first, because the later tests build the
// services it expects unbuilt.
class TstCfdSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void setupBuildsNothing();
    void startTellsTheHostAndFollowsTheMode();
    void theFeederServesTheOrderWorkflow();
    void aConnectedDisplayGetsTheState();

private:
    // The start, once per run as the program does, by whichever test needs it first.
    void startOnce()
    {
        if (!m_started)
            cfd::start();
        m_started = true;
    }

    QTemporaryDir m_dir;
    // Keeps the calls of the whole run and is not emptied between tests, so expected lists include
    // what earlier tests caused.
    cfdtest::FakeChannels m_channels;
    bool m_started = false;
};

// The channels and the holders the feeder depends on are in place before cfd::setup() adds the
// module's own entries to the registry.
void TstCfdSetup::initTestCase()
{
    QVERIFY(prepareCustomerDisplay(m_dir.path(), &m_channels));

    registerFeedHolders(getIt());
    cfd::setup();
}

// Registering must neither construct a service nor send the host a message; both are left to the
// first use or the start.
void TstCfdSetup::setupBuildsNothing()
{
    QVERIFY(getIt().isRegistered<ordering::CustomerDisplayFeed>());
    QVERIFY(!getIt().isBuilt<cfd::CustomerDisplayService>());
    QVERIFY(!getIt().isBuilt<cfd::CfdSettingsController>());
    QVERIFY(!getIt().isBuilt<CartProvider>());
    QVERIFY(m_channels.calls.isEmpty());
}

// The start tells the host the current mode once, and after that only a change of the mode is
// passed on.
void TstCfdSetup::startTellsTheHostAndFollowsTheMode()
{
    startOnce();
    QVERIFY(getIt().isBuilt<cfd::CustomerDisplayService>());
    cfd::CfdSettingsController &settings = getIt().get<cfd::CfdSettingsController>();
    // Read at once: the fresh record.
    QCOMPARE(settings.settings(), shop::CustomerDisplaySettingsModel());
    QCOMPARE(connectModes(m_channels), QStringList{"setConnectMode physical"});
    // A change of another setting must not repeat the mode to the host.
    settings.setShowLogo(false);
    // The same mode is set twice in a row, but the host hears of it once.
    QCoro::waitFor(settings.setConnectDisplayMode(QStringLiteral("simulate_connected")));
    QCoro::waitFor(settings.setConnectDisplayMode(QStringLiteral("simulate_connected")));
    QCoro::waitFor(settings.setConnectDisplayMode(QStringLiteral("simulate_disconnected")));
    QCOMPARE(connectModes(m_channels), (QStringList{"setConnectMode physical", "setConnectMode simulate_connected",
                                                    "setConnectMode simulate_disconnected"}));
}

void TstCfdSetup::theFeederServesTheOrderWorkflow()
{
    ordering::CustomerDisplayFeed &feed = getIt().get<ordering::CustomerDisplayFeed>();
    // Both registered types lead to one object. The cast makes the addresses comparable, as a base
    // class part may lie at another address than the whole object.
    QCOMPARE(&feed, static_cast<ordering::CustomerDisplayFeed *>(&getIt().get<cfd::CustomerDisplayService>()));
    feed.pushPaymentForCart(QStringLiteral("Cash"), 10);
    QVERIFY(getIt().get<cfd::CustomerDisplayService>().isQuickSettleOpen());
    // Also leaves the shared feeder without an open dialog for the next test.
    feed.closeQuickSettleDialog();
    QVERIFY(!getIt().get<cfd::CustomerDisplayService>().isQuickSettleOpen());
}

// On connecting, the configuration goes out first and the current screen after it. The list spans
// the whole run, so it also shows that the payment pushed by the test before, with no display
// connected, never went to this channel.
void TstCfdSetup::aConnectedDisplayGetsTheState()
{
    startOnce();
    QVERIFY(m_channels.tellConnected(true).isSuccess());
    QStringList screens;
    for (const cfdtest::FakeChannels::Call &call : m_channels.callsOn(QStringLiteral("pos/customer_display")))
        screens.append(call.call.method + QLatin1Char(' ')
                       + call.call.arguments.toMap().value(QStringLiteral("screen")).toString());
    QCOMPARE(screens, (QStringList{"updateCart config", "updateCart idle"}));
}

// Runs without a GUI application, so no widget may be created in these tests.
QTEST_GUILESS_MAIN(TstCfdSetup)
#include "tst_cfd_setup.moc"
