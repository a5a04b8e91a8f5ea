#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace onlineorder {

// The calendar of the reservations' day filter: 1 January 2015 up to
// 1 January 2101.
class ReservationDayPicker : public QDialog {
    Q_OBJECT

public:
    explicit ReservationDayPicker(const QDate &initial, QWidget *parent = nullptr);

    static QDate firstDay() { return QDate(2015, 1, 1); }
    static QDate lastDay() { return QDate(2101, 1, 1); }
    QCalendarWidget *calendar() const { return m_calendar; }
    QDate chosen() const;

private:
    QCalendarWidget *m_calendar;
};

}   // namespace onlineorder
