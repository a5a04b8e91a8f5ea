#pragma once

#include "shared/dialogs/busy_delete_dialog.h"

namespace expense {

class ExpenseProvider;

// Asks before an expense is deleted. Delete waits for the deletion, then
// shows the list ("View") and closes accepted, whatever the back end said;
// Cancel closes it rejected.
class DeleteExpenseDialog : public BusyDeleteDialog {
    Q_OBJECT

public:
    DeleteExpenseDialog(ExpenseProvider &expenses, int id, QWidget *parent = nullptr);

private:
    ExpenseProvider &m_expenses;
    int m_id;
};

}   // namespace expense
