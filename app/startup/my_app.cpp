/*
 * Builds the root widget and runs its life from construction to teardown. MyApp owns the
 * navigator's stack and a MyAppState child, which holds the wake lock and the options.
 * Constructing MyApp starts the storing of the program's version; when that ends, well or badly,
 * the after-frame steps are queued on MyApp. They wait there until the event filter sees the first
 * paint. The first screen is not created by the constructor: build() has to be called afterwards.
 */
#include "startup/my_app.h"

#include "core/device/wake_lock.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "startup/root_shell.h"
#include "shared/navigation/navigator.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

MyAppState::MyAppState(MyApp &app, MyAppOptions options) : QObject(&app), m_app(app), m_options(std::move(options))
{
    // Only the home screen, the sound player and the wake lock get defaults. The other callbacks
    // may stay empty and are tested before they are called.
    if (!m_options.home)
        m_options.home = [] { return new RootShell; };
    if (!m_options.makeSoundPlayer)
        m_options.makeSoundPlayer = [] { return makeMediaSoundPlayer(); };
    m_wakeLock = m_options.makeWakeLock ? m_options.makeWakeLock() : WakeLock::createPlatformLock();
}

MyAppState::~MyAppState()
{
    dispose();
}

void MyAppState::initState()
{
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, &MyAppState::didChangeAppLifecycleState);
    // Not awaited: the constructor of the root goes on while the version is being stored.
    _initializeApp();
    // The system-overlay request of mobile platforms has no desktop meaning.
    m_wakeLock->enable();
}

void MyAppState::build()
{
    // The navigator needs its host before the first screen is pushed into it.
    navigatorKey().attach(m_app.navigatorHost());
    navigatorKey().pushAndRemoveAll(m_options.home());
}

void MyAppState::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    if (m_disposed)
        return;
    // Every state other than active releases the lock, so an inactive window is enough, not just a
    // hidden one.
    if (state == Qt::ApplicationActive)
        m_wakeLock->enable();
    else
        m_wakeLock->disable();
}

void MyAppState::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that a second dispose() or a late state change does nothing to the lock.
    m_disposed = true;
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        disconnect(gui, nullptr, this, nullptr);
    m_wakeLock->disable();
}

QCoro::Task<> MyAppState::_initializeApp()
{
    // The root may be destroyed while the version is being stored, so the members are used after
    // the wait only if this pointer still holds.
    QPointer<MyAppState> self(this);
    try {
        const bool stored = co_await AppPref::setWindowsVersion();
        if (!stored)
            qDebug() << "The program's version could not be stored";
    } catch (const std::exception &error) {
        qDebug() << "The program's version could not be stored:" << error.what();
    }
    // The after-frame steps do not depend on the version being stored.
    if (self)
        m_app.addPostFrameCallback([self] {
            if (self)
                self->runAfterFrameSteps();
        });
}

void MyAppState::runAfterFrameSteps()
{
    // The first three steps catch their own standard exceptions, so a failed sound player does not
    // keep the terminal sync from starting.
    _initializeAppServices();
    _initNetworkSync();
    _promptLanRoleOnUpgrade();
    // The terminal sync's wiring must not wait for the update check, whose
    // request may take its whole time-out; both start here side by side.
    auto check = [](QPointer<MyAppState> self) -> QCoro::Task<> {
        co_await self->_initializeProviders();
        if (self)
            emit self->afterFrameStepsDone();
    };
    check(QPointer<MyAppState>(this));
}

void MyAppState::_initializeAppServices()
{
    try {
        _initializeAudioPlayer();
    } catch (const std::exception &error) {
        qDebug() << "Error in _initializeAppServices: " << error.what();
    }
}

void MyAppState::_initNetworkSync()
{
    try {
        if (m_options.initNetworkSync)
            m_options.initNetworkSync();
    } catch (const std::exception &error) {
        qDebug() << "Error in _initNetworkSync: " << error.what();
    }
}

void MyAppState::_promptLanRoleOnUpgrade()
{
    try {
        if (m_options.promptLanRole)
            m_options.promptLanRole();
    } catch (const std::exception &error) {
        qDebug() << "Error in _promptLanRoleOnUpgrade: " << error.what();
    }
}

void MyAppState::_initializeAudioPlayer()
{
    // A null player is passed on as it is; only the looping is skipped.
    SoundPlayer *player = m_options.makeSoundPlayer();
    setAudioPlayer(player);
    if (player)
        player->setLooping(true);
}

QCoro::Task<> MyAppState::_initializeProviders()
{
    const std::optional<QString> shopId = AppPref::isOpen() ? AppPref::getShopId() : std::nullopt;
    // A shop id stored as the text "null" counts as no shop, and without a shop there is no update
    // check.
    if (!shopId || *shopId == QLatin1String("null") || !m_options.updateCheck)
        co_return;
    QWidget *context = &m_app;
    auto check = m_options.updateCheck(context);
    co_await std::move(check);
}

MyApp::MyApp(MyAppOptions options, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("myApp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new QStackedWidget(this);
    m_host->setObjectName(QStringLiteral("rootNavigator"));
    layout->addWidget(m_host);
    // Installed on the application, not on this widget, because the first paint may go to a screen
    // deep in the tree.
    qApp->installEventFilter(this);
    m_state = new MyAppState(*this, std::move(options));
    m_state->initState();
}

MyApp::~MyApp()
{
    qApp->removeEventFilter(this);
    // Done while this object is still whole. The state is a child and is deleted later by the base
    // class; its destructor calls dispose() again, which then returns at once.
    m_state->dispose();
}

void MyApp::addPostFrameCallback(std::function<void()> step)
{
    // After the first frame the filter is gone and nothing would empty the queue, so the step goes
    // straight to a timer.
    if (m_framed)
        QTimer::singleShot(0, this, std::move(step));
    else
        m_postFrame.push_back(std::move(step));
}

bool MyApp::eventFilter(QObject *watched, QEvent *event)
{
    // The screens fill the root and paint in its place, so its first frame is
    // the first paint anywhere in its tree.
    if (event->type() == QEvent::Paint && !m_framed) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) {
            m_framed = true;
            // One frame is enough, and an application-wide filter would otherwise go on seeing the
            // events of every object.
            qApp->removeEventFilter(this);
            auto steps = std::move(m_postFrame);
            m_postFrame.clear();
            // The zero timer lets the current paint finish before the steps run. Being bound to
            // this widget, it drops them if the widget is destroyed first.
            QTimer::singleShot(0, this, [steps = std::move(steps)] {
                for (const auto &step : steps)
                    step();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}
