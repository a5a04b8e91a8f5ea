/*
 * Prints daily and monthly fiscal reports as coroutines, with a busy flag that the view can watch
 * through changed(). Each run checks for printers, raises the flag, gathers the shared inputs
 * once, then has a PDF built for each printer at that printer's paper width. A std::exception ends
 * in the log, and the flag drops afterwards.
 */
#include "admin_module/reports_module/print/fiscal_report_printer.h"

#include "admin_module/reports_module/print/fiscal_layout.h"
#include "core/prefs/app_pref.h"
#include "print_module/controller/document_printer.h"
#include "shared/toast/custom_toast.h"

using print::PrinterConfig;

namespace reports {

FiscalReportPrinter::FiscalReportPrinter(print::DocumentPrinter &printers, QObject *parent)
    : QObject(parent), m_printers(printers)
{
}

void FiscalReportPrinter::setFiscalReportPrinting(bool flag)
{
    m_isFiscalReportPrinting = flag;
    emit changed();
}

QCoro::Task<> FiscalReportPrinter::printFiscalDailyReport(QList<FiscalDailyReportModel> reports)
{
    // Leaves before the flag is touched, so a run without printers shows the toast and emits no
    // change.
    if (!m_printers.hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(print::noPrinterFoundText());
        co_return;
    }
    setFiscalReportPrinting(true);
    try {
        auto in = print::captionedInputs<FiscalDailyInputs>(m_printers);
        in->reports = reports;
        in->shopName = AppPref::getShopName().value_or(QString());
        const print::ReadablePrinters saved = print::readablePrinters();
        const print::PageBuilder build = [in](const PrinterConfig &printer) {
            // A fresh copy for each call, because the width set below belongs to one printer and
            // must not reach the shared inputs.
            FiscalDailyInputs page = *in;
            page.is80mm = printer.is80MM;
            return buildFiscalDailyReportPdf(page);
        };
        co_await m_printers.printOnEvery(saved.printers, build, print::DispatchOptions());
        // Comes after the printing, so a failure it raises does not keep the printers already read
        // from getting their report.
        saved.rethrow();
    } catch (const std::exception &e) {
        print::debugPrintFailure(e);
    }
    setFiscalReportPrinting(false);
}

QCoro::Task<> FiscalReportPrinter::printFiscalMonthlyReport(FiscalMonthlyReportModel report)
{
    if (!m_printers.hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(print::noPrinterFoundText());
        co_return;
    }
    setFiscalReportPrinting(true);
    try {
        auto in = print::captionedInputs<FiscalMonthlyInputs>(m_printers);
        in->report = report;
        const print::ReadablePrinters saved = print::readablePrinters();
        const print::PageBuilder build = [in](const PrinterConfig &printer) {
            FiscalMonthlyInputs page = *in;
            page.is80mm = printer.is80MM;
            return buildFiscalMonthlyReportPdf(page);
        };
        co_await m_printers.printOnEvery(saved.printers, build, print::DispatchOptions());
        saved.rethrow();
    } catch (const std::exception &e) {
        print::debugPrintFailure(e);
    }
    setFiscalReportPrinting(false);
}

}   // namespace reports
