// Prints that come from no order: the estimate of the cart, an expense
// voucher and the reservation list. They skip the print queue; each
// dispatch still waits in its printer's line.

#include "print_module/controller/report_printer.h"

#include "localization/app_keys.h"
#include "print_module/controller/document_printer.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "print_module/controller/estimate_layout.h"
#include "print_module/controller/expense_reservation_layout.h"
#include "print_module/controller/printing_obj.h"
#include "print_module/helper/print_logger.h"
#include "print_module/helper/printing_method_helper.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace print {

// The printers are held by reference, so the DocumentPrinter has to outlive this object and the
// prints it has under way.
ReportPrinter::ReportPrinter(DocumentPrinter &printers, QObject *parent) : QObject(parent), m_printers(printers) {}

void ReportPrinter::setReservationPrinting(bool flag)
{
    // changed() goes out on each call, even when the flag keeps its value.
    m_isReservationPrinting = flag;
    emit changed();
}

// The lines are taken by value because the coroutine can be suspended while printing; its own copy
// stays valid after the caller has moved on.
QCoro::Task<bool> ReportPrinter::printEst(PrintLines lines)
{
    if (!m_printers.hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(noPrinterFoundText());
        co_return false;
    }
    const ShopInfo shop = ShopInfo::fromPrefs();
    auto in = captionedInputs<EstimateInputs>(m_printers);
    in->printPoweredBy = AppPref::getIsPowered();
    in->printCustomText = AppPref::getIsCustomerFot().value_or(false);
    in->qtyOnLeft = AppPref::getIsPrintQtyOnLeftSideOfBill();
    in->shopName = shop.shopName;
    in->shopAddress = shop.shopAddress;
    in->shopPhone = shop.shopPhone;
    in->website = shop.shopWebsite;
    in->taxLabel = shop.taxLabel;
    in->taxNumber = shop.taxNumber;
    in->customText = AppPref::getCustomText().value_or(QString());
    double total = 0;
    for (const PrintLine &line : lines.lines())
        total += line.total;
    // The line totals are summed as numbers and formatted once at the end: lines of 4.50 and 3.00
    // pass 7.50 to the formatter.
    in->total = AppUtils::formatPrice(total);
    in->lines = lines.lines();
    // Named first: GCC 12 frees temporaries of a co_await expression twice.
    const ReadablePrinters saved = readablePrinters();
    const PageBuilder build = [in](const PrinterConfig &printer) {
        // Each printer gets its own copy of the shared inputs, so the paper width set for one does
        // not leak into another's page.
        EstimateInputs page = *in;
        page.is80mm = printer.is80MM;
        return buildEstimatePdf(page);
    };
    std::exception_ptr failure;
    bool printed = false;
    try {
        printed = co_await m_printers.printOnEvery(saved.printers, build, DispatchOptions());
        // Comes after printing on purpose: printers read before a broken entry still get the
        // estimate, and the broken entry is reported afterwards.
        saved.rethrow();
    } catch (...) {
        // Keeps the failure so that it can be reported and passed on below, whether it came from
        // printing or from an unreadable printer entry.
        failure = std::current_exception();
    }
    if (failure) {
        // The caller only logs it: the user hears of it here.
        const QString error = failureText(failure);
        PrintLogger::logError(QStringLiteral("PrinterProvider.printEst"), error);
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("printer_setting_estimate_not_printed"), {{"{reason}", error}}));
        // The caller gets the original exception in place of a result, even if a printer has
        // already taken the page.
        std::rethrow_exception(failure);
    }
    co_return printed;
}

QCoro::Task<> ReportPrinter::printExpenses(jsonutil::Json expense)
{
    if (!m_printers.hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(noPrinterFoundText());
        co_return;
    }
    auto in = captionedInputs<ExpenseInputs>(m_printers);
    // First choice for the date, kept unless created_date below can be formatted.
    in->dateText = textform::text(expense, "exp_date");
    in->categoryName = textform::text(expense, "exp_category_name");
    in->amount = textform::text(expense, "amount");
    in->reason = textform::text(expense, "reason");
    in->paymentType = textform::text(expense, "payment_type");
    in->userName = textform::text(expense, "pos_user_name");
    in->shopName = AppPref::getShopName().value_or(QString());
    in->currency = AppPref::getShopCurrency().value_or(QString());
    const jsonutil::Json &created = textform::at(expense, "created_date");
    if (!created.is_null()) {
        try {
            // The assignment happens only once formatting has succeeded, so a date that throws
            // leaves exp_date in place and the voucher still prints.
            in->dateText = PrintingMethodHelper::formatCreatedDate(textform::text(created, "Value"));
        } catch (const std::exception &e) {
            qDebug().noquote() << "Error formatting created_date: " + QString::fromUtf8(e.what());
        }
    }
    const ReadablePrinters saved = readablePrinters();
    const PageBuilder build = [in](const PrinterConfig &printer) {
        ExpenseInputs page = *in;
        page.is80mm = printer.is80MM;
        return buildExpensePdf(page);
    };
    co_await m_printers.printOnEvery(saved.printers, build, DispatchOptions());
    // As with the estimate, the readable printers are served first. No message is shown here; the
    // exception goes to the caller.
    saved.rethrow();
}

QCoro::Task<> ReportPrinter::printTableReservations(ReservationLines reservations, QString date)
{
    if (!m_printers.hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(noPrinterFoundText());
        co_return;
    }
    // Set after the printer check, so the early return above can't leave the flag on.
    setReservationPrinting(true);
    try {
        auto in = captionedInputs<ReservationListInputs>(m_printers);
        in->reservations = reservations.lines();
        in->dateText = date;
        in->shopName = AppPref::getShopName().value_or(QString());
        const ReadablePrinters saved = readablePrinters();
        const PageBuilder build = [in](const PrinterConfig &printer) {
            ReservationListInputs page = *in;
            page.is80mm = printer.is80MM;
            return buildTableReservationPdf(page);
        };
        co_await m_printers.printOnEvery(saved.printers, build, DispatchOptions());
        saved.rethrow();
    } catch (const std::exception &e) {
        // Unlike the other two prints, a failure ends here and does not reach the caller, which
        // lets the flag be cleared below.
        debugPrintFailure(e);
    }
    setReservationPrinting(false);
}

}   // namespace print
