#pragma once

#include "authentication/view/shared/responsive_screen.h"

#include <QList>

class CustomCarouselWidget;
class CustomMobileAppBar;
class QStackedWidget;

namespace onboarding {

class OnboardingSignupProvider;
class OnboardingStepIndicator;

// The new-restaurant sign-up wizard: the step indicator over one of the
// eight pages at a time, the guarded back action, and the hand-over to the
// setup screen. All its state lives in the shared sign-up state holder,
// which it resets when it goes.
class RestaurantOnboardingScreen : public ResponsiveScreen {
    Q_OBJECT

public:
    explicit RestaurantOnboardingScreen(QWidget *parent = nullptr);
    explicit RestaurantOnboardingScreen(OnboardingSignupProvider &signup, QWidget *parent = nullptr);
    ~RestaurantOnboardingScreen() override;

    QWidget *page(int index) const;
    int shownPage() const;
    OnboardingStepIndicator *indicator() const { return m_indicator; }
    CustomCarouselWidget *sidePanel() const { return m_panel; }
    CustomMobileAppBar *appBar() const { return m_appBar; }

    void goToPage(int index);
    void goNext();
    void goBack();
    // The system back action (key, gesture, app-bar arrow): closes the wizard
    // on the first page only.
    void systemBack();
    void handleFinish();

protected:
    void applyLayout(bool phone) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void closeWizard();

    OnboardingSignupProvider &m_signup;
    CustomMobileAppBar *m_appBar;
    CustomCarouselWidget *m_panel;
    OnboardingStepIndicator *m_indicator;
    QStackedWidget *m_pages;
    int m_generation;
};

}   // namespace onboarding
