/*
 * Holds the process's one slot for the printing plug-in, built on the first call and shared from
 * then on.
 */
#include "print_module/service/print_plugin.h"

namespace print {

plugins::Slot<PrintPlugin> &printPlugin()
{
    static plugins::Slot<PrintPlugin> slot("printing.so", "tablorix_print_plugin", kPrintPluginAbiVersion, "print",
                                           "Printing, print previews and Bluetooth printers are off:");
    return slot;
}

}   // namespace print
