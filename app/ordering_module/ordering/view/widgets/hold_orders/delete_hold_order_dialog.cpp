/*
 * Asks the user to confirm the deletion of a held order and reports the answer; the deletion
 * itself is left to the caller. The two buttons end the dialog through reject() or accept(), and
 * confirm() turns that result into a bool.
 */
#include "ordering_module/ordering/view/widgets/hold_orders/delete_hold_order_dialog.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ordering {

DeleteHoldOrderDialog::DeleteHoldOrderDialog(QWidget *parent) : QDialog(parent)
{
    const QString title = l10n::tr("order_detail_delete_hold_order");
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    AppTextStyles::semiBold(18).applyTo(heading);
    layout->addWidget(heading);
    auto *message = new QLabel(l10n::tr("order_detail_are_you_sure_you_want_to_delete"), this);
    message->setWordWrap(true);
    AppTextStyles::body(15).applyTo(message);
    layout->addWidget(message);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(l10n::tr("order_detail_cancel"), this);
    m_cancel->setProperty("variant", "link");
    // A push button inside a QDialog is auto-default unless told otherwise, which lets Enter press
    // it. Both buttons switch this off, so neither becomes the default by itself.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_delete = new QPushButton(l10n::tr("order_detail_delete"), this);
    m_delete->setProperty("variant", "linkDanger");
    m_delete->setAutoDefault(false);
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);
}

QCoro::Task<bool> DeleteHoldOrderDialog::confirm(QWidget *parent)
{
    // Only the delete button's accept() yields true; cancelling or pressing Escape rejects the
    // dialog and yields false.
    return askDialog(new DeleteHoldOrderDialog(parent),
                     [](const DeleteHoldOrderDialog &dialog) { return dialog.result() == QDialog::Accepted; });
}

}   // namespace ordering
