#include "print_module/controller/saved_printers.h"

#include "core/prefs/app_pref.h"

#include <stdexcept>

namespace print {

QList<PrinterConfig> readSavedPrinters()
{
    QList<PrinterConfig> printers;
    for (const QString &text : AppPref::getPrinterList())
        printers.append(PrinterConfig::fromJsonText(text));
    return printers;
}

void ReadablePrinters::rethrow() const
{
    if (failure)
        throw std::runtime_error(*failure);
}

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

}   // namespace print
