#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace managetable {

// The guest count typed on the keypad; the first digit replaces the "1".
class GuestKeypad {
public:
    // "0" to "9", "backspace" or "clear".
    void press(const QString &key);
    QString text() const { return m_text; }
    // 0 when the text does not read as a 64-bit integer.
    qint64 guestCount() const;
    bool canStart() const { return guestCount() >= 1; }

private:
    QString m_text = QStringLiteral("1");
    bool m_replaceOnNextKey = true;
};

// Asks how many guests sit at a table before the order starts.
class SelectPersonDialog : public QDialog {
public:
    explicit SelectPersonDialog(const QString &tableNo, QWidget *parent = nullptr);
    // The count, or none when closed.
    static QCoro::Task<std::optional<int>> showSelectPersonDialog(QWidget *context, const QString &tableNo);

    void pressKey(const QString &key);
    QPushButton *startButton() const { return m_start; }
    QLineEdit *field() const { return m_field; }
    std::optional<int> answer() const { return m_answer; }

protected:
    void keyPressEvent(class QKeyEvent *event) override;

private:
    GuestKeypad m_keypad;
    QLineEdit *m_field = nullptr;
    QPushButton *m_start = nullptr;
    std::optional<int> m_answer;
};

}   // namespace managetable
