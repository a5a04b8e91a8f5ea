/*
 * Turns report rows into a PDF or a spreadsheet in the documents folder. Each export method first
 * refuses empty input with a toast, then moves its data into a report and hands it to savePdf() or
 * saveXlsx(). Those look up the folder (and the PDF's theme) before starting a worker, where
 * writePart() fills a part file. The awaiting coroutine then passes the outcome to finish(), which
 * throws, discards the part file or gives it its final name. Because the worker keeps the raw
 * `progress` pointer, that object has to live until the export has ended.
 */
#include "admin_module/reports_module/helper/report_export_helper.h"
#include "core/utils/app_clock.h"

#include "admin_module/reports_module/helper/export_file.h"
#include "admin_module/reports_module/helper/export_progress.h"
#include "admin_module/reports_module/helper/pdf_report_writer.h"
#include "admin_module/reports_module/helper/xlsx_report_writer.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/date_text.h"
#include "localization/app_localizations.h"
#include "print_module/service/font_service.h"
#include "print_module/service/print_font_loader.h"
#include "print_module/service/print_page.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace reports {

namespace {

const QString kPdf = QStringLiteral(".pdf");
const QString kXlsx = QStringLiteral(".xlsx");
const QString kClosingReportFile = QStringLiteral("DailyClosingReport");

// The exports that call this then return an empty optional, the same result a cancel gives, so the
// toast is what tells the user the two apart.
void noDataToExport()
{
    CustomToast::showFailedCustomToast(l10n::tr("no_data_available_to_export"));
}

// "<name> - <period>", or the name alone for no period.
QString withPeriod(const QString &name, const QString &period)
{
    // With the name "DailyClosingReport" and the period "March" this gives "DailyClosingReport -
    // March"; an empty period adds no dangling dash.
    return period.isEmpty() ? name : name + QStringLiteral(" - ") + period;
}

QString today()
{
    return DateText::format(appclock::now(), QStringLiteral("dd-MM-yyyy"));
}

// What the worker gives back: the complete part file, a cancel or the
// reason it failed.
struct PartFile {
    // Empty after a cancel or a failure, since the part file is then already removed; otherwise
    // finish() has to remove or rename this file.
    QString path;
    bool cancelled = false;
    // Non-empty text is what marks a failure, and finish() looks at it before the cancel flag.
    QString error;
};

// On the worker: writes the export into a part file next to its final
// name. `write` gives false when cancelled; the part file then goes.
template<typename Write>
PartFile writePart(const QString &folder, const QString &baseName, const QString &extension, Write write)
{
    try {
        // The part file is held by this scope: a cancel or an exception destroys the object, which
        // deletes the file on the way out.
        const std::unique_ptr<QTemporaryFile> part = openPartFile(folder, baseName, extension);
        if (!write(*part))
            return {QString(), true, QString()};
        // A writer that left the file open may still have buffered bytes, so a full disk can show
        // up as late as this flush. saveXlsx() closes the file itself and so skips this check; its
        // writer throws its own errors.
        if (part->isOpen()) {
            const bool flushed = part->flush();
            part->close();
            if (!flushed || part->error() != QFileDevice::NoError)
                throw std::runtime_error(
                    ("Cannot write " + part->fileName() + ": " + part->errorString()).toStdString());
        }
        // From here the file must survive its QTemporaryFile, as finish() works on it by path
        // after the worker has returned.
        part->setAutoRemove(false);
        return {part->fileName(), false, QString()};
    } catch (const std::exception &e) {
        // The exception becomes plain text here, and finish() throws it again where the caller
        // awaits the export.
        return {QString(), false, QString::fromUtf8(e.what())};
    }
}

// Back on the user-interface thread: a cancel that came while the file was
// finished still wins; otherwise the file takes its free name.
std::optional<QString> finish(const PartFile &part, const QString &folder, const QString &baseName,
                              const QString &extension, ExportProgress *progress)
{
    // A failure is thrown even if the user has cancelled meanwhile.
    if (!part.error.isEmpty())
        throw std::runtime_error(part.error.toStdString());
    // The flag is read once more because the writers look at it between rows; a cancel after the
    // last row leaves a complete part file that has to be deleted here.
    if (part.cancelled || (progress && progress->isCancelled())) {
        if (!part.path.isEmpty())
            QFile::remove(part.path);
        return std::nullopt;
    }
    return commitPartFile(part.path, folder, baseName, extension);
}

// Takes its arguments by value, because a coroutine outlives the call that started it and
// references could dangle across the co_await.
QCoro::Task<std::optional<QString>> savePdf(PdfReport report, QString baseName, ExportProgress *progress)
{
    // Without a usable print font theme a default one is passed on, so a font problem does not
    // stop the export.
    const printpage::Theme theme = ReportExportHelper::_getExportTheme().value_or(printpage::Theme());
    const QString folder = ReportExportHelper::_getSaveDirectory();
    // The report is moved to the worker, while `folder` and `baseName` are copied because finish()
    // needs them again afterwards.
    QFuture<PartFile> writing = QtConcurrent::run([report = std::move(report), theme, folder, baseName, progress] {
        return writePart(folder, baseName, kPdf,
                         [&](QTemporaryFile &file) { return writePdfReport(file, report, theme, progress); });
    });
    const PartFile part = co_await writing;
    std::optional<QString> path = finish(part, folder, baseName, kPdf, progress);
    co_return path;
}

// Follows the same steps as savePdf() but needs no theme; the writer gets the part file's path
// instead of an open device.
QCoro::Task<std::optional<QString>> saveXlsx(XlsxReport report, QString baseName, ExportProgress *progress)
{
    const QString folder = ReportExportHelper::_getSaveDirectory();
    QFuture<PartFile> writing = QtConcurrent::run([report = std::move(report), folder, baseName, progress] {
        return writePart(folder, baseName, kXlsx, [&](QTemporaryFile &file) {
            // The library writes the file by its name.
            file.close();
            return writeXlsxReport(file.fileName(), report, progress);
        });
    });
    const PartFile part = co_await writing;
    std::optional<QString> path = finish(part, folder, baseName, kXlsx, progress);
    co_return path;
}

}   // namespace

QCoro::Task<std::optional<QString>> ReportExportHelper::exportRowsToPdf(QList<QStringList> rows, QString fileName,
                                                                        QStringList headers, QString reportName,
                                                                        SummaryMetrics summaryMetrics,
                                                                        ExportProgress *progress)
{
    if (rows.isEmpty()) {
        noDataToExport();
        std::optional<QString> none;
        co_return none;
    }
    PdfReport report;
    report.reportName = std::move(reportName);
    report.date = today();
    report.summary = std::move(summaryMetrics);
    // The table's own title stays empty: `titledTables` is false here, and the report name serves
    // as the heading.
    report.tables.append(PdfTableData{std::move(headers), std::move(rows), QString()});
    auto saving = savePdf(std::move(report), std::move(fileName), progress);
    std::optional<QString> path = co_await std::move(saving);
    co_return path;
}

QCoro::Task<std::optional<QString>> ReportExportHelper::exportRowsToExcel(QList<QVariantList> rows, QString fileName,
                                                                          QStringList headers, QString sheetName,
                                                                          ExportProgress *progress)
{
    if (rows.isEmpty()) {
        noDataToExport();
        std::optional<QString> none;
        co_return none;
    }
    XlsxReport report;
    report.sheetName = std::move(sheetName);
    report.amountDecimals = AppUtils::decimalPoint();
    // The column count has to be read before `headers` is moved from on the next line.
    report.fitColumns = headers.size();
    report.tables.append(ExcelTableData{std::move(headers), std::move(rows)});
    auto saving = saveXlsx(std::move(report), std::move(fileName), progress);
    std::optional<QString> path = co_await std::move(saving);
    co_return path;
}

// Tables without rows are dropped, and the "no data" toast appears only if none is left, so one
// filled table is enough for a report.
QCoro::Task<std::optional<QString>> ReportExportHelper::exportMultipleTablesToPdf(SummaryMetrics summaryMetrics,
                                                                                  QList<PdfTableData> tables,
                                                                                  ExportProgress *progress,
                                                                                  QString period)
{
    PdfReport report;
    report.reportName = withPeriod(QStringLiteral("Daily Closing Report"), period);
    report.date = today();
    report.summary = std::move(summaryMetrics);
    report.titledTables = true;
    for (PdfTableData &table : tables)
        if (!table.rows.isEmpty())
            report.tables.append(std::move(table));
    if (report.tables.isEmpty()) {
        noDataToExport();
        std::optional<QString> none;
        co_return none;
    }
    // The period becomes part of the file name, so the joined name goes through
    // safeExportFileName(); the heading keeps the period as given.
    auto saving = savePdf(std::move(report), safeExportFileName(withPeriod(kClosingReportFile, period)), progress);
    std::optional<QString> path = co_await std::move(saving);
    co_return path;
}

QCoro::Task<std::optional<QString>>
ReportExportHelper::exportMultipleTablesToExcel(QList<ExcelTableData> tables, ExportProgress *progress, QString period)
{
    XlsxReport report;
    report.sheetName = QStringLiteral("closing_report_sheet");
    report.amountDecimals = AppUtils::decimalPoint();
    for (ExcelTableData &table : tables) {
        // Widths are fitted for as many columns as the widest table has: tables of 3 and 5 headers
        // give 5. The headers are counted before the table may be moved away, and tables without
        // rows count too.
        report.fitColumns = std::max(report.fitColumns, table.headers.size());
        if (!table.rows.isEmpty())
            report.tables.append(std::move(table));
    }
    if (report.tables.isEmpty()) {
        noDataToExport();
        std::optional<QString> none;
        co_return none;
    }
    auto saving = saveXlsx(std::move(report), safeExportFileName(withPeriod(kClosingReportFile, period)), progress);
    std::optional<QString> path = co_await std::move(saving);
    co_return path;
}

QString ReportExportHelper::_getSaveDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString ReportExportHelper::_getUniqueFilePath(const QString &folder, const QString &baseName, const QString &extension)
{
    return uniqueExportPath(folder, baseName, extension);
}

// Any std::exception from the preferences or the fonts is logged and answered with none, which
// savePdf() replaces by a default theme.
std::optional<printpage::Theme> ReportExportHelper::_getExportTheme()
{
    try {
        // An unset primary script falls back to "latin", so buildTheme() is not given an empty
        // script code.
        QString script = AppPref::getPrimaryPrintScript();
        if (script.isEmpty())
            script = QStringLiteral("latin");
        print::FontService fonts;
        QStringList scripts;
        for (const print::FontOption &option : fonts.fetchDownloadedFonts())
            scripts.append(option.scriptCode);
        return print::PrintFontLoader::buildTheme(scripts, script);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Report export: the print fonts are not used:" << e.what();
        return std::nullopt;
    }
}

}   // namespace reports
