/*
 * Wires printing into the rest of the program: object factories go into the service registry,
 * while screens, actions and a demo login step go into the navigation registry. Almost everything
 * hangs on one shared PrinterProvider, which the page factories, the actions and the demo step
 * fetch from the service registry when they run. setup() itself requests no provider, so a module
 * set up later can still register what the provider's factory looks for. The demo step turns an
 * address from the environment into printer JSON through demoPrinterJson() and hands it to that
 * same provider.
 */
#include "print_module/print_module_setup.h"

#include "core/di/service_registry.h"
#include "core/utils/json_utils.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/ticket_tables.h"
#include "print_module/helper/print_logger.h"
#include "print_module/preview/bill_preview_dialog.h"
#include "print_module/view/label_printer/label_printer_design_screen.h"
#include "print_module/view/print_fonts/print_font_screens.h"
#include "print_module/view/printer_customization/printer_customization_settings.h"
#include "shared/navigation/navigator.h"
#include "print_module/view/screens/printer_page_thermal.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/phase_steps.h"

#include <QStandardPaths>

namespace printmodule {

std::optional<QString> demoPrinterJson(const QString &address)
{
    // Splitting at the last colon leaves earlier colons in the host: "a:b:9100" gives host "a:b"
    // and port "9100".
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    // Position 0 means nothing stands before the colon and -1 means there is no colon, so ":9100"
    // and "printer" both give no JSON.
    if (address.trimmed().isEmpty() || colon <= 0)
        return std::nullopt;
    print::PrinterForm form;
    form.lable = QStringLiteral("Demo printer");
    form.selectedPrinterType = QStringLiteral("WIFI/LAN");
    form.ipAddress = address.left(colon).trimmed();
    form.portField = address.mid(colon + 1).trimmed();
    return jsonutil::dump(print::newPrinterJson(form));
}

void setup()
{
    getIt().registerLazySingleton<PrintLogBook>([] {
        auto book = std::make_unique<PrintLogBook>();
        book->folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // A function rather than a stored time, so that a long-lived book gets the current time at
        // each call.
        book->clock = [] { return QDateTime::currentDateTime(); };
        return book;
    });
    getIt().registerLazySingleton<MarlowenPrinterPlatform>(
        [] { return std::unique_ptr<MarlowenPrinterPlatform>(std::make_unique<MethodChannelMarlowenPrinter>()); });
    // Runs on the first request for the provider, not during setup(). A request made before the
    // tables module has registered finds the check below false, and this factory then leaves the
    // single instance without ticket tables.
    getIt().registerLazySingleton<PrinterProvider>([] {
        auto printers = std::make_unique<PrinterProvider>();
        printers->setBillPreviewPresenter(&BillPreviewDialog::present);
        // The tables module registers it in its own setup, after this one.
        if (getIt().isRegistered<print::TicketTables>())
            printers->setTicketTables(&getIt().get<print::TicketTables>());
        return printers;
    });
    // The parts and interfaces other modules take instead of the whole holder.
    getIt().registerPartOf<print::OrderPrinter, PrinterProvider>(
        [](PrinterProvider &printers) -> print::OrderPrinter & { return printers; });
    getIt().registerPartOf<print::DocumentPrinter, PrinterProvider>(
        [](PrinterProvider &printers) -> print::DocumentPrinter & { return printers; });
    getIt().registerPartOf<PrinterStatus, PrinterProvider>(
        [](PrinterProvider &printers) -> PrinterStatus & { return printers; });
    // Unlike the three registrations above, which convert the provider itself, this one hands out
    // the object that reports() refers to.
    getIt().registerPartOf<print::ReportPrinter, PrinterProvider>(
        [](PrinterProvider &printers) -> print::ReportPrinter & { return printers.reports(); });

    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::PrinterSettings>(
        []() -> QWidget * { return new PrinterPageThermal(getIt().get<PrinterProvider>()); });
    registry.provide<nav::Id::PrinterCustomization>([]() -> QWidget * {
        PrinterProvider &printers = getIt().get<PrinterProvider>();
        // The captured reference names the registry's shared provider, not a local, so it stays
        // valid when the callbacks run after this factory has returned. Settings opens the font
        // choice, which in turn opens the download screen.
        return new PrinterCustomizationSettings(printers, [&printers] {
            navigatorKey().push(new SelectPrintingFontsScreen(
                printers, [&printers] { navigatorKey().push(new DownloadPrintingFontsScreen(printers)); }));
        });
    });
    registry.provide<nav::Id::LabelPrinterDesign>(
        []() -> QWidget * { return new LabelPrinterDesignScreen(getIt().get<PrinterProvider>()); });
    registry.provide<nav::Id::ReloadPrinters>([] { getIt().get<PrinterProvider>().reloadSavedPrinters(); });
    registry.provide<nav::Id::LoadPrintFonts>(
        []() -> QCoro::Task<> { co_await getIt().get<PrinterProvider>().initializeFonts(); });

    // A trial run names the printer stand-in it started; a demo with no
    // printer of its own prints its bills and tickets there.
    registry.addStep(nav::Phase::DemoLogin,
                     nav::reportingStep(nav::steps::demo::Printer, QStringLiteral("demo printer"),
                                        [](nav::StepInput) -> QCoro::Task<> {
                                            PrinterProvider &printers = getIt().get<PrinterProvider>();
                                            const auto json =
                                                demoPrinterJson(qEnvironmentVariable("TABLORIX_DEMO_PRINTER"));
                                            // An unset variable reads as empty text, which gives
                                            // no JSON and adds nothing; a demo that already has an
                                            // available printer keeps its own.
                                            if (json && !printers.hasAvailablePrinters())
                                                printers.addNewPrinter(*json);
                                            // Nothing is awaited here, but the keyword makes the
                                            // lambda a coroutine, as its Task return type needs.
                                            co_return;
                                        }));
}

}   // namespace printmodule
