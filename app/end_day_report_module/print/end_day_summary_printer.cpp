/*
 * Prints the close-of-day slip on the saved printers marked for it and keeps a flag that tells
 * whether a print is under way. printEndDaySummary collects the preferences and the report records
 * into one set of inputs, from which a page builder makes the PDF for a given printer. A standard
 * exception on the way ends in the log and in a toast, and does not reach the caller.
 */
#include "end_day_report_module/print/end_day_summary_printer.h"
#include "core/utils/app_clock.h"

#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "end_day_report_module/print/end_day_layout.h"
#include "localization/app_keys.h"
#include "print_module/controller/document_printer.h"
#include "print_module/helper/print_logger.h"
#include "shared/toast/custom_toast.h"

#include <QDate>

using print::PrinterConfig;

namespace endday {

EndDaySummaryPrinter::EndDaySummaryPrinter(print::DocumentPrinter &printers, QObject *parent)
    : QObject(parent), m_printers(printers)
{
}

// The signal goes out on every call, even when the flag keeps its value.
void EndDaySummaryPrinter::setEndDayPrinting(bool flag)
{
    m_isEndDayPrinting = flag;
    emit changed();
}

// The arguments are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first suspension.
QCoro::Task<> EndDaySummaryPrinter::printEndDaySummary(QString difference, QList<EndDayOrderModel> orderMethodRecords,
                                                       QList<EndDayPaymentModel> paymentRecords)
{
    // Tested before the flag is raised, so this early return has nothing to reset.
    if (!m_printers.hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(print::noPrinterFoundText());
        co_return;
    }
    setEndDayPrinting(true);
    try {
        QList<PrinterConfig> printers;
        // A label printer is left out even when it is marked for the end of day, so the list may
        // end up empty.
        for (const PrinterConfig &printer : print::readSavedPrinters())
            if (printer.endDay && !printer.label)
                printers.append(printer);
        auto in = print::captionedInputs<EndDayInputs>(m_printers);
        // A missing or unreadable opening balance counts as 0, whereas the difference is handed on
        // as typed and judged by the layout.
        in->openingBalance = textform::decimalOfText(AppPref::getOpenBalance().value_or(QString())).value_or(0);
        in->dateText = endDayDateText(appclock::today());
        in->shopName = AppPref::getShopName().value_or(QString());
        in->mergeExpense = AppPref::getIsMergeExpense();
        in->difference = difference;
        in->orderMethods = orderMethodRecords;
        in->payments = paymentRecords;
        // The shared inputs are copied for each page, so the paper width of one printer does not
        // carry over to the next.
        const print::PageBuilder build = [in](const PrinterConfig &printer) {
            EndDayInputs page = *in;
            page.extraDetails = AppPref::getEndDayExtraDetails();
            page.is80mm = printer.is80MM;
            return buildEndDaySummaryPdf(page);
        };
        co_await m_printers.printOnEvery(printers, build, print::DispatchOptions());
    } catch (const std::exception &e) {
        // A summary that cannot be laid out must not vanish unnoticed at the close of the day.
        print::debugPrintFailure(e);
        PrintLogger::logError(QStringLiteral("PrinterProvider.printEndDaySummary"), QString::fromUtf8(e.what()));
        CustomToast::showFailedCustomToast(l10n::fillTokens(l10n::tr("end_day_end_of_day_summary_not_printed"),
                                                            {{"{reason}", QString::fromUtf8(e.what())}}));
    }
    // Reached after a finished print and after a caught failure alike. A return added inside the
    // try block would leave the flag raised.
    setEndDayPrinting(false);
}

}   // namespace endday
