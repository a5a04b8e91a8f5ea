// The root of the user interface: its after-frame steps, the wake lock, the
// shared state holders it exposes and the registry it is built on.
#include "core/core_setup.h"
#include "core/device/wake_lock.h"
#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "startup/my_app.h"
#include "ordering_module/cart/cart_provider.h"
#include "print_module/controller/printer_provider.h"
#include "startup/process_start.h"
#include "startup/provider_manager.h"
#include "admin_module/feedback_system/feedback_provider.h"
#include "admin_module/manage_outlet/manage_outlet_provider.h"
#include "admin_module/manage_outlet/manage_outlet_repository.h"
#include "admin_module/manage_outlet/outlet_information_provider.h"
#include "shared/navigation/navigator.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests the root widget, its provider scope and the service registry, with fakes in place of the
// wake lock and the sound player. The registry, the preferences and the audio player are global
// and live through the whole run, so what one test builds or stores is seen by the later ones.
// initTestCase() fills the registry once; the tests that show MyApp then wait for
// afterFrameStepsDone before they look at results.
class FakeWakeLock : public WakeLock {
public:
    void enable() override { enabled = true; }
    void disable() override { enabled = false; }
    bool isEnabled() const override { return enabled; }
    bool enabled = false;
};

// Records the calls instead of making sound. isPlaying() stays false, so code that asks never
// finds a sound under way.
class FakePlayer : public SoundPlayer {
public:
    void play(const QString &name) override { played << name; }
    void stop() override { ++stops; }
    void setLooping(bool on) override { looping = on; }
    bool isPlaying() const override { return false; }
    QStringList played;
    int stops = 0;
    bool looping = false;
};

// A holder made anew at every registry lookup.
class FreshHolder : public QObject {};
// A holder the root obtains at its first build.
class EagerHolder : public QObject {};

}   // namespace

class TestRoot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Has to run before the tests that fetch CartProvider: Qt Test calls the slots in declaration
    // order, and once the cart is built the isBuilt checks in this one fail.
    void buildingTheRootLooksUpOnlyConnectivity();
    void rootAndRegistryShareSingletons();
    void factoryEntryKeepsItsOwnObject();
    void outletAndFeedbackHoldersKeepTheirLifetimes();
    void nonLazyEntryIsObtainedAtFirstBuild();
    void secondSetupFailsAndChangesNothing();
    void stopAllSoundsBeforeThePlayerExists();
    void updateCheckOnlyWithAShopId_data();
    void updateCheckOnlyWithAShopId();
    void wakeLockFollowsTheForeground_data();
    void wakeLockFollowsTheForeground();
    void afterFrameStepsRunUnderAnOpaqueScreen();

private:
    QTemporaryDir m_dir;
};

void TestRoot::initTestCase()
{
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // As the start does before the setups.
    core::registerStartServices();
    // Called once for the whole class, because a second call throws, as
    // secondSetupFailsAndChangesNothing() checks.
    setupDependencyInjection();
}

void TestRoot::buildingTheRootLooksUpOnlyConnectivity()
{
    QVERIFY(!getIt().isBuilt<ConnectivityProvider>());
    ProviderScope scope(ProviderManager::getProviders());
    scope.mount();
    QVERIFY(getIt().isBuilt<ConnectivityProvider>());
    QVERIFY(!getIt().isBuilt<CartProvider>());
    QVERIFY(!getIt().isBuilt<PrinterProvider>());
    // The scope answers for the cart although the check above has just found it unbuilt, so
    // offering a holder does not create it.
    QVERIFY(scope.provides<CartProvider>());
}

void TestRoot::rootAndRegistryShareSingletons()
{
    ProviderScope scope(ProviderManager::getProviders());
    CartProvider &throughRoot = scope.read<CartProvider>();
    // Compared by address: equal contents would not prove that the root and the registry hand out
    // one shared cart.
    QCOMPARE(&throughRoot, &getIt().get<CartProvider>());
    QCOMPARE(&scope.read<ConnectivityProvider>(), &getIt().get<ConnectivityProvider>());
}

void TestRoot::factoryEntryKeepsItsOwnObject()
{
    getIt().registerFactory<FreshHolder>([] { return std::make_unique<FreshHolder>(); });
    std::vector<ProviderEntry> entries;
    entries.push_back(ProviderEntry::fromRegistry<FreshHolder>());
    ProviderScope scope(std::move(entries));
    FreshHolder *first = &scope.read<FreshHolder>();
    // The registry factory makes a new object at each lookup, so the same address twice means the
    // scope keeps the one it obtained first.
    QCOMPARE(&scope.read<FreshHolder>(), first);
    const std::unique_ptr<FreshHolder> direct = getIt().create<FreshHolder>();
    // Both objects are still alive here, so different addresses do prove two objects.
    QVERIFY(direct.get() != first);
}

// Each outlet form gets its own state (and building one looks up the outlet
// repository); the outlet list and the feedback are shared, and the root
// exposes those two.
void TestRoot::outletAndFeedbackHoldersKeepTheirLifetimes()
{
    using manageoutlet::OutletInformationProvider;
    // Holds only while no earlier test has looked up the repository, as the registry is shared by
    // the run.
    QVERIFY(!getIt().isBuilt<manageoutlet::ManageOutletRepository>());
    const std::unique_ptr<OutletInformationProvider> first = getIt().create<OutletInformationProvider>();
    const std::unique_ptr<OutletInformationProvider> second = getIt().create<OutletInformationProvider>();
    QVERIFY(first && second && first.get() != second.get());
    QVERIFY(getIt().isBuilt<manageoutlet::ManageOutletRepository>());
    for (int index = 0; index < OutletInformationProvider::kFieldCount; ++index)
        QVERIFY(first->field(index).isEmpty());
    first->dispose();
    // Disposing one form's state must leave the other form usable.
    QVERIFY(first->isDisposed() && !second->isDisposed());

    auto &outlets = getIt().get<manageoutlet::ManageOutletProvider>();
    QCOMPARE(&getIt().get<manageoutlet::ManageOutletProvider>(), &outlets);
    QVERIFY(outlets.outletList().isEmpty());
    ProviderScope scope(ProviderManager::getProviders());
    QCOMPARE(&scope.read<manageoutlet::ManageOutletProvider>(), &outlets);
    QCOMPARE(&scope.read<feedback::FeedbackProvider>(), &getIt().get<feedback::FeedbackProvider>());
    QVERIFY(!scope.provides<OutletInformationProvider>());
}

void TestRoot::nonLazyEntryIsObtainedAtFirstBuild()
{
    getIt().registerLazySingleton<EagerHolder>([] { return std::make_unique<EagerHolder>(); });
    std::vector<ProviderEntry> entries;
    // The false makes the entry non-lazy: mount() obtains it without any read, while constructing
    // the scope alone does not, as the two checks around mount() show.
    entries.push_back(ProviderEntry::fromRegistry<EagerHolder>(false));
    ProviderScope scope(std::move(entries));
    QVERIFY(!getIt().isBuilt<EagerHolder>());
    scope.mount();
    QVERIFY(getIt().isBuilt<EagerHolder>());
}

void TestRoot::secondSetupFailsAndChangesNothing()
{
    // Fetched before the failing call, so the comparison afterwards shows that the refused setup
    // did not replace a holder already in use.
    CartProvider *cart = &getIt().get<CartProvider>();
    QVERIFY_THROWS_EXCEPTION(di::RegistryError, setupDependencyInjection());
    QCOMPARE(&getIt().get<CartProvider>(), cart);
}

void TestRoot::stopAllSoundsBeforeThePlayerExists()
{
    // The player is global, so the state without one is set here and not assumed.
    setAudioPlayer(nullptr);
    SoundManager::stopAllSounds();   // nothing to stop, nothing to report
    QVERIFY(!audioPlayer());
}

void TestRoot::updateCheckOnlyWithAShopId_data()
{
    QTest::addColumn<QString>("shopId");   // "<unset>" leaves it out
    QTest::addColumn<int>("checks");
    QTest::newRow("no shop id") << QStringLiteral("<unset>") << 0;
    QTest::newRow("shop id") << QStringLiteral("42") << 1;
}

void TestRoot::updateCheckOnlyWithAShopId()
{
    QFETCH(QString, shopId);
    QFETCH(int, checks);
    // Rows run in order on one preference file: the first has none stored.
    if (shopId == QLatin1String("<unset>"))
        QVERIFY(!AppPref::getShopId());
    else
        QVERIFY(QCoro::waitFor(AppPref::setShopId(shopId)));

    int calls = 0;
    QWidget *context = nullptr;
    FakePlayer *player = nullptr;
    MyAppOptions options;
    // Captures locals by reference, which is sound because they are declared before the inner
    // block and so outlive the app that runs the check.
    options.updateCheck = [&calls, &context](QWidget *caller) -> QCoro::Task<> {
        ++calls;
        context = caller;
        co_return;
    };
    options.makeSoundPlayer = [&player] { return player = new FakePlayer; };
    options.makeWakeLock = [] { return std::make_unique<FakeWakeLock>(); };
    {
        MyApp app(std::move(options));
        // The spy must exist before show(); a signal emitted earlier would go unseen and wait()
        // would time out.
        QSignalSpy done(&app.state(), &MyAppState::afterFrameStepsDone);
        app.resize(800, 600);
        app.show();
        QVERIFY(done.wait(10000));
        QCOMPARE(calls, checks);
        if (checks)
            QCOMPARE(context, &app);
        QCOMPARE(audioPlayer(), player);
        QVERIFY(player->looping);
        QCOMPARE(AppPref::getWindowsVersion(), std::optional<QString>(AppPref::programVersion()));
        // Asks for another paint and gives it 50 ms to happen; the count must stay at 1 with a
        // shop id and at 0 without.
        app.update();
        QTest::qWait(50);
        QCOMPARE(calls, checks);   // once per run, not per frame
    }
    // Clears the global player so that the next row or test does not start with this one's.
    setAudioPlayer(nullptr);
}

// A screen that fills the root hides the root's own painting; its frames
// still count, or the sound player is never made.
void TestRoot::afterFrameStepsRunUnderAnOpaqueScreen()
{
    FakePlayer *player = nullptr;
    MyAppOptions options;
    // The preference file still holds shop id 42 from the earlier test, so the update check can
    // run here; this stub leaves it nothing to do.
    options.updateCheck = [](QWidget *) -> QCoro::Task<> { co_return; };
    options.makeSoundPlayer = [&player] { return player = new FakePlayer; };
    // The role prompt watches the terminal sync, so it comes after its start.
    QStringList steps;
    options.initNetworkSync = [&steps] { steps.append(QStringLiteral("sync")); };
    options.promptLanRole = [&steps] { steps.append(QStringLiteral("prompt")); };
    options.makeWakeLock = [] { return std::make_unique<FakeWakeLock>(); };
    {
        MyApp app(std::move(options));
        auto *screen = new QWidget;
        screen->setAutoFillBackground(true);
        // Tells Qt that the screen paints its whole area, so the root beneath it need not be
        // painted.
        screen->setAttribute(Qt::WA_OpaquePaintEvent);
        app.navigatorHost()->addWidget(screen);
        app.navigatorHost()->setCurrentWidget(screen);
        QSignalSpy done(&app.state(), &MyAppState::afterFrameStepsDone);
        app.resize(800, 600);
        app.show();
        QVERIFY(done.wait(10000));
        QCOMPARE(audioPlayer(), player);
        // Comparing the whole list catches a missing or repeated step as well as a wrong order.
        QCOMPARE(steps, (QStringList{"sync", "prompt"}));
    }
    setAudioPlayer(nullptr);
}

void TestRoot::wakeLockFollowsTheForeground_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("active") << int(Qt::ApplicationActive) << true;
    QTest::newRow("inactive") << int(Qt::ApplicationInactive) << false;
    QTest::newRow("hidden") << int(Qt::ApplicationHidden) << false;
    QTest::newRow("suspended") << int(Qt::ApplicationSuspended) << false;
}

void TestRoot::wakeLockFollowsTheForeground()
{
    QFETCH(int, state);
    QFETCH(bool, enabled);
    MyAppOptions options;
    options.makeSoundPlayer = [] { return new FakePlayer; };
    FakeWakeLock *lock = nullptr;
    options.makeWakeLock = [&lock] {
        auto fake = std::make_unique<FakeWakeLock>();
        // The app receives the lock itself; this plain pointer only observes it and is valid as
        // long as the app keeps the lock.
        lock = fake.get();
        return fake;
    };
    MyApp app(std::move(options));
    // The app has not been shown yet, so the lock is taken without waiting for a frame.
    QVERIFY(lock && lock->enabled);
    app.state().didChangeAppLifecycleState(Qt::ApplicationState(state));
    QCOMPARE(lock->enabled, enabled);
    // Coming back to the foreground takes the lock again; in the "active" row this repeats the
    // state and must change nothing.
    app.state().didChangeAppLifecycleState(Qt::ApplicationActive);
    QVERIFY(lock->enabled);
    app.state().dispose();
    // Reads the fake after dispose(), so dispose() has to release the lock without destroying the
    // object.
    QVERIFY(!lock->enabled);
    setAudioPlayer(nullptr);
}

QTEST_MAIN(TestRoot)
#include "tst_root.moc"
