#pragma once

#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/report_filter_item.h"
#include "admin_module/reports_module/view/widgets/report_filter_panel.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace reports {

class ReportFilterRow;
class ReportFilter;

// What a report screen hands its filter bar.
struct ReportFilterBarHooks {
    // The report's reset (rows emptied, page 1), run before a period change.
    std::function<void()> reset;
    // The report's load of the page held: run at once for "Today" and
    // "This Week", and by the get-data button unless `getData` is set.
    ReportFilterPanel::GetData load;
    // The get-data button's load of the other periods.
    ReportFilterPanel::GetData getData = {};
    // The export menu's actions; without both there is no export button.
    ExportReportButton::Action exportExcel = {};
    ExportReportButton::Action exportPdf = {};
    int exportMinimumWidth = 0;
};

// The top of a standard report screen: the period chips (with the export
// button ending their line on wider windows, on a line of its own under
// them on phones) and the filter panel of the filter's period. A chip
// tap, also on the selected chip, resets the report, calls
// prepareFilterChange with the chip's value and loads at once for "Today"
// and "This Week"; the other periods load from the panel's get-data
// button. The bar follows the filter whoever changes it.
//
//     auto *bar = new ReportFilterBar(filter, periodItems({"Today", "This Week", "Month Wise", "Custom"}),
//                                     {[&] { reports.totalSales.reset(); },
//                                      [&] { return reports.totalSales.fetch(); },
//                                      [this] { return exportTotalSales(true); },
//                                      [this] { return exportTotalSales(false); }});
class ReportFilterBar : public QWidget {
    Q_OBJECT

public:
    ReportFilterBar(ReportFilter &filter, QList<ReportFilterItem> items, ReportFilterBarHooks hooks,
                    QWidget *parent = nullptr);

    ReportFilterRow *chipRow() const { return m_row; }
    ReportFilterPanel *panel() const { return m_panel; }
    // The export button of wider windows (in the chip line) and of phones
    // (under the chips); null without export actions.
    ExportReportButton *exportButton() const { return m_wideExport; }
    ExportReportButton *mobileExportButton() const { return m_mobileExport; }

private:
    void choose(const QString &value);
    void follow();
    void fitToWindow();

    ReportFilter &m_filter;
    ReportFilterBarHooks m_hooks;
    ReportFilterRow *m_row = nullptr;
    ReportFilterPanel *m_panel = nullptr;
    ExportReportButton *m_wideExport = nullptr;
    ExportReportButton *m_mobileExport = nullptr;
    QWidget *m_mobileLine = nullptr;
};

}   // namespace reports
