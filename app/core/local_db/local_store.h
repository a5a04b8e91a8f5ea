#pragma once

#include "core/local_db/adapter_registry.h"
#include "core/local_db/box.h"
#include "core/local_db/managed_object.h"
#include "core/local_db/status.h"
#include "core/local_db/value.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>

namespace localdb {

class DiskSyncer;
class LocalStore;
template<typename T>
class TypedBox;

namespace detail {

template<typename T>
constexpr bool isStoredRecord =
    (std::is_class_v<T> || std::is_enum_v<T>)&&!std::is_same_v<
        T,
        QString> && !std::is_same_v<T, Value> && !std::is_same_v<T, QStringList> && !std::is_same_v<T, Map> && !std::is_same_v<T, QByteArray> && !std::is_same_v<T, QDateTime> && !std::is_same_v<T, DateTime>;

// The value of a box entry as T, or nothing when it holds something else.
template<typename T>
std::optional<T> valueAs(const Value &value)
{
    if constexpr (std::is_same_v<T, Value>) {
        return value;
    } else if constexpr (std::is_same_v<T, QString>) {
        return value.text() ? std::optional<T>(*value.text()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.boolean() ? std::optional<T>(*value.boolean()) : std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        return value.integer() ? std::optional<T>(T(*value.integer())) : std::nullopt;
    } else if constexpr (std::is_floating_point_v<T>) {
        const std::optional<double> real = value.toReal();
        return real ? std::optional<T>(T(*real)) : std::nullopt;
    } else if constexpr (std::is_same_v<T, QStringList>) {
        return value.textList() ? std::optional<T>(*value.textList()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, Map>) {
        return value.map() ? std::optional<T>(*value.map()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return value.bytes() ? std::optional<T>(*value.bytes()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return value.dateTime() ? std::optional<T>(*value.dateTime()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return value.dateTime() ? std::optional<T>(value.dateTime()->toQDateTime()) : std::nullopt;
    } else {
        static_assert(isStoredRecord<T>, "no box value type");
        const RecordValue *record = value.record();
        const T *object = record ? record->as<T>() : nullptr;
        return object ? std::optional<T>(*object) : std::nullopt;
    }
}

}   // namespace detail

// A box seen through the type of its values. Entries of another type read as
// absent. A typed box of a box that is not open reads empty and refuses
// writes, so that a Part that needs a closed box fails where it reaches it.
template<typename T>
class TypedBox {
public:
    TypedBox(LocalStore *store, QString name, Box *box) : m_store(store), m_name(std::move(name)), m_box(box) {}

    bool isOpen() const { return m_box != nullptr; }
    explicit operator bool() const { return isOpen(); }
    Box *untyped() const { return m_box; }
    const QString &name() const { return m_name; }

    qsizetype size() const { return m_box ? m_box->size() : 0; }
    bool isEmpty() const { return size() == 0; }
    bool containsKey(const BoxKey &key) const { return m_box && m_box->containsKey(key); }
    QList<BoxKey> keys() const { return m_box ? m_box->keys() : QList<BoxKey>(); }

    std::optional<T> get(const BoxKey &key) const
    {
        const Value *value = m_box ? m_box->find(key) : nullptr;
        if (!value)
            return std::nullopt;
        std::optional<T> result = detail::valueAs<T>(*value);
        link(result, key);
        return result;
    }
    T get(const BoxKey &key, T fallback) const
    {
        std::optional<T> value = get(key);
        return value ? std::move(*value) : std::move(fallback);
    }
    // The stored record itself, without a copy.
    std::shared_ptr<const T> getShared(const BoxKey &key) const
    {
        static_assert(detail::isStoredRecord<T>, "only records are shared");
        const Value *value = m_box ? m_box->find(key) : nullptr;
        const RecordValue *record = value ? value->record() : nullptr;
        return record ? record->shared<T>() : nullptr;
    }
    // The values of type T in key order.
    QList<T> values() const
    {
        QList<T> result;
        if (!m_box)
            return result;
        result.reserve(m_box->size());
        for (const auto &[key, value] : m_box->entries())
            appendTyped(result, key, value);
        return result;
    }

    // The values of type T in key order whose record `keep` accepts. It is
    // given the stored record, not decoded yet where its type decodes on
    // first use (read the fields it needs with recordfields::storedMember()):
    // only the records kept are decoded.
    template<typename Keep>
    QList<T> valuesWhere(Keep keep) const
    {
        QList<T> result;
        forEachRecordWhere(keep, [&](const BoxKey &key, const Value &value) { appendTyped(result, key, value); });
        return result;
    }
    // The keys of those values, none decoded.
    template<typename Keep>
    QList<BoxKey> keysWhere(Keep keep) const
    {
        QList<BoxKey> result;
        forEachRecordWhere(keep, [&](const BoxKey &key, const Value &) { result.append(key); });
        return result;
    }

    Status put(const BoxKey &key, const T &value)
    {
        Result<Value> stored = toValue(value);
        if (!stored)
            return stored.status();
        return m_box->put(key, std::move(stored.value()));
    }
    // See Box::putEncoded().
    Status putEncoded(const BoxKey &key, const T &value, const QByteArray &valueBytes)
    {
        Result<Value> stored = toValue(value);
        if (!stored)
            return stored.status();
        return m_box->putEncoded(key, std::move(stored.value()), valueBytes);
    }
    Status putAll(const QList<std::pair<BoxKey, T>> &entries)
    {
        Result<std::vector<std::pair<BoxKey, Value>>> stored = toValues(entries);
        return stored ? m_box->putAll(std::move(stored.value())) : stored.status();
    }
    Result<quint32> add(const T &value)
    {
        Result<Value> stored = toValue(value);
        if (!stored)
            return stored.status();
        return m_box->add(std::move(stored.value()));
    }
    Status remove(const BoxKey &key) { return m_box ? m_box->remove(key) : closed(); }
    Status removeAll(const QList<BoxKey> &keys) { return m_box ? m_box->removeAll(keys) : closed(); }
    Status clear() { return m_box ? m_box->clear() : closed(); }
    // Puts each value under a new key, then removes the earlier entries: on
    // any failure the box keeps what it held.
    Status replaceAll(const QList<T> &values)
    {
        if (!m_box)
            return closed();
        std::vector<Value> stored;
        stored.reserve(values.size());
        for (const T &value : values) {
            Result<Value> converted = toValue(value);
            if (!converted)
                return converted.status();
            stored.push_back(std::move(converted.value()));
        }
        return m_box->replaceAll(std::move(stored));
    }
    // Puts each value under its key, then removes the other earlier
    // entries: on any failure the box keeps what it held.
    Status replaceEntries(const QList<std::pair<BoxKey, T>> &entries)
    {
        Result<std::vector<std::pair<BoxKey, Value>>> stored = toValues(entries);
        return stored ? m_box->replaceEntries(std::move(stored.value())) : stored.status();
    }

private:
    Status closed() const { return Status::failure(QStringLiteral("box \"%1\" is not open").arg(m_name)); }

    void appendTyped(QList<T> &list, const BoxKey &key, const Value &value) const
    {
        std::optional<T> typed = detail::valueAs<T>(value);
        link(typed, key);
        if (typed)
            list.append(std::move(*typed));
    }
    template<typename Keep, typename Use>
    void forEachRecordWhere(Keep &keep, Use &&use) const
    {
        static_assert(detail::isStoredRecord<T>, "only records are chosen by their stored record");
        if (!m_box)
            return;
        for (const auto &[key, value] : m_box->entries()) {
            const RecordValue *record = value.record();
            if (record && record->type() == std::type_index(typeid(T)) && keep(*record))
                use(key, value);
        }
    }

    Result<Value> toValue(const T &value) const;
    Result<std::vector<std::pair<BoxKey, Value>>> toValues(const QList<std::pair<BoxKey, T>> &entries) const
    {
        if (!m_box)
            return closed();
        std::vector<std::pair<BoxKey, Value>> values;
        values.reserve(entries.size());
        for (const auto &[key, value] : entries) {
            Result<Value> stored = toValue(value);
            if (!stored)
                return stored.status();
            values.emplace_back(key, std::move(stored.value()));
        }
        return values;
    }

    void link(std::optional<T> &value, const BoxKey &key) const
    {
        if constexpr (std::is_base_of_v<ManagedObject<T>, T>) {
            if (value)
                static_cast<ManagedObject<T> &>(*value).m_link = typename ManagedObject<T>::Link{m_store, m_name, key};
        } else {
            Q_UNUSED(value);
            Q_UNUSED(key);
        }
    }

    LocalStore *m_store;
    QString m_name;
    Box *m_box;
};

// The local store: a folder of named boxes and the adapters of the record
// types. The program's store is a service registry entry
// (core::registerStartServices); tests make their own. Box names are matched
// without regard to case.
class LocalStore {
public:
    // Receives each problem that the back end should learn of.
    using Reporter = std::function<void(const QString &message)>;

    LocalStore();
    ~LocalStore();

    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    // Makes `folder` the home of the boxes (it must exist).
    void init(const QString &folder);
    const QString &folder() const { return m_folder; }

    AdapterRegistry &adapters() { return m_adapters; }
    const AdapterRegistry &adapters() const { return m_adapters; }

    void setReporter(Reporter reporter) { m_reporter = std::move(reporter); }
    void report(const QString &message) const;

    // The durability of every box without one of its own.
    void setDurability(Durability durability) { m_durability = durability; }
    Durability durability() const { return m_durability; }
    // A box whose writes must survive a power cut (settled orders) syncs at
    // every write; the others keep the store's durability.
    void setBoxDurability(const QString &name, Durability durability) { m_boxDurability[name.toLower()] = durability; }
    Durability durabilityOf(const QString &name) const
    {
        const auto own = m_boxDurability.find(name.toLower());
        return own == m_boxDurability.end() ? m_durability : own->second;
    }

    // While one is held, the writes to the boxes of Full durability are not
    // synced one by one: the holder then asks whenOnDisk() and answers for
    // them (acknowledges, sends on) only once it has run.
    class DeferredSyncs {
    public:
        explicit DeferredSyncs(LocalStore &store) : m_store(store) { ++m_store.m_deferDepth; }
        ~DeferredSyncs() { --m_store.m_deferDepth; }
        DeferredSyncs(const DeferredSyncs &) = delete;
        DeferredSyncs &operator=(const DeferredSyncs &) = delete;

    private:
        LocalStore &m_store;
    };
    bool syncsDeferred() const { return m_deferDepth > 0; }
    // Runs `done` on this thread once every write deferred so far is on the
    // disk, after the callbacks asked for earlier; the syncs are made on a
    // worker thread, one for the writes that came together. A box being
    // compacted holds it until its compacted file is on the disk. `synced`
    // is false when a sync failed (the writes are in the file, maybe not on
    // the disk).
    void whenOnDisk(std::function<void(bool synced)> done);
    // How the worker syncs one file or folder handle; tests count, hold or
    // fail the syncs with it. Set while no sync is under way; a compaction
    // under way is brought to its end first.
    void setDiskSync(std::function<bool(int handle)> sync);
    // How the writing thread syncs a box file or the folder (at a write
    // that must be on the disk, a flush, a close, a compaction); tests watch
    // or fail them with it.
    void setWriterSync(std::function<bool(int handle)> sync) { m_writerSync = std::move(sync); }

    // Opens the box (or returns it when open). A box file that cannot be
    // used at all is kept under another name and the box opens empty; the
    // open fails only when no box file can be had (no folder, a lock held by
    // another process).
    Result<Box *> openBox(const QString &name);
    Box *box(const QString &name) const;
    template<typename T>
    TypedBox<T> box(const QString &name)
    {
        return TypedBox<T>(this, name, box(name));
    }
    bool isBoxOpen(const QString &name) const { return box(name) != nullptr; }

    // Whether a box file, compaction file or lock file of the name exists.
    bool boxExists(const QString &name) const;
    // Closes the box and deletes its box, compaction and lock files.
    Status deleteBoxFromDisk(const QString &name);

    void closeBox(const QString &name);
    void closeAll();

    // Empty when `name` can name a box, else the reason.
    static QString invalidBoxName(const QString &name);

private:
    QString m_folder;
    AdapterRegistry m_adapters;
    Reporter m_reporter;
    Durability m_durability = Durability::Normal;
    std::map<QString, Durability> m_boxDurability;
    // By the lower-case name; looked up by a view as well (box()).
    struct NameOrder {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a.compare(b) < 0; }
    };
    std::map<QString, std::unique_ptr<Box>, NameOrder> m_boxes;
    friend class Box;
    void markUnsynced(Box *box);
    void forgetUnsynced(Box *box);
    // Made at the first use; gone before the boxes.
    DiskSyncer &syncer();
    // `releaseNow` when called from a callback of the syncer, else the
    // callbacks it held run from the event loop.
    void compactionEnded(CompactionWait &wait, bool failed, bool releaseNow);
    void releaseHeld();
    bool syncOnWriter(int handle) const;
    int m_deferDepth = 0;
    std::vector<Box *> m_unsynced;
    std::unique_ptr<DiskSyncer> m_syncer;
    std::function<bool(int handle)> m_diskSync;
    std::function<bool(int handle)> m_writerSync;
    // The callbacks of whenOnDisk() whose syncs are done, in the order
    // asked, each until the compactions it waits for have ended.
    struct HeldCallback {
        std::vector<std::shared_ptr<const CompactionWait>> waits;
        std::function<void(bool synced)> done;
        bool synced = false;
    };
    std::deque<HeldCallback> m_held;
    bool m_closing = false;
};

template<typename T>
Result<Value> TypedBox<T>::toValue(const T &value) const
{
    if (!m_box)
        return closed();
    if constexpr (detail::isStoredRecord<T>) {
        const TypedAdapter<T> *adapter = m_store->adapters().template adapterFor<T>();
        if (!adapter)
            return Status::failure(QStringLiteral("no adapter is registered for the values of box \"%1\"").arg(m_name));
        auto object = std::make_shared<T>(value);
        if constexpr (std::is_base_of_v<ManagedObject<T>, T>)
            static_cast<ManagedObject<T> &>(*object).m_link.reset();
        return Value(RecordValue(adapter->typeId(), typeid(T), std::move(object)));
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return Value(value);
    } else {
        return Value(value);
    }
}

template<typename Derived>
Status ManagedObject<Derived>::save() const
{
    if (!m_link)
        return Status::failure(QStringLiteral("the record is not in a box"));
    return m_link->store->template box<Derived>(m_link->box).put(m_link->key, static_cast<const Derived &>(*this));
}

template<typename Derived>
Status ManagedObject<Derived>::deleteFromBox() const
{
    if (!m_link)
        return Status::failure(QStringLiteral("the record is not in a box"));
    return m_link->store->template box<Derived>(m_link->box).remove(m_link->key);
}

}   // namespace localdb
