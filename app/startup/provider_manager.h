#pragma once

#include "core/di/service_registry.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

// One shared state holder as the root exposes it: its type, how its object
// is obtained and whether it is obtained at the root's first build.
class ProviderEntry {
public:
    // Looked up in the registry at the entry's first read (or at the root's
    // first build when not lazy). A factory type gives this entry its own
    // object, which the entry keeps until the root goes.
    template<typename T>
    static ProviderEntry fromRegistry(bool lazy = true)
    {
        ProviderEntry entry(typeid(T), lazy);
        entry.m_obtain = [](ProviderEntry &self) -> void * {
            di::ServiceRegistry &registry = getIt();
            if (registry.isFactory<T>()) {
                auto owned = std::shared_ptr<T>(registry.create<T>());
                self.m_owned = owned;
                return owned.get();
            }
            return &registry.get<T>();
        };
        return entry;
    }

    // An object that already exists; the entry neither creates nor owns it.
    template<typename T>
    static ProviderEntry value(T &object)
    {
        ProviderEntry entry(typeid(T), true);
        entry.m_object = &object;
        return entry;
    }

    std::type_index type() const { return m_type; }
    bool isLazy() const { return m_lazy; }
    bool isObtained() const { return m_object != nullptr; }
    void *object();

private:
    ProviderEntry(std::type_index type, bool lazy) : m_type(type), m_lazy(lazy) {}

    std::type_index m_type;
    bool m_lazy = true;
    std::function<void *(ProviderEntry &)> m_obtain;
    void *m_object = nullptr;
    std::shared_ptr<void> m_owned;
};

// The shared state holders above every screen: a screen finds a holder by
// its type. Entries are obtained at their first read; non-lazy ones when the
// root is first built.
class ProviderScope {
public:
    explicit ProviderScope(std::vector<ProviderEntry> entries);

    // The root's first build.
    void mount();

    template<typename T>
    T &read()
    {
        return *static_cast<T *>(entryFor(typeid(T)).object());
    }

    template<typename T>
    bool provides() const
    {
        return find(typeid(T)) != nullptr;
    }

    std::size_t size() const { return m_entries.size(); }

private:
    ProviderEntry &entryFor(const std::type_index &type);
    const ProviderEntry *find(const std::type_index &type) const;

    std::vector<ProviderEntry> m_entries;
    bool m_mounted = false;
};

namespace ProviderManager {
// The root's state holders, in their nesting order (a new list at each
// call). Only the lookup of ConnectivityProvider happens here; a failure is
// reported and gives an empty list.
std::vector<ProviderEntry> getProviders();
}   // namespace ProviderManager

// The scope the root of the user interface built; null before that.
ProviderScope *rootProviders();
void setRootProviders(ProviderScope *scope);
