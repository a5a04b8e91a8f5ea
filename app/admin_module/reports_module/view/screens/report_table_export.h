#pragma once

// The export of a report screen whose file is one table of rows: the
// period's, or those the screen holds. Included by the screens' .cpp files
// only.

#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/service/report_export_service.h"

#include <QPointer>
#include <QWidget>

namespace reports {

// What the file holds; `summary` (the PDF's, none when empty) is asked
// only while the screen is still there. The title is the report's: the
// export adds the screen's period to it.
template<typename Row>
struct ReportTableExport {
    QString title;
    QString sheet;
    std::optional<settings::ReportPermission> permission;
    std::function<QStringList()> headers;
    std::function<QVariantList(const Row &)> excelRow;
    std::function<QStringList(const Row &)> pdfRow;
    std::function<SummaryMetrics(const QList<Row> &)> summary;
};

// Gathers the whole period behind `source` (`loadedRows` when the
// gathering falls back to them), then writes the spreadsheet or the PDF;
// nothing is written once the gathering was cancelled or the screen is gone
// or hidden.
template<typename Row>
QCoro::Task<> exportReportTable(ReportScreenFrame *screen, bool excel, ReportExport &exports, QList<Row> loadedRows,
                                ExportSource<Row> source, ReportTableExport<Row> table)
{
    // The period asked for when the export began, whatever the filter says
    // once the rows are in.
    table.title = screen->exportTitle(table.title);
    const QPointer<QWidget> self(screen);
    auto gathering = ReportExportService::fetchReportData<Row>(screen, std::move(loadedRows), &Row::fromJson, exports,
                                                               std::move(source));
    const std::optional<QList<Row>> gathered = co_await std::move(gathering);
    if (!gathered || !self || !self->isVisible())
        co_return;
    const QList<Row> &rows = *gathered;
    if (excel) {
        auto writing = ReportExportService::exportExcel(self.data(), rows, table.title, table.headers(),
                                                        table.permission, table.excelRow, table.sheet);
        co_await std::move(writing);
    } else {
        SummaryMetrics summary = table.summary ? table.summary(rows) : SummaryMetrics{};
        auto writing = ReportExportService::exportPdf(self.data(), rows, table.title, table.headers(), table.permission,
                                                      table.pdfRow, std::move(summary));
        co_await std::move(writing);
    }
}

// The same for a report whose file is the rows it holds (a list without
// pages, or the page shown): nothing is gathered first.
template<typename Row>
QCoro::Task<> exportShownRows(ReportScreenFrame *screen, bool excel, QList<Row> rows,
                              const ReportTableExport<Row> &table)
{
    const QString title = screen->exportTitle(table.title);
    if (excel)
        return ReportExportService::exportExcel(screen, std::move(rows), title, table.headers(), table.permission,
                                                table.excelRow, table.sheet);
    SummaryMetrics summary = table.summary ? table.summary(rows) : SummaryMetrics{};
    return ReportExportService::exportPdf(screen, std::move(rows), title, table.headers(), table.permission,
                                          table.pdfRow, std::move(summary));
}

}   // namespace reports
