#pragma once

#include "admin_module/manage_staff/model/staff_user_model.h"
#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

namespace managestaff {

// The shop's point-of-sale accounts on the main API ("/api/UserMaster/...").
// Keeps no state and hands back the client's result: the state holder tells
// a refusal in the server's own words and a server error apart.
class ManageStaffRepository {
public:
    explicit ManageStaffRepository(ApiClient &client) : m_client(client) {}

    // Any JSON reply counts as answered.
    QCoro::Task<ApiResult> getUserTypes();
    QCoro::Task<ApiResult> getAllPosUsers(QString shopId);
    // Any reply body counts as answered.
    QCoro::Task<ApiResult> saveStaff(StaffUserModel account, bool isUpdate);
    QCoro::Task<ApiResult> updateStaffStatus(QString id, int status);

private:
    ApiClient &m_client;
};

}   // namespace managestaff
