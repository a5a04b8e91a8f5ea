#pragma once

#include <QWidget>

class QPushButton;

namespace managetable {

class AddServiceProvider;
class LimitedTextField;
class MainPageProvider;

// Stores a pickup counter's instructions locally; the editor then shows
// its pickup view.
class PickupCounterPage : public QWidget {
    Q_OBJECT

public:
    PickupCounterPage(MainPageProvider &editor, AddServiceProvider &holder, QWidget *parent = nullptr);

    LimitedTextField *instructionsField() const { return m_instructions; }
    QPushButton *continueButton() const { return m_continue; }

signals:
    // The counter is stored.
    void closeRequested(bool result);

private:
    void refresh();
    void submit();

    MainPageProvider &m_editor;
    AddServiceProvider &m_holder;
    LimitedTextField *m_instructions = nullptr;
    QPushButton *m_continue = nullptr;
};

}   // namespace managetable
