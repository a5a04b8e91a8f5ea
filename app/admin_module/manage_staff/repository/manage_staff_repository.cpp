/*
 * Builds the requests for the account calls and passes them to the shared client. The methods are
 * not coroutines themselves: each fills in a request and returns the client's task, so awaiting it
 * and judging the result are left to the caller.
 */
#include "admin_module/manage_staff/repository/manage_staff_repository.h"

#include "core/network/api_client.h"

#include <QDebug>

namespace managestaff {

QCoro::Task<ApiResult> ManageStaffRepository::getUserTypes()
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/UserMaster/GetAllPOSUserType"));
    // The caller checks the shape of the reply itself, in dataList.
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> ManageStaffRepository::getAllPosUsers(QString shopId)
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/UserMaster/GetAllPOSUserforShop"));
    request.query.addQueryItem(QString::fromLatin1("shop_id"), shopId);
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

// Both modes post the same JSON, PIN included; only the path tells an insert from an update.
QCoro::Task<ApiResult> ManageStaffRepository::saveStaff(StaffUserModel account, bool isUpdate)
{
    const QString path = isUpdate ? QString::fromLatin1("/api/UserMaster/UpdatePOSUser")
                                  : QString::fromLatin1("/api/UserMaster/InsertPOSUser");
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, path, account.toJson());
    request.successRule = SuccessRule::AnyBody;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> ManageStaffRepository::updateStaffStatus(QString id, int status)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/UserMaster/UpdatePOSUserStatus"));
    request.query.addQueryItem(QString::fromLatin1("id"), id);
    request.query.addQueryItem(QString::fromLatin1("status"), QString::number(status));
    request.successRule = SuccessRule::AnyBody;
    // Has to come before the request is moved into send(). The address carries only the id and the
    // status.
    qDebug().noquote() << QString::fromLatin1("URL: ") + m_client.urlFor(request).toString();
    return m_client.send(std::move(request));
}

}   // namespace managestaff
