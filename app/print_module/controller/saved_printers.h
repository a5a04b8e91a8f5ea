#pragma once

#include "print_module/model/printer_config.h"

#include <QList>

#include <optional>
#include <string>

namespace print {

// The stored printers parsed; throws at an entry that is not a JSON object.
QList<PrinterConfig> readSavedPrinters();

// The saved printers up to the first that does not read, and its failure:
// the printers before it are served before the failure ends the print.
struct ReadablePrinters {
    QList<PrinterConfig> printers;
    std::optional<std::string> failure;

    // Throws the failure, if any.
    void rethrow() const;
};

ReadablePrinters readablePrinters();

}   // namespace print
