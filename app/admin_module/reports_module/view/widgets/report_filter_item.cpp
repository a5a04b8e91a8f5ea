/*
 * Makes the period chips from plain filter texts, giving each known period a translated label
 * while its value stays the untranslated text that the filter compares.
 */
#include "admin_module/reports_module/view/widgets/report_filter_item.h"

#include "localization/app_localizations.h"

namespace reports {

ReportFilterItem ReportFilterItem::of(const char *labelKey, const QString &value)
{
    return ReportFilterItem{l10n::tr(labelKey), value};
}

ReportFilterItem ReportFilterItem::forPeriod(const QString &value)
{
    static const QList<std::pair<const char *, const char *>> keys{
        {period::kToday, "today"},          {period::kThisWeek, "this_week"}, {period::kDayWise, "day_wise"},
        {period::kMonthWise, "month_wise"}, {period::kYearWise, "year_wise"}, {period::kCustom, "custom"},
    };
    // The match is exact, capitals included: "This Week" finds the key "this_week", while "this
    // week" finds none and falls through to a chip that shows the value itself.
    for (const auto &[known, key] : keys) {
        if (value == QLatin1String(known))
            return of(key, value);
    }
    return ReportFilterItem{value, value};
}

QList<ReportFilterItem> periodItems(const QList<QString> &values)
{
    QList<ReportFilterItem> items;
    items.reserve(values.size());
    for (const QString &value : values)
        items.append(ReportFilterItem::forPeriod(value));
    return items;
}

}   // namespace reports
