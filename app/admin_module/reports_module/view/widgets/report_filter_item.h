#pragma once

#include <QList>
#include <QString>

namespace reports {

// The period filter texts that the filter panel knows.
namespace period {
inline constexpr char kToday[] = "Today";
inline constexpr char kThisWeek[] = "This Week";
inline constexpr char kDayWise[] = "Day Wise";
inline constexpr char kMonthWise[] = "Month Wise";
inline constexpr char kYearWise[] = "Year Wise";
inline constexpr char kCustom[] = "Custom";
}   // namespace period

// One period chip of a report: its shown label and the filter text it stands for.
struct ReportFilterItem {
    QString label;
    QString value;

    // The label is translated now, not when the chip is drawn.
    static ReportFilterItem of(const char *labelKey, const QString &value);
    // A chip of one of the known periods, with that period's label key; an
    // unknown value is its own label.
    static ReportFilterItem forPeriod(const QString &value);
};

// The chips of `values` in their order (forPeriod of each).
QList<ReportFilterItem> periodItems(const QList<QString> &values);

}   // namespace reports
