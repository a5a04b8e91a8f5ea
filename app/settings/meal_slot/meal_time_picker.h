#pragma once

#include <QDialog>
#include <QTime>

#include <functional>

class QComboBox;
class QPushButton;

namespace settings {

// The time picker of the meal-slot form: the hour (1 to 12), the minute and
// AM or PM, each a drop-down, starting at a given time; "OK" hands the time
// on, "Cancel" or a tap beside it changes nothing.
class MealTimePicker : public QDialog {
    Q_OBJECT

public:
    MealTimePicker(QTime start, std::function<void(QTime)> chosen, QWidget *parent = nullptr);

    // Opens a picker over `host`'s window.
    static MealTimePicker *open(QTime start, std::function<void(QTime)> chosen, QWidget *host);

    QTime time() const;
    void setTime(QTime time);
    QComboBox *hourBox() const { return m_hour; }
    QComboBox *minuteBox() const { return m_minute; }
    QComboBox *periodBox() const { return m_period; }
    QPushButton *okButton() const { return m_ok; }

private:
    QComboBox *m_hour;
    QComboBox *m_minute;
    QComboBox *m_period;
    QPushButton *m_ok;
};

}   // namespace settings
