#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QPushButton;
class QToolButton;

// Asks to confirm that an order is to be voided: true on "yes", false on
// "no" or the close control, nothing when dismissed (Escape). The caller
// voids only on true.
class VoidOrderDialog : public QDialog {
    Q_OBJECT

public:
    explicit VoidOrderDialog(QWidget *parent = nullptr);

    // Opens the dialog; completes with its answer once it has closed.
    static QCoro::Task<std::optional<bool>> ask(QWidget *parent);

    const std::optional<bool> &answer() const { return m_answer; }

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }
    QToolButton *closeButton() const { return m_close; }

private:
    void closeWith(bool answer);

    QPushButton *m_yes;
    QPushButton *m_no;
    QToolButton *m_close;
    std::optional<bool> m_answer;
};
