#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace localdb {
class LocalStore;
}   // namespace localdb

namespace netsync {

class PeerLinks;
class PosNetworkService;
struct PosNetworkEvent;

// This device's answers to the order events it receives: the
// acknowledgement, which leaves once what the event changed here is on the
// disk (the syncs are made off this thread), or the refusal for good.
class EventAnswers : public QObject {
    Q_OBJECT

public:
    using Log = std::function<void(const QString &)>;

    EventAnswers(PosNetworkService &service, localdb::LocalStore &store, const PeerLinks &links, Log log,
                 QObject *parent = nullptr);

    void acknowledgeWhenOnDisk(const PosNetworkEvent &event, const QString &address);
    // Refuses an order event for good: logged, answered, and a copy sent
    // again is decided afresh. `knownKotIds`: the tickets of the order this
    // device has had.
    void refuse(const PosNetworkEvent &event, const QString &address, const QString &reason,
                const std::optional<QStringList> &knownKotIds = std::nullopt);

private:
    // With a `refusal` the answer is that this device will never take it.
    void answerWhenOnDisk(const PosNetworkEvent &event, const QString &address, const QString &refusal,
                          const std::optional<QStringList> &knownKotIds);

    PosNetworkService &m_service;
    localdb::LocalStore &m_store;
    const PeerLinks &m_links;
    Log m_log;
};

}   // namespace netsync
