/*
 * Takes the program from its bare start to a mounted root. run() goes through ordered steps: the
 * services that failure reports need, the check for a running copy, the preferences, the device
 * id, the local database, the window, the service registry and the services started from it. A
 * step with its own try block reports a failure and lets the next step run. The window helpers
 * talk to the host over method channels and turn a failed reply into an exception, so that the
 * same reporting covers them.
 */
#include "startup/process_start.h"

#include "cfd/cfd_setup.h"
#include "cfd/services/customer_display_service.h"
#include "core/core_setup.h"
#include "core/device/device_info_helper.h"
#include "core/device/persistent_device_id.h"
#include "core/local_db/hive_database_manager.h"
#include "core/local_db/local_store.h"
#include "core/network/error_logger.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "engine/channel_names.h"
#include "core/analytics/analytics_service.h"
#include "settings/user_permission/permission_service.h"
#include "core/di/service_registry.h"
#include "startup/hive_registrar.h"
#include "shared/navigation/app_registry.h"
#include "startup/my_app.h"
#include "startup/provider_manager.h"
#include "startup/single_instance_guard.h"
#include "startup/single_instance_manager.h"
#if defined(TABLORIX_TEST_CONTROL)
#include "startup/test_control.h"
#endif

#include <QDebug>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace process_start {

namespace {

// The window as the app shows it; the host opened it titled "tablorix_pos".
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;
constexpr int kMinimumWidth = 800;
constexpr int kMinimumHeight = 600;

// The preferences may be the very thing that failed to open, so they are asked for the shop id
// only when open. The tags passed here end in a space because the id follows directly: "Analytics
// " and "42" give "Analytics 42".
QString shopIdTag(const char *tag)
{
    return QString::fromLatin1(tag) + (AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString());
}

// Pass false for withShopId to send the tag alone, as the steps around the single instance and the
// device id do.
void report(const char *prefix, const std::exception &error, const char *tag, bool withShopId = true)
{
    const QString message = failureMessage(QString::fromLatin1(prefix), QString::fromUtf8(error.what()));
    ErrorLogger::logError(message, withShopId ? shopIdTag(tag) : QString::fromLatin1(tag));
}

QVariantMap sizeArguments(int width, int height)
{
    return {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
}

// A failed reply is a value, not an exception; without this check the next window call would be
// sent as if the last had worked.
void requireSuccess(const engine::MethodResult &result)
{
    if (!result.isSuccess())
        throw std::runtime_error(result.errorMessage().toStdString());
}

// The window options once the window is ready to show, then to the front.
QCoro::Task<> initializeWindow()
{
    const platform::MethodChannel window(QString::fromLatin1(engine::channels::kWindowManager));
    const QString ready = QString::fromLatin1("waitUntilReadyToShow");
    // Each reply is awaited and checked before the next call, so the window has its size, place
    // and title before it is shown, and the first failure skips the rest.
    requireSuccess(co_await window.invokeMethod(ready));
    const QVariantMap size = sizeArguments(kWindowWidth, kWindowHeight);
    const QString setSize = QString::fromLatin1("setSize");
    requireSuccess(co_await window.invokeMethod(setSize, size));
    const QString center = QString::fromLatin1("center");
    requireSuccess(co_await window.invokeMethod(center));
    const QString setTitle = QString::fromLatin1("setTitle");
    const QVariantMap title{{QString::fromLatin1("title"), QString::fromLatin1("Tablorix POS")}};
    requireSuccess(co_await window.invokeMethod(setTitle, title));
    const QString show = QString::fromLatin1("show");
    requireSuccess(co_await window.invokeMethod(show));
    const QString focus = QString::fromLatin1("focus");
    requireSuccess(co_await window.invokeMethod(focus));
}

QCoro::Task<> setMinimumWindowSize()
{
    const platform::MethodChannel limits(QString::fromLatin1(engine::channels::kWindowSize));
    const QVariantMap size = sizeArguments(kMinimumWidth, kMinimumHeight);
    const QString method = QString::fromLatin1("setMinimumSize");
    requireSuccess(co_await limits.invokeMethod(method, size));
}

QCoro::Task<> bringToFront()
{
    const platform::MethodChannel window(QString::fromLatin1(engine::channels::kWindowManager));
    const QString show = QString::fromLatin1("show");
    requireSuccess(co_await window.invokeMethod(show));
    const QString focus = QString::fromLatin1("focus");
    requireSuccess(co_await window.invokeMethod(focus));
}

// Callers do not await this coroutine, so it has to catch and report its own failures; nobody else
// would see them.
QCoro::Task<> bringToFrontReported()
{
    try {
        co_await bringToFront();
    } catch (const std::exception &error) {
        report("Failed to bring window to front: ", error, "Second window handler ");
    }
}

QCoro::Task<> initializeWindowReported()
{
    try {
        co_await initializeWindow();
    } catch (const std::exception &error) {
        report("Failed to bring window to front: ", error, "Platform-specific initialization ");
    }
}

}   // namespace

QString failureMessage(const QString &prefix, const QString &error)
{
    // No stack trace can be had from a C++ exception; the marker stays so
    // that the back end splits the message as it does for every client.
    return prefix + error + QStringLiteral(":::");
}

QCoro::Task<> endLeftoverDemoSession()
{
    // A flag that was never stored counts as no demo, and nothing is written then.
    if (!AppPref::getIsDemoMode().value_or(false))
        co_return;
    // The five writes are started one after another before the first is awaited, so they do not
    // wait for each other. If one throws at its await, the remaining awaits are skipped.
    auto demo = AppPref::setIsDemoMode(false);
    auto user = AppPref::setIsUserLogin(false);
    auto admin = AppPref::setIsAdminLogin(false);
    auto signUp = AppPref::setIsSignUpDone(false);
    const QString noShop;
    auto shop = AppPref::setShopId(noShop);
    co_await std::move(demo);
    co_await std::move(user);
    co_await std::move(admin);
    co_await std::move(signUp);
    co_await std::move(shop);
}

// Returns true only when another copy holds the mark and the call to raise its window did not
// throw; the caller then ends this process. An exception gives false, and the start goes on.
bool handOverToRunningCopy(SingleInstanceGuard &guard)
{
    try {
        if (guard.tryAcquireMutex())
            return false;
        guard.bringExistingWindowToFront();
        return true;
    } catch (const std::exception &error) {
        // Without the platform's calls the activation service below decides.
        qDebug() << "Single instance mark not available:" << error.what();
        return false;
    }
}

// With a null view nothing is mounted and rootOptions goes unused; the caller then mounts the root
// itself after awaiting this, which leaves it room for steps in between, such as loading the
// translations.
QCoro::Task<> run(QStringList arguments, QWidget *view, MyAppOptions rootOptions)
{
    // Before every step: the reports of their failures go through the
    // server client.
    core::registerStartServices();

    // Nothing is open yet, so a second copy can end on the spot, before a
    // frame shows its window.
    static const std::unique_ptr<SingleInstanceGuard> guard =
        SingleInstanceGuard::create(QString::fromLatin1(SingleInstanceManager::kChannelName), arguments);
    if (handOverToRunningCopy(*guard)) {
        // _Exit runs no destructors or exit handlers and need not flush the C streams, so buffered
        // output is written out first.
        std::fflush(nullptr);
        std::_Exit(0);
    }

    // A second copy is ended by the host once it has handed over.
    try {
        auto onSecond = [](const QStringList &) { bringToFrontReported(); };
        co_await SingleInstanceManager::initialize(std::move(arguments), onSecond);
    } catch (const std::exception &error) {
        report("Failed to ensure single instance: ", error, "Single instance guard ", false);
    }

    try {
        // Set before init(), so that problems found while the preferences open already have
        // somewhere to go.
        AppPref::setProblemReporter(
            [](const QString &message, const QString &tag) { ErrorLogger::logError(message, tag); });
        co_await AppPref::init();
        // Needs the preferences open, and comes before the shop id is used for the database, so
        // that a leftover demo shop is not picked up.
        co_await endLeftoverDemoSession();
    } catch (const std::exception &error) {
        report("Failed to initialize AppPref: ", error, "AppPref initialization ");
    }

    try {
        co_await PersistentDeviceId::getId();
        DeviceInfoHelper::prewarm();
    } catch (const std::exception &error) {
        report("Failed to initialize PersistentDeviceId: ", error, "PersistentDeviceId initialization", false);
    }

    // Given as a function, so the shop id can be read at the time it is needed and not fixed at
    // start; it is empty while the preferences are closed. It is set before initialize() so that
    // the manager has it from the beginning.
    HiveDatabaseManager::setShopIdSource(
        [] { return AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString(); });
    HiveDatabaseManager::initialize(getIt().get<localdb::LocalStore>(), &HiveRegistrar::registerAdapters);

#if defined(TABLORIX_TEST_CONTROL)
    // Before the terminal sync is made: the channel may put it on loopback.
    testcontrol::startFromEnvironment();
#endif

    // Not awaited: the start goes on while the host prepares and shows the window. The minimum
    // size below travels over another channel and does not wait for this sequence.
    initializeWindowReported();
    try {
        co_await setMinimumWindowSize();
    } catch (const std::exception &error) {
        report("Failed to bring window to front: ", error, "Platform-specific initialization ");
    }

    try {
        // Exceptions of single setups are caught and listed inside, so what arrives here is
        // chiefly the refusal of a second set-up.
        setupDependencyInjection();
    } catch (const std::exception &error) {
        report("Failed to set up the service registry: ", error, "Service registry ");
    }

    qInfo().noquote() << nav::registry().notBuiltSummary();
    // Catches registry entries that no module provided and the not-built list does not name. They
    // are only logged, and the start continues.
    if (const QList<nav::Id> forgotten = nav::registry().unaccounted(); !forgotten.isEmpty()) {
        QStringList names;
        for (nav::Id id : forgotten)
            names.append(nav::idName(id));
        qWarning().noquote() << "Neither provided nor marked not built:" << names.join(QStringLiteral(", "));
    }

    try {
        // A setup that failed earlier may have left its service out of the registry, so this step
        // and the two after it check for theirs before using it.
        if (getIt().isRegistered<settings::PermissionService>())
            getIt().get<settings::PermissionService>().refreshCurrentUserInBackground();
    } catch (const std::exception &error) {
        report("Failed to refresh the user's permissions: ", error, "Permissions ");
    }

    try {
        // Follows the cart and the checkout from the start, so the display
        // shows the counter's state as soon as one connects.
        if (getIt().isRegistered<cfd::CustomerDisplayService>())
            cfd::start();
    } catch (const std::exception &error) {
        report("Failed to start the customer display: ", error, "Customer display ");
    }

    try {
        if (getIt().isRegistered<AnalyticsService>())
            getIt().get<AnalyticsService>().init();
    } catch (const std::exception &error) {
        report("Failed to initialize analytics: ", error, "Analytics ");
    }

    if (view)
        mountRootReported(*view, std::move(rootOptions));
}

void mountRootReported(QWidget &view, MyAppOptions options)
{
    try {
        mountRoot(view, std::move(options));
    } catch (const std::exception &error) {
        report("Failed to build the root: ", error, "Root of the user interface ");
    }
}

void mountRoot(QWidget &view, MyAppOptions options)
{
    // Static, so the providers outlive the root that uses them; a later call reuses this scope and
    // does not ask for the providers again. They are mounted before MyApp is made, so its screens
    // can find them.
    static ProviderScope scope(ProviderManager::getProviders());
    setRootProviders(&scope);
    scope.mount();

    auto *root = new MyApp(std::move(options), &view);
    if (QLayout *layout = view.layout()) {
        // takeAt() hands over the layout item but not its widget, so both are disposed of here.
        // The widget goes by deleteLater(), since it may still have events in progress. The loop
        // ends when takeAt() returns null on an empty layout.
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *old = item->widget())
                old->deleteLater();
            delete item;
        }
        layout->addWidget(root);
    } else {
        auto *fresh = new QVBoxLayout(&view);
        fresh->setContentsMargins(0, 0, 0, 0);
        fresh->addWidget(root);
    }
    root->show();
    // Creates the first screen, which the constructor leaves out; without this call the root would
    // stay an empty stack.
    root->state().build();
}

}   // namespace process_start
