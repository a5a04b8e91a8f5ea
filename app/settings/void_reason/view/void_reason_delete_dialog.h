#pragma once

#include <QDialog>

class QPushButton;

namespace settings {

// Asks to confirm the deletion of one void reason: accepted on "Delete",
// rejected on "Cancel" or a tap beside it.
class VoidReasonDeleteDialog : public QDialog {
    Q_OBJECT

public:
    explicit VoidReasonDeleteDialog(QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    QPushButton *m_cancel;
    QPushButton *m_delete;
};

}   // namespace settings
