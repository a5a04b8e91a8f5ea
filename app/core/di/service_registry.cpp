#include "core/di/service_registry.h"

#include <algorithm>

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace di {

std::string typeName(const std::type_index &type)
{
#if defined(__GNUG__)
    int status = 0;
    char *readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && readable) {
        std::string name(readable);
        std::free(readable);
        return name;
    }
#endif
    return type.name();
}

namespace {

// Marks an entry as being built for the length of one builder run, so that
// a builder reaching its own type fails instead of recursing.
class BuildGuard {
public:
    explicit BuildGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BuildGuard() { m_flag = false; }

private:
    bool &m_flag;
};

}   // namespace

ServiceRegistry::~ServiceRegistry()
{
    // Later objects may hold on to earlier ones: release in reverse build order.
    for (auto it = m_built.rbegin(); it != m_built.rend(); ++it)
        m_entries.at(*it).object.reset();
}

void ServiceRegistry::add(const std::type_index &type, Entry entry)
{
    if (m_entries.count(type))
        throw RegistryError("a service of type " + typeName(type) + " is already registered");
    m_entries.emplace(type, std::move(entry));
}

ServiceRegistry::Entry &ServiceRegistry::entryFor(const std::type_index &type)
{
    const auto it = m_entries.find(type);
    if (it == m_entries.end())
        throw RegistryError("no service of type " + typeName(type) + " is registered");
    return it->second;
}

void *ServiceRegistry::resolve(const std::type_index &type)
{
    Entry &entry = entryFor(type);
    if (entry.kind == Kind::Factory)
        throw RegistryError(typeName(type) + " is a factory: each caller creates its own");
    if (entry.object)
        return entry.object.get();
    if (entry.building)
        throw RegistryError("building " + typeName(type) + " needs " + typeName(type) + " itself");
    std::shared_ptr<void> object;
    {
        BuildGuard guard(entry.building);
        object = entry.shared();   // a failure leaves the entry unbuilt, to be tried again
    }
    // The builder may have registered or built others; the entry itself stays put.
    Entry &built = m_entries.at(type);
    built.object = std::move(object);
    m_built.push_back(type);
    return built.object.get();
}

void *ServiceRegistry::build(const std::type_index &type)
{
    Entry &entry = entryFor(type);
    if (entry.kind != Kind::Factory)
        throw RegistryError(typeName(type) + " is shared: look it up instead of creating one");
    if (entry.building)
        throw RegistryError("building " + typeName(type) + " needs " + typeName(type) + " itself");
    BuildGuard guard(entry.building);
    return entry.owned();
}

}   // namespace di

di::ServiceRegistry &getIt()
{
    // Never destroyed: the shared objects live until the process ends, past
    // the point where destroying Qt objects would be safe.
    static auto *registry = new di::ServiceRegistry;
    return *registry;
}
