/*
 * Builds the page where the new owner chooses a password, and runs the sign-up when Continue is
 * pressed. Typing goes from the first field into the shared sign-up state holder, whose change
 * signal brings control back to refresh(), which redraws the eyes, strength meter and button from
 * that state. The confirmation text stays in its own field and is compared only when Continue is
 * pressed. Pressing it validates both fields, marks the page busy and starts an asynchronous call;
 * success moves the wizard on, failure makes the button usable again.
 */
#include "authentication/onboarding/view/password_step.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/onboarding/controller/onboarding_validators.h"
#include "authentication/view/shared/login_widgets.h"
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
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace onboarding {

namespace {

// How one strength level is drawn: level is the value given to the bar's style property, labelKey
// is a translation key rather than finished text, colour is 0xAARRGGBB and percent fills a bar
// that runs from 0 to 100.
struct StrengthLook {
    const char *level;
    const char *labelKey;
    QRgb colour;
    int percent;
};

// Maps each strength to its look, so medium gives an orange label and a bar filled to 66. The none
// case leaves the switch and gets an empty key and zero fill; refresh() hides the meter then and
// does not translate that key.
StrengthLook lookOf(PasswordStrength strength)
{
    switch (strength) {
    case PasswordStrength::weak:
        return {"weak", "signup_password_strength_weak", 0xFFF44336, 33};
    case PasswordStrength::medium:
        return {"medium", "medium", 0xFFFF9800, 66};
    case PasswordStrength::strong:
        return {"strong", "signup_password_strength_strong", 0xFF4CAF50, 100};
    case PasswordStrength::none:
        break;
    }
    return {"none", "", 0, 0};
}

QToolButton *eyeButton(QWidget *parent)
{
    auto *eye = new QToolButton(parent);
    eye->setAutoRaise(true);
    eye->setCursor(Qt::PointingHandCursor);
    eye->setFixedSize(36, 36);
    return eye;
}

// Keeps the echo mode and the icon in step. The icon helper is asked about visibility, the
// opposite of hidden, hence the negation.
void showHidden(QLineEdit *field, QToolButton *eye, bool hidden)
{
    field->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    // The crossed-out eye while the text is hidden.
    eye->setIcon(loginview::visibilityIcon(!hidden));
}

}   // namespace

// Creates the widgets from top to bottom, then connects them, and calls refresh() last because
// refresh() uses nearly all of the widget pointers set along the way.
PasswordStep::PasswordStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent)
    : QWidget(parent), m_signup(signup), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("passwordStep"));
    const stepui::PageColumn page = stepui::pageColumn(this);
    page.layout->addWidget(
        new OnboardingStepTitle(l10n::tr("signup_set_your_password"), m_callbacks.onBack, page.content));
    page.layout->addWidget(stepui::subtitle(l10n::tr("signup_login_with_email_password_next_time"), page.content));
    auto *box = new QFrame(page.content);
    AppStyle::setLook(box, "role", QStringLiteral("signupTintBox"));
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 10, 12, 10);
    m_email = new QLabel(box);
    m_email->setObjectName(QStringLiteral("loginEmail"));
    AppTextStyles::semiBold(14).applyTo(m_email);
    boxRow->addWidget(m_email);
    page.layout->addWidget(box);

    // Builds one password row and hands back three things: the field and its layout as a pair, and
    // the eye button through the pointer argument. The row layout has no parent yet, so the caller
    // must add it to the page layout, which then takes ownership.
    const auto secretField = [&](QToolButton **eye, const char *name) {
        auto *row = new QHBoxLayout;
        QLineEdit *field = stepui::textField(QString(), page.content);
        field->setObjectName(QString::fromLatin1(name));
        // These hints ask an on-screen keyboard not to suggest or store what is typed, which
        // matters even while the eye shows the text.
        field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        OnboardingValidators::noEmojiFormatter(field);
        row->addWidget(field, 1);
        *eye = eyeButton(page.content);
        row->addWidget(*eye);
        return std::pair{field, row};
    };
    page.layout->addWidget(stepui::fieldLabel(l10n::tr("signup_set_password_required"), page.content));
    // The structured bindings are local names, so the field still has to be copied into its member
    // for validate() and refresh() to reach it.
    auto [password, passwordRow] = secretField(&m_passwordEye, "newPassword");
    m_password = password;
    page.layout->addLayout(passwordRow);
    m_passwordError = stepui::errorLine(page.content);
    m_passwordError->setObjectName(QStringLiteral("passwordError"));
    page.layout->addWidget(m_passwordError);
    QLabel *hint = stepui::subtitle(l10n::tr("signup_password_hint_min_chars"), page.content);
    AppTextStyles::body(12).applyTo(hint);
    page.layout->addWidget(hint);

    m_meter = new QWidget(page.content);
    m_meter->setObjectName(QStringLiteral("strengthMeter"));
    auto *meterRow = new QHBoxLayout(m_meter);
    meterRow->setContentsMargins(0, 0, 0, 0);
    m_strengthBar = new QProgressBar(m_meter);
    m_strengthBar->setRange(0, 100);
    m_strengthBar->setTextVisible(false);
    m_strengthBar->setFixedHeight(6);
    AppStyle::setLook(m_strengthBar, "role", QStringLiteral("signupStrength"));
    meterRow->addWidget(m_strengthBar, 1);
    m_strengthLabel = new QLabel(m_meter);
    m_strengthLabel->setObjectName(QStringLiteral("strengthLabel"));
    meterRow->addWidget(m_strengthLabel);
    page.layout->addWidget(m_meter);

    page.layout->addWidget(stepui::fieldLabel(l10n::tr("signup_confirm_password_required"), page.content));
    auto [confirm, confirmRow] = secretField(&m_confirmEye, "confirmPassword");
    m_confirm = confirm;
    page.layout->addLayout(confirmRow);
    m_confirmError = stepui::errorLine(page.content);
    m_confirmError->setObjectName(QStringLiteral("confirmError"));
    page.layout->addWidget(m_confirmError);

    m_continue = new BusyButton(l10n::tr("continue"), QStringLiteral("primary"), page.content);
    m_continue->setObjectName(QStringLiteral("passwordContinue"));
    m_continue->setFixedHeight(theme::kFullWidthButtonHeight);
    connect(m_continue, &QPushButton::clicked, this, [this] { handleContinue(); });
    page.layout->addWidget(m_continue);
    page.layout->addStretch(1);

    // The field's text, not the signal's: the emoji filter may have changed it
    // before this change is told.
    connect(m_password, &QLineEdit::textChanged, this, [this] { m_signup.setPassword(m_password->text()); });
    // The eyes change only the shared flags. The echo mode follows when the holder signals the
    // change and refresh() runs, so the flag and the field cannot drift apart.
    connect(m_passwordEye, &QToolButton::clicked, this, [this] { m_signup.toggleObscurePassword(); });
    connect(m_confirmEye, &QToolButton::clicked, this, [this] { m_signup.toggleObscureConfirmPassword(); });
    connect(&m_signup, &OnboardingSignupProvider::changed, this, [this] { refresh(); });
    refresh();
}

// Redraws from the state holder and never writes into the password fields. That keeps typing free
// of loops: a keystroke updates the holder, the holder signals, and this runs without causing
// another text change.
void PasswordStep::refresh()
{
    m_email->setText(m_signup.ownerInfo().email);
    showHidden(m_password, m_passwordEye, m_signup.obscurePassword());
    showHidden(m_confirm, m_confirmEye, m_signup.obscureConfirmPassword());
    const PasswordStrength strength = OnboardingValidators::passwordStrength(m_signup.password());
    const StrengthLook look = lookOf(strength);
    // With no strength to report the whole meter disappears, and the label keeps its old text
    // unseen until a real level replaces it.
    m_meter->setVisible(strength != PasswordStrength::none);
    m_strengthBar->setValue(look.percent);
    AppStyle::setLook(m_strengthBar, "level", QString::fromLatin1(look.level));
    if (strength != PasswordStrength::none) {
        m_strengthLabel->setText(l10n::tr(look.labelKey));
        AppTextStyles::semiBold(12, QColor::fromRgba(look.colour)).applyTo(m_strengthLabel);
    }
    // Either flag is enough: m_busy covers this page's own request and outlasts it on success,
    // while the holder's flag covers a sign-up in progress there.
    m_continue->setBusy(m_busy || m_signup.isCompletingSignup());
}

// Checks both fields before showing anything, so two mistakes appear together instead of one after
// the other. Returns true only when neither validator gave a message.
bool PasswordStep::validate()
{
    const std::optional<QString> password = OnboardingValidators::validatePassword(m_password->text());
    const std::optional<QString> confirm =
        OnboardingValidators::validateConfirmPassword(m_confirm->text(), m_password->text());
    for (const auto &[field, label, message] :
         {std::tuple{m_password, m_passwordError, password}, std::tuple{m_confirm, m_confirmError, confirm}}) {
        // A field without a message gets an empty, hidden label and loses its invalid look, which
        // also clears what an earlier attempt left behind.
        label->setText(message.value_or(QString()));
        label->setVisible(message.has_value());
        AppStyle::setLook(field, "invalid", message.has_value());
    }
    return !password && !confirm;
}

void PasswordStep::handleContinue()
{
    // The busy checks come first, so a second click during a running sign-up neither starts
    // another one nor redraws the error lines.
    if (m_busy || m_signup.isCompletingSignup() || !validate())
        return;
    m_busy = true;
    // One copy of the text serves both the holder and the request, so the two agree even if the
    // field is edited while the call runs.
    const QString password = m_password->text();
    m_signup.setPassword(password);
    refresh();
    // The call may finish after the page has been deleted. The guarded pointer turns null in that
    // case, and the callback tests it before touching a member.
    QPointer<PasswordStep> self(this);
    QCoro::connect(m_signup.completeSignup(password), this, [self](bool done) {
        if (!self)
            return;
        if (done) {
            // The busy mark stays: the restaurant exists, there is no going back.
            self->m_callbacks.onNext();
            return;
        }
        // After a failure the mark is cleared before refreshing, since refresh() derives the
        // button's busy state from it.
        self->m_busy = false;
        self->refresh();
    });
}

}   // namespace onboarding
