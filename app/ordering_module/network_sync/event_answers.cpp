#include "ordering_module/network_sync/event_answers.h"

#include "core/local_db/local_store.h"
#include "ordering_module/network_sync/peer_links.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/pos_network_service.h"

#include <QPointer>

#include <utility>

namespace netsync {

EventAnswers::EventAnswers(PosNetworkService &service, localdb::LocalStore &store, const PeerLinks &links, Log log,
                           QObject *parent)
    : QObject(parent), m_service(service), m_store(store), m_links(links), m_log(std::move(log))
{
}

void EventAnswers::acknowledgeWhenOnDisk(const PosNetworkEvent &event, const QString &address)
{
    answerWhenOnDisk(event, address, QString(), std::nullopt);
}

void EventAnswers::refuse(const PosNetworkEvent &event, const QString &address, const QString &reason,
                          const std::optional<QStringList> &knownKotIds)
{
    m_log(QStringLiteral("Refusing ") + posEventActionName(event.action) + QStringLiteral(" of ")
          + event.orderId.value_or(QString()) + QStringLiteral(" from ") + address + QStringLiteral(": ") + reason);
    // A copy sent again, its answer lost, is answered the same way, not
    // acknowledged as a duplicate of one that was taken.
    m_service.forgetSeen(event.eventId);
    answerWhenOnDisk(event, address, reason, knownKotIds);
}

void EventAnswers::answerWhenOnDisk(const PosNetworkEvent &event, const QString &address, const QString &refusal,
                                    const std::optional<QStringList> &knownKotIds)
{
    // The answer is made now: the callback need not keep the order's map.
    const QString source = m_service.localIp();
    PosNetworkEvent made = refusal.isEmpty() ? PosNetworkEvent::orderAck(source, event)
                                             : PosNetworkEvent::refusal(source, event, refusal, knownKotIds);
    m_store.whenOnDisk(
        [self = QPointer<EventAnswers>(this), answer = std::move(made), action = event.action, address](bool synced) {
            if (!self)
                return;
            // Unacknowledged, the peer sends it again on its next link.
            if (!synced) {
                self->m_log(QStringLiteral("Not acknowledging ") + posEventActionName(action) + QStringLiteral(" from ")
                            + address + QStringLiteral(": the store cannot sync it to the disk"));
                self->m_service.forgetSeen(answer.ackEventId());
                return;
            }
            if (self->m_links.isAccepted(address))
                self->m_service.sendTo(address, answer);
        });
}

}   // namespace netsync
