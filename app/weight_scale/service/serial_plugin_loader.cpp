#include "weight_scale/service/serial_plugin.h"

#include "core/plugins/plugin_loader.h"

namespace {

plugins::Slot<weightscale::SerialPlugin> &serialSlot()
{
    static plugins::Slot<weightscale::SerialPlugin> slot("scale.so", "tablorix_serial_plugin",
                                                         weightscale::kSerialPluginAbiVersion, "serial port",
                                                         "The weighing scale is off:");
    return slot;
}

} // namespace

namespace weightscale {

const SerialPlugin *serialPlugin() { return serialSlot().get(); }

QString serialPluginError() { return serialSlot().error(); }

SerialPluginLoad loadSerialPlugin(const QString &file)
{
    const plugins::Loaded<SerialPlugin> result = serialSlot().load(file);
    return {result.table, result.error};
}

void setSerialPluginFile(const QString &path) { serialSlot().setFile(path); }

} // namespace weightscale
