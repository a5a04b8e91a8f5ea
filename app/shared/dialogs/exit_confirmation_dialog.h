#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;

// "Close the program?" of the screens that are never popped: "no" closes it
// with the answer no (accepted), dismissing it gives no answer (rejected),
// "yes" ends the program at once.
class ExitConfirmationDialog : public QDialog {
    Q_OBJECT

public:
    struct Texts {
        QString title;
        QString message;
        QString no;
        QString yes;
    };

    // Without `exitApp` "yes" ends the event loop with code 0.
    ExitConfirmationDialog(const Texts &texts, std::function<void()> exitApp, QWidget *parent = nullptr);

    QPushButton *noButton() const { return m_no; }
    QPushButton *yesButton() const { return m_yes; }

private:
    QPushButton *m_no;
    QPushButton *m_yes;
};
