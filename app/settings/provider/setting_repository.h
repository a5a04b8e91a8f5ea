#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json_fwd.hpp>

class ApiClient;
class ApiResult;

namespace settings {

// The routes of the shop's own settings: the POS payment methods, the address
// fields, the POS mode, the date format, the decimal places and the service
// charges. The shop id is read from the preferences at every call. Each call
// gives the client's result as it came; the state holder reads it.
class SettingRepository {
public:
    explicit SettingRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> getPaymentMethods();
    // `path`: the insert or the update route of the payment configuration.
    QCoro::Task<ApiResult> sendPaymentMethod(QString path, nlohmann::ordered_json body);
    QCoro::Task<ApiResult> getAddressConfiguration();
    QCoro::Task<ApiResult> updateAddressConfiguration(nlohmann::ordered_json body);
    QCoro::Task<ApiResult> getPosMode();
    QCoro::Task<ApiResult> updatePosMode(int mode);
    QCoro::Task<ApiResult> getDateFormat();
    QCoro::Task<ApiResult> updateDateFormat(QString pattern);
    QCoro::Task<ApiResult> updateDecimalPoint(int places);
    QCoro::Task<ApiResult> getServiceCharges();
    QCoro::Task<ApiResult> addServiceCharge(QString name, int orderMethodId, QString percentage);
    QCoro::Task<ApiResult> updateServiceCharge(int chargeId, QString name, int orderMethodId, QString percentage);
    QCoro::Task<ApiResult> deleteServiceCharge(int chargeId);

private:
    ApiClient &m_client;
};

}   // namespace settings
