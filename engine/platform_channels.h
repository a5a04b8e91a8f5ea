#pragma once

// What crosses between the host program and app.so: the start settings, the
// named platform channels and the app's entry point. Only this header is shared;
// the host implements PlatformChannels, the app calls it through the vtable, so
// no code of one binary runs on the other's data layout by accident.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

class QWidget;

namespace engine {

struct MethodCall {
    QString method;
    QVariant arguments;
};

// The reply to a method call: a value, an error, or "no such method".
class MethodResult {
public:
    enum class Kind { Success, Error, NotImplemented };

    // No reply yet: an error, never a success by accident.
    MethodResult() : m_kind(Kind::Error), m_code(QStringLiteral("no-reply")) {}

    static MethodResult success(QVariant value = {}) { return MethodResult(Kind::Success, std::move(value)); }
    static MethodResult error(QString code, QString message, QVariant details = {})
    {
        MethodResult r(Kind::Error, std::move(details));
        r.m_code = std::move(code);
        r.m_message = std::move(message);
        return r;
    }
    static MethodResult notImplemented(const QString &method)
    {
        MethodResult r(Kind::NotImplemented, {});
        r.m_code = QStringLiteral("not-implemented");
        r.m_message = QStringLiteral("method \"%1\" is not implemented").arg(method);
        return r;
    }

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::Success; }
    // The value of a success, the details of an error.
    const QVariant &value() const { return m_value; }
    const QString &errorCode() const { return m_code; }
    const QString &errorMessage() const { return m_message; }

private:
    MethodResult(Kind kind, QVariant value) : m_kind(kind), m_value(std::move(value)) {}

    Kind m_kind;
    QVariant m_value;
    QString m_code;
    QString m_message;
};

using ReplyCallback = std::function<void(const MethodResult &)>;
using MethodHandler = std::function<void(const MethodCall &, ReplyCallback)>;

// Error code of a call on a channel that nobody registered.
inline constexpr auto kChannelNotRegistered = "channel-not-registered";

// The channel registry. Calls are delivered on a later turn of the event loop,
// like messages, so a call made while the app starts reaches services that
// the host registers right after the app's entry point returns.
class PlatformChannels {
public:
    virtual ~PlatformChannels() = default;

    // Host side: the platform service answering calls on `channel`.
    virtual void setPlatformHandler(const QString &channel, MethodHandler handler) = 0;
    virtual bool hasPlatformHandler(const QString &channel) const = 0;
    // App side: what answers calls the host makes into the app on `channel`.
    virtual void setAppHandler(const QString &channel, MethodHandler handler) = 0;

    virtual void invokePlatform(const QString &channel, MethodCall call, ReplyCallback reply) = 0;
    virtual void invokeApp(const QString &channel, MethodCall call, ReplyCallback reply) = 0;
};

struct EngineStartSettings {
    QString assetsPath;      // absolute folder of the app's assets
    QString icuDataPath;     // absolute path of the Unicode data file
    QStringList arguments;   // command-line arguments, program name excluded
};

// The app's exported entry point. It fills `view` with the root of the user
// interface and returns 0, or returns non-zero when the app cannot start.
using AppEntryPoint = int (*)(const EngineStartSettings &settings, PlatformChannels &channels, QWidget &view);
inline constexpr auto kDefaultEntryPoint = "tablorix_app_main";
// The entry of the customer display's process, with the same signature.
inline constexpr auto kCustomerDisplayEntryPoint = "customerDisplayMain";

}   // namespace engine

#if defined(_WIN32)
#define TABLORIX_APP_EXPORT extern "C" __declspec(dllexport)
#else
#define TABLORIX_APP_EXPORT extern "C" __attribute__((visibility("default")))
#endif
