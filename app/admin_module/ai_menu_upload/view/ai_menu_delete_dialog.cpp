/*
 * Asks before a scanned category or item is removed and runs the removal itself on a yes. ask
 * builds the dialog and suspends until it closes, while accept runs the stored action first, so a
 * caller resumed with true finds the action already done.
 */
#include "admin_module/ai_menu_upload/view/ai_menu_delete_dialog.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"

namespace aimenu {

AiMenuDeleteDialog::AiMenuDeleteDialog(const QString &title, const QString &message, std::function<void()> onDelete,
                                       QWidget *parent)
    : managemenu::DeleteConfirmDialog(title, message, l10n::tr("managemenu_delete_1"), parent),
      m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("aiMenuDeleteDialog"));
    cancelButton()->setText(l10n::tr("managemenu_cancel_1"));
}

// The exchange empties m_onDelete before the call, so a second accept, even from inside the
// action, runs nothing.
void AiMenuDeleteDialog::accept()
{
    // Once only, and before the dialog reports its result.
    if (const std::function<void()> action = std::exchange(m_onDelete, {}))
        action();
    DeleteConfirmDialog::accept();
}

QCoro::Task<bool> AiMenuDeleteDialog::ask(QWidget *host, QString title, QString message, std::function<void()> onDelete)
{
    auto *dialog = new AiMenuDeleteDialog(title, message, std::move(onDelete), host ? host->window() : nullptr);
    auto asking = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host); });
    const int answer = co_await std::move(asking);
    const bool deleted = answer == QDialog::Accepted;
    co_return deleted;
}

}   // namespace aimenu
