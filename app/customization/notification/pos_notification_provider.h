#pragma once

#include "core/operation/request_sequence.h"
#include "customization/notification/pos_notification_repository.h"
#include "settings/online_order_notification/notification_device_source.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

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
    // (and the stored flag kept) when the back end has none. Never throws.
    QCoro::Task<std::optional<QString>> getFlag();

    void setTimeouts(std::chrono::milliseconds list, std::chrono::milliseconds deletion);

private:
    PosNotificationRepository m_repository;
    RequestSequence m_loads;
    QList<settings::NotificationDevice> m_devices;
    bool m_isLoading = false;
    std::chrono::milliseconds m_listTimeout{20000};
    std::chrono::milliseconds m_deleteTimeout{10000};
};

}   // namespace customization
