/*
 * Carries display messages to the host over two platform channels. Messages leave through
 * sendScreen; the host's word on whether a display is up comes back through the handler set in the
 * constructor, and setConnected keeps it in the flag that decides whether sendScreen calls the
 * host. Without channels the flag stays false, yet messages still reach simulatorMessage. Failed
 * calls are logged and change no state.
 */
#include "cfd/services/secondary_display_service.h"

#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/json_variant.h"
#include "engine/platform_channels.h"

#include <QDebug>
#include <QPointer>

namespace cfd {

namespace {

QString errorText(const engine::MethodResult &result)
{
    if (result.errorMessage().isEmpty())
        return result.errorCode();
    return result.errorCode() + QStringLiteral(": ") + result.errorMessage();
}

// Until the preferences are open there is no code to read, so "en" stands in.
QString languageCode()
{
    return AppPref::isOpen() ? AppPref::getLanguageCode() : QStringLiteral("en");
}

}   // namespace

SecondaryDisplayService::SecondaryDisplayService(engine::PlatformChannels *channels, QObject *parent)
    : QObject(parent), m_channels(channels ? channels : platform::boundChannels())
{
    if (!m_channels)
        return;
    // The channels hold the handler and may call it after this service is gone, hence the guarded
    // pointer; the host gets its reply either way.
    const QPointer<SecondaryDisplayService> self(this);
    m_channels->setAppHandler(QString::fromLatin1(kDisplayManagerChannel), [self](const engine::MethodCall &call,
                                                                                  const engine::ReplyCallback &reply) {
        if (call.method != QLatin1String("connectionChanged")) {
            reply(engine::MethodResult::notImplemented(call.method));
            return;
        }
        // The type is checked, not converted: a number 1 or the text "true" is answered with
        // bad-argument and leaves the flag alone.
        if (call.arguments.typeId() != QMetaType::Bool) {
            reply(engine::MethodResult::error(QStringLiteral("bad-argument"), QStringLiteral("a flag is expected")));
            return;
        }
        if (self)
            self->setConnected(call.arguments.toBool());
        reply(engine::MethodResult::success());
    });
}

void SecondaryDisplayService::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    // Stored before the signal, so that a listener answering with sendScreen already finds the new
    // state. A repeated report ends above and signals nothing.
    m_connected = connected;
    emit connectedChanged(connected);
}

void SecondaryDisplayService::sendScreen(const nlohmann::ordered_json &message)
{
    // A copy: the caller's message is never changed.
    jsonutil::Json copy = message.is_object() ? message : jsonutil::Json::object();
    // Replaces a languageCode the message may bring. A message that is no object became an empty
    // one above, since a key cannot be set on, say, an array.
    copy["languageCode"] = jsonutil::str(languageCode());
    emit simulatorMessage(copy);
    if (!m_connected || !m_channels)
        return;
    // The call leaves now, so messages reach the host in the order sent.
    m_channels->invokePlatform(QString::fromLatin1(kCustomerDisplayChannel),
                               engine::MethodCall{QStringLiteral("updateCart"), jsonutil::toVariant(copy)},
                               [](const engine::MethodResult &result) {
                                   if (!result.isSuccess())
                                       qDebug().noquote()
                                           << QStringLiteral("[SecondaryDisplayService] sendScreen error: ")
                                                  + errorText(result);
                               });
}

// The mode is passed on unchecked, and m_connected stays as it is until the host reports
// connectionChanged.
void SecondaryDisplayService::setConnectMode(const QString &mode)
{
    if (!m_channels) {
        qDebug().noquote() << QStringLiteral("[SecondaryDisplayService] setConnectMode error: no platform channels");
        return;
    }
    m_channels->invokePlatform(
        QString::fromLatin1(kDisplayManagerChannel), engine::MethodCall{QStringLiteral("setConnectMode"), mode},
        [](const engine::MethodResult &result) {
            if (!result.isSuccess())
                qDebug().noquote() << QStringLiteral("[SecondaryDisplayService] setConnectMode error: ")
                                          + errorText(result);
        });
}

}   // namespace cfd
