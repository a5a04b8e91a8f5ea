#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace reports {

class DatePicker;
class GetDataButtonWidget;
class MonthsDropDown;
class ReportFilter;
class YearsDropDown;

// What a report asks for its period, under the chips:
//   "Month Wise"  month and year drop-downs, get data
//   "Year Wise"   year drop-down, get data
//   "Day Wise"    one date, get data once a date is chosen
//   "Custom"      from and to dates, get data once both are chosen
//   anything else nothing at all (the panel hides and takes no space).
// The fields write the shared filter; `getData` is the screen's load.
// A missing date is told by a failure toast and loads nothing. In a row on
// wider windows, a column on phones; the fields are 0.3 (phones 0.9) of
// the window's width.
class ReportFilterPanel : public QWidget {
    Q_OBJECT

public:
    using GetData = std::function<QCoro::Task<>()>;

    ReportFilterPanel(ReportFilter &reportFilter, const QString &filter, GetData getData, QWidget *parent = nullptr);

    // The screen passes the shared filter's period on every change.
    void setFilter(const QString &filter);
    const QString &filter() const { return m_filter; }

    // What the get-data button runs: the checks, then the load.
    QCoro::Task<> getData();

    // Null where the current filter has none.
    MonthsDropDown *monthsDropDown() const { return m_months; }
    YearsDropDown *yearsDropDown() const { return m_years; }
    DatePicker *datePicker() const { return m_dates; }
    GetDataButtonWidget *getDataButton() const { return m_button; }

    // Its fields follow the window's width, so it must not hold the window
    // wide: any width will do.
    QSize minimumSizeHint() const override;

private:
    void rebuild();
    void fitWidths();

    ReportFilter &m_reportFilter;
    QString m_filter;
    GetData m_getData;
    bool m_builtMobile = false;
    QPointer<QWidget> m_content;
    QPointer<MonthsDropDown> m_months;
    QPointer<YearsDropDown> m_years;
    QPointer<DatePicker> m_dates;
    QPointer<GetDataButtonWidget> m_button;
};

}   // namespace reports
