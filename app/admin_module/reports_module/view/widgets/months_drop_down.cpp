/*
 * Ties a month box to the report filter: refresh copies the filter's month into the box, and
 * choose writes the picked name back.
 */
#include "admin_module/reports_module/view/widgets/months_drop_down.h"

#include "admin_module/reports_module/controller/report_filter.h"
#include "localization/app_localizations.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace reports {

MonthsDropDown::MonthsDropDown(ReportFilter &filter, QWidget *parent)
    : ReportDropDown(filter, l10n::tr("select_month"), parent)
{
    setObjectName(QStringLiteral("monthsDropDown"));
    box()->addItems(ReportFilter::monthNames());
    // Must follow addItems, since the lookup searches the entries; an unknown name gives -1 and
    // leaves nothing selected.
    refresh();
}

void MonthsDropDown::refresh()
{
    // Keeps this programmatic change from being reported as a choice.
    const QSignalBlocker quiet(box());
    box()->setCurrentIndex(box()->findText(filter().selectedMonthName()));
}

void MonthsDropDown::choose(int index)
{
    filter().setSelectedMonth(box()->itemText(index));
}

}   // namespace reports
