#pragma once

#include "core/local_db/status.h"
#include "core/local_db/type_adapter.h"

#include <QStringList>

#include <array>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace localdb {

// The adapters of the record types, keyed by type id. One type id has one
// adapter and one C++ type has one type id: a second registration for either
// is refused, and the first stays in place.
class AdapterRegistry {
public:
    Status registerAdapter(std::shared_ptr<const TypeAdapter> adapter);
    template<typename Adapter>
    Status registerAdapter()
    {
        return registerAdapter(std::make_shared<const Adapter>());
    }

    bool isRegistered(int typeId) const { return find(typeId) != nullptr; }
    const TypeAdapter *find(int typeId) const;
    const TypeAdapter *find(std::type_index type) const;

    template<typename T>
    const TypedAdapter<T> *adapterFor() const
    {
        return static_cast<const TypedAdapter<T> *>(find(std::type_index(typeid(T))));
    }

    // Every refused registration since the last clear(), one text each.
    const QStringList &errors() const { return m_errors; }
    int count() const { return int(m_byType.size()); }
    void clear();

private:
    std::array<std::shared_ptr<const TypeAdapter>, Tag::kMaxTypeId + 1> m_byId;
    std::unordered_map<std::type_index, const TypeAdapter *> m_byType;
    QStringList m_errors;
};

}   // namespace localdb
