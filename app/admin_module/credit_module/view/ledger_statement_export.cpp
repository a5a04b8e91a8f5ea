/*
 * Exports a ledger as a PDF in one coroutine: it refuses an empty ledger, awaits the report
 * helper, then shows either the file dialog or a failure toast. The ledger is taken by value, so
 * it lives in the coroutine's frame however long the writing takes.
 */
#include "admin_module/credit_module/view/ledger_statement_export.h"

#include "admin_module/credit_module/controller/ledger_statement.h"
#include "admin_module/reports_module/helper/report_export_helper.h"
#include "admin_module/reports_module/view/service/exported_file_dialog.h"
#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace credit {

QCoro::Task<> CreditLedgerExportService::exportPdf(QWidget *context, CustomerLedgerModel ledger)
{
    // Turns null if the widget is destroyed while the file is being written.
    const QPointer<QWidget> screen(context);
    if (ledger.ledger.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("credit_customer_no_ledger_data_to_export"));
        co_return;
    }
    std::exception_ptr failure;
    try {
        auto writing = reports::ReportExportHelper::exportToPdf(
            ledger.ledger, ledgerFileName(ledger.customerName), ledgerPdfHeaders(),
            QStringLiteral("Customer Ledger Statement"), &ledgerPdfRow, ledgerSummaryMetrics(ledger));
        const std::optional<QString> path = co_await std::move(writing);
        // No path means no dialog and no toast.
        if (path && screen && screen->isVisible())
            reports::ExportedFileDialog::show(screen, *path, l10n::tr("credit_customer_ledger_exported_successfully"));
    } catch (...) {
        // Kept so that the report is made after the handler; the exception ends here, and the
        // awaiting caller sees a normal finish.
        failure = std::current_exception();
    }
    if (failure) {
        const QString reason = failureText(failure);
        qWarning().noquote() << QStringLiteral("CreditLedgerExportService.exportPdf: ") + reason;
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("credit_customer_export_failed"), {{"{reason}", reason}}));
    }
}

}   // namespace credit
