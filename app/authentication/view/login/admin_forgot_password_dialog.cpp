/*
 * A dialog in two steps: the user enters a code sent by email, then chooses a new numeric
 * password. The provider holds the state; the widgets pass input to it, and refresh() copies its
 * state back into them on each change signal. The resend countdown has its own signal and its own
 * method, refreshResendLine(). show() creates the provider and the dialog, waits for it to close
 * and reports whether it was accepted, which submit() does only after a successful update.
 */
#include "authentication/view/login/admin_forgot_password_dialog.h"

#include "shared/controls/trailing_margin.h"
#include "authentication/data/admin_forgot_password_repository.h"
#include "authentication/provider/login_provider.h"
#include "authentication/view/login_view_support.h"
#include "authentication/view/shared/login_widgets.h"
#include "authentication/view/shared/otp_code_field.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/image_dialogs/image_editor_dialog.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using loginview::styledLabel;

namespace {

QPushButton *textButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    // Push buttons in a dialog are auto-default in Qt, so Return in a text field could otherwise
    // click one of them.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("variant", "link");
    return button;
}

// Starts hidden, so it takes no room in the layout until showError() gives it a text.
QLabel *errorText(QWidget *parent)
{
    auto *label = styledLabel(QString(), AppTextStyles::body(13, theme::color(theme::kFailureRed)), parent);
    label->hide();
    return label;
}

// No value hides the label, while an empty text would still show it as a blank line;
// AdminPasswordField::setState() therefore turns an empty text into no value.
void showError(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

}   // namespace

// Holds no password rules of its own: it displays what setState() is given and reports clicks on
// the eye, and the dialog's provider decides the rest.
AdminPasswordField::AdminPasswordField(const QString &label, const QString &hint, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label, this);
    AppTextStyles::body(14).applyTo(caption);
    column->addWidget(caption);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(hint);
    m_edit->setMinimumHeight(44);
    m_edit->setMaxLength(6);
    m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // The input hint above only suggests a digit keyboard; this validator is what refuses other
    // characters. The lower bound of 0 keeps the field clearable.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_edit));
    // Keeps the typed text from running under the tick and the eye: two 20-pixel icons, a gap of 4
    // and a margin of 8 make 52, which leaves 8 for the frame of the button.
    setTrailingTextMargin(m_edit, 60);
    // The layout sits on the line edit itself, which places the icons inside the field; the
    // stretch pushes them to its end.
    auto *ends = new QHBoxLayout(m_edit);
    ends->setContentsMargins(0, 0, 8, 0);
    ends->setSpacing(4);
    ends->addStretch(1);
    m_tick = loginview::svgLabel(QStringLiteral("assets/ticked.svg"), 20, 20, m_edit);
    m_tick->setObjectName(QStringLiteral("validTick"));
    ends->addWidget(m_tick);
    m_eye = new QToolButton(m_edit);
    m_eye->setObjectName(QStringLiteral("eyeButton"));
    m_eye->setAutoRaise(true);
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setIconSize(QSize(20, 20));
    m_eye->setProperty("variant", "bare");
    // The click changes nothing here. The dialog passes it to the provider, and the new visibility
    // comes back through setState().
    connect(m_eye, &QToolButton::clicked, this, &AdminPasswordField::eyeClicked);
    ends->addWidget(m_eye);
    column->addWidget(m_edit);
    m_error = errorText(this);
    m_error->setAlignment(Qt::AlignLeft);
    column->addWidget(m_error);
    // Gives the field a defined look before the provider's first state arrives: text hidden, no
    // tick, no error.
    setState(true, false, QString());
}

void AdminPasswordField::setState(bool hidden, bool valid, const QString &error)
{
    m_edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(loginview::visibilityIcon(!hidden));
    m_eye->setProperty("shown", !hidden);
    m_tick->setVisible(valid);
    showError(m_error, error.isEmpty() ? std::nullopt : std::optional<QString>(error));
}

AdminForgotPasswordDialog::AdminForgotPasswordDialog(std::unique_ptr<AdminForgotPasswordProvider> provider,
                                                     QWidget *parent)
    : QDialog(parent), m_provider(std::move(provider))
{
    setObjectName(QStringLiteral("adminForgotPasswordDialog"));
    QVBoxLayout *column = loginview::dialogColumn(this);
    m_close = loginview::addDialogCloseButton(this, column);
    column->addWidget(loginview::svgLabel(QStringLiteral("assets/forgotP.svg"), 140, 140, this), 0, Qt::AlignHCenter);
    m_steps = new QStackedWidget(this);
    // The order matters: refresh() picks page 0 for the code and page 1 for the password.
    m_steps->addWidget(buildVerifyStep());
    m_steps->addWidget(buildPasswordStep());
    column->addWidget(m_steps);

    connect(m_provider.get(), &AdminForgotPasswordProvider::changed, this, &AdminForgotPasswordDialog::refresh);
    connect(m_provider.get(), &AdminForgotPasswordProvider::resendSecondsChanged, this,
            &AdminForgotPasswordDialog::refreshResendLine);
    // The signals report only later changes, so the initial state and countdown are copied once by
    // hand. Both pages must exist by now, because refresh() touches widgets on each of them.
    refresh();
    refreshResendLine(m_provider->resendSeconds());
    // Started after the connections are made, so state changes along the way reach refresh().
    auto sending = m_provider->sendOtp();
    Q_UNUSED(sending);   // the first code goes out as the dialog opens
}

// The provider is still alive in this body; the member that owns it is destroyed only afterwards.
AdminForgotPasswordDialog::~AdminForgotPasswordDialog()
{
    m_provider->dispose();
}

// Does the first fit to the content, as refresh() adjusts the size only while the dialog is
// visible.
void AdminForgotPasswordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loginview::fitDialogToContent(this);
}

QWidget *AdminForgotPasswordDialog::buildVerifyStep()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(styledLabel(l10n::tr("otp_verification"), AppTextStyles::semiBold(22), page));
    column->addWidget(styledLabel(l10n::tr("enter_the_otp_sent_to_your_email"),
                                  AppTextStyles::body(14, theme::color(theme::kGrey500)), page));
    m_maskedEmail =
        styledLabel(m_provider->maskedEmail(), AppTextStyles::semiBold(15, theme::color(theme::kBrandTeal)), page);
    m_maskedEmail->setObjectName(QStringLiteral("maskedEmail"));
    column->addWidget(m_maskedEmail);

    // A stack of fixed height lets the code field and the spinner change places without moving the
    // rows below.
    m_codeSlot = new QStackedWidget(page);
    m_codeSlot->setFixedHeight(56);
    m_code = new OtpCodeField(m_codeSlot);
    m_codeSlot->addWidget(m_code);
    m_codeSpinner = new QWidget(m_codeSlot);
    auto *spinnerRow = new QHBoxLayout(m_codeSpinner);
    spinnerRow->addWidget(new ProgressSpinner(32, theme::color(theme::kBrandTeal), m_codeSpinner), 0, Qt::AlignCenter);
    m_codeSlot->addWidget(m_codeSpinner);
    column->addWidget(m_codeSlot);
    // Editing the code clears the message about the previous attempt.
    connect(m_code, &OtpCodeField::codeChanged, this, [this] { m_provider->clearOtpError(); });
    connect(m_code, &OtpCodeField::completed, this, [this](const QString &code) { onCompleted(code); });

    m_otpError = errorText(page);
    m_otpError->setObjectName(QStringLiteral("otpError"));
    column->addWidget(m_otpError);
    m_retry = textButton(l10n::tr("questions_retry"), page);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->hide();
    // The button is shown by refresh() only after a failed send, so it starts the same send as the
    // opening of the dialog.
    connect(m_retry, &QPushButton::clicked, this, [this] { m_provider->sendOtp(); });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);

    // Holds the countdown and the resend button in one place; refreshResendLine() chooses between
    // them.
    m_resendSlot = new QStackedWidget(page);
    m_resendSlot->setFixedHeight(32);
    m_resendLabel = styledLabel(QString(), AppTextStyles::body(14, theme::color(theme::kGrey500)), m_resendSlot);
    m_resendLabel->setObjectName(QStringLiteral("resendCountdown"));
    m_resendSlot->addWidget(m_resendLabel);
    m_resend = textButton(l10n::tr("signup_resend_code"), m_resendSlot);
    m_resend->setObjectName(QStringLiteral("resendButton"));
    connect(m_resend, &QPushButton::clicked, this, [this] { m_provider->resendOtp(); });
    m_resendSlot->addWidget(m_resend);
    column->addWidget(m_resendSlot);
    return page;
}

QWidget *AdminForgotPasswordDialog::buildPasswordStep()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(styledLabel(l10n::tr("setting_new_password"), AppTextStyles::semiBold(22), page));
    m_newPassword =
        new AdminPasswordField(l10n::tr("setting_new_password"), l10n::tr("setting_enter_new_password"), page);
    m_newPassword->setObjectName(QStringLiteral("adminNewPassword"));
    column->addWidget(m_newPassword);
    m_confirm =
        new AdminPasswordField(l10n::tr("setting_confirm_password"), l10n::tr("setting_enter_confirm_password"), page);
    m_confirm->setObjectName(QStringLiteral("adminConfirmPassword"));
    column->addWidget(m_confirm);
    m_updateError = errorText(page);
    m_updateError->setObjectName(QStringLiteral("updateError"));
    column->addWidget(m_updateError);
    m_update = new BusyButton(l10n::tr("setting_update_password"), QStringLiteral("primary"), page);
    m_update->setObjectName(QStringLiteral("updatePasswordButton"));
    m_update->setFixedHeight(theme::kFullWidthButtonHeight);
    column->addWidget(m_update);

    // Each keystroke goes to the provider, whose change signal brings tick, error and button state
    // back through refresh().
    connect(m_newPassword->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_provider->setNewPassword(text); });
    connect(m_confirm->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_provider->setConfirmPassword(text); });
    // Return moves from the first field to the second, and from there it submits.
    connect(m_newPassword->edit(), &QLineEdit::returnPressed, this, [this] { m_confirm->edit()->setFocus(); });
    connect(m_confirm->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_newPassword, &AdminPasswordField::eyeClicked, this, [this] { m_provider->toggleObscureNewPassword(); });
    connect(m_confirm, &AdminPasswordField::eyeClicked, this, [this] { m_provider->toggleObscureConfirmPassword(); });
    connect(m_update, &QPushButton::clicked, this, [this] { submit(); });
    return page;
}

// Safe to repeat at any time, since it copies the whole state and treats only a change of step
// specially.
void AdminForgotPasswordDialog::refresh()
{
    const AdminForgotPasswordProvider &state = *m_provider;
    m_codeSlot->setCurrentWidget(state.isSendingOtp() ? m_codeSpinner : static_cast<QWidget *>(m_code));
    showError(m_otpError, state.otpError());
    // Retry belongs to a code that could not be sent; a wrong code shows its message without the
    // button.
    m_retry->setVisible(state.otpError() && state.isOtpSendError());
    m_resend->setEnabled(!state.isSendingOtp());

    m_newPassword->setState(state.obscureNewPassword(), state.isNewPasswordValid(),
                            state.isDefaultPasswordChosen() ? l10n::tr("admin_forgot_password_not_default")
                                                            : QString());
    m_confirm->setState(state.obscureConfirmPassword(), state.isConfirmPasswordValid(), QString());
    showError(m_updateError, state.updateError());
    m_update->setBusy(state.isUpdatingPassword());
    // While an update runs, the enabled state is left to setBusy(), so a change signal in between
    // cannot make the button clickable again.
    if (!state.isUpdatingPassword())
        m_update->setEnabled(state.canSubmitPassword());

    // Runs only when the step differs from the one shown. Otherwise each keystroke in a password
    // field would restart the fade and move the focus back to the first field.
    if (state.step() != m_shownStep) {
        m_shownStep = state.step();
        QWidget *next = m_steps->widget(state.step() == AdminForgotPasswordStep::verifyOtp ? 0 : 1);
        m_steps->setCurrentWidget(next);
        auto *fade = new QGraphicsOpacityEffect(next);
        // The page takes ownership of the effect, and the animation raises its opacity from 0 to 1
        // in 200 ms.
        next->setGraphicsEffect(fade);
        auto *animation = new QPropertyAnimation(fade, "opacity", next);
        animation->setDuration(200);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        // Passing null deletes the effect, so the page is painted directly again once the fade is
        // over.
        connect(animation, &QPropertyAnimation::finished, next, [next] { next->setGraphicsEffect(nullptr); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        if (m_shownStep == AdminForgotPasswordStep::setPassword)
            m_newPassword->edit()->setFocus();
        // The two pages differ in height, so a visible dialog is fitted again after the switch.
        if (isVisible())
            loginview::fitDialogToContent(this);
    }
}

// At 1 second the countdown still shows; at 0 the resend button takes its place.
void AdminForgotPasswordDialog::refreshResendLine(int seconds)
{
    if (seconds > 0) {
        m_resendLabel->setText(
            l10n::tr("signup_resend_in_timer")
                .replace(QStringLiteral("{timer}"), AdminForgotPasswordProvider::formatCountdown(seconds)));
        m_resendSlot->setCurrentWidget(m_resendLabel);
    } else {
        m_resendSlot->setCurrentWidget(m_resend);
    }
}

void AdminForgotPasswordDialog::onCompleted(const QString &code)
{
    // A rejected code is wiped so that the next one can be typed from the start. After an accepted
    // one the page changes through refresh().
    if (!m_provider->verifyOtp(code))
        m_code->clear();
}

QCoro::Task<> AdminForgotPasswordDialog::submit()
{
    // Return in the second field comes here even when the button is disabled, so the condition is
    // checked again.
    if (!m_provider->canSubmitPassword())
        co_return;
    // The dialog can be closed and deleted while the update is running, so it is touched
    // afterwards only through this pointer.
    QPointer<AdminForgotPasswordDialog> self(this);
    auto updating = m_provider->updatePassword();
    const bool updated = co_await std::move(updating);
    // After a failed update the dialog stays open, and the error text reaches it through
    // refresh().
    if (updated && self)
        self->accept();
}

// The texts are taken by value, because a coroutine copies its parameters into its own frame,
// while references could outlive the caller's strings.
QCoro::Task<bool> AdminForgotPasswordDialog::show(QWidget *parent, QString userId, QString email, QString name)
{
    auto provider = std::make_unique<AdminForgotPasswordProvider>(std::move(userId), std::move(email), std::move(name),
                                                                  loginview::loginProvider().defaultAdminPassword(),
                                                                  getIt().get<AdminForgotPasswordRepository>());
    // The parent may delete the dialog during the wait; the pointer is then null and the clean-up
    // below is skipped.
    QPointer<AdminForgotPasswordDialog> dialog = new AdminForgotPasswordDialog(std::move(provider), parent);
    auto waiting = awaitDialog(dialog);
    const int result = co_await std::move(waiting);
    if (dialog)
        dialog->deleteLater();
    // Closing the dialog without a completed update gives false.
    co_return result == QDialog::Accepted;
}
