#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// Asks for the reason of a refund (1 to 100 characters, trimmed). The
// caller refunds only when a reason comes back.
class RefundOrderDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxReasonLength = 100;

    explicit RefundOrderDialog(QWidget *parent = nullptr);

    // Opens the dialog: the reason, or nothing when it was closed.
    static QCoro::Task<std::optional<QString>> ask(QWidget *parent);

    // The reason it closed with; nothing until then or when closed otherwise.
    const std::optional<QString> &reason() const { return m_reason; }

    QPlainTextEdit *reasonField() const { return m_field; }
    QLabel *counter() const { return m_counter; }
    QPushButton *refundButton() const { return m_refund; }
    QToolButton *closeButton() const { return m_close; }

private:
    void limitText();
    void submit();

    QPlainTextEdit *m_field;
    QLabel *m_counter;
    QPushButton *m_refund;
    QToolButton *m_close;
    std::optional<QString> m_reason;
};
