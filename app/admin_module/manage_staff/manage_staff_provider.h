#pragma once

#include "admin_module/manage_staff/model/staff_user_model.h"
#include "admin_module/manage_staff/repository/manage_staff_repository.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ApiClient;
namespace localdb {
class LocalStore;
}

namespace managestaff {

// The shop's point-of-sale accounts, shared by the staff screens, the
// permission settings and the checkout's driver choice: downloads the
// accounts and the user types, keeps the account being edited, adds,
// updates, enables and disables accounts, and mirrors every account (without
// its PIN) into the staff box so the ordering screen can offer drivers
// offline. Loads report failures only to the debug log; saves show toasts.
//
// The list reply carries every account's PIN in clear. The accounts handed
// out (the staff list, the account being edited) never carry it: the PINs
// stay in this object's memory, by account id, only so that an update can
// send the account's existing PIN back unchanged.
class ManageStaffProvider : public QObject {
    Q_OBJECT

public:
    ManageStaffProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent = nullptr);

    // GET <main>/api/UserMaster/GetAllPOSUserType.
    QCoro::Task<> getUserType();
    // GET <main>/api/UserMaster/GetAllPOSUserforShop; rewrites the staff box.
    QCoro::Task<> getAllPOSUser();
    // The active drivers of the staff box.
    void loadDriverStaffFromHive();
    // POST InsertPOSUser, or UpdatePOSUser in edit mode; an update sends the
    // PIN of the last download for the account's id.
    QCoro::Task<> insertStaff(StaffUserModel account);
    // GET <main>/api/UserMaster/UpdatePOSUserStatus?id=&status=
    QCoro::Task<> updateStaffStatus(QString id, int status);

    void setIsUpdateStaff(bool isUpdate, std::optional<StaffUserModel> staffUserModel = std::nullopt);
    void setIsInsertingStaff(bool value);
    void setIsUpdatingStaffStatus(bool value);
    void selectUserType(const QString &id);

    // Active accounts first, then disabled ones; within each, Admin,
    // Cashier, Waiter, Driver, then any other type.
    static void sortStaff(QList<StaffUserModel> &staff);

    const QList<StaffUserModel> &staffList() const { return m_staffList; }
    const QList<UserTypeModel> &userType() const { return m_userType; }
    const QList<StaffUserModel> &driverList() const { return m_driverList; }
    const std::optional<QString> &selectedUserType() const { return m_selectedUserType; }
    const std::optional<StaffUserModel> &staffUserModel() const { return m_staffUserModel; }
    bool isLoading() const { return m_isLoading; }
    bool isUpdateStaff() const { return m_isUpdateStaff; }
    bool isInsertingStaff() const { return m_isInsertingStaff; }
    bool isUpdatingStaffStatus() const { return m_isUpdatingStaffStatus; }

signals:
    void changed();

private:
    void setLoading(bool value);
    void writeStaffBox(const QList<StaffUserModel> &staff);
    void replaceStaffList(QList<StaffUserModel> staff);

    ManageStaffRepository m_repository;
    localdb::LocalStore &m_store;
    QList<StaffUserModel> m_staffList;
    // Account id to its PIN, from the last good download.
    QHash<int, QString> m_pins;
    QList<UserTypeModel> m_userType;
    QList<StaffUserModel> m_driverList;
    std::optional<QString> m_selectedUserType;
    std::optional<StaffUserModel> m_staffUserModel;
    // Only the latest download of each list fills it (and clears the busy flag).
    RequestSequence m_staffRequests;
    RequestSequence m_userTypeRequests;
    bool m_isLoading = false;
    bool m_isUpdateStaff = false;
    bool m_isInsertingStaff = false;
    bool m_isUpdatingStaffStatus = false;
};

}   // namespace managestaff
