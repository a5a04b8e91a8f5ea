#pragma once

#include "core/operation/request_sequence.h"
#include "customization/notification/pos_notification_repository.h"
#include "settings/online_order_notification/notification_device_source.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <optional>

class ApiClient;

namespace customization {

// The shop's notification devices and this terminal's own flag (the
// preference "DeviceFlag", which the online-order desk and the push
// client read). One instance for the process.
class PosNotificationProvider : public settings::NotificationDeviceSource {
    Q_OBJECT

public:
    explicit PosNotificationProvider(ApiClient &client, QObject *parent = nullptr);

    QList<settings::NotificationDevice> devices() const override { return m_devices; }
    bool isLoading() const override { return m_isLoading; }

    // GET .../GetPosNotificationSetting (20 s). A refused or failed reply
    // keeps the list; a time-out or an unreadable reply empties it. Toasts
    // say what went wrong. Never throws.
    QCoro::Task<> getPosNotificationSetting() override;
    // GET .../UpdatePosNotificationSetting. Accepted: the success toast, the
    // list and this terminal's flag loaded again, true. Otherwise the
    // failure toast with the server's words, false.
    QCoro::Task<bool> updatePosNotificationSetting(QString deviceId, QString flag) override;
    void updateUserStatus(const QString &deviceId, const QString &flag) override;
    // GET .../DeletePosNotificationSettingWithDeviceId (10 s); 200 or 204
    // loads the list again, anything else is the failure toast.
    QCoro::Task<> deletePosNotificationSetting(QString userId, QString deviceId) override;
    QCoro::Task<QString> socketAPI() override;

    // This terminal's flag from the back end, stored as "DeviceFlag"; none
    // (and the stored flag kept) when the back end has none or does not
    // answer within the flag's time-out (15 s: the login waits for it behind
    // its loader). Never throws.
    QCoro::Task<std::optional<QString>> getFlag();

    // How a registration at login ended. Only a request that never reached
    // the back end is the login's failure; a refusal is logged.
    enum class Registration { Known, Added, Refused, Unreachable };
    // At login: a terminal already listed (in any letter case) is only
    // marked signed in; a new one is added, receiving pushed orders when no
    // listed device does. `deviceDetails` as DeviceInfoHelper gives them.
    QCoro::Task<Registration> addPosNotificationSetting(nlohmann::ordered_json deviceDetails, qint64 shopId,
                                                        qint64 userId, QString userName);
    // GET .../UpdatePosNotificationStatus for this terminal: 1 signed in, 0
    // signed out. The outcome is a toast; never throws.
    QCoro::Task<> updateDeviceStatus(int status);

    void setTimeouts(std::chrono::milliseconds list, std::chrono::milliseconds deletion);
    void setFlagTimeout(std::chrono::milliseconds timeout) { m_flagTimeout = timeout; }
    // The pause between the list and the registration, which lets a list
    // load started elsewhere settle first.
    void setRegistrationPause(std::chrono::milliseconds pause) { m_registrationPause = pause; }

private:
    PosNotificationRepository m_repository;
    RequestSequence m_loads;
    QList<settings::NotificationDevice> m_devices;
    bool m_isLoading = false;
    std::chrono::milliseconds m_listTimeout{20000};
    std::chrono::milliseconds m_deleteTimeout{10000};
    std::chrono::milliseconds m_flagTimeout{15000};
    std::chrono::milliseconds m_registrationPause{500};
};

}   // namespace customization
