#pragma once

#include "print_module/labels/print_label_format.h"
#include "print_module/controller/saved_printers.h"
#include "print_module/model/printer_config.h"
#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <exception>
#include <memory>
#include <optional>

namespace print {

struct DispatchOptions {
    std::optional<int> copiesOverride;
    bool isLabelMode = false;
};

// Lays out the page of one printer, at that printer's paper width.
using PageBuilder = std::function<QByteArray(const PrinterConfig &)>;

// What a print-out that comes from no order (a report, a voucher, a list)
// needs of printing: whether any printer is saved, the captions and fonts a
// document prints with, and a way to each printer through its print line.
class DocumentPrinter {
public:
    // From the preference, whatever has been loaded.
    virtual bool hasAvailablePrinters() const = 0;
    // The caption formatter of a document printed now.
    virtual PrintLabelFormat currentLabelFormat() const = 0;
    // The theme of one document; none leaves the writer's defaults.
    virtual std::optional<printpage::Theme> buildPrintTheme() const = 0;
    // Hands the page to one printer through its print line, once per copy;
    // false (with a toast and the print log) on any trouble. Never throws.
    // The page takes its place in the line at the call, before the first
    // wait, so pages handed over one after another print in that order.
    virtual QCoro::Task<bool> dispatchToHardware(printpage::Document page, PrinterConfig printer,
                                                 DispatchOptions options) = 0;
    // The page `build` lays out for each printer, handed to every printer's
    // line at the call; true when any took it.
    virtual QCoro::Task<bool> printOnEvery(QList<PrinterConfig> printers, PageBuilder build,
                                           DispatchOptions options) = 0;

protected:
    ~DocumentPrinter() = default;
};

// The toast of a print-out with no saved printer.
inline QString noPrinterFoundText()
{
    return QStringLiteral("No Printer Found!");
}

// The captions and the theme a document prints with, read once per call.
template<typename Inputs>
std::shared_ptr<Inputs> captionedInputs(const DocumentPrinter &printers)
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

// The debug log of a print-out that failed.
void debugPrintFailure(const std::exception &e);

}   // namespace print
