/*
 * Builds the slide lists from a fixed table of translation keys and image paths. The phone list is
 * derived from the full one, so a change to the table reaches both.
 */
#include "authentication/view/shared/onboarding_slides.h"

#include "localization/app_localizations.h"

QList<OnboardingSlide> kOnboardingSlides()
{
    struct Row {
        const char *title;
        const char *subtitle;
        const char *image;
    };
    static const Row rows[] = {
        {"onboarding_slide1_title", "onboarding_slide1_subtitle", "assets/images/caraouselOne.png"},
        {"onboarding_slide2_title", "onboarding_slide2_subtitle", "assets/images/caraouselTwo.png"},
        {"onboarding_slide3_title", "onboarding_slide3_subtitle", "assets/images/caraouselThree.png"},
        {"onboarding_slide4_title", "onboarding_slide4_subtitle", "assets/images/caraouselFour.png"},
        {"onboarding_slide5_title", "onboarding_slide5_subtitle", "assets/images/onboarding2.png"},
    };
    QList<OnboardingSlide> slides;
    // The image comes last in Row but first in OnboardingSlide, so the order of the values changes
    // here.
    for (const Row &row : rows)
        slides.append({QLatin1String(row.image), l10n::tr(row.title), l10n::tr(row.subtitle)});
    return slides;
}

QList<OnboardingSlide> kMobileOnboardingSlides()
{
    QList<OnboardingSlide> slides = kOnboardingSlides();
    // Removes by position, leaving slides 1, 3, 4 and 5; reordering the table changes which one is
    // dropped.
    slides.removeAt(1);
    return slides;
}
