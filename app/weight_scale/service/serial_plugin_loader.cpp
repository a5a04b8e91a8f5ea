/*
 * Holds the one slot for the serial port plug-in, built on the first call and shared by later
 * callers.
 */
#include "weight_scale/service/serial_plugin.h"

namespace weightscale {

plugins::Slot<SerialPlugin> &serialPlugin()
{
    static plugins::Slot<SerialPlugin> slot("scale.so", "tablorix_serial_plugin", kSerialPluginAbiVersion,
                                            "serial port", "The weighing scale is off:");
    return slot;
}

}   // namespace weightscale
