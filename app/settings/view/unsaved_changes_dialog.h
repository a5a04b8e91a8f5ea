#pragma once

#include <QDialog>

class QPushButton;

namespace settings {

// Asks before an editor with unsaved changes is left: accepted on
// "exit without saving", rejected on "cancel". A tap beside it does nothing.
class UnsavedChangesDialog : public QDialog {
    Q_OBJECT

public:
    explicit UnsavedChangesDialog(QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *exitButton() const { return m_exit; }

    // Shows the dialog over `host`'s window; it deletes itself once
    // answered (finished() tells the answer).
    static UnsavedChangesDialog *present(QWidget *host);

private:
    QPushButton *m_cancel;
    QPushButton *m_exit;
};

}   // namespace settings
