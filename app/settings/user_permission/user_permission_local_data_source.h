#pragma once

#include "core/local_db/status.h"
#include "settings/user_permission/user_permission_snapshot.h"

#include <QString>

#include <optional>

namespace localdb {
class LocalStore;
}

namespace settings {

inline constexpr char kUserPermissionBox[] = "user_permissions";

// The stored permission snapshots, one JSON text per shop and user under
// "<shop id>:<user id>" in the box "user_permissions". The box is opened at
// program start; while it is not open nothing is read or written.
class UserPermissionLocalDataSource {
public:
    explicit UserPermissionLocalDataSource(localdb::LocalStore &store) : m_store(store) {}
    virtual ~UserPermissionLocalDataSource() = default;

    static QString keyOf(const QString &shopId, int userId);

    // None when the box is not open, the entry is missing or unreadable.
    virtual std::optional<UserPermissionSnapshot> read(const QString &shopId, int userId) const;
    // Replaces the entry of the snapshot's shop and user; a closed box is
    // not an error (nothing is stored).
    virtual localdb::Status write(const UserPermissionSnapshot &snapshot);

private:
    localdb::LocalStore &m_store;
};

}   // namespace settings
