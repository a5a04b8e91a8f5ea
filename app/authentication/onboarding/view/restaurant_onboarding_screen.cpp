/*
 * Runs the sign-up wizard as a stack of pages over one shared state holder that knows the current
 * page number. Pages do not switch themselves: they call the callbacks handed to them, which lead
 * to the navigation methods here, and those update the holder and then the stack. A change of page
 * number made in the holder itself is picked up through its signal. The holder is reset when a
 * wizard opens and again when the newest wizard is destroyed, while finishing replaces the whole
 * navigation with the setup screen.
 */
#include "authentication/onboarding/view/restaurant_onboarding_screen.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/onboarding/view/business_search_step.h"
#include "authentication/onboarding/view/confirm_restaurant_step.h"
#include "authentication/onboarding/view/cuisine_select_step.h"
#include "authentication/onboarding/view/manual_registration_step.h"
#include "authentication/onboarding/view/onboarding_setup_screen.h"
#include "authentication/onboarding/view/onboarding_step_parts.h"
#include "authentication/onboarding/view/otp_entry_step.h"
#include "authentication/onboarding/view/password_step.h"
#include "authentication/onboarding/view/verification_method_step.h"
#include "authentication/view/shared/auth_split_layout.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "shared/theme/app_style.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace onboarding {

namespace {

// Highest valid page index. The pages added in the constructor must match this count and the order
// of OnboardingSubStep, because numbers are converted to that enum.
constexpr int kLastPage = kSubStepCount - 1;

// The wizard opened last: one closed before it was deleted must not reset
// the state of the one opened after it.
int latestWizard = 0;

// Without the menu import in this program the last page offers the template only.
QWidget *templateOnlyMenuStep(const StepCallbacks &callbacks, QWidget *parent)
{
    auto *page = new QWidget(parent);
    const stepui::PageColumn column = stepui::pageColumn(page);
    column.layout->addWidget(
        new OnboardingStepTitle(l10n::tr("signup_add_your_menu_in_seconds"), callbacks.onBack, column.content));
    QPushButton *start = stepui::primaryButton(l10n::tr("signup_start_from_template"), column.content);
    // The finish callback is copied into the lambda, since the callbacks argument is a reference
    // that may be gone by the time of the click.
    QObject::connect(start, &QPushButton::clicked, page, [finish = callbacks.onFinish] { finish(); });
    column.layout->addWidget(start);
    column.layout->addStretch(1);
    return page;
}

}   // namespace

RestaurantOnboardingScreen::RestaurantOnboardingScreen(QWidget *parent)
    : RestaurantOnboardingScreen(getIt().get<OnboardingSignupProvider>(), parent)
{
}

// Takes the next generation number before anything else is built. If wizard 1 is still waiting for
// deletion when wizard 2 opens, the destructor of wizard 1 compares 1 with 2 and leaves the shared
// state alone.
RestaurantOnboardingScreen::RestaurantOnboardingScreen(OnboardingSignupProvider &signup, QWidget *parent)
    : ResponsiveScreen(parent), m_signup(signup), m_generation(++latestWizard)
{
    setObjectName(QStringLiteral("restaurantOnboardingScreen"));
    // Each visit starts afresh, whatever an earlier wizard left.
    m_signup.reset();
    // Key events reach this widget only if it can hold the focus, and the Escape and Back handling
    // depends on them.
    setFocusPolicy(Qt::StrongFocus);
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MobileAppBarOptions bar;
    bar.title = l10n::tr("signup_restaurant_onboarding_title");
    bar.onBack = [this] { systemBack(); };
    m_appBar = new CustomMobileAppBar(bar, {}, this);
    column->addWidget(m_appBar);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    m_panel = new CustomCarouselWidget(this);
    row->addWidget(m_panel, 5);
    auto *body = new QWidget(this);
    AppStyle::paintWhite(body);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 20, 24, 12);
    bodyColumn->setSpacing(16);
    m_indicator = new OnboardingStepIndicator(m_signup, body);
    bodyColumn->addWidget(m_indicator);
    m_pages = new QStackedWidget(body);
    bodyColumn->addWidget(m_pages, 1);
    row->addWidget(body, 4);
    column->addLayout(row, 1);

    // These lambdas capture this, which holds because the pages receiving them are children of the
    // wizard and go with it.
    StepCallbacks callbacks;
    callbacks.onNext = [this] { goNext(); };
    callbacks.onGoToPage = [this](int index) { goToPage(index); };
    callbacks.onBack = [this] { goBack(); };
    callbacks.onFinish = [this] { handleFinish(); };
    // The first page needs its own back action: goBack() has no earlier page to show at index 0,
    // so there the arrow closes the wizard.
    StepCallbacks first = callbacks;
    first.onBack = [this] { closeWizard(); };
    // The order of these calls fixes the page numbers, from 0 for the search to 7 for the menu.
    // Other steps jump by number, as the edit link on the verification page does with 2, so
    // inserting a page shifts those targets.
    m_pages->addWidget(new GoogleBusinessSearchStep(m_signup, first, m_pages));
    m_pages->addWidget(new ManualRegistrationStep(m_signup, callbacks, m_pages));
    m_pages->addWidget(new ConfirmRestaurantStep(m_signup, callbacks, m_pages));
    m_pages->addWidget(new CuisineSelectStep(m_signup, callbacks, m_pages));
    m_pages->addWidget(new VerificationMethodStep(m_signup, callbacks, m_pages));
    m_pages->addWidget(new OtpEntryStep(m_signup, callbacks, m_pages));
    m_pages->addWidget(new PasswordStep(m_signup, callbacks, m_pages));
    QWidget *menu = nullptr;
    // The menu step is looked up in a registry and may be absent. The fallback below covers both a
    // missing entry and a factory that returns null, so the last index has a page either way.
    if (const auto menuStep = nav::registry().get<nav::Id::OnboardingMenuUploadStep>())
        menu = menuStep(callbacks.onFinish, callbacks.onBack);
    if (!menu)
        menu = templateOnlyMenuStep(callbacks, m_pages);
    // Adding the page makes the stack its parent, so a widget made by the registered factory is
    // owned here as well.
    m_pages->addWidget(menu);
    m_pages->setCurrentIndex(m_signup.currentPageIndex());
    // A page change made by the state holder alone is followed too.
    connect(&m_signup, &OnboardingSignupProvider::changed, this, [this] {
        // The comparison skips signals that do not concern the page number, which the holder also
        // sends for other changes.
        if (m_pages->currentIndex() != m_signup.currentPageIndex())
            m_pages->setCurrentIndex(m_signup.currentPageIndex());
    });
}

// Nothing of the sign-up outlives the wizard: the setup screen took its copies.
RestaurantOnboardingScreen::~RestaurantOnboardingScreen()
{
    if (m_generation == latestWizard)
        m_signup.reset();
}

// Gives null for an index outside the stack.
QWidget *RestaurantOnboardingScreen::page(int index) const
{
    return m_pages->widget(index);
}

int RestaurantOnboardingScreen::shownPage() const
{
    return m_pages->currentIndex();
}

// The app bar and the side panel exclude each other: phones get the bar with its back arrow, wider
// layouts get the panel.
void RestaurantOnboardingScreen::applyLayout(bool phone)
{
    m_appBar->setVisible(phone);
    m_panel->setVisible(!phone);
}

void RestaurantOnboardingScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Accepting the event stops it from travelling on to a parent widget that might act on the
        // same key.
        event->accept();
        systemBack();
        return;
    }
    ResponsiveScreen::keyPressEvent(event);
}

void RestaurantOnboardingScreen::goToPage(int index)
{
    // An index out of range is ignored, leaving both the holder and the stack as they were.
    if (index < 0 || index > kLastPage)
        return;
    // The holder is told first. If its signal already moves the stack, the next line finds the
    // index in place and changes nothing.
    m_signup.setCurrentPageIndex(index);
    m_pages->setCurrentIndex(index);
}

void RestaurantOnboardingScreen::goNext()
{
    if (m_signup.currentPageIndex() < kLastPage)
        goToPage(m_signup.currentPageIndex() + 1);
}

void RestaurantOnboardingScreen::goBack()
{
    // Once a shop has been created the earlier pages are closed to the user, so the request ends
    // in a toast and the page stays.
    if (m_signup.createdShopId()) {
        CustomToast::showCustomToast(l10n::tr("signup_restaurant_already_added"));
        return;
    }
    const int current = m_signup.currentPageIndex();
    // Manual registration returns to the search page by name rather than by arithmetic. Other
    // pages go back by one, so 5 leads to 4, and page 0 stays put.
    if (OnboardingSubStep(current) == OnboardingSubStep::manualRegistration)
        goToPage(0);
    else if (current > 0)
        goToPage(current - 1);
}

// The first page closes the wizard directly. Later pages pass through goBack() and so through its
// check for a created shop.
void RestaurantOnboardingScreen::systemBack()
{
    if (m_signup.currentPageIndex() == 0)
        closeWizard();
    else
        goBack();
}

void RestaurantOnboardingScreen::closeWizard()
{
    Navigator &navigator = navigatorKey();
    // The wizard is popped only if popUntil() reports that it was reached, so a failed search
    // removes no further screen here.
    if (navigator.popUntil(this))
        navigator.pop();
}

void RestaurantOnboardingScreen::handleFinish()
{
    // The setup screen is constructed before the navigation call begins, so it can read the
    // sign-up state before this wizard's destructor resets it.
    navigatorKey().pushAndRemoveAll(new OnboardingSetupScreen(m_signup, true));
}

}   // namespace onboarding
