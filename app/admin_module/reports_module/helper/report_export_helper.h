#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

namespace printpage {
struct Theme;
}

namespace reports {

class ExportProgress;

// The report export writers: any table of rows to an A4 landscape PDF or
// to an .xlsx spreadsheet in the documents folder, under a name no file has
// yet. The file is written on a worker thread under a temporary name and
// takes its name only when complete, so a failed or cancelled export leaves
// nothing behind and never replaces a file. Each export gives the saved
// file's path, or none when there was nothing to export ("no data" toast)
// or `progress` was cancelled; failures are thrown as std::runtime_error.
// A `progress` given must outlive the export.
class ReportExportHelper {
public:
    // One table under the heading "Report Name: <reportName>" and the
    // summary row; `formatter` gives a row's cell texts.
    template<typename Row, typename Formatter>
    static QCoro::Task<std::optional<QString>>
    exportToPdf(QList<Row> data, QString fileName, QStringList headers, QString reportName, Formatter formatter,
                SummaryMetrics summaryMetrics = {}, ExportProgress *progress = nullptr)
    {
        QList<QStringList> rows = formatRows<QStringList>(data, formatter);
        auto writing = exportRowsToPdf(std::move(rows), std::move(fileName), std::move(headers), std::move(reportName),
                                       std::move(summaryMetrics), progress);
        std::optional<QString> path = co_await std::move(writing);
        co_return path;
    }

    // One table on the worksheet `sheetName`; `formatter` gives a row's
    // cell values (numbers stay numbers).
    template<typename Row, typename Formatter>
    static QCoro::Task<std::optional<QString>> exportToExcel(QList<Row> data, QString fileName, QStringList headers,
                                                             Formatter formatter, QString sheetName,
                                                             ExportProgress *progress = nullptr)
    {
        QList<QVariantList> rows = formatRows<QVariantList>(data, formatter);
        auto writing =
            exportRowsToExcel(std::move(rows), std::move(fileName), std::move(headers), std::move(sheetName), progress);
        std::optional<QString> path = co_await std::move(writing);
        co_return path;
    }

    static QCoro::Task<std::optional<QString>> exportRowsToPdf(QList<QStringList> rows, QString fileName,
                                                               QStringList headers, QString reportName,
                                                               SummaryMetrics summaryMetrics = {},
                                                               ExportProgress *progress = nullptr);
    static QCoro::Task<std::optional<QString>> exportRowsToExcel(QList<QVariantList> rows, QString fileName,
                                                                 QStringList headers, QString sheetName,
                                                                 ExportProgress *progress = nullptr);

    // The daily closing report: each table that has rows under its title,
    // saved as "DailyClosingReport"; a `period` given follows the heading
    // and the file name after " - ".
    static QCoro::Task<std::optional<QString>> exportMultipleTablesToPdf(SummaryMetrics summaryMetrics,
                                                                         QList<PdfTableData> tables,
                                                                         ExportProgress *progress = nullptr,
                                                                         QString period = {});
    static QCoro::Task<std::optional<QString>>
    exportMultipleTablesToExcel(QList<ExcelTableData> tables, ExportProgress *progress = nullptr, QString period = {});

    // The folder exports are saved in: the user's documents folder.
    static QString _getSaveDirectory();
    static QString _getUniqueFilePath(const QString &folder, const QString &baseName, const QString &extension);
    // The print fonts' theme (the primary script's font first, the other
    // downloaded scripts as fallbacks), or none for the writer's own faces.
    static std::optional<printpage::Theme> _getExportTheme();

    template<typename Cells, typename Row, typename Formatter>
    static QList<Cells> formatRows(const QList<Row> &data, Formatter &formatter)
    {
        QList<Cells> rows;
        rows.reserve(data.size());
        for (const Row &row : data)
            rows.append(Cells(formatter(row)));
        return rows;
    }
};

}   // namespace reports
