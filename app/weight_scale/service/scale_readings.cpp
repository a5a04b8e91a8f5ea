/*
 * Ends one connection's readings, marking them closed before listeners hear of it, so a nested
 * close() does nothing.
 */
#include "weight_scale/service/scale_readings.h"

namespace weightscale {

void ScaleReadings::close()
{
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
    deleteLater();
}

}   // namespace weightscale
