#include "ordering_module/network_sync/pos_network_provider.h"

#include "core/prefs/app_pref.h"

#include <utility>

namespace netsync {

PosNetworkProvider::PosNetworkProvider(QObject *parent) : QObject(parent) {}

void PosNetworkProvider::broadcast(const PosNetworkEvent &event)
{
    if (!m_sink) {
        m_outbound.append(event);
        return;
    }
    m_sink->sendEvent(event);
}

void PosNetworkProvider::setSink(PosEventSink *sink)
{
    m_sink = sink;
    if (!m_sink)
        return;
    const QList<PosNetworkEvent> waiting = std::exchange(m_outbound, {});
    for (const PosNetworkEvent &event : waiting)
        m_sink->sendEvent(event);
}

} // namespace netsync
