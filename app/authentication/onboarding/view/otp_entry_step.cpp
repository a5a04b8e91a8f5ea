/*
 * Shows the page where the code sent to the user is typed in, checked and sent again. The state
 * holder keeps the target, the error, the busy state and the countdown; its changed signal leads
 * to refresh, which copies them into the widgets. User actions go the other way, through
 * handleVerify and handleResend, whose asynchronous calls finish in guarded continuations. An
 * accepted code moves the wizard on by onNext.
 */
#include "authentication/onboarding/view/otp_entry_step.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/view/shared/otp_code_field.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace onboarding {

// Builds the page from top to bottom and paints it once at the end. The callbacks for going on and
// for editing the target are called without a test for emptiness, so the wizard has to supply
// them.
OtpEntryStep::OtpEntryStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent)
    : QWidget(parent), m_signup(signup), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("otpEntryStep"));
    const stepui::PageColumn page = stepui::pageColumn(this);
    page.layout->addWidget(new OnboardingStepTitle(l10n::tr("otp_verification"), m_callbacks.onBack, page.content));
    QLabel *intro = stepui::subtitle(l10n::tr("signup_otp_verification_subtitle"), page.content);
    intro->setAlignment(Qt::AlignHCenter);
    page.layout->addWidget(intro);

    m_target = new QLabel(page.content);
    m_target->setObjectName(QStringLiteral("otpTarget"));
    m_target->setWordWrap(true);
    m_target->setAlignment(Qt::AlignHCenter);
    page.layout->addWidget(m_target);
    m_edit = stepui::linkButton(l10n::tr("signup_edit_link"), page.content);
    m_edit->setObjectName(QStringLiteral("otpEdit"));
    connect(m_edit, &QPushButton::clicked, this, [go = m_callbacks.onGoToPage] { go(4); });
    page.layout->addWidget(m_edit, 0, Qt::AlignHCenter);

    m_code = new OtpCodeField(page.content);
    m_code->setObjectName(QStringLiteral("otpCode"));
    for (QLineEdit *box : m_code->boxes())
        AppStyle::setLook(box, "role", QStringLiteral("signupOtpBox"));
    // A full code is submitted without a press of the button. Focus is taken from the box first;
    // focusWidget may return null, hence the test.
    connect(m_code, &OtpCodeField::completed, this, [this](const QString &code) {
        if (QWidget *focused = focusWidget())
            focused->clearFocus();
        handleVerify(code);
    });
    page.layout->addWidget(m_code);
    m_error = stepui::errorLine(page.content);
    m_error->setObjectName(QStringLiteral("otpError"));
    // The text never changes; refresh only shows or hides the line.
    m_error->setText(l10n::tr("signup_invalid_otp_try_again"));
    m_error->setAlignment(Qt::AlignHCenter);
    page.layout->addWidget(m_error);

    m_countdown = stepui::subtitle(QString(), page.content);
    m_countdown->setObjectName(QStringLiteral("otpCountdown"));
    m_countdown->setAlignment(Qt::AlignHCenter);
    page.layout->addWidget(m_countdown);
    m_resend = stepui::linkButton(l10n::tr("signup_resend_code"), page.content);
    m_resend->setObjectName(QStringLiteral("otpResend"));
    connect(m_resend, &QPushButton::clicked, this, [this] { handleResend(); });
    page.layout->addWidget(m_resend, 0, Qt::AlignHCenter);

    m_verify = new BusyButton(l10n::tr("signup_verify_and_continue"), QStringLiteral("primary"), page.content);
    m_verify->setObjectName(QStringLiteral("otpVerify"));
    m_verify->setFixedHeight(theme::kFullWidthButtonHeight);
    // The button reads the code at the moment of the click, and handleVerify turns an unfinished
    // one away.
    connect(m_verify, &QPushButton::clicked, this, [this] { handleVerify(m_code->code()); });
    page.layout->addWidget(m_verify);
    page.layout->addStretch(1);

    connect(&m_signup, &OnboardingSignupProvider::changed, this, [this] { refresh(); });
    // Needs all the widgets above, so it stays at the end. It fills the page from the holder's
    // present state without waiting for a first signal.
    refresh();
}

OtpEntryStep::~OtpEntryStep() = default;

// Leaving the page stops the countdown; the state holder restarts it when
// the page is entered again.
void OtpEntryStep::hideEvent(QHideEvent *event)
{
    // A hide also comes when the window is minimised. The holder still points at this page then,
    // and the countdown goes on. For the timer to stop, the page index must have changed before
    // the page is hidden.
    QWidget::hideEvent(event);
    if (m_signup.currentPageIndex() != int(OnboardingSubStep::otpEntry))
        m_signup.stopOtpTimer();
}

void OtpEntryStep::refresh()
{
    // The label shows rich text because of the bold tags, so the target and the translated words
    // are escaped first: a target with "a&b" goes in as "a&amp;b" and is read as typed.
    const QString target = m_signup.verificationTarget().toHtmlEscaped();
    m_target->setText(l10n::tr("signup_enter_6_digit_code_sent_to").toHtmlEscaped() + QStringLiteral(" <b>") + target
                      + QStringLiteral("</b>"));
    const bool verifying = m_signup.isVerifyingOtp();
    const bool error = m_signup.hasOtpError();
    // The boxes are locked while a code is being checked, so it can't change under the running
    // request.
    m_code->setEnabled(!verifying);
    for (QLineEdit *box : m_code->boxes())
        AppStyle::setLook(box, "invalid", error);
    m_error->setVisible(error);
    // Countdown and resend link exclude each other: at 1 second the countdown is visible, and at 0
    // the link takes its place.
    const int seconds = m_signup.otpSecondsRemaining();
    // clang-format off
    m_countdown->setText(l10n::tr("signup_resend_in_timer").replace(QLatin1String("{timer}"), OnboardingSignupProvider::formatOtpTimer(seconds)));
    // clang-format on
    m_countdown->setVisible(seconds > 0);
    m_resend->setVisible(seconds <= 0);
    m_verify->setBusy(verifying);
}

// Reached both from the completed field and from the button. A code of the wrong length or a check
// already under way makes it return quietly, so one code isn't submitted twice at the same time.
void OtpEntryStep::handleVerify(const QString &code)
{
    if (code.size() != OtpCodeField::kLength || m_signup.isVerifyingOtp())
        return;
    QPointer<OtpEntryStep> self(this);
    // The answer comes later, when the page may be gone, so the continuation tests its guarded
    // pointer first.
    QCoro::connect(m_signup.submitOtp(code), this, [self](bool accepted) {
        if (!self)
            return;
        // Nothing touches the page after onNext, since the wizard may change pages in that call.
        if (accepted) {
            self->m_callbacks.onNext();
            return;
        }
        // A refused code is emptied for a new try; the error line itself follows the holder's
        // state in refresh.
        self->m_code->clear();
    });
}

// Empties the boxes and drops the old error before asking for a new code, so nothing left from the
// previous one stays on the page. The countdown starts when the request has ended, not at the
// click.
void OtpEntryStep::handleResend()
{
    m_code->clear();
    m_signup.clearOtpError();
    QPointer<OtpEntryStep> self(this);
    QCoro::connect(m_signup.sendOtp(), this, [self](bool) {
        if (self)
            self->m_signup.startOtpTimer();
    });
}

}   // namespace onboarding
