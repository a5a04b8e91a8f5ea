#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class ApiClient;

namespace menusync {

// Sends the menu-change notice to the kitchen-display service. Keeps no state.
class MenuSyncRepository {
public:
    explicit MenuSyncRepository(ApiClient &client) : m_client(client) {}
    virtual ~MenuSyncRepository() = default;

    // POST {"shopId": "<shop id>"} to the kitchen-display endpoint. The reply
    // body on status 200, "" on any other status; throws OperationFailure
    // when the server cannot be reached.
    virtual QCoro::Task<QString> socketAPIUpdateMenu();

private:
    ApiClient &m_client;
};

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
