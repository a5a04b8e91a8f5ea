#pragma once

// The export of a report screen whose file is one table of rows: the
// period's, or those the screen holds. Included by the screens' .cpp files
// only.

#include "admin_module/reports_module/view/service/report_export_service.h"

#include <QPointer>
#include <QWidget>

namespace reports {

// What the file holds; `summary` (the PDF's, none when empty) is asked
// only while the screen is still there.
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

// Gathers the whole period behind `exportPath` (`loadedRows` when the
// provider falls back to them), then writes the spreadsheet or the PDF;
// nothing is written once the gathering was cancelled or the screen is gone
// or hidden.
template<typename Row>
QCoro::Task<> exportReportTable(QWidget *screen, bool excel, ReportProvider &provider, QList<Row> loadedRows,
                                QString exportPath, ReportTableExport<Row> table)
{
    const QPointer<QWidget> self(screen);
    auto gathering = ReportExportService::fetchReportData<Row>(screen, std::move(loadedRows), &Row::fromJson, provider,
                                                               std::move(exportPath));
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
QCoro::Task<> exportShownRows(QWidget *screen, bool excel, QList<Row> rows, const ReportTableExport<Row> &table)
{
    if (excel)
        return ReportExportService::exportExcel(screen, std::move(rows), table.title, table.headers(), table.permission,
                                                table.excelRow, table.sheet);
    SummaryMetrics summary = table.summary ? table.summary(rows) : SummaryMetrics{};
    return ReportExportService::exportPdf(screen, std::move(rows), table.title, table.headers(), table.permission,
                                          table.pdfRow, std::move(summary));
}

}   // namespace reports
