#pragma once

#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/pos_network_service.h"

#include <QList>
#include <QObject>
#include <QString>

namespace netsync {

// Where sent events go: the connection to the main device or to the peers.
class PosEventSink {
public:
    virtual ~PosEventSink() = default;
    virtual void sendEvent(const PosNetworkEvent &event) = 0;
};

// The shared terminal-sync state holder. Events sent while no sink is
// attached wait in the outbound queue and go, in order, when one is.
class PosNetworkProvider : public QObject {
    Q_OBJECT

public:
    explicit PosNetworkProvider(QObject *parent = nullptr);

    // Returns without waiting for the peers.
    void broadcast(const PosNetworkEvent &event);
    // Not owned; none detaches.
    void setSink(PosEventSink *sink);
    QList<PosNetworkEvent> pendingEvents() const { return m_outbound; }

signals:
    void changed();

private:
    PosEventSink *m_sink = nullptr;
    QList<PosNetworkEvent> m_outbound;
};

} // namespace netsync
