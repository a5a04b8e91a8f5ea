#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedWidget;
class SoundPlayer;
class WakeLock;

// What the root builds on; the program uses the defaults, tests their own.
struct MyAppOptions {
    // The first screen under the root navigator.
    std::function<QWidget *()> home;
    // The desktop update check, given the root as the calling screen.
    std::function<QCoro::Task<>(QWidget *)> updateCheck;
    // The shared sound player made after the first frame.
    std::function<SoundPlayer *()> makeSoundPlayer;
    // The screen's wake lock, held while in the foreground; the platform's
    // by default.
    std::function<std::unique_ptr<WakeLock>()> makeWakeLock;
    // Connects the terminal sync to the order store and starts it.
    std::function<void()> initNetworkSync;
    // Asks once for the terminal's role when none was ever chosen.
    std::function<void()> promptLanRole;
};

class MyApp;

// The root's state: the wake lock while in the foreground, the program's
// version, and the steps that run once after the first frame.
class MyAppState : public QObject {
    Q_OBJECT

public:
    MyAppState(MyApp &app, MyAppOptions options);
    ~MyAppState() override;

    void initState();
    // Puts the first screen under the root navigator.
    void build();
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    void dispose();

signals:
    // The after-frame steps have all run (or failed and been reported).
    void afterFrameStepsDone();

private:
    friend class MyApp;

    QCoro::Task<> _initializeApp();
    void _initializeAppServices();
    void _initializeAudioPlayer();
    void _initNetworkSync();
    void _promptLanRoleOnUpgrade();
    QCoro::Task<> _initializeProviders();
    void runAfterFrameSteps();

    MyApp &m_app;
    MyAppOptions m_options;
    std::unique_ptr<WakeLock> m_wakeLock;
    bool m_disposed = false;
};

// The root of the user interface: the root navigator's screens over the
// app's background.
class MyApp : public QWidget {
    Q_OBJECT

public:
    explicit MyApp(MyAppOptions options = {}, QWidget *parent = nullptr);
    ~MyApp() override;

    QStackedWidget *navigatorHost() const { return m_host; }
    MyAppState &state() { return *m_state; }

    // Runs `step` once, on the turn after this widget's first frame (at once
    // when it has been drawn already).
    void addPostFrameCallback(std::function<void()> step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStackedWidget *m_host = nullptr;
    MyAppState *m_state = nullptr;
    std::vector<std::function<void()>> m_postFrame;
    bool m_framed = false;
};
