#include "settings/user_permission/view/unsaved_permission_dialog.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

UnsavedPermissionDialog::UnsavedPermissionDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("unsavedPermissionDialog"));
    setWindowTitle(l10n::tr("setting_unsaved_changes"));
    setModal(true);
    setMaximumWidth(360);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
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
    AppTextStyles::body(14).applyTo(message);
    column->addWidget(message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new QPushButton(l10n::tr("setting_cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", "outlined");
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

QCoro::Task<bool> UnsavedPermissionDialog::ask(QWidget *host)
{
    QPointer<UnsavedPermissionDialog> dialog = new UnsavedPermissionDialog(host ? host->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A modal window of its own takes no tap from beside it.
    dialog->open();
    auto answering = qCoro(dialog.data(), &QDialog::finished);
    const int answer = co_await std::move(answering);
    co_return answer == QDialog::Accepted;
}

}   // namespace settings
