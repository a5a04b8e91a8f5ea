#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QPushButton;

namespace settings {

// Asks before an editor with unsaved permission changes is left: accepted on
// "exit without saving", rejected on "cancel". A tap beside it does nothing.
class UnsavedPermissionDialog : public QDialog {
    Q_OBJECT

public:
    explicit UnsavedPermissionDialog(QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *exitButton() const { return m_exit; }

    // Shows the dialog over `host`'s window; true when the user chose to
    // leave. The dialog is gone when the task finishes.
    static QCoro::Task<bool> ask(QWidget *host);

private:
    QPushButton *m_cancel;
    QPushButton *m_exit;
};

}   // namespace settings
