#pragma once

#include <QDate>
#include <QPushButton>

#include <functional>
#include <optional>

class QDialog;

namespace reports {

class ReportFilter;

// A bordered box with a date of the shared filter (or the shop's date
// pattern while there is none) and a calendar icon at its end. A tap opens
// a calendar from 1 January 2000 to today; a confirmed date, at midnight,
// goes to the filter, cancelling changes nothing.
class ReportDateField : public QPushButton {
    Q_OBJECT

public:
    enum class Bound { SelectedDate, StartDate, EndDate };
    using Today = std::function<QDate()>;

    ReportDateField(ReportFilter &filter, Bound bound, QWidget *parent = nullptr);

    static QDate firstDate() { return QDate(2000, 1, 1); }
    QDate lastDate() const;
    // The calendar's today (tests fix it); the machine's by default.
    void setToday(Today today) { m_today = std::move(today); }

    // Opens the calendar over the window and gives it (deleted once closed).
    QDialog *openCalendar();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QDate> boundDate() const;
    void store(const QDate &date);
    void refresh();

    ReportFilter &m_filter;
    Bound m_bound;
    Today m_today;
};

}   // namespace reports
