/*
 * Turns the stored login flags into the first screen to open. LandingFlags::fromPrefs() takes a
 * snapshot of the preferences, and decideLanding() maps it to an outcome without touching storage;
 * storing the onboarding flag is left to the caller.
 */
#include "authentication/view/landing/landing_decision.h"

#include "core/prefs/app_pref.h"

QString toString(LandingDestination destination)
{
    const char *name = "dashboard";
    switch (destination) {
    case LandingDestination::mobileOnboarding:
        name = "mobileOnboarding";
        break;
    case LandingDestination::ordering:
        name = "ordering";
        break;
    case LandingDestination::adminDashboard:
        name = "adminDashboard";
        break;
    case LandingDestination::restaurantLoginOption:
        name = "restaurantLoginOption";
        break;
    case LandingDestination::partnerRestaurantList:
        name = "partnerRestaurantList";
        break;
    case LandingDestination::dashboard:
        name = "dashboard";
        break;
    }
    return QStringLiteral("LandingDestination.") + QLatin1String(name);
}

LandingFlags LandingFlags::fromPrefs()
{
    LandingFlags flags;
    flags.onboardingCompleted = AppPref::getIsOnboardingCompleted();
    // A flag that was never stored counts as false.
    flags.signUpDone = AppPref::getIsSignUpDone().value_or(false);
    flags.userLogin = AppPref::getIsUserLogin();
    flags.adminLogin = AppPref::getIsAdminLogin();
    flags.outletLogin = AppPref::getIsOutletLogin().value_or(false);
    flags.partnerLogin = AppPref::getIsPartnerLogin().value_or(false);
    flags.demoMode = AppPref::getIsDemoMode().value_or(false);
    return flags;
}

LandingDecision decideLanding(const LandingFlags &f, bool phoneSized)
{
    using D = LandingDestination;
    // The demo flag is left out, so a store holding only that flag still counts as empty.
    const bool nothingStored =
        !(f.onboardingCompleted || f.signUpDone || f.userLogin || f.adminLogin || f.outletLogin || f.partnerLogin);
    if (nothingStored)
        return phoneSized ? LandingDecision{D::mobileOnboarding, false} : LandingDecision{D::dashboard, true};
    // The order of the checks is the priority: with both the admin and the partner flag set, the
    // admin dashboard wins.
    if (f.signUpDone) {
        if (f.userLogin)
            return {D::ordering, false};
        if (f.adminLogin)
            return {D::adminDashboard, false};
        if (f.outletLogin)
            return {D::restaurantLoginOption, false};
        if (f.demoMode)
            return {D::ordering, false};
        if (f.partnerLogin)
            return {D::partnerRestaurantList, false};
        return {D::dashboard, false};
    }
    // Without a finished sign-up the user, admin, outlet and demo flags are ignored, and only the
    // partner flag still leads past the dashboard.
    if (f.partnerLogin)
        return {D::partnerRestaurantList, false};
    return {D::dashboard, false};
}
