#pragma once

#include "core/local_db/box_key.h"
#include "core/local_db/status.h"

#include <QString>

#include <optional>

namespace localdb {

class LocalStore;
template<typename T>
class TypedBox;

// Base of the record types that are managed objects of the store: a record
// read from a box remembers the box and its key, so that it can be written
// back or removed without naming the key. The link is not part of the
// record's value (records with and without it compare equal).
// Record headers need only this; save() and deleteFromBox() are defined in
// local_store.h, which their callers include.
template<typename Derived>
class ManagedObject {
public:
    bool isInBox() const { return m_link.has_value(); }
    std::optional<BoxKey> boxKey() const { return m_link ? std::optional<BoxKey>(m_link->key) : std::nullopt; }
    QString boxName() const { return m_link ? m_link->box : QString(); }

    // Writes this record back under its key.
    Status save() const;
    // Removes its entry from its box.
    Status deleteFromBox() const;

    friend bool operator==(const ManagedObject &, const ManagedObject &) { return true; }

private:
    template<typename>
    friend class TypedBox;

    struct Link {
        LocalStore *store;
        QString box;
        BoxKey key;
    };
    std::optional<Link> m_link;
};

}   // namespace localdb
