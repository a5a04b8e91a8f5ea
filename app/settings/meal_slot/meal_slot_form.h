#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class BusyButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace settings {

class MealSlotProvider;
class MealTimeField;

// The meal-slot form, bound to the state holder's form: the name, the two
// times and the buttons. As the panel beside the list it has a cancel that
// ends an edit; in the dialog the cancel closes the dialog (`cancelled`)
// and an accepted save emits `saved`. Either way the input stays until the
// server accepted it.
class MealSlotForm : public QWidget {
    Q_OBJECT

public:
    enum class Place { Panel, Dialog };

    MealSlotForm(MealSlotProvider &meals, Place place, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QLineEdit *nameField() const { return m_nameField; }
    MealTimeField *startField() const { return m_startField; }
    MealTimeField *endField() const { return m_endField; }
    BusyButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    QCoro::Task<> save();

signals:
    void saved();
    void cancelled();

private:
    void follow();
    void pickTime(bool start);

    MealSlotProvider &m_slots;
    Place m_place;
    QLabel *m_title;
    QLineEdit *m_nameField;
    MealTimeField *m_startField;
    MealTimeField *m_endField;
    BusyButton *m_save;
    QPushButton *m_cancel;
};

}   // namespace settings
