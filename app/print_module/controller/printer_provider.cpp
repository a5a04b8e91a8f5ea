/*
 * Brings the parts of printing together for the screens: it keeps the add-printer form and the
 * label design in memory, repeats its parts' change signals as its own, and carries pages to the
 * printers. Jobs enter through enqueuePrint. A page goes through dispatchToHardware onto its
 * printer's line, where dispatchLocked chooses the way of sending by brand and connection type.
 * printOnEvery does this for several printers at once. A send that fails ends as a log entry and a
 * false result and not as an exception.
 */
#include "print_module/controller/printer_provider.h"

#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/helper/print_logger.h"
#include "print_module/service/pdf_rasterizer.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <stdexcept>

using print::LabelDesignSettings;
using print::PrinterConfig;

PrinterProvider::PrinterProvider(std::optional<print::LanTimeouts> lanTimeouts, QObject *parent)
    : print::OrderPrinter(parent), m_transports(lanTimeouts)
{
    m_printingMode = AppPref::getPrintingMode();
    loadLabelDesignSettingsFromPref();
    // Each part's signal is passed on as this object's own, so a screen needs to connect only
    // once. The signal doesn't say which part changed. A new part with state that screens show
    // needs its line here.
    connect(&m_saved, &print::SavedPrinters::changed, this, &PrinterProvider::changed);
    connect(&m_reports, &print::ReportPrinter::changed, this, &PrinterProvider::changed);
    connect(&m_labels, &print::LabelPrinter::changed, this, &PrinterProvider::changed);
    connect(&m_bills, &print::BillPrinter::changed, this, &PrinterProvider::changed);
    connect(&m_tickets, &print::TicketPrinter::changed, this, &PrinterProvider::changed);
    connect(&m_fonts, &print::PrintFonts::changed, this, &PrinterProvider::changed);
    connect(&m_content, &print::PrintContentSettings::changed, this, &PrinterProvider::changed);
    connect(&m_star, &print::StarPrinterState::changed, this, &PrinterProvider::changed);
}

PrinterProvider::~PrinterProvider() = default;

// ---- saved printers ----

QCoro::Task<> PrinterProvider::removePrinter(int index)
{
    return m_saved.remove(index);
}

bool PrinterProvider::hasAvailablePrinters() const
{
    return print::SavedPrinters::any();
}

QList<PrinterConfig> PrinterProvider::readSavedPrinters()
{
    return print::readSavedPrinters();
}

// ---- the add-printer form ----

void PrinterProvider::setSelectPrinterBrand(const QString &brand)
{
    m_form.selectedPrinterBrand = brand;
    // Choosing this brand presets the connection type to Bluetooth; choosing another leaves the
    // type as it was. The type can still be changed afterwards through setSelectedPrinterType.
    if (print::isMarlowenPrinter(brand))
        m_form.selectedPrinterType = QStringLiteral("Bluetooth");
    emit changed();
}

void PrinterProvider::resetPrinterForm()
{
    // Puts back the four roles only; brand, type, name and address stay. clearPrinterForm is the
    // one that resets the whole form.
    m_form.isBillPrint = true;
    m_form.isKotPrint = true;
    m_form.isLabelPrint = false;
    m_form.isEndDayPrint = true;
    emit changed();
}

// Any role but the label role turns the label role off.
void PrinterProvider::setOrderRole(bool print::PrinterForm::*role, bool on)
{
    // The pointer to member lets the three setters below share one rule. Turning a role off leaves
    // the label role as it is.
    m_form.*role = on;
    if (on)
        m_form.isLabelPrint = false;
    emit changed();
}

void PrinterProvider::setBillPrint(bool on)
{
    setOrderRole(&print::PrinterForm::isBillPrint, on);
}
void PrinterProvider::setKotPrint(bool on)
{
    setOrderRole(&print::PrinterForm::isKotPrint, on);
}
void PrinterProvider::setEndDayPrint(bool on)
{
    setOrderRole(&print::PrinterForm::isEndDayPrint, on);
}

// The other half of the rule in setOrderRole: the label role excludes the rest. Turning it off
// does not bring them back, so with bill and ticket on, setLabelPrint(true) followed by
// setLabelPrint(false) leaves no role on.
void PrinterProvider::setLabelPrint(bool on)
{
    m_form.isLabelPrint = on;
    if (on) {
        m_form.isBillPrint = false;
        m_form.isKotPrint = false;
        m_form.isEndDayPrint = false;
    }
    emit changed();
}

// Generates a setter that copies the text into one field of the form and signals. The text is not
// checked here.
#define PLAIN_SETTER(name, field)                                                                                      \
    void PrinterProvider::name(const QString &text)                                                                    \
    {                                                                                                                  \
        m_form.field = text;                                                                                           \
        emit changed();                                                                                                \
    }
PLAIN_SETTER(setSelectedPrinterType, selectedPrinterType)
PLAIN_SETTER(setSelectedPrinterName, selectedPrinterName)
PLAIN_SETTER(setSelectedPrinterAddress, selectedPrinterAddress)
PLAIN_SETTER(setSelectedPaperSize, selectedPaperSize)
PLAIN_SETTER(setProductId, selectedProductId)
PLAIN_SETTER(setVendorId, selectedVendorId)
#undef PLAIN_SETTER

void PrinterProvider::setScreenIndex(int index)
{
    m_screenIndex = index;
    emit changed();
}

void PrinterProvider::setIsAddingPrinter(bool flag)
{
    m_isAddingPrinter = flag;
    emit changed();
}

void PrinterProvider::setPrintingMode(qint64 mode)
{
    // The member changes first and the store completes in the background, so listeners read the
    // new mode at once.
    m_printingMode = mode;
    auto storing = AppPref::setPrintingMode(mode);
    Q_UNUSED(storing);
    emit changed();
}

void PrinterProvider::setMultiLanguagePrinting()
{
    m_isMultiLanguage = false;
    emit changed();
}

// Assigning a fresh form gives each field its default, including fields added to PrinterForm
// later.
void PrinterProvider::clearPrinterForm()
{
    m_form = print::PrinterForm{};
    m_isMultiLanguage = false;
    emit changed();
}

QCoro::Task<QString> PrinterProvider::newPrinterJsonText(QString lable, QString ipAddress, QString portField)
{
    // Works on a copy, so the three arguments and the looked-up address don't reach the form on
    // screen, and edits made during the look-up don't reach the saved text.
    print::PrinterForm form = m_form;
    form.lable = lable;
    form.ipAddress = ipAddress;
    form.portField = portField;
    // Bluetooth is whatever is none of the three named types, so an empty type counts as Bluetooth
    // too, while "USB" and "Inbuilt Bluetooth" do not.
    const bool bluetooth = form.selectedPrinterType != QLatin1String("WIFI/LAN")
                           && form.selectedPrinterType != QLatin1String("USB")
                           && form.selectedPrinterType != QLatin1String("Inbuilt Bluetooth");
    if (bluetooth && print::isMarlowenPrinter(form.selectedPrinterBrand))
        try {
            // The look-up has a time limit so that a device that doesn't answer can't hold up
            // saving. Only the timeout is caught; another failure goes to the caller.
            form.resolvedAddress =
                co_await bounded(MarlowenPrinter::resolveAddress(form.selectedPrinterAddress), "address look-up");
        } catch (const asyncutil::TimeoutError &) {
            // After a timeout the printer is still written out, just without a resolved address.
            form.resolvedAddress = std::nullopt;
        }
    co_return jsonutil::dump(print::newPrinterJson(form));
}

// ---- label design ----

void PrinterProvider::changeLabelDesign(const LabelDesignSettings &settings)
{
    // The setters below and the loader come through here. This changes the design in memory only;
    // saveLabelDesignSettingsToPref is what stores it.
    m_labelDesign = settings;
    emit changed();
}

// Generates a setter that names a single field in Changes and takes the new design from copyWith.
// setSelectedLabelSizeIndex(2), for example, fills only c.sizeIndex.
#define LABEL_SETTER(name, type, field)                                                                                \
    void PrinterProvider::name(type value)                                                                             \
    {                                                                                                                  \
        LabelDesignSettings::Changes c;                                                                                \
        c.field = value;                                                                                               \
        changeLabelDesign(m_labelDesign.copyWith(c));                                                                  \
    }
// The measures and text sizes are passed on as the text entered, while the two indexes are
// numbers.
LABEL_SETTER(setSelectedLabelSizeIndex, int, sizeIndex)
LABEL_SETTER(setSelectedLabelsPerRowIndex, int, labelsPerRowIndex)
LABEL_SETTER(setPrintSeparateLabelPerQty, bool, separateLabelPerQty)
LABEL_SETTER(setLabelCustomWidth, const QString &, customWidth)
LABEL_SETTER(setLabelCustomHeight, const QString &, customHeight)
LABEL_SETTER(setLabelVerticalGap, const QString &, verticalGap)
LABEL_SETTER(setLabelHorizontalGap, const QString &, horizontalGap)
LABEL_SETTER(setLabelOutletNameSize, const QString &, outletNameSize)
LABEL_SETTER(setLabelItemNameSize, const QString &, itemNameSize)
LABEL_SETTER(setLabelDetailsExtrasSize, const QString &, detailsExtrasSize)
#undef LABEL_SETTER

void PrinterProvider::toggleLabelContentField(print::LabelContentField field, bool on)
{
    changeLabelDesign(m_labelDesign.withField(field, on));
}

void PrinterProvider::loadLabelDesignSettingsFromPref()
{
    // Replaces the design in memory, so edits not yet saved are lost. The constructor calls this
    // before anyone can have connected to the signal.
    changeLabelDesign(LabelDesignSettings::fromJson(AppPref::getCustomizeLableSetting()));
}

QCoro::Task<> PrinterProvider::saveLabelDesignSettingsToPref()
{
    // Awaited, unlike the printing mode and the cash drawer, because the user is told by a toast
    // whether the design was saved.
    const bool stored = co_await AppPref::setCustomizeLableSetting(m_labelDesign.toJson());
    if (stored) {
        CustomToast::showCustomToast(l10n::tr("printer_setting_label_printer_design_saved_successfully"));
    } else {
        PrintLogger::logError(QStringLiteral("PrinterProvider.saveLabelDesignSettingsToPref"),
                              QStringLiteral("the preference store did not take the label design"));
        CustomToast::showFailedCustomToast(l10n::tr("credit_customer_failed_to_save_settings"));
    }
}

// ---- queue and printer lines ----

QCoro::Task<> PrinterProvider::enqueuePrint(PrintJob job)
{
    return m_queue.enqueue(std::move(job));
}

// For jobs that have no use for the turn. Since it is never passed on, the job keeps it to its
// end, and the next queued job waits for the printers as well.
QCoro::Task<> PrinterProvider::enqueuePrint(std::function<QCoro::Task<>()> job)
{
    return m_queue.enqueue([job = std::move(job)](print::PrintQueue::Turn) { return job(); });
}

QCoro::Task<> PrinterProvider::runOnLine(PrinterConfig printer, LineAction action)
{
    // The line's name comes from lineOf, so saved printers that get the same name share one line
    // and are sent to one after the other.
    return m_queue.runOnLine(print::lineOf(printer), std::move(action));
}

// ---- dispatch ----

QCoro::Task<bool> PrinterProvider::dispatchToHardware(QByteArray pdfBytes, PrinterConfig printer,
                                                      DispatchOptions options)
{
    return dispatchToHardware(printpage::Document::ofPdf(std::move(pdfBytes)), std::move(printer), options);
}

QCoro::Task<bool> PrinterProvider::dispatchToHardware(printpage::Document page, PrinterConfig printer,
                                                      DispatchOptions options)
{
    // The override wins over the printer's own number: with noCopies 2, an override of 1 prints
    // one copy and no override prints two.
    const int copies = options.copiesOverride.value_or(printer.noCopies);
    const bool is58mm = !printer.is80MM;
    PrintLogger::log(
        QStringLiteral("PrinterProvider._dispatchToHardware: Dispatched to brand = %1, name = %2, isLabel = %3, "
                       "type = %4, id = %5, port = %6, copies = %7, is58mm = %8, isLabelMode = %9")
            .arg(printer.brand, printer.lable, PrintLogger::flag(printer.label), printer.type, printer.id, printer.port)
            .arg(copies)
            .arg(PrintLogger::flag(is58mm), PrintLogger::flag(options.isLabelMode)));
    bool result = false;
    try {
        // A line action returns nothing, so the outcome comes back through `result`. Capturing by
        // reference works because this coroutine waits for the action to end before its locals go.
        const LineAction send = [&]() -> QCoro::Task<> {
            result = co_await dispatchLocked(page, printer, copies, options.isLabelMode);
        };
        // A QCoro task runs at once up to its first real wait, so the place in the line is already
        // taken when dispatchToHardware returns its task. printOnEvery relies on that.
        auto sending = runOnLine(printer, send);
        co_await std::move(sending);
    } catch (...) {
        // dispatchLocked catches its own failures; nothing reaches here.
        result = false;
    }
    co_return result;
}

// Runs while the printer's line is held, so no other page sent through that line comes between the
// copies. Failures are turned into false here.
QCoro::Task<bool> PrinterProvider::dispatchLocked(printpage::Document page, PrinterConfig printer, int copies,
                                                  bool isLabelMode)
{
    const QString prefix = QStringLiteral("PrinterProvider._dispatchToHardware: ");
    const auto log = [&prefix](const QString &text) { PrintLogger::log(prefix + text); };
    std::exception_ptr failure;
    try {
        // This brand is sent the PDF itself and skips rasterizing. A failed copy doesn't stop the
        // rest: if the second of three fails, the third is still sent and the result is false.
        if (print::isStarPrinter(printer.brand)) {
            const QByteArray pdfBytes = page.pdf();
            bool all = true;
            for (int i = 1; i <= copies; ++i) {
                log(QStringLiteral("Printing copy %1 of %2...").arg(i).arg(copies));
                if (!co_await sendPdfToStarPrinter(printer, pdfBytes)) {
                    log(QStringLiteral("Print failed for copy %1.").arg(i));
                    all = false;
                }
            }
            log(QStringLiteral("Star Printer print success result = ") + PrintLogger::flag(all));
            co_return all;
        }
        log(QStringLiteral("Rasterizing PDF to Esc/Pos bytes..."));
        // Only labels get a width. It is read when the line reaches this page, so a design changed
        // while the page was waiting applies to it.
        const std::optional<double> labelWidth =
            isLabelMode ? std::optional<double>(m_labelDesign.widthMm()) : std::nullopt;
        // Done once, before the copies, which all send the same bytes.
        const QByteArray bytes =
            co_await print::PdfRasterizer::toEscPosBytes(page, !printer.is80MM, isLabelMode, labelWidth);
        log(QStringLiteral("Rasterization completed. Byte count = %1").arg(bytes.size()));
        // Both conditions count: the same brand with another connection type goes to the standard
        // loop further down.
        if (print::isMarlowenPrinter(printer.brand) && printer.type == QLatin1String("Bluetooth")) {
            log(QStringLiteral("Marlowen Bluetooth printer. Connecting to %1...").arg(printer.port));
            // A refused connection and a timeout take different ways: false shows the connection
            // toast and ends here, while a timeout is thrown and handled by the catch below.
            const bool connected = co_await bounded(MarlowenPrinter::connect(printer.port), "connection");
            log(QStringLiteral("Connection status = ") + PrintLogger::flag(connected));
            if (!connected) {
                CustomToast::showFailedCustomToast(l10n::tr("printer_setting_printer_connection_timed_out"));
                co_return false;
            }
            // Stops at the first copy that isn't taken. If the second of three is refused, the
            // first has already been sent, the third is not tried, and the result is false.
            for (int i = 1; i <= copies; ++i) {
                log(QStringLiteral("Printing Marlowen copy %1 of %2...").arg(i).arg(copies));
                // A copy the plug-in did not take is a failure, not a print.
                if (!co_await bounded(MarlowenPrinter::printRawBytes(bytes), "print"))
                    throw std::runtime_error(QStringLiteral("the printer did not take copy %1").arg(i).toStdString());
            }
            log(QStringLiteral("Marlowen Printer print success."));
            co_return true;
        }
        for (int i = 1; i <= copies; ++i) {
            log(QStringLiteral("Dispatching standard bytes copy %1 of %2...").arg(i).arg(copies));
            // Gives no result to test, so only an exception counts as failure, and it ends the
            // remaining copies.
            co_await sendBytesToPrinter(printer, bytes);
        }
        log(QStringLiteral("Standard printer dispatch success."));
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Exceptions from all the ways of sending meet here and give one log entry and one toast, with
    // the reason filled into the translated text.
    const QString error = failureText(failure);
    PrintLogger::logError(QStringLiteral("PrinterProvider._dispatchToHardware"), error);
    qDebug().noquote() << "Hardware dispatch failed for " + printer.lable + ": " + error;
    CustomToast::showFailedCustomToast(
        l10n::fillTokens(l10n::tr("printer_setting_print_hardware_error"), {{"{reason}", error}}));
    co_return false;
}

QCoro::Task<bool> PrinterProvider::printOnEvery(QList<PrinterConfig> printers, print::PageBuilder build,
                                                DispatchOptions options)
{
    // Every page takes its place in its printer's line before any is waited
    // for, so one printer that does not answer delays no other.
    std::vector<QCoro::Task<bool>> prints;
    // The page is built anew for each printer, because its layout may depend on that printer's
    // settings.
    for (const PrinterConfig &printer : std::as_const(printers))
        prints.push_back(dispatchToHardware(build(printer), printer, options));
    // True when at least one printer took its page: with three printers and one failure the result
    // is still true. An empty list gives false.
    auto printing = print::whenAllPrinted(std::move(prints));
    co_return co_await std::move(printing);
}

// ---- cash drawer ----

void PrinterProvider::toggleCashDrawer(bool on)
{
    // No member holds this setting; cashDrawerSetting() asks the preferences each time.
    auto storing = AppPref::setCashDrawerSetting(on);
    Q_UNUSED(storing);
    emit changed();
}

bool PrinterProvider::cashDrawerSetting() const
{
    return AppPref::getCashDrawerSetting();
}

QMetaObject::Connection PrinterProvider::onPrintersChanged(QObject *receiver, std::function<void()> slot)
{
    // With the receiver as context, Qt drops the connection when the receiver is destroyed, so the
    // slot can't run on a dead object. The slot runs on each changed(), form edits and font loads
    // included, and not just when the list of printers changes.
    return connect(this, &PrinterProvider::changed, receiver, std::move(slot));
}
