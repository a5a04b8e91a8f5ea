// Prints that come from no order: the estimate of the cart, the end-of-day
// summary, the fiscal reports, an expense voucher and the reservation list.
// They skip the print queue; each dispatch still takes the hardware lock.

#include "print_module/controller/printer_provider.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "print_module/controller/end_day_layout.h"
#include "print_module/controller/estimate_layout.h"
#include "print_module/controller/expense_reservation_layout.h"
#include "print_module/controller/fiscal_layout.h"
#include "print_module/helper/print_logger.h"
#include "print_module/helper/printing_method_helper.h"
#include "shared/toast/custom_toast.h"

#include <QDate>
#include <QDebug>

using print::PrinterConfig;

namespace {

using PageBuilder = std::function<QByteArray(const PrinterConfig &)>;

const QString kNoPrinterFound = QStringLiteral("No Printer Found!");

void debugFailure(const std::exception &e)
{
    qDebug().noquote() << "Error: " + QString::fromUtf8(e.what());
    qDebug().noquote() << "StackTrace: ";
}

// The captions and the theme a document prints with, read once per call.
template<typename Inputs>
std::shared_ptr<Inputs> captionedInputs(const PrinterProvider &printers)
{
    auto in = std::make_shared<Inputs>();
    const PrintLabelFormat fmt = printers.currentLabelFormat();
    in->primaryLabels = fmt.primary();
    in->secondaryLabels = fmt.secondary();
    in->primaryRtl = fmt.primaryRtl();
    in->secondaryRtl = fmt.secondaryRtl();
    in->theme = printers.buildPrintTheme().value_or(printpage::Theme{});
    return in;
}

// The saved printers up to the first that does not read, and its failure:
// the printers before it are served before the failure ends the print.
struct ReadablePrinters {
    QList<PrinterConfig> printers;
    std::optional<std::string> failure;

    void rethrow() const
    {
        if (failure)
            throw std::runtime_error(*failure);
    }
};

ReadablePrinters readablePrinters()
{
    ReadablePrinters out;
    for (const QString &text : AppPref::getPrinterList()) {
        try {
            out.printers.append(PrinterConfig::fromJsonText(text));
        } catch (const std::exception &e) {
            out.failure = e.what();
            break;
        }
    }
    return out;
}

}   // namespace

void PrinterProvider::setEndDayPrinting(bool flag)
{
    m_isEndDayPrinting = flag;
    emit changed();
}

void PrinterProvider::setFiscalReportPrinting(bool flag)
{
    m_isFiscalReportPrinting = flag;
    emit changed();
}

void PrinterProvider::setReservationPrinting(bool flag)
{
    m_isReservationPrinting = flag;
    emit changed();
}

QCoro::Task<bool> PrinterProvider::printOnEvery(QList<PrinterConfig> printers,
                                                std::function<QByteArray(const PrinterConfig &)> build,
                                                DispatchOptions options)
{
    bool anyPrinted = false;
    for (const PrinterConfig &printer : std::as_const(printers)) {
        const QByteArray page = build(printer);
        if (co_await dispatchToHardware(page, printer, options))
            anyPrinted = true;
    }
    co_return anyPrinted;
}

QCoro::Task<bool> PrinterProvider::printEst(print::PrintLines lines)
{
    if (!hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(kNoPrinterFound);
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
    double total = 0;
    for (const print::PrintLine &line : lines.lines())
        total += line.total;
    in->total = AppUtils::formatPrice(total);
    in->lines = lines.lines();
    // Named first: GCC 12 frees temporaries of a co_await expression twice.
    const ReadablePrinters saved = readablePrinters();
    const PageBuilder build = [in](const PrinterConfig &printer) {
        print::EstimateInputs page = *in;
        page.is80mm = printer.is80MM;
        return print::buildEstimatePdf(page);
    };
    std::exception_ptr failure;
    bool printed = false;
    try {
        printed = co_await printOnEvery(saved.printers, build, DispatchOptions());
        saved.rethrow();
    } catch (...) {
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

QCoro::Task<> PrinterProvider::printEndDaySummary(QString difference,
                                                  QList<endday::EndDayOrderModel> orderMethodRecords,
                                                  QList<endday::EndDayPaymentModel> paymentRecords)
{
    if (!hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(kNoPrinterFound);
        co_return;
    }
    setEndDayPrinting(true);
    try {
        QList<PrinterConfig> printers;
        for (const PrinterConfig &printer : readSavedPrinters())
            if (printer.endDay && !printer.label)
                printers.append(printer);
        auto in = captionedInputs<print::EndDayInputs>(*this);
        in->openingBalance = textform::decimalOfText(AppPref::getOpenBalance().value_or(QString())).value_or(0);
        in->dateText = print::endDayDateText(QDate::currentDate());
        in->shopName = AppPref::getShopName().value_or(QString());
        in->mergeExpense = AppPref::getIsMergeExpense();
        in->difference = difference;
        in->orderMethods = orderMethodRecords;
        in->payments = paymentRecords;
        const PageBuilder build = [in](const PrinterConfig &printer) {
            print::EndDayInputs page = *in;
            page.extraDetails = AppPref::getEndDayExtraDetails();
            page.is80mm = printer.is80MM;
            return print::buildEndDaySummaryPdf(page);
        };
        co_await printOnEvery(printers, build, DispatchOptions());
    } catch (const std::exception &e) {
        // A summary that cannot be laid out must not vanish unnoticed at the close of the day.
        debugFailure(e);
        PrintLogger::logError(QStringLiteral("PrinterProvider.printEndDaySummary"), QString::fromUtf8(e.what()));
        CustomToast::showFailedCustomToast(QStringLiteral("End of day summary not printed: ")
                                           + QString::fromUtf8(e.what()));
    }
    setEndDayPrinting(false);
}

QCoro::Task<> PrinterProvider::printFiscalDailyReport(QList<reports::FiscalDailyReportModel> reports)
{
    if (!hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(kNoPrinterFound);
        co_return;
    }
    setFiscalReportPrinting(true);
    try {
        auto in = captionedInputs<print::FiscalDailyInputs>(*this);
        in->reports = reports;
        in->shopName = AppPref::getShopName().value_or(QString());
        const ReadablePrinters saved = readablePrinters();
        const PageBuilder build = [in](const PrinterConfig &printer) {
            print::FiscalDailyInputs page = *in;
            page.is80mm = printer.is80MM;
            return print::buildFiscalDailyReportPdf(page);
        };
        co_await printOnEvery(saved.printers, build, DispatchOptions());
        saved.rethrow();
    } catch (const std::exception &e) {
        debugFailure(e);
    }
    setFiscalReportPrinting(false);
}

QCoro::Task<> PrinterProvider::printFiscalMonthlyReport(reports::FiscalMonthlyReportModel report)
{
    if (!hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(kNoPrinterFound);
        co_return;
    }
    setFiscalReportPrinting(true);
    try {
        auto in = captionedInputs<print::FiscalMonthlyInputs>(*this);
        in->report = report;
        const ReadablePrinters saved = readablePrinters();
        const PageBuilder build = [in](const PrinterConfig &printer) {
            print::FiscalMonthlyInputs page = *in;
            page.is80mm = printer.is80MM;
            return print::buildFiscalMonthlyReportPdf(page);
        };
        co_await printOnEvery(saved.printers, build, DispatchOptions());
        saved.rethrow();
    } catch (const std::exception &e) {
        debugFailure(e);
    }
    setFiscalReportPrinting(false);
}

QCoro::Task<> PrinterProvider::printExpenses(jsonutil::Json expense)
{
    if (!hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(kNoPrinterFound);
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
    if (!created.is_null()) {
        try {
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
    co_await printOnEvery(saved.printers, build, DispatchOptions());
    saved.rethrow();
}

QCoro::Task<> PrinterProvider::printTableReservations(print::ReservationLines reservations, QString date)
{
    if (!hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(kNoPrinterFound);
        co_return;
    }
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
        debugFailure(e);
    }
    setReservationPrinting(false);
}
