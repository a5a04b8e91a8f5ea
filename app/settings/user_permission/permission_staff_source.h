#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace settings {

// What the permission settings need of one point-of-sale account.
struct PermissionStaffUser {
    std::optional<int> id;   // absent: the account is not on the server yet
    QString userName;
    QString firstName;
    QString lastName;
    int userType = 0;   // 1 Cashier, 2 Waiter, 3 Admin, 4 Driver
    int status = 0;     // 1 active, 0 disabled

    friend bool operator==(const PermissionStaffUser &, const PermissionStaffUser &) = default;
};

// The shop's staff accounts as the permission settings see them. The staff
// store lives in a module above this one, which implements this over it and
// registers it.
class PermissionStaffSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // In the store's order: active accounts first, then by role.
    virtual QList<PermissionStaffUser> staff() const = 0;
    virtual bool isLoading() const = 0;
    // Downloads the accounts again; the store's notifications follow.
    virtual QCoro::Task<> fetchStaff() = 0;

signals:
    void changed();
};

}   // namespace settings
