#pragma once

#include "admin_module/reports_module/helper/report_export_helper.h"
#include "admin_module/reports_module/controller/report_export.h"
#include "settings/user_permission/permission_types.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace reports {

// The report screens' way to export: tests the staff user's export right of
// the report (when one is given), writes the file with ReportExportHelper
// while a long export shows its progress and can be cancelled, then shows
// where the file went. Never fails to its caller: a failure becomes the
// toast "Export failed: " with its reason.
class ReportExportService {
public:
    // `formatter` gives a row's cell texts; the title names the report and,
    // with the characters a file name cannot hold replaced, the file.
    template<typename Row, typename Formatter>
    static QCoro::Task<> exportPdf(QWidget *context, QList<Row> rows, QString title, QStringList headers,
                                   std::optional<settings::ReportPermission> permission, Formatter formatter,
                                   SummaryMetrics summaryMetrics = {})
    {
        return exportPdfRows(
            context,
            [rows = std::move(rows), formatter = std::move(formatter)]() mutable {
                return ReportExportHelper::formatRows<QStringList>(rows, formatter);
            },
            std::move(title), std::move(headers), permission, std::move(summaryMetrics));
    }

    // `formatter` gives a row's cell values (numbers stay numbers).
    template<typename Row, typename Formatter>
    static QCoro::Task<> exportExcel(QWidget *context, QList<Row> rows, QString title, QStringList headers,
                                     std::optional<settings::ReportPermission> permission, Formatter formatter,
                                     QString sheetName)
    {
        return exportExcelRows(
            context,
            [rows = std::move(rows), formatter = std::move(formatter)]() mutable {
                return ReportExportHelper::formatRows<QVariantList>(rows, formatter);
            },
            std::move(title), std::move(headers), permission, std::move(sheetName));
    }

    // The same with the rows' cells made by `rows` once the export may run.
    static QCoro::Task<> exportPdfRows(QWidget *context, std::function<QList<QStringList>()> rows, QString title,
                                       QStringList headers, std::optional<settings::ReportPermission> permission,
                                       SummaryMetrics summaryMetrics = {});
    static QCoro::Task<> exportExcelRows(QWidget *context, std::function<QList<QVariantList>()> rows, QString title,
                                         QStringList headers, std::optional<settings::ReportPermission> permission,
                                         QString sheetName);

    // Several tables in one file (the daily closing report, of `period`),
    // with the same right, progress, dialog and failure toast as a single
    // table.
    static QCoro::Task<> exportTablesToPdf(QWidget *context, std::optional<settings::ReportPermission> permission,
                                           SummaryMetrics summaryMetrics, QList<PdfTableData> tables,
                                           QString period = {});
    static QCoro::Task<> exportTablesToExcel(QWidget *context, std::optional<settings::ReportPermission> permission,
                                             QList<ExcelTableData> tables, QString period = {});

    // How long an export runs before its progress is shown; zero shows it
    // at once (tests).
    static void setProgressDelay(std::chrono::milliseconds delay);

    // The rows an export writes: the whole period behind `source` as
    // `exports` gathers it, with the export loader shown meanwhile; none
    // when the user cancelled it from the loader, or when the gathering
    // failed (the toast "Export failed: " with the reason; nothing is to be
    // written).
    template<typename Row>
    static QCoro::Task<std::optional<QList<Row>>> fetchReportData(QWidget *context, QList<Row> loadedRows,
                                                                  std::function<Row(const Json &)> rowParser,
                                                                  ReportExport &exports, ExportSource<Row> source)
    {
        auto rows = std::make_shared<QList<Row>>();
        std::function<QCoro::Task<>()> fetch =
            [rows, loadedRows = std::move(loadedRows), rowParser = std::move(rowParser), &exports,
             source = std::move(source)] { return keepRows(exports.gather<Row>(source, loadedRows, rowParser), rows); };
        auto fetching = whileExportLoaderShown(
            context, std::move(fetch), [&exports] { exports.cancel(); }, &exports);
        const bool gathered = co_await std::move(fetching);
        std::optional<QList<Row>> result;
        if (gathered)
            result = *rows;
        co_return result;
    }

    // Lays the export loader over the contents of `context`'s window, inside
    // it: a dimmed cover with a white spinner, the pages gathered so far of
    // `progressOf`'s export ("Page 12 of 73") and, when `cancel` is given,
    // a cancel button, which closes it and calls `cancel`. Neither a click
    // beside it nor Escape closes it; its opener deletes it. Null without
    // a window.
    static QWidget *reportExportLoader(QWidget *context, std::function<void()> cancel = {},
                                       ReportExport *progressOf = nullptr);

private:
    template<typename Row>
    static QCoro::Task<> keepRows(QCoro::Task<QList<Row>> fetching, std::shared_ptr<QList<Row>> into)
    {
        *into = co_await std::move(fetching);
    }
    // False when the gathering was cancelled.
    static QCoro::Task<bool> whileExportLoaderShown(QWidget *context, std::function<QCoro::Task<>()> fetch,
                                                    std::function<void()> cancel, ReportExport *progressOf);
};

}   // namespace reports
