/*
 * Keeps two indexes over the same adapters: an array by type id, which shares ownership, and a map
 * by C++ type, which holds plain pointers into it. Registration checks both keys before it changes
 * either, so a refusal leaves both indexes as they were.
 */
#include "core/local_db/adapter_registry.h"

namespace localdb {

Status AdapterRegistry::registerAdapter(std::shared_ptr<const TypeAdapter> adapter)
{
    Status result;
    if (!adapter) {
        result = Status::failure(QStringLiteral("no adapter given"));
    } else if (adapter->typeId() < 0 || adapter->typeId() > Tag::kMaxTypeId) {
        // This range test must come before the next branch, which uses the id as an array index.
        result = Status::failure(QStringLiteral("type id %1 of %2 lies outside 0 to %3")
                                     .arg(adapter->typeId())
                                     .arg(adapter->name())
                                     .arg(Tag::kMaxTypeId));
    } else if (m_byId[adapter->typeId()]) {
        result = Status::failure(QStringLiteral("type id %1 already has an adapter (%2)")
                                     .arg(adapter->typeId())
                                     .arg(m_byId[adapter->typeId()]->name()));
    } else if (const TypeAdapter *other = find(adapter->valueType())) {
        result = Status::failure(QStringLiteral("the record type of type id %1 already has type id %2")
                                     .arg(adapter->typeId())
                                     .arg(other->typeId()));
    }
    if (!result) {
        m_errors.append(result.error());
        return result;
    }
    // The map entry is made first because the move below leaves the parameter null.
    m_byType.emplace(adapter->valueType(), adapter.get());
    m_byId[adapter->typeId()] = std::move(adapter);
    return result;
}

const TypeAdapter *AdapterRegistry::find(int typeId) const
{
    // An id from outside the range gets the same null as an empty slot.
    if (typeId < 0 || typeId > Tag::kMaxTypeId)
        return nullptr;
    return m_byId[typeId].get();
}

const TypeAdapter *AdapterRegistry::find(std::type_index type) const
{
    const auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

void AdapterRegistry::clear()
{
    // Drops the registry's ownership, so pointers handed out by find() may dangle afterwards.
    m_byId = {};
    m_byType.clear();
    m_errors.clear();
}

}   // namespace localdb
