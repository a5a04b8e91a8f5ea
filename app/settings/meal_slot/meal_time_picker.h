#pragma once

#include <QDialog>
#include <QTime>

#include <functional>

class QTimeEdit;
class QPushButton;

namespace settings {

// The time picker of the meal-slot form: hour, minute and AM/PM, starting
// at a given time; "OK" hands the time on, "Cancel" or a tap beside it
// changes nothing.
class MealTimePicker : public QDialog {
    Q_OBJECT

public:
    MealTimePicker(QTime start, std::function<void(QTime)> chosen, QWidget *parent = nullptr);

    // Opens a picker over `host`'s window.
    static MealTimePicker *open(QTime start, std::function<void(QTime)> chosen, QWidget *host);

    QTimeEdit *editor() const { return m_editor; }
    QPushButton *okButton() const { return m_ok; }

private:
    QTimeEdit *m_editor;
    QPushButton *m_ok;
};

}   // namespace settings
