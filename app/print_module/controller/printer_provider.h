#pragma once

#include "print_module/controller/bill_printer.h"
#include "print_module/controller/document_printer.h"
#include "print_module/controller/label_printer.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/print_content_settings.h"
#include "print_module/controller/print_fonts.h"
#include "print_module/controller/print_line.h"
#include "print_module/controller/print_queue.h"
#include "print_module/controller/printer_transports.h"
#include "print_module/controller/report_printer.h"
#include "print_module/controller/saved_printers.h"
#include "print_module/controller/star_printer_state.h"
#include "print_module/controller/ticket_printer.h"
#include "print_module/model/label_design_settings.h"
#include "print_module/model/printer_config.h"
#include "shared/status/holder_status.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The holder of printing: it owns the saved printers, the queue with the
// printers' lines, the transports and the jobs built on them (bills, kitchen
// tickets, labels, reports), the fonts, the content settings and the Star
// printer's state, and keeps the add-printer form and the label design.
// Screens that hold the whole of printing call it; the rest take the part
// or interface they use. Virtual where tests replace a transport or a job.
class PrinterProvider : public print::OrderPrinter, public PrinterStatus, public print::DocumentPrinter {
    Q_OBJECT

public:
    using PrintJob = print::PrintQueue::Job;
    using LineAction = print::PrintQueue::Action;

    using DispatchOptions = print::DispatchOptions;

    // `lanTimeouts` unset: the send time-out is the preference and the
    // connect time-out 5 s (the program's way; tests shorten them). The send
    // time-out also bounds each Bluetooth LE write and each plug-in call.
    explicit PrinterProvider(std::optional<print::LanTimeouts> lanTimeouts = std::nullopt, QObject *parent = nullptr);
    ~PrinterProvider() override;

    // ---- the parts ----
    // The forwarders below do what the part's function of the same name does.
    print::BillPrinter &bills() { return m_bills; }
    print::TicketPrinter &tickets() { return m_tickets; }
    print::LabelPrinter &labels() { return m_labels; }
    print::ReportPrinter &reports() { return m_reports; }
    print::PrintFonts &fonts() { return m_fonts; }
    print::PrintContentSettings &content() { return m_content; }
    print::StarPrinterState &star() { return m_star; }

    // ---- saved printers ----
    // The saved printers' JSON texts; empty until fetchPrinterList().
    QStringList printerList() const { return m_saved.texts(); }
    QStringList savedPrinterList() const { return m_saved.texts(); }
    void fetchPrinterList() { m_saved.fetch(); }
    void reloadSavedPrinters() { fetchPrinterList(); }
    // Each change loads the stored list first when it was not loaded, so
    // a change never stores a list that lacks the printers saved before.
    void addNewPrinter(const QString &jsonText) { m_saved.add(jsonText); }
    void updatePrinterConfiguration(int index, const QString &jsonText) { m_saved.update(index, jsonText); }
    QCoro::Task<> removePrinter(int index);
    // From the preference, not from printerList().
    bool hasAvailablePrinters() const override;
    bool hasSavedPrinters() const override { return hasAvailablePrinters(); }
    // The stored printers parsed; throws at an entry that is not a JSON object.
    static QList<print::PrinterConfig> readSavedPrinters();

    // ---- the add-printer form ----
    const print::PrinterForm &printerForm() const { return m_form; }
    QStringList printerTypes() const { return {QStringLiteral("USB"), QStringLiteral("WIFI/LAN")}; }
    bool isMultiLanguage() const { return m_isMultiLanguage; }
    bool isAddingPrinter() const { return m_isAddingPrinter; }
    int screenIndex() const { return m_screenIndex; }
    qint64 printingMode() const { return m_printingMode; }
    void setSelectPrinterBrand(const QString &brand);
    void resetPrinterForm();
    void setBillPrint(bool on);
    void setKotPrint(bool on);
    void setEndDayPrint(bool on);
    void setLabelPrint(bool on);
    void setSelectedPrinterType(const QString &text);
    void setSelectedPrinterName(const QString &text);
    void setSelectedPrinterAddress(const QString &text);
    void setSelectedPaperSize(const QString &text);
    void setProductId(const QString &text);
    void setVendorId(const QString &text);
    void setScreenIndex(int index);
    void setIsAddingPrinter(bool flag);
    void setPrintingMode(qint64 mode);
    void setMultiLanguagePrinting();
    // The form back to its defaults after a printer was added.
    void clearPrinterForm();
    // The JSON text of the printer the form describes (the label, IP
    // address and port fields are the form's text boxes).
    QCoro::Task<QString> newPrinterJsonText(QString lable, QString ipAddress, QString portField);

    // Whether a network printer takes a connection at the address it will
    // be saved with (the connect time-out bounds the wait).
    QCoro::Task<bool> canReachLanPrinter(QString ip, quint16 port);
    // A card's test print, queued and on the printer's line like every job;
    // true when the printer took it. Shows its own toasts, never throws.
    QCoro::Task<bool> testPrint(jsonutil::Json record);

    // ---- label design ----
    const print::LabelDesignSettings &labelDesignSettings() const { return m_labelDesign; }
    void setSelectedLabelSizeIndex(int index);
    void setSelectedLabelsPerRowIndex(int index);
    void setPrintSeparateLabelPerQty(bool on);
    void setLabelCustomWidth(const QString &text);
    void setLabelCustomHeight(const QString &text);
    void setLabelVerticalGap(const QString &text);
    void setLabelHorizontalGap(const QString &text);
    void setLabelOutletNameSize(const QString &text);
    void setLabelItemNameSize(const QString &text);
    void setLabelDetailsExtrasSize(const QString &text);
    void toggleLabelContentField(print::LabelContentField field, bool on);
    void loadLabelDesignSettingsFromPref();
    QCoro::Task<> saveLabelDesignSettingsToPref();

    // ---- queue, printer lines and dispatch ----
    // Runs the job once every job queued before it has passed its turn;
    // completes when it has run and rethrows its failure. A job must not
    // queue another job and wait for it.
    QCoro::Task<> enqueuePrint(PrintJob job);
    // The same for a job that keeps its turn to its end.
    QCoro::Task<> enqueuePrint(std::function<QCoro::Task<>()> job);
    // Runs the action on the printer's line, after whatever was sent to that
    // printer before; rethrows its failure.
    QCoro::Task<> runOnLine(print::PrinterConfig printer, LineAction action);
    // Hands the page to the printer once per copy, on the printer's line,
    // whose place it takes at the call; false (with a toast and the print
    // log) on any trouble. Never throws.
    QCoro::Task<bool> dispatchToHardware(printpage::Document page, print::PrinterConfig printer,
                                         DispatchOptions options) override;
    QCoro::Task<bool> dispatchToHardware(QByteArray pdfBytes, print::PrinterConfig printer, DispatchOptions options);
    bool isQueueRunning() const { return m_queue.isRunning(); }
    QCoro::Task<bool> printOnEvery(QList<print::PrinterConfig> printers, print::PageBuilder build,
                                   DispatchOptions options) override;

    // ---- transports ----
    // Moves command bytes to the printer by its connection type; throws the
    // transport's error after logging it.
    virtual QCoro::Task<> sendBytesToPrinter(print::PrinterConfig printer, QByteArray bytes);
    // The PDF itself through the Star SDK at the paper's width; false (with
    // a toast and the print log) on any trouble. Never throws.
    virtual QCoro::Task<bool> sendPdfToStarPrinter(print::PrinterConfig printer, QByteArray pdfBytes);
    // The kick command of the cash drawer.
    static QByteArray drawerKickCommand();

    // ---- platform services (tests put fakes in place) ----
    print::PrinterTransports &transports() { return m_transports; }
    print::StarSdk &starSdk() { return m_transports.starSdk(); }
    print::BleClient &bleClient() { return m_transports.bleClient(); }
    print::ThermalPrinterPlugin &thermalPlugin() { return m_transports.thermalPlugin(); }
    void setStarSdk(std::unique_ptr<print::StarSdk> sdk);
    void setBleClient(std::unique_ptr<print::BleClient> client) { m_transports.setBleClient(std::move(client)); }
    void setThermalPlugin(std::unique_ptr<print::ThermalPrinterPlugin> plugin)
    {
        m_transports.setThermalPlugin(std::move(plugin));
    }
    const print::Pause &pause() const { return m_transports.pause(); }
    void setPause(print::Pause pause) { m_transports.setPause(std::move(pause)); }
    const IntervalTimerFactory &timerFactory() const { return m_transports.timerFactory(); }
    void setTimerFactory(IntervalTimerFactory timers) { m_transports.setTimerFactory(std::move(timers)); }

    // ---- Star printer state ----
    std::optional<QString> connectedStarIdentifier() const { return m_star.connectedStarIdentifier(); }
    std::optional<print::StarStatus> starStatus() const { return m_star.starStatus(); }
    QList<print::StarDevice> availableStarDevices() const { return m_star.availableStarDevices(); }
    void setConnectedStarIdentifier(std::optional<QString> identifier)
    {
        m_star.setConnectedStarIdentifier(std::move(identifier));
    }
    void setAvailableStarDevices(QList<print::StarDevice> devices)
    {
        m_star.setAvailableStarDevices(std::move(devices));
    }
    QCoro::Task<std::optional<print::StarStatus>> refreshStarPrinterStatus()
    {
        return m_star.refreshStarPrinterStatus();
    }
    static print::StarDevice buildStarDevice(const print::PrinterConfig &printer)
    {
        return print::StarPrinterState::buildStarDevice(printer);
    }

    // ---- printer discovery ----
    bool isScanning() const { return m_isScanning; }
    QList<print::FoundPrinter> availableDevices() const { return m_availableDevices; }
    void setIsScanning(bool flag);
    void setAvailableDevices(QList<print::FoundPrinter> devices);

    // ---- print-outs of printing's own ----
    virtual QCoro::Task<bool> printEst(print::PrintLines lines) { return m_reports.printEst(std::move(lines)); }
    QCoro::Task<> printExpenses(jsonutil::Json expense) { return m_reports.printExpenses(std::move(expense)); }
    QCoro::Task<> printTableReservations(print::ReservationLines reservations, QString date)
    {
        return m_reports.printTableReservations(std::move(reservations), std::move(date));
    }
    bool isReservationPrinting() const { return m_reports.isReservationPrinting(); }

    // ---- sticker labels and item barcodes ----
    QList<print::PrinterConfig> getLabelPrinters() { return m_saved.labelPrinters(); }
    bool hasLabelPrinter() override { return !getLabelPrinters().isEmpty(); }
    std::optional<print::PrinterConfig> getSelectedLabelPrinterConfig() { return m_labels.firstLabelPrinter(); }
    QCoro::Task<> printLabels(QString kotId, PrintingObj data) override { return m_labels.printLabels(kotId, data); }
    QCoro::Task<> printLabelsUnqueued(QString kotId, PrintingObj data)
    {
        return m_labels.printLabelsUnqueued(kotId, data);
    }
    using BarcodeRequest = print::LabelPrinter::BarcodeRequest;
    QCoro::Task<> printItemBarcodes(QString barcode, int count)
    {
        return m_labels.printMultipleItemBarcodes({BarcodeRequest(barcode, count)});
    }
    QCoro::Task<> printMultipleItemBarcodes(QList<BarcodeRequest> requests)
    {
        return m_labels.printMultipleItemBarcodes(std::move(requests));
    }
    QCoro::Task<> printLabelTest() { return m_labels.printLabelTest(); }
    bool isLabelPrinting() const override { return m_labels.isLabelPrinting(); }
    void setLabelPrinting(bool flag) { m_labels.setLabelPrinting(flag); }

    // ---- cash drawer ----
    // Kicks the cash drawer of every bill printer that is not a label
    // printer, when the setting is on; failures are toasts, never thrown.
    QCoro::Task<> drawerOpen() override;
    void toggleCashDrawer(bool on) override;
    bool cashDrawerSetting() const override;
    QMetaObject::Connection onPrintersChanged(QObject *receiver, std::function<void()> slot) override;

    // ---- bills and kitchen tickets ----
    QCoro::Task<> printBillNew(QString orderId, PrintingObj printData, bool settled,
                               std::function<void()> onSuccess = {}) override
    {
        return m_bills.printBillNew(std::move(orderId), std::move(printData), settled, std::move(onSuccess));
    }
    bool isBillPrinting() const override { return m_bills.isBillPrinting(); }
    void setBillPrinting(bool flag) { m_bills.setBillPrinting(flag); }
    using BillJob = print::BillPrinter::BillJob;
    QCoro::Task<> printToAllPrinters(std::shared_ptr<const BillJob> job)
    {
        return m_bills.printToAllPrinters(std::move(job));
    }
    using BillPreviewPresenter = print::BillPrinter::BillPreviewPresenter;
    void setBillPreviewPresenter(BillPreviewPresenter presenter)
    {
        m_bills.setBillPreviewPresenter(std::move(presenter));
    }
    QCoro::Task<> printKotNew(QString kotId, PrintingObj printData, bool printLabels = true) override
    {
        return m_tickets.printKotNew(std::move(kotId), std::move(printData), printLabels);
    }
    QCoro::Task<> printKotOrdersNew(QString kotId, PrintingObj data)
    {
        return m_tickets.printKotOrdersNew(std::move(kotId), std::move(data));
    }
    bool isKotPrinting() const override { return m_tickets.isKotPrinting(); }
    void setKotPrinting(bool flag) { m_tickets.setKotPrinting(flag); }

    // ---- kitchen sections ----
    print::KotSections processSectionsForPrinting(const QList<orders::OrderItemModel> &items)
    {
        return m_tickets.processSectionsForPrinting(items);
    }
    QCoro::Task<> fetchMenuSections() { return m_tickets.fetchMenuSections(); }
    void getStoredData() { m_tickets.getStoredData(); }
    const QList<jsonutil::Json> &downloadedSections() const { return m_tickets.downloadedSections(); }
    const QList<jsonutil::Json> &sectionRows() const { return m_tickets.sectionRows(); }
    void setTicketTables(const print::TicketTables *tables) { m_tickets.setTicketTables(tables); }
    void setLocalStore(localdb::LocalStore *store) { m_tickets.setLocalStore(store); }
    void setApiClient(ApiClient *client) { m_tickets.setApiClient(client); }

    // ---- print scripts and fonts ----
    QCoro::Task<> initializeFonts() { return m_fonts.initializeFonts(); }
    QCoro::Task<> loadFonts() { return m_fonts.loadFonts(); }
    QCoro::Task<> downloadFont(print::FontOption option) { return m_fonts.downloadFont(std::move(option)); }
    bool deleteFont(print::FontOption option) { return m_fonts.deleteFont(std::move(option)); }
    bool isFontDownloading(const QString &scriptCode) const { return m_fonts.isFontDownloading(scriptCode); }
    const QList<print::FontOption> &downloadedFonts() const { return m_fonts.downloadedFonts(); }
    std::optional<printpage::Theme> buildPrintTheme() const override { return m_fonts.buildPrintTheme(); }
    print::FontLoadState fontLoadState() const { return m_fonts.fontLoadState(); }
    std::optional<QString> fontLoadError() const { return m_fonts.fontLoadError(); }
    const QList<print::FontOption> &availableFonts() const { return m_fonts.availableFonts(); }
    QString primaryPrintScript() const { return m_fonts.primaryPrintScript(); }
    std::optional<QString> secondaryPrintScript() const { return m_fonts.secondaryPrintScript(); }
    bool dualLanguagePrint() const { return m_fonts.dualLanguagePrint(); }
    void setPrimaryPrintScript(const QString &scriptCode) { m_fonts.setPrimaryPrintScript(scriptCode); }
    void setSecondaryPrintScript(const std::optional<QString> &scriptCode)
    {
        m_fonts.setSecondaryPrintScript(scriptCode);
    }
    void setDualLanguagePrint(bool on) { m_fonts.setDualLanguagePrint(on); }
    std::optional<PrintLabels> currentSecondaryLabels() const { return m_fonts.currentSecondaryLabels(); }
    PrintLabelFormat currentLabelFormat() const override { return m_fonts.currentLabelFormat(); }
    print::FontService &fontService() const { return m_fonts.fontService(); }
    void setFontService(std::shared_ptr<print::FontService> service) { m_fonts.setFontService(std::move(service)); }

    // ---- print content ----
    void toggleTax(bool on) { m_content.toggleTax(on); }
    QCoro::Task<> toggleCustomFooter(bool on) { return m_content.toggleCustomFooter(on); }
    QCoro::Task<> setCustomFooter(QString value) { return m_content.setCustomFooter(std::move(value)); }
    void setExtraIndicatorStr(const QString &value) { m_content.setExtraIndicatorStr(value); }
    void setFontSizeForPrint(double value) { m_content.setFontSizeForPrint(value); }
    double fontSizeForPrint() const { return m_content.fontSizeForPrint(); }
    QCoro::Task<QByteArray> generateQrCodeImage(QString text) { return m_content.generateQrCodeImage(std::move(text)); }

private:
    QCoro::Task<bool> dispatchLocked(printpage::Document page, print::PrinterConfig printer, int copies,
                                     bool isLabelMode);
    void changeLabelDesign(const print::LabelDesignSettings &settings);
    void setOrderRole(bool print::PrinterForm::*role, bool on);
    print::LanTimeouts lanTimeouts() const { return m_transports.lanTimeouts(); }
    template<typename T>
    QCoro::Task<T> bounded(QCoro::Task<T> call, const char *what)
    {
        return m_transports.bounded<T>(std::move(call), what);
    }
    QCoro::Task<> kickDrawer(print::PrinterConfig printer);

    print::PrinterForm m_form;
    bool m_isMultiLanguage = false;
    bool m_isAddingPrinter = false;
    int m_screenIndex = 0;
    qint64 m_printingMode = 2;
    print::LabelDesignSettings m_labelDesign;
    bool m_isScanning = false;
    QList<print::FoundPrinter> m_availableDevices;

    print::PrinterTransports m_transports;
    print::SavedPrinters m_saved;
    print::PrintQueue m_queue;
    print::PrintFonts m_fonts;
    print::PrintContentSettings m_content;
    print::StarPrinterState m_star{m_transports};
    print::ReportPrinter m_reports{*this};
    print::LabelPrinter m_labels{*this, m_queue, m_saved, m_labelDesign};
    print::BillPrinter m_bills{*this, m_queue, m_transports, *this};
    print::TicketPrinter m_tickets{*this, m_queue, m_labels, m_content};
};
