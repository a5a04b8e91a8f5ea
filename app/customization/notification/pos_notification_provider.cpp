/*
 * Keeps the shop's list of notification devices and talks to the back end about them through the
 * repository. Its coroutines send a request, wait for the reply and turn the outcome into a toast,
 * a log line or a return value. An accepted update or deletion ends in a fresh load of the list,
 * and registration at login starts with that same load. The terminal's own flag goes to the
 * preferences, not into the list. The object can be destroyed during a wait, so a coroutine that
 * uses its members afterwards first checks a QPointer to itself.
 */
#include "customization/notification/pos_notification_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QPointer>

namespace customization {

namespace {

using json = nlohmann::ordered_json;
using settings::NotificationDevice;

QString updatedText()
{
    return l10n::tr("customization_settings_notification_setting_updated_successfully");
}

QString notUpdatedText()
{
    return l10n::tr("customization_settings_failed_to_update_notification_setting");
}

// With no shop id stored this is an empty string, and the callers still send their request with
// it.
QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

// A field of the wrong kind does not reject the record: a "user_id" sent as the number 42 just
// leaves userId empty.
NotificationDevice deviceOf(const json &record)
{
    NotificationDevice device;
    device.deviceId = textform::text(record, "device_id");
    const json &user = textform::at(record, "user_id");
    if (user.is_string())
        device.userId = QString::fromStdString(user.get<std::string>());
    device.name = textform::text(record, "name");
    device.model = textform::text(record, "model");
    device.flag = textform::text(record, "flag");
    // Only the number 1 means signed in; the text "1" does not.
    const json &status = textform::at(record, "status");
    device.signedIn = status.is_number() && status.get<double>() == 1.0;
    return device;
}

}   // namespace

PosNotificationProvider::PosNotificationProvider(ApiClient &client, QObject *parent)
    : settings::NotificationDeviceSource(parent), m_repository(client)
{
}

// The values are handed over when a request is made, so a request already under way keeps its old
// time-out.
void PosNotificationProvider::setTimeouts(std::chrono::milliseconds list, std::chrono::milliseconds deletion)
{
    m_listTimeout = list;
    m_deleteTimeout = deletion;
}

QCoro::Task<> PosNotificationProvider::getPosNotificationSetting()
{
    // Loads can overlap, for instance when a deletion reloads the list while the screen is still
    // loading it. The number taken here lets a reply find out after the wait whether a newer load
    // has replaced it.
    const int number = m_loads.start();
    m_isLoading = true;
    emit changed();
    const QPointer<PosNotificationProvider> self(this);
    // The temporary from shopId() ends with this statement. That is enough, as the repository is a
    // plain function that has built its request by the time it returns.
    auto sending = m_repository.getPosNotificationSetting(shopId(), m_listTimeout);
    const ApiResult result = co_await std::move(sending);
    // A superseded load leaves without clearing m_isLoading, because the newer load is still
    // running and will clear it. The QPointer is tested first, since m_loads is gone if the object
    // is.
    if (!self || !m_loads.isCurrent(number))
        co_return;
    // A time-out raises both toasts, the connection one and then the general one; an unreadable
    // reply raises only the second.
    const auto failed = [](bool timedOut) {
        if (timedOut)
            CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
    };
    if (result.ok()) {
        const json &data = textform::at(result.value().body, "data");
        // A null "data" counts as a shop without devices and empties the list without a toast. In
        // an array, entries that are not objects are skipped and the rest are kept.
        if (data.is_null() || data.is_array()) {
            QList<NotificationDevice> devices;
            if (data.is_array())
                for (const json &record : data)
                    if (record.is_object())
                        devices.append(deviceOf(record));
            m_devices = devices;
        } else {
            qDebug().noquote() << QStringLiteral("Error loading notification devices: \"data\" is not a list");
            failed(false);
            m_devices.clear();
        }
    } else if (result.error().kind == ApiErrorKind::ServerError || result.error().kind == ApiErrorKind::Rejected) {
        // The back end answered but would not list them: what was shown stays.
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
    } else {
        qDebug().noquote() << "Error loading notification devices: " + result.error().message;
        failed(result.error().kind == ApiErrorKind::Timeout);
        m_devices.clear();
    }
    // The list is settled before this point, so the one signal shows listeners the new devices and
    // the end of loading together.
    m_isLoading = false;
    emit changed();
}

// The strings are taken by value because the coroutine can outlive the caller's own copies.
QCoro::Task<bool> PosNotificationProvider::updatePosNotificationSetting(QString deviceId, QString flag)
{
    const QPointer<PosNotificationProvider> self(this);
    auto sending = m_repository.updatePosNotificationSetting(shopId(), deviceId, flag);
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return false;
    // Tests answered() rather than ok(), so that an answer which turns the change down still
    // reaches the code below, where its message can be shown.
    if (!result.answered()) {
        qDebug().noquote() << "Error updating notification setting: " + result.error().message;
        // A request that never reached the back end says so too, rather
        // than leaving the tap without an answer.
        const bool offline =
            result.error().kind == ApiErrorKind::NoConnection || result.error().kind == ApiErrorKind::Timeout;
        CustomToast::showFailedCustomToast(offline ? l10n::tr("please_check_your_internet_connection")
                                                   : notUpdatedText());
        co_return false;
    }
    const json &body = result.answerBody();
    if (!body.is_object() || !textform::flag(body, "success")) {
        const QString message = ApiClient::messageOf(body);
        CustomToast::showFailedCustomToast(message.isEmpty() ? notUpdatedText() : message);
        co_return false;
    }
    CustomToast::showCustomToast(updatedText());
    auto reloading = getPosNotificationSetting();
    co_await std::move(reloading);
    // The change has already been accepted, so the result stays true even if the object went away
    // during the reload; only the flag is then not fetched.
    if (!self)
        co_return true;
    auto flagging = getFlag();
    co_await std::move(flagging);
    co_return true;
}

// Changes the list in memory only and sends nothing, so the next load overwrites it. The id must
// match exactly, including letter case; an unknown id changes nothing and emits no signal.
void PosNotificationProvider::updateUserStatus(const QString &deviceId, const QString &flag)
{
    for (NotificationDevice &device : m_devices) {
        if (device.deviceId == deviceId) {
            device.flag = flag;
            emit changed();
            return;
        }
    }
}

QCoro::Task<> PosNotificationProvider::deletePosNotificationSetting(QString userId, QString deviceId)
{
    const QPointer<PosNotificationProvider> self(this);
    // The repository takes the device before the user, the reverse of this method's parameters.
    // Both are strings, so a swap would still compile.
    auto sending = m_repository.deletePosNotificationSetting(shopId(), deviceId, userId, m_deleteTimeout);
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;
    // A 204 that the client reports as a ServerError is still a finished deletion. Without this
    // test the failure toast would appear and the list would not be reloaded.
    const bool done = result.ok() || (result.error().kind == ApiErrorKind::ServerError && result.error().status == 204);
    if (done) {
        auto reloading = getPosNotificationSetting();
        co_await std::move(reloading);
        co_return;
    }
    qDebug().noquote() << "Error deleting notification device: " + result.error().message;
    if (result.error().kind == ApiErrorKind::Timeout)
        CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
    CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
}

QCoro::Task<PosNotificationProvider::Registration>
PosNotificationProvider::addPosNotificationSetting(nlohmann::ordered_json deviceDetails, qint64 shopId, qint64 userId,
                                                   QString userName)
{
    const QPointer<PosNotificationProvider> self(this);
    auto loading = getPosNotificationSetting();
    co_await std::move(loading);
    if (!self)
        co_return Registration::Unreachable;
    // A load overtaken by a newer one returns before the list is filled; the pause gives that
    // newer one time to finish before m_devices is read.
    co_await QCoro::sleepFor(m_registrationPause);
    if (!self)
        co_return Registration::Unreachable;
    const QString id = textform::text(deviceDetails, "id");
    bool someoneReceives = false;
    for (const NotificationDevice &device : std::as_const(m_devices)) {
        // An empty id matches no device, so a terminal without one goes on to be added.
        if (!id.isEmpty() && device.deviceId.compare(id, Qt::CaseInsensitive) == 0) {
            auto marking = updateDeviceStatus(1);
            co_await std::move(marking);
            // Leaving the loop at once matters: the list may have been replaced during the wait,
            // and the loop must not step on through it.
            co_return Registration::Known;
        }
        someoneReceives = someoneReceives || device.flag == QLatin1String("1");
    }
    json body = json::object();
    // The parameter hides the shopId() helper here, so this is the caller's number, while the list
    // above was loaded for the stored shop id.
    body["shop_id"] = shopId;
    body["user_id"] = userId;
    body["device_id"] = id.toStdString();
    body["user_name"] = userName.toStdString();
    body["product_name"] = "food product";
    body["model"] = textform::text(deviceDetails, "model").toStdString();
    body["name"] = textform::text(deviceDetails, "name").toStdString();
    body["manufacturer"] = textform::text(deviceDetails, "manufacturer").toStdString();
    body["system_version"] = textform::text(deviceDetails, "systemVersion").toStdString();
    body["is_physical_device"] = textform::text(deviceDetails, "isPhysicalDevice") == QLatin1String("true") ? "1" : "0";
    // With listed flags "0" and "0" the new terminal gets "1" and receives orders; with "0" and
    // "1" it gets "0".
    body["flag"] = someoneReceives ? "0" : "1";
    auto adding = m_repository.addPosNotificationSetting(body);
    const ApiResult result = co_await std::move(adding);
    if (result.ok()) {
        qDebug() << "POS Notification Setting Success";
        co_return Registration::Added;
    }
    qDebug() << "POS Notification Setting Failed";
    const ApiErrorKind kind = result.error().kind;
    co_return kind == ApiErrorKind::NoConnection || kind == ApiErrorKind::Timeout ? Registration::Unreachable
                                                                                  : Registration::Refused;
}

// Nothing of the object is used after the wait, so no QPointer is needed. A missing connection is
// only logged, whereas a time-out counts as an ordinary failure and shows the toast.
QCoro::Task<> PosNotificationProvider::updateDeviceStatus(int status)
{
    // The persistent id, as the start stored it (as for the flag).
    auto sending = m_repository.updatePosNotificationStatus(shopId(), AppPref::getDeviceId(), status);
    const ApiResult result = co_await std::move(sending);
    if (!result.answered()) {
        const bool offline = result.error().kind == ApiErrorKind::NoConnection;
        qDebug().noquote() << (offline ? QStringLiteral("NO INTERNET CONNECTION")
                                       : "ERROR WHILE UPDATE STATUS : " + result.error().message);
        if (!offline)
            CustomToast::showFailedCustomToast(notUpdatedText());
        co_return;
    }
    const json &body = result.answerBody();
    if (body.is_object() && textform::flag(body, "success")) {
        CustomToast::showCustomToast(updatedText());
        co_return;
    }
    const QString message = ApiClient::messageOf(body);
    CustomToast::showFailedCustomToast(message.isEmpty() ? notUpdatedText() : message);
}

// Gives the "message" text of the reply, or an empty string when there was no answer; failures are
// neither logged nor shown.
QCoro::Task<QString> PosNotificationProvider::socketAPI()
{
    auto sending = m_repository.getOnlineStatus(shopId());
    const ApiResult result = co_await std::move(sending);
    QString message;
    if (result.answered())
        message = textform::text(result.answerBody(), "message");
    co_return message;
}

QCoro::Task<std::optional<QString>> PosNotificationProvider::getFlag()
{
    const QPointer<PosNotificationProvider> self(this);
    auto sending = m_repository.getPosNotificationFlag(shopId(), AppPref::getDeviceId(), m_flagTimeout);
    const ApiResult result = co_await std::move(sending);
    std::optional<QString> flag;
    if (!result.ok()) {
        qDebug().noquote() << "Error fetching flag: " + result.error().message;
        co_return flag;
    }
    const json &body = result.value().body;
    const json &data = textform::at(body, "data");
    // An answer without a usable first record returns no flag and leaves the stored preference
    // untouched.
    if (!textform::flag(body, "success") || !data.is_array() || data.empty() || !data.front().is_object())
        co_return flag;
    flag = textform::text(data.front(), "flag");
    // Storing is awaited before returning, so a caller that has the flag can expect the write to
    // have finished.
    auto storing = AppPref::setDeviceFlag(*flag);
    co_await std::move(storing);
    co_return flag;
}

}   // namespace customization
