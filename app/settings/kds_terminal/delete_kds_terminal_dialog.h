#pragma once

#include "shared/dialogs/busy_delete_dialog.h"

#include <QCoro/QCoroTask>

namespace settings {

class KdsTerminalProvider;

// Asks to confirm the deletion of one terminal and runs it: an accepted
// deletion shows its toast, closes the dialog and reloads the list; a
// failed one shows the failure toast and leaves the dialog open.
class DeleteKdsTerminalDialog : public BusyDeleteDialog {
    Q_OBJECT

public:
    DeleteKdsTerminalDialog(KdsTerminalProvider &terminals, int terminalId, QWidget *parent = nullptr);

private:
    QCoro::Task<> confirm();

    KdsTerminalProvider &m_terminals;
    int m_terminalId;
};

}   // namespace settings
