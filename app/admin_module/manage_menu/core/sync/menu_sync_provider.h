#pragma once

#include "admin_module/manage_menu/core/sync/menu_sync_repository.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace menusync {

// The menu-change notice, sent after every menu change the server accepted:
// marks the group-discount copy of the menu stale and tells the kitchen-
// display service, which tells the shop's terminals. Also carries the outlet
// the menu screens work on.
class MenuSyncProvider : public QObject {
    Q_OBJECT

public:
    explicit MenuSyncProvider(MenuSyncRepository &repository, QObject *parent = nullptr);

    // The outlet set by a screen, else the stored shop id, else "".
    QString selectedOutletId() const;
    void setSelectedOutletId(const QString &id);

    // Never fails: a failure is written to the debug log. The notice is sent
    // also when the flag could not be stored.
    QCoro::Task<> updateMenuChange();

signals:
    void changed();

private:
    MenuSyncRepository &m_repository;
    std::optional<QString> m_selectedOutletId;
};

}   // namespace menusync
