// The bill job: one bill per bill printer at its own paper width, the cash
// drawer after a settled cash bill, and the on-screen preview in demo mode.

#include "print_module/controller/bill_printer.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "print_module/controller/bill_layout.h"
#include "print_module/controller/document_printer.h"
#include "print_module/controller/print_queue.h"
#include "print_module/controller/printer_transports.h"
#include "print_module/helper/print_logger.h"
#include "print_module/helper/printing_method_helper.h"
#include "print_module/labels/print_labels.h"
#include "print_module/model/print_settings.h"
#include "print_module/service/qr_image.h"
#include "shared/status/holder_status.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QUrlQuery>

namespace print {

// Filled by runBillJob and then shared, so the printers' coroutines and the preview's print action
// can go on reading it after runBillJob has ended. The printer list is the saved JSON text as it
// stood when the job began.
struct BillPrinter::BillJob {
    QStringList printerList;
    PrintingObj data;
    ShopInfo shop;
    OrderInfo order;
    double netTotal = 0;
    std::optional<QByteArray> eInvoiceQr;
    std::optional<QByteArray> paymentQr;
    std::optional<QByteArray> logo;
    printpage::Theme theme;
    std::function<void()> onSuccess;
};

namespace {

// Joins the job's fixed values with preferences read at the time of the call: decimals, captions
// and the settings of the given paper. A bill printed later from the preview therefore follows
// whatever the preferences say by then.
BillInputs billInputsFor(const DocumentPrinter &printers, const BillPrinter::BillJob &job, const QString &paperSize)
{
    BillInputs in;
    in.deals = job.data.deals;
    in.decimalPlaces = AppUtils::decimalPoint();
    in.items = job.data.items;
    const PrintLabelFormat fmt = printers.currentLabelFormat();
    in.primaryLabels = fmt.primary();
    in.secondaryLabels = fmt.secondary();
    in.primaryRtl = fmt.primaryRtl();
    in.secondaryRtl = fmt.secondaryRtl();
    in.netTotal = job.netTotal;
    // Each bill's own round-off, whatever another bill rounded since (the
    // demo preview prints later).
    in.roundOffDifference = job.netTotal - job.order.total;
    in.order = job.order;
    in.splitByPerson = job.data.splitByPersomAmt;
    in.settings = PrintSettings::fromPrefs(paperSize);
    // Checked again although runBillJob tested it: the preference may have been switched off
    // between filling the job and printing from the preview.
    in.eInvoiceQr = AppPref::getIsPrintQRCode() ? job.eInvoiceQr : std::nullopt;
    in.paymentQr = job.paymentQr;
    in.shop = job.shop;
    in.logo = job.logo;
    in.splitPayments = job.data.splitPaymentDetails;
    in.taxes = job.data.taxes;
    in.theme = job.theme;
    return in;
}

QString paperNameOf(const PrinterConfig &printer)
{
    return printer.is80MM ? QStringLiteral("80MM") : QStringLiteral("48MM");
}

}   // namespace

BillPrinter::BillPrinter(DocumentPrinter &printers, PrintQueue &queue, PrinterTransports &transports,
                         PrinterStatus &drawer, QObject *parent)
    : QObject(parent), m_printers(printers), m_queue(queue), m_transports(transports), m_drawer(drawer)
{
}

BillPrinter::~BillPrinter() = default;

void BillPrinter::setBillPrinting(bool flag)
{
    m_isBillPrinting = flag;
    emit changed();
}

QCoro::Task<> BillPrinter::printBillNew(QString orderId, PrintingObj printData, bool settled,
                                        std::function<void()> onSuccess)
{
    // Not a coroutine itself: GCC 12 destroys by-value parameters twice when
    // a coroutine's lambda captures them.
    return m_queue.enqueue([this, orderId, printData, settled, onSuccess](PrintQueue::Turn turn) {
        return runBillJob(orderId, printData, settled, onSuccess, turn);
    });
}

QCoro::Task<> BillPrinter::runBillJob(QString orderId, PrintingObj printData, bool settled,
                                      std::function<void()> onSuccess, PrintQueue::Turn turn)
{
    {
        // Raised before the try and lowered after the catch, so a job that ends in a caught
        // exception still releases the flag.
        ++m_billJobsRunning;
        setBillPrinting(true);
        try {
            auto job = std::make_shared<BillJob>();
            job->printerList = AppPref::getPrinterList();
            job->data = printData;
            job->shop = ShopInfo::fromPrefs();
            job->order = OrderInfo::of(printData, orderId, settled);
            // The payable total after rounding; order.total stays as it was so that billInputsFor
            // can take the difference. If 99.60 rounds to 100, the round-off row gets 0.40.
            job->netTotal = PrintingMethodHelper::getRoundOffValue(job->order.total);
            job->onSuccess = onSuccess;
            if (AppPref::getIsPrintQRCode()) {
                ApiRequest page = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/Einvoice/EInvoiceLHDN"));
                page.query.addQueryItem(QStringLiteral("orderId"), queryLiteral(orderId));
                page.query.addQueryItem(QStringLiteral("shopId"),
                                        queryLiteral(AppPref::getShopId().value_or(QString())));
                job->eInvoiceQr = qrCodePng(getIt().get<ApiClient>().urlFor(page).toString());
            }
            job->theme = m_printers.buildPrintTheme().value_or(printpage::Theme{});
            if (AppPref::getIsQRCodeInBill()) {
                const QString link = AppPref::getQrCodeLink().trimmed();
                // Type "0" puts the link in as the UPI payee and adds the rounded total: a link of
                // abc and a total written 250.00 end in pa=abc&am=250.00. Any other type encodes
                // the trimmed link as it is. Both values go into one arg call, so a percent sign
                // in the link is not taken for a placeholder.
                const QString payload =
                    AppPref::getTypeOfQrCode() == QLatin1String("0")
                        ? QStringLiteral("upi://pay?pa=%1&am=%2").arg(link, AppUtils::formatPrice(job->netTotal))
                        : link;
                job->paymentQr = qrCodePng(payload);
            }
            const QString logo = AppPref::getShopLogoBase64().value_or(QString());
            // The image itself is not decoded here. Data that is no image makes billDocument throw
            // later, and the catch below logs it when this coroutine does the printing.
            if (!logo.isEmpty())
                job->logo = QByteArray::fromBase64(logo.toLatin1());

            if (AppPref::getIsDemoMode().value_or(false)) {
                QString paper = QStringLiteral("80MM");
                // The preview takes the paper of the first saved bill printer that is not a label
                // printer, and 80MM when there is none.
                for (const PrinterConfig &printer : readSavedPrinters())
                    if (printer.bill && !printer.label) {
                        paper = paperNameOf(printer);
                        break;
                    }
                const QByteArray pdf = buildBillPdf(billInputsFor(m_printers, *job, paper));
                if (m_billPreview)
                    m_billPreview(pdf, [this, job] {
                        // Runs when print is chosen in the preview, perhaps long after this job
                        // has ended, hence without its turn. The captured pointer keeps the job
                        // alive, and dropping the task does not stop a QCoro coroutine already
                        // under way. In demo mode onSuccess is reached only through this action.
                        auto printing = printToAllPrinters(job);
                        Q_UNUSED(printing);
                    });
            } else {
                co_await printToAllPrinters(job, turn);
            }
        } catch (const std::exception &e) {
            const QString error = QString::fromUtf8(e.what());
            PrintLogger::logError(QStringLiteral("PrinterProvider.printBillNew"), error);
            qDebug().noquote() << "Error in printBillNew: " + error;
        }
        if (--m_billJobsRunning == 0)
            setBillPrinting(false);
    }
}

QCoro::Task<> BillPrinter::printToAllPrinters(std::shared_ptr<const BillJob> job, PrintQueue::Turn turn)
{
    if (!m_printers.hasAvailablePrinters()) {
        CustomToast::showFailedCustomToast(l10n::tr("printer_setting_no_available_printers_found"));
        co_return;
    }
    // Every bill takes its place in its printer's line before any is waited
    // for: a printer that does not answer holds back neither the other
    // printers' bills nor their cash drawer.
    std::vector<QCoro::Task<bool>> prints;
    for (const QString &text : job->printerList) {
        const PrinterConfig printer = PrinterConfig::fromJsonText(text);
        if (!printer.bill || printer.label)
            continue;
        // Each printer gets its own page because the paper name selects the settings: one 80 mm
        // and one narrower printer mean two layouts of the same bill.
        BillInputs in = billInputsFor(m_printers, *job, paperNameOf(printer));
        // The call already starts the work: a QCoro task runs at once up to its first wait, and
        // dispatchToHardware takes the place in line before that. Awaiting inside this loop would
        // make each printer wait for the one before.
        prints.push_back(printOn(job, printer, billDocument(in), in.settings.openCashDrawer));
    }
    // Must come after the loop: passing the turn earlier would let the next job's bills get in
    // line between these.
    turn.pass();
    auto printing = whenAllPrinted(std::move(prints));
    const bool anyPrinted = co_await std::move(printing);
    // One success is enough: with three printers of which two fail, onSuccess still runs, and just
    // once for this call.
    if (anyPrinted && job->onSuccess)
        job->onSuccess();
}

// The result tells of the bill alone; what the drawer calls return is not looked at. A bill that
// fails to print leaves the drawer shut.
QCoro::Task<bool> BillPrinter::printOn(std::shared_ptr<const BillJob> job, PrinterConfig printer,
                                       printpage::Document page, bool drawer)
{
    // Named first: GCC 12 frees temporaries of a co_await expression twice.
    auto sending = m_printers.dispatchToHardware(std::move(page), printer, DispatchOptions());
    if (!co_await std::move(sending))
        co_return false;
    // Only a new cash settlement opens the drawer, not a copy of an old bill.
    if (drawer && job->order.isOrderSettled && !job->order.isReprint
        && job->order.paymentType == QLatin1String("Cash")) {
        if (isStarPrinter(printer.brand))
            co_await m_transports.bounded(m_transports.starSdk().openCashDrawer(), "cash drawer");
        else
            co_await m_drawer.drawerOpen();
    }
    co_return true;
}

}   // namespace print
