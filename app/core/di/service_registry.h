#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace di {

// A registration or lookup that cannot be served; the text names the type.
class RegistryError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Readable name of a type for the registry's errors.
std::string typeName(const std::type_index &type);

// The service locator keyed by type. Lazy singletons are built at their
// first lookup and shared; factories build a new object at every lookup,
// owned by the caller; ready instances are handed over at registration. The
// registry owns its singletons and instances and never removes one.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ~ServiceRegistry();

    ServiceRegistry(const ServiceRegistry &) = delete;
    ServiceRegistry &operator=(const ServiceRegistry &) = delete;

    template<typename T>
    void registerLazySingleton(std::function<std::unique_ptr<T>()> builder)
    {
        Entry entry;
        entry.kind = Kind::LazySingleton;
        entry.shared = [builder = std::move(builder)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(builder());
        };
        add(typeid(T), std::move(entry));
    }

    template<typename T>
    void registerFactory(std::function<std::unique_ptr<T>()> builder)
    {
        Entry entry;
        entry.kind = Kind::Factory;
        entry.owned = [builder = std::move(builder)]() -> void * { return builder().release(); };
        add(typeid(T), std::move(entry));
    }

    // Serves T from an object the registry serves as Owner (an interface of
    // it, or a part it owns), built at the first lookup of either. The owner
    // keeps the object; this entry owns nothing.
    template<typename T, typename Owner>
    void registerPartOf(std::function<T &(Owner &)> pick)
    {
        Entry entry;
        entry.kind = Kind::LazySingleton;
        entry.shared = [this, pick = std::move(pick)]() -> std::shared_ptr<void> {
            T &part = pick(get<Owner>());
            return std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void *>(std::addressof(part)));
        };
        add(typeid(T), std::move(entry));
    }

    // Returns the instance, so that a start operation can run on it at once.
    template<typename T>
    T &registerInstance(std::unique_ptr<T> instance)
    {
        T &object = *instance;
        Entry entry;
        entry.kind = Kind::Instance;
        entry.object = std::shared_ptr<T>(std::move(instance));
        add(typeid(T), std::move(entry));
        m_built.push_back(typeid(T));
        return object;
    }

    // Serves an object that its owner keeps past every lookup: one of static
    // storage whose own end at the process's exit matters (the local store
    // closes its boxes then), which the never-destroyed registry would not
    // give it. The entry owns nothing.
    template<typename T>
    T &registerExternal(T &object)
    {
        Entry entry;
        entry.kind = Kind::Instance;
        entry.object = std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void *>(std::addressof(object)));
        add(typeid(T), std::move(entry));
        m_built.push_back(typeid(T));
        return object;
    }

    // The shared object of a lazy singleton or ready instance, built now if needed.
    template<typename T>
    T &get()
    {
        return *static_cast<T *>(resolve(typeid(T)));
    }

    // A new object of a factory type; it belongs to the caller.
    template<typename T>
    std::unique_ptr<T> create()
    {
        return std::unique_ptr<T>(static_cast<T *>(build(typeid(T))));
    }

    template<typename T>
    bool isRegistered() const
    {
        return m_entries.count(typeid(T)) != 0;
    }

    // The shared object when T is registered, else nullptr: for callers that
    // work, with less, without it.
    template<typename T>
    T *find()
    {
        return isRegistered<T>() ? &get<T>() : nullptr;
    }

    // Whether the type gives a new object at every lookup.
    template<typename T>
    bool isFactory() const
    {
        const auto it = m_entries.find(typeid(T));
        return it != m_entries.end() && it->second.kind == Kind::Factory;
    }

    // Whether a lazy singleton has been built yet.
    template<typename T>
    bool isBuilt() const
    {
        const auto it = m_entries.find(typeid(T));
        return it != m_entries.end() && it->second.object != nullptr;
    }

private:
    enum class Kind { LazySingleton, Factory, Instance };
    struct Entry {
        Kind kind = Kind::LazySingleton;
        std::function<std::shared_ptr<void>()> shared;   // lazy singletons
        std::function<void *()> owned;                   // factories
        std::shared_ptr<void> object;
        bool building = false;
    };

    void add(const std::type_index &type, Entry entry);
    void *resolve(const std::type_index &type);
    void *build(const std::type_index &type);
    Entry &entryFor(const std::type_index &type);

    std::unordered_map<std::type_index, Entry> m_entries;
    // Built objects in the order they were built, released in reverse.
    std::vector<std::type_index> m_built;
};

}   // namespace di

// The process-wide registry: made at first use, kept until the process ends.
di::ServiceRegistry &getIt();
