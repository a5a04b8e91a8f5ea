/*
 * Ties the sync records to the local store by numbered field tables. Each fieldsOf overload pairs
 * a type id with a record's members and their stored numbers, and registerSocketAdapters names the
 * record types whose tables are registered. The tables stand above the registration because their
 * return types are deduced from their bodies.
 */
#include "local_database_source/models/socket/socket_models.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include "local_database_source/models/record_fields.h"

namespace socketdb {

using namespace recordfields;
namespace TypeIds = localdb::TypeIds;

constexpr auto fieldsOf(Of<PersistentPeer>)
{
    using R = PersistentPeer;
    // isEnabled and lastConnected are left without required(), so a record lacking them is still
    // readable: isEnabled then counts as true.
    return table(TypeIds::PersistentPeer, storedOnly(0, &R::ip).required(), storedOnly(1, &R::deviceType).required(),
                 storedOnly(2, &R::deviceName).required(), storedOnly(3, &R::isEnabled),
                 storedOnly(4, &R::lastConnected));
}

constexpr auto fieldsOf(Of<PersistentNetworkEvent>)
{
    using R = PersistentNetworkEvent;
    // Here required() is applied to the whole table, not field by field as for PersistentPeer.
    return table(TypeIds::PersistentNetworkEvent, storedOnly(0, &R::eventId), storedOnly(1, &R::targetIp),
                 storedOnly(2, &R::eventJson), storedOnly(3, &R::createdAt))
        .required();
}

constexpr auto fieldsOf(Of<OfflineLocalSocketModel>)
{
    using R = OfflineLocalSocketModel;
    return table(TypeIds::OfflineLocalSocketModel, storedOnly(0, &R::field0), storedOnly(1, &R::field1),
                 storedOnly(2, &R::field2), storedOnly(3, &R::status), storedOnly(4, &R::field4))
        .required();
}

constexpr auto fieldsOf(Of<OfflinePendingSocketDataModel>)
{
    using R = OfflinePendingSocketDataModel;
    return table(TypeIds::OfflinePendingSocketDataModel, storedOnly(0, &R::field0), storedOnly(1, &R::field1),
                 storedOnly(2, &R::field2), storedOnly(3, &R::field3))
        .required();
}

void registerSocketAdapters(localdb::AdapterRegistry &adapters)
{
    recordfields::registerAdapters<PersistentPeer, PersistentNetworkEvent, OfflineLocalSocketModel,
                                   OfflinePendingSocketDataModel>(adapters);
}

}   // namespace socketdb
