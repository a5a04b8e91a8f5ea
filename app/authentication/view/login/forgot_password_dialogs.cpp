/*
 * Runs the restaurant's forgotten-password flow: it asks for an e-mail address, requests the reset
 * e-mail and confirms the sending. ForgotPasswordDialog checks the address and hands it to
 * ForgotPasswordRequest, which calls the repository and turns the outcome into a toast. The
 * request's loading flag is the shared state: its changed signal drives the Send button's busy
 * look, and the same flag holds off a second send and a close. Only a confirmed sending replaces
 * the dialog with ForgotPasswordSuccessDialog; after a failure it stays open for another try.
 */
#include "authentication/view/login/forgot_password_dialogs.h"

#include "authentication/data/login_repository.h"
#include "authentication/view/shared/login_widgets.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using loginview::LabeledField;
using loginview::styledLabel;
using loginview::svgLabel;

// Keeps a reference to the repository, which therefore has to outlive this object.
ForgotPasswordRequest::ForgotPasswordRequest(LoginRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

// A coroutine that takes the address by value, so its own copy lasts across the wait. The result
// is true only for response code "1"; no answer, another code or an exception gives false.
QCoro::Task<bool> ForgotPasswordRequest::forgetPassword(QString email)
{
    // The request is a child of the dialog and can be destroyed during the wait, so members are
    // touched afterwards only through this pointer.
    QPointer<ForgotPasswordRequest> self(this);
    m_loading = true;
    emit changed();
    bool sent = false;
    try {
        auto asking = m_repository.forgetPassword(email);
        const std::optional<ForgetPasswordResult> answer = co_await std::move(asking);
        if (!answer) {
            CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
        } else if (answer->responseCode == QString::fromLatin1("1")) {
            CustomToast::showCustomToast(l10n::tr("auth_email_sent_successfully"));
            sent = true;
        } else {
            CustomToast::showToast(
                answer->message.value_or(QString::fromLatin1("Unable to send email. Please check the email address.")));
        }
    } catch (const std::exception &error) {
        // The exception ends here and the code runs on to the reset below, so a failed request
        // cannot leave the button busy.
        qDebug().noquote() << "Exception in forgetPassword: " << error.what();
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
    }
    if (self) {
        self->m_loading = false;
        emit self->changed();
    }
    co_return sent;
}

ForgotPasswordDialog::ForgotPasswordDialog(QWidget *parent, LoginRepository *repository) : QDialog(parent)
{
    setObjectName(QStringLiteral("forgotPasswordDialog"));
    m_request = new ForgotPasswordRequest(repository ? *repository : getIt().get<LoginRepository>(), this);
    QVBoxLayout *column = loginview::dialogColumn(this);

    m_close = loginview::addDialogCloseButton(this, column);

    column->addWidget(svgLabel(QStringLiteral("assets/forgotP.svg"), 140, 140, this), 0, Qt::AlignHCenter);
    column->addWidget(styledLabel(l10n::tr("forget_password"), AppTextStyles::semiBold(22), this));
    column->addWidget(styledLabel(l10n::tr("reset_password_description"),
                                  AppTextStyles::body(14, theme::color(theme::kGrey500)), this));
    m_email = new LabeledField(l10n::tr("email_address"), l10n::tr("enter_email_address"), false, this);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    connect(m_email->edit(), &QLineEdit::returnPressed, this, [this] { send(); });
    column->addWidget(m_email);
    m_send = new BusyButton(l10n::tr("send"), QStringLiteral("primary"), this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setFixedHeight(47);
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    column->addWidget(m_send);
    connect(m_request, &ForgotPasswordRequest::changed, this,
            [this] { m_send->setBusy(m_request->isForgotPasswordLoading()); });
}

// QDialog's close event also ends in reject(), so closing the window is held back in the same way.
// accept() does not pass through here.
void ForgotPasswordDialog::reject()
{
    // Escape closes it like the close control, but not while the request runs.
    if (!m_request->isForgotPasswordLoading())
        QDialog::reject();
}

QCoro::Task<> ForgotPasswordDialog::send()
{
    // Enter in the e-mail field calls send() directly, without the button, so a busy button alone
    // would not stop a second request.
    if (m_request->isForgotPasswordLoading())
        co_return;
    const QString email = m_email->text();
    if (email.isEmpty()) {
        m_email->setError(l10n::tr("enter_email_address"));
        co_return;
    }
    if (!loginview::looksLikeEmail(email)) {
        m_email->setError(QString::fromLatin1("Please enter a valid email"));
        co_return;
    }
    m_email->setError(QString());
    QPointer<ForgotPasswordDialog> self(this);
    auto asking = m_request->forgetPassword(email);
    const bool sent = co_await std::move(asking);
    if (!sent || !self)
        co_return;
    // Read before accept(), since a dialog opened with WA_DeleteOnClose is due for deletion once
    // it closes. The success dialog hangs on this outer parent; as a child of the closing dialog
    // it would be destroyed with it.
    QWidget *over = self->parentWidget();
    self->accept();
    auto *success = new ForgotPasswordSuccessDialog(over);
    success->setAttribute(Qt::WA_DeleteOnClose);
    success->open();
}

ForgotPasswordSuccessDialog::ForgotPasswordSuccessDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("forgotPasswordSuccessDialog"));
    QVBoxLayout *column = loginview::dialogColumn(this);
    column->addSpacing(8);
    column->addWidget(svgLabel(QStringLiteral("assets/emailSuccess.svg"), 140, 140, this), 0, Qt::AlignHCenter);
    column->addWidget(styledLabel(l10n::tr("email_sent_successfully"), AppTextStyles::semiBold(22), this));
    column->addWidget(styledLabel(l10n::tr("email_sent_successfully_description"),
                                  AppTextStyles::body(14, theme::color(theme::kGrey500)), this));
    m_back = new QPushButton(l10n::tr("back_to_login"), this);
    m_back->setObjectName(QStringLiteral("backToLoginButton"));
    m_back->setProperty("variant", "primary");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // this one.
    m_back->setAutoDefault(false);
    m_back->setFixedHeight(45);
    connect(m_back, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(m_back);
}
