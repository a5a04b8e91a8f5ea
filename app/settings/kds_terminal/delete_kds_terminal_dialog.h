#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class BusyButton;
class QPushButton;

namespace settings {

class KdsTerminalProvider;

// Asks to confirm the deletion of one terminal and runs it: an accepted
// deletion shows its toast, closes the dialog and reloads the list; a
// failed one shows the failure toast and leaves the dialog open.
class DeleteKdsTerminalDialog : public QDialog {
    Q_OBJECT

public:
    DeleteKdsTerminalDialog(KdsTerminalProvider &terminals, int terminalId, QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    BusyButton *deleteButton() const { return m_delete; }

private:
    QCoro::Task<> confirm();
    void follow();

    KdsTerminalProvider &m_terminals;
    int m_terminalId;
    QPushButton *m_cancel;
    BusyButton *m_delete;
};

}   // namespace settings
