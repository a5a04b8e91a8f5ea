#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QPushButton;

namespace ordering {

// Asks whether a held order is to be deleted: true only on "delete"; cancel
// or dismissing it counts as no.
class DeleteHoldOrderDialog : public QDialog {
    Q_OBJECT

public:
    explicit DeleteHoldOrderDialog(QWidget *parent = nullptr);

    // Opens the dialog; completes once it has closed.
    static QCoro::Task<bool> confirm(QWidget *parent);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    QPushButton *m_cancel;
    QPushButton *m_delete;
};

}   // namespace ordering
