#include "settings/kds_terminal/delete_kds_terminal_dialog.h"

#include "localization/app_localizations.h"
#include "settings/kds_terminal/kds_terminal_provider.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

DeleteKdsTerminalDialog::DeleteKdsTerminalDialog(KdsTerminalProvider &terminals, int terminalId, QWidget *parent)
    : QDialog(parent), m_terminals(terminals), m_terminalId(terminalId)
{
    setObjectName(QStringLiteral("deleteKdsTerminalDialog"));
    setWindowTitle(l10n::tr("setting_delete_kds_terminal"));
    setFixedWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    auto *icon = new QLabel(this);
    icon->setPixmap(dialogparts::tintedIcon(style(), QStyle::SP_TrashIcon, theme::color(theme::kFailureRed), 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *title = new QLabel(l10n::tr("setting_delete_kds_terminal"), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    column->addWidget(title);
    auto *message = new QLabel(l10n::tr("setting_are_you_sure_you_want_to_delete_this_kds_terminal"), this);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    AppTextStyles::body(14).applyTo(message);
    column->addWidget(message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    m_cancel->setMinimumHeight(40);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel, 1);
    m_delete = new BusyButton(l10n::tr("delete"), QStringLiteral("danger"), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setMinimumHeight(40);
    connect(m_delete, &QPushButton::clicked, this, [this] { QCoro::connect(confirm(), this, [] {}); });
    buttons->addWidget(m_delete, 1);
    column->addLayout(buttons);

    connect(&m_terminals, &KdsTerminalProvider::changed, this, &DeleteKdsTerminalDialog::follow);
    follow();
}

void DeleteKdsTerminalDialog::follow()
{
    m_delete->setBusy(m_terminals.isDeleting());
}

QCoro::Task<> DeleteKdsTerminalDialog::confirm()
{
    if (m_terminals.isDeleting())
        co_return;
    QPointer<DeleteKdsTerminalDialog> self(this);
    KdsTerminalProvider *terminals = &m_terminals;
    auto deleting = terminals->deleteKdsTerminal(m_terminalId);
    const int deleted = co_await std::move(deleting);
    if (deleted != 1) {
        const QString reason = terminals->refusal();
        CustomToast::showFailedCustomToast(reason.isEmpty() ? l10n::tr("something_went_wrong_please_try_again")
                                                            : reason);
        co_return;
    }
    CustomToast::showCustomToast(l10n::tr("setting_terminal_deleted_successfully"));
    if (self)
        self->accept();
    auto reloading = terminals->fetchKdsTerminals();
    co_await std::move(reloading);
}

}   // namespace settings
