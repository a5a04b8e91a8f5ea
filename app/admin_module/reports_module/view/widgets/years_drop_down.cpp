/*
 * Fills the year box from the filter and writes a choice back; each entry carries its year as an
 * int in the item data, which both directions use.
 */
#include "admin_module/reports_module/view/widgets/years_drop_down.h"

#include "admin_module/reports_module/controller/report_filter.h"
#include "localization/app_localizations.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace reports {

YearsDropDown::YearsDropDown(ReportFilter &filter, QWidget *parent)
    : ReportDropDown(filter, l10n::tr("select_year") + QStringLiteral(" :"), parent)
{
    setObjectName(QStringLiteral("yearsDropDown"));
    refresh();
}

void YearsDropDown::refresh()
{
    // Clearing and refilling move the current index, which must not pass for a user's choice.
    const QSignalBlocker quiet(box());
    // The years are worked out at each read: a new year may have begun.
    box()->clear();
    for (const int year : filter().years())
        box()->addItem(QString::number(year), year);
    // A selected year that is not listed gives -1, which leaves nothing selected.
    box()->setCurrentIndex(box()->findData(filter().selectedYear()));
}

void YearsDropDown::choose(int index)
{
    filter().setSelectedYear(box()->itemData(index).toInt());
}

}   // namespace reports
