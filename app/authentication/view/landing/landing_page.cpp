/*
 * Shows the first screen for the stored login flags, runs the start-up work once and checks
 * whether the user's login belongs to another terminal. LandingPage::decide() is where the shown
 * screen is swapped: layout changes call it without force, language changes and rebuild() with it.
 * StartApp holds the page and launches runStartUp() after it is first shown. The coroutines keep
 * QPointers across their waits, because a widget may be gone when they resume.
 */
#include "authentication/view/landing/landing_page.h"

#include "authentication/provider/login_provider.h"
#include "authentication/view/dashboard/dashboard_screen.h"
#include "authentication/view/login/restaurant_login_screens.h"
#include "authentication/view/login/session_dialogs.h"
#include "authentication/view/login_view_support.h"
#include "shared/navigation/app_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/language_provider.h"
#include "shared/responsive.h"
#include "shared/navigation/navigator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// The application's own version wins; the preference class is asked only when that is empty.
QString programVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? AppPref::programVersion() : version;
}

}   // namespace

LandingPage::LandingPage(QWidget *parent) : ResponsiveScreen(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markFollowsLanguage(this);
    if (LanguageProvider *language = loginview::languageProvider()) {
        connect(language, &LanguageProvider::changed, this, [this, language] {
            // m_locale is the language of the last decision, so a repeated notification for the
            // same language rebuilds nothing.
            if (m_locale && *m_locale == language->locale())
                return;
            // Not before the new language's texts have loaded: its last
            // notification follows that load.
            if (!l10n::textsAreFor(language->locale()))
                return;
            // After the holder's other listeners (the translations) had their turn.
            QTimer::singleShot(0, this, [this] {
                if (phoneLayout())
                    decide(*phoneLayout(), true);
            });
        });
    }
}

// Returns a new widget without a parent, never null, which decide() then adopts.
QWidget *LandingPage::getScreen(LandingDestination destination)
{
    const nav::Registry &registry = nav::registry();
    std::function<QWidget *()> factory;
    switch (destination) {
    case LandingDestination::mobileOnboarding:
        factory = registry.get<nav::Id::MobileOnboarding>();
        break;
    case LandingDestination::ordering:
        factory = registry.get<nav::Id::OrderingScreen>();
        break;
    case LandingDestination::adminDashboard:
        factory = registry.get<nav::Id::AdminDashboard>();
        break;
    case LandingDestination::partnerRestaurantList:
        factory = registry.get<nav::Id::PartnerRestaurantList>();
        break;
    case LandingDestination::restaurantLoginOption:
        return new RestaurantLoginOptionScreen;
    case LandingDestination::dashboard:
        return new DashboardScreen;
    }
    // A destination that is not built yet: the welcome dashboard stands in.
    if (factory)
        if (QWidget *screen = factory())
            return screen;
    return new DashboardScreen;
}

void LandingPage::applyLayout(bool phone)
{
    decide(phone, false);
}

// When no layout has been chosen yet, the current width decides whether this counts as a phone.
void LandingPage::rebuild()
{
    decide(phoneLayout().value_or(Responsive::isMobile(this)), true);
}

void LandingPage::decide(bool phone, bool force)
{
    const LandingDecision decision = decideLanding(LandingFlags::fromPrefs(), phone);
    // This changes the next decision. An empty store in a wide window gives the dashboard and sets
    // the flag; if the window then becomes phone-sized, the store is no longer empty and the
    // dashboard stays instead of the mobile onboarding.
    if (decision.markOnboardingDone)
        AppPref::setIsOnboardingCompleted();
    // Keeps the screen, and whatever was entered in it, when a layout change leads to the same
    // destination.
    if (!force && m_screen && m_destination == decision.destination)
        return;
    m_destination = decision.destination;
    if (LanguageProvider *language = loginview::languageProvider())
        m_locale = language->locale();
    // Deletion waits for the event loop, since the call may come from a handler that still runs
    // inside the old screen.
    if (m_screen)
        m_screen->deleteLater();
    m_screen = getScreen(decision.destination);
    m_screen->setParent(this);
    layout()->addWidget(m_screen);
    m_screen->show();
}

StartApp::StartApp(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_landing = new LandingPage(this);
    layout->addWidget(m_landing);
}

void StartApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and shown, but the start-up work must
    // run once.
    if (m_startUpStarted)
        return;
    m_startUpStarted = true;
    // After the first frame: the landing screen is drawn before any of this runs.
    QTimer::singleShot(0, this, [this] { runStartUp(); });
}

QCoro::Task<> StartApp::runStartUp()
{
    QPointer<StartApp> self(this);
    try {
        const std::optional<QString> shopId = AppPref::getShopId();
        // A missing id and a stored text "null" are treated alike: no channels are connected.
        const QString shopText = shopId.value_or(QString::fromLatin1("null"));
        if (shopText != QLatin1String("null"))
            nav::registry().callIfOffered<nav::Id::ConnectPushChannels>(shopText);
        const QString version = programVersion();
        auto storing = AppPref::setStoreVersion(version);
        co_await std::move(storing);
        if (nav::registry().offers(nav::Id::LoadPrintFonts)) {
            auto loading = nav::registry().call<nav::Id::LoadPrintFonts>();
            co_await std::move(loading);
        }
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error in StartApp initState: " << error.what();
    } catch (...) {
        qDebug().noquote() << "Error in StartApp initState: unknown error";
    }
    // Reached after a failure too, because both handlers above only log, so listeners are notified
    // either way unless the widget is gone.
    if (self) {
        self->m_startUpDone = true;
        emit self->startUpFinished();
    }
}

// An empty stored device id gives false, so a login without a known device never counts as being
// elsewhere.
bool CheckUserLoggedInStatus::loggedInElsewhere()
{
    const QString deviceId = AppPref::getLoggedInDeviceId();
    return AppPref::getIsUserAlreadyLoggedIn() && !deviceId.isEmpty() && deviceId != AppPref::getDeviceId();
}

QCoro::Task<> CheckUserLoggedInStatus::checkUserLoggedInStatus(QWidget *caller)
{
    QPointer<QWidget> screen(caller);
    const std::optional<QString> userId = AppPref::getUserId();
    auto refreshing = loginview::loginProvider().getIsUserLoggedIn(userId);
    co_await std::move(refreshing);
    // The comparison has to follow the wait, since it reads the stored login that the refresh is
    // there to update.
    if (!loggedInElsewhere() || !screen || !screen->isVisible())
        co_return;
    auto *dialog = new ForceLogoutDialog(screen);
    // open() returns at once and no pointer is kept here, so the dialog deletes itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
