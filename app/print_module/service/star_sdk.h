#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace print {

enum class StarInterface { Lan, Bluetooth, Usb };
QString starInterfaceName(StarInterface kind);

struct StarDevice {
    QString identifier;
    StarInterface interfaceType = StarInterface::Lan;
    std::optional<QString> model;
    friend bool operator==(const StarDevice &, const StarDevice &) = default;
};

struct StarStatus {
    bool online = false;
    bool paperEmpty = false;
    friend bool operator==(const StarStatus &, const StarStatus &) = default;
};

// A failure the SDK reports, with its code.
class StarSdkError : public std::runtime_error {
public:
    StarSdkError(QString code, QString message)
        : std::runtime_error((message.isEmpty() ? code : message).toStdString()), m_code(std::move(code)),
          m_message(std::move(message))
    {
    }
    QString code() const { return m_code; }
    QString message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};

// The Star printer vendor's SDK: one instance for the process, one
// connection at a time. Calls throw StarSdkError.
class StarSdk {
public:
    virtual ~StarSdk() = default;

    virtual QCoro::Task<> startDiscovery(QList<StarInterface> interfaces, int discoveryTimeMs) = 0;
    virtual QCoro::Task<> stopDiscovery() = 0;
    virtual QCoro::Task<> connect(StarDevice device, bool monitor) = 0;
    virtual QCoro::Task<> disconnect() = 0;
    virtual QCoro::Task<bool> printPdf(QByteArray pdf, int widthDots) = 0;
    virtual QCoro::Task<> openCashDrawer() = 0;
    virtual QCoro::Task<StarStatus> getStatus() = 0;

    std::function<void(StarStatus)> onStatusChanged;
    std::function<void(bool)> onConnectionComplete;
    std::function<void(StarDevice)> onDeviceFound;
    std::function<void()> onDiscoveryDone;
    std::function<void(QString)> onLog;
};

// No Star SDK ships for this platform: every call fails with the SDK's error.
std::unique_ptr<StarSdk> makeUnavailableStarSdk();
inline const char *const kStarSdkUnavailable = "Star printer SDK is not available on this platform";

}   // namespace print
