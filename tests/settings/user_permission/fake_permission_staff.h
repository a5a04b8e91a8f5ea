#pragma once

// A staff store for the permission editor's tests: it lists what the test
// put in it and counts the downloads asked of it.
#include "settings/user_permission/permission_staff_source.h"

namespace permissiontest {

class FakeStaff final : public settings::PermissionStaffSource {
public:
    QList<settings::PermissionStaffUser> staff() const override { return users; }
    bool isLoading() const override { return loading; }
    QCoro::Task<> fetchStaff() override
    {
        ++fetches;
        co_return;
    }
    // Replaces the accounts and notifies, as a finished download does.
    void set(QList<settings::PermissionStaffUser> list, bool busy = false)
    {
        users = std::move(list);
        loading = busy;
        emit changed();
    }

    QList<settings::PermissionStaffUser> users;
    bool loading = false;
    int fetches = 0;
};

}   // namespace permissiontest
