#include "admin_module/reports_module/view/widgets/months_drop_down.h"

#include "admin_module/reports_module/controller/report_provider.h"
#include "localization/app_localizations.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace reports {

MonthsDropDown::MonthsDropDown(ReportProvider &provider, QWidget *parent)
    : ReportDropDown(provider, l10n::tr("select_month"), parent)
{
    setObjectName(QStringLiteral("monthsDropDown"));
    box()->addItems(ReportProvider::monthNames());
    refresh();
}

void MonthsDropDown::refresh()
{
    const QSignalBlocker quiet(box());
    box()->setCurrentIndex(box()->findText(provider().selectedMonthName()));
}

void MonthsDropDown::choose(int index)
{
    provider().setSelectedMonth(box()->itemText(index));
}

}   // namespace reports
