/*
 * Shows a form that sets a new partner password from an e-mail address and a password typed twice.
 * Submitting first validates the three fields, then awaits the provider's reset, and closes the
 * dialog as accepted only if that succeeds. The provider holds the busy flag and the visibility of
 * both passwords. The dialog writes visibility changes to it and copies the state back into the
 * widgets whenever it signals a change.
 */
#include "authentication/view/partner/partner_forgot_password_dialog.h"

#include "authentication/provider/partner_auth_provider.h"
#include "authentication/view/shared/login_widgets.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using loginview::LabeledField;

namespace {

// Accepts ASCII digits only, whereas QChar::isDigit would also accept digits of other scripts.
bool hasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}   // namespace

// A null provider means the registered one is used. The dialog keeps using the provider it was
// given without owning it, so a provider passed in must outlive the dialog.
PartnerForgotPasswordDialog::PartnerForgotPasswordDialog(const QString &initialEmail, QWidget *parent,
                                                         PartnerAuthProvider *provider)
    : QDialog(parent), m_provider(provider ? *provider : getIt().get<PartnerAuthProvider>())
{
    setObjectName(QStringLiteral("partnerForgotPasswordDialog"));
    QVBoxLayout *column = loginview::dialogColumn(this);
    m_close = loginview::addDialogCloseButton(this, column);
    column->addWidget(loginview::svgLabel(QStringLiteral("assets/forgotP.svg"), 140, 140, this), 0, Qt::AlignHCenter);
    column->addWidget(loginview::styledLabel(l10n::tr("reset_password"), AppTextStyles::semiBold(22), this));
    column->addWidget(loginview::styledLabel(l10n::tr("reset_password_partner_description"),
                                             AppTextStyles::body(14, theme::color(theme::kGrey500)), this));

    m_email = new LabeledField(l10n::tr("email_address"), l10n::tr("enter_email_address"), false, this);
    m_email->setObjectName(QStringLiteral("partnerResetEmail"));
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->edit()->setText(initialEmail);
    column->addWidget(m_email);
    m_newPassword = new LabeledField(l10n::tr("new_password"), l10n::tr("enter_new_password"), true, this);
    m_newPassword->setObjectName(QStringLiteral("partnerNewPassword"));
    column->addWidget(m_newPassword);
    m_confirm = new LabeledField(l10n::tr("confirm_password"), l10n::tr("enter_confirm_password"), true, this);
    m_confirm->setObjectName(QStringLiteral("partnerConfirmPassword"));
    column->addWidget(m_confirm);
    m_reset = new BusyButton(l10n::tr("reset_password"), QStringLiteral("primary"), this);
    m_reset->setObjectName(QStringLiteral("partnerResetButton"));
    m_reset->setFixedHeight(theme::kFullWidthButtonHeight);
    column->addWidget(m_reset);

    // Return walks down the form, from e-mail to new password to confirmation, and submits from
    // the last field.
    connect(m_email->edit(), &QLineEdit::returnPressed, this, [this] { m_newPassword->edit()->setFocus(); });
    connect(m_newPassword->edit(), &QLineEdit::returnPressed, this, [this] { m_confirm->edit()->setFocus(); });
    connect(m_confirm->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { submit(); });
    // The eye click changes the provider's flag and not the field itself; the field follows when
    // refresh runs on the changed signal.
    connect(m_newPassword, &LabeledField::eyeClicked, this,
            [this] { m_provider.setIsNewPasswordVisible(!m_provider.isNewPasswordVisible()); });
    connect(m_confirm, &LabeledField::eyeClicked, this,
            [this] { m_provider.setIsConfirmPasswordVisible(!m_provider.isConfirmPasswordVisible()); });
    connect(&m_provider, &PartnerAuthProvider::changed, this, &PartnerForgotPasswordDialog::refresh);
    // Brings the widgets in line with the provider's current state, which may date from before
    // this dialog was connected.
    refresh();
}

void PartnerForgotPasswordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog is shown again, so the flag limits the sizing and
    // the visibility reset to the first one.
    if (m_opened)
        return;
    m_opened = true;
    loginview::fitDialogToContent(this);
    // Whatever an earlier opening left visible starts hidden.
    QTimer::singleShot(0, this, [this] { m_provider.resetPasswordFieldVisibility(); });
}

void PartnerForgotPasswordDialog::refresh()
{
    m_newPassword->setTextVisible(m_provider.isNewPasswordVisible());
    m_confirm->setTextVisible(m_provider.isConfirmPasswordVisible());
    m_reset->setBusy(m_provider.isResettingPassword());
}

// Checks every field without stopping at the first failure, so all errors appear together. Each
// branch sets or clears its field's error, which removes messages from an earlier attempt and lets
// the result be read from the error texts.
bool PartnerForgotPasswordDialog::validate()
{
    const QString email = m_email->text();
    // An address of blanks only counts as missing, not as malformed.
    if (email.trimmed().isEmpty())
        m_email->setError(l10n::tr("validation_email_is_required"));
    else if (!loginview::looksLikeEmail(email))
        m_email->setError(l10n::tr("validation_enter_valid_email_address"));
    else
        m_email->setError(QString());

    // Passwords count as typed: blanks are characters.
    const QString password = m_newPassword->text();
    // Needs at least 8 characters and one digit: "abcdefg1" passes, while "abcdefgh" has no digit
    // and "abc1" is too short.
    if (password.isEmpty())
        m_newPassword->setError(l10n::tr("validation_field_is_required"));
    else if (password.size() < 8 || !hasDigit(password))
        m_newPassword->setError(l10n::tr("validation_password_min_8_with_number"));
    else
        m_newPassword->setError(QString());

    const QString confirm = m_confirm->text();
    // The match is exact and case-sensitive, so "Abcdefg1" does not confirm "abcdefg1".
    if (confirm.isEmpty())
        m_confirm->setError(l10n::tr("validation_please_confirm_your_password"));
    else if (confirm != password)
        m_confirm->setError(l10n::tr("validation_passwords_do_not_match"));
    else
        m_confirm->setError(QString());

    return m_email->error().isEmpty() && m_newPassword->error().isEmpty() && m_confirm->error().isEmpty();
}

QCoro::Task<> PartnerForgotPasswordDialog::submit()
{
    if (!validate())
        co_return;
    // The dialog can be closed and deleted while the reset is awaited. The guarded pointer is
    // therefore tested before any member is touched again.
    QPointer<PartnerForgotPasswordDialog> self(this);
    // Validation has passed, so the confirmation and the new password are equal here. The e-mail
    // is sent without surrounding blanks, the passwords exactly as typed.
    auto resetting = m_provider.resetPassword(m_confirm->text(), m_email->text().trimmed(), m_newPassword->text());
    const bool accepted = co_await std::move(resetting);
    // A refused reset leaves the dialog open with its entries, ready for another try.
    if (accepted && self)
        self->accept();
}
