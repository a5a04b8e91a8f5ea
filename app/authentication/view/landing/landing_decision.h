#pragma once

#include <QString>

// Where the landing page sends the user.
enum class LandingDestination {
    mobileOnboarding,
    ordering,
    adminDashboard,
    restaurantLoginOption,
    partnerRestaurantList,
    dashboard,
};

// "LandingDestination.<name>"
QString toString(LandingDestination destination);

// One of the fixed outcomes of the landing decision.
struct LandingDecision {
    LandingDestination destination = LandingDestination::dashboard;
    // The onboarding-completed flag is to be stored when this decision is taken.
    bool markOnboardingDone = false;

    bool operator==(const LandingDecision &other) const = default;
};

// The stored login flags the decision reads; each counts only when stored as true.
struct LandingFlags {
    bool onboardingCompleted = false;
    bool signUpDone = false;
    bool userLogin = false;
    bool adminLogin = false;
    bool outletLogin = false;
    bool partnerLogin = false;
    bool demoMode = false;

    // The flags as the preference store holds them now.
    static LandingFlags fromPrefs();
};

// The first screen from the flags and whether the window is phone-sized.
// The user flags count only with a finished sign-up.
LandingDecision decideLanding(const LandingFlags &flags, bool phoneSized);
