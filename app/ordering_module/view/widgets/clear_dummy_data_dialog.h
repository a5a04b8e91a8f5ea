#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class ProgressSpinner;

namespace menu {
class MenuProvider;
}

// Asks before the sample menu is removed. Continue runs the clearing and
// closes with yes once it worked; a failure stays open with the menu
// state's red error text. While clearing, both buttons are disabled.
class ClearDummyDataDialog : public QDialog {
    Q_OBJECT

public:
    using Clear = std::function<QCoro::Task<bool>()>;
    ClearDummyDataDialog(menu::MenuProvider &menu, Clear clear, QWidget *parent = nullptr);

    // Opens a new dialog over `parent`; `done` gets the answer, false when
    // closed without one.
    static ClearDummyDataDialog *ask(menu::MenuProvider &menu, Clear clear, QWidget *parent,
                                     std::function<void(bool)> done);

    void reject() override;
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *continueButton() const { return m_continue; }
    QString errorText() const;

private:
    void confirm();
    void refresh();

    menu::MenuProvider &m_menu;
    Clear m_clear;
    QLabel *m_error;
    QPushButton *m_cancel;
    QPushButton *m_continue;
    ProgressSpinner *m_spinner;
};
