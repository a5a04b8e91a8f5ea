/*
 * Runs the wait between a finished sign-up and the ordering screen. The constructor copies what
 * the log-in needs and builds two stacked views, progress and failure; the first show starts
 * runSetup, a coroutine that moves through the steps. It reports through setStep and showFailed,
 * which store the state and leave the painting to refresh. A failed log-in ends the run on the
 * failure view, from where the retry button starts runSetup again with the same copies.
 */
#include "authentication/onboarding/view/onboarding_setup_screen.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/provider/login_provider.h"
#include "authentication/view/login_view_support.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace onboarding {

namespace {

// Widest the centred column may grow, in pixels; a narrower window shrinks it.
constexpr int kMaxWidth = 420;

// Suspends the calling coroutine and gives control back to the event loop, so the window keeps
// painting while the time passes.
QCoro::Task<> pause(int milliseconds)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
}

QLabel *centred(const QString &text, TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    style.applyTo(label);
    return label;
}

}   // namespace

// Takes the state holder from the service registry and hands over to the constructor below, which
// does all the building.
OnboardingSetupScreen::OnboardingSetupScreen(bool withDemoMenu, QWidget *parent)
    : OnboardingSetupScreen(getIt().get<OnboardingSignupProvider>(), withDemoMenu, parent)
{
}

OnboardingSetupScreen::OnboardingSetupScreen(OnboardingSignupProvider &signup, bool withDemoMenu, QWidget *parent)
    : QWidget(parent), m_signup(signup), m_withDemoMenu(withDemoMenu), m_email(signup.ownerInfo().email),
      m_password(signup.password()), m_shopId(signup.createdShopId())
{
    // The copies serve every attempt: the wizard under this screen resets the
    // state holder when it goes.
    setObjectName(QStringLiteral("onboardingSetupScreen"));
    AppStyle::paintWhite(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(area);
    AppStyle::paintWhite(content);
    // The body sits between two equal stretches, so it stays in the middle, and its maximum width
    // keeps it from spreading over a wide window.
    auto *centring = new QHBoxLayout(content);
    auto *body = new QWidget(content);
    body->setMaximumWidth(kMaxWidth);
    centring->addStretch(1);
    centring->addWidget(body, 1);
    centring->addStretch(1);
    area->setWidget(content);
    outer->addWidget(area);
    // The order of adding matters: progress becomes index 0 and failure index 1, and refresh picks
    // the view by these numbers.
    m_views = new QStackedLayout(body);

    auto *progress = new QWidget(body);
    auto *column = new QVBoxLayout(progress);
    column->addStretch(1);
    column->addWidget(new ProgressSpinner(64, theme::color(theme::kBrandTeal), progress), 0, Qt::AlignHCenter);
    m_title = centred(QString(), AppTextStyles::header(22), progress);
    m_title->setObjectName(QStringLiteral("setupTitle"));
    m_subtitle = centred(QString(), AppTextStyles::body(14, theme::color(theme::kGrey500)), progress);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    auto *list = new QFrame(progress);
    AppStyle::setLook(list, "role", QStringLiteral("signupTintBox"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(16, 12, 16, 12);
    // One key for each step, in the order runSetup goes through them. Only the first depends on
    // the demo menu; without it that step has nothing to wait for and is ticked at once.
    const char *keys[] = {m_withDemoMenu ? "signup_setting_up_your_menu" : "signup_saving_your_menu",
                          "signup_creating_your_account", "signup_loading_your_restaurant_data",
                          "signup_preparing_your_dashboard"};
    for (const char *key : keys) {
        auto *row = new QHBoxLayout;
        auto *mark = new QLabel(list);
        mark->setFixedWidth(20);
        auto *text = new QLabel(l10n::tr(key), list);
        text->setObjectName(QStringLiteral("setupStep"));
        row->addWidget(mark);
        row->addWidget(text, 1);
        rows->addLayout(row);
        // Mark and text are appended together, so one index finds both halves of a row in refresh.
        m_stepMarks.append(mark);
        m_stepTexts.append(text);
    }
    column->addWidget(list);
    column->addStretch(1);
    m_views->addWidget(progress);

    auto *failure = new QWidget(body);
    auto *failColumn = new QVBoxLayout(failure);
    failColumn->addStretch(1);
    auto *badge = centred(QStringLiteral("⚠"), AppTextStyles::header(40), failure);
    AppStyle::setLook(badge, "role", QStringLiteral("failureIcon"));
    failColumn->addWidget(badge);
    failColumn->addWidget(centred(l10n::tr("signup_couldnt_finish_setup"), AppTextStyles::header(22), failure));
    failColumn->addWidget(centred(l10n::tr("signup_setup_failed_description"),
                                  AppTextStyles::body(14, theme::color(theme::kGrey500)), failure));
    m_retry = new QPushButton(l10n::tr("signup_try_again"), failure);
    m_retry->setObjectName(QStringLiteral("setupRetry"));
    m_retry->setFixedHeight(theme::kFullWidthButtonHeight);
    AppStyle::setLook(m_retry, "variant", QStringLiteral("primary"));
    // The click converts this to the guarded pointer that runSetup takes. The empty continuation
    // is there because nothing has to follow the run: it reports its end through the screen's own
    // state.
    connect(m_retry, &QPushButton::clicked, this, [this] { QCoro::connect(runSetup(this), this, [] {}); });
    failColumn->addWidget(m_retry);
    m_login = new QPushButton(l10n::tr("signup_go_to_login"), failure);
    m_login->setObjectName(QStringLiteral("setupLogin"));
    AppStyle::setLook(m_login, "variant", QStringLiteral("link"));
    connect(m_login, &QPushButton::clicked, this,
            [] { nav::registry().callIfOffered<nav::Id::OpenRestaurantLoginOptions>(); });
    failColumn->addWidget(m_login, 0, Qt::AlignHCenter);
    failColumn->addStretch(1);
    m_views->addWidget(failure);
    // Has to come last, since it writes to the title, the subtitle and the step rows made above.
    refresh();
}

OnboardingSetupScreen::~OnboardingSetupScreen() = default;

// A widget can be shown more than once, for instance after its window was minimised, so m_started
// lets only the first show begin the setup. The start is put off to the next turn of the event
// loop, when this event has been dealt with.
void OnboardingSetupScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QPointer<OnboardingSetupScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            QCoro::connect(runSetup(self), self.data(), [] {});
    });
}

// The back action never leaves this screen.
void OnboardingSetupScreen::keyPressEvent(QKeyEvent *event)
{
    // Accepting the event ends its way here; an ignored key event would travel on to the parent
    // widget.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Static, with the guarded pointer taken by value: the coroutine's frame keeps its own copy, which
// turns null if the screen is destroyed during a wait. That is why the pointer is tested after the
// waits before any member is touched. A new wait needs the same test after it.
QCoro::Task<> OnboardingSetupScreen::runSetup(QPointer<OnboardingSetupScreen> screen)
{
    // One run at a time: a second call while m_running is set ends at once.
    if (!screen || screen->m_running)
        co_return;
    screen->m_running = true;
    // Both flags are cleared before setStep(0), because its refresh reads them to bring back the
    // progress view and the first title.
    screen->m_hasFailed = false;
    screen->m_isDone = false;
    screen->setStep(0);
    if (screen->m_withDemoMenu && !screen->m_demoMenuAdded) {
        // The copied shop id: the wizard's state may be reset by now.
        if (screen->m_shopId) {
            auto adding = screen->m_signup.addDummyMenuFor(*screen->m_shopId);
            co_await std::move(adding);
        }
    }
    if (!screen)
        co_return;
    // Marks the menu step as passed, so a retry after a failed log-in goes on to the log-in and
    // does not add the menu a second time.
    screen->m_demoMenuAdded = true;
    screen->setStep(1);
    // The log-in reports its halfway point through a callback, which may come when the screen is
    // gone; it therefore holds a guarded pointer of its own.
    QPointer<OnboardingSetupScreen> watched = screen;
    auto loggingIn = loginview::loginProvider().runOnboardingAutoLogin(
        screen->m_email,
        [watched] {
            if (watched)
                watched->setStep(2);
        },
        screen->m_password, screen.data());
    const bool loggedIn = co_await std::move(loggingIn);
    if (!screen)
        co_return;
    // Clearing m_running lets the retry button start a new run. The password copy is kept here, as
    // that run needs it again.
    if (!loggedIn) {
        screen->m_running = false;
        screen->showFailed(true);
        co_return;
    }
    screen->setStep(3);
    auto preparing = pause(kPreparingMs);
    co_await std::move(preparing);
    if (!screen)
        co_return;
    // Set before setStep, whose refresh then shows the closing title. Step 4 is one past the last
    // row, index 3, so all four rows get their tick.
    screen->m_isDone = true;
    screen->setStep(4);
    auto finishing = pause(kDoneMs);
    co_await std::move(finishing);
    if (!screen)
        co_return;
    screen->m_running = false;
    // Wiping the password copy: the log-in is over.
    screen->m_password.clear();
    // Replacing the whole stack comes last because this screen goes with it; the members have had
    // their final use by then.
    if (const auto ordering = nav::registry().get<nav::Id::OrderingScreen>())
        navigatorKey().pushAndRemoveAll(ordering());
}

// Takes 0 to 4: the index of the running step, or 4 when none is left to run.
void OnboardingSetupScreen::setStep(int step)
{
    m_currentStep = step;
    if (m_hasFailed && step == 0)
        showFailed(false);
    refresh();
}

void OnboardingSetupScreen::showFailed(bool failed)
{
    m_hasFailed = failed;
    refresh();
}

// Derives the whole view from m_hasFailed, m_isDone and m_currentStep, so it can be called after
// any change of them.
void OnboardingSetupScreen::refresh()
{
    m_views->setCurrentIndex(m_hasFailed ? 1 : 0);
    m_title->setText(m_isDone ? l10n::tr("signup_you_re_all_set") : l10n::tr("signup_setting_up_your_restaurant"));
    m_subtitle->setText(m_isDone ? l10n::tr("signup_taking_you_to_your_pos") : l10n::tr("signup_hang_tight_moment"));
    for (int i = 0; i < m_stepTexts.size(); ++i) {
        // Rows before the current step are done, the one at it is running and the rest wait. With
        // m_currentStep at 2, rows 0 and 1 show a tick, row 2 the running mark and row 3 the empty
        // circle.
        const bool done = i < m_currentStep;
        const bool running = i == m_currentStep;
        m_stepMarks[i]->setText(done ? QStringLiteral("✔") : running ? QStringLiteral("◌") : QStringLiteral("○"));
        const QColor markColour = done || running ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey500);
        AppTextStyles::semiBold(14, markColour).applyTo(m_stepMarks[i]);
        if (done || running)
            AppTextStyles::semiBold(14, theme::color(theme::kBlack)).applyTo(m_stepTexts[i]);
        else
            AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(m_stepTexts[i]);
    }
}

}   // namespace onboarding
