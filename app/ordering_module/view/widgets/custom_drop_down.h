#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// An optional label and a box with a calendar icon and the value text; a
// tap on the box opens a date picker from 1 January 2000 up to now.
class CustomDropDown : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    CustomDropDown(std::optional<QString> label, const QString &value, const QDate &initialDate,
                   std::function<void(const QDate &)> onPicked, QWidget *parent = nullptr);

    // The picker's bounds; the last one is today by the clock (tests fix it).
    static QDate firstDate();
    QDate lastDate() const;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QPushButton *box() const { return m_box; }
    // Opens the picker; a chosen date goes to the handler, cancel changes nothing.
    void openPicker();

private:
    QPushButton *m_box;
    QDate m_initial;
    std::function<void(const QDate &)> m_onPicked;
    Clock m_clock;
};
