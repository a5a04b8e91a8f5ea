/*
 * Builds the delete confirmation and runs the deletion: a press starts the provider's request, the
 * provider's changed signal drives the busy state, and the end of the request switches to view
 * mode and closes the dialog.
 */
#include "admin_module/expense/view/widgets/delete_expense_dialog.h"

#include "admin_module/expense/provider/expense_provider.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStyle>

namespace expense {

DeleteExpenseDialog::DeleteExpenseDialog(ExpenseProvider &expenses, int id, QWidget *parent)
    : BusyDeleteDialog(
        l10n::tr("delete_expense"), l10n::tr("are_you_sure_you_want_to_delete_this_expense"),
        dialogparts::tintedIcon(QApplication::style(), QStyle::SP_TrashIcon, theme::color(theme::kFailureRed), 48), 400,
        parent),
      m_expenses(expenses), m_id(id)
{
    setObjectName(QStringLiteral("deleteExpenseDialog"));
    connect(this, &BusyDeleteDialog::deletePressed, this, [this] {
        // A second press while a deletion runs starts no other.
        if (m_expenses.isDeleting())
            return;
        // The provider is the context, so the mode switch happens even when this dialog is gone;
        // the guarded pointer and the visibility test keep a dialog already cancelled from being
        // accepted.
        QPointer<DeleteExpenseDialog> self(this);
        ExpenseProvider *expenses = &m_expenses;
        QCoro::connect(m_expenses.deleteExpense(QString::number(m_id)), expenses, [self, expenses] {
            expenses->setSelectedExpenseType(QString::fromLatin1(kViewMode));
            if (self && self->isVisible())
                self->accept();
        });
    });
    connect(&m_expenses, &ExpenseProvider::changed, this, [this] { setBusy(m_expenses.isDeleting()); });
}

}   // namespace expense
