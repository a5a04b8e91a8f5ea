#include "print_module/service/print_plugin.h"

#include "core/plugins/plugin_loader.h"

namespace {

plugins::Slot<print::PrintPlugin> &printSlot()
{
    static plugins::Slot<print::PrintPlugin> slot("printing.so", "tablorix_print_plugin", print::kPrintPluginAbiVersion,
                                                  "print", "Printing, print previews and Bluetooth printers are off:");
    return slot;
}

} // namespace

namespace print {

const PrintPlugin *printPlugin() { return printSlot().get(); }

QString printPluginError() { return printSlot().error(); }

PrintPluginLoad loadPrintPlugin(const QString &file)
{
    const plugins::Loaded<PrintPlugin> result = printSlot().load(file);
    return {result.table, result.error};
}

void setPrintPluginFile(const QString &path) { printSlot().setFile(path); }

} // namespace print
