#pragma once

#include <QList>
#include <QString>

// One page of the product presentation.
struct OnboardingSlide {
    QString image;      // asset path
    QString title;      // translated
    QString subtitle;   // translated
};

// The five slides of the brand panel; built at every call, so the texts
// follow the current language.
QList<OnboardingSlide> kOnboardingSlides();
// The phone onboarding's slides: the same without the second one.
QList<OnboardingSlide> kMobileOnboardingSlides();
