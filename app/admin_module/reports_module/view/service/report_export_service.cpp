/*
 * Funnels the four kinds of export into one coroutine. Each public method packs its data into a
 * Writer, a closure that does no work until it is called, and hands it to runExport with a success
 * text and a log prefix. runExport checks the right, calls the Writer with a fresh ExportProgress,
 * waits for the path, and then shows the saved file or reports the failure. ProgressWatch runs
 * alongside that wait and decides whether the progress dialog appears at all. The exports share
 * one piece of state here, the delay before that dialog.
 */
#include "admin_module/reports_module/view/service/report_export_service.h"

#include "admin_module/reports_module/helper/export_file.h"
#include "admin_module/reports_module/helper/export_progress.h"
#include "admin_module/reports_module/view/service/export_progress_dialog.h"
#include "admin_module/reports_module/view/service/exported_file_dialog.h"
#include "core/di/service_registry.h"
#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "settings/user_permission/permission_service.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace reports {

namespace {

using namespace std::chrono_literals;

// Read when a ProgressWatch is built. With 400 ms, a file written in 300 ms never brings up the
// dialog, while one that takes 2 s can show it for about the last 1.6 s.
std::chrono::milliseconds g_progressDelay = 400ms;

using Writer = std::function<QCoro::Task<std::optional<QString>>(ExportProgress *)>;

// Without the permission service nobody can vouch for the right: denied.
bool mayExport(const std::optional<settings::ReportPermission> &permission)
{
    // An export that names no permission passes even where no permission service is registered.
    if (!permission)
        return true;
    settings::PermissionService *permissions = getIt().find<settings::PermissionService>();
    if (permissions && permissions->canExportReport(*permission))
        return true;
    // The refusal is announced here, so runExport only has to stop.
    CustomToast::showFailedCustomToast(l10n::CommonKeys().youDoNotHaveAccess());
    return false;
}

// Opens the progress dialog over the screen once the export has run for
// the delay, and closes it when the export is over.
class ProgressWatch {
public:
    // `progress` is captured by reference and handed to the dialog, so it must outlive this
    // object. The screen is tested when the closure runs, not now: one destroyed or hidden during
    // the delay gets no dialog.
    ProgressWatch(const QPointer<QWidget> &screen, ExportProgress &progress)
    {
        const auto open = [this, screen, &progress] {
            if (screen && screen->isVisible())
                m_dialog = ExportProgressDialog::openOver(screen, progress);
        };
        // Without a delay the dialog opens inside the constructor, before the writer is called;
        // even a timer of 0 ms would first have to wait for the event loop.
        if (g_progressDelay <= 0ms) {
            open();
            return;
        }
        // A repeating timer would open another dialog at every interval.
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, open);
        m_timer.start(g_progressDelay);
    }
    // Covers the ways out that skip the explicit close(), such as an exception from the writer.
    ~ProgressWatch() { close(); }
    // The timer's closure holds `this`, so the object has to stay where it was built.
    ProgressWatch(const ProgressWatch &) = delete;
    ProgressWatch &operator=(const ProgressWatch &) = delete;

    void close()
    {
        // Stopping the timer first keeps a dialog from opening after the export is over. close()
        // may run twice, by hand in runExport and again from the destructor.
        m_timer.stop();
        if (m_dialog)
            m_dialog->finish();
    }

private:
    QTimer m_timer;
    // Becomes null if the dialog is deleted first, so close() never reaches a dead one.
    QPointer<ExportProgressDialog> m_dialog;
};

// The parameters are taken by value because they must live in the coroutine's frame across the
// wait: the Writer's captures then last as long as the task made from them.
QCoro::Task<> runExport(QPointer<QWidget> screen, std::optional<settings::ReportPermission> permission, Writer write,
                        QString message, QString failedLog)
{
    std::exception_ptr failure;
    try {
        if (!mayExport(permission))
            co_return;
        ExportProgress progress;
        // Declared after `progress` and therefore destroyed before it, so the dialog is finished
        // while the object it was given still exists. If the writer throws, this happens before
        // the catch block runs.
        ProgressWatch watch(screen, progress);
        // The single-table writers build their cells inside this call, so no row is formatted
        // before the right is checked, and an exception from a formatter ends in the catch below.
        auto writing = write(&progress);
        const std::optional<QString> path = co_await std::move(writing);
        // Finishes the progress dialog before the next one opens, instead of at the end of the
        // block.
        watch.close();
        // Without a path the export ends with neither dialog nor toast. The screen is tested again
        // because it may have gone during the wait.
        if (path && screen && screen->isVisible())
            ExportedFileDialog::show(screen, *path, message);
    } catch (...) {
        failure = std::current_exception();
    }
    // Unlike the success dialog, the failure toast does not depend on the screen still being
    // there.
    if (failure) {
        const QString reason = failureText(failure);
        qWarning().noquote() << failedLog + reason;
        CustomToast::showFailedCustomToast(l10n::fillTokens(l10n::tr("report_export_failed"), {{"{reason}", reason}}));
    }
}

}   // namespace

QCoro::Task<> ReportExportService::exportPdfRows(QWidget *context, std::function<QList<QStringList>()> rows,
                                                 QString title, QStringList headers,
                                                 std::optional<settings::ReportPermission> permission,
                                                 SummaryMetrics summaryMetrics)
{
    Writer write = [rows = std::move(rows), title, headers = std::move(headers),
                    summaryMetrics = std::move(summaryMetrics)](ExportProgress *progress) {
        return ReportExportHelper::exportRowsToPdf(rows(), safeExportFileName(title), headers, title, summaryMetrics,
                                                   progress);
    };
    return runExport(context, permission, std::move(write), l10n::tr("report_pdf_exported_successfully"),
                     QStringLiteral("ReportExportService.exportPdf failed: "));
}

QCoro::Task<> ReportExportService::exportExcelRows(QWidget *context, std::function<QList<QVariantList>()> rows,
                                                   QString title, QStringList headers,
                                                   std::optional<settings::ReportPermission> permission,
                                                   QString sheetName)
{
    Writer write = [rows = std::move(rows), title = std::move(title), headers = std::move(headers),
                    sheetName = std::move(sheetName)](ExportProgress *progress) {
        return ReportExportHelper::exportRowsToExcel(rows(), safeExportFileName(title), headers, sheetName, progress);
    };
    return runExport(context, permission, std::move(write), l10n::tr("report_excel_exported_successfully"),
                     QStringLiteral("ReportExportService.exportExcel failed: "));
}

QCoro::Task<> ReportExportService::exportTablesToPdf(QWidget *context,
                                                     std::optional<settings::ReportPermission> permission,
                                                     SummaryMetrics summaryMetrics, QList<PdfTableData> tables,
                                                     QString period)
{
    Writer write = [summaryMetrics = std::move(summaryMetrics), tables = std::move(tables),
                    period = std::move(period)](ExportProgress *progress) {
        return ReportExportHelper::exportMultipleTablesToPdf(summaryMetrics, tables, progress, period);
    };
    return runExport(context, permission, std::move(write), l10n::tr("report_pdf_exported_successfully"),
                     QStringLiteral("ReportExportService.exportTablesToPdf failed: "));
}

QCoro::Task<> ReportExportService::exportTablesToExcel(QWidget *context,
                                                       std::optional<settings::ReportPermission> permission,
                                                       QList<ExcelTableData> tables, QString period)
{
    Writer write = [tables = std::move(tables), period = std::move(period)](ExportProgress *progress) {
        return ReportExportHelper::exportMultipleTablesToExcel(tables, progress, period);
    };
    return runExport(context, permission, std::move(write), l10n::tr("report_excel_exported_successfully"),
                     QStringLiteral("ReportExportService.exportTablesToExcel failed: "));
}

// Zero and negative values both open the dialog at once. A timer already running keeps the
// interval it was started with.
void ReportExportService::setProgressDelay(std::chrono::milliseconds delay)
{
    g_progressDelay = delay;
}

}   // namespace reports
