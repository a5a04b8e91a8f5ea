/*
 * Builds a fixed-width question with two buttons and maps them onto QDialog's results: cancel
 * rejects, exit accepts. present() creates the dialog over the host's top-level window, opens it
 * and returns at once, so the answer reaches the caller through the dialog's signals and not
 * through a return value.
 */
#include "settings/user_permission/view/unsaved_permission_dialog.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

UnsavedPermissionDialog::UnsavedPermissionDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("unsavedPermissionDialog"));
    setWindowTitle(l10n::tr("setting_unsaved_changes"));
    setModal(true);
    constexpr int kWidth = 360;
    constexpr int kMargin = 20;
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(12);

    auto *title = new QLabel(l10n::tr("setting_unsaved_changes"), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    column->addWidget(title);
    auto *message = new QLabel(l10n::tr("setting_if_you_go_back_now_your_changes_will_not_be_saved") + QLatin1Char('\n')
                                   + l10n::tr("setting_are_you_sure_you_want_to_exit"),
                               this);
    message->setObjectName(QStringLiteral("unsavedMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    // The style goes on before the height is measured below, because heightForWidth depends on the
    // label's current font and word wrap. The width measured is 360 - 2 * 20 = 320.
    AppTextStyles::body(14).applyTo(message);
    // A dialog window does not grow for wrapped lines by itself.
    message->setMinimumHeight(message->heightForWidth(kWidth - 2 * kMargin));
    column->addWidget(message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new QPushButton(l10n::tr("setting_cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", "outlined");
    // Buttons in a QDialog are auto-default unless told otherwise. With this off on both, no
    // default button answers the question when Enter is pressed.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_exit = new QPushButton(l10n::tr("setting_exit_without_saving"), this);
    m_exit->setObjectName(QStringLiteral("exitButton"));
    m_exit->setProperty("variant", "danger");
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_exit, 1);
    column->addLayout(buttons);
}

// The returned pointer is valid until the dialog closes, since accept and reject both lead to its
// deletion; connect to it right away and do not keep it. A null host gives a dialog without a
// parent.
UnsavedPermissionDialog *UnsavedPermissionDialog::present(QWidget *host)
{
    auto *dialog = new UnsavedPermissionDialog(host ? host->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A modal window of its own: a tap beside it does not close it.
    dialog->open();
    return dialog;
}

}   // namespace settings
