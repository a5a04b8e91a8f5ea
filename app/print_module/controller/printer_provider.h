#pragma once

#include "print_module/controller/completion_token.h"
#include "print_module/controller/document_printer.h"
#include "print_module/controller/label_printer.h"
#include "print_module/controller/print_queue.h"
#include "print_module/controller/printer_transports.h"
#include "print_module/controller/report_printer.h"
#include "print_module/controller/print_line.h"
#include "print_module/controller/printing_obj.h"
#include "print_module/labels/print_label_format.h"
#include "print_module/model/font_option.h"
#include "print_module/model/label_design_settings.h"
#include "print_module/model/printer_config.h"
#include "print_module/controller/time_bound.h"
#include "print_module/service/ble_client.h"
#include "print_module/controller/kot_layout.h"
#include "print_module/controller/ticket_tables.h"
#include "local_database_source/models/menu/menu_sections.h"
#include "print_module/service/lan_printer_socket.h"
#include "print_module/service/star_sdk.h"
#include "print_module/service/thermal_printer_plugin.h"
#include "shared/status/holder_status.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ApiClient;
namespace print {
class FontService;
enum class FontLoadState { idle, loading, ready, error };
}   // namespace print

// The one state holder of printing: the saved printers and the add-printer
// form, the print queue and the hardware lock through which every document
// reaches a printer, the label design, and the entry points other screens
// call. Virtual where tests replace a transport or a job.
class PrinterProvider : public QObject, public PrinterStatus, public print::DocumentPrinter {
    Q_OBJECT

public:
    using PrintJob = print::PrintQueue::Job;
    using LockedAction = print::PrintQueue::Job;

    using DispatchOptions = print::DispatchOptions;

    explicit PrinterProvider(QObject *parent = nullptr);
    ~PrinterProvider() override;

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
    // The form back to its defaults after a printer was added.
    void clearPrinterForm();
    // The JSON text of the printer the form describes (the label, IP
    // address and port fields are the form's text boxes).
    QCoro::Task<QString> newPrinterJsonText(QString lable, QString ipAddress, QString portField);

    // Whether a network printer takes a connection at the address it will
    // be saved with (the connect time-out bounds the wait).
    QCoro::Task<bool> canReachLanPrinter(QString ip, quint16 port);
    // A card's test print, queued and under the hardware lock like every
    // job; true when the printer took it. Shows its own toasts, never throws.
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

    // ---- queue, lock and dispatch ----
    // Runs the job after every job queued before it; completes when it has
    // run and rethrows its failure. A job must not queue another job and wait
    // for it.
    QCoro::Task<> enqueuePrint(PrintJob job);
    // Runs the action holding the one hardware lock; rethrows its failure.
    QCoro::Task<> runWithLock(LockedAction action);
    // Hands the page to the printer once per copy; false (with a toast and
    // the print log) on any trouble. Never throws.
    QCoro::Task<bool> dispatchToHardware(printpage::Document page, print::PrinterConfig printer,
                                         DispatchOptions options);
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
    // Tests shorten the network time-outs; unset, the send time-out is the
    // preference and the connect time-out 5 s. The send time-out also bounds
    // each Bluetooth LE write and each plug-in call.
    void setLanTimeoutsForTesting(std::optional<print::LanTimeouts> timeouts) { m_transports.setLanTimeouts(timeouts); }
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
    std::optional<QString> connectedStarIdentifier() const { return m_connectedStarIdentifier; }
    std::optional<print::StarStatus> starStatus() const { return m_starStatus; }
    QList<print::StarDevice> availableStarDevices() const { return m_availableStarDevices; }
    void setConnectedStarIdentifier(std::optional<QString> identifier);
    void setAvailableStarDevices(QList<print::StarDevice> devices);
    // The connected Star printer's status; none when none is connected or
    // the SDK failed.
    QCoro::Task<std::optional<print::StarStatus>> refreshStarPrinterStatus();
    static print::StarDevice buildStarDevice(const print::PrinterConfig &printer);

    // ---- printer discovery ----
    bool isScanning() const { return m_isScanning; }
    QList<print::FoundPrinter> availableDevices() const { return m_availableDevices; }
    void setIsScanning(bool flag);
    void setAvailableDevices(QList<print::FoundPrinter> devices);

    // ---- entry points of other screens ----
    // Prints an estimate of the lines on every saved printer; with no
    // printer shows "No Printer Found!". True only when a printer took it;
    // a layout failure reaches the caller.
    virtual QCoro::Task<bool> printEst(print::PrintLines lines) { return m_reports.printEst(std::move(lines)); }
    // One expense record (its map form) on every saved printer; a layout
    // failure reaches the caller.
    QCoro::Task<> printExpenses(jsonutil::Json expense) { return m_reports.printExpenses(std::move(expense)); }
    QCoro::Task<> printTableReservations(print::ReservationLines reservations, QString date)
    {
        return m_reports.printTableReservations(std::move(reservations), std::move(date));
    }
    bool isReservationPrinting() const { return m_reports.isReservationPrinting(); }

    // ---- sticker labels and item barcodes ----
    // The saved printers with the label role, in saved order; decoded again
    // only when the saved texts changed.
    QList<print::PrinterConfig> getLabelPrinters() { return m_saved.labelPrinters(); }
    bool hasLabelPrinter() { return !getLabelPrinters().isEmpty(); }
    std::optional<print::PrinterConfig> getSelectedLabelPrinterConfig() { return m_labels.firstLabelPrinter(); }
    // Queues the stickers of a ticket (a blank id keeps the data's own).
    QCoro::Task<> printLabels(QString kotId, PrintingObj data) { return m_labels.printLabels(kotId, data); }
    // The same at once, for a job already running in the queue.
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
    // The designer's sample sticker on the first label printer, queued.
    QCoro::Task<> printLabelTest() { return m_labels.printLabelTest(); }
    bool isLabelPrinting() const { return m_labels.isLabelPrinting(); }
    void setLabelPrinting(bool flag) { m_labels.setLabelPrinting(flag); }
    // Kicks the cash drawer of every bill printer that is not a label
    // printer, when the setting is on; failures are toasts, never thrown.
    QCoro::Task<> drawerOpen() override;
    void toggleCashDrawer(bool on) override;
    bool cashDrawerSetting() const override;
    QMetaObject::Connection onPrintersChanged(QObject *receiver, std::function<void()> slot) override;
    // Queues the bill of an order (marked settled when paid); completes when
    // the job has run. Failures go to the print log, not to the caller.
    virtual QCoro::Task<> printBillNew(QString orderId, PrintingObj printData, bool settled,
                                       std::function<void()> onSuccess = {});
    bool isBillPrinting() const { return m_isBillPrinting; }
    void setBillPrinting(bool flag);
    // What one bill job computed once for all its printers.
    struct BillJob;
    // Prints the job's bill on every bill printer; also the preview's button.
    QCoro::Task<> printToAllPrinters(std::shared_ptr<const BillJob> job);
    // Shows a laid-out bill with a print action (demo mode); the screens set it.
    using BillPreviewPresenter = std::function<void(QByteArray pdf, std::function<void()> onPrint)>;
    void setBillPreviewPresenter(BillPreviewPresenter presenter) { m_billPreview = std::move(presenter); }
    // Queues one kitchen ticket, with its labels when asked; completes when
    // the job has run. Failures go to the print log, not to the caller.
    virtual QCoro::Task<> printKotNew(QString kotId, PrintingObj printData, bool printLabels = true);
    // One ticket of the data on every kitchen printer; run by the ticket job.
    QCoro::Task<> printKotOrdersNew(QString kotId, PrintingObj data);
    bool isKotPrinting() const { return m_isKotPrinting; }
    void setKotPrinting(bool flag);

    // ---- kitchen sections ----
    // The ticket's items grouped by section; empty while section printing is
    // off. Throws at a stored row of the wrong shape.
    print::KotSections processSectionsForPrinting(const QList<orders::OrderItemModel> &items);
    // Downloads and stores the sections; a failed download is logged and the
    // stored sections stay in use.
    QCoro::Task<> fetchMenuSections();
    void getStoredData();
    const QList<jsonutil::Json> &downloadedSections() const { return m_downloadedSections; }
    const QList<jsonutil::Json> &sectionRows() const { return m_sectionRows; }
    // Names the table of a ticket (merged tables); unset, its number.
    void setTicketTables(const print::TicketTables *tables) { m_ticketTables = tables; }
    // Tests give their own store and client; unset, the global ones.
    void setLocalStore(localdb::LocalStore *store) { m_store = store; }
    void setApiClient(ApiClient *client) { m_apiClient = client; }

    // ---- print scripts and fonts ----
    // At start: the catalogue, then one theme to fill the font cache.
    QCoro::Task<> initializeFonts();
    QCoro::Task<> loadFonts();
    // A second request for a script already downloading does nothing; a
    // failure is passed on to the caller.
    QCoro::Task<> downloadFont(print::FontOption option);
    // False for latin, which cannot be deleted.
    // By value: a caller may pass an entry of the list that this replaces.
    bool deleteFont(print::FontOption option);
    bool isFontDownloading(const QString &scriptCode) const { return m_downloadingScripts.contains(scriptCode); }
    // Latin and the downloaded fonts, in catalogue order.
    const QList<print::FontOption> &downloadedFonts() const;
    // The theme of one document; none leaves the writer's defaults.
    std::optional<printpage::Theme> buildPrintTheme() const override;
    print::FontLoadState fontLoadState() const { return m_fontLoadState; }
    std::optional<QString> fontLoadError() const { return m_fontLoadError; }
    const QList<print::FontOption> &availableFonts() const { return m_availableFonts; }
    QString primaryPrintScript() const { return m_primaryPrintScript; }
    std::optional<QString> secondaryPrintScript() const { return m_secondaryPrintScript; }
    bool dualLanguagePrint() const { return m_dualLanguagePrint; }
    void setPrimaryPrintScript(const QString &scriptCode);
    void setSecondaryPrintScript(const std::optional<QString> &scriptCode);
    // On only with a secondary script set; does not notify.
    void setDualLanguagePrint(bool on);
    std::optional<PrintLabels> currentSecondaryLabels() const;
    // The caption formatter of a document printed now.
    PrintLabelFormat currentLabelFormat() const override;
    print::FontService &fontService() const { return *m_fontService; }
    void setFontService(std::shared_ptr<print::FontService> service);

    // ---- print content ----
    void toggleShopLogo(bool on);
    void toggleResName(bool on);
    void toggleResAdd(bool on);
    void toggleResMoNo(bool on);
    void toggleWebsiteNm(bool on);
    void toggleTax(bool on);
    void toggleOrderId(bool on);
    void toggleCaptainName(bool on);
    void toggleOrderTime(bool on);
    void toggleCustomerName(bool on);
    void toggleOrderType(bool on);
    void togglePaymentType(bool on);
    void toggleSubTotal(bool on);
    void togglePayment(bool on);
    void togglePowered(bool on);
    void toggleSectionPrinter(bool on);
    void toggleQRCodeInBill(bool on);
    void setQRCodeType(const QString &value);
    void setQRCodeSize(double value);
    void setRestaurantLogoSize(double value);
    void toggleFssaiNumber(bool on);
    void setFssaiNumber(const QString &value);
    void toggleInvoiceTitle(bool on);
    void setInvoiceTitle(const QString &value);
    // These two notify once the value is stored.
    QCoro::Task<> toggleCustomFooter(bool on);
    QCoro::Task<> setCustomFooter(QString value);
    void toggleAdminKotAutoPrint(bool on);
    void togglePrintQtyOnLeft(bool on);
    void togglePrintQRCodeForEInvoice(bool on);
    void toggleEndDayExtraDetails(bool on);
    void toggleAutoPrintEndDaySummary(bool on);
    void toggleFullItemNameInBill(bool on);
    void toggleKotIdInBill(bool on);
    void toggleSeparateKotForEachItem(bool on);
    void toggleStrikeReducedQtyOnKot(bool on);
    void toggleReadyTimeOnKot(bool on);
    void togglePrintExtraCategoryName(bool on);
    void toggleBeepSound(bool on);
    void toggleAutoPrintExpenses(bool on);
    void toggleExtraIndicator(bool on);
    void setExtraIndicatorStr(const QString &value);
    void setFontSizeForPrint(double value);
    double fontSizeForPrint() const { return m_fontSizeForPrint; }
    void setMultiLanguagePrinting();
    // PNG bytes of the QR code of the text; empty on any error.
    QCoro::Task<QByteArray> generateQrCodeImage(QString text);

signals:
    void changed();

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
    void wireStarStatusMonitoring();

    bool m_isBillPrinting = false;
    bool m_isKotPrinting = false;
    QList<jsonutil::Json> m_downloadedSections;
    QList<jsonutil::Json> m_sectionRows;
    std::optional<menu::MenuSection> m_storedMenuSection;
    localdb::LocalStore *m_store = nullptr;
    ApiClient *m_apiClient = nullptr;
    const print::TicketTables *m_ticketTables = nullptr;
    bool openHiveBox();
    QCoro::Task<> runKotJob(QString kotId, PrintingObj data, bool printLabels);
    QCoro::Task<> runBillJob(QString orderId, PrintingObj printData, bool settled, std::function<void()> onSuccess);
    BillPreviewPresenter m_billPreview;
    print::PrinterForm m_form;
    bool m_isMultiLanguage = false;
    bool m_isAddingPrinter = false;
    int m_screenIndex = 0;
    qint64 m_printingMode = 2;
    print::LabelDesignSettings m_labelDesign;

    print::PrinterTransports m_transports;
    print::SavedPrinters m_saved;
    print::PrintQueue m_queue;
    print::ReportPrinter m_reports{*this};
    print::LabelPrinter m_labels{*this, m_queue, m_saved, m_labelDesign};

    std::optional<QString> m_connectedStarIdentifier;
    std::optional<print::StarStatus> m_starStatus;
    bool m_lastStarOnline = true;
    bool m_lastStarPaperEmpty = false;
    QList<print::StarDevice> m_availableStarDevices;
    bool m_isScanning = false;
    QList<print::FoundPrinter> m_availableDevices;

    // print scripts, fonts and content
    static QString storedPrimaryPrintScript();
    static std::optional<QString> storedSecondaryPrintScript();
    static bool storedDualLanguagePrint();
    static double storedFontSizeForPrint();
    static std::shared_ptr<print::FontService> defaultFontService();
    std::shared_ptr<print::FontService> m_fontService = defaultFontService();
    print::FontLoadState m_fontLoadState = print::FontLoadState::idle;
    std::optional<QString> m_fontLoadError;
    QList<print::FontOption> m_availableFonts;
    mutable std::optional<QList<print::FontOption>> m_downloadedFontsCache;
    QSet<QString> m_downloadingScripts;
    QString m_primaryPrintScript = storedPrimaryPrintScript();
    std::optional<QString> m_secondaryPrintScript = storedSecondaryPrintScript();
    bool m_dualLanguagePrint = storedDualLanguagePrint();
    double m_fontSizeForPrint = storedFontSizeForPrint();
};
