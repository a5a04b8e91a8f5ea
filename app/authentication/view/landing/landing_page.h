#pragma once

#include "authentication/view/landing/landing_decision.h"
#include "authentication/view/shared/responsive_screen.h"
#include "localization/app_localizations.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

// Shows the first screen that the stored login flags call for. The choice
// is made again when the window crosses the phone breakpoint (the screen
// is rebuilt only when the destination changes) and whenever the language
// changes (then the destination screen is always rebuilt).
class LandingPage : public ResponsiveScreen {
    Q_OBJECT

public:
    explicit LandingPage(QWidget *parent = nullptr);

    // The screen for a destination; the welcome dashboard stands in for a
    // destination whose module is not wired.
    static QWidget *getScreen(LandingDestination destination);

    std::optional<LandingDestination> destination() const { return m_destination; }
    QWidget *currentScreen() const { return m_screen; }

    // Takes the decision again and rebuilds the destination screen.
    void rebuild();

protected:
    void applyLayout(bool phone) override;

private:
    void decide(bool phone, bool force);

    std::optional<LandingDestination> m_destination;
    std::optional<l10n::Locale> m_locale;
    QPointer<QWidget> m_screen;
};

// The home screen of the root navigator: runs the start-up work that needs
// the shared state holders once, after its first frame, and shows the
// landing page.
class StartApp : public QWidget {
    Q_OBJECT

public:
    explicit StartApp(QWidget *parent = nullptr);

    LandingPage *landingPage() const { return m_landing; }
    bool startUpDone() const { return m_startUpDone; }

    // The start-up work: channels for a stored shop, program version, print
    // fonts. Failures only reach the developer log.
    QCoro::Task<> runStartUp();

signals:
    void startUpFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    LandingPage *m_landing;
    bool m_startUpStarted = false;
    bool m_startUpDone = false;
};

// The device login guard of the ordering workspace and the back-office home.
class CheckUserLoggedInStatus {
public:
    // Refreshes the user's device login; when the back end now records the
    // user on another terminal and `caller` is still shown, opens the forced
    // log-out card.
    static QCoro::Task<> checkUserLoggedInStatus(QWidget *caller);
    // Whether the stored device login names another terminal.
    static bool loggedInElsewhere();
};
