// Prints that come from no order: the estimate of the cart, an expense
// voucher and the reservation list. They skip the print queue; each
// dispatch still takes the hardware lock.

#include "print_module/controller/printer_provider.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "print_module/controller/estimate_layout.h"
#include "print_module/controller/expense_reservation_layout.h"
#include "print_module/helper/print_logger.h"
#include "print_module/helper/printing_method_helper.h"
#include "shared/toast/custom_toast.h"

#include <QDate>
#include <QDebug>

using print::PrinterConfig;

using print::captionedInputs;
using print::PageBuilder;
using print::ReadablePrinters;
using print::readablePrinters;

// Prints estimates, expense vouchers and reservation lists along one path. Each print checks for a
// saved printer, fills one set of inputs, and gives printOnEvery a builder that copies those
// inputs and sets the paper width for the printer at hand. saved.rethrow() runs after the
// dispatches, so whatever it raises cannot keep the readable printers from getting their page. The
// endings differ: an estimate failure is shown and rethrown, an expense failure passes straight to
// the caller, and a reservation failure stops inside the method.
void PrinterProvider::setReservationPrinting(bool flag)
{
    m_isReservationPrinting = flag;
    emit changed();
}

// Goes through the printers one after another and returns true if at least one took the page:
// false, true, false gives true, and an empty list gives false. A refused dispatch does not end
// the loop, but an exception from build does, leaving the later printers without a page.
QCoro::Task<bool> PrinterProvider::printOnEvery(QList<PrinterConfig> printers, PageBuilder build,
                                                DispatchOptions options)
{
    bool anyPrinted = false;
    for (const PrinterConfig &printer : std::as_const(printers)) {
        // Built anew for each printer, because the layout may depend on its paper width.
        const QByteArray page = build(printer);
        if (co_await dispatchToHardware(page, printer, options))
            anyPrinted = true;
    }
    co_return anyPrinted;
}

QCoro::Task<bool> PrinterProvider::printEst(print::PrintLines lines)
{
    if (!hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(print::noPrinterFoundText());
        co_return false;
    }
    const ShopInfo shop = ShopInfo::fromPrefs();
    auto in = captionedInputs<print::EstimateInputs>(*this);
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
    // The total is the sum of the line totals, formatted only after adding: lines of 2.5 and 4
    // give 6.5 before formatPrice.
    double total = 0;
    for (const print::PrintLine &line : lines.lines())
        total += line.total;
    in->total = AppUtils::formatPrice(total);
    in->lines = lines.lines();
    // Named first: GCC 12 frees temporaries of a co_await expression twice.
    const ReadablePrinters saved = readablePrinters();
    const PageBuilder build = [in](const PrinterConfig &printer) {
        // Works on a copy so that one printer's width never alters the shared inputs used for the
        // next.
        print::EstimateInputs page = *in;
        page.is80mm = printer.is80MM;
        return print::buildEstimatePdf(page);
    };
    std::exception_ptr failure;
    bool printed = false;
    try {
        printed = co_await printOnEvery(saved.printers, build, DispatchOptions());
        // A throw here also discards the printed result, so the caller can get an exception
        // although some printers have already produced the estimate.
        saved.rethrow();
    } catch (...) {
        // Held until after the try block, where it is turned into text, logged, shown and then
        // rethrown unchanged; catch (...) also takes exceptions not derived from std::exception.
        failure = std::current_exception();
    }
    if (failure) {
        // The caller only logs it: the user hears of it here.
        const QString error = failureText(failure);
        PrintLogger::logError(QStringLiteral("PrinterProvider.printEst"), error);
        CustomToast::showFailedCustomToast(QStringLiteral("Estimate not printed: ") + error);
        std::rethrow_exception(failure);
    }
    co_return printed;
}

// There is no catch around the printing, so errors from building the page or from saved.rethrow()
// reach the caller, who must handle them.
QCoro::Task<> PrinterProvider::printExpenses(jsonutil::Json expense)
{
    if (!hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(print::noPrinterFoundText());
        co_return;
    }
    auto in = captionedInputs<print::ExpenseInputs>(*this);
    in->dateText = textform::text(expense, "exp_date");
    in->categoryName = textform::text(expense, "exp_category_name");
    in->amount = textform::text(expense, "amount");
    in->reason = textform::text(expense, "reason");
    in->paymentType = textform::text(expense, "payment_type");
    in->userName = textform::text(expense, "pos_user_name");
    in->shopName = AppPref::getShopName().value_or(QString());
    in->currency = AppPref::getShopCurrency().value_or(QString());
    const jsonutil::Json &created = textform::at(expense, "created_date");
    // A created_date that is not null takes precedence over exp_date, with its text read from the
    // nested "Value" entry.
    if (!created.is_null()) {
        try {
            // The assignment happens only once formatting has succeeded, so a date that cannot be
            // formatted leaves the exp_date text in place and the voucher still prints.
            in->dateText = PrintingMethodHelper::formatCreatedDate(textform::text(created, "Value"));
        } catch (const std::exception &e) {
            qDebug().noquote() << "Error formatting created_date: " + QString::fromUtf8(e.what());
        }
    }
    const ReadablePrinters saved = readablePrinters();
    const PageBuilder build = [in](const PrinterConfig &printer) {
        print::ExpenseInputs page = *in;
        page.is80mm = printer.is80MM;
        return print::buildExpensePdf(page);
    };
    // The result is dropped: a printer that refuses the voucher is not reported to the caller.
    co_await printOnEvery(saved.printers, build, DispatchOptions());
    saved.rethrow();
}

QCoro::Task<> PrinterProvider::printTableReservations(print::ReservationLines reservations, QString date)
{
    if (!hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(print::noPrinterFoundText());
        co_return;
    }
    // Raised after the printer check, so the early return above has no flag to lower.
    setReservationPrinting(true);
    try {
        auto in = captionedInputs<print::ReservationListInputs>(*this);
        in->reservations = reservations.lines();
        in->dateText = date;
        in->shopName = AppPref::getShopName().value_or(QString());
        const ReadablePrinters saved = readablePrinters();
        const PageBuilder build = [in](const PrinterConfig &printer) {
            print::ReservationListInputs page = *in;
            page.is80mm = printer.is80MM;
            return print::buildTableReservationPdf(page);
        };
        co_await printOnEvery(saved.printers, build, DispatchOptions());
        saved.rethrow();
    } catch (const std::exception &e) {
        // Ends the failure here, so the flag below is lowered and the caller sees a normal
        // completion.
        print::debugPrintFailure(e);
    }
    setReservationPrinting(false);
}
