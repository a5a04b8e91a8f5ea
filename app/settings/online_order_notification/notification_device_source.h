#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace settings {

// One registered terminal of the shop as the device screen reads it.
struct NotificationDevice {
    QString deviceId;
    // The user who registered it, sent back with a deletion; none when the
    // server gave no text for it.
    std::optional<QString> userId;
    QString name;
    QString model;
    // "1": it receives pushed online orders.
    QString flag;
    // A user is signed in on it (the server's `status` is the number 1).
    bool signedIn = false;

    bool isOnline() const { return flag == QLatin1String("1"); }
    bool operator==(const NotificationDevice &) const = default;
};

// The shop's notification devices, as the device screen needs them. The
// module of the device registration implements it and registers it in
// getIt; settings cannot include that module.
class NotificationDeviceSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<NotificationDevice> devices() const = 0;
    virtual bool isLoading() const = 0;

    // Loads the list again. Never throws.
    virtual QCoro::Task<> getPosNotificationSetting() = 0;
    // Sends the device's new flag ("1" or "0"); true when the back end took
    // it (the list and this terminal's flag are loaded again before).
    virtual QCoro::Task<bool> updatePosNotificationSetting(QString deviceId, QString flag) = 0;
    // The flag of the held record of that id; no request.
    virtual void updateUserStatus(const QString &deviceId, const QString &flag) = 0;
    virtual QCoro::Task<> deletePosNotificationSetting(QString userId, QString deviceId) = 0;
    // Tells the kitchen display that the roles changed; its answer's text.
    virtual QCoro::Task<QString> socketAPI() = 0;

signals:
    void changed();
};

}   // namespace settings
