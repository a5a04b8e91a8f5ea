#pragma once

#include "settings/user_permission/user_permission_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace settings {

class UserPermissionRepository;

// The permission table of the one staff user whose editor is open: loads it,
// changes its flags (always through copies) and saves it. Only the reply of
// the last requested table is taken, so a slow answer for an editor that was
// left never lands in the next one; no flag changes while a save runs, so
// what is saved is what the editor shows.
class UserPermissionProvider : public QObject {
    Q_OBJECT

public:
    explicit UserPermissionProvider(UserPermissionRepository &repository, QObject *parent = nullptr);

    QCoro::Task<> fetchPermissions(int userId);

    QList<PermissionItemModel> orderPermissions() const;
    QList<PermissionItemModel> reportPermissions() const;

    void setOrderPermission(int permissionMasterId, bool value);
    void setAllOrderPermissions(bool value);
    // Taking view away takes export away; granting export grants view.
    void setReportView(int permissionMasterId, bool value);
    void setAllReportView(bool value);
    void setReportExport(int permissionMasterId, bool value);
    void setAllReportExport(bool value);

    // Sends the table; false when there is none, a save already runs, or the
    // server refused it (a toast says which).
    QCoro::Task<bool> savePermissions();

    const std::optional<UserPermissionModel> &permissionTable() const { return m_table; }
    // The user whose table was asked for last, none before the first fetch.
    std::optional<int> requestedUserId() const { return m_requestedUserId; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    bool hasChanges() const { return m_hasChanges; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }

signals:
    void changed();

private:
    // Whether a change may be made now: a table, and no save running.
    bool canChange() const { return m_table.has_value() && !m_isSaving; }
    void replaceOrders(QList<PermissionItemModel> rows);
    void replaceReports(QList<PermissionItemModel> rows);

    UserPermissionRepository &m_repository;
    std::optional<UserPermissionModel> m_table;
    std::optional<QString> m_errorMessage;
    std::optional<int> m_requestedUserId;
    // Counts the fetches; a reply is taken only while its number is current.
    quint64 m_fetchNumber = 0;
    bool m_isLoading = false;
    bool m_isSaving = false;
    bool m_hasChanges = false;
};

}   // namespace settings
