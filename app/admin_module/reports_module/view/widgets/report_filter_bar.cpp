/*
 * Joins the period chips, the export buttons and the filter panel of a report into one column. A
 * chip tap goes through choose(), which changes the filter but touches neither the chips nor the
 * panel. Those are updated in follow(), on the filter's changed signal, so a period set elsewhere
 * shows here in the same way.
 */
#include "admin_module/reports_module/view/widgets/report_filter_bar.h"

#include "admin_module/reports_module/controller/report_filter.h"
// The filter panel's accessors need its parts whole.
#include "admin_module/reports_module/view/widgets/date_picker.h"
#include "admin_module/reports_module/view/widgets/get_data_button_widget.h"
#include "admin_module/reports_module/view/widgets/months_drop_down.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/years_drop_down.h"
#include "shared/responsive.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace reports {

ReportFilterBar::ReportFilterBar(ReportFilter &filter, QList<ReportFilterItem> items, ReportFilterBarHooks hooks,
                                 QWidget *parent)
    : QWidget(parent), m_filter(filter), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("reportFilterBar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    const bool exports = m_hooks.exportExcel && m_hooks.exportPdf;
    if (exports) {
        // A widget can stand in only one layout, so each place gets a button of its own. Both are
        // made without a parent: the row adopts the wide one, the line under the chips the other.
        m_wideExport = new ExportReportButton(m_hooks.exportExcel, m_hooks.exportPdf, m_hooks.exportMinimumWidth);
        m_mobileExport = new ExportReportButton(m_hooks.exportExcel, m_hooks.exportPdf, m_hooks.exportMinimumWidth);
    }
    m_row = new ReportFilterRow(
        std::move(items), m_filter.reportPeriod(), [this](const QString &value) { choose(value); }, m_wideExport, this);
    column->addWidget(m_row);
    if (m_mobileExport) {
        m_mobileLine = new QWidget(this);
        auto *line = new QHBoxLayout(m_mobileLine);
        line->setContentsMargins(16, 0, 16, 0);
        m_mobileExport->setParent(m_mobileLine);
        line->addWidget(m_mobileExport);
        line->addStretch(1);
        column->addWidget(m_mobileLine);
    }
    m_panel = new ReportFilterPanel(m_filter, m_filter.reportPeriod(), m_hooks.getData ? m_hooks.getData : m_hooks.load,
                                    this);
    column->addWidget(m_panel);
    connect(&m_filter, &ReportFilter::changed, this, &ReportFilterBar::follow);
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

void ReportFilterBar::choose(const QString &value)
{
    // The order matters: the old rows and page go first, then the period changes, and only then
    // may a load start, so that it runs with the new period from a reset report.
    if (m_hooks.reset)
        m_hooks.reset();
    m_filter.prepareFilterChange(value);
    if ((value == QLatin1String(period::kToday) || value == QLatin1String(period::kThisWeek)) && m_hooks.load)
        m_hooks.load();   // runs on by itself; the table's loader shows it
}

void ReportFilterBar::follow()
{
    m_row->setSelected(m_filter.reportPeriod());
    m_panel->setFilter(m_filter.reportPeriod());
}

void ReportFilterBar::fitToWindow()
{
    // Only the line under the chips is switched here; the row hides and shows its own export
    // button by the opposite test.
    if (m_mobileLine)
        m_mobileLine->setVisible(Responsive::isMobile(this));
}

}   // namespace reports
