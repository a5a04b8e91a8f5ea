/*
 * Lets the user pick the status that may follow a kitchen ticket's current one. The free function
 * gets the possible statuses, opens the popup and suspends until it finishes. Each option button
 * leaves its status in m_chosen, which the function reads back once the popup is done.
 */
#include "ordering_module/ordering/view/widgets/active_orders/kot_status_dialog.h"

#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "shared/dialogs/dialog_parts.h"

#include <QCoro/QCoroSignal>

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ordering {

KotStatusDialog::KotStatusDialog(const QStringList &nextStatuses, QWidget *parent) : QDialog(parent)
{
    // A popup closes on a tap outside it, which leaves nothing chosen.
    setWindowFlags(Qt::Popup);
    setMaximumWidth(kMaxWidth);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addStretch();
    QToolButton *close = dialogparts::circleCloseButton(this);
    close->setObjectName(QStringLiteral("kotStatusClose"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    layout->addLayout(top);
    for (const QString &status : nextStatuses) {
        auto *option = new QToolButton(this);
        option->setProperty("variant", QStringLiteral("optionCard"));
        option->setProperty("status", status);
        option->setText(KotStatusConstants::localizedKotStatus(status));
        option->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The status is captured by value because the loop's reference ends with its pass. It is
        // stored before accept(), since accept() emits finished, which the waiting coroutine
        // answers by reading it.
        connect(option, &QToolButton::clicked, this, [this, status] {
            m_chosen = status;
            accept();
        });
        layout->addWidget(option);
    }
}

QCoro::Task<std::optional<QString>> showKotStatusDialog(QWidget *parent, QString status, QString deliveryMethod)
{
    const QStringList next = KotStatusConstants::getNextStatuses(status, deliveryMethod);
    if (next.isEmpty())
        co_return std::nullopt;
    // A parent owns the dialog and may destroy it during the wait; the QPointer then turns null.
    QPointer<KotStatusDialog> dialog = new KotStatusDialog(next, parent);
    // The dialog must outlive its closing so that the choice can still be read; deleteLater()
    // below frees it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    const std::optional<QString> chosen = dialog->chosenStatus();
    dialog->deleteLater();
    co_return chosen;
}

}   // namespace ordering
