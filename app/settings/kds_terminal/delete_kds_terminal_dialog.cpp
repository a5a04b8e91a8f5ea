/*
 * Runs the confirmed deletion of one terminal and reports its outcome. The base dialog's
 * deletePressed starts confirm(), while the busy state follows the provider's changed signal. The
 * toasts and the reload go on if the dialog is destroyed during the wait; the provider has to
 * outlive it.
 */
#include "settings/kds_terminal/delete_kds_terminal_dialog.h"

#include "localization/app_localizations.h"
#include "settings/kds_terminal/kds_terminal_provider.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

namespace settings {

DeleteKdsTerminalDialog::DeleteKdsTerminalDialog(KdsTerminalProvider &terminals, int terminalId, QWidget *parent)
    : BusyDeleteDialog(l10n::tr("setting_delete_kds_terminal"),
                       l10n::tr("setting_are_you_sure_you_want_to_delete_this_kds_terminal"),
                       svgPixmap(QStringLiteral("assets/settings/delete_outline.svg"), QSize(48, 48),
                                 theme::color(theme::kFailureRed), parent ? parent->devicePixelRatioF() : 1.0),
                       400, parent),
      m_terminals(terminals), m_terminalId(terminalId)
{
    setObjectName(QStringLiteral("deleteKdsTerminalDialog"));
    connect(this, &BusyDeleteDialog::deletePressed, this, [this] { QCoro::connect(confirm(), this, [] {}); });
    connect(&m_terminals, &KdsTerminalProvider::changed, this, [this] { setBusy(m_terminals.isDeleting()); });
    // Shows a deletion that was already running when the dialog opened, without waiting for the
    // next signal.
    setBusy(m_terminals.isDeleting());
}

QCoro::Task<> DeleteKdsTerminalDialog::confirm()
{
    if (m_terminals.isDeleting())
        co_return;
    // After the wait the dialog may be gone, so the code below uses only self, once tested, and
    // the local provider pointer, not the members.
    QPointer<DeleteKdsTerminalDialog> self(this);
    KdsTerminalProvider *terminals = &m_terminals;
    auto deleting = terminals->deleteKdsTerminal(m_terminalId);
    const int deleted = co_await std::move(deleting);
    // Only 1 counts as deleted; otherwise the provider's refusal text is shown, or a general
    // message when it is empty.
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
