#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QPushButton;
class QToolButton;

namespace onlineorder {

// Whether the payment of an order being completed was received: true (Yes),
// false (No) or none (closed).
class PaymentConfirmationDialog : public QDialog {
    Q_OBJECT

public:
    explicit PaymentConfirmationDialog(QWidget *parent = nullptr);

    // Shows it over `host`, closing on a tap outside; completes with the answer.
    static QCoro::Task<std::optional<bool>> ask(QWidget *host);

    const std::optional<bool> &answer() const { return m_answer; }

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }
    QToolButton *closeButton() const { return m_close; }

private:
    QPushButton *buildButton(const QString &label, const char *variant, bool answer);

    QPushButton *m_yes;
    QPushButton *m_no;
    QToolButton *m_close;
    std::optional<bool> m_answer;
};

}   // namespace onlineorder
